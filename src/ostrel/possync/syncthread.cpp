/*
 * Runs the synchronisation's background work: queueing one command for a till, or sending to a
 * share of the tills. ExecuteVareoppdatering splits the tills, and each worker enters the thread
 * list in its constructor, gets its logins and is then started. A worker opens its own ERP
 * connection, while the send workers report through the host they share. Exceptions stop at the
 * end of run(), where HandleException keeps the message for ErrorList(). A worker's public fields
 * are read without a lock, so they must be set before it starts.
 */
#include "syncthread.h"

#include "tillsend.h"

#include "core/exception.h"

#include <QDateTime>
#include <QMutexLocker>

namespace ostrel::possync {

using ostrel::db::TPgConnection;

TThreadList::~TThreadList()
{
    Clear();
}

// Takes ownership of the thread. Ids start at 1 and go on rising after Clear(), so an id is not
// used twice in a list; Thread() looks up by position, not by id.
int TThreadList::Add(TOstrelPosThread* thread)
{
    QMutexLocker lock(&FLock);
    FItems.emplace_back(thread);
    return FNextId++;
}

int TThreadList::Count() const
{
    QMutexLocker lock(&FLock);
    return int(FItems.size());
}

TOstrelPosThread* TThreadList::Thread(int index) const
{
    QMutexLocker lock(&FLock);
    return index >= 0 && index < int(FItems.size()) ? FItems[size_t(index)].get() : nullptr;
}

// Empties the list under the lock but waits outside it, so that Count() and Thread() do not block
// until the last worker ends. The wait comes before the workers are destroyed, because run() may
// still be using members of the derived class, and those are gone by the time the base destructor
// waits.
void TThreadList::Clear()
{
    std::vector<std::unique_ptr<TOstrelPosThread>> items;
    {
        QMutexLocker lock(&FLock);
        items.swap(FItems);
    }
    for (auto& t : items)
        t->wait();
}

// ----------------------------------------------------------------------------------------
TOstrelPosThread::TOstrelPosThread(TThreadList& list)
{
    FId = list.Add(this);
}

TOstrelPosThread::~TOstrelPosThread()
{
    wait();
}

QStringList TOstrelPosThread::ErrorList() const
{
    QMutexLocker lock(&FLock);
    return FErrors;
}

// Called in the worker's own thread from the catch in run(), hence the lock shared with
// ErrorList(), which returns a copy.
void TOstrelPosThread::HandleException(const std::exception& e)
{
    if (dynamic_cast<const EAbort*>(&e))
        return;
    QMutexLocker lock(&FLock);
    FErrors << ExceptionMessage(e);
}

// ----------------------------------------------------------------------------------------
TSyncThread::TSyncThread(TThreadList& list) : TOstrelPosThread(list) {}

// The direction is seen from the till: what is fetched here is a SEND_ command there, and what is
// sent here is a HENT_ command. Set ParamValue after this call, since it is emptied here.
void TSyncThread::SetSyncAction(TSyncAction action)
{
    FAction = action;
    ParamValue = QVariant();
    switch (action) {
    case TSyncAction::saHentGavekort: FCommand = QStringLiteral("SEND_GAVEKORT"); FParamName = QStringLiteral("GA_ID"); break;
    case TSyncAction::saHentTilgodelapp: FCommand = QStringLiteral("SEND_TILGODELAPP"); FParamName = QStringLiteral("TG_ID"); break;
    case TSyncAction::saSendGavekort:
        FCommand = QStringLiteral("HENT_GAVEKORT");
        FParamName = QStringLiteral("GA_SYNKTIDSPUNKT");
        break;
    case TSyncAction::saSendTilgodelapp:
        FCommand = QStringLiteral("HENT_TILGODELAPP");
        FParamName = QStringLiteral("GA_SYNKTIDSPUNKT");
        break;
    // These two have no single command; run() sees the empty FCommand and queues nothing.
    case TSyncAction::saNone:
    case TSyncAction::saSendGavekortOgTilgodelapper:
        FCommand.clear();
        FParamName.clear();
        break;
    }
}

void TSyncThread::run()
{
    try {
        TPgConnection till;
        till.Open(POSLogin);
        // The till itself tells which department and till number the command is queued for. With
        // no settings row the worker ends without an error, before the ERP database is opened.
        const auto rows = till.Rows(QStringLiteral("SELECT In_AvdNr, In_KasseNr FROM Innstillinger ORDER BY In_Id LIMIT 1"));
        if (FCommand.isEmpty() || rows.isEmpty())
            return;
        const QString avdNr = rows.first()[0].toString().trimmed();
        const QString kasseNr = rows.first()[1].toString().trimmed();
        // A date-time goes as the till reads it back: ISO text with milliseconds.
        const QString value = ParamValue.typeId() == QMetaType::QDateTime
                                  ? ParamValue.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))
                                  : ParamValue.toString();
        TPgConnection erp;
        OpenBackOffice(erp, BackOfficeLogin, BackOfficeRole);
        erp.Exec(QStringLiteral("SELECT dbo.InternkundeKasseKommandoLegg($1, $2, $3, $4)"), {avdNr, kasseNr, FCommand, value});
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

// ----------------------------------------------------------------------------------------
void OpenBackOffice(TPgConnection& erp, const ostrel::db::TPgLogin& login, const QString& role)
{
    erp.Open(login);
    // The false makes the role last for the whole session; with true it would end with the current
    // transaction.
    if (!role.isEmpty())
        erp.Exec(QStringLiteral("select set_config('role', $1, false)"), {role});
}

// Half is rounded down, so an odd number gives a third, smaller share: 7 tills become 3, 3 and 1,
// and 6 become 3 and 3. A single till gives one share of 1, and no tills give an empty list and so
// no workers.
QList<int> ThreadShares(int tills)
{
    QList<int> shares;
    const int share = std::max(1, tills / 2);
    for (int left = tills; left > 0; left -= share)
        shares << std::min(share, left);
    return shares;
}

TVareoppdatering::TVareoppdatering(TThreadList& list, ISendRunHost& host, QList<TSendTill> tills, TSendRunOptions options)
    : TSyncThread(list), FHost(host), FTills(std::move(tills)), FOptions(std::move(options))
{
}

// Goes through the tills one at a time on one ERP connection, with a new till connection for each.
// An Exception from one till marks that till as failed and the loop goes on; a cancel, or a
// failure outside the inner try, ends the whole worker.
void TVareoppdatering::run()
{
    try {
        FHost.AddLog(QStringLiteral("STARTER VAREOPPDATERING"), false);
        FHost.AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(FTills.size()), false);
        TPgConnection erp;
        OpenBackOffice(erp, BackOfficeLogin, BackOfficeRole);
        TTillSend step;
        step.OnProgress = FOptions.OnProgress;
        step.BeforeStep = FOptions.BeforeStep;
        for (int i = 0; i < FTills.size(); ++i) {
            const TSendTill& till = FTills[i];
            try {
                TPgConnection tillDb;
                FHost.ConnectTill(till, erp, tillDb);
                THostTillContext context(FHost, erp, tillDb, till, FOptions);
                step.SendTill(context);
                FHost.AddLog(QStringLiteral("DTS pakke %1 (sending) ble utført uten problem").arg(QStringLiteral("DTS_TO_POS")),
                             false);
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& e) {
                FHost.AddLog(QStringLiteral("Feil ved Execute prosedyren i DTS objektet (Avd %1, kasse %2)")
                                 .arg(till.Avdnr.trimmed(), till.KasseNr.trimmed()),
                             true);
                FHost.SetSendStatus(till, false, e.Message(), 0);
            }
            // Reached after success and failure alike, so a failed till is also reported as done.
            FHost.TillDone(till);
            FHost.CheckCancel();
            // Pauses only where the department changes and another till follows: for departments
            // 4, 4, 7 there is one pause, after the second till.
            if (i + 1 < FTills.size() && FTills[i + 1].IkKuId != till.IkKuId)
                FHost.WaitForRetry();
        }
    } catch (const std::exception& e) {
        HandleException(e);
    }
}

QList<TVareoppdatering*> ExecuteVareoppdatering(TThreadList& list, ISendRunHost& host, const QList<TSendTill>& tills,
                                                 const TSendRunOptions& options, const ostrel::db::TPgLogin& backOffice,
                                                 QObject* context, const std::function<void(TVareoppdatering*)>& onDone,
                                                 const QString& backOfficeRole)
{
    QList<TVareoppdatering*> workers;
    int next = 0;
    for (const int share : ThreadShares(int(tills.size()))) {
        auto* worker = new TVareoppdatering(list, host, tills.mid(next, share), options);
        next += share;
        worker->BackOfficeLogin = backOffice;
        worker->BackOfficeRole = backOfficeRole;
        // The constructor has already added the worker to the list, so the first one in an empty
        // list is number 1.
        worker->Description = QStringLiteral("Tråd nr. %1").arg(list.Count());
        // Connected before the start, so that a worker that ends at once is not missed. The queued
        // call runs in the thread of context, or of the worker object when there is none, and that
        // thread needs a running event loop.
        if (onDone)
            QObject::connect(worker, &QThread::finished, context ? context : worker, [worker, onDone] { onDone(worker); },
                             Qt::QueuedConnection);
        worker->StartWorker();
        workers << worker;
    }
    return workers;
}

// ----------------------------------------------------------------------------------------
void TSerialisedSendHost::AddLog(const QString& message, bool isError)
{
    QMutexLocker lock(&FLock);
    FInner.AddLog(message, isError);
}

// The lock is held while the inner host connects, so workers connect to their tills one after
// another. FLock is not recursive: the inner host must not call back into this object from a
// locked call.
void TSerialisedSendHost::ConnectTill(const TSendTill& till, TPgConnection& erp, TPgConnection& tillDb)
{
    QMutexLocker lock(&FLock);
    FInner.ConnectTill(till, erp, tillDb);
}

void TSerialisedSendHost::SetSendStatus(const TSendTill& till, bool ok, const QString& message, qint64 milliseconds)
{
    QMutexLocker lock(&FLock);
    FInner.SetSendStatus(till, ok, message, milliseconds);
}

void TSerialisedSendHost::TillDone(const TSendTill& till)
{
    QMutexLocker lock(&FLock);
    FInner.TillDone(till);
}

} // namespace ostrel::possync
