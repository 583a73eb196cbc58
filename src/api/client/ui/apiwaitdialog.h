// The modal dialog behind which a REST API call is waited for: invisible for its first three
// seconds so short calls show nothing (the rest of the application is blocked all the same),
// then "Venter på svar fra Ostrel Api" with "Avbryt", which cancels the call. The call's own
// callbacks close it. Escape and the window's close do nothing; Enter presses "Avbryt".
#pragma once

#include <QPoint>

#include "core/ui/genericdlg.h"

class QLabel;
class QPushButton;
class QTimer;

class TfrmApiWaitDialog : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmApiWaitDialog(QWidget* parent = nullptr);

    QLabel* Label1;
    QPushButton* OKBtn;
    QTimer* timVisibilityDelay;

    void OKBtnClick();
    void timVisibilityDelayTimer();

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    int OriginalWidth = 0;
    int OriginalHeight = 0;
    QPoint FShownAt; // where the dialog shows once the delay is over
};

// Makes WaitForResultWithDialog wait behind this dialog; the programs call it at start-up.
void InstallApiWaitDialog();
