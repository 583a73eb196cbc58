// The incoming-payment panel of the search catalogue: payment batches by batch number or by
// a paid invoice number ("%" searches by pattern), narrowed by status. The search box takes
// digits, "%" and "." only.
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineInnbetaling : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* BuntNrRB = nullptr;
    QRadioButton* FakturaNrRB = nullptr;
    QCheckBox* cbStatusRegistrert = nullptr;
    QCheckBox* cbStatusKlarForJournal = nullptr;
    QCheckBox* cbStatusJournalKjort = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
};
