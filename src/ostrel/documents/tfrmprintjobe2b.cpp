// The print-job engine's e2b files: the e2b invoice of an order written to the outgoing folder
// with a backup copy, unless the invoice is paid in cash or in full.
#include "tfrmprintjob.h"

#include "fileforms.h"
#include "printjobrun.h"

#include "einvoice/e2bdocument.h"
#include "core/applicationpath.h"
#include "core/currency.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"

#include <QDir>

using namespace ostrel::documents;

// Works on the current rows of qryOrdre and qryTotal, so both must already stand on the order that
// orderId names. An empty result does not by itself mean failure: skipped invoices return the
// same, and only what WriteE2bFile left in FE2bErrors reaches run.Errors.
QString TfrmPrintJob::E2bFileOfInvoice(TRun& run, int orderId)
{
    const int invoiceNo = qryOrdre->FieldByName(QStringLiteral("Or_Fakturanummer"))->AsInteger();
    if (qryOrdre->FieldByName(QStringLiteral("DagerKreditt"))->AsInteger() == 0) {
        Logger().LogDebug(QStringLiteral("Lager ikke e2b-fil for faktura {InvoiceNo} fordi ordren betales kontant"), {invoiceNo});
        return {};
    }
    // The second test keeps credits and zero invoices in: with a delivered total of 0 or -500 the
    // file is still made, whatever IsInvoicePaid answers. Only a positive total that is covered by
    // payments is skipped.
    if (IsInvoicePaid(orderId) && qryTotal->FieldByName(QStringLiteral("SumLevertInklMva"))->AsCurrency() > TCurrency()) {
        Logger().LogDebug(QStringLiteral("Lager ikke e2b-fil for faktura {InvoiceNo} fordi ordren er fullt ut betalt"), {invoiceNo});
        return {};
    }
    // The list is a member shared with WriteE2bFile, which callers may also use directly. Emptying
    // it first keeps an earlier invoice's failures from being listed under this order.
    FE2bErrors.clear();
    const QString file = WriteE2bFile(orderId);
    for (const QString& error : std::as_const(FE2bErrors))
        run.Errors += QStringLiteral("Ordre %1: %2").arg(orderId).arg(error) + QLatin1Char('\r');
    FE2bErrors.clear();
    return file;
}

// Works in two stages: the document is built whole in memory, then the same bytes go to two files,
// each in its own try. An exception while building ends the method before either save.
QString TfrmPrintJob::WriteE2bFile(int orderId)
{
    QString result;
    // Reopened on every call, so a profile changed since the previous invoice takes effect.
    qryE2bProfil->Close();
    qryE2bProfil->Open();
    if (qryE2bProfil->IsEmpty()) {
        if (!Silent)
            ShowWarning(QStringLiteral("Det lages ikke e2b faktura av faktura %1, fordi ediprofilen med Edp_Id=e2b mangler")
                            .arg(OrderText(QStringLiteral("Or_Fakturanummer"))));
        return result;
    }
    Te2bDocument e2b;
    // Declared outside the try because the catch and the save steps need them. If building fails
    // before the invoice is read, invoiceNo is still empty in the log line.
    QString outgoing, backup, invoiceNo;
    try {
        e2b.SetInterchangeId(qryE2bProfil->FieldByName(QStringLiteral("Edp_Adresse1"))->AsString().trimmed());
        // All five queries select by the same Or_ID. Each is closed before the parameter changes,
        // since an open one would go on showing the previous invoice's rows.
        for (TDataSet* d : {qryE2bFaktura, qryE2bFakturalinje, qryE2bFakturasum, qryE2bFakturaMvaSum, qryE2bFakturaRef}) {
            d->Close();
            d->ParamByName(QStringLiteral("Or_ID")).SetValue(orderId);
            d->Open();
        }
        // Thrown only to reach the catch below, so an order without an invoice is reported like
        // any other build failure and nothing escapes to the caller.
        if (qryE2bFaktura->IsEmpty())
            throw Exception(QStringLiteral("Ordre %1 har ingen faktura").arg(orderId));
        invoiceNo = qryE2bFaktura->FieldByName(QStringLiteral("InvoiceNumber"))->AsString();
        e2b.SetDatasetInvoice(qryE2bFaktura);
        e2b.SetDatasetInvoiceDetails(qryE2bFakturalinje);
        e2b.SetDatasetInvoiceTotals(qryE2bFakturasum);
        e2b.SetDatasetInvoiceVatTotals(qryE2bFakturaMvaSum);
        e2b.SetDatasetPreferences(qryE2bProfil);
        e2b.SetDatasetInvoiceRef(qryE2bFakturaRef);
        const QString folder = OutputFolder(OutputDir, GetApplicationFolder());
        e2b.SetPdfDirectory(folder);
        e2b.SetXmlDirectory(folder);
        e2b.SetZipDirectory(folder);
        e2b.SetTestOnly(E2bTestOnly);
        e2b.SetUseMessageHeader(false);
        if (E2bClock)
            e2b.SetClock(E2bClock);
        const TE2bFiles files = E2bFiles(folder, qryE2bFaktura->FieldByName(QStringLiteral("InvoiceNumber"))->AsLargeInt());
        // A folder that already exists is no error for mkpath; one that cannot be made shows up as
        // a failed save further down.
        QDir().mkpath(files.OutDir);
        QDir().mkpath(files.BackupDir);
        outgoing = files.Outgoing;
        backup = files.Backup;
        e2b.Generate();
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        Logger().LogError(e, QStringLiteral("En feil oppstod ved lagring av e2b-xml fil for faktura {InvoiceNo}, errormessage: {ErrorMessage}"),
                          {invoiceNo, message});
        E2bFailed(QStringLiteral("En feil oppstod ved oppretting av dokumentet: %1").arg(message));
        return result;
    }
    const QByteArray bytes = E2bFileBytes(e2b.XML());
    // An earlier file of the same name is not this invoice's file when the write failed.
    bool written = false;
    try {
        // Replaced at once or left as it was: a failed write never leaves half a file.
        SaveFileAtOnce(outgoing, bytes);
        written = true;
        Logger().LogInformation(QStringLiteral("e2b-xml-filen {FileName} ble opprettet for fakturanr. {InvoiceNo}"), {outgoing, invoiceNo});
    } catch (const std::exception& e) {
        const QString message = ExceptionMessage(e);
        E2bFailed(QStringLiteral("En feil oppstod ved lagring av dokumentet (%1): %2").arg(outgoing, message));
        Logger().LogWarning(QStringLiteral("En feil oppstod ved lagring av e2b-xml filen {Filename}, error: {ErrorMessage}"),
                            {outgoing, message});
    }
    // Tried even when the outgoing file failed, so a backup can exist alone. A failure here is
    // only logged: it changes neither the result nor the run's errors.
    try {
        SaveFileAtOnce(backup, bytes);
    } catch (const std::exception& e) {
        Logger().LogError(e, QStringLiteral("En feil oppstod ved lagring av e2b-xml filen {Filename} til backup-katalogen, error: {ErrorMessage}"),
                          {backup, ExceptionMessage(e)});
    }
    // The name is handed back only for a file this call wrote, so a caller never passes on an
    // older file of the same name.
    if (written)
        result = outgoing;
    return result;
}
