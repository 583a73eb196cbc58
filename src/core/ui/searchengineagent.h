// The purchasing-agent panel of the search catalogue: agents by number, or by name, e-mail
// or a contact person's e-mail.
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineAgent : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* AgentNrRB = nullptr;
    QRadioButton* AgentNavnRB = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
};
