/*
 * Drives the sending of articles to a list of tills, one after another on the calling thread, and
 * holds the small queries that go with it. ExecuteDTSToPos opens a fresh connection for each till,
 * wraps it with the till's data and options in a THostTillContext and hands that to one shared
 * TTillSend. The context passes logging, status and cancel checks on to the ISendRunHost. An
 * ordinary failure ends only that till's turn, while EAbort ends the run.
 */
#include "sendrun.h"

#include "tillsend.h"

#include "core/exception.h"
#include "core/pgconnection.h"

#include <QTime>

namespace ostrel::possync {

using ostrel::db::TPgConnection;

QString SelectionText(TItemUpdateSelection selection)
{
    switch (selection) {
    case TItemUpdateSelection::iusNone: return QStringLiteral("ingen varer");
    case TItemUpdateSelection::iusChanged: return QStringLiteral("kun endringer");
    case TItemUpdateSelection::iusAll: return QStringLiteral("alle varer");
    }
    return QStringLiteral("ikke satt");
}

// The day must match as exact text, so "1" matches a Monday and "01" does not. An invalid date has
// day number 0 and is ruled out first.
bool DeleteItemsThisDay(const QStringList& weekDays, const QDate& today)
{
    return today.isValid() && weekDays.contains(QString::number(today.dayOfWeek()));
}

QString GetTargetServerAndDatabaseName(TPgConnection& erp)
{
    // inet_server_addr() is null over a Unix socket, hence the fallback to localhost.
    const auto rows = erp.Rows(QStringLiteral("SELECT coalesce(host(inet_server_addr()), 'localhost'), current_database()"));
    return QStringLiteral("Server: %1, database: %2").arg(rows.value(0).value(0).toString(), rows.value(0).value(1).toString());
}

int GetTargetId(TPgConnection& erp, const QString& name)
{
    return erp.Value(QStringLiteral("SELECT dbo.GetID($1)"), {name}).toInt();
}

void SendGavekortVare(TPgConnection& erp, TPgConnection& tillDb)
{
    const QString article = erp.Value(QStringLiteral("SELECT In_Gavekort_Va_ID FROM Innstillinger LIMIT 1")).toString().trimmed();
    if (article.isEmpty())
        return;
    tillDb.Exec(QStringLiteral("SELECT dbo.SendGavekortVare($1)"), {article});
}

void RefuseOpenTransactions(TPgConnection& tillDb, const TSendTill& till)
{
    if (tillDb.Value(QStringLiteral("SELECT dbo.AntallApneTransaksjoner()")).toInt() > 0)
        throw Exception(QStringLiteral("Sender ikke oppdatering til (avd. %1, kasse %2), fordi den er i en "
                                       "transaksjon. Kanskje kasseoppgjøret ikke er avsluttet")
                            .arg(till.Avdnr, till.KasseNr));
}

// Host and connections are held by reference and must outlive the context; the till and the
// options are copied.
THostTillContext::THostTillContext(ISendRunHost& host, TPgConnection& erp, TPgConnection& tillDb, const TSendTill& till,
                                   const TSendRunOptions& options)
    : FHost(host), FErp(erp), FTillDb(tillDb), FTill(till), FOnProgress(options.OnProgress)
{
    FRow.IkKuId = till.IkKuId;
    FRow.Avdelingsnummer = till.Avdnr;
    FRow.AvdNavn = till.AvdNavn;
    FRow.KasseNr = till.KasseNr;
    FSendOptions.VareOppdateringUtvalg = int(options.Selection);
    FSendOptions.SendCustomerAndPrice = options.SendCustomerAndPrice;
    FSendOptions.DagerSidenEndring = options.DagerSidenEndring;
    FSendOptions.DeleteItemsOnSend = options.DeleteItems;
}

int THostTillContext::TillDbVersion() const
{
    return FTillDb.Value(QStringLiteral("SELECT In_DbVersion FROM Innstillinger ORDER BY In_Id LIMIT 1")).toInt();
}

void THostTillContext::Progress(int percent, const QString& message)
{
    if (FOnProgress)
        FOnProgress(percent, message);
}

void THostTillContext::SetStatus(int, const QTime& timeUsed, const QString& appendMessage, TOKStatus ok, TOppgjorStatusType)
{
    // timeUsed is a duration written as a time of day, so 00:01:30 becomes 90000 ms. Only oksTrue
    // counts as success.
    FHost.SetSendStatus(FTill, ok == TOKStatus::oksTrue, appendMessage, QTime(0, 0).msecsTo(timeUsed));
}

void ExecuteDTSToPos(ISendRunHost& host, TPgConnection& erp, const QList<TSendTill>& tills, const TSendRunOptions& options)
{
    host.AddLog(QStringLiteral("STARTER VAREOPPDATERING"), false);
    host.AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(tills.size()), false);

    TTillSend step;
    step.OnProgress = options.OnProgress;
    step.BeforeStep = options.BeforeStep;
    int done = 0;
    for (int i = 0; i < tills.size(); ++i) {
        const TSendTill& till = tills[i];
        try {
            // Declared inside the try, so the till's connection is gone before a handler runs or
            // the next till is connected.
            TPgConnection tillDb;
            host.ConnectTill(till, erp, tillDb);
            THostTillContext context(host, erp, tillDb, till, options);
            step.SendTill(context);
        } catch (const EAbort&) {
            // EAbort is caught ahead of the general handler: the till is marked as interrupted and
            // the rethrow stops the run.
            host.SetSendStatus(till, false, QStringLiteral("Avbrutt av bruker"), 0);
            throw;
        } catch (const Exception& e) {
            // A connection failure or open transactions: the till's turn is over, unlogged.
            host.SetSendStatus(till, false, e.Message(), 0);
        }
        // Outside the try, so a cancel found here leaves the loop at once, before this till's
        // progress report and TillDone.
        host.CheckCancel();
        // Failed tills count as done too: after 3 of 8 the report says 300 / 8 = 37 percent.
        ++done;
        if (options.OnProgress)
            options.OnProgress(int(qint64(done) * 100 / tills.size()),
                               QStringLiteral("AvdID %1, KasseNr %2 fullført. Oppdatert %3 av %4 kasser")
                                   .arg(till.IkKuId)
                                   .arg(till.KasseNr)
                                   .arg(done)
                                   .arg(tills.size()));
        host.TillDone(till);
        // No pause follows the last till.
        if (i + 1 < tills.size())
            host.WaitForRetry();
    }
}

} // namespace ostrel::possync
