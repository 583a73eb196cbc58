// "Kopiere ordre til flere Avdelinger": copies one order once to each department ticked,
// then lists the orders made; a row opens its order in the order window.
#pragma once

#include "ordercopy.h"

#include "core/ui/genericdlg.h"

class QAction;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QWidget;

class TfrmKopierOrdreTilKunder : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmKopierOrdreTilKunder(QWidget* parent = nullptr);

    // The order to copy; fills the department list, nothing ticked.
    void SetOr_ID(int orId);
    const QList<ostrel::orders::TDepartmentCopy>& Result() const { return FResult; }

    QWidget* pnlValg;
    QListWidget* clbAvdelinger;
    QPushButton* sbtnVelgAlle;
    QPushButton* sbtnFjernAlle;
    QProgressBar* ProgressBar1;
    QWidget* pnlResultat;
    QTreeWidget* grdResultat;
    QAction* pmiAapneOrdre;
    QPushButton* btnShowResultInCatalog; // "Vis disse i katalogen nå"
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    void TickAll(bool on);
    void UpdateOk();
    void OKBtnClick();
    void Copy();
    void OpenOrder();
    void ShowResultInCatalog();

    int FOr_ID = 0;
    QList<ostrel::orders::TDepartmentCopy> FResult;
};
