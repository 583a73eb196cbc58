// "Lag bestillinger fra pristilbud": the suggested order quantities of an offer's lines turned
// into purchase orders to the articles' suppliers by one database function, then the orders
// made, which can be shown in the purchase-order window.
#pragma once

#include "core/ui/genericdlg.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class TDataSet;
class TGridView;

class TfrmLagBestillingerFraPristilbud : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmLagBestillingerFraPristilbud(QWidget* parent = nullptr);
    // Shows the lines to order of the offer; true when the dialog ends with OK.
    bool Execute(int prId);
    // "Lag bestillinger", after its question; false when declined.
    bool LagBestillinger();
    // "Vis i katalog": the orders made, shown as a set in the purchase-order window.
    void VisIKatalog();
    // The distinct order numbers of the result other than 0.
    QList<int> OrderNumbers() const;

    QStackedWidget* pcMain;
    QWidget *tsPreOrder, *tsBestilt;
    QGroupBox *gbOppretter, *gbOpprettet;
    TDataSet *qryPreOrder, *qryResultat;
    TGridView *viewPreOrder, *viewResultat;
    QPushButton *btnAvbryt, *btnLagBestillinger, *btnLukk, *btnVisIKatalog;

private:
    int FPrId = -1;
};
