/*
 * Follows a queued job by polling its state on a timer until it has ended. RunOutboundJob either
 * shows TfrmUtsending modally, where Poll sets the modal result that ends the wait, or waits in an
 * event loop until a TOutboundJobFollower emits Finished. Both paths queue on a TOwnConnection and
 * name it in every later call about the job, so it is kept until the outcome has been read.
 * Cancelling is a request, and polling goes on after it. Exceptions on the way become the Error
 * text of an outcome.
 */
#include "outboundjobwait.h"

#include "core/exception.h"
#include "core/logging.h"
#include "core/ownconnection.h"

#include <QCloseEvent>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QHBoxLayout>

namespace {

const QString kNoWorker = QStringLiteral("Venter på Ostrel.Api. Tar ikke tjenesten oppgaven, kan du avbryte og prøve igjen senere.");

// After this many polls of a job still waiting, the dialog says that no worker has taken it.
int NoWorkerPolls() { return std::max(1, 15000 / std::max(1, OutboundPollMs)); }

} // namespace

TfrmUtsending::TfrmUtsending(QWidget* parent, const QString& connection, const QString& id, const QString& kind,
                             const QString& caption)
    : TGenericDlgForm(parent), FConnection(connection), FId(id), FKind(kind), FCaption(caption)
{
    setObjectName(QStringLiteral("frmUtsending"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    lblStatus = new QLabel(caption + QStringLiteral("..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setWordWrap(true);
    lblStatus->setMinimumWidth(380);
    // Room for the longest text it shows (the service not taking the job), wrapped.
    lblStatus->setMinimumHeight(3 * lblStatus->fontMetrics().lineSpacing());
    lblStatus->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    layout->addWidget(lblStatus);
    sbProgress = new QProgressBar(this);
    sbProgress->setObjectName(QStringLiteral("sbProgress"));
    sbProgress->setRange(0, 100);
    layout->addWidget(sbProgress);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnAvbryt = new QPushButton(QStringLiteral("Avbryt"), this);
    btnAvbryt->setObjectName(QStringLiteral("btnAvbryt"));
    connect(btnAvbryt, &QPushButton::clicked, this, [this] { btnAvbrytClick(); });
    buttons->addWidget(btnAvbryt);
    layout->addLayout(buttons);
    timStatus = new QTimer(this);
    timStatus->setObjectName(QStringLiteral("timStatus"));
    timStatus->setInterval(OutboundPollMs);
    connect(timStatus, &QTimer::timeout, this, [this] { Poll(); });
}

void TfrmUtsending::FormShow()
{
    TGenericDlgForm::FormShow();
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // Out of sight for the first half second: a quick job shows nothing.
    FShownAt = pos();
    FHidden = true;
    // The window counts as shown while it is off the screen and transparent, so the modal wait and
    // the polling run as usual. FShownAt is read before this move, since Poll puts the window back
    // there.
    move(-32000, -32000);
    setWindowOpacity(0.0);
    timStatus->start();
    // The first poll comes as soon as the event loop runs, not one interval later, so a job that
    // has already ended closes the dialog at once.
    QTimer::singleShot(0, this, [this] { Poll(); });
}

void TfrmUtsending::Poll()
{
    // A tick that arrives after the result is set must not read the state again or replace the
    // result.
    if (ModalResult() != TModalResult::mrNone)
        return;
    ++FPolls;
    // Time is counted in polls: at 150 ms, 3 * 150 = 450 keeps the window hidden and 4 * 150 = 600
    // shows it, on the fourth poll.
    if (FHidden && FPolls * OutboundPollMs >= 500) {
        FHidden = false;
        move(FShownAt);
        setWindowOpacity(1.0);
    }
    try {
        FState = OutboundJobState(FConnection, FId, FKind);
    } catch (const std::exception& e) {
        // The text is kept for RunOutboundJob, which throws it once ShowModal has returned.
        FPollError = ExceptionMessage(e);
        SetModalResult(TModalResult::mrAbort);
        return;
    }
    sbProgress->setValue(FState.Progress);
    if (FState.Ended) {
        // mrOk says only that the job has ended; whether it succeeded is read afterwards through
        // OutboundJobOutcome.
        SetModalResult(TModalResult::mrOk);
        return;
    }
    // With a 150 ms interval NoWorkerPolls gives 15000 / 150 = 100, so the hundredth poll, after
    // about 15 seconds, brings the longer text. In another status an empty LastLog leaves the
    // label as it was.
    if (FState.Status == QLatin1String("Venter"))
        lblStatus->setText(FPolls >= NoWorkerPolls() ? kNoWorker : FCaption + QStringLiteral("..."));
    else if (!FState.LastLog.isEmpty())
        lblStatus->setText(FState.LastLog);
}

void TfrmUtsending::btnAvbrytClick()
{
    // The disabled button also marks that cancelling has been asked for: Escape and the close
    // button test it, so the request is sent once.
    btnAvbryt->setEnabled(false);
    lblStatus->setText(QStringLiteral("Avbryter..."));
    try {
        CancelOutboundJob(FConnection, FId, FKind);
    } catch (const std::exception& e) {
        FPollError = ExceptionMessage(e);
        SetModalResult(TModalResult::mrAbort);
    }
    // The job ends at its next step; the poll sees it.
}

bool TfrmUtsending::FormKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (btnAvbryt->isEnabled())
            btnAvbrytClick();
        return true;
    }
    return TGenericDlgForm::FormKeyDown(event);
}

void TfrmUtsending::closeEvent(QCloseEvent* event)
{
    if (IsModal() && ModalResult() == TModalResult::mrNone) {
        event->ignore(); // the close button cancels like "Avbryt"
        if (btnAvbryt->isEnabled())
            btnAvbrytClick();
        return;
    }
    TGenericDlgForm::closeEvent(event);
}

namespace {

} // namespace

TOutboundOutcome RunOutboundJob(QWidget* parent, const TOutboundJob& job, const QString& caption, bool silent)
{
    if (silent) {
        // Followed as a follower does, the caller waiting on the event loop without input.
        TOutboundOutcome outcome;
        TOutboundJobFollower follower;
        QEventLoop loop;
        QObject::connect(&follower, &TOutboundJobFollower::Finished, &loop, [&](const TOutboundOutcome& o) {
            outcome = o;
            loop.quit();
        });
        follower.Start(job);
        // Start can emit Finished before it returns, when the job cannot be queued. The outcome is
        // then already filled in, and entering the loop would wait for a signal that has come and
        // gone.
        if (follower.Running())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
        return outcome;
    }
    TOutboundOutcome outcome;
    try {
        TOwnConnection own(QStringLiteral("Utsending"));
        const QString id = QueueOutboundJob(own.Name(), job);
        Logger().LogDebug(QStringLiteral("{Kind} lagt i køen til Ostrel.Api som {TaskId}"), {job.Kind, id});
        TfrmUtsending dialog(parent, own.Name(), id, job.Kind, caption);
        dialog.ShowModal();
        // Thrown into the catch below, so a failed poll and a failed queueing give the same kind
        // of outcome and are logged in one place.
        if (!dialog.PollError().isEmpty())
            throw Exception(dialog.PollError());
        outcome = OutboundJobOutcome(own.Name(), id, job.Kind);
    } catch (const std::exception& e) {
        outcome = TOutboundOutcome{};
        outcome.Error = ExceptionMessage(e);
    }
    if (!outcome.Succeeded)
        Logger().LogError(QStringLiteral("{Kind}: {ErrorMessage}"), {job.Kind, outcome.Error});
    return outcome;
}

TOutboundJobFollower::TOutboundJobFollower(QObject* parent) : QObject(parent), FTimer(new QTimer(this))
{
    connect(FTimer, &QTimer::timeout, this, [this] { Poll(); });
}

// Defined here, where TOwnConnection is a complete type, as the unique_ptr needs to delete it.
TOutboundJobFollower::~TOutboundJobFollower() = default;

void TOutboundJobFollower::Start(const TOutboundJob& job)
{
    if (Running()) {
        TOutboundOutcome busy;
        busy.Error = QStringLiteral("Forrige utsending er ikke ferdig ennå");
        // Emitted directly, because Finish would stop the timer and drop the connection of the job
        // still being followed.
        emit Finished(busy);
        return;
    }
    // Set before queueing, since Finish logs the kind when that fails.
    FKind = job.Kind;
    FCancelled = false;
    try {
        FConnection = std::make_unique<TOwnConnection>(QStringLiteral("Utsending"));
        FId = QueueOutboundJob(FConnection->Name(), job);
        Logger().LogDebug(QStringLiteral("{Kind} lagt i køen til Ostrel.Api som {TaskId}"), {job.Kind, FId});
    } catch (const std::exception& e) {
        TOutboundOutcome failed;
        failed.Error = ExceptionMessage(e);
        Finish(failed);
        return;
    }
    FWaited.start();
    FTimer->start(OutboundPollMs);
}

void TOutboundJobFollower::Poll()
{
    TOutboundOutcome outcome;
    try {
        const TOutboundJobState state = OutboundJobState(FConnection->Name(), FId, FKind);
        if (!state.Ended) {
            // The limit holds only while the job waits for a worker; one that has been taken is
            // followed for as long as it runs. FCancelled keeps the request from being repeated on
            // later ticks.
            if (!FCancelled && state.Status == QLatin1String("Venter") && FWaited.elapsed() >= SilentQueueWaitMs) {
                FCancelled = true;
                CancelOutboundJob(FConnection->Name(), FId, FKind);
            }
            return;
        }
        outcome = OutboundJobOutcome(FConnection->Name(), FId, FKind);
        // A job that succeeded in spite of the cancelling keeps its outcome; only a failure gets
        // this reason.
        if (!outcome.Succeeded && FCancelled)
            outcome.Error = QStringLiteral("Ostrel.Api tok ikke oppgaven i tide, og den er avbrutt");
    } catch (const std::exception& e) {
        outcome = TOutboundOutcome{};
        outcome.Error = ExceptionMessage(e);
    }
    Finish(outcome);
}

void TOutboundJobFollower::Finish(TOutboundOutcome outcome)
{
    FTimer->stop();
    // Dropped before the signal, so Running() is false when Finished arrives and a receiver can
    // start the next job from there.
    FConnection.reset();
    if (!outcome.Succeeded)
        Logger().LogError(QStringLiteral("{Kind}: {ErrorMessage}"), {FKind, outcome.Error});
    emit Finished(outcome);
}
