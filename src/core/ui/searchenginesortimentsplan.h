// The assortment-plan panel of the search catalogue: plans by id or name.
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineSortimentsplan : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* IdRB = nullptr;
    QRadioButton* NavnRB = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
};
