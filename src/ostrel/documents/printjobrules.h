// The rules of the print-job engine as plain values in and out: job types and their
// print-form codes, where the callers' conditions and sort orders go in the engine's SQL, the
// batch file names, the payment references of the order query, the placeholders of e-mail
// texts, what one document of an order is rendered to (files, mail, EDI, paper), the names of
// the files, the copies and paper bin of a print, and the bytes of an e2b file.
#pragma once

#include "core/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ostrel::documents {

// The job types, in the order of the print dialog's job chooser.
enum class TPrintJobType {
    pjtOrdrebekreftelse,
    pjtPlukkliste,
    pjtPlukklisteksternlager,
    pjtPakkseddel,
    pjtInternfaktura,
    pjtEksternfaktura,
    pjtPostordrefaktura,
    pjtBestilling,
    pjtTilbud,
    pjtSamlePlukkliste,
};

// The print-form type code of a job ("OBK", "OPL", ...).
QString FormTypeCode(TPrintJobType type);
bool IsInvoiceJob(TPrintJobType type);

// Document file formats; the ordinal n is bit 2^n of a customer's dispatch-format column.
enum class TOstrelInvoiceExportFormats { efPDF, efXML, efCSV, efe2b };
using TSetOfOstrelInvoiceExportFormats = QList<TOstrelInvoiceExportFormats>; // kept in ordinal order
void Include(TSetOfOstrelInvoiceExportFormats& set, TOstrelInvoiceExportFormats format);

// A condition as stored: nothing for a text that is blank (an earlier one stays), else the
// text with "AND " in front unless it begins with AND.
std::optional<QString> StoredCondition(const QString& value);
// The SQL with its last line holding "/* CUSTOM */" (any case) replaced by the marker and the
// condition; without a marker line, the last line is replaced.
QString PlaceCondition(const QString& sql, const QString& condition);
// Every line holding "ORDER BY" (any case) replaced by the clause, or the clause appended as
// the last line when none does; an empty clause changes nothing.
QString PlaceOrderBy(const QString& sql, const QString& orderClause);

// The batch record file and its return file: <folder><user><ddMMyyhhmmss>.txt and _retur.txt.
struct TBatchFileNames {
    QString Batch;
    QString Return;
};
TBatchFileNames BatchFileNames(const QString& folder, const QString& userName, const QDateTime& now);
// The folder of the engine's files: the output folder, else the application's, ending in a
// separator.
QString OutputFolder(const QString& outputDir, const QString& applicationFolder);
// The condition of the order lines that leaves out products not produced.
QString ProducedLinesCondition(const QString& lineCondition);

// --- payment references of the order query -------------------------------------------------

// The field names of In_OCRFelter: commas and blanks separate; an item's text from ":" on is dropped.
QStringList OcrFieldNames(const QString& ocrFelter);
// The joined field texts left-padded with "0" to length-1 and their MOD10 check digit.
QString BuildZod(const QString& digits, int lengthInclCheck);
// "0001", the invoice number and (for internet customers, type 2) "49000" or else the
// customer, each padded to 8 digits, and the MOD11 check digit.
QString ZodVismaGlobal(qint64 invoiceNo, int customerType, qint64 customerId);
// The MOD10 check digit of an amount in hundredths; a blank without a giro font; "0" for
// amounts of 0 or less.
QString BelopModulus10(TCurrency amount, bool giroFont);

// The text with "[Field]" placeholders filled: the first name between "[" and "]" that
// fieldText knows is replaced everywhere and the search starts again; the first name it does
// not know (nullopt) ends the replacing.
QString ReplaceFieldPlaceholders(const QString& text,
                                 const std::function<std::optional<QString>(const QString& field)>& fieldText);

// --- one document of an order ----------------------------------------------------------------

// What the job, the order, its customer and the e-mail profile say about one document.
struct TDocumentFacts {
    TPrintJobType Job = TPrintJobType::pjtOrdrebekreftelse;
    bool DefaultPreview = false;
    bool DefaultPrint = false;
    bool MailTheDocument = false;
    bool RenderToFileOnly = false;
    TSetOfOstrelInvoiceExportFormats ExportFormats;
    QString ManualRecipient;      // ManualSettings' EmailReceipient
    bool HasManualSettings = false;
    QString InvoiceAddress;       // Kunde_Ku_epost_faktura
    QString CustomerAddress;      // Kunde_Ku_Epost
    QString PackingSlipAddress;   // Kunde_Ku_Epost_Pakkseddel
    QString OrderPackingSlipAddress; // Or_Epost_Pakkseddel
    QString ConfirmationAddress;  // Ku_Epost_Ordrebekreftelse
    QString SupplierAddress;      // Le_Email
    bool SupplierAddressNull = true;
    int InvoiceFormats = 0;       // bit set 1 PDF, 2 XML, 4 CSV, 8 e2b
    int PackingSlipFormats = 0;
    int ConfirmationFormats = 0;
    bool HasProfile = false;      // the e-mail profile query found a row
    bool ProfileEpost = false;    // Epp_Epost
    bool ProfilePrint = false;    // Epp_Utskrift
    bool HasEdiServer = false;    // the customer's EDI server row exists
};

struct TDocumentPlan {
    bool MailWanted = false;
    bool EdiWanted = false;
    bool MailTheDocument = false; // the engine's flag after manual settings
    bool RenderFiles = false;
    // Formats rendered, in order, and whether each is attached to the mail.
    struct TRender {
        TOstrelInvoiceExportFormats Format;
        bool Attach;
    };
    QList<TRender> Renders;
    bool ExportFormatsBecamePdf = false; // an empty ExportFormats became efPDF on the engine
    QString Recipient;
    bool SendMail = false;  // the job sends mail at all (types 0, 2 to 6; not file-only, print or preview)
    bool Paper = false;     // printed or previewed
    bool Preview = false;
    // The e2b file of an invoice whose customer's formats hold it, unless previewed, printed or
    // rendered to files only.
    bool E2bFile = false;
    // The files go to the customer's EDI server (when the order names one), unless previewed,
    // printed or rendered to files only.
    bool UploadToEdi = false;
};
TDocumentPlan PlanDocument(const TDocumentFacts& facts);

// The folder documents are rendered to: the invoice path setting, else the user's own folder.
QString RenderFolder(const QString& invoicePath, const QString& privateFolder);
// The user's own folder of rendered documents under base (the user's data folder): one folder
// per database server, port, database and login, so that no two of them share a file name.
QString PrivateInvoiceFolderName(const QString& base, const QString& host, int port, const QString& database,
                                 const QString& login);
// The ".temp" base name of an order's rendered files in the folder: "<prefix>_" when the order
// has the prefix field (even empty), then the order number (order confirmations, picking lists, packing slips and offers,
// and orders without an invoice) or else the invoice number, in six digits at least.
QString RenderBaseName(const QString& folder, const std::optional<QString>& prefix, TPrintJobType job, int orderId,
                       std::optional<int> invoiceNo);
// The file of one format beside the base: the base's name with ".csv" or ".pdf"; the XML
// invoice is not made and names "Invoice <name>.xml".
QString ExportFileName(const QString& baseName, TOstrelInvoiceExportFormats format);

// The copies of a print: the job's when it asks for any, else the workstation setting's, else one.
int PrintCopies(int jobCopies, int settingCopies);
// The paper source (QPrinter::PaperSource) of a bin name the workstation settings store;
// nothing for the first and "Auto" (the printer's choice) and names it does not know.
std::optional<int> PaperSourceOfBin(const QString& bin);

// The outgoing e2b file of an invoice, E2BNets/TilNets/PRODEFAKTB2B_<invoice>_e2b.xml in the
// folder, and its copy in E2BNets/TilNetsBackup/.
struct TE2bFiles {
    QString OutDir, BackupDir;
    QString Outgoing, Backup;
};
TE2bFiles E2bFiles(const QString& folder, qint64 invoiceNo);

// --- e2b files -------------------------------------------------------------------------------

// The bytes of an e2b file from the builder's text: CR LF line breaks with one after the last
// line, no empty namespace declaration on an Invoice element, UTF-8 with a byte-order mark.
QByteArray E2bFileBytes(QString xml);

} // namespace ostrel::documents
