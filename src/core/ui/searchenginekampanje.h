// The campaign panel of the search catalogue: campaigns by id or description; one character
// suffices.
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineKampanje : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* Ka_IdRB = nullptr;
    QRadioButton* Ka_NavnRB = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
};
