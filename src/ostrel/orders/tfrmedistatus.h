// "Edi status": when the order's EDI messages were sent, and their reset so that the order
// can be sent again.
#pragma once

#include "core/ui/genericdlg.h"

class QListWidget;
class QPushButton;
class TDataSet;

class TfrmEdiStatus : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEdiStatus(QWidget* parent = nullptr);
    // Fills the list for the order and shows the dialog.
    void Execute(int orId);
    void FyllListe();

    int Current_Or_Id = -1;
    TDataSet* qryEdiOrdreliste;
    QListWidget* lbInfo;
    QPushButton* btnNullstill;
    QPushButton* btnLukk;
};
