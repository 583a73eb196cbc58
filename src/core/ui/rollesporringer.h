// Grants of one quick-button query to database roles: the roles that see it on the left,
// the others on the right, moved across with "<<" and ">>".
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmRolleSporringer : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmRolleSporringer(QWidget* parent = nullptr);
    // Shows the grants of the query; true when closed with OK.
    bool Execute(const QString& Sp_Navn, const QString& Sp_HovedTabell);
    // Opens both lists for a query (Execute does this before it shows the dialog).
    void OpenFor(const QString& Sp_Navn, const QString& Sp_HovedTabell);

    void sBtnSelectClick();
    void sBtnDeSelectClick();

    TDataSet* qryRolleSporringer;
    TDataSet* qryRolle;
    TGrid* grdRolleSporringer;
    TGridView* viewRolleSporringer;
    TGrid* grdRolle;
    TGridView* viewRolle;
    QPushButton* sBtnSelect;
    QPushButton* sBtnDeSelect;
    QPushButton* btnOK;

private:
    void Reopen();
    void UpdateButtons();
    QString FNavn, FHovedTabell;
};
