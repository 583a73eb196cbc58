// The engine's send runs (one till after the other, or on workers) and its stock-count fetch.
#include "ostrelpos.h"
#include "enginehosts.h"
#include "syncthread.h"

#include "core/exception.h"
#include "core/logging.h"

#include <QEventLoop>
#include <QScopeGuard>

namespace ostrel::possync {

TSendRunOptions TOstrelPos::SendOptions()
{
    TSendRunOptions options;
    // The cast goes by number, so the setting's values and those of TItemUpdateSelection must be
    // kept in step.
    options.Selection = static_cast<TItemUpdateSelection>(int(VareOppdateringUtvalg));
    options.SendCustomerAndPrice = SendCustomerAndPrice;
    options.DagerSidenEndring = DagerSidenEndring;
    options.DeleteItems = DeleteItemsOnSend();
    // The callback holds the engine's address, so the options must not be used after the engine is
    // gone. The signal is emitted in whichever thread calls it.
    options.OnProgress = [this](int percent, const QString& message) { emit Progress(percent, message); };
    return options;
}

QList<TSendTill> TOstrelPos::SendTills() const
{
    QList<TSendTill> tills;
    for (const TTillRow& row : FAvdeling.Rows())
        tills << TSendTill{row.IkKuId, row.Avdelingsnummer, row.KasseNr, row.AvdNavn};
    return tills;
}

// Sends to the tills and returns when the sending has ended, on workers or one till after the
// other. Cancels and errors are dealt with here, so a caller cannot tell from a normal return that
// all tills were sent to.
void TOstrelPos::ExecuteDTSToPos()
{
    FAddToLogItems = false;
    AddLog(QStringLiteral("STARTER sending til kassene"));
    try {
        StartRun(false);
        ReopenTillList();
        // On only from here, once the till list is read, until the sending ends; the normal end
        // and both handlers turn it off again.
        FAddToLogItems = true;
        if (AllowMultiThreading) {
            // The workers send; this thread waits for the last of them and then logs what
            // ended their work.
            QEventLoop loop;
            int running = 0;
            QList<TVareoppdatering*> ended;
            // The callback uses this method's locals by reference, so it must not run after the
            // method has returned. The count is set only once StartWorkers is back, which relies
            // on the callbacks arriving while the loop below runs.
            const QList<TVareoppdatering*> workers = StartWorkers([&](TVareoppdatering* worker) {
                ended << worker;
                if (--running == 0)
                    loop.quit();
            });
            running = int(workers.size());
            // With no worker nobody would call quit, and the loop would never end. With three, the
            // count goes 3, 2, 1, 0 and the last one quits it.
            if (running > 0)
                loop.exec();
            // The workers must still exist at this point, as their error lists are read only after
            // the loop.
            for (TVareoppdatering* worker : ended)
                for (const QString& error : worker->ErrorList())
                    AddLog(QStringLiteral("%1: %2").arg(worker->Description, error), true);
            // Joins the silent way out below, so that a cancelled sending is not logged as
            // completed.
            if (FCancelled)
                throw TCancelException();
        } else {
            TEngineRunHost host(*this);
            // The namespace is needed: inside this class the bare name would find the member
            // function instead.
            possync::ExecuteDTSToPos(host, FTarget, SendTills(), SendOptions());
        }
        FAddToLogItems = false;
        AddLog(QStringLiteral("Fullført sending til kassene"));
    } catch (const TCancelException&) {
        // The silent abort: the cancel is in the log already.
        FAddToLogItems = false;
    } catch (const Exception& e) {
        FAddToLogItems = false;
        AddLog(QStringLiteral("En feil oppstod i rutinen ExecuteDTSToPos: %1").arg(e.Message()), true);
    }
}

// Starts the workers and returns without waiting; the end of each is told by ThreadDone. That is
// why the log item flag is left on here when the method returns.
void TOstrelPos::ExecuteVareoppdatering()
{
    try {
        StartRun(false);
        ReopenTillList();
        FAddToLogItems = true;
        StartWorkers({});
    } catch (const Exception& e) {
        AddLog(QStringLiteral("En feil oppstod i rutinen ExecuteVareoppdatering: %1").arg(e.Message()), true);
    }
}

QList<TVareoppdatering*> TOstrelPos::StartWorkers(const std::function<void(TVareoppdatering*)>& onDone)
{
    if (!FHasTargetLogin)
        throw Exception(QStringLiteral("Synkroniseringen har ingen pålogging til Ostrel-databasen."));
    // A thread list set from outside is preferred. The engine's own list and the host are made at
    // first need and kept as members, because the workers go on after this call.
    if (!ThreadList && !FOwnThreads)
        FOwnThreads = std::make_unique<TThreadList>();
    if (!FThreadedHost)
        FThreadedHost = std::make_unique<TThreadedSendHost>(*this);
    return possync::ExecuteVareoppdatering(
        ThreadList ? *ThreadList : *FOwnThreads, *FThreadedHost, SendTills(), SendOptions(), FTargetLogin, this,
        [this, onDone](TVareoppdatering* worker) {
            // Listeners get the signal before the caller's callback, so they are told of the last
            // worker before the waiting loop is asked to quit.
            emit ThreadDone(worker->ID(), worker->Description, worker->ErrorList());
            if (onDone)
                onDone(worker);
        },
        FTargetRole);
}

// Fetches the stock counts one till after the other on the engine's own connections. Each way out
// closes the till connection and turns the log item flag off; errors are logged, not thrown on.
void TOstrelPos::ExecuteVaretelling()
{
    FAddToLogItems = false;
    try {
        StartRun(true);
        ReopenTillList();
        // The rows are copied, so the run has a list of its own while the connect callback moves
        // the till list's position.
        QList<TTillRow> tills;
        for (const TTillRow& row : FAvdeling.Rows())
            tills << row;
        TStockCountOptions options;
        options.Periode = VaretellingPeriode;
        options.RunAsService = RunAsService;
        options.ReplacementForNonExistingItemNumber = ReplacementForNonExistingItemNumber;
        // The count is recorded as made by the user the engine works as.
        options.UserName = FTarget.Value(QStringLiteral("select current_user::text")).toString();
        FAddToLogItems = true;
        TEngineRunHost host(*this);
        const auto connect = [this](ostrel::db::TPgConnection& till, const TTillRow& row) {
            // Locate must come first, since ConnectToTill works on the row the till list stands
            // on. When the till is not found, no connection is tried, so the previous row's till
            // is not taken by mistake.
            if (!FAvdeling.Locate(row.IkKuId, row.KasseNr) || !ConnectToTill(FTarget, till))
                throw Exception(QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2)")
                                    .arg(row.Avdelingsnummer, row.TrimmedKasseNr()));
            // Read right after connecting, because the engine keeps one version, that of the till
            // it connected to last.
            return FDbVersion.toInt();
        };
        possync::ExecuteVaretelling(host, FTarget, FSource, tills, connect, options, [this] {
            // Closed before the cancel check, so a throw from it does not leave the till's
            // connection open.
            FSource.Close();
            CheckCancel();
            return false;
        });
        FSource.Close();
        FAddToLogItems = false;
    } catch (const TCancelException&) {
        // The silent abort: the cancel is in the log already.
        FSource.Close();
        FAddToLogItems = false;
    } catch (const Exception& e) {
        FSource.Close();
        FAddToLogItems = false;
        AddLog(QStringLiteral("En feil oppstod i rutinen ExecuteVaretelling: %1").arg(e.Message()), true);
    }
}

} // namespace ostrel::possync
