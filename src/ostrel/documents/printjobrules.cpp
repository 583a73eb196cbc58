/*
 * Holds the decisions of a print job as functions that touch no database, disk or printer; Include
 * alone changes an argument of its caller. The SQL helpers work line by line, so the line breaks
 * of a query are part of their input. PlanDocument is the centre: it turns the facts of one
 * document into flags, formats and a recipient, and its later steps build on flags set by earlier
 * ones. File names are built in steps: RenderFolder gives the folder, RenderBaseName a ".temp"
 * name in it, and ExportFileName the name for one format.
 */
#include "printjobrules.h"

#include "core/utilities.h"

#include <QFileInfo>
#include <QPrinter>
#include <QRegularExpression>
#include <algorithm>

namespace ostrel::documents {

// The codes are indexed by the enum's ordinal, so both lists must keep the same order and length;
// pjtTilbud is 8 and gives "OTI". A new job type needs its code at the same position.
QString FormTypeCode(TPrintJobType type)
{
    static const char* const codes[] = {"OBK", "OPL", "OPE", "OPS", "OIF", "OEF", "OPF", "BST", "OTI", "SPL"};
    return QString::fromLatin1(codes[int(type)]);
}

bool IsInvoiceJob(TPrintJobType type)
{
    return type == TPrintJobType::pjtInternfaktura || type == TPrintJobType::pjtEksternfaktura
        || type == TPrintJobType::pjtPostordrefaktura;
}

// The set is a plain list, so uniqueness and ordinal order hold only when formats are added
// through here.
void Include(TSetOfOstrelInvoiceExportFormats& set, TOstrelInvoiceExportFormats format)
{
    if (set.contains(format))
        return;
    set.append(format);
    std::sort(set.begin(), set.end());
}

// Trimming serves the tests only; the text itself is kept with its blanks. "x=1" becomes "AND
// x=1", and " and x=1" comes back unchanged.
std::optional<QString> StoredCondition(const QString& value)
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.left(3).toUpper() != QLatin1String("AND"))
        return QStringLiteral("AND ") + value;
    return value;
}

namespace {
const QString kCustomMarker = QStringLiteral("/* CUSTOM */");
}

QString PlaceCondition(const QString& sql, const QString& condition)
{
    QStringList lines = sql.split(QLatin1Char('\n'));
    for (int i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(kCustomMarker, Qt::CaseInsensitive)) {
            // The marker is written back so that a later call finds the line again and replaces
            // the earlier condition instead of adding to it. Anything else that stood on the line
            // is lost.
            lines[i] = kCustomMarker + condition;
            return lines.join(QLatin1Char('\n'));
        }
    lines.last() = kCustomMarker + condition;
    return lines.join(QLatin1Char('\n'));
}

// Whole lines are swapped, so the clause must bring its own ORDER BY words, and other SQL sharing
// a line with the old one goes with it.
QString PlaceOrderBy(const QString& sql, const QString& orderClause)
{
    if (orderClause.isEmpty())
        return sql;
    QStringList lines = sql.split(QLatin1Char('\n'));
    bool found = false;
    for (QString& line : lines)
        if (line.contains(QLatin1String("ORDER BY"), Qt::CaseInsensitive)) {
            line = orderClause;
            found = true;
        }
    if (!found)
        lines.append(orderClause);
    return lines.join(QLatin1Char('\n'));
}

// The folder is joined as it stands and must already end in a separator, as OutputFolder's result
// does. User op1 on 5 March 2024 at 14:07:09 gives op1050324140709.txt.
TBatchFileNames BatchFileNames(const QString& folder, const QString& userName, const QDateTime& now)
{
    const QString base = folder + userName + now.toString(QStringLiteral("ddMMyyHHmmss"));
    return {base + QStringLiteral(".txt"), base + QStringLiteral("_retur.txt")};
}

QString OutputFolder(const QString& outputDir, const QString& applicationFolder)
{
    const QString folder = outputDir.isEmpty() ? applicationFolder : outputDir;
    return folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')) ? folder : folder + QLatin1Char('/');
}

QString ProducedLinesCondition(const QString& lineCondition)
{
    return lineCondition + QStringLiteral(" and ( p_ikkeprodusert is null or p_ikkeprodusert=0)");
}

// "Or_ID:6, Ku_ID" gives Or_ID and Ku_ID. Blanks separate items too, so none may stand between a
// colon and the text after it. An item that starts with a colon has no name and is dropped.
QStringList OcrFieldNames(const QString& ocrFelter)
{
    QStringList names;
    for (const QString& item : ocrFelter.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        const QString name = item.section(QLatin1Char(':'), 0, 0);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

// One place is kept for the check digit: "12345" with length 8 is padded to 0012345, and the digit
// computed over those seven makes the eighth.
QString BuildZod(const QString& digits, int lengthInclCheck)
{
    const QString padded = PadText(digits, QLatin1Char('0'), lengthInclCheck - 1, false, Qt::AlignRight);
    return padded + GetMod10CheckDigit(padded);
}

// Invoice 1234 of a type 2 customer gives 0001 00001234 00049000 without the blanks, 20 digits
// before the check digit.
QString ZodVismaGlobal(qint64 invoiceNo, int customerType, qint64 customerId)
{
    const auto pad8 = [](qint64 v) { return PadText(QString::number(v), QLatin1Char('0'), 8, false, Qt::AlignRight); };
    const QString text = QStringLiteral("0001") + pad8(invoiceNo) + (customerType == 2 ? pad8(49000) : pad8(customerId));
    return text + GetMod11CheckDigit(text);
}

// The giro font is tested first, so without one even a zero amount gives a blank. Rounding to two
// decimals comes before the integer division, which then has only zeros to cut: 12.34 becomes
// 1234.
QString BelopModulus10(TCurrency amount, bool giroFont)
{
    if (!giroFont)
        return QStringLiteral(" ");
    if (amount <= TCurrency())
        return GetMod10CheckDigit(QStringLiteral("0"));
    // Hundredths as digits; the check digit skips no digit of them.
    const qint64 hundredths = amount.Rounded(2).Scaled() / (TCurrency::Scale / 100);
    return GetMod10CheckDigit(QString::number(hundredths));
}

// Each round searches from the front again, so placeholders inside an inserted value are filled as
// well. A "]" ahead of the first "[" ends the replacing, just as a missing bracket does.
QString ReplaceFieldPlaceholders(const QString& text,
                                 const std::function<std::optional<QString>(const QString& field)>& fieldText)
{
    QString result = text;
    for (;;) {
        const int open = result.indexOf(QLatin1Char('['));
        const int close = result.indexOf(QLatin1Char(']'));
        if (open < 0 || close < open)
            return result;
        const QString name = result.mid(open + 1, close - open - 1);
        const std::optional<QString> value = fieldText(name);
        if (!value)
            return result;
        result.replace(QLatin1Char('[') + name + QLatin1Char(']'), *value);
    }
}

// The order of the steps matters: mail and EDI wishes first, then the manual recipient that
// overrides them, then the formats, recipient and paper that depend on both.
TDocumentPlan PlanDocument(const TDocumentFacts& f)
{
    using F = TOstrelInvoiceExportFormats;
    TDocumentPlan p;
    p.MailTheDocument = f.MailTheDocument;
    const bool printOrPreview = f.DefaultPreview || f.DefaultPrint;
    const bool invoice = IsInvoiceJob(f.Job);
    const auto has = [](const QString& s) { return !s.isEmpty(); };
    if (!printOrPreview) {
        // The mask 7 covers PDF, XML and CSV, so a customer with e2b alone (8) gets no mail by
        // this rule. The first branch that holds wins. The order's own packing slip address is
        // tested without regard to job type or profile, so it also counts for an invoice that
        // failed the first test.
        if (invoice && has(f.InvoiceAddress) && f.ProfileEpost && (f.InvoiceFormats & 7) > 0)
            p.MailWanted = true;
        else if (f.Job == TPrintJobType::pjtPakkseddel && has(f.PackingSlipAddress) && f.ProfileEpost
                 && (f.PackingSlipFormats & 7) > 0)
            p.MailWanted = true;
        else if (has(f.OrderPackingSlipAddress))
            p.MailWanted = true;
        else if (f.Job == TPrintJobType::pjtOrdrebekreftelse && has(f.ConfirmationAddress) && f.ProfileEpost
                 && (f.ConfirmationFormats & 7) > 0)
            p.MailWanted = true;
        else if (f.Job == TPrintJobType::pjtPlukklisteksternlager && !f.SupplierAddressNull && f.HasProfile)
            p.MailWanted = f.ProfileEpost;
        // An EDI server row is enough for any job type; the e2b bit counts for invoices only.
        p.EdiWanted = f.HasEdiServer || ((f.InvoiceFormats & 8) && invoice);
    }
    // A recipient entered by hand turns mail on and EDI off, also for a print or preview, though
    // SendMail below still stays false for those.
    if (f.HasManualSettings && has(f.ManualRecipient)) {
        p.MailTheDocument = true;
        p.MailWanted = true;
        p.EdiWanted = false;
    }

    p.RenderFiles = p.MailTheDocument || f.RenderToFileOnly || p.EdiWanted || p.MailWanted || invoice;
    if (p.RenderFiles) {
        const auto add = [&p](F format, bool attach) { p.Renders.append({format, attach}); };
        if (f.RenderToFileOnly) {
            for (F format : f.ExportFormats)
                if (format != F::efe2b)
                    add(format, true);
        } else if (invoice && !printOrPreview) {
            // An invoice always gets its PDF here; bit 1 only decides whether it is attached.
            // Formats 6 render an unattached PDF and attach the XML and CSV.
            add(F::efPDF, f.InvoiceFormats & 1);
            if (f.InvoiceFormats & 2)
                add(F::efXML, true);
            if (f.InvoiceFormats & 4)
                add(F::efCSV, true);
        } else if (f.Job == TPrintJobType::pjtPakkseddel && !printOrPreview) {
            // A mailed slip gets a PDF even when the customer's formats lack it: formats 2 with an
            // address on the order render PDF and XML.
            if ((f.PackingSlipFormats & 1) || p.MailTheDocument || has(f.OrderPackingSlipAddress))
                add(F::efPDF, true);
            if (f.PackingSlipFormats & 2)
                add(F::efXML, true);
            if (f.PackingSlipFormats & 4)
                add(F::efCSV, true);
        } else if (f.Job == TPrintJobType::pjtOrdrebekreftelse && !printOrPreview) {
            if ((f.ConfirmationFormats & 1) || p.MailTheDocument)
                add(F::efPDF, true);
            if (f.ConfirmationFormats & 2)
                add(F::efXML, true);
            if (f.ConfirmationFormats & 4)
                add(F::efCSV, true);
        } else if (f.Job == TPrintJobType::pjtPlukklisteksternlager && !printOrPreview) {
            if (p.MailTheDocument || p.MailWanted)
                add(F::efPDF, true);
        } else {
            // Prints and previews of all job types end up here unless they are file-only. The
            // empty list still becomes PDF and is flagged for them, but nothing is rendered to
            // file.
            TSetOfOstrelInvoiceExportFormats formats = f.ExportFormats;
            if (formats.isEmpty()) {
                formats = {F::efPDF};
                p.ExportFormatsBecamePdf = true;
            }
            if (!printOrPreview)
                for (F format : formats)
                    if (format != F::efe2b)
                        add(format, true);
        }
    }

    if (!f.RenderToFileOnly) {
        if (invoice)
            p.Recipient = f.InvoiceAddress.trimmed().isEmpty() ? f.CustomerAddress : f.InvoiceAddress;
        else if (f.Job == TPrintJobType::pjtPakkseddel) {
            // The order's address is added to the customer's, not put in its place; the semicolon
            // appears only when both are filled.
            p.Recipient = f.PackingSlipAddress;
            if (has(f.OrderPackingSlipAddress))
                p.Recipient += (p.Recipient.isEmpty() ? QString() : QStringLiteral(";")) + f.OrderPackingSlipAddress;
        } else if (f.Job == TPrintJobType::pjtOrdrebekreftelse)
            p.Recipient = f.ConfirmationAddress;
        else if (f.Job == TPrintJobType::pjtPlukklisteksternlager)
            p.Recipient = f.SupplierAddress;
        if (has(f.ManualRecipient))
            p.Recipient = f.ManualRecipient;
    }

    // The numbers are ordinals of TPrintJobType, so inserting or moving a job type changes which
    // jobs send mail. Left out are pjtPlukkliste (1) and those from pjtBestilling (7) on.
    const int job = int(f.Job);
    p.SendMail = (job == 0 || (job >= 2 && job <= 6)) && !f.RenderToFileOnly && !printOrPreview;
    p.E2bFile = invoice && !printOrPreview && (f.InvoiceFormats & 8) && !f.RenderToFileOnly;
    p.UploadToEdi = p.EdiWanted && !f.RenderToFileOnly && !printOrPreview;

    // File-only and EDI documents get no paper unless a print was asked for, so a file-only
    // preview shows nothing. A preview then stands whatever the mail settings say. Otherwise a
    // mailed document is printed only if the profile or DefaultPrint wants it.
    p.Paper = !((f.RenderToFileOnly || p.EdiWanted) && !f.DefaultPrint);
    if (p.Paper) {
        p.Preview = f.DefaultPreview;
        if (!p.Preview)
            p.Paper = !p.MailWanted || f.ProfilePrint || f.DefaultPrint;
    }
    return p;
}

QString RenderFolder(const QString& invoicePath, const QString& privateFolder)
{
    return invoicePath.isEmpty() ? privateFolder : OutputFolder(invoicePath, {});
}

QString PrivateInvoiceFolderName(const QString& base, const QString& host, int port, const QString& database,
                                 const QString& login)
{
    // Each part filtered on its own and joined with "_", which the filter keeps: a part cannot
    // reach into another folder.
    QStringList parts;
    // The filter leaves backslashes in place, so they are replaced here to keep each part a single
    // folder name. An empty host, port 5432, database salg and login op1 give lokal_5432_salg_op1.
    for (const QString& part : {host.isEmpty() ? QStringLiteral("lokal") : host, QString::number(port), database, login})
        parts << FilterPathChars(part).replace(QLatin1Char('\\'), QLatin1Char('-'));
    return OutputFolder(base, {}) + QStringLiteral("InvoiceExport/") + parts.join(QLatin1Char('_')) + QLatin1Char('/');
}

QString RenderBaseName(const QString& folder, const std::optional<QString>& prefix, TPrintJobType job, int orderId,
                       std::optional<int> invoiceNo)
{
    // The first four job types and offers use the order number even when an invoice exists.
    // Testing invoiceNo here also guards the dereference below. Prefix A and order 123 give
    // A_000123.temp, an empty prefix _000123.temp.
    const bool byOrder = int(job) <= 3 || job == TPrintJobType::pjtTilbud || !invoiceNo;
    const QString name = prefix ? *prefix + QLatin1Char('_') : QString();
    return folder + name + QStringLiteral("%1.temp").arg(byOrder ? orderId : *invoiceNo, 6, 10, QLatin1Char('0'));
}

QString ExportFileName(const QString& baseName, TOstrelInvoiceExportFormats format)
{
    const QFileInfo base(baseName);
    switch (format) {
    case TOstrelInvoiceExportFormats::efXML:
        return base.path() + QStringLiteral("/Invoice ") + base.completeBaseName() + QStringLiteral(".xml");
    case TOstrelInvoiceExportFormats::efCSV: return base.path() + QLatin1Char('/') + base.completeBaseName() + QStringLiteral(".csv");
    default: return base.path() + QLatin1Char('/') + base.completeBaseName() + QStringLiteral(".pdf");
    }
}

// Zero and negative counts mean not set: job 0 with setting 3 prints 3, job 2 with setting 3
// prints 2, and 0 with 0 prints 1.
int PrintCopies(int jobCopies, int settingCopies)
{
    return jobCopies < 1 && settingCopies > 0 ? settingCopies : (jobCopies > 0 ? jobCopies : 1);
}

std::optional<int> PaperSourceOfBin(const QString& bin)
{
    // The stored names run one ahead of QPrinter::PaperSource ("Upper" is OnlyOne); "Last" is the
    // form source.
    static const QStringList names = {
        QStringLiteral("First"),    QStringLiteral("Upper"),       QStringLiteral("Lower"),       QStringLiteral("Middle"),
        QStringLiteral("Manual"),   QStringLiteral("Envelope"),    QStringLiteral("EnvManual"),   QStringLiteral("Auto"),
        QStringLiteral("Tractor"),  QStringLiteral("SmallFormat"), QStringLiteral("LargeFormat"), QStringLiteral("LargeCapacity"),
        QStringLiteral("Cassette"), QStringLiteral("Last")};
    const int index = names.indexOf(bin);
    // Index -1 is an unknown name (the match is case-sensitive), 0 is "First" and 7 is "Auto".
    // "Lower" at index 2 gives 1, QPrinter::Lower. The list's order is therefore part of the
    // mapping.
    if (index <= 0 || index == 7)
        return std::nullopt;
    return index == 13 ? int(QPrinter::FormSource) : index - 1;
}

// Only names are built; the folders are not created here, and the given folder must end in a
// separator.
TE2bFiles E2bFiles(const QString& folder, qint64 invoiceNo)
{
    TE2bFiles f;
    f.OutDir = folder + QStringLiteral("E2BNets/TilNets/");
    f.BackupDir = folder + QStringLiteral("E2BNets/TilNetsBackup/");
    const QString name = QStringLiteral("PRODEFAKTB2B_%1_e2b.xml").arg(invoiceNo);
    f.Outgoing = f.OutDir + name;
    f.Backup = f.BackupDir + name;
    return f;
}

QByteArray E2bFileBytes(QString xml)
{
    // All line breaks are first brought to a single LF, so that the expansion to CR LF further
    // down cannot double a CR already there. "a", CR LF, "b" ends as "a", CR LF, "b", CR LF; an
    // empty text ends as one line break after the mark.
    xml.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    xml.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    xml.replace(QStringLiteral("Invoice xmlns=\"\""), QStringLiteral("Invoice"));
    if (!xml.endsWith(QLatin1Char('\n')))
        xml += QLatin1Char('\n');
    xml.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    // The byte-order mark is put before the encoded bytes, so the text passed in should not carry
    // one of its own.
    return QByteArrayLiteral("\xEF\xBB\xBF") + xml.toUtf8();
}

} // namespace ostrel::documents
