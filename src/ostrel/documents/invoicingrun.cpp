/*
 * Runs invoicing from the operator's choice to the printed documents. ValidateSelection checks and
 * asks, and is to be called before LagFakturaer, which does neither. LagFakturaer resets the
 * results, lets Invoice commit new invoices, prints them or the chosen copies through
 * PrintInvoices, and writes the summary last. The steps share FInvoiced, FNotInvoiced and
 * FPrinted: Invoice fills the first two, PrintInvoices reads them and fills the third, and the
 * summary compares invoiced with printed. Database and print errors are shown to the operator
 * rather than passed on to the caller.
 */
#include "invoicingrun.h"

#include "fakturaoppsummering.h"
#include "tfrmprintjob.h"

#include "api/client/apiwrapper.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"

#include <QScopeGuard>

namespace ostrel::documents {

namespace {

// The arguments of one invoicing call (TLagFakturaCall).
const QList<TStatementParam> kCallParams = {{"Ku_Id", TParamType::Integer}, {"Type", TParamType::Integer},
                                            {"Ik_Ku_Id", TParamType::Integer}, {"An_Id", TParamType::Text},
                                            {"Fra", TParamType::Integer},  {"Til", TParamType::Integer}};
// Opening this query is what does the invoicing, not just a read, so it belongs inside the
// transaction in Invoice. The cast gives An_Id a definite type even when it is null. The parameter
// names must match kCallParams and the keys of the hash built in Invoice.
const TStatement kLagFaktura{{.Name = "LagFakturaer.LagFaktura",
                              .SQL = "select ordrenummer from dbo.LagFaktura(:Ku_Id, :Type, :Ik_Ku_Id, cast(:An_Id as citext), "
                                     ":Fra, :Til)",
                              .Params = kCallParams}};
// The effectuated orders of a call that LagFaktura leaves, with what their document lacks.
const TStatement kHindringer{{.Name = "LagFakturaer.FakturaHindringer",
                              .SQL = "select Or_ID, Mangler from dbo.FakturaHindringer(:Ku_Id, :Type, :Ik_Ku_Id, "
                                     "cast(:An_Id as citext), :Fra, :Til)",
                              .Params = kCallParams}};
// The departments of "Alle", as the data module lists them.
const TStatement kDepartments{{.Name = "LagFakturaer.Avdelinger",
                               .SQL = "select i.Ik_Ku_ID from Internkunde i join Kunde k on k.Ku_ID = i.Ik_Ku_ID "
                                      "where k.Ku_Sperret = 0 order by coalesce(i.Ik_Sortering, i.Ik_Avdelingsnummer), i.Ik_Ku_ID"}};
// Customers among the copies who take invoices by e-mail or EDI.
#define REACHABLE                                                                                            \
    " and ((k.Ku_Epp_ID is not null and exists (select 1 from EpostProfil e where e.Epp_ID = k.Ku_Epp_ID))" \
    " or (k.Ku_Eds_ID is not null and exists (select 1 from EdiServer s where s.Eds_ID = k.Ku_Eds_ID)))"
// Counts orders, not distinct customers: three copies to one reachable customer give 3. The caller
// only asks whether there is at least one. REACHABLE begins with "and", so it has to follow an
// existing where condition.
const TStatement kReachableByOrders{{.Name = "LagFakturaer.KopiEpostEdiOrdrer",
                                     .SQL = "select count(o.Or_Ku_ID) from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID "
                                            "where o.Or_ID = any(:Ordrer)" REACHABLE,
                                     .Params = {{"Ordrer", TParamType::IntegerArray}}}};
const TStatement kReachableByNumbers{{.Name = "LagFakturaer.KopiEpostEdiNumre",
                                      .SQL = "select count(o.Or_Ku_ID) from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID "
                                             "where o.Or_Fakturanummer between :Fra and :Til" REACHABLE,
                                      .Params = {{"Fra", TParamType::Integer}, {"Til", TParamType::Integer}}}};

// An empty list gives "-1" instead of an empty text. That happens when a run succeeds without
// invoicing any order, since it still asks for a summary.
QString OrderList(const QList<int>& ids)
{
    QStringList parts;
    for (const int id : ids)
        parts << QString::number(id);
    return parts.isEmpty() ? QStringLiteral("-1") : parts.join(QLatin1Char(','));
}

} // namespace

// Copies need no confirmation, as they make no new invoices. For a new run No is the default, and
// any answer but Yes stops it.
bool TInvoicingRun::ValidateSelection()
{
    if (const auto fault = InvoiceChoiceFault(Choice)) {
        ShowError(*fault);
        return false;
    }
    if (Choice.Copies)
        return true;
    return Dialogs().Ask(TMsgDlgType::mtInformation, QStringLiteral("Er du sikker på at du vil fakturere?"),
                         {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrNo)
           == TModalResult::mrYes;
}

// The results are cleared first, so a run that stops early leaves nothing from the run before.
// Copies skip Invoice, which leaves FInvoiced empty and FSummaryWanted false; hence they get no
// summary.
void TInvoicingRun::LagFakturaer()
{
    FInvoiced.clear();
    FNotInvoiced.clear();
    FPrinted.clear();
    FSummaryFile.clear();
    FSummaryWanted = false;
    if (!Choice.Copies && !Invoice())
        return;
    PrintInvoices();
    // Written after the printing, so that an invoice without its document is not listed as sent.
    if (FSummaryWanted) {
        // Invoiced 10, 11 and 12 with 10 and 12 printed leaves 11, which the summary is told was
        // not printed.
        QList<int> notPrinted;
        for (const int id : std::as_const(FInvoiced))
            if (!FPrinted.contains(id))
                notPrinted.append(id);
        FSummaryFile = LagFakturaoppsummering(OrderList(FInvoiced), SummaryFolder, notPrinted);
    }
}

// False means the choice was refused, and LagFakturaer stops without printing. True lets it go on
// to the print, also for a test print and after a failed update.
bool TInvoicingRun::Invoice()
{
    QList<TLagFakturaCall> calls;
    try {
        QList<int> departments;
        if (Choice.AllDepartments) {
            const auto q = kDepartments.Open();
            for (q->First(); !q->Eof(); q->Next())
                departments.append(q->FieldByName(QStringLiteral("Ik_Ku_ID"))->AsInteger());
        }
        calls = InvoicingCalls(Choice, departments, Catalogue);
    } catch (const Exception& e) {
        ShowError(e.Message());
        return false;
    }

    // A test print writes nothing: the one order is handed straight to the print, and
    // FSummaryWanted stays false. This comes after InvoicingCalls so that its refusals hold here
    // as well. The from number is enough, because ValidateSelection refuses a test print whose two
    // numbers differ.
    if (TestPrintActive(Choice)) {
        FInvoiced = {OrderNumberOrNull(Choice.FromOrder).toInt()};
        return true;
    }
    try {
        // Every call in one transaction: a failing one takes back the invoices and numbers of
        // the calls before it.
        QList<int> invoiced;
        // Collected locally and copied to the members only after the commit, so the members never
        // name invoices that were rolled back.
        QStringList left;
        TScopedTransaction tx(ostrel::db::kMainConnection);
        for (const TLagFakturaCall& c : std::as_const(calls)) {
            const QVariantHash args{{"Ku_Id", c.Ku_Id}, {"Type", c.Type}, {"Ik_Ku_Id", c.Ik_Ku_Id},
                                    {"An_Id", c.An_Id}, {"Fra", c.Fra},   {"Til", c.Til}};
            const auto q = kLagFaktura.Open(args);
            for (q->First(); !q->Eof(); q->Next())
                invoiced.append(q->FieldByName(QStringLiteral("ordrenummer"))->AsInteger());
            // Orders whose document could not be printed are left uninvoiced; the run names them.
            const auto h = kHindringer.Open(args);
            // Asked with the same arguments and after LagFaktura, since it reports what that call
            // left behind. Asked earlier, it would not yet show the outcome.
            for (h->First(); !h->Eof(); h->Next())
                left << QStringLiteral("Ordre %1 er ikke fakturert fordi den %2")
                            .arg(h->FieldByName(QStringLiteral("Or_ID"))->AsInteger())
                            .arg(h->FieldByName(QStringLiteral("Mangler"))->AsString());
        }
        tx.Commit();
        FInvoiced = invoiced;
        FNotInvoiced = left;
    } catch (const std::exception& e) {
        // The transaction object has already gone out of scope here, so no transaction is held
        // open while the operator reads the messages.
        ShowInformation(ExceptionMessage(e));
        ShowInformation(QStringLiteral("En feil oppstod under oppdatering. Ingen fakturaer er oppdatert."));
        FInvoiced.clear();
        return true; // the print selects nothing then
    }
    // Told only once the invoices are committed, so the service finds them.
    for (const int id : std::as_const(FInvoiced))
        SendFinalizedOrder(id);
    // Set only on this path, so neither a test print nor a failed update leads to a summary.
    FSummaryWanted = true;
    return true;
}

// A failure here is logged and goes no further: the invoices are already committed, and the
// remaining orders must still be sent and printed.
void TInvoicingRun::SendFinalizedOrder(int orderId)
{
    TapiWrapper* api = TapiWrapper::Instance();
    if (!api || !api->Available()) {
        Logger().LogWarning(
            QStringLiteral("Ostrel.Api not available. Could not send FinalizedOrder message to Ostrel.Api for order {OrderId}"),
            {orderId});
        return;
    }
    try {
        // A false result is turned into an exception so that it is logged in the same place as an
        // error thrown by the call itself.
        if (!api->ProductOrder().BeginFinalizedOrder(orderId)->WaitForResultWithProcessMessages(30000))
            throw Exception(QStringLiteral("Error calling BeginFinalizedOrder"));
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("{ErrorMessage}, {OrderId}"), {ExceptionMessage(e), orderId});
    }
}

// Builds one print job: which orders, whether to mail, sorting and output, then the test-print
// overrides, and last the caller's hook before Execute. Later steps overwrite earlier ones, so the
// order matters.
void TInvoicingRun::PrintInvoices()
{
    try {
        TfrmPrintJob job;
        job.SetPrintJobType(Choice.Job);
        bool mail = Output.Mail;
        const bool testPrint = TestPrintActive(Choice);
        QList<int> copies;
        if (!Choice.Copies) {
            job.SetWhereClause(QStringLiteral("AND ordre.Or_ID = any(cast(:FakturaOrdrer as integer[]))"),
                               {{QStringLiteral("FakturaOrdrer"), ArrayLiteral(FInvoiced)}});
            // The longer clause still names FakturaOrdrer, so the id list is passed again with the
            // two bounds. An order must be in the list and within the range to be printed.
            if (Choice.Selection == TInvoiceSelection::OrderRange)
                job.SetWhereClause(job.WhereClause() + QStringLiteral(" AND (ordre.Or_ID between :FraOrdre AND :TilOrdre)"),
                                   {{QStringLiteral("FakturaOrdrer"), ArrayLiteral(FInvoiced)},
                                    {QStringLiteral("FraOrdre"), OrderNumberOrNull(Choice.FromOrder)},
                                    {QStringLiteral("TilOrdre"), OrderNumberOrNull(Choice.ToOrder)}});
        } else if (Choice.CatalogueCopies) {
            for (const TCatalogueOrder& o : std::as_const(Catalogue))
                copies.append(o.Or_ID);
            // An empty catalogue is sent as the list {0}, which matches only an order numbered 0.
            job.SetWhereClause(QStringLiteral("AND ordre.Or_ID = any(cast(:FakturaOrdrer as integer[]))"),
                               {{QStringLiteral("FakturaOrdrer"), ArrayLiteral(copies.isEmpty() ? QList<int>{0} : copies)}});
        } else {
            job.SetWhereClause(QStringLiteral("AND (ordre.Or_Fakturanummer >= :FraFaktura) AND (ordre.Or_Fakturanummer <= :TilFaktura)"),
                               {{QStringLiteral("FraFaktura"), Choice.FromInvoice.trimmed().toInt()},
                                {QStringLiteral("TilFaktura"), Choice.ToInvoice.trimmed().toInt()}});
        }
        if (Choice.Copies && !testPrint && !Output.Mail) {
            const int reachable = Choice.CatalogueCopies
                                      ? kReachableByOrders.Value({{"Ordrer", QVariant::fromValue(copies)}}).toInt()
                                      : kReachableByNumbers
                                            .Value({{"Fra", Choice.FromInvoice.trimmed().toInt()},
                                                    {"Til", Choice.ToInvoice.trimmed().toInt()}})
                                            .toInt();
            // Asked only when the operator chose neither mail, preview nor print and at least one
            // copy can be reached. No keeps the mail off, and Abort leaves before Execute, so
            // nothing is printed and FPrinted stays empty.
            if (reachable >= 1 && !Output.Preview && !Output.Print) {
                const TModalResult answer =
                    Dialogs().Ask(TMsgDlgType::mtConfirmation, QStringLiteral("Ønsker du også å sende faktura på E-post/EDI på nytt?"),
                                  {TModalResult::mrYes, TModalResult::mrNo, TModalResult::mrAbort}, TModalResult::mrNo);
                if (answer == TModalResult::mrAbort)
                    return;
                mail = answer == TModalResult::mrYes;
            }
        }
        job.SetOrderBy(job.qryOrdre, InvoiceOrderBy(Choice.Sort));
        job.SetOrderBy(job.qryOrdrelinje, QStringLiteral("ORDER BY l.Ol_ID"));
        job.ExportFormats = Output.ExportFormats;
        job.MailTheDocument = mail;
        job.DefaultPreview = Output.Preview;
        job.DefaultPrint = Output.Print;
        job.DefaultCopies = Output.Copies;
        job.PrinterName = Output.PrinterName;
        // Has to come after the settings from Output, which it overrides: a test print is only
        // previewed, never mailed or exported, whatever the operator chose for output.
        if (testPrint) {
            job.ExportFormats.clear();
            job.MailTheDocument = false;
            job.DefaultPreview = true;
            job.DefaultPrint = false;
        }
        job.CopyPrint = Choice.Copies;
        // Only a real new run has orders that must each get a document, and orders left uninvoiced
        // to report. Copies and test prints leave both unset.
        if (!Choice.Copies && !testPrint) {
            job.ExpectedOrders = FInvoiced;
            job.ErrorsBefore = FNotInvoiced;
        }
        // Called after all settings are in place, so the handler sees the finished job and its
        // changes are not overwritten here.
        if (OnCreateJob)
            OnCreateJob(job);
        // The guard also runs when Execute throws, so documents made before the error still count
        // as printed in the summary. It is declared after job and therefore runs while job still
        // exists.
        const auto keepPrinted = qScopeGuard([&] { FPrinted = job.DocumentOrders(); });
        job.Execute();
    } catch (const EAbort&) {
    } catch (const std::exception& e) {
        ShowInformation(ExceptionMessage(e));
    }
}

} // namespace ostrel::documents
