#include "sendrun.h"

#include "core/exception.h"
#include "core/pgconnection.h"

#include <QElapsedTimer>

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

bool DeleteItemsThisDay(const QStringList& weekDays, const QDate& today)
{
    return today.isValid() && weekDays.contains(QString::number(today.dayOfWeek()));
}

QString GetTargetServerAndDatabaseName(TPgConnection& erp)
{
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

void PrepareModule(TdmOstrelToPOS& module, const TSendRunOptions& options, ISendRunHost& host, const TSendTill& till,
                   TPgConnection& erp, TPgConnection& tillDb)
{
    module.DagerSidenEndring = options.DagerSidenEndring;
    module.SendPriceAndCustomer = options.SendCustomerAndPrice;
    module.DestinationConnection = &tillDb;
    module.Ik_Ku_ID = till.IkKuId;
    module.KasseNr = till.KasseNr;
    module.ItemUpdateSelection = options.Selection;
    module.DeleteItem = options.DeleteItems;
    module.OnProgress = options.OnProgress;
    module.BeforeStep = options.BeforeStep;
    module.TillApiPassword = [&host, till, &erp] { return host.TillApiPassword(till, erp); };
}

void ExecuteDTSToPos(ISendRunHost& host, TPgConnection& erp, const QList<TSendTill>& tills, const TSendRunOptions& options)
{
    QElapsedTimer runStarted;
    runStarted.start();
    host.AddLog(QStringLiteral("STARTER VAREOPPDATERING"), false);
    host.AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(tills.size()), false);

    std::unique_ptr<TdmOstrelToPOS> module;
    int done = 0;
    for (int i = 0; i < tills.size(); ++i) {
        const TSendTill& till = tills[i];
        try {
            TPgConnection tillDb;
            host.ConnectTill(till, erp, tillDb);
            RefuseOpenTransactions(tillDb, till);
            if (!module) {
                module = std::make_unique<TdmOstrelToPOS>();
                module->SourceConnection = &erp;
            }
            PrepareModule(*module, options, host, till, erp, tillDb);
            host.AddLog(QStringLiteral("Overfører data til POS. Dager siden endring = %1,%2 %3")
                            .arg(options.DagerSidenEndring)
                            .arg(options.SendCustomerAndPrice ? QStringLiteral(" send varer og priser,") : QString(),
                                 SelectionText(options.Selection)),
                        false);
            try {
                module->Execute([&host](const QString& line) { host.AddLog(line, false); });
                host.SetSendStatus(till, true, QStringLiteral("Overføring OK"), runStarted.elapsed());
                host.AddLog(QStringLiteral("Overføring til Internkunde Id %1 kasse %2 ble utført uten problem")
                                .arg(till.IkKuId)
                                .arg(till.KasseNr),
                            false);
            } catch (const EAbort&) {
                throw;
            } catch (const Exception& e) {
                host.SetSendStatus(till, false, QStringLiteral("DTS feilet: %1").arg(e.Message()), runStarted.elapsed());
                host.AddLog(QStringLiteral("Feil ved Execute prosedyren ved utsending til (Avd %1, kasse %2)(%3): %4")
                                .arg(till.Avdnr, till.KasseNr, module->CurrentTransformation(), e.Message()),
                            true);
            }
            host.CheckCancel();
            module->SaveLog();
            // Rewritten also after a failed send; a failure here ends only this till's turn.
            try {
                SendGavekortVare(erp, tillDb);
            } catch (const EAbort&) {
                throw;
            } catch (const Exception&) {
            }
        } catch (const EAbort&) {
            host.SetSendStatus(till, false, QStringLiteral("Avbrutt av bruker"), 0);
            throw;
        } catch (const Exception& e) {
            // A connection failure or open transactions: the till's turn is over, unlogged.
            host.SetSendStatus(till, false, e.Message(), 0);
        }
        host.CheckCancel();
        ++done;
        if (options.OnProgress)
            options.OnProgress(int(qint64(done) * 100 / tills.size()),
                               QStringLiteral("AvdID %1, KasseNr %2 fullført. Oppdatert %3 av %4 kasser")
                                   .arg(till.IkKuId)
                                   .arg(till.KasseNr)
                                   .arg(done)
                                   .arg(tills.size()));
        host.TillDone(till);
        if (i + 1 < tills.size())
            host.WaitForRetry();
    }
}

} // namespace ostrel::possync
