// The devices of the print-job engine as the program has them: the printer and the modal
// preview. Tests replace them through the accessors.
#include "tfrmprintjob.h"

#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/report/reportpreview.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QScreen>

namespace ostrel::documents {

namespace {

using ostrel::report::TReportDocument;

void PrintOnPrinter(const TReportDocument& document, const TPrintRequest& request)
{
    QPrinter printer(QPrinter::HighResolution);
    // A printer name the system does not know is no error: the job then goes to the default
    // printer, which QPrinter starts out with, and only a missing default stops it.
    if (!request.PrinterName.isEmpty() && QPrinterInfo::printerInfo(request.PrinterName).isNull() == false)
        printer.setPrinterName(request.PrinterName);
    else if (QPrinterInfo::defaultPrinter().isNull())
        throw Exception(QStringLiteral("Det er ingen skriver å skrive ut på"));
    printer.setCopyCount(request.Copies);
    // A bin that gives no paper source leaves the printer's own choice in force.
    if (const std::optional<int> source = PaperSourceOfBin(request.Bin))
        printer.setPaperSource(QPrinter::PaperSource(*source));
    printer.setDocName(request.Title);
    document.Print(printer);
}

void PreviewModally(const TReportDocument& document)
{
    TfrmReportPreview preview(document);
    // A window that has no screen gets a fixed size.
    preview.resize(preview.screen() ? preview.screen()->availableSize() : QSize(1600, 1000));
    preview.FitWidth();
    preview.ShowModal();
}

} // namespace

TDocumentPrinter& DocumentPrinter()
{
    // Handed out by reference, so an assignment through the accessor replaces the device for later
    // callers; PrintOnPrinter is put in on the first call only.
    static TDocumentPrinter printer = PrintOnPrinter;
    return printer;
}

TDocumentPreviewer& DocumentPreviewer()
{
    static TDocumentPreviewer previewer = PreviewModally;
    return previewer;
}

} // namespace ostrel::documents
