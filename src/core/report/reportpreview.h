// The preview of every prepared report of the program: the page with zoom (whole page, page
// width, 100 %, steps of 10 %), page thumbnails, navigation by buttons, keys and "Gå til side",
// text search with the hits listed per page and marked on the page, printer set-up and
// printing, export to PDF, rich text, web page, text, spreadsheet and pictures, and the export
// sent by e-mail.
#pragma once

#include "core/report/reportdocument.h"
#include "core/ui/genericform.h"

#include <functional>

#include <QDialog>
#include <memory>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QListWidgetItem;
class QPrinter;
class QPushButton;
class QScrollArea;
class QStatusBar;
class QTabWidget;
class QToolBar;
class TPreviewThumbModel;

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

// "Søk" of the preview: the text to look for and whether case must match.
class TfrmPreviewSearch : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPreviewSearch(QWidget* parent = nullptr);
    QLineEdit* edSearchText;
    QCheckBox* cbMatchCase;
    QPushButton *btnOK, *btnCancel;
};

class TfrmReportPreview : public TfrmGenericForm {
    Q_OBJECT
public:
    // What a report asks of its preview: thumbnails, search, and the zoom it opens with.
    using TInitZoom = ostrel::report::TPreviewZoom;
    struct TOptions {
        bool ShowThumbs = true;
        bool ShowSearch = true;
        TInitZoom InitZoom = TInitZoom::FitToWindow;
    };

    // With the options the document's report asks for.
    explicit TfrmReportPreview(ostrel::report::TReportDocument document, QWidget* parent = nullptr);
    TfrmReportPreview(ostrel::report::TReportDocument document, const TOptions& options, QWidget* parent = nullptr);
    ~TfrmReportPreview() override;

    const ostrel::report::TReportDocument& Document() const { return FDocument; }
    int CurrentPage() const { return FPage; } // 0-based
    double Zoom() const { return FZoom; }     // 1 = 100 %
    void ShowPage(int page);
    // Page n counted from 1, with the thumbnail of it selected and the status bar told.
    void SelectPage(int pageNumber);
    void SetZoom(double zoom);
    void FitPage();
    void FitWidth();
    // Prints all pages on the printer of "Skriver oppsett", or asks for one when none was set
    // up in this window; true when printed.
    bool Print();
    // "Skriver oppsett": the printer dialog on this window's printer; true when not cancelled.
    bool PrinterSetup();
    // Asks for a file name and exports to it by its extension; returns the files written
    // (empty when cancelled).
    QStringList Export();
    // The old name of the export: true when written.
    bool Save() { return !Export().isEmpty(); }
    // "Søk": asks for a text and lists the pages that hold it.
    void Search();
    // Searches without asking; returns the page numbers (from 1) with a hit.
    QList<int> SearchFor(const QString& text, bool matchCase);
    // "Send pr. e-post": exports, then opens the e-mail dialog with the file attached.
    void SendByEMail();
    void GoToPage();
    void UpdateInfo();

    // The title the status bars of all previews show: the latest report's.
    static QString ProgramTitle();

Q_SIGNALS:
    void Printed();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    enum class TZoomMode { Manual, FitPage, FitWidth };
    void Render();
    void ResizeThumb();
    void SetZoomMode(TZoomMode mode);
    void ThumbChosen(int row);
    void ResultChosen(QListWidgetItem* item);
    void StepZoom(int percent);
    ostrel::report::TReportDocument FDocument;
    TOptions FOptions;
    int FPage = 0;
    double FZoom = 1;
    TZoomMode FZoomMode = TZoomMode::Manual;
    bool FOwnThumbChange = false;
    QString FSearchText;
    Qt::CaseSensitivity FSearchCase = Qt::CaseInsensitive;
    std::unique_ptr<QPrinter> FPrinter; // set up by "Skriver oppsett"
    TPreviewThumbModel* FThumbs;

public:
    QToolBar *tbSize, *tbNavigation, *tbPrint, *tbFile;
    QTabWidget* pcLeft;
    QWidget *tsThumbs, *tsSearch;
    QListView* lstThumbs;
    QGroupBox* gbSearchText;
    QLabel* lblSearchText;
    QListWidget* lstSearchResult;
    QScrollArea* sbPage;
    QLabel* imgPage;
    QStatusBar* sbStatus;
    QLabel *lblProgress, *lblPage, *lblTitle, *lblZoom;
    QAction *actFitPage, *actZoom100, *actFitWidth, *actZoomIn, *actZoomOut, *actFirst, *actPrior, *actNext, *actLast,
        *actGoToPage, *actSearch, *actPrinterSetup, *actPrint, *actMail, *actSave, *actClose;
    int ThumbFontHeight = 0, ThumbDrawWidth = 0, ThumbDrawHeight = 0, ThumbLeftMargin = 0, ThumbTopMargin = 0;
};
