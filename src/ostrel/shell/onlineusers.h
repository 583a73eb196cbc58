// "Online brukere:": the sessions of the server's clients with their database and state.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class QTableView;
class TDataSet;

class TfrmOnlineusers : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOnlineusers(QWidget* parent = nullptr);
    void FormCreate() override;

    TDataSet* qryOnline;
    QTableView* grdOnline;
    QPushButton* btnLukk;
};
