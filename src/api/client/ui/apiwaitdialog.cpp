/*
 * Runs a modal wait that stays unseen until a timer reveals it, and translates the way it ended
 * into an API wait code. InstallApiWaitDialog registers a runner that creates a dialog for each
 * wait and hands out closeWith; that function or OKBtnClick sets the modal result that ends
 * ShowModal. FormShow hides the window and starts the timer, whose handler brings it back.
 */
#include "apiwaitdialog.h"
#include "api/client/apibasethread.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

TfrmApiWaitDialog::TfrmApiWaitDialog(QWidget* parent) : TGenericDlgForm(parent)
{
    setObjectName(QStringLiteral("frmApiWaitDialog"));
    // Minimise only: no system menu, so no close button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint);
    setWindowTitle(QStringLiteral("Kontakter Ostrel.Api"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSize(8);
    setFont(tahoma);
    setFixedSize(417, 44);

    Label1 = new QLabel(QStringLiteral("Venter på svar fra Ostrel Api"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(24, 14);

    OKBtn = new QPushButton(QStringLiteral("Avbryt"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    OKBtn->setGeometry(304, 8, 103, 28);
    OKBtn->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, [this] { OKBtnClick(); });

    timVisibilityDelay = new QTimer(this);
    timVisibilityDelay->setObjectName(QStringLiteral("timVisibilityDelay"));
    // Only the interval is set here; FormShow starts the timer, so the 3000 ms count from the
    // showing and not from the creation.
    timVisibilityDelay->setInterval(3000);
    connect(timVisibilityDelay, &QTimer::timeout, this, [this] { timVisibilityDelayTimer(); });

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TfrmApiWaitDialog::FormShow()
{
    TGenericDlgForm::FormShow();
    // Size and position have to be read before the window is moved away, because
    // timVisibilityDelayTimer restores both from these fields.
    OriginalWidth = width();
    OriginalHeight = height();
    // Modal but not to be seen: the other windows are blocked already. Off the screen as well
    // as transparent, since window opacity needs a compositor.
    FShownAt = pos();
    move(-32000, -32000);
    setWindowOpacity(0.0);
    timVisibilityDelay->start();
}

void TfrmApiWaitDialog::timVisibilityDelayTimer()
{
    // A QTimer repeats by default; stopping it makes the reveal happen once per showing.
    timVisibilityDelay->stop();
    setFixedSize(OriginalWidth, OriginalHeight);
    move(FShownAt);
    setWindowOpacity(1.0);
}

void TfrmApiWaitDialog::OKBtnClick()
{
    SetModalResult(TModalResult::mrCancel);
}

bool TfrmApiWaitDialog::FormKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        OKBtnClick(); // the default button, also while the dialog cannot be seen yet
        return true;
    case Qt::Key_Escape:
        return true; // "Avbryt" is no cancel button
    default:
        return TGenericDlgForm::FormKeyDown(event);
    }
}

void TfrmApiWaitDialog::closeEvent(QCloseEvent* event)
{
    // Only a modal result ends the wait.
    if (IsModal() && ModalResult() == TModalResult::mrNone) {
        // A close request during the wait is dropped, so the dialog stays up until OKBtnClick or
        // closeWith has set a result.
        event->ignore();
        return;
    }
    TGenericDlgForm::closeEvent(event);
}

void InstallApiWaitDialog()
{
    SetApiWaitDialogRunner([](TapiBaseThreadBase&, std::function<void(int)>& closeWith) {
        TfrmApiWaitDialog dialog;
        // Refers to the local dialog, so it may be called only while that exists. Any outcome
        // other than kApiWaitOk closes the dialog with mrAbort.
        closeWith = [&dialog](int outcome) {
            dialog.SetModalResult(outcome == kApiWaitOk ? TModalResult::mrOk : TModalResult::mrAbort);
        };
        const TModalResult result = dialog.ShowModal();
        // Emptied before the dialog goes out of scope, so no reference to it is left with the
        // caller. Calling an empty std::function throws, so test it first.
        closeWith = nullptr;
        switch (result) {
        case TModalResult::mrOk: return kApiWaitOk;
        case TModalResult::mrAbort: return kApiWaitAbort;
        // mrCancel from "Avbryt" or Enter ends up here.
        default: return kApiWaitCancel;
        }
    });
}
