/*
 * Sends one connected till its data and reports the outcome through the context's status and log.
 * SendTill first checks the till for open transactions, points the kept module at the till, runs
 * it, and then rewrites the gift-card articles. The module and the refused flag outlive a call,
 * while the till's connection, row and callbacks are set again for each till. The API password is
 * looked up by a callback given to the module, not before the run.
 */
#include "tillsend.h"

#include "sendrun.h"

#include "core/exception.h"
#include "core/pgconnection.h"

#include <QElapsedTimer>
#include <QTime>

namespace ostrel::possync {

using ostrel::db::TPgConnection;

QString TillApiPassword(TPgConnection& erp, const TTillRow& row, bool& refused)
{
    // Once one call is denied, later ones return empty without asking the database: with 20 tills
    // and a denial at the first, 19 queries are spared.
    if (refused)
        return QString();
    try {
        return erp.Value(QStringLiteral("SELECT dbo.KassePassord($1, $2)"), {row.IkKuId, row.TrimmedKasseNr()}).toString();
    } catch (const EDatabaseError& e) {
        // Only a denied permission becomes an empty password; other database errors go on to the
        // caller.
        if (!e.IsPermissionDenied())
            throw;
        refused = true;
        return QString();
    }
}

TTillSend::TTillSend() = default;
TTillSend::~TTillSend() = default;

void TTillSend::SendTill(ITillSendContext& context)
{
    QElapsedTimer started;
    started.start();
    const TTillRow& row = context.Row();
    const TTillSendOptions& options = context.SendOptions();
    const auto selection = static_cast<TItemUpdateSelection>(options.VareOppdateringUtvalg);
    // Elapsed time as a clock value: 75000 ms gives 00:01:15. QTime wraps at 24 hours.
    const auto timeUsed = [&started] { return QTime(0, 0).addMSecs(int(started.elapsed())); };

    // Stands before the try, so an exception from it leaves SendTill before the module is touched
    // and with no status set here.
    RefuseOpenTransactions(context.Till(), TSendTill{row.IkKuId, row.Avdelingsnummer, row.KasseNr, row.AvdNavn});
    // The source is set only when the module is made, so every later context given to this object
    // must have the same ERP connection.
    if (!FModule) {
        FModule = std::make_unique<TdmOstrelToPOS>();
        FModule->SourceConnection = &context.Erp();
    }
    TdmOstrelToPOS& module = *FModule;
    module.DestinationConnection = &context.Till();
    module.Ik_Ku_ID = row.IkKuId;
    module.KasseNr = row.KasseNr;
    module.ItemUpdateSelection = selection;
    module.DagerSidenEndring = options.DagerSidenEndring;
    module.SendPriceAndCustomer = options.SendCustomerAndPrice;
    module.DeleteItem = options.DeleteItemsOnSend;
    // The fallback, like the password callback, holds this call's context by reference, so both
    // must be assigned anew for each till.
    module.OnProgress = OnProgress ? OnProgress : TProgressEvent([&context](int p, const QString& m) { context.Progress(p, m); });
    module.BeforeStep = BeforeStep;
    module.TillApiPassword = [this, &context, &row] {
        // The earlier state is kept so that the warning is logged only when the flag goes from
        // false to true, not again for the next tills.
        const bool wasRefused = FPasswordRefused;
        const QString password = TillApiPassword(context.Erp(), row, FPasswordRefused);
        if (FPasswordRefused && !wasRefused)
            context.Log(QStringLiteral("Kassens API-passord er ikke tilgjengelig for denne brukeren og skrives ikke til kassen"),
                        false, TKasseLogSeverity::kls_Warning);
        return password;
    };

    context.Log(QStringLiteral("Overfører data til POS. Dager siden endring = %1,%2 %3")
                    .arg(options.DagerSidenEndring)
                    .arg(options.SendCustomerAndPrice ? QStringLiteral(" send varer og priser,") : QString(),
                         SelectionText(selection)),
                false, TKasseLogSeverity::kls_OK);
    try {
        module.Execute([&context](const QString& line) { context.Log(line, false, TKasseLogSeverity::kls_OK); });
        context.SetStatus(-1, timeUsed(), QStringLiteral("Overføring OK"), TOKStatus::oksTrue, TOppgjorStatusType::ostSendt);
        context.Log(QStringLiteral("Overføring til Internkunde Id %1 kasse %2 ble utført uten problem").arg(row.IkKuId).arg(row.KasseNr),
                    false, TKasseLogSeverity::kls_OK);
    } catch (const EAbort&) {
        // A cancel skips the reset after the try, so the kept module lets go of this till's
        // connection here as well.
        module.DestinationConnection = nullptr;
        throw;
    } catch (const Exception& e) {
        context.SetStatus(-1, timeUsed(), QStringLiteral("DTS feilet: %1").arg(e.Message()), TOKStatus::oksFalse,
                          TOppgjorStatusType::ostSendt);
        context.Log(QStringLiteral("Feil ved Execute prosedyren ved utsending til (Avd %1, kasse %2)(%3): %4")
                        .arg(row.Avdelingsnummer, row.KasseNr, module.CurrentTransformation(), e.Message()),
                    true, TKasseLogSeverity::kls_OK);
    }
    module.DestinationConnection = nullptr;
    // A cancel noticed here ends the turn before the module's log is saved and the gift-card
    // articles are written.
    context.CheckCancel();
    module.SaveLog();
    // Rewritten also after a failed send; a failure here ends only this till's turn.
    try {
        SendGavekortVare(context.Erp(), context.Till());
    } catch (const EAbort&) {
        throw;
    } catch (const Exception&) {
    }
}

} // namespace ostrel::possync
