// The engine's nightly schedule: the 30-second tick, the run it starts once per date and
// time, and the daily-job flag it shares with the nightly database job.
#include "ostrelpos.h"
#include "enginehosts.h"
#include "enginerules.h"
#include "syncthread.h"

#include "core/exception.h"
#include "core/logging.h"

#include <QEventLoop>
#include <QScopeGuard>

namespace ostrel::possync {

// Each tick reconnects, reads the till list anew and makes its rows the selected tills, whether or
// not a run is due. A scheduled run therefore starts with the tills as they were at that tick.
void TOstrelPos::DoOnTimer()
{
    // A tick that comes while an earlier one is still at work is dropped, not queued; the guard
    // below clears the flag on every way out, exceptions included.
    if (FBusy)
        return;
    FBusy = true;
    const auto clear = qScopeGuard([this] { FBusy = false; });
    FTarget.Close();
    OpenTarget();
    FAvdeling.KasseCollection().Clear();
    ReopenTillList();
    // Collected apart first, because handing the collection to the till list can change its filter
    // while the rows are still being read.
    TKasseCollection tills;
    for (const TTillRow& row : FAvdeling.Rows()) {
        TKasseItem& item = tills.Add();
        item.Ik_Ku_ID = row.IkKuId;
        item.Kassenr = row.KasseNr;
        item.Avdnr = row.Avdelingsnummer;
        item.AvdNavn = row.AvdNavn;
        item.SyncVersion = row.SyncVersion;
    }
    FAvdeling.SetKasseCollection(tills);
    FAvdeling.First();
    // One reading of the clock serves both the test and the planned time, so the minute cannot
    // turn between them.
    const QDateTime now = Now();
    if (TEngineRules::IsScheduledMinute(now.time(), StartTime))
        RunSchedule(now);
}

void TOstrelPos::RunSchedule(const QDateTime& now)
{
    // A schedule runs once for its date and time: not again at the next tick of the same
    // minute, and not by a second engine.
    const QDateTime planned(now.date(), QTime(StartTime.hour(), StartTime.minute()));
    if (FLastScheduled == planned)
        return;
    // Noted before the database is asked, so a refused claim is not tried and logged again at the
    // next tick of the minute.
    FLastScheduled = planned;
    if (!FTarget.Value(QStringLiteral("select dbo.KrevPlanlagtSynk($1)"), {planned}).toBool()) {
        AddLog(QStringLiteral("Planlagt synkronisering %1 er allerede kjørt").arg(planned.toString(QStringLiteral("dd.MM.yyyy hh:mm"))));
        return;
    }
    emit AutoStart();
    AddLog(QStringLiteral("Starter automatisk innhenting"));
    if (SynchonizedRun)
        SetDailyJobStep(0);
    Tasks.Hent = true;
    Tasks.Send = !ReceiveDataOnly;
    FTarget.Close();
    // At most three attempts with two waits of 180 seconds between them. The third failure is
    // thrown on, so neither the sending nor the stock count follows.
    for (int attempt = 1;; ++attempt) {
        try {
            ExecuteOppgjor();
            break;
        } catch (const Exception& e) {
            AddLog(QStringLiteral("Prøver ExecuteOppgjor igjen (melding %1)").arg(e.Message()));
            if (attempt == 3) {
                AddLog(QStringLiteral("Feil i ExecuteOppgjor prosedyren"), true);
                throw;
            }
            CheckCancel();
            WaitSeconds(180);
        }
    }
    // A cancel ends the scheduled run with the run it stopped: nothing more is sent or counted.
    if (FCancelled)
        return;
    SleepFor(1000);
    emit AutoReceiveDataDone();
    SleepFor(1000);
    if (SynchonizedRun) {
        // Failing to set the step is only logged; the sending still goes ahead.
        try {
            SetDailyJobStep(1);
        } catch (const Exception& e) {
            AddLog(QStringLiteral("Klarte ikke sette NextStep: ") + e.Message(), true);
        }
    }
    if (!ReceiveDataOnly) {
        try {
            if (SynchonizedRun) {
                AddLog(QStringLiteral("Venter på det som kommer først av neste steg i synkronisert kjøring og kl. %1")
                           .arg(StartSendingTime.toString(QStringLiteral("hh:mm"))));
                // Polls about every three seconds until the clock is at most 5 seconds from the
                // sending time, on either side, or the daily job is done. That window is wider
                // than the pause, so a poll should land in it: for 04:00:00, one at 03:59:56 gives
                // 4 and ends the wait.
                for (;;) {
                    CheckCancel();
                    SleepFor(3000);
                    const int seconds = std::abs(Now().time().secsTo(StartSendingTime));
                    AddLog(QString::number(seconds));
                    if (seconds < 6 || IsDailyJobDone())
                        break;
                }
            }
            ExecuteDTSToPos();
        } catch (const TCancelException&) {
            // A cancel during the wait must leave the whole run; the handler below would let the
            // stock count follow.
            throw;
        } catch (const Exception&) {
            AddLog(QStringLiteral("Feil i ExecuteVareoppdatering prosedyren"), true);
        }
    }
    // ExecuteDTSToPos ends quietly on a cancel instead of throwing it, so the flag has to be
    // looked at here.
    if (FCancelled)
        return;
    if (SynchonizedRun)
        SetDailyJobStep(3);
    if (IncludeVaretellingOnOppgjor)
        ExecuteVaretelling();
    AddLog(QStringLiteral("Synkronisering fullført"));
    // This only adds a log line; the signal is emitted either way.
    if (receivers(SIGNAL(AutoStartDone())) == 0)
        AddLog(QStringLiteral("OnAutoStartDone was not assigned in DoOnTimer"));
    emit AutoStartDone();
}

} // namespace ostrel::possync
