// The preview of a prepared report: one page at a time with zoom (whole page, page width,
// in and out), page navigation, printing and saving as PDF or PNG pages.
#pragma once

#include "core/report/reportdocument.h"
#include "core/ui/genericform.h"

#include <functional>

class QAction;
class QLabel;
class QPrinter;
class QScrollArea;
class QToolBar;

namespace ostrel::report {

// The printer dialog; false when cancelled. Tests replace it (and put it back).
using TPrinterSetup = std::function<bool(QPrinter& printer, QWidget* parent)>;
TPrinterSetup& PrinterSetup();
// The printer of a report printed without a dialog: the default printer. Raises when there
// is none. Tests replace it (and put it back).
TPrinterSetup& DefaultPrinter();
// The program's printer, as the main window's "Skriver oppsett..." sets it up for this run:
// reports printed without a dialog print on it, and the print dialog starts on it.
QPrinter& ApplicationPrinter();
// Runs the print dialog (PrinterSetup) on the program's printer; false when cancelled.
bool SetUpApplicationPrinter(QWidget* parent);

} // namespace ostrel::report

class TfrmReportPreview : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmReportPreview(ostrel::report::TReportDocument document, QWidget* parent = nullptr);

    const ostrel::report::TReportDocument& Document() const { return FDocument; }
    int CurrentPage() const { return FPage; } // 0-based
    double Zoom() const { return FZoom; }     // 1 = 100 %
    void ShowPage(int page);
    void SetZoom(double zoom);
    void FitPage();
    void FitWidth();
    // Asks for a printer and prints all pages; true when printed.
    bool Print();
    // Asks for a file name and saves as PDF, or as PNG pages for a name ending in .png.
    bool Save();

Q_SIGNALS:
    void Printed();

private:
    void Render();
    ostrel::report::TReportDocument FDocument;
    int FPage = 0;
    double FZoom = 1;
    QToolBar* tbPreview;
    QLabel* lblPage;
    QLabel* lblZoom;
    QScrollArea* sbPage;
    QLabel* imgPage;
    QAction *actFirst, *actPrior, *actNext, *actLast, *actZoomIn, *actZoomOut, *actFitPage, *actFitWidth, *actPrint,
        *actSave, *actClose;
};
