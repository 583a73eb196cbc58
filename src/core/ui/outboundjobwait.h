// Waiting for an outbound job of the REST service (core/outboundjob.h): the job is queued on a
// connection of its own (outside the window's transaction), then followed behind a modal
// dialog, "frmUtsending", which shows the service's progress and last step and has "Avbryt".
// The dialog stays out of sight for its first half second, so a quick job shows nothing. A
// job that no worker of the service takes says so in the dialog ("Venter på Ostrel.Api ...")
// and waits on until the user cancels. Silent runs (no dialog) wait without a window, and give
// up on a job no worker has taken within SilentQueueWaitMs.
//
//   const TOutboundOutcome outcome = RunOutboundJob(this, job, QStringLiteral("Sender e-post"));
//   if (!outcome.Succeeded) ShowError(outcome.Error);
#pragma once

#include "core/outboundjob.h"
#include "core/ui/genericdlg.h"

#include <QElapsedTimer>
#include <QPoint>

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;
class TOwnConnection;

class TfrmUtsending : public TGenericDlgForm {
    Q_OBJECT
public:
    TfrmUtsending(QWidget* parent, const QString& connection, const QString& id, const QString& kind, const QString& caption);

    QLabel* lblStatus;
    QProgressBar* sbProgress;
    QPushButton* btnAvbryt;
    QTimer* timStatus;

    const TOutboundJobState& State() const { return FState; }
    QString PollError() const { return FPollError; } // the state could not be read

protected:
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Poll();
    void btnAvbrytClick();
    const QString FConnection, FId, FKind, FCaption;
    TOutboundJobState FState;
    QString FPollError;
    QPoint FShownAt;
    int FPolls = 0;
    bool FHidden = false;
};

// How long a silent run waits for a worker of the service to take its job.
inline int SilentQueueWaitMs = 10 * 60 * 1000;
// How often the state is read while a job is followed.
inline int OutboundPollMs = 150;

// Queues the job and waits for its outcome: behind the dialog, or silently. A job that fails,
// is cancelled or cannot be queued is an outcome with its Norwegian reason, not an exception.
TOutboundOutcome RunOutboundJob(QWidget* parent, const TOutboundJob& job, const QString& caption, bool silent = false);

// Queues the job and follows it without a window and without holding the caller up: Finished
// carries the outcome when the job has ended, or once no worker has taken it within
// SilentQueueWaitMs (it is then cancelled). A job that cannot be queued finishes at once with
// its Norwegian reason. One job at a time; Start while one is followed is refused.
class TOutboundJobFollower : public QObject {
    Q_OBJECT
public:
    explicit TOutboundJobFollower(QObject* parent = nullptr);
    ~TOutboundJobFollower() override;

    void Start(const TOutboundJob& job);
    bool Running() const { return FConnection != nullptr; }

signals:
    void Finished(const TOutboundOutcome& outcome);

private:
    void Poll();
    void Finish(TOutboundOutcome outcome);
    std::unique_ptr<TOwnConnection> FConnection;
    QString FId, FKind;
    QTimer* FTimer;
    QElapsedTimer FWaited;
    bool FCancelled = false;
};
