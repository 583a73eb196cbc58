// The reasons the tills offer ("POS Årsaker"), their types, their names in every language and
// the groups of reasons that departments can be given. A translation typed for a language
// without one creates its row; ">>" adds the chosen reasons to the group (each once), "<<"
// removes the chosen members.
#pragma once

#include "core/ui/registerframe.h"

class QPushButton;
class QTabWidget;

class TfraPosGrunn : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraPosGrunn(QWidget* parent = nullptr);

    void Execute();
    // The main list of the page shown (reasons, types or groups).
    TDataSet* MainDataSet() const;

    QTabWidget* pcPosGrunn;
    TfraRegister* fraGrunner;
    TfraRegister* fraGrunnSpraak;
    TfraRegister* fraTyper;
    TfraRegister* fraTypeSpraak;
    TfraRegister* fraGrupper;
    TDataSet* qryMedlemmer;
    TDataSet* qryTilgjengelige;
    TGridView* viewMedlemmer;
    TGridView* viewTilgjengelige;
    QPushButton* btnAdd;
    QPushButton* btnRemove;

private:
    void Medlemmer(bool add);
    void RereadGroups();
};
