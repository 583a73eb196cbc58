/*
 * Runs the order print jobs on one shared engine that keeps its settings from call to call. Engine
 * must be set first, and Configure must come before Print, because it resets what the previous job
 * left. Print picks the job's method, which sets the condition and job type and calls Execute.
 * Picking lists and packing slips then go through MarkPrinted, which reads the orders the engine
 * still holds. The rule functions return a fault text, empty for none, which Check turns into an
 * Exception.
 */
#include "ordreutskriftmodel.h"

#include "printjobrules.h"
#include "tfrmprintjob.h"
#include "transportetiketter.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/windowsettings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSettings>
#include <memory>

namespace ostrel::documents {

namespace {

// A null Ku_Sperret counts as not barred. The join is inner, so a number without an order gives no
// row at all.
const TStatement kKundeSperret{{.Name = "TOrdreUtskriftForm.KundeSperret",
                                .SQL = "select coalesce(k.Ku_Sperret, 0) <> 0 from Ordre o join Kunde k on k.Ku_ID = o.Or_Ku_ID "
                                       "where o.Or_ID = :Or_ID",
                                .Params = {{"Or_ID", TParamType::Integer}}}};
// The work list of "Et antall kunder": the warehouse's open orders by delivery priority and date.
const TStatement kArbeidsliste{{.Name = "TOrdreUtskriftForm.Arbeidsliste",
                                .SQL = "select o.Or_ID, o.Or_Dato, o.Or_Ku_ID from Ordre o "
                                       "join Leveringsbetingelse lb on lb.Lb_ID = o.Or_Lb_ID "
                                       "where o.Or_Status = 0 and o.Or_Fra_Ik_Ku_Id = :Lager "
                                       "and o.Or_Ordretype = any(cast(:Typer as integer[])) "
                                       "order by lb.Lb_Prioritet, o.Or_Dato, o.Or_ID limit :Antall",
                                .Params = {{"Lager", TParamType::Integer},
                                           {"Typer", TParamType::Text},
                                           {"Antall", TParamType::Integer}}}};
// Sums the delivered quantity of the order's lines whose product has Va_Prislapp = 1: lines of 3
// and 2 give 5. Without such lines the sum is null, which coalesce turns into 0.
const TStatement kPrislapper{{.Name = "TOrdreUtskriftForm.Prislapper",
                              .SQL = "select coalesce(sum(l.Ol_Levert), 0) from Ordrelinje l join Vare v on v.Va_ID = l.Ol_Va_ID "
                                     "where l.Ol_Or_ID = :Or_ID and v.Va_Prislapp = 1",
                              .Params = {{"Or_ID", TParamType::Integer}}}};
const TStatement kMarkOrdersPrinted{{.Name = "TOrdreUtskriftForm.MarkOrdersPrinted",
                                     .SQL = "select m from dbo.MarkOrdersPrinted(cast(:Ids as integer[]), :Fot_ID) m order by 1",
                                     .Params = {{"Ids", TParamType::Text}, {"Fot_ID", TParamType::Text}}}};

const TStatement kLagSamleordre{{.Name = "TOrdreUtskriftForm.spLagSamleOrdre",
                                 .SQL = "select dbo.LagSamleordre(:Ku_Id, :Ik_Ku_Id)",
                                 .Params = {{"Ku_Id", TParamType::Integer}, {"Ik_Ku_Id", TParamType::Integer}}}};

void Check(const QString& fault)
{
    if (!fault.isEmpty())
        throw Exception(fault);
}

bool PickListsInOrder()
{
    return Confirm(QStringLiteral("Er plukklisten(e) i orden ? "));
}

bool TplLogin()
{
    return dmDataModul && IsTplLogin(dmDataModul->sUserName());
}

QList<int> CatalogueOrders()
{
    return TApplicationContext::Instance().MainServices().OrderCatalogueSelection();
}

} // namespace

// ManualFormSelection stays empty when nothing is stored, so the caller can tell that from a
// stored false. The sort index must fit the list it is used in: with sortCount 3 a stored 2 is
// kept, while 3 or -1 becomes 0.
TJobSettings ReadJobSettings(QSettings& reg, int sortCount)
{
    using namespace ostrel::ui;
    TJobSettings s;
    s.Copies = StoredInt(reg, QStringLiteral("Copies")).value_or(1);
    const int sort = StoredInt(reg, QStringLiteral("cbSort")).value_or(0);
    s.Sort = sort >= 0 && sort < sortCount ? sort : 0;
    s.ManualFormSelection = StoredBool(reg, QStringLiteral("cbManualFormSelection"));
    s.CurrentOrder = StoredBool(reg, QStringLiteral("cbCurrentOrder")).value_or(false);
    return s;
}

// Unset Copies leaves the stored number untouched, while an unset ManualFormSelection is written
// as false.
void WriteJobSettings(QSettings& reg, const TJobSettings& settings)
{
    using namespace ostrel::ui;
    if (settings.Copies)
        StoreValue(reg, QStringLiteral("Copies"), *settings.Copies);
    StoreValue(reg, QStringLiteral("cbSort"), settings.Sort);
    StoreValue(reg, QStringLiteral("cbManualFormSelection"), settings.ManualFormSelection.value_or(false));
    StoreValue(reg, QStringLiteral("cbCurrentOrder"), settings.CurrentOrder);
}

// Keeps a reference, not a copy: the caller's list must outlive the model.
TOrdreUtskriftModel::TOrdreUtskriftModel(QList<int>& marked) : FMarked(marked) {}

int TOrdreUtskriftModel::MainDepartment()
{
    return dmDataModul ? dmDataModul->SettingValue(QStringLiteral("In_Hoved_Ik_Ku_ID")).toInt() : 0;
}

// The user's own department counts only when the standard-value query is open and the field is
// neither null nor 0. The fallback is itself 0 without a data module.
int TOrdreUtskriftModel::DefaultDepartment()
{
    if (dmDataModul && dmDataModul->qryStandardVerdi && dmDataModul->qryStandardVerdi->Active()) {
        const QVariant own = dmDataModul->qryStandardVerdi->FieldByName(QStringLiteral("Sv_Eier_Ik_ID"))->Value();
        if (!own.isNull() && own.toInt() != 0)
            return own.toInt();
    }
    return MainDepartment();
}

void TOrdreUtskriftModel::Validate(int job, const TOrdreUtvalg& u) const
{
    switch (job) {
    case jobOrdrebekreftelse:
        if (u.HasCallingOrder && u.CallingOrderInserting)
            throw Exception(QStringLiteral("Du må lagre ordren før du kan skrive ordrebekreftelse"));
        if (u.Intervall)
            Check(CheckOrdreIntervall(u.Fra, u.Til));
        break;
    case jobPlukkliste:
    case jobPlukklisteEksternlager: {
        const TPlukklisteUtvalg& p = u.Plukkliste;
        Check(CheckPlukkliste(p));
        if (p.Choice == TPlukklisteUtvalg::Ordrenummer && kKundeSperret.Value({{"Or_ID", p.Ordre.trimmed().toInt()}}).toBool())
            throw Exception(QStringLiteral("Kan ikke skrive ut plukkliste fordi kunden er sperret"));
        if (p.Lager == 0)
            throw Exception(QStringLiteral("Du må velge et lager"));
        // Asked last, when no fault is left that would make the answer pointless. A No raises like
        // a fault and so ends the run by the same path.
        if (p.Choice == TPlukklisteUtvalg::Kundenummer
            && !Confirm(QStringLiteral("Er du sikker på at du vil samle og skrive ut alle plukklister for denne kunden?")))
            throw Exception(QStringLiteral("Utskrift avbrutt"));
        break;
    }
    case jobPakkseddel:
        Check(CheckPakkseddel(u.Pakkseddel));
        break;
    case jobFakturajournal:
        Check(CheckFakturajournal(u.JournalFom, u.JournalTom, u.JournalUtvalg, QDateTime::currentDateTime()));
        break;
    case jobTilbud:
        if (u.Tilbud.trimmed().isEmpty())
            throw Exception(QStringLiteral("Tast inn et gyldig ordrenummer"));
        break;
    case -1:
        throw Exception(QStringLiteral("Du må velge hva som skal skrives ut"));
    default:
        break;
    }
}

// The print methods build on these options and override some of them: RenderPdfOnly switches the
// other outputs off, and the TPL picking list replaces the line sorting. Calling this after them
// would undo that.
void TOrdreUtskriftModel::Configure(int job, const TRunOptions& options)
{
    if (TplLogin() && job != jobPlukkliste && job != jobPakkseddel)
        throw Exception(QStringLiteral("Du har kun tilgang til utskrift av plukkliste og pakkseddel."));
    Engine->SetOrderBy(Engine->qryOrdrelinje, LineOrder(options.Sort));
    Engine->DisplayProcessedCount = options.ShowMessages;
    // An empty optional means the typed text is no integer. The line sorting and the count display
    // are already set by then; copies and outputs are not.
    const std::optional<int> copies = TypedCopies(options.Copies);
    if (!copies)
        throw Exception(QStringLiteral("'%1' er ikke et gyldig heltall").arg(options.Copies));
    Engine->DefaultCopies = *copies;
    Engine->SetManualFormSelection(options.ManualFormSelection);
    Engine->CargonizerPrinterId = options.CargonizerPrinterId;
    Engine->DefaultPreview = options.Preview;
    Engine->DefaultPrint = options.Print;
    Engine->MailTheDocument = options.Mail;
    // Emptied first because formats are only added below. Without mail the set stays empty, even
    // when formats are checked.
    Engine->ExportFormats.clear();
    if (options.Mail)
        for (const int format : options.MailFormats)
            Include(Engine->ExportFormats, TOstrelInvoiceExportFormats(format));
    // RenderPdfOnly turns this on and no print method turns it off, so without the reset a paper
    // run after a PDF run would still have it set.
    Engine->RenderToFileOnly = false;
    Engine->RenderFileNameFieldName.clear();
    // The engine keeps a line condition until another replaces it: each job starts from none.
    Engine->SetWhereClauseLinje(QStringLiteral("AND true"));
}

void TOrdreUtskriftModel::Print(int job, const TOrdreUtvalg& u, TOrdreUtskriftOwner& owner)
{
    switch (job) {
    case jobOrdrebekreftelse: PrintOrdrebekreftelser(u, owner); break;
    case jobPlukkliste: PrintPlukklister(u, owner); break;
    case jobPlukklisteEksternlager: PrintPlukklisterEksternlager(u); break;
    case jobPakkseddel: PrintPakksedler(u, owner); break;
    case jobTilbud: PrintTilbud(u); break;
    default: throw Exception(QStringLiteral("Denne utskriften kan ikke kjøres herfra"));
    }
}

// Needs a calling order even when the orders come from an interval or the catalogue. Intervall is
// tested first and wins if both choices are set; with neither, the run is refused before Execute.
void TOrdreUtskriftModel::PrintOrdrebekreftelser(const TOrdreUtvalg& u, TOrdreUtskriftOwner& owner)
{
    if (!u.HasCallingOrder)
        throw Exception(QStringLiteral("Ordrebekreftelse kan ikke skrives ut"));
    Engine->SetPrintJobType(TPrintJobType::pjtOrdrebekreftelse);
    if (u.Intervall) {
        const TCondition c = OrdreIntervallCondition(u.Fra, u.Til);
        Engine->SetWhereClause(c.Clause, c.Params);
    } else if (u.Katalog) {
        const QList<int> orders = CatalogueOrders();
        if (orders.isEmpty())
            throw Exception(QStringLiteral("Du må først gjøre et utvalg i katalogen"));
        const TCondition c = OrdrerCondition(orders);
        Engine->SetWhereClause(c.Clause, c.Params);
    } else {
        throw Exception(QStringLiteral("Ugyldig utvalg"));
    }
    Engine->SetExcludeNonProducedProducts(u.IkkeProduserte);
    if (!u.KunPdf) {
        Engine->Execute();
        return;
    }
    // Asked before anything is rendered, so a cancelled choice leaves no files of this run behind.
    const std::optional<QString> folder = owner.ConfirmationFolder();
    if (!folder)
        return;
    RenderPdfOnly();
    Engine->RenderFileNameFieldName = QStringLiteral("Kunde_Ku_Navn");
    // Without this the loop below could also move files listed by an earlier run.
    Engine->GeneratedFiles.Clear();
    Engine->Execute();
    // Each file goes into the chosen folder under its own name; one that will not move stays.
    const QDir target(*folder);
    for (int i = 0; i < Engine->GeneratedFiles.Count(); ++i) {
        const QString file = Engine->GeneratedFiles[i].FileName;
        // QFile::rename does not overwrite: when the folder already holds a file of that name, the
        // new one keeps its old place. The result is not tested, so the remaining files are still
        // tried.
        QFile::rename(file, target.filePath(QFileInfo(file).fileName()));
    }
}

// The engine's own list is cleared first, while files is only added to, so the confirmations of
// several orders can be gathered by repeated calls. The engine stays in PDF-only mode until the
// next Configure.
void TOrdreUtskriftModel::PrintOrdrebekreftelse2(int orId, TGeneratedFiles& files)
{
    const TCondition c = OrdreCondition(orId);
    Engine->SetWhereClause(c.Clause, c.Params);
    Engine->SetPrintJobType(TPrintJobType::pjtOrdrebekreftelse);
    RenderPdfOnly();
    Engine->GeneratedFiles.Clear();
    Engine->Execute();
    for (int i = 0; i < Engine->GeneratedFiles.Count(); ++i)
        files.AddFile(Engine->GeneratedFiles[i].FileName);
}

void TOrdreUtskriftModel::RenderPdfOnly()
{
    Engine->ExportFormats = {TOstrelInvoiceExportFormats::efPDF};
    Engine->DisplayProcessedCount = false;
    Engine->RenderToFileOnly = true;
    Engine->DefaultPrint = false;
    Engine->DefaultPreview = false;
    Engine->MailTheDocument = false;
}

// Validate tests only for an empty field, so the number is checked here before toInt, which would
// turn a text that is no number into 0.
void TOrdreUtskriftModel::PrintTilbud(const TOrdreUtvalg& u)
{
    Check(CheckTilbudOrdre(u.Tilbud));
    const TCondition c = OrdreCondition(u.Tilbud.trimmed().toInt());
    Engine->SetWhereClause(c.Clause, c.Params);
    Engine->SetPrintJobType(TPrintJobType::pjtTilbud);
    Engine->Execute();
}

// Works from what Execute left in qryOrdre, so it must run before the engine selects anything
// else. A closed or empty data set clears FMarked and ends without a database call. Otherwise
// FMarked gets the ids the database function returns, not the ids sent.
void TOrdreUtskriftModel::MarkPrinted(const QString& fotId)
{
    QList<int> ids;
    TDataSet* orders = Engine->qryOrdre;
    if (orders->Active())
        for (orders->First(); !orders->Eof(); orders->Next())
            ids << orders->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    FMarked.clear();
    if (ids.isEmpty())
        return;
    const auto marked = kMarkOrdersPrinted.Open({{"Ids", ArrayLiteral(ids)}, {"Fot_ID", fotId}});
    for (marked->First(); !marked->Eof(); marked->Next())
        FMarked << marked->Fields().first()->AsInteger();
}

// A TPL login gets one order by its number and leaves early, without marking and with errors
// passed to the caller. For other users the errors, except an abort, end in a message box and the
// method returns normally.
void TOrdreUtskriftModel::PrintPlukklister(const TOrdreUtvalg& selection, TOrdreUtskriftOwner& owner)
{
    const TPlukklisteUtvalg& u = selection.Plukkliste;
    if (TplLogin()) {
        if (u.Ordre.trimmed().isEmpty())
            throw Exception(QStringLiteral("Du må taste inn et ordrenummer"));
        Engine->SetPrintJobType(TPrintJobType::pjtPlukkliste);
        Engine->SetOrderBy(Engine->qryOrdrelinje, QStringLiteral("ORDER BY VR_RO_ID"));
        const TCondition c = TplPlukklisteCondition(u.Ordre.trimmed().toInt());
        Engine->SetWhereClause(c.Clause, c.Params);
        Engine->Execute();
        return;
    }
    try {
        QList<int> customers;
        // The query gives one row per order, in delivery priority, so a customer can come up
        // several times. FirstCustomers turns that list into the customers the condition is built
        // for.
        if (u.Choice == TPlukklisteUtvalg::EtAntall) {
            const auto list = kArbeidsliste.Open({{"Lager", u.Lager},
                                                  {"Typer", WorkListOrderTypes(u.KunInternett)},
                                                  {"Antall", u.Antall}});
            QList<int> ofOrders;
            for (list->First(); !list->Eof(); list->Next())
                ofOrders << list->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger();
            customers = FirstCustomers(ofOrders, u.Antall);
        } else if (u.Choice == TPlukklisteUtvalg::Kundenummer) {
            customers << u.Kunde.trimmed().toInt();
            // The customer's open orders from the warehouse may go on one collective order.
            if (Confirm(QStringLiteral("Samle alle ordrene for kunden?"))) {
                // Committed before the engine selects, so the picking lists are drawn from the
                // data as it is after the gathering. A later print error does not undo it.
                TScopedTransaction tx(ostrel::db::kMainConnection);
                for (const int customer : std::as_const(customers))
                    kLagSamleordre.Value({{"Ku_Id", customer}, {"Ik_Ku_Id", u.Lager}});
                tx.Commit();
            }
        }
        const TCondition c = PlukklisteCondition(u, customers);
        Engine->SetPrintJobType(TPrintJobType::pjtPlukkliste);
        Engine->SetWhereClause(c.Clause, c.Params);
        Engine->Execute();
        // Stands before the test for an empty result, so this list is asked for even when the
        // engine found no orders.
        if (u.Choice == TPlukklisteUtvalg::EtAntall && selection.Samleplukkliste)
            owner.PrintSamleplukkliste(customers, u.Lager, u.KunInternett);
        if (Engine->qryOrdre->IsEmpty())
            return;
        // A No leaves the orders unmarked although the lists have been run. With
        // ConfirmPlukkListeOK false nobody is asked and the marking follows at once.
        if (selection.ConfirmPlukkListeOK && !PickListsInOrder())
            return;
        MarkPrinted(QStringLiteral("OPL"));
    } catch (const EAbort&) {
        // Caught ahead of the general handler, which would otherwise show an abort as an error
        // box.
        throw;
    } catch (const std::exception& e) {
        ShowInformation(ExceptionMessage(e));
    }
}

// Unlike the ordinary picking lists, the question here cannot be switched off. Errors from Execute
// reach the caller, while database errors from the marking are shown, since the lists have already
// been run. An empty selection needs no test, because MarkPrinted returns when there are no ids.
void TOrdreUtskriftModel::PrintPlukklisterEksternlager(const TOrdreUtvalg& selection)
{
    const TPlukklisteUtvalg& u = selection.Plukkliste;
    if (u.Choice != TPlukklisteUtvalg::Kundenummer && u.Choice != TPlukklisteUtvalg::Ordrenummer)
        throw Exception(QStringLiteral("Plukkliste for eksternt lager skrives ut for et kundenummer eller et ordrenummer"));
    const TCondition c = EksternlagerCondition(u);
    Engine->SetWhereClause(c.Clause, c.Params);
    Engine->SetPrintJobType(TPrintJobType::pjtPlukklisteksternlager);
    Engine->Execute();
    if (!PickListsInOrder())
        return;
    try {
        MarkPrinted(QStringLiteral("OPE"));
    } catch (const EDatabaseError& e) {
        ShowInformation(ExceptionMessage(e));
    }
}

// Has to be called before Execute, because the labels are printed from a callback that reads the
// engine's order. Without labels the callback is cleared, so one from an earlier run cannot fire.
void TOrdreUtskriftModel::PrepareLabels(const TLabelChoice& choice)
{
    if (!choice.Print) {
        Engine->BeforeOrdrePrint = nullptr;
        return;
    }
    auto labels = std::make_shared<TTransportEtiketter>();
    labels->PrinterModel = choice.PrinterModel;
    labels->PrinterName = choice.PrinterName;
    if (labels->PrinterModel == lpmWms)
        labels->WmsPrinterId = choice.WmsPrinterId;
    // The lambda holds the shared pointer by value, which keeps the label printer alive after this
    // method returns, for as long as the engine keeps the callback.
    Engine->BeforeOrdrePrint = [labels](TfrmPrintJob* job) { labels->PrintEtiketter(*job->qryOrdre); };
}

void TOrdreUtskriftModel::PrintPakksedler(const TOrdreUtvalg& selection, TOrdreUtskriftOwner& owner)
{
    const TPakkseddelUtvalg& u = selection.Pakkseddel;
    Check(CheckPakkseddelFields(u));
    if (TplLogin()) {
        if (u.FraOrdre.trimmed().isEmpty())
            throw Exception(QStringLiteral("Du må taste inn et ordrenummer"));
        // A reminder, not a stop: a delivered sum of 5 shows the box, 0 does not, and printing
        // goes on either way.
        if (kPrislapper.Value({{"Or_ID", u.FraOrdre.trimmed().toInt()}}).toDouble() > 0)
            ShowInformation(QStringLiteral("Du må huske å bestille og skrive ut prislapper for ordrenummer %1").arg(u.FraOrdre.trimmed()));
    }
    const TCondition c = PakkseddelCondition(u);
    Engine->SetPrintJobType(TPrintJobType::pjtPakkseddel);
    Engine->SetWhereClause(c.Clause, c.Params);
    // The engine keeps a blank condition's predecessor: an explicit one replaces it.
    Engine->SetWhereClauseLinje(PakkseddelLineCondition(selection.BareLeverte));
    Engine->BeforePrintOncePerOrderOnly = true;
    PrepareLabels(selection.Etiketter);
    // The labels belong to this run only: no later job of the dialog prints them.
    const auto noLabels = qScopeGuard([this] { Engine->BeforeOrdrePrint = nullptr; });
    // The guard above clears the callback on every way out, also when this raises.
    Engine->Execute();
    // A price-label failure is told; the packing slips printed still get their bit.
    if (selection.Prislapper) {
        try {
            owner.PrintPrislapper();
        } catch (const std::exception& e) {
            ShowInformation(ExceptionMessage(e));
        }
    }
    try {
        MarkPrinted(QStringLiteral("OPS"));
    } catch (const EDatabaseError& e) {
        ShowInformation(ExceptionMessage(e));
    }
}

} // namespace ostrel::documents
