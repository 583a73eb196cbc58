/*
 * Shows a finished report document in a window and lets the user page, zoom, search, print, save
 * and mail it. Paging ends in SelectPage, zooming in SetZoom and searching in SearchFor; these
 * store the new state and then call Render, which draws the current page afresh from it. The
 * thumbnails take their own path: ResizeThumb measures the list, the model draws and caches page
 * images of that width, and the delegate paints them. The printer functions at the top share one
 * program-wide printer, while a preview makes its own printer when first needed and starts it from
 * the shared choice.
 */
#include "core/report/reportpreview.h"

#include "core/dialogs.h"
#include "core/exception.h"
#include "core/report/reportexport.h"
#include "core/ui/dialogbuttons.h"
#include "core/ui/eventguard.h"
#include "core/ui/shellservice.h"
#include "core/ui/tfrmsendbyemail.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QStyle>
#include <QToolButton>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace ostrel::report {

// Hands out a reference to the stored function, so assigning to the result replaces the print
// dialog for the whole program. The function returns true when the user accepts and false when the
// dialog is cancelled.
TPrinterSetup& PrinterSetup()
{
    static TPrinterSetup setup = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    return setup;
}

namespace {
// The printer the user chose in the set-up, when it is one of this machine's printers.
QString ChosenPrinterName()
{
    // The name counts only when the printer is in native mode and the system still lists it. A
    // printer set to PDF output, one without a name or one since removed gives an empty string,
    // and callers then leave their own printer as it was.
    const QPrinter& chosen = ApplicationPrinter();
    if (chosen.outputFormat() != QPrinter::NativeFormat || chosen.printerName().isEmpty())
        return {};
    return QPrinterInfo::printerInfo(chosen.printerName()).isNull() ? QString() : chosen.printerName();
}
} // namespace

// One printer for the whole program, made at the first call and kept until exit. The QApplication
// must exist before that call, as QPrinter needs it.
QPrinter& ApplicationPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

// Runs the replaceable set-up function on the shared printer. What the user picks stays in that
// printer, where ChosenPrinterName reads it later.
bool SetUpApplicationPrinter(QWidget* parent)
{
    return PrinterSetup()(ApplicationPrinter(), parent);
}

// Picks a printer without asking: first the one chosen in the set-up, then the system's default.
// The built-in function returns true or raises an exception, never false, and it too can be
// replaced through the reference.
TPrinterSetup& DefaultPrinter()
{
    static TPrinterSetup setup = [](QPrinter& printer, QWidget*) {
        if (const QString chosen = ChosenPrinterName(); !chosen.isEmpty()) {
            printer.setPrinterName(chosen);
            return true;
        }
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (info.isNull())
            throw Exception(QStringLiteral("Det er ikke satt opp noen skriver"));
        printer.setPrinterName(info.printerName());
        return true;
    };
    return setup;
}

} // namespace ostrel::report

using namespace ostrel::report;
using ostrel::ui::Guarded;

namespace {

// Pixels per inch at 100 % zoom. Paper sizes are in millimetres, so A4, 210 mm wide, becomes 210 /
// 25.4 * 96, about 794 pixels.
constexpr double kScreenDpi = 96;

QString& SharedTitle()
{
    static QString title;
    return title;
}

} // namespace

// The pages as thumbnails, drawn when a row first shows and kept until the size changes.
class TPreviewThumbModel : public QAbstractListModel {
public:
    TPreviewThumbModel(const TReportDocument& document, QObject* parent) : QAbstractListModel(parent), FDocument(document) {}
    // The list is flat: a valid parent has no children, and the top level has one row per page,
    // row 0 being page 1.
    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : FDocument.PageCount(); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid())
            return {};
        if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
            return QString::number(index.row() + 1);
        if (role == Qt::SizeHintRole)
            return FRowSize;
        // The view asks for this role only when it paints a row, so a long report opens without
        // drawing all its pages.
        if (role == Qt::DecorationRole)
            return Picture(index.row());
        return {};
    }
    // Draws a page at its first request and answers from the cache after that. Until SetGeometry
    // has given a width there is nothing to scale to, and the result is a null image, which the
    // delegate leaves out.
    QImage Picture(int row) const
    {
        auto it = FCache.find(row);
        if (it == FCache.end() && FDrawWidth > 0) {
            // The resolution that makes the paper exactly FDrawWidth pixels wide. For 136 pixels
            // on A4, 210 mm is 8.27 inches, which gives about 16.4 dpi.
            const double dpi = FDrawWidth / (FDocument.PaperSize.width() / 25.4);
            it = FCache.insert(row, FDocument.PageImage(row, dpi));
        }
        return it == FCache.end() ? QImage() : *it;
    }
    void SetGeometry(int drawWidth, const QSize& rowSize)
    {
        // ResizeThumb calls this on every resize and show, often with the same numbers. Without
        // this test each call would throw away the images and draw them again.
        if (drawWidth == FDrawWidth && rowSize == FRowSize)
            return;
        FDrawWidth = drawWidth;
        FRowSize = rowSize;
        // The cached images were drawn for the old width, so they must go before the view is told
        // to repaint. An empty document skips dataChanged, since it has no first or last row to
        // name.
        FCache.clear();
        if (rowCount({}) > 0)
            Q_EMIT dataChanged(index(0), index(rowCount({}) - 1));
        // The row height may have changed as well, and this makes the view lay out its rows again
        // with the new size hint.
        Q_EMIT layoutChanged();
    }

private:
    // Held by reference, not copied: the document must stay in place for as long as the model is
    // asked for rows or pictures.
    const TReportDocument& FDocument;
    int FDrawWidth = 0;
    QSize FRowSize{120, 160};
    // Page images by row, counted from 0. Mutable because data() is const but fills the cache as
    // it answers.
    mutable QHash<int, QImage> FCache;
};

namespace {

// A thumbnail row: the page scaled into the cell, its number in the top-left corner.
class TThumbDelegate : public QStyledItemDelegate {
public:
    TThumbDelegate(const TfrmReportPreview* preview, QObject* parent) : QStyledItemDelegate(parent), FPreview(preview) {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        painter->save();
        if (option.state & QStyle::State_Selected)
            painter->fillRect(option.rect, option.palette.highlight());
        const QImage page = index.data(Qt::DecorationRole).value<QImage>();
        const QRect r = option.rect;
        // The page's cell keeps 10 pixels free above and below and 30 at the right. The left
        // margin is read from the preview at each paint, so a new value from ResizeThumb needs no
        // message to the delegate.
        const QRect target(QPoint(r.left() + FPreview->ThumbLeftMargin, r.top() + 10), QPoint(r.right() - 30, r.bottom() - 10));
        if (!page.isNull() && target.isValid()) {
            // The image is fitted into the cell with its proportions kept, so a cell that is lower
            // than the page makes the picture narrower rather than squeezed.
            const QSize fitted = page.size().scaled(target.size(), Qt::KeepAspectRatio);
            painter->drawImage(QRect(target.topLeft(), fitted), page);
            painter->setPen(option.palette.dark().color());
            painter->drawRect(QRect(target.topLeft(), fitted));
        }
        const QString number = index.data(Qt::DisplayRole).toString();
        // Painted after the page, so that the number covers the page's corner and stays readable.
        // The box grows with the digits.
        const QRect numberBox(r.topLeft(), QSize(option.fontMetrics.horizontalAdvance(number) + 6, option.fontMetrics.height()));
        painter->fillRect(numberBox, option.palette.button());
        painter->setPen(option.palette.buttonText().color());
        painter->drawText(numberBox, Qt::AlignCenter, number);
        painter->restore();
    }
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        return index.data(Qt::SizeHintRole).toSize();
    }

private:
    const TfrmReportPreview* FPreview;
};

// Calls back when the watched widget changes its size.
class TResizeWatcher : public QObject {
public:
    // The watched widget becomes the parent and deletes the watcher with itself, so the caller
    // need not keep the pointer. The callback must not use anything that is gone before the widget
    // is.
    TResizeWatcher(QWidget* watched, std::function<void()> resized) : QObject(watched), FResized(std::move(resized))
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            FResized();
        // False lets the event go on to the widget, which still has to handle its own resize.
        return false;
    }

private:
    std::function<void()> FResized;
};

} // namespace

// Only collects the text and the case choice. Search fills the fields before showing the dialog
// and reads them after OK.
TfrmPreviewSearch::TfrmPreviewSearch(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPreviewSearch"));
    setWindowTitle(QStringLiteral("Søk"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Søk etter:"), this));
    edSearchText = new QLineEdit(this);
    edSearchText->setObjectName(QStringLiteral("edSearchText"));
    layout->addWidget(edSearchText);
    cbMatchCase = new QCheckBox(QStringLiteral("Skill mellom store og små bokstaver"), this);
    cbMatchCase->setObjectName(QStringLiteral("cbMatchCase"));
    layout->addWidget(cbMatchCase);
    // Must come before the connections below, which use btnOK and btnCancel.
    layout->addLayout(ostrel::ui::OkCancelButtons(this, btnOK, btnCancel, true));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

namespace {
TfrmReportPreview::TOptions OptionsOf(const TReportDocument& document)
{
    return {.ShowThumbs = document.PreviewThumbs, .ShowSearch = document.PreviewSearch, .InitZoom = document.PreviewZoom};
}
} // namespace

// The document is copied here and not moved: OptionsOf reads it in the same argument list, where
// the order of evaluation is not fixed, and a move might empty it first.
TfrmReportPreview::TfrmReportPreview(TReportDocument document, QWidget* parent)
    : TfrmReportPreview(document, OptionsOf(document), parent)
{
}

// The parameter has been moved from once the body starts, so everything below must read FDocument.
// The body builds the widgets first, then connects them, and sets zoom and page last, because
// those steps call methods that touch nearly all of the widgets.
TfrmReportPreview::TfrmReportPreview(TReportDocument document, const TOptions& options, QWidget* parent)
    : TfrmGenericForm(parent), FDocument(std::move(document)), FOptions(options)
{
    setObjectName(QStringLiteral("frmReportPreview"));
    setWindowTitle(FDocument.Title.isEmpty() ? QStringLiteral("Forhåndsvisning") : FDocument.Title);
    setWindowFlag(Qt::Window);
    // Set before the first Render, which copies the shared title into the status bar.
    SharedTitle() = FDocument.Title;
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // A band of groups, each its buttons over its caption.
    auto* band = new QHBoxLayout;
    band->setContentsMargins(4, 2, 4, 2);
    band->setSpacing(8);
    const auto group = [this, band](const char* name, const QString& caption) {
        auto* frame = new QFrame(this);
        frame->setFrameShape(QFrame::StyledPanel);
        auto* column = new QVBoxLayout(frame);
        column->setContentsMargins(2, 0, 2, 0);
        column->setSpacing(0);
        auto* bar = new QToolBar(caption, frame);
        bar->setObjectName(QLatin1String(name));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        column->addWidget(bar);
        auto* label = new QLabel(caption, frame);
        label->setAlignment(Qt::AlignCenter);
        // A disabled label is drawn greyed, which sets the caption apart from the buttons above
        // it.
        label->setEnabled(false);
        column->addWidget(label);
        band->addWidget(frame);
        return bar;
    };
    tbSize = group("tbSize", QStringLiteral("Størrelse"));
    tbNavigation = group("tbNavigation", QStringLiteral("Navigering"));
    tbPrint = group("tbPrint", QStringLiteral("Utskrift"));
    tbFile = group("tbFile", QStringLiteral("Fil"));
    band->addStretch(1);
    layout->addLayout(band);
    // Makes an action owned by the form. With a bar it gets a button there; with a null bar it is
    // added to the form itself, since a shortcut works only when its action belongs to some
    // widget.
    const auto action = [this](QToolBar* bar, const char* name, const QString& text, const QList<QKeySequence>& keys,
                               const QString& hint = QString()) {
        auto* a = new QAction(text, this);
        a->setObjectName(QLatin1String(name));
        a->setToolTip(hint.isEmpty() ? text : hint);
        a->setShortcuts(keys);
        // The keys work wherever the focus is within the window, for example in the thumbnail
        // list.
        a->setShortcutContext(Qt::WindowShortcut);
        if (bar)
            bar->addAction(a);
        else
            addAction(a);
        return a;
    };
    actFitPage = action(tbSize, "actFitPage", QStringLiteral("Tilpass størrelse til skjerm"), {});
    actZoom100 = action(tbSize, "actZoom100", QStringLiteral("100 % størrelse"), {});
    actFitWidth = action(tbSize, "actFitWidth", QStringLiteral("Tilpass til bredde"), {});
    for (QAction* a : {actFitPage, actZoom100, actFitWidth})
        a->setCheckable(true);
    // The numeric keypad's plus and minus step the zoom by 10 %.
    actZoomIn = action(nullptr, "actZoomIn", QStringLiteral("Forstørr"),
                       {QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QKeySequence(Qt::Key_Plus)});
    actZoomOut = action(nullptr, "actZoomOut", QStringLiteral("Forminsk"),
                        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), QKeySequence(Qt::Key_Minus)});
    lblZoom = new QLabel(this);
    lblZoom->setObjectName(QStringLiteral("lblZoom"));
    tbSize->addWidget(lblZoom);
    actFirst = action(tbNavigation, "actFirst", QStringLiteral("Første side"),
                      {QKeySequence(Qt::Key_Home), QKeySequence(Qt::CTRL | Qt::Key_PageUp), QKeySequence(Qt::CTRL | Qt::Key_Home)});
    actPrior = action(tbNavigation, "actPrior", QStringLiteral("Forrige side"), {QKeySequence(Qt::Key_PageUp)});
    actNext = action(tbNavigation, "actNext", QStringLiteral("Neste side"), {QKeySequence(Qt::Key_PageDown)});
    actLast = action(tbNavigation, "actLast", QStringLiteral("Siste side"),
                     {QKeySequence(Qt::Key_End), QKeySequence(Qt::CTRL | Qt::Key_PageDown), QKeySequence(Qt::CTRL | Qt::Key_End)});
    // The page steps show as arrows, their captions as hints.
    const std::pair<QAction*, QStyle::StandardPixmap> arrows[] = {{actFirst, QStyle::SP_MediaSkipBackward},
                                                                  {actPrior, QStyle::SP_MediaSeekBackward},
                                                                  {actNext, QStyle::SP_MediaSeekForward},
                                                                  {actLast, QStyle::SP_MediaSkipForward}};
    for (const auto& [a, pixmap] : arrows) {
        a->setIcon(style()->standardIcon(pixmap));
        // The bar as a whole shows text only, so the icon style is set on the single button. The
        // button exists only once the action has been added to the bar.
        if (auto* button = qobject_cast<QToolButton*>(tbNavigation->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    actGoToPage = action(tbNavigation, "actGoToPage", QStringLiteral("Gå til side"), {});
    actSearch = action(tbNavigation, "actSearch", QStringLiteral("Søk"), {QKeySequence(Qt::CTRL | Qt::Key_F)});
    actPrinterSetup = action(tbPrint, "actPrinterSetup", QStringLiteral("Skriver oppsett"), {});
    actPrint = action(tbPrint, "actPrint", QStringLiteral("Skriv ut"), {QKeySequence(Qt::CTRL | Qt::Key_P)});
    actMail = action(tbPrint, "actMail", QStringLiteral("Send pr. e-post"), {});
    actSave = action(tbFile, "actSave", QStringLiteral("Lagre rapport"), {QKeySequence(Qt::CTRL | Qt::Key_S)});
    actClose = action(tbFile, "actClose", QStringLiteral("Lukk"), {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::Key_Escape)},
                      QStringLiteral("Lukk rapporten"));

    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("splPreview"));
    pcLeft = new QTabWidget(splitter);
    pcLeft->setObjectName(QStringLiteral("pcLeft"));
    // Made without a parent, as addTab below takes ownership; the same goes for tsSearch.
    tsThumbs = new QWidget;
    tsThumbs->setObjectName(QStringLiteral("tsThumbs"));
    auto* thumbsLayout = new QVBoxLayout(tsThumbs);
    thumbsLayout->setContentsMargins(0, 0, 0, 0);
    lstThumbs = new QListView(tsThumbs);
    lstThumbs->setObjectName(QStringLiteral("lstThumbs"));
    FThumbs = new TPreviewThumbModel(FDocument, this);
    lstThumbs->setModel(FThumbs);
    lstThumbs->setItemDelegate(new TThumbDelegate(this, lstThumbs));
    // The view measures one row and uses that size for the rest. This holds because the model
    // gives the same size for every row.
    lstThumbs->setUniformItemSizes(true);
    lstThumbs->setSelectionMode(QAbstractItemView::SingleSelection);
    lstThumbs->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is always there so that the width of the viewport does not depend on the row height.
    // ResizeThumb derives the rows from that width, and a bar that came and went would change it
    // in turn.
    lstThumbs->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    lstThumbs->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    thumbsLayout->addWidget(lstThumbs);
    pcLeft->addTab(tsThumbs, QStringLiteral("Miniatyr"));
    tsSearch = new QWidget;
    tsSearch->setObjectName(QStringLiteral("tsSearch"));
    auto* searchLayout = new QVBoxLayout(tsSearch);
    gbSearchText = new QGroupBox(QStringLiteral("Søketekst "), tsSearch);
    gbSearchText->setObjectName(QStringLiteral("gbSearchText"));
    auto* textLayout = new QVBoxLayout(gbSearchText);
    lblSearchText = new QLabel(gbSearchText);
    lblSearchText->setObjectName(QStringLiteral("lblSearchText"));
    textLayout->addWidget(lblSearchText);
    searchLayout->addWidget(gbSearchText);
    lstSearchResult = new QListWidget(tsSearch);
    lstSearchResult->setObjectName(QStringLiteral("lstSearchResult"));
    searchLayout->addWidget(lstSearchResult, 1);
    pcLeft->addTab(tsSearch, QStringLiteral("Søkeresultat"));

    sbPage = new QScrollArea(splitter);
    sbPage->setObjectName(QStringLiteral("sbPage"));
    sbPage->setAlignment(Qt::AlignCenter);
    sbPage->setBackgroundRole(QPalette::Dark);
    imgPage = new QLabel;
    imgPage->setObjectName(QStringLiteral("imgPage"));
    sbPage->setWidget(imgPage);
    splitter->addWidget(pcLeft);
    splitter->addWidget(sbPage);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({180, 720});
    layout->addWidget(splitter, 1);

    sbStatus = new QStatusBar(this);
    sbStatus->setObjectName(QStringLiteral("sbStatus"));
    sbStatus->setSizeGripEnabled(false);
    lblProgress = new QLabel(sbStatus);
    lblProgress->setObjectName(QStringLiteral("lblProgress"));
    lblProgress->setMinimumWidth(60);
    lblPage = new QLabel(sbStatus);
    lblPage->setObjectName(QStringLiteral("lblPage"));
    lblPage->setMinimumWidth(120);
    lblTitle = new QLabel(sbStatus);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    sbStatus->addWidget(lblProgress);
    sbStatus->addWidget(lblPage);
    sbStatus->addWidget(lblTitle, 1);
    layout->addWidget(sbStatus);

    // Thumbnails and search as the report asks; the left side goes when neither is wanted.
    pcLeft->setVisible(FOptions.ShowThumbs || FOptions.ShowSearch);
    // A tab that is not wanted is hidden but still exists, so the other methods can use its
    // widgets without a test.
    pcLeft->setTabVisible(pcLeft->indexOf(tsThumbs), FOptions.ShowThumbs);
    pcLeft->setTabVisible(pcLeft->indexOf(tsSearch), FOptions.ShowSearch);
    actSearch->setVisible(FOptions.ShowSearch);
    // Disabling the action also turns off Ctrl+F.
    actSearch->setEnabled(FOptions.ShowSearch);

    // SelectPage counts from 1 but FPage from 0, so FPage is itself the number of the page before
    // and FPage + 2 that of the page after. On page 3 FPage is 2, and the two actions ask for
    // pages 2 and 4.
    connect(actFirst, &QAction::triggered, this, Guarded([this] { SelectPage(1); }));
    connect(actPrior, &QAction::triggered, this, Guarded([this] { SelectPage(FPage); }));
    connect(actNext, &QAction::triggered, this, Guarded([this] { SelectPage(FPage + 2); }));
    connect(actLast, &QAction::triggered, this, Guarded([this] { SelectPage(FDocument.PageCount()); }));
    connect(actGoToPage, &QAction::triggered, this, Guarded([this] { GoToPage(); }));
    connect(actZoomIn, &QAction::triggered, this, Guarded([this] { StepZoom(10); }));
    connect(actZoomOut, &QAction::triggered, this, Guarded([this] { StepZoom(-10); }));
    connect(actFitPage, &QAction::triggered, this, Guarded([this] { SetZoomMode(TZoomMode::FitPage); }));
    connect(actFitWidth, &QAction::triggered, this, Guarded([this] { SetZoomMode(TZoomMode::FitWidth); }));
    // SetZoomMode clears the mark on this action, so the mark has to be set after it.
    connect(actZoom100, &QAction::triggered, this, Guarded([this] {
                SetZoomMode(TZoomMode::Manual);
                actZoom100->setChecked(true);
                SetZoom(1);
            }));
    connect(actSearch, &QAction::triggered, this, Guarded([this] { Search(); }));
    connect(actPrinterSetup, &QAction::triggered, this, Guarded([this] { PrinterSetup(); }));
    connect(actPrint, &QAction::triggered, this, Guarded([this] { Print(); }));
    connect(actMail, &QAction::triggered, this, Guarded([this] { SendByEMail(); }));
    connect(actSave, &QAction::triggered, this, Guarded([this] { Export(); }));
    connect(actClose, &QAction::triggered, this, Guarded([this] {
                // A modal preview needs its result set before it closes; otherwise closing is
                // enough.
                if (IsModal())
                    SetModalResult(TModalResult::mrOk);
                close();
            }));
    // The selection model exists only after setModel, so this connection cannot be moved above it.
    connect(lstThumbs->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            Guarded([this](const QModelIndex& current, const QModelIndex&) { ThumbChosen(current.row()); }));
    // A click on the row that is already current changes no row and gives no signal above, so
    // clicks are taken too. That brings the page back after the list has been scrolled.
    connect(lstThumbs, &QListView::clicked, this, Guarded([this](const QModelIndex& index) { ThumbChosen(index.row()); }));
    connect(lstSearchResult, &QListWidget::itemDoubleClicked, this, Guarded([this](QListWidgetItem* item) { ResultChosen(item); }));
    connect(lstSearchResult, &QListWidget::itemActivated, this, Guarded([this](QListWidgetItem* item) { ResultChosen(item); }));

    // The thumbnails follow the width of their list.
    new TResizeWatcher(lstThumbs->viewport(), [this] { ResizeThumb(); });
    resize(1200, 900);
    setWindowState(windowState() | Qt::WindowMaximized);
    ResizeThumb();
    // The window is not shown yet, so a fit worked out here rests on provisional sizes; showEvent
    // repeats it.
    switch (FOptions.InitZoom) {
    case TInitZoom::FitToWindow:
        SetZoomMode(TZoomMode::FitPage);
        break;
    case TInitZoom::FitToWidth:
        SetZoomMode(TZoomMode::FitWidth);
        break;
    case TInitZoom::Percent100:
        // Triggering the action runs its handler, which sets mode, mark and zoom together. It
        // works only because the handler is already connected.
        actZoom100->trigger();
        break;
    }
    SelectPage(1);
}

TfrmReportPreview::~TfrmReportPreview() = default;

QString TfrmReportPreview::ProgramTitle()
{
    return SharedTitle();
}

// Takes a page counted from 0, unlike SelectPage.
void TfrmReportPreview::ShowPage(int page)
{
    SelectPage(page + 1);
}

void TfrmReportPreview::SelectPage(int pageNumber)
{
    // The inner max keeps the upper bound at 0 for an empty document, as clamp needs bounds in
    // order. In a report of 12 pages, number 14 gives FPage 11, the last page, but the thumbnail
    // selection moves only for a number within the report.
    FPage = std::clamp(pageNumber - 1, 0, std::max(0, FDocument.PageCount() - 1));
    if (pageNumber >= 1 && pageNumber <= FDocument.PageCount()) {
        const QModelIndex row = FThumbs->index(pageNumber - 1);
        if (lstThumbs->currentIndex() != row) {
            // setCurrentIndex signals the new row at once, which calls ThumbChosen. The flag makes
            // it return there; without it SelectPage would be entered again and the page drawn
            // twice.
            FOwnThumbChange = true;
            lstThumbs->setCurrentIndex(row);
            FOwnThumbChange = false;
        }
        lstThumbs->scrollTo(row);
    }
    Render();
}

void TfrmReportPreview::ThumbChosen(int row)
{
    // The row is -1 when the list has no current row.
    if (FOwnThumbChange || row < 0)
        return;
    SelectPage(row + 1);
}

void TfrmReportPreview::ResultChosen(QListWidgetItem* item)
{
    if (!item)
        return;
    bool ok = false;
    // Reads the number back from the text SearchFor wrote: "Side 12" from position 5 gives 12. The
    // line "Ingen tekst funnet" gives "teks", which is no number, so nothing happens. The two
    // texts must be changed together.
    const int page = item->text().mid(5, 5).trimmed().toInt(&ok);
    if (ok)
        SelectPage(page);
}

void TfrmReportPreview::SetZoom(double zoom)
{
    // Keeps the zoom between 10 % and 800 %, also when a very small window makes a fit come out at
    // zero or below.
    FZoom = std::clamp(zoom, 0.1, 8.0);
    Render();
}

void TfrmReportPreview::StepZoom(int percent)
{
    const int now = qRound(FZoom * 100);
    // At 20 % or less a step down is refused, and a fit mode then stays on. From 21 % a step still
    // goes to 11 %.
    if (percent < 0 && now <= 20)
        return;
    // Leaves the fit mode first, as the next resize would otherwise undo the step.
    SetZoomMode(TZoomMode::Manual);
    SetZoom((now + percent) / 100.0);
}

// Marks the mode and, for the two fits, works out the zoom at once. Manual leaves the zoom alone,
// so its callers follow up with SetZoom. The marks are set explicitly because a click on an
// already checked action has just unchecked it.
void TfrmReportPreview::SetZoomMode(TZoomMode mode)
{
    FZoomMode = mode;
    actFitPage->setChecked(mode == TZoomMode::FitPage);
    actFitWidth->setChecked(mode == TZoomMode::FitWidth);
    actZoom100->setChecked(false);
    if (mode == TZoomMode::FitPage)
        FitPage();
    else if (mode == TZoomMode::FitWidth)
        FitWidth();
}

// Takes the smaller of the two ratios so that the whole page shows. With a viewport of 908 by 708
// the room is 900 by 700; A4 is about 794 by 1123 at 100 %, the ratios are 1.13 and 0.62, and the
// zoom becomes 62 %.
void TfrmReportPreview::FitPage()
{
    const QSize room = sbPage->viewport()->size() - QSize(8, 8);
    const double w = FDocument.PaperSize.width() / 25.4 * kScreenDpi;
    const double h = FDocument.PaperSize.height() / 25.4 * kScreenDpi;
    SetZoom(std::min(room.width() / w, room.height() / h));
}

void TfrmReportPreview::FitWidth()
{
    // Width is set aside for the vertical scroll bar, since a page fitted to the width may well be
    // taller than the window.
    const int room = sbPage->viewport()->width() - sbPage->verticalScrollBar()->sizeHint().width() - 8;
    SetZoom(room / (FDocument.PaperSize.width() / 25.4 * kScreenDpi));
}

// A fit mode is worked out again for the new size; a manual zoom stays as it is.
void TfrmReportPreview::resizeEvent(QResizeEvent* event)
{
    TfrmGenericForm::resizeEvent(event);
    ResizeThumb();
    if (FZoomMode == TZoomMode::FitPage)
        FitPage();
    else if (FZoomMode == TZoomMode::FitWidth)
        FitWidth();
}

void TfrmReportPreview::showEvent(QShowEvent* event)
{
    TfrmGenericForm::showEvent(event);
    ResizeThumb();
    if (FZoomMode == TZoomMode::FitPage)
        FitPage();
    else if (FZoomMode == TZoomMode::FitWidth)
        FitWidth();
}

void TfrmReportPreview::ResizeThumb()
{
    // The page's height in a thumbnail follows the paper; the row is that high less a line.
    ThumbFontHeight = lstThumbs->fontMetrics().height();
    const int column = std::max(40, lstThumbs->viewport()->width() - 4);
    // With a viewport 160 pixels wide, column is 156 and the drawing width 136. A4 then gives a
    // page height of 192; less a text line of, say, 16 the cell is 176 high and the row 196. Both
    // margins come to 10.
    ThumbDrawWidth = std::max(20, column - 20);
    const double ratio = FDocument.PaperSize.height() / std::max(1.0, FDocument.PaperSize.width());
    const int pageHeight = qRound(ThumbDrawWidth * ratio);
    ThumbDrawHeight = std::max(20, pageHeight - ThumbFontHeight);
    const int rowHeight = ThumbDrawHeight + 20;
    ThumbLeftMargin = qRound((column - ThumbDrawWidth) / 2.0);
    ThumbTopMargin = qRound((rowHeight - ThumbDrawHeight) / 2.0);
    FThumbs->SetGeometry(ThumbDrawWidth, QSize(column, rowHeight));
}

void TfrmReportPreview::UpdateInfo()
{
    lblPage->setText(FDocument.PageCount() == 0 ? QStringLiteral("Ingen sider")
                                                : QStringLiteral("Side %1 av %2").arg(FPage + 1).arg(FDocument.PageCount()));
    lblTitle->setText(SharedTitle());
}

void TfrmReportPreview::Render()
{
    const int count = FDocument.PageCount();
    UpdateInfo();
    lblZoom->setText(QStringLiteral(" %1 % ").arg(qRound(FZoom * 100)));
    actFirst->setEnabled(FPage > 0);
    actPrior->setEnabled(FPage > 0);
    actNext->setEnabled(FPage + 1 < count);
    actLast->setEnabled(FPage + 1 < count);
    actPrint->setEnabled(count > 0);
    actPrinterSetup->setEnabled(count > 0);
    // An empty document has no page to draw, so this must return before PageImage is called.
    if (count == 0) {
        imgPage->clear();
        return;
    }
    // High-density screens get more pixels for the same size. At 100 % and a ratio of 2 the page
    // is drawn at 192 dpi, A4 about 1587 pixels wide, and still shows at about 794.
    const double dpi = kScreenDpi * FZoom * devicePixelRatioF();
    QImage image = FDocument.PageImage(FPage, dpi);
    // The hits of the last search are marked on the page.
    if (!FSearchText.isEmpty()) {
        QPainter painter(&image);
        // Pixels per millimetre, as FindText's rectangles are in millimetres while the image is in
        // pixels. At 96 dpi it is about 3.78, so a hit at 20 mm is painted at about 76.
        const double k = dpi / 25.4;
        for (const QRectF& r : FDocument.FindText(FPage, FSearchText, FSearchCase))
            painter.fillRect(QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k), QColor(255, 220, 0, 110));
    }
    // Set only after the hits are painted: a painter scales its coordinates by an image's ratio,
    // and k already counts real pixels.
    image.setDevicePixelRatio(devicePixelRatioF());
    imgPage->setPixmap(QPixmap::fromImage(image));
    // The scroll area does not resize its widget here, so the label must take the picture's size
    // itself for the scroll range to be right.
    imgPage->resize(imgPage->sizeHint());
}

void TfrmReportPreview::GoToPage()
{
    const int count = FDocument.PageCount();
    const std::optional<QString> answer =
        Dialogs().Input(QStringLiteral("Select a page from 1 to %1").arg(count), QStringLiteral("Go to page >>"), QString::number(FPage + 1), false);
    // Cancel selects the current page again, which also scrolls its thumbnail back into view.
    if (!answer) {
        SelectPage(FPage + 1);
        return;
    }
    bool ok = false;
    const int page = answer->trimmed().toInt(&ok);
    // An answer that is no number or lies outside the report leads to page 1: with 12 pages, " 7 "
    // gives 7, while "15" and "abc" give 1.
    SelectPage(ok && page >= 1 && page <= count ? page : 1);
}

void TfrmReportPreview::Search()
{
    if (FDocument.PageCount() == 0) {
        ShowWarning(QStringLiteral("Rapporten inneholder ingen søkbare sider."));
        return;
    }
    TfrmPreviewSearch dialog(this);
    dialog.edSearchText->setText(FSearchText);
    dialog.cbMatchCase->setChecked(FSearchCase == Qt::CaseSensitive);
    if (dialog.exec() != QDialog::Accepted)
        return;
    SearchFor(dialog.edSearchText->text(), dialog.cbMatchCase->isChecked());
}

// Lists each page with a hit once, however many hits it has, and returns those page numbers
// counted from 1. The text and case are kept, so Render marks the hits on whatever page is shown
// until the next search. The current page does not change.
QList<int> TfrmReportPreview::SearchFor(const QString& text, bool matchCase)
{
    lstSearchResult->setEnabled(true);
    lstSearchResult->clear();
    lblSearchText->setText(text);
    FSearchText = text;
    FSearchCase = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QList<int> pages;
    for (int p = 0; p < FDocument.PageCount(); ++p)
        if (!FDocument.FindText(p, text, FSearchCase).empty()) {
            pages << p + 1;
            lstSearchResult->addItem(QStringLiteral("Side %1").arg(p + 1));
        }
    if (pages.isEmpty()) {
        lstSearchResult->addItem(QStringLiteral("Ingen tekst funnet"));
        // Disabled so that the message cannot be chosen like a hit; the next search enables the
        // list again.
        lstSearchResult->setEnabled(false);
    } else {
        pcLeft->setCurrentWidget(tsSearch);
    }
    Render();
    return pages;
}

// Creates the printer at the first call and keeps it with the user's settings for later prints.
// Cancelling drops it, earlier settings included, so the next print asks again.
bool TfrmReportPreview::PrinterSetup()
{
    if (!FPrinter) {
        FPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
        FPrinter->setDocName(FDocument.Title);
        if (const QString chosen = ChosenPrinterName(); !chosen.isEmpty())
            FPrinter->setPrinterName(chosen);
    }
    // The range goes back to the whole report before every dialog.
    FPrinter->setFromTo(1, FDocument.PageCount());
    // Needs the full name: within the class the plain one means this method and not the
    // replaceable function.
    if (!ostrel::report::PrinterSetup()(*FPrinter, this)) {
        FPrinter.reset();
        return false;
    }
    return true;
}

bool TfrmReportPreview::Print()
{
    if (FDocument.PageCount() == 0)
        return false;
    // The dialog comes only while there is no printer. Once it has been accepted, later prints use
    // the same printer and page range without asking.
    if (!FPrinter && !PrinterSetup())
        return false;
    FDocument.Print(*FPrinter, FPrinter->fromPage(), FPrinter->toPage());
    Q_EMIT Printed();
    return true;
}

// Returns the names of the files written; the list is empty when the report has no pages or the
// user cancels, and SendByEMail relies on that to stop.
QStringList TfrmReportPreview::Export()
{
    if (FDocument.PageCount() == 0) {
        ShowWarning(QStringLiteral("Rapporten inneholder ingen sider."));
        return {};
    }
    const QString suggested = (FDocument.Title.isEmpty() ? QStringLiteral("Rapport") : FDocument.Title) + QStringLiteral(".pdf");
    const auto chosen = ostrel::ui::Shell().SaveFileName(this, QStringLiteral("Lagre rapport"), suggested, ExportFilter());
    if (!chosen || chosen->isEmpty())
        return {};
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The destructor takes the wait cursor away on leaving the method, also when ExportDocument
    // raises an exception.
    struct TRestore {
        ~TRestore() { QApplication::restoreOverrideCursor(); }
    } restore;
    return ExportDocument(FDocument, *chosen);
}

void TfrmReportPreview::SendByEMail()
{
    // The report has to be saved before it can be attached, so the mail form opens only after a
    // successful export.
    const QStringList files = Export();
    if (files.isEmpty())
        return;
    TfrmSendByEMail mail(this);
    mail.ledAttachment->setText(files.join(QStringLiteral("; ")));
    // A subject the mail form already has is kept; the report's title fills in only an empty one.
    if (mail.ledSubject->text().isEmpty())
        mail.ledSubject->setText(FDocument.Title);
    mail.ShowModal();
}
