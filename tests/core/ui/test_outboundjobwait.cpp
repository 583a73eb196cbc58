// Waiting for an outbound job behind "frmUtsending" as a plain user: the service's worker's
// progress and last step shown, the outcome and file handed back, "Avbryt" cancelling a job no
// worker has taken, and a silent run giving up on one in time.
#include "apiservice/apitasks.h"
#include "core/ui/outboundjobwait.h"
#include "../../support/plainuserwindowtest.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>

namespace {

class OutboundJobWaitTest : public TPlainUserWindowTest {
protected:
    void TearDown() override
    {
        // The limit is a global that outlives the test. It goes back to ten minutes, 600000 ms,
        // after the silent test has lowered it.
        SilentQueueWaitMs = 10 * 60 * 1000;
        TPlainUserWindowTest::TearDown();
    }
};

// Worker and dialog take turns: the worker reports a step and then holds the job open until the
// dialog's timer has seen that step and sets go. Without the hold the job could end before the
// dialog had shown anything.
TEST_F(OutboundJobWaitTest, TheDialogShowsTheWorkersStepAndHandsBackItsOutcome)
{
    // Atomic because the worker's thread reads it while the dialog's thread sets it. Declared
    // before the queue, it also outlives the queue that uses it.
    std::atomic<bool> go{false};
    TApiTaskQueue queue(FParams, TApiTaskQueueOptions{.Threads = 1, .LeaseMs = 5000, .PollMs = 20});
    queue.AddKind(QStringLiteral("Proeve"), [&go](TApiTask& task, const QString&) {
        task.SetProgress(40);
        task.Log(QStringLiteral("Kobler til proeve.example.no"));
        // Cancellation ends the wait too, so a job given up on does not keep the only worker
        // thread busy.
        while (!go.load() && !task.Cancelled())
            QThread::msleep(5);
        // The answer is built from the file sent in, "hei" plus "!", so "hei!" in the outcome
        // proves that data went both ways.
        task.SetResultFile(task.Files().value(0).Data + "!", QStringLiteral("svar.txt"), QStringLiteral("text/plain"));
    });
    queue.Start();

    QString shown;
    int progress = -1;
    // Set up before RunOutboundJob, which does not return until the job has its outcome.
    WhenModalOf<TfrmUtsending>([&](TfrmUtsending* dialog) {
        // A child of the dialog, so the polling ends when the dialog is destroyed.
        QTimer* poll = new QTimer(dialog);
        QObject::connect(poll, &QTimer::timeout, dialog, [&, dialog] {
            // The step counts only once the dialog is visible, with opacity above 0, and only the
            // first time.
            if (!go && dialog->lblStatus->text().startsWith(QStringLiteral("Kobler til")) && dialog->windowOpacity() > 0) {
                shown = dialog->lblStatus->text();
                progress = dialog->sbProgress->value();
                // Set after both values are read, since the worker finishes the job as soon as it
                // sees this.
                go = true;
            }
        });
        poll->start(20);
    });
    const TOutboundOutcome outcome =
        RunOutboundJob(nullptr, TOutboundJob{.Kind = QStringLiteral("Proeve"), .Files = {{QStringLiteral("a.txt"), "hei"}}},
                       QStringLiteral("Sender prøve"));
    EXPECT_EQ(shown, QStringLiteral("Kobler til proeve.example.no"));
    EXPECT_EQ(progress, 40);
    EXPECT_TRUE(outcome.Succeeded) << outcome.Error.toStdString();
    EXPECT_EQ(outcome.File, QByteArray("hei!"));
    EXPECT_EQ(outcome.Log, QStringList{QStringLiteral("Kobler til proeve.example.no")});
    // The job's row must be gone once its outcome is fetched. If not, the failure text lists the
    // rows left.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.ApiOppgave")).toInt(), 0) << "fetched and removed" << Value(QStringLiteral("select string_agg(Ao_Art || Ao_Status || coalesce(Ao_Feilmelding,''), ';') from dbo.ApiOppgave")).toString().toStdString();
}

// No queue is started in this test, so the job stays untaken until the button is clicked.
TEST_F(OutboundJobWaitTest, AvbrytEndsAJobNoWorkerHasTaken)
{
    bool fits = false;
    WhenModalOf<TfrmUtsending>([&fits](TfrmUtsending* dialog) {
        // The longest text it shows, wrapped, within the label's room.
        dialog->lblStatus->setText(QStringLiteral("Venter på Ostrel.Api. Tar ikke tjenesten oppgaven, kan du avbryte og prøve igjen senere."));
        // The rectangle has the label's width and 10000 in height, so the text wraps as in the
        // label and its full height is measured.
        const QRect need = dialog->lblStatus->fontMetrics().boundingRect(QRect(0, 0, dialog->lblStatus->width(), 10000),
                                                                         Qt::TextWordWrap, dialog->lblStatus->text());
        fits = need.height() <= dialog->lblStatus->height();
        // The click comes 100 ms later, after this callback has returned to the dialog's event
        // loop.
        QTimer::singleShot(100, dialog, [dialog] { dialog->btnAvbryt->click(); });
    });
    const TOutboundOutcome outcome = RunOutboundJob(nullptr, TOutboundJob{.Kind = QStringLiteral("Ukjent")}, QStringLiteral("Sender"));
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_TRUE(outcome.Cancelled);
    EXPECT_EQ(outcome.Error, QStringLiteral("Oppgaven ble avbrutt"));
    EXPECT_TRUE(fits) << "the text that says no worker took the job is cut";
}

TEST_F(OutboundJobWaitTest, ASilentRunGivesUpOnAJobNoWorkerTakes)
{
    // Short enough for the test to wait out; the usual limit is ten minutes.
    SilentQueueWaitMs = 300;
    const TOutboundOutcome outcome =
        RunOutboundJob(nullptr, TOutboundJob{.Kind = QStringLiteral("Ukjent")}, QStringLiteral("Sender"), true);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_EQ(outcome.Error, QStringLiteral("Ostrel.Api tok ikke oppgaven i tide, og den er avbrutt"));
    // The abandoned job leaves no row behind, so a worker started later can't pick it up.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.ApiOppgave")).toInt(), 0);
}

} // namespace
