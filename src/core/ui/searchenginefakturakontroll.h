// The invoice-control panel of the search catalogue: supplier invoices under control by id,
// order number or invoice number, narrowed by approval, booking and follow-up, with the
// control of each invoice's total. "Godkjenn Fakturaer uten avvik" approves the invoices of
// the result that pass that same control.
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineFakturakontroll : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    // Approves, after asking, the complete invoices of the result without a deviation.
    void GodkjennFakturaerUtenAvvik();

    QRadioButton* FlereFelterRB = nullptr;
    QCheckBox* chApproved = nullptr;
    QCheckBox* chNotApproved = nullptr;
    QCheckBox* chTransferred = nullptr;
    QCheckBox* chFollowUp = nullptr;
    QAction* actiGodkjenn = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
};
