// "Varemottak fra OstrelPOS": the goods receipts registered at a department's tills, grouped
// by department, with their lines; one is chosen to take into the order, or deleted.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QMenu;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmPosVaremottak : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPosVaremottak(QWidget* parent = nullptr);
    // Lists the department's receipts and shows the dialog; true when closed with OK, the
    // chosen receipt then current in qryPosVaremottak with its lines in qryPosVaremottakLinje.
    bool Execute(int ikKuId, const QString& matchRefId);
    // Reads the list again after the check boxes.
    void LesListe();
    // Deletes the current receipt with its lines after asking.
    void Slett();

    int AIk_Ku_Id = 0;
    QString AMatchRef_ID;
    TDataSet* qryPosVaremottak;
    TDataSet* qryPosVaremottakLinje;
    TGrid* grVaremottak;
    TGridView* viewVaremottak;
    TGrid* grLinjer;
    TGridView* viewLinjer;
    QCheckBox* cbIkkeMotregnet;
    QCheckBox* cbUseRef;
    QMenu* pmVaremottak;
    QPushButton* btnSlett;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void UpdateButtons();
};
