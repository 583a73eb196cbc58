// The supplier panel of the search catalogue: suppliers by number, name or e-mail (their own
// or a contact person's), blocked ones only on request, narrowed to suppliers or producers.
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineLeverandor : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* LeverandorNrRB = nullptr;
    QRadioButton* LeverandorNavnRB = nullptr;
    QRadioButton* LeverandorEMailRB = nullptr;
    QCheckBox* cbSokOgsaaSperret = nullptr;
    QCheckBox* chSuppliers = nullptr;
    QCheckBox* chProducers = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
};
