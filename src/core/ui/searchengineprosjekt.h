// The project panel of the search catalogue: projects by number or code, or by name or
// description.
#pragma once

#include "core/ui/searchengine.h"

class TfrmSearchEngineProsjekt : public TfrmSearchEngine {
    Q_OBJECT
public:
    using TfrmSearchEngine::TfrmSearchEngine;
    void FormCreate() override;

    QRadioButton* rbProsjektNr = nullptr;
    QRadioButton* rbProsjektNavn = nullptr;

protected:
    void InitSelectSQLTemplate() override;
    void ModifySQL(ostrel::search::TSqlBuilder& sql) override;
    void SelectionChanged(QObject* sender) override;
};
