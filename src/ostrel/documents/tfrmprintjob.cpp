/*
 * Runs a print job: it selects orders, finds the forms for each one, and turns every form into
 * paper, a preview, files, e-mail, an archive entry or an EDI upload. Execute walks qryOrdre and
 * hands the current row to ProcessOrder, which opens qryFormular and calls PrintDocument or
 * WriteFileForm per form. These methods read the current rows of the shared datasets, so a dataset
 * must stand on its order or form before they are called. TRun carries the errors, counts and
 * batch lines of one run, while FLog and FDocumentOrders stay readable afterwards. PlanDocument
 * decides what is done with a document; PrintDocument carries it out.
 */
#include "tfrmprintjob.h"

#include "currentuser.h"
#include "fileforms.h"
#include "printjobrun.h"
#include "printjobmatrix.h"
#include "printjobqueries.h"
#include "printjobrender.h"
#include "reportfunctions.h"
#include "tfrmformular.h"
#include "tfrmformularrules.h"
#include "tfrmformularutskrift.h"
#include "tfrmvelgformularmanueltdlg.h"

#include "api/client/apiwrapper.h"
#include "archive/documentinfo.h"
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/datasetdecl.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/outboundjobwait.h"
#include "core/ui/tfrmsendbyemail.h"
#include "core/logging.h"
#include "core/sqlarray.h"
#include "core/statements.h"
#include "core/transaction.h"
#include "core/utilities.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportstore.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStringConverter>

using namespace ostrel::documents;
using ostrel::report::TReportDocument;

// The returned reference points into the list and may dangle after the next append, so use it at
// once, as PrintDocument does when it marks a file as archived.
TGeneratedFile& TGeneratedFiles::AddFile(const QString& fileName)
{
    FItems.append(TGeneratedFile{fileName, false});
    return FItems.last();
}

namespace {

// The workstation's setting of a form: its own row, its row for this login, the login's, or
// the standard one ("*"), in that order.
const TStatement kWorkstationSetting{
    {.Name = "TfrmPrintJob.FormularUtskrift",
     .SQL = "select FoU_SkriverNavn, FoU_Skuff, FoU_SkuffID, FoU_AntEks from FormularUtskrift "
            "where FoU_Fo_ID = :Fo_ID and FoU_Klt_Navn in (:KlientNavn, :KlientLoginNavn, :LoginNavn, '*') "
            "order by FoU_Klt_Navn desc limit 1",
     .Params = {{"Fo_ID", TParamType::Integer},
                {"KlientNavn", TParamType::Text},
                {"KlientLoginNavn", TParamType::Text},
                {"LoginNavn", TParamType::Text}}}};

// The balance of an order and the orders under it: delivered total less authorised payments.
const TStatement kInvoiceBalance{
    {.Name = "TfrmPrintJob.InvoiceBalance",
     .SQL = "select coalesce((select sum(s.SumLevertInklMva) from vOrdreSUM s join Ordre o on o.Or_Id = s.vol_or_id "
            "where o.Or_ID = :Or_ID or o.Or_Or_Id = :Or_ID), 0) "
            "- coalesce((select sum(b.Orb_AutorisertBelop) from OrdreBetaling b join Ordre o on b.Orb_Or_ID = o.Or_Id "
            "where o.Or_ID = :Or_ID or o.Or_Or_Id = :Or_ID), 0)",
     .Params = {{"Or_ID", TParamType::Integer}}}};

// What an order lacks for the order selection to find it.
const TStatement kInvoiceLacks{{.Name = "TfrmPrintJob.FakturaMangler",
                                .SQL = "select dbo.FakturaMangler(:Or_ID)",
                                .Params = {{"Or_ID", TParamType::Integer}}}};

// Kinds of message for Report, where a value other than the first two is shown as an error.
enum { kInformation, kWarning, kError };

// Gives an empty text when there is no data module, so callers can test for a missing setting with
// isEmpty.
QString Setting(const char* column)
{
    return dmDataModul ? dmDataModul->SettingValue(QString::fromLatin1(column)).toString().trimmed() : QString();
}

// dynamic_cast also matches derived classes, so the narrower database error is tested before the
// general Exception; a subclass is reported under the first name that matches.
QString ErrorClassName(const std::exception& e)
{
    if (dynamic_cast<const EDatabaseError*>(&e))
        return QStringLiteral("EDatabaseError");
    if (dynamic_cast<const Exception*>(&e))
        return QStringLiteral("Exception");
    return QStringLiteral("std::exception");
}

// The workstation's print setting of the form for this computer and login.
std::unique_ptr<TDataSet> FormSetting(int foId)
{
    const QString computer = TCurrentUser::Instance().ComputerName();
    const QString login = dmDataModul ? dmDataModul->sUserName() : QString();
    return kWorkstationSetting.Open(
        {{"Fo_ID", foId}, {"KlientNavn", computer}, {"KlientLoginNavn", computer + QLatin1Char('\\') + login}, {"LoginNavn", login}});
}

} // namespace

TfrmPrintJob::TfrmPrintJob(QObject* owner) : QObject(owner)
{
    setObjectName(QStringLiteral("frmPrintJob"));
    // The layouts call the program's own functions, in whichever program prints them.
    RegisterReportFunctions();
    // The definitions are matched to the members by position alone: the order of targets must
    // equal that of PrintJobDataSets, and there must be no more sets than targets. A new dataset
    // has to be added at the same place in both.
    const QList<TDataSet*> sets = BuildDataSets(this, PrintJobDataSets());
    TDataSet** targets[] = {&qryOrdre, &qryOrdrelinje, &qryTotal, &qryMva, &qryVaredimensjoner, &qryOrdreAdresse,
                          &qryFakturaAdresse, &qryLeveringsadresse, &qryOrdreTransportoer, &qryFormular,
                          &qryEpostProfil, &qryEDIserver};
    for (int i = 0; i < sets.size(); ++i)
        *targets[i] = sets[i];
    if (dmDataModul)
        qryOrdrelinje->DeclareField(QStringLiteral("OL_Va_ID"))->EditMask = Setting("In_Va_Id_Mask");
    // The E2B datasets follow the same rule of position against their own definitions.
    const QList<TDataSet*> e2b = BuildDataSets(this, E2bDataSets());
    TDataSet** e2bTargets[] = {&qryE2bProfil, &qryE2bFaktura, &qryE2bFakturalinje, &qryE2bFakturasum, &qryE2bFakturaMvaSum,
                               &qryE2bFakturaRef};
    for (int i = 0; i < e2b.size(); ++i)
        *e2bTargets[i] = e2b[i];
    memOrdreLinjerMatrise = new TDataSet(this, QStringLiteral("memOrdreLinjerMatrise"));
    ostrel::documents::DeclareMatrixFields(*memOrdreLinjerMatrise);
    SetPrintJobType(TPrintJobType::pjtOrdrebekreftelse);
    // Keeps the query that picks forms by the rules, so that ChooseFormsManually can put it back
    // after a manual choice has replaced it.
    FRulesFormSql = qryFormular->SQL();
}

TfrmPrintJob::~TfrmPrintJob() = default;

void TfrmPrintJob::FormularUtskrift(int Fo_ID, bool ShowWindow)
{
    TfrmFormularUtskrift window;
    window.Execute(Fo_ID, ShowWindow);
}

// The type and its code must change together: the type steers the branches in this class, and the
// code is the parameter that selects forms in OpenFormQuery and the manual dialog.
void TfrmPrintJob::SetPrintJobType(TPrintJobType type)
{
    FPrintJobType = type;
    FCurrentFotId = FormTypeCode(type);
}

void TfrmPrintJob::ApplyWhere(TDataSet* query, const QString& condition, const QVariantHash& params)
{
    // The condition is placed in the query before the values are set, because it may bring in the
    // parameters that params names.
    query->SetSQL(PlaceCondition(query->SQL(), condition));
    for (auto it = params.begin(); it != params.end(); ++it)
        query->ParamByName(it.key()).SetValue(it.value());
}

void TfrmPrintJob::SetWhereClause(const QString& clause, const QVariantHash& params)
{
    // When StoredCondition gives nothing, the earlier condition and the query are both left as
    // they were.
    if (const auto stored = StoredCondition(clause)) {
        FWhereClause = *stored;
        ApplyWhere(qryOrdre, FWhereClause, params);
    }
}

void TfrmPrintJob::SetWhereClauseLinje(const QString& clause, const QVariantHash& params)
{
    if (const auto stored = StoredCondition(clause)) {
        FWhereClauseLinje = *stored;
        ApplyWhere(qryOrdrelinje, FWhereClauseLinje, params);
    }
}

void TfrmPrintJob::SetExcludeNonProducedProducts(bool value)
{
    FExcludeNonProduced = value;
    // The condition is built from the line condition in force, so set a line condition before this
    // switch. ProcessOrder also passes the flag on to the matrix dataset.
    if (value)
        SetWhereClauseLinje(ProducedLinesCondition(FWhereClauseLinje));
}

void TfrmPrintJob::SetIncludeStandardTerms(bool value)
{
    FIncludeStandardTerms = value;
    // The flag is also kept outside this object, so it is not private to one print job.
    ostrel::documents::SetIncludeStandardTermsFlag(value);
}

void TfrmPrintJob::SetOrderBy(TDataSet* query, const QString& orderClause)
{
    query->SetSQL(PlaceOrderBy(query->SQL(), orderClause));
}

// In silent mode no window opens and the text goes to FLog, whatever its kind. Report does not
// touch run.Errors, so a caller that wants the run to list the failure must add it there itself.
void TfrmPrintJob::Report(int kind, const QString& text)
{
    if (Silent)
        FLog.append(text);
    else if (kind == kInformation)
        ShowInformation(text);
    else if (kind == kWarning)
        ShowWarning(text);
    else
        ShowError(text);
}

// A column that the query lacks gives an empty text instead of an error, unlike the FieldByName
// calls used for required columns.
QString TfrmPrintJob::OrderText(const QString& field) const
{
    const TField* f = qryOrdre->FindField(field);
    return f ? f->AsString() : QString();
}

void TfrmPrintJob::Execute()
{
    TRun run;
    // The subfolder is joined without a separator, so the folder from OutputFolder has to end with
    // a slash.
    const QString folder = OutputFolder(OutputDir, GetApplicationFolder()) + QStringLiteral("PrintJob/");
    QDir().mkpath(folder);
    // The file names are fixed once for the whole run; a valid BatchTime replaces the clock, so
    // the caller can decide the time used in them.
    run.Files = BatchFileNames(folder, TCurrentUser::Instance().UserName(),
                               BatchTime.isValid() ? BatchTime : QDateTime::currentDateTime());
    FDocumentOrders.clear();
    // Errors gathered before the run come first in the list. Entries are separated by a carriage
    // return, as in the other places that add to run.Errors.
    for (const QString& error : std::as_const(ErrorsBefore))
        run.Errors += error + QLatin1Char('\r');
    // This flag lives outside the object and would leak into later printing, so finish resets it
    // both after a normal run and when an exception passes through.
    ostrel::documents::SetCopyPrintFlag(CopyPrint);
    const auto finish = [this] {
        ostrel::documents::SetCopyPrintFlag(false);
        Logger().LogInformation(QStringLiteral("Fullført fakturering"));
    };
    try {
        if (FPrintJobType == TPrintJobType::pjtSamlePlukkliste) {
            // A collected pick list belongs to no single order, so the form query gets a null
            // order. The order loop is skipped, and one document at most is printed, from the
            // first form found.
            OpenFormQuery(QVariant());
            if (!qryFormular->IsEmpty())
                (void)PrintDocument(run);
        } else {
            qryOrdre->Close();
            qryOrdre->Open();
            run.Total = qryOrdre->RecordCount();
            Logger().LogInformation(QStringLiteral("Starter fakturering for {Count} fakturaer"), {run.Total});
            qryEpostProfil->Close();
            // These parameters hold for the whole run. The order number is added in PrintDocument,
            // which opens the profile query again for the order at hand.
            qryEpostProfil->ParamByName(QStringLiteral("Pakkseddel")).SetValue(FPrintJobType == TPrintJobType::pjtPakkseddel);
            qryEpostProfil->ParamByName(QStringLiteral("Ordrebekreftelse"))
                .SetValue(FPrintJobType == TPrintJobType::pjtOrdrebekreftelse);
            qryEpostProfil->ParamByName(QStringLiteral("DirekteOrdre"))
                .SetValue(FPrintJobType == TPrintJobType::pjtPlukklisteksternlager);
            // An Epp_Id of -1 means that no profile was picked by hand, and it is passed as null.
            qryEpostProfil->ParamByName(QStringLiteral("ManualSettingsEpp_Id"))
                .SetValue(ManualSettings && ManualSettings->Epp_Id != -1 ? QVariant(ManualSettings->Epp_Id) : QVariant());
            for (qryOrdre->First(); !qryOrdre->Eof();) {
                ProcessOrder(run);
                qryOrdre->Next();
                // Counts orders passed, not orders printed: skipped orders, and failed ones when
                // the run goes on, move the progress too. With 10 orders of which 2 fail, the last
                // call still reports 10 of 10.
                ++run.Passed;
                if (OnPrintProgress)
                    OnPrintProgress(this, run.Passed, run.Total);
            }
            // An expected order the selection did not find cannot be printed as it stands.
            for (const int id : std::as_const(ExpectedOrders))
                if (!run.Processed.contains(id)) {
                    const QString lacks = kInvoiceLacks.Value({{"Or_ID", id}}).toString();
                    run.Errors += (lacks.isEmpty() ? QStringLiteral("Ordre %1 ble ikke skrevet ut").arg(id)
                                                   : QStringLiteral("Ordre %1 ble ikke skrevet ut: %2").arg(id).arg(lacks))
                                  + QLatin1Char('\r');
                }
            // The count comes from FDocumentOrders, so orders without a document are left out.
            // Errors are shown after it, and in silent mode both texts end up in FLog.
            if (DisplayProcessedCount) {
                Report(kInformation, QStringLiteral("Det er skrevet ut totalt %1 ordrer").arg(FDocumentOrders.size()));
                if (!run.Errors.trimmed().isEmpty())
                    Report(kError, QStringLiteral("Følgende feil oppstod: %1").arg(run.Errors));
            }
        }
        // Written after the loop, when the lines of the whole run have been gathered. An exception
        // that leaves the loop skips this step, so no batch files are written then.
        WriteBatchFiles(run);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// The batch file and the return file are written independently: unless AbortOnException is set, a
// failure of the first is reported and the second is still tried. An empty list creates no file.
void TfrmPrintJob::WriteBatchFiles(TRun& run)
{
    const auto write = [this, &run](const QStringList& lines, const QString& fileName) {
        if (lines.isEmpty())
            return;
        try {
            // Written under a temporary name and renamed over the old file: a failed write leaves
            // the old file as it was and never half a file.
            SaveFileAtOnce(fileName, BatchFileBytes(lines, run.BatchUtf8Bom && fileName == run.Files.Batch));
        } catch (const Exception& e) {
            if (AbortOnException)
                throw;
            Report(kError, e.Message());
        }
    };
    write(run.BatchLines, run.Files.Batch);
    write(run.ReturnLines, run.Files.Return);
}

// Handles the order on which qryOrdre stands, from choosing forms to recording the result.
// Exceptions inside the try block are added to run.Errors and the run continues, unless
// AbortOnException is set.
void TfrmPrintJob::ProcessOrder(TRun& run)
{
    const int orderId = qryOrdre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    const int invoiceNo = qryOrdre->FieldByName(QStringLiteral("Or_Fakturanummer"))->AsInteger();
    const QString customer = OrderText(QStringLiteral("Kunde_Ku_Navn"));
    FLog.append(QStringLiteral("--- Behandler fakturanr. %1, kunde %2").arg(invoiceNo).arg(customer));
    Logger().LogDebug(QStringLiteral("Behandler fakturanr. {InvoiceNo} for kunde {CustomerName}"), {invoiceNo, customer});

    // The choice must come before OpenFormQuery because it may swap the SQL of the form query.
    // Both calls stand outside the try block, so an exception from them ends the run instead of
    // counting as an error of this order.
    if (FManualFormSelection && FChooseForms)
        ChooseFormsManually();
    OpenFormQuery(orderId);
    // Marked before printing is tried, so that an order that fails or is skipped is not reported a
    // second time by Execute as not found.
    run.Processed.insert(orderId);
    run.DocumentMade = false;
    try {
        const int status = qryOrdre->FieldByName(QStringLiteral("Or_Status"))->AsInteger();
        // The bit with value 2 says that the packing slip was printed before: status 6 (4 + 2)
        // asks, status 5 (4 + 1) does not. In silent mode the question is left out and the slip is
        // printed again.
        if (FPrintJobType == TPrintJobType::pjtPakkseddel && (status & 2) && !Silent
            && Dialogs().Ask(TMsgDlgType::mtConfirmation,
                             QStringLiteral("Pakkseddel for ordrenr %1 er skrevet ut tidligere. Ønsker du å skrive den ut på nytt?")
                                 .arg(orderId),
                             {TModalResult::mrYes, TModalResult::mrNo}, TModalResult::mrYes)
                   != TModalResult::mrYes) {
            ++run.Skipped;
            return;
        }
        // Reset for each order, so that with BeforePrintOncePerOrderOnly the event comes once for
        // every order that has a form, not once for the run.
        run.FiredForOrder = false;
        ExportPickList(orderId);
        // The matrix has to be filled before the forms are printed, since LayoutDataSets offers it
        // to the layouts. Sorting by location applies to pick lists alone.
        if (dmDataModul && dmDataModul->SettingValue(QStringLiteral("In_BrukMatriserVedUtskrift")).toInt() != 0)
            ostrel::documents::MakeDatasetAsMatrix(
                *memOrdreLinjerMatrise, orderId,
                {.ExcludeNonProducedProducts = FExcludeNonProduced,
                 .SortByLocation = FPrintJobType == TPrintJobType::pjtPlukkliste && PackingListSortByLocation});
        if (qryFormular->IsEmpty()) {
            // Not printed, so the run's errors name it: it is not counted among the printed.
            const QString text = QStringLiteral("Ordre %1 er behandlet men ikke skrevet ut, fordi ingen formular var tilgjengelige").arg(orderId);
            FLog.append(text);
            run.Errors += text + QLatin1Char('\r');
            Logger().LogWarning(QStringLiteral("Ingen formular tilgjengelige for ordrenr. {OrderId}, fakturanr. {InvoiceNo}"),
                                {orderId, invoiceNo});
        }
        for (qryFormular->First(); !qryFormular->Eof(); qryFormular->Next()) {
            // For an order with three forms the event is called three times, or just before the
            // first form when BeforePrintOncePerOrderOnly is set.
            if (BeforeOrdrePrint && (!BeforePrintOncePerOrderOnly || !run.FiredForOrder)) {
                BeforeOrdrePrint(this);
                run.FiredForOrder = true;
            }
            // A form marked Fo_TilFil goes to WriteFileForm and bypasses PrintDocument, so it gets
            // no preview, mail or paper there.
            if (qryFormular->FieldByName(QStringLiteral("Fo_TilFil"))->AsBoolean()) {
                WriteFileForm(run);
                run.DocumentMade = true;
            } else if (PrintDocument(run)) {
                run.DocumentMade = true;
            }
        }
        // An order is listed once however many forms it got. The catch block does the same for an
        // order that failed partway; the two places exclude each other.
        if (run.DocumentMade)
            FDocumentOrders.append(orderId);
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        Logger().LogError(e, QStringLiteral("En feil oppstod ved behandling av ordre {OrderId}, feilmelding: {ErrorMessage}"),
                          {orderId, message});
        run.Errors += message + QLatin1Char('\r');
        // A form printed before the error still counts: the order has that document.
        if (run.DocumentMade)
            FDocumentOrders.append(orderId);
        if (AbortOnException)
            throw;
    }
}

// Closes the query before setting the parameters, so that reopening it fetches the forms of this
// order rather than keeping the rows of the previous one.
void TfrmPrintJob::OpenFormQuery(const QVariant& orderId)
{
    qryFormular->Close();
    qryFormular->ParamByName(QStringLiteral("Or_ID")).SetValue(orderId);
    qryFormular->ParamByName(QStringLiteral("PrintJobType")).SetValue(FCurrentFotId);
    // FindParam is used because the parameter may be absent: the SQL can be the rule-based query
    // or the manual one, depending on the last choice.
    if (TParam* ids = qryFormular->FindParam(QStringLiteral("Fo_Ids")))
        ids->SetValue(ArrayLiteral(FManualFormIds));
    qryFormular->Open();
}

void TfrmPrintJob::ChooseFormsManually()
{
    TfrmVelgFormularManueltDlg dialog;
    // Three ways out: mrAbort stops the job, mrOk prints the chosen forms, and other results go
    // back to the forms found by the rules.
    const TModalResult result = dialog.Execute(FCurrentFotId);
    if (result == TModalResult::mrAbort)
        Abort();
    if (result == TModalResult::mrOk) {
        FManualFormIds = dialog.ChosenIds();
        qryFormular->SetSQL(ManualFormSql());
    } else {
        qryFormular->SetSQL(FRulesFormSql);
    }
    // Ticking the box ends the questions for the following orders. They then reuse the SQL and
    // form numbers left here, including the rule-based SQL if the dialog was not accepted.
    FChooseForms = !dialog.cbApplyToAll->isChecked();
}

// Sends the pick list to the external system before it is printed. This is an extra service:
// without an available API nothing happens, and a failure is logged without stopping the printing.
void TfrmPrintJob::ExportPickList(int orderId)
{
    if (FPrintJobType != TPrintJobType::pjtPlukkliste)
        return;
    TapiWrapper* api = TapiWrapper::Instance();
    if (!api || !api->Available())
        return;
    QString error;
    try {
        // Waits here for the answer while messages are still processed, so other event handlers
        // may run before the call returns.
        const auto response = api->ProductOrder().BeginExportProductOrderPicklist(orderId)->WaitForResultWithProcessMessages(30000);
        if (response && !response->GetSuccess())
            error = response->GetErrorMessage().GetValueOrDefault();
    } catch (const std::exception& e) {
        error = ExceptionMessage(e);
    }
    if (!error.isNull())
        Logger().LogError(QStringLiteral("An error occured while exporting pick list to external system {ErrorMessage}"), {error});
}

// An empty name covers both a form with no setting row and a row without a printer name.
QString TfrmPrintJob::WorkstationPrinterName(int foId) const
{
    const auto setting = FormSetting(foId);
    return setting->IsEmpty() ? QString() : setting->FieldByName(QStringLiteral("FoU_SkriverNavn"))->AsString();
}

// Shared by printing and by the designer's preview, so a layout sees the same datasets and logo in
// both. A dataset that layouts should use belongs in LayoutDataSets.
void TfrmPrintJob::PrepareEngine(ostrel::report::TReportEngine& engine)
{
    for (TDataSet* d : LayoutDataSets())
        engine.AddDataSet(d);
    if (dmDataModul)
        engine.SetCompanyLogo(QImage::fromData(dmDataModul->CompanyIcon()));
}

void TfrmPrintJob::EditForms(QWidget* parent)
{
    TfrmFormular register_(parent);
    // FormCreate has to be called by hand here, before the window gets its print job and is shown.
    register_.FormCreate();
    register_.APrintJob = this;
    register_.ShowModal();
}

// The e-mail profile, the EDI server and the E2B queries are left out, so layouts are not given
// them as data sources.
QList<TDataSet*> TfrmPrintJob::LayoutDataSets() const
{
    return {qryOrdre, qryOrdrelinje, qryTotal, qryMva, qryVaredimensjoner, qryOrdreAdresse, qryFakturaAdresse,
            qryLeveringsadresse, qryOrdreTransportoer, qryFormular, memOrdreLinjerMatrise};
}

// Fills a layout with real data without printing it. The first order of the current selection is
// used, and an empty selection throws, since there would be nothing to show.
ostrel::report::TReportDocument TfrmPrintJob::PrepareLayout(const ostrel::report::TReportLayout& layout)
{
    using namespace ostrel::report;
    qryOrdre->Close();
    qryOrdre->Open();
    if (qryOrdre->IsEmpty())
        throw Exception(QStringLiteral("Fant ingen ordre å vise formularet med"));
    // The form query is opened for the same order because it is one of the layout datasets.
    if (FPrintJobType != TPrintJobType::pjtSamlePlukkliste)
        OpenFormQuery(qryOrdre->FieldByName(QStringLiteral("Or_ID"))->Value());
    TReportEngine engine(layout);
    PrepareEngine(engine);
    engine.SetTitle(QStringLiteral("Forhåndsvisning for ordre nr %1").arg(qryOrdre->FieldByName(QStringLiteral("Or_ID"))->AsInteger()));
    return engine.Prepare();
}

// Makes one document from the current form row, and for ordinary jobs the current order row. It is
// prepared once; files, mail, preview and paper all come from that result. True means that a
// document went to paper or preview, or that a file was made.
bool TfrmPrintJob::PrintDocument(TRun& run)
{
    using namespace ostrel::report;
    const int foId = qryFormular->FieldByName(QStringLiteral("Fo_ID"))->AsInteger();
    const QString description = qryFormular->FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString();
    // A collected pick list has no order row to lean on; orderId is then 0 and the address,
    // profile, archive and EDI steps are skipped.
    const bool forOrder = FPrintJobType != TPrintJobType::pjtSamlePlukkliste;
    const int orderId = forOrder ? qryOrdre->FieldByName(QStringLiteral("Or_ID"))->AsInteger() : 0;

    TReportLayout layout;
    try {
        QString text = LoadFormular(foId);
        // A form kept as a file of the print-form folder has no layout in the database.
        const QString fileName = qryFormular->FieldByName(QStringLiteral("Fo_Filnavn"))->AsString().trimmed();
        // The layout stored in the database wins; the file is read only when that text is blank
        // and the form names a file.
        if (text.trimmed().isEmpty() && !fileName.isEmpty())
            text = ReadLayoutFile(ExistingFormFile(fileName, FormFolder(GetApplicationFolder())));
        layout = ParseLayout(text);
    } catch (const ELayoutError&) {
        // A silent job stops through Abort, while a job with a user gets a message naming the
        // form. Errors of other types pass on unchanged.
        if (Silent)
            Abort();
        throw Exception(QStringLiteral("Klarte ikke å laste formularet %1").arg(description));
    }
    TReportEngine engine(std::move(layout));
    PrepareEngine(engine);
    engine.SetTitle(QStringLiteral("%1 for ordre nr %2").arg(description).arg(orderId));

    // The workstation's printer, copies and bin, then the job's own printer.
    TPrintRequest request;
    request.Title = engine.Title();
    const auto setting = FormSetting(foId);
    const bool hasSetting = !setting->IsEmpty();
    if (hasSetting) {
        request.PrinterName = setting->FieldByName(QStringLiteral("FoU_SkriverNavn"))->AsString();
        request.Bin = setting->FieldByName(QStringLiteral("FoU_Skuff"))->AsString();
        const TField* binId = setting->FieldByName(QStringLiteral("FoU_SkuffID"));
        // -1 stands for a bin without a number, which keeps a missing number apart from a real
        // number 0.
        request.BinId = binId->IsNull() ? -1 : binId->AsInteger();
    }
    const int settingCopies = hasSetting ? setting->FieldByName(QStringLiteral("FoU_AntEks"))->AsInteger() : 0;
    // The job's own copies and those of the workstation are weighed together in PrintCopies; 0 is
    // passed when the workstation has no row.
    request.Copies = PrintCopies(DefaultCopies, settingCopies);
    // The job's printer replaces the workstation's, but the bin and copies found above stay in the
    // request. A name the system does not know is logged, and the request still carries it.
    if (!PrinterName.isEmpty()) {
        request.PrinterName = PrinterName;
        if (!Printers().Names().contains(PrinterName)) {
            FLog.append(QStringLiteral("Klarte ikke sette printerindeks til %1 (%2)").arg(-1).arg(PrinterName));
            Logger().LogWarning(QStringLiteral("Klarte ikke å sette printerindeks til {PrinterIndex} {PrinterName}"), {-1, PrinterName});
        }
    }

    // Pending events are handled before the possibly long preparation, so event handlers can run
    // at this point, in the middle of an order.
    QCoreApplication::processEvents();
    const TReportDocument document = engine.Prepare();

    // The facts gather what the decision needs, so that PlanDocument does not have to read
    // datasets or members of this class. For a job without orders the address and profile facts
    // keep their defaults.
    TDocumentFacts facts;
    facts.Job = FPrintJobType;
    facts.DefaultPreview = DefaultPreview;
    facts.DefaultPrint = DefaultPrint;
    facts.MailTheDocument = MailTheDocument;
    facts.RenderToFileOnly = RenderToFileOnly;
    facts.ExportFormats = ExportFormats;
    facts.HasManualSettings = ManualSettings != nullptr;
    if (ManualSettings)
        facts.ManualRecipient = ManualSettings->EmailReceipient;
    if (forOrder) {
        facts.InvoiceAddress = OrderText(QStringLiteral("Kunde_Ku_epost_faktura"));
        facts.CustomerAddress = OrderText(QStringLiteral("Kunde_Ku_Epost"));
        facts.PackingSlipAddress = OrderText(QStringLiteral("Kunde_Ku_Epost_Pakkseddel"));
        facts.OrderPackingSlipAddress = OrderText(QStringLiteral("Or_Epost_Pakkseddel"));
        facts.ConfirmationAddress = OrderText(QStringLiteral("Ku_Epost_Ordrebekreftelse"));
        facts.SupplierAddress = OrderText(QStringLiteral("Le_Email"));
        facts.SupplierAddressNull = qryOrdre->FieldByName(QStringLiteral("Le_Email"))->IsNull();
        facts.InvoiceFormats = qryOrdre->FieldByName(QStringLiteral("Kunde_Ku_Epost_Faktura_Format"))->AsInteger();
        facts.PackingSlipFormats = qryOrdre->FieldByName(QStringLiteral("Kunde_Ku_Epost_Pakkseddel_Fmt"))->AsInteger();
        facts.ConfirmationFormats = qryOrdre->FieldByName(QStringLiteral("Ku_Epost_Ordrebekreftelse_Format"))->AsInteger();
        // The profile is looked up afresh for this order. The row must stay open until the end of
        // the method, since MailDocument and the archive step below read it again.
        qryEpostProfil->Close();
        qryEpostProfil->ParamByName(QStringLiteral("Or_Id")).SetValue(orderId);
        qryEpostProfil->Open();
        facts.HasProfile = !qryEpostProfil->IsEmpty();
        facts.ProfileEpost = facts.HasProfile && qryEpostProfil->FieldByName(QStringLiteral("Epp_Epost"))->AsBoolean();
        facts.ProfilePrint = facts.HasProfile && qryEpostProfil->FieldByName(QStringLiteral("Epp_Utskrift"))->AsBoolean();
        facts.HasEdiServer = qryEDIserver->Active() && !qryEDIserver->IsEmpty();
    }
    const TDocumentPlan plan = PlanDocument(facts);
    // The outcome is written back to the members, so the next document of the run starts from
    // these values and not from those the caller set.
    MailTheDocument = plan.MailTheDocument;
    if (plan.ExportFormatsBecamePdf)
        ExportFormats = {TOstrelInvoiceExportFormats::efPDF};

    QStringList files, attachments;
    if (plan.RenderFiles) {
        // No prefix and an empty prefix differ: the value stays unset when the named field does
        // not exist, but is an empty text when the field is there and blank.
        std::optional<QString> prefix;
        if (!RenderFileNameFieldName.isEmpty() && qryOrdre->FindField(RenderFileNameFieldName))
            prefix = OrderText(RenderFileNameFieldName).trimmed();
        const TField* invoiceNo = qryOrdre->FieldByName(QStringLiteral("Or_Fakturanummer"));
        // The private invoice folder is asked for only when In_FakturaSti is empty. A missing
        // invoice number is passed as no value, not as 0.
        const QString base = FilterExportPath(
            RenderBaseName(RenderFolder(Setting("In_FakturaSti"), Setting("In_FakturaSti").isEmpty() ? PrivateInvoiceFolder() : QString()), prefix, FPrintJobType, orderId,
                           invoiceNo->IsNull() ? std::nullopt : std::optional<int>(invoiceNo->AsInteger())));
        QDir().mkpath(QFileInfo(base).absolutePath());
        for (const TDocumentPlan::TRender& render : plan.Renders) {
            QString target = base;
            // The name goes through FreeExportName only for jobs that just render files; in other
            // jobs the base name is used as it stands.
            if (RenderToFileOnly)
                target = FreeExportName(base, render.Format);
            const QString file = ExportDocument(target, render.Format, document, orderId);
            // ExportDocument returns the name it was given when no file was made. A target ending
            // in "1001" that comes back unchanged is therefore skipped, while a new name that
            // exists on disk is kept.
            if (file != target && QFile::exists(file)) {
                files << file;
                if (render.Attach)
                    attachments << file;
            }
        }
    }

    if (forOrder && plan.E2bFile) {
        const QString e2bFile = E2bFileOfInvoice(run, orderId);
        // The E2B file joins the files for archive and upload but not the attachments, so it is
        // not sent by e-mail.
        if (!e2bFile.isEmpty() && QFile::exists(e2bFile))
            files << e2bFile;
    }

    // Mail needs at least one rendered attachment; without one the order is logged and not mailed,
    // and the remaining steps go on.
    if (plan.SendMail && plan.MailWanted) {
        if (attachments.isEmpty()) {
            Logger().LogWarning(QStringLiteral("Ordre {OrderId} skulle vært sendt pr. e-post, men hadde ikke noe vedlegg"), {orderId});
        } else {
            MailDocument(run, orderId, plan.Recipient, attachments);
        }
    }

    if (!files.isEmpty()) {
        try {
            // The archive comes first if the profile asks for it. Otherwise the files are listed
            // in GeneratedFiles only when the job just renders files, and then without the archive
            // mark.
            if (forOrder && facts.HasProfile && qryEpostProfil->FieldByName(QStringLiteral("Epp_TilDokumentArkiv"))->AsBoolean()) {
                AddToDocumentArchive(orderId, files);
                for (const QString& f : files)
                    GeneratedFiles.AddFile(f).SavedToDocumentArchive = true;
            } else if (RenderToFileOnly) {
                for (const QString& f : files)
                    GeneratedFiles.AddFile(f);
            }
        } catch (const std::exception& e) {
            // A failure here is a warning and not an error of the order, so upload and printing
            // still follow.
            Report(kWarning, ExceptionMessage(e));
        }
    }

    // Uploading takes both the plan's consent and a customer with an EDI server. It is given the
    // whole file list, including an E2B file added above.
    if (forOrder && plan.UploadToEdi && !qryOrdre->FieldByName(QStringLiteral("Kunde_Ku_EDS_ID"))->IsNull())
        UploadFiles(files);

    QCoreApplication::processEvents();
    // Paper comes last, after files, mail and archive. The request with printer, bin and copies
    // goes to the printer alone; the preview gets just the document.
    if (plan.Paper) {
        if (plan.Preview)
            DocumentPreviewer()(document);
        else
            DocumentPrinter()(document, request);
        QCoreApplication::processEvents();
    }
    // A preview counts as a document as well. Mail needs no test of its own, since an attachment
    // is also in files.
    return plan.Paper || !files.isEmpty();
}

// Mails the attachments with the profile row that PrintDocument opened. A failure is recorded and
// not thrown, so the document can still be archived and printed.
void TfrmPrintJob::MailDocument(TRun& run, int orderId, const QString& recipient, const QStringList& attachments)
{
    const auto profileText = [this](const char* field) {
        // Placeholders in the subject and text are filled from the order's columns; for a name
        // that is no column the function returns no value, which differs from an empty column.
        return ReplaceFieldPlaceholders(qryEpostProfil->FieldByName(QString::fromLatin1(field))->AsString(),
                                        [this](const QString& name) -> std::optional<QString> {
                                            if (!qryOrdre->FindField(name))
                                                return std::nullopt;
                                            return OrderText(name).trimmed();
                                        });
    };
    if (qryEpostProfil->IsEmpty()) {
        const QString text = QStringLiteral("Ordre %1 skulle vært sendt pr. e-post til %2, men ingen e-postprofil er valgt")
                                 .arg(orderId)
                                 .arg(recipient);
        FLog.append(text);
        run.Errors += text + QLatin1Char('\r');
        return;
    }
    const int eppId = qryEpostProfil->FieldByName(QStringLiteral("Epp_Id"))->AsInteger();
    const QString subject = profileText("Epp_Emne");
    const QString body = profileText("Epp_Tekst");
    const QString fileList = attachments.join(QStringLiteral("; "));
    // The window is wanted when the profile asks for it, and also when there is no recipient, so
    // that the user can fill one in.
    const bool showDialog = qryEpostProfil->FieldByName(QStringLiteral("Epp_VisDialog"))->AsBoolean() || recipient.trimmed().isEmpty();
    TfrmSendByEMail mail;
    // With the window open the user decides about sending, and neither the log nor the errors
    // record the outcome. A silent job skips the window even if the profile wants it.
    if (showDialog && !Silent) {
        mail.SetOstrelContext(QStringLiteral("ku"));
        mail.OstrelId = qryOrdre->FieldByName(QStringLiteral("Or_Ku_ID"))->AsInteger();
        mail.SendWithProfile(eppId, recipient.trimmed(), subject, body, fileList, true);
        return;
    }
    // Sent without a window; the run tells how it went.
    mail.Silent = true;
    mail.IgnoreRegistry = true;
    QString failure;
    // Sending can fail in two ways, by an exception or by a stored error text. Both end in
    // failure, and MailSent alone decides which result is reported.
    try {
        mail.SendWithProfile(eppId, recipient, subject, body, fileList, false);
        failure = mail.LastError();
    } catch (const std::exception& e) {
        failure = ExceptionMessage(e);
    }
    if (mail.MailSent()) {
        FLog.append(QStringLiteral("Ordre %1 er sendt pr. e-post til %2").arg(orderId).arg(recipient));
        return;
    }
    const QString text = QStringLiteral("Feil oppstod ved sending av dokument til %1 (Feil:%2)").arg(recipient, failure);
    // The sending failed: the run says so, and the files stay where they were rendered.
    run.Errors += text + QLatin1Char('\r');
    Report(kWarning, text);
}

// Gives the name of the file made, or baseName unchanged when none was. Errors are logged and
// reported here instead of thrown, so the other formats of the document are still tried.
QString TfrmPrintJob::ExportDocument(const QString& baseName, TOstrelInvoiceExportFormats format,
                                     const TReportDocument& document, int orderId)
{
    const QString file = ExportFileName(baseName, format);
    if (format == TOstrelInvoiceExportFormats::efXML) {
        Logger().LogWarning(QStringLiteral("Faktura i XML-format er ikke støttet. Lager ikke filen {FileName} for ordrenummer {OrderId}"),
                            {file, orderId});
        return baseName;
    }
    try {
        // XML has been turned away above and CSV has its own writer; the remaining formats are
        // saved as PDF.
        if (format == TOstrelInvoiceExportFormats::efCSV)
            SaveDocumentAsCsv(document, file);
        else
            document.SaveToPdf(file);
        return file;
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("En feil oppstod ved produksjon av filen {FileName}, feilmelding {ErrorMessage}"),
                          {file, ExceptionMessage(e)});
        Report(kError, QStringLiteral("En feil oppstod ved eksport av dokument: %1").arg(ExceptionMessage(e)));
        return baseName;
    }
}

// The text is kept in FE2bErrors besides being reported, so it outlives a message window that the
// user has closed.
void TfrmPrintJob::E2bFailed(const QString& text)
{
    Report(kError, text);
    FE2bErrors.append(text);
}

bool TfrmPrintJob::IsInvoicePaid(int orderId)
{
    const QVariant balance = kInvoiceBalance.Value({{"Or_ID", orderId}});
    // A rest of up to 0.50 counts as paid: 1000.00 delivered with 999.60 authorised leaves 0.40
    // and gives true, while 999.00 leaves 1.00 and gives false. Overpaid orders give a negative
    // balance and are paid too.
    return balance.isValid() && TCurrency::FromVariant(balance) <= TCurrency::Parse(QStringLiteral("0.5"));
}

void TfrmPrintJob::AddToDocumentArchive(int orderId, const QStringList& files)
{
    // The window object is made at first use and kept for later orders, so the silent flag and the
    // ids must be set again before files are added.
    if (!FDocumentInfo)
        FDocumentInfo = std::make_unique<TfrmDocumentInfo>();
    FDocumentInfo->SetSilent(Silent);
    FDocumentInfo->SetIds(orderId, QStringLiteral("Ordre"), QString(), QStringLiteral("Or_id"));
    FDocumentInfo->AddFiles(files, false, QString());
}

void TfrmPrintJob::UploadFiles(const QStringList& files)
{
    // The service uploads each file to the EDI server of the order's customer (the upload
    // folder, then the final one); the server's password never comes here.
    const int orderId = qryOrdre->FieldByName(QStringLiteral("Or_ID"))->AsInteger();
    const QString server = qryOrdre->FieldByName(QStringLiteral("Kunde_Ku_EDS_ID"))->AsString();
    // Each file has its own try block, so one that fails is reported with its name and the next is
    // still sent.
    for (const QString& file : files) {
        try {
            QFile local(file);
            if (!local.open(QIODevice::ReadOnly))
                throw Exception(QStringLiteral("Finner ikke filen %1").arg(file));
            const TOutboundJob job{.Kind = QStringLiteral("FtpOpplasting"),
                                   .Request = QJsonObject{{QStringLiteral("Formaal"), QStringLiteral("Edi")},
                                                          {QStringLiteral("Server"), server},
                                                          {QStringLiteral("Ordre"), orderId}},
                                   .Files = {{QFileInfo(file).fileName(), local.readAll()}}};
            // A job that reports failure is turned into an exception, so that it ends in the same
            // warning as a file that cannot be opened.
            const TOutboundOutcome outcome = RunOutboundJob(nullptr, job, QStringLiteral("Laster opp til EDI-serveren"), Silent);
            if (!outcome.Succeeded)
                throw Exception(outcome.Error);
        } catch (const std::exception& e) {
            Report(kWarning, QStringLiteral("%1: %2 ( Fil: %3;").arg(ErrorClassName(e), ExceptionMessage(e), file));
        }
    }
}
