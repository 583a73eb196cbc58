// The trade-licence panel of the search catalogue: licences by export or import licence
// number, by purchase order, by sales order or by supplier (number or name).
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineHandelslisens : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* HandelslisensnrRB = nullptr;
    QRadioButton* BestnrRB = nullptr;
    QRadioButton* OrdrenrRB = nullptr;
    QRadioButton* LeverandorRB = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
};
