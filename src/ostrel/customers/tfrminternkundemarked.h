// "Ekskluder fra marked": the markets a department is excluded from; articles kept for those
// markets are not distributed to it. Changes are written at once.
#pragma once

#include "core/ui/genericform.h"

class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmInternkundeMarked : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmInternkundeMarked(QWidget* parent = nullptr);

    void Execute(int Ik_Ku_ID);
    void Load(int Ik_Ku_ID); // both lists, without showing the dialog

    int CurrentIk_Ku_Id = -1;
    TDataSet* qryTilgjengelig;
    TDataSet* qryEkskludert;
    TGridView* viewTilgjengelig;
    TGridView* viewEkskludert;
    QPushButton* btnEkskluder; // ">>"
    QPushButton* btnInkluder;  // "<<"
    QPushButton* btnLukk;

    void Ekskluder();
    void Inkluder();

private:
    void Reload();
    void UpdateButtons();
};
