// "Varer som kan leveres": before effectuation, the order's lines with nothing delivered whose
// stock in the order's warehouse would cover them. The user changes the order first or
// effectuates it as it is.
#pragma once

#include "core/ui/genericdlg.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmCanBeDelivered : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmCanBeDelivered(QWidget* parent = nullptr);
    ~TfrmCanBeDelivered() override;

    // 1: nothing to list (the dialog is not shown) or "OK" when only informing; 2 "Forandre
    // ordren før effektuering"; 3 "Effektuere ordren slik den er"; 0 when the check failed.
    static int Execute(int orId, bool informasjonOnly);
    // Reads the lines; true when there are any.
    bool Les(int orId);

    TDataSet* qryCanBeDelivered;
    TGrid* grLinjer;
    TGridView* viewLinjer;
    QLabel* lblTekst;
    QLabel* lblSpoersmaal;
    QPushButton* btnForandre;
    QPushButton* btnEffektuer;
    QPushButton* btnOK;
    QMenu* pmLinjer;
    QAction* pmiExcel; // "Åpne i Excel...": the grid through the grid-export dialog
};
