// The print-job engine: one object per batch of orders. The caller sets the job type, the
// conditions of the selection and the output options, runs Execute, reads the run log and
// frees the engine. Execute walks the orders of the selection; for each it reports the
// picking list to the REST API service (picking lists), chooses the print forms by the rules
// and renders each form to files, the document archive, the customer's EDI server and
// paper or the preview. It writes no order status: the caller adds the job's status bit
// after the run.
//
// The engine's datasets carry the names that stored layouts read (qryOrdre, qryOrdrelinje,
// qryTotal, qryMva, qryVaredimensjoner, qryOrdreAdresse, qryFakturaAdresse,
// qryLeveringsadresse, qryOrdreTransportoer) with the fields they expect.
//
// Conditions travel with their parameters: SetWhereClause("AND or_id = any(cast(:Ids as integer[]))",
// {{"Ids", ArrayLiteral(ids)}}). The condition text is the caller's own SQL, never outside input.
#pragma once

#include "printjobrules.h"

#include <QDateTime>
#include <QObject>
#include <QWidget>
#include <QString>
#include <QStringList>
#include <QVariantHash>
#include <functional>
#include <memory>

class TDataSet;
class TfrmDocumentInfo;

namespace ostrel::report {
class TReportDocument;
class TReportEngine;
struct TReportLayout;
} // namespace ostrel::report
namespace ostrel::documents {
class TEdiSoft;
struct TFileFormOrder;
}

// The files of a run that were archived or rendered with RenderToFileOnly.
struct TGeneratedFile {
    QString FileName;
    bool SavedToDocumentArchive = false;
};
class TGeneratedFiles {
public:
    TGeneratedFile& AddFile(const QString& fileName);
    int Count() const { return int(FItems.size()); }
    const TGeneratedFile& operator[](int i) const { return FItems[i]; }
    void Clear() { FItems.clear(); }

private:
    QList<TGeneratedFile> FItems;
};

// The manual e-mail recipient and profile of a run (owned by the caller).
struct TManualSettings {
    QString EmailReceipient;
    QString MessageSubject;
    QString MessageBody;
    int Epp_Id = -1; // -1: no profile chosen
};

namespace ostrel::documents {

// How a rendered report reaches paper: printer (empty: the default), copies and bin.
struct TPrintRequest {
    QString PrinterName;
    int Copies = 1;
    QString Bin;     // FoU_Skuff, empty when none
    int BinId = -1;  // FoU_SkuffID, -1 when none
    QString Title;
};
using TDocumentPrinter = std::function<void(const ostrel::report::TReportDocument&, const TPrintRequest&)>;
using TDocumentPreviewer = std::function<void(const ostrel::report::TReportDocument&)>;
// The printer and the preview of print jobs; tests replace them (and put them back).
TDocumentPrinter& DocumentPrinter();
TDocumentPreviewer& DocumentPreviewer();

} // namespace ostrel::documents

class TfrmPrintJob : public QObject {
    Q_OBJECT
public:
    using TPrintJobType = ostrel::documents::TPrintJobType;
    using TPrintProgress = std::function<void(TfrmPrintJob* sender, int currentCount, int totalCount)>;

    explicit TfrmPrintJob(QObject* owner = nullptr);
    ~TfrmPrintJob() override;

    TPrintJobType PrintJobType() const { return FPrintJobType; }
    void SetPrintJobType(TPrintJobType type);
    const QString& Current_Fot_ID() const { return FCurrentFotId; }

    // Conditions of the order selection and the line query: a blank text keeps the earlier
    // condition; one not beginning with AND gets "AND " in front. params bind the
    // condition's :named parameters.
    void SetWhereClause(const QString& clause, const QVariantHash& params = {});
    void SetWhereClauseLinje(const QString& clause, const QVariantHash& params = {});
    const QString& WhereClause() const { return FWhereClause; }
    const QString& WhereClauseLinje() const { return FWhereClauseLinje; }
    // Replaces the ORDER BY lines of one of the engine's queries (or appends the clause).
    void SetOrderBy(TDataSet* query, const QString& orderClause);

    QString OutputDir;
    bool DefaultPreview = false;
    bool DefaultPrint = false;
    int DefaultCopies = 0;
    bool MailTheDocument = false;
    ostrel::documents::TSetOfOstrelInvoiceExportFormats ExportFormats;
    bool RenderToFileOnly = false;
    QString RenderFileNameFieldName;
    TGeneratedFiles GeneratedFiles;
    TManualSettings* ManualSettings = nullptr;
    bool DisplayProcessedCount = true;
    bool Silent = false;
    bool AbortOnException = false;
    bool BeforePrintOncePerOrderOnly = false;
    QString PrinterName;
    // The orders the caller expects a document for (the invoices just made): one that the run
    // does not print, preview or render is named among the run's errors.
    QList<int> ExpectedOrders;
    // Errors the caller found before the run, listed first under the run's errors.
    QStringList ErrorsBefore;
    // Reprints of earlier documents: the layouts' ISCOPY is true while the run prints.
    bool CopyPrint = false;

    // Ask the operator per order which forms to print (until "for all orders" is ticked).
    bool ManualFormSelection() const { return FManualFormSelection; }
    void SetManualFormSelection(bool value)
    {
        FManualFormSelection = value;
        FChooseForms = value;
    }

    // Whether the standard terms are printed; every assignment also sets what the layouts'
    // INCSTDTERMS returns, for this engine and the ones after it.
    bool IncludeStandardTerms() const { return FIncludeStandardTerms; }
    void SetIncludeStandardTerms(bool value);

    bool ExcludeNonProducedProducts() const { return FExcludeNonProduced; }
    void SetExcludeNonProducedProducts(bool value);
    // Picking lists: the size matrix sorted by shelf instead of product.
    bool PackingListSortByLocation = false;

    std::function<void(TfrmPrintJob* sender)> BeforeOrdrePrint;
    TPrintProgress OnPrintProgress;

    void Execute();
    const QStringList& GetLog() const { return FLog; }
    // The orders of the last run that got their document, in the order they were processed.
    const QList<int>& DocumentOrders() const { return FDocumentOrders; }
    // The workstation print settings of a form, shown or only prepared.
    void FormularUtskrift(int Fo_ID, bool ShowWindow);
    // The datasets layouts read, by their names, and a layout prepared with them over the
    // first order of the selection (a preview of a layout being designed).
    QList<TDataSet*> LayoutDataSets() const;
    // "Redigere formularer...": the print-form register, modal, with this job as its opener.
    void EditForms(QWidget* parent = nullptr);
    ostrel::report::TReportDocument PrepareLayout(const ostrel::report::TReportLayout& layout);

    // The engine's datasets, by the names layouts use.
    TDataSet* qryOrdre = nullptr;
    TDataSet* qryOrdrelinje = nullptr;
    TDataSet* qryTotal = nullptr;
    TDataSet* qryMva = nullptr;
    TDataSet* qryVaredimensjoner = nullptr;
    TDataSet* qryOrdreAdresse = nullptr;
    TDataSet* qryFakturaAdresse = nullptr;
    TDataSet* qryLeveringsadresse = nullptr;
    TDataSet* qryOrdreTransportoer = nullptr;
    TDataSet* qryFormular = nullptr;
    TDataSet* qryEpostProfil = nullptr;
    TDataSet* qryEDIserver = nullptr;
    // The size matrix of the current order (printjobmatrix.h), built for each order when the
    // settings ask for matrices on print forms.
    TDataSet* memOrdreLinjerMatrise = nullptr;

    // The e2b datasets of one invoice (WriteE2bFile); they stay open after the call.
    TDataSet* qryE2bProfil = nullptr;
    TDataSet* qryE2bFaktura = nullptr;
    TDataSet* qryE2bFakturalinje = nullptr;
    TDataSet* qryE2bFakturasum = nullptr;
    TDataSet* qryE2bFakturaMvaSum = nullptr;
    TDataSet* qryE2bFakturaRef = nullptr;

    // Writes the e2b file of the order's invoice into E2BNets/TilNets/ and a copy into
    // E2BNets/TilNetsBackup/ (under OutputDir, else the application folder). Returns the
    // outgoing file's name, or empty when no document was built. Failures are reported and
    // logged, never raised; during Execute they also go into the run's error summary.
    QString WriteE2bFile(int orderId);
    // Whether the delivered total of the order and the orders under it is covered, to 0.50,
    // by their authorised payments.
    bool IsInvoicePaid(int orderId);

    // The time the batch file names carry; now when not set (tests set it).
    QDateTime BatchTime;
    // The clock of the e2b timestamps; now when not set (tests set it).
    std::function<QDateTime()> E2bClock;
    // An explicit test print of e2b files: they carry the test status 53, which the e-invoice
    // operator does not deliver. Production files carry the invoice's own status.
    bool E2bTestOnly = false;

    // File forms: the printer name of Edisoft records and the shipping service's label printer.
    QString EdisoftPrinterName;
    int CargonizerPrinterId = 0;
    // The clock of forwarder bookings (interchange times, booking file names) and the four
    // letters of an interchange reference; now and random when not set (tests set them).
    std::function<QDateTime()> BookingClock;
    std::function<QString()> ReferenceLetters;
    // The writers of Edisoft records, made on first use; their records gather over every run
    // of this engine.
    ostrel::documents::TEdiSoft& GetEdisoft();
    ostrel::documents::TEdiSoft& GetEdisoftReturn();

private:
    struct TRun;
    void ApplyWhere(TDataSet* query, const QString& condition, const QVariantHash& params);
    void ProcessOrder(TRun& run);
    void ExportPickList(int orderId);
    void ChooseFormsManually();
    void OpenFormQuery(const QVariant& orderId);
    // Renders the current form; whether a document came of it (paper, preview or a file).
    bool PrintDocument(TRun& run);
    void PrepareEngine(ostrel::report::TReportEngine& engine);
    QString ExportDocument(const QString& baseName, ostrel::documents::TOstrelInvoiceExportFormats format,
                           const ostrel::report::TReportDocument& document, int orderId);
    void AddToDocumentArchive(int orderId, const QStringList& files);
    void UploadFiles(const QStringList& files);
    // Mails the rendered files by the order's e-mail profile: over SMTP without a window, or in
    // the e-mail dialog when the profile asks for it or no recipient is known.
    void MailDocument(TRun& run, int orderId, const QString& recipient, const QStringList& attachments);
    // A box, or a run-log line when Silent.
    void Report(int kind, const QString& text);
    QString OrderText(const QString& field) const;
    void WriteBatchFiles(TRun& run);
    // The e2b file of the current invoice unless it is paid in cash or in full; its name
    // when one was made. Failures go into the run's error summary.
    QString E2bFileOfInvoice(TRun& run, int orderId);
    // A failed e2b file: reported like the engine's other errors and kept for the summary.
    void E2bFailed(const QString& text);
    // The current form is a file form: its writer adds the order's record to the run's lists,
    // the warehouse system's table or the shipping service.
    void WriteFileForm(TRun& run);
    ostrel::documents::TFileFormOrder FileFormOrder() const;
    // Books one consignment of the order with the shipping service, which stores its package
    // numbers and has its labels printed (an answer whose packages cannot be read is logged
    // and stores nothing); request and answer are kept in "Cargonizer/".
    void SendCargonizerConsignment(const ostrel::documents::TFileFormOrder& order, bool isReturn);
    QDateTime BookingNow() const;
    // FoU_SkriverNavn of the form's workstation setting; empty without one.
    QString WorkstationPrinterName(int foId) const;

    TPrintJobType FPrintJobType = TPrintJobType::pjtOrdrebekreftelse;
    QString FCurrentFotId;
    QString FWhereClause, FWhereClauseLinje;
    QString FOrdreSql, FLinjeSql;
    bool FExcludeNonProduced = false;
    bool FIncludeStandardTerms = false;
    bool FManualFormSelection = false;
    bool FChooseForms = false;  // the choice dialog is shown for the next order
    QString FRulesFormSql;      // the form query by the rules
    QList<int> FManualFormIds;  // the forms chosen by hand, while the form query holds them
    QStringList FLog;
    QList<int> FDocumentOrders;
    QStringList FE2bErrors;     // e2b failures of the current order, for the run's summary
    std::unique_ptr<TfrmDocumentInfo> FDocumentInfo;
    std::unique_ptr<ostrel::documents::TEdiSoft> FEdisoft, FEdisoftReturn;
};
