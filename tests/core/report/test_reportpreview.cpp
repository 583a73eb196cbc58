// The report preview as a user drives it, offscreen: search with its hit list and the hits
// marked on the page, thumbnails and the page commands, the zoom buttons and keys, the
// options a report gives it, and the export to every format it offers.
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/report/reportexport.h"
#include "core/report/reportexpression.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/ui/shellservice.h"
#include "referencefiles.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QCheckBox>
#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

// Five pages; "Faktura" on pages 2 and 5, "faktura" on page 3, a page-count text on every page.
TReportDocument FivePages()
{
    TReportDocument doc;
    doc.Title = QStringLiteral("Fakturaliste");
    // The document keeps the fonts, and each text operation refers to one by this index.
    const int font = doc.FontIndex(TReportFont{.Family = QStringLiteral("DejaVu Sans"), .Size = 12});
    for (int p = 1; p <= 5; ++p) {
        TReportPage page;
        // Captures the page by reference, so each call adds to the page of the current round of
        // the loop.
        const auto text = [&](double x, double y, const QString& t) {
            page.Ops.push_back(TDrawOp{.kind = TDrawOp::Text, .flags = Qt::AlignLeft | Qt::AlignTop, .font = font,
                                       .rect = QRectF(x, y, 80, 8), .text = t});
        };
        // The text holds a marker instead of the number 5. Searching for "av 5" and finding "Side
        // 1 av 5" in an export therefore proves that the marker was replaced.
        text(20, 20, QStringLiteral("Side %1 av %2").arg(p).arg(TotalPageCountMarker()));
        // Placed at the same height as the page text, so that the exports have two pieces to join
        // into one line.
        text(110, 20, QStringLiteral("Kunde %1").arg(p));
        // Gives the numbers 1002 and 1005. The ampersand and the tag are there to show which
        // formats must escape them.
        if (p == 2 || p == 5)
            text(20, 100, QStringLiteral("Faktura nr. %1 & <b>").arg(1000 + p));
        if (p == 3)
            text(20, 100, QStringLiteral("faktura kopi"));
        page.Ops.push_back(TDrawOp{.kind = TDrawOp::Line, .rect = QRectF(20, 30, 170, 0)});
        doc.Pages.push_back(page);
    }
    return doc;
}

// Pixels of the marking colour on the page as shown.
int MarkedPixels(const TfrmReportPreview& preview)
{
    const QImage image = preview.imgPage->pixmap().toImage();
    int marked = 0;
    // Looks at every second pixel in both directions, so the count is about a quarter of the
    // marked area.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2) {
            const QColor c = image.pixelColor(x, y);
            // Strong red and green with weaker blue means a yellowish pixel. White has too much
            // blue, and greys from text edges have three equal channels, so neither can match.
            if (c.red() > 200 && c.green() > 200 && c.blue() < 190)
                ++marked;
        }
    return marked;
}

TEST(ReportPreview, SearchListsThePagesWithTheTextAndMarksItOnThePageShown)
{
    TfrmReportPreview preview(FivePages());
    preview.show();
    // Case ignored: pages 2, 3 and 5; matched: 2 and 5.
    EXPECT_EQ(preview.SearchFor(QStringLiteral("FAKTURA"), false), (QList<int>{2, 3, 5}));
    // Queued before the action is triggered, because trigger() does not return until the modal
    // dialog closes. The timer fires inside the dialog's own event loop, where the dialog is the
    // active modal widget; queued afterwards, it would come too late to close it.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TfrmPreviewSearch*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        dialog->edSearchText->setText(QStringLiteral("Faktura"));
        dialog->cbMatchCase->setChecked(true);
        dialog->btnOK->click();
    });
    preview.actSearch->trigger();
    // Stops the test here if the count is wrong, because item() returns null for a missing row.
    ASSERT_EQ(preview.lstSearchResult->count(), 2);
    EXPECT_EQ(preview.lstSearchResult->item(0)->text(), QStringLiteral("Side 2"));
    EXPECT_EQ(preview.lstSearchResult->item(1)->text(), QStringLiteral("Side 5"));
    EXPECT_EQ(preview.lblSearchText->text(), QStringLiteral("Faktura"));
    EXPECT_EQ(preview.pcLeft->currentWidget(), preview.tsSearch);
    EXPECT_EQ(preview.gbSearchText->title(), QStringLiteral("Søketekst "));
    // The page without the text shows no marking; the chosen hit's page does.
    EXPECT_EQ(preview.CurrentPage(), 0);
    // The search filled the list but left the first page on display. Zero marked pixels here also
    // shows that the page has no colour of its own that could be mistaken for marking.
    EXPECT_EQ(MarkedPixels(preview), 0);
    // The signal is emitted directly in place of a mouse double-click. Row 1 is "Side 5", and
    // CurrentPage() counts from 0, hence 4 below; SearchFor and the labels count from 1.
    Q_EMIT preview.lstSearchResult->itemDoubleClicked(preview.lstSearchResult->item(1));
    EXPECT_EQ(preview.CurrentPage(), 4);
    EXPECT_EQ(preview.lblPage->text(), QStringLiteral("Side 5 av 5"));
    EXPECT_GT(MarkedPixels(preview), 20);
    // The total page count is searchable as printed; a text in two pieces is not found.
    EXPECT_EQ(preview.SearchFor(QStringLiteral("av 5"), true).size(), 5);
    EXPECT_TRUE(preview.SearchFor(QStringLiteral("Kunde 1 Faktura"), false).isEmpty());
    // A search without hits leaves one row with a notice, and the list is disabled so that the row
    // cannot be chosen as if it were a page.
    ASSERT_EQ(preview.lstSearchResult->count(), 1);
    EXPECT_EQ(preview.lstSearchResult->item(0)->text(), QStringLiteral("Ingen tekst funnet"));
    EXPECT_FALSE(preview.lstSearchResult->isEnabled());
    // Cancelling the search dialog changes nothing.
    QTimer::singleShot(0, [] {
        if (auto* dialog = qobject_cast<TfrmPreviewSearch*>(QApplication::activeModalWidget()))
            dialog->btnCancel->click();
    });
    preview.actSearch->trigger();
    // The notice from the previous search is still there, so cancelling neither cleared the list
    // nor ran a new search.
    EXPECT_EQ(preview.lstSearchResult->item(0)->text(), QStringLiteral("Ingen tekst funnet"));
}

TEST(ReportPreview, ThumbnailsAndPageCommandsFollowEachOther)
{
    TfrmReportPreview preview(FivePages());
    preview.show();
    QAbstractItemModel* thumbs = preview.lstThumbs->model();
    ASSERT_EQ(thumbs->rowCount(), 5);
    EXPECT_EQ(preview.lstThumbs->currentIndex().row(), 0);
    // The thumbnail is fetched through the model, as the view would do it, and must be readable as
    // an image before its width means anything.
    const QImage first = thumbs->index(0, 0).data(Qt::DecorationRole).value<QImage>();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.width(), preview.ThumbDrawWidth);
    // Choosing a thumbnail shows its page; the page commands move the thumbnail along.
    preview.lstThumbs->setCurrentIndex(thumbs->index(3, 0));
    EXPECT_EQ(preview.CurrentPage(), 3);
    EXPECT_EQ(preview.lblPage->text(), QStringLiteral("Side 4 av 5"));
    preview.actNext->trigger();
    // From index 3 the next page is index 4, the last one, which is why the command is disabled
    // afterwards.
    EXPECT_EQ(preview.lstThumbs->currentIndex().row(), 4);
    EXPECT_FALSE(preview.actNext->isEnabled());
    preview.actFirst->trigger();
    EXPECT_EQ(preview.lstThumbs->currentIndex().row(), 0);
    preview.actLast->trigger();
    EXPECT_EQ(preview.CurrentPage(), 4);
    preview.actPrior->trigger();
    EXPECT_EQ(preview.CurrentPage(), 3);
    EXPECT_EQ(preview.lblTitle->text(), QStringLiteral("Fakturaliste"));
    // The keys reach the commands: Home, End, Page Up and Down, Ctrl with them.
    const QList<std::pair<QKeySequence, int>> keys = {
        {QKeySequence(Qt::Key_Home), 0}, {QKeySequence(Qt::Key_PageDown), 1}, {QKeySequence(Qt::CTRL | Qt::Key_PageDown), 4},
        {QKeySequence(Qt::Key_PageUp), 3}, {QKeySequence(Qt::CTRL | Qt::Key_PageUp), 0}, {QKeySequence(Qt::Key_End), 4}};
    // The keys run in sequence and each expected page depends on the one before. Starting from
    // index 3, Home gives 0, Page Down 1, Ctrl+Page Down 4, Page Up 3, Ctrl+Page Up 0 and End 4.
    // Reordering the list changes the expected values.
    for (const auto& [key, page] : keys) {
        bool found = false;
        // No key press is sent; the key is looked up among the actions' shortcuts and the action
        // that has it is triggered. A key that no action has is caught by the found flag, even if
        // the page happens to be right.
        for (QAction* a : {preview.actFirst, preview.actPrior, preview.actNext, preview.actLast})
            if (a->shortcuts().contains(key)) {
                a->trigger();
                found = true;
            }
        EXPECT_TRUE(found) << key.toString().toStdString();
        EXPECT_EQ(preview.CurrentPage(), page) << key.toString().toStdString();
    }
}

TEST(ReportPreview, GoToPageTakesOnlyAPageOfTheReport)
{
    TfrmReportPreview preview(FivePages());
    // The answers are given one after another to the same preview. " 5 " is accepted with its
    // spaces and leads to index 4; "0" then brings the first page, and "6" and "tre" end there
    // too. An empty optional stands for a cancelled box, which keeps the page that "4" had chosen.
    const QList<std::pair<std::optional<QString>, int>> cases = {
        {QStringLiteral("3"), 2}, {QStringLiteral(" 5 "), 4}, {QStringLiteral("0"), 0}, {QStringLiteral("6"), 0},
        {QStringLiteral("tre"), 0}, {QStringLiteral("4"), 3}, {std::nullopt, 3}};
    // While this object lives, the input box is answered from its Inputs and no window waits for a
    // user.
    TDialogRecorderScope boxes;
    for (const auto& [answer, page] : cases) {
        // Replaced for each round, so the box has exactly one answer to take.
        boxes->Inputs = {answer};
        preview.actGoToPage->trigger();
        EXPECT_EQ(preview.CurrentPage(), page) << answer.value_or(QStringLiteral("(avbrutt)")).toStdString();
    }
}

TEST(ReportPreview, ZoomButtonsDoWhatTheySayAndTheKeypadStepsByTen)
{
    TfrmReportPreview::TOptions options;
    options.InitZoom = TfrmReportPreview::TInitZoom::Percent100;
    TfrmReportPreview preview(FivePages(), options);
    // The fit modes depend on the window, so it gets a definite size before it is shown.
    preview.resize(900, 900);
    preview.show();
    EXPECT_TRUE(preview.actZoom100->isChecked());
    EXPECT_FALSE(preview.actFitPage->isChecked() || preview.actFitWidth->isChecked());
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
    preview.actFitWidth->trigger();
    EXPECT_TRUE(preview.actFitWidth->isChecked());
    EXPECT_FALSE(preview.actZoom100->isChecked());
    // Kept only for comparison, since the exact factor follows from the size of the viewing area.
    const double width = preview.Zoom();
    preview.actFitPage->trigger();
    EXPECT_LT(preview.Zoom(), width); // a whole A4 page is narrower than the page's width
    preview.actZoom100->trigger();
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
    // Keypad minus lowers by 10 while above 20 %.
    const QList<std::pair<double, int>> steps = {{0.25, 15}, {0.20, 20}, {0.21, 11}, {1.0, 90}};
    // The limit is tested before the subtraction, not after it: 21 % is above 20 and drops to 11,
    // while exactly 20 % stays where it is.
    for (const auto& [from, to] : steps) {
        preview.SetZoom(from);
        preview.actZoomOut->trigger();
        // Rounded to whole per cent because factors such as 0.15 have no exact binary value.
        EXPECT_EQ(qRound(preview.Zoom() * 100), to) << from;
    }
    preview.SetZoom(1.0);
    preview.actZoomIn->trigger();
    EXPECT_EQ(qRound(preview.Zoom() * 100), 110);
    // The keypad modifier is part of the key sequence, so these entries are distinct from the plus
    // and minus of the main keyboard.
    EXPECT_TRUE(preview.actZoomIn->shortcuts().contains(QKeySequence(Qt::KeypadModifier | Qt::Key_Plus)));
    EXPECT_TRUE(preview.actZoomOut->shortcuts().contains(QKeySequence(Qt::KeypadModifier | Qt::Key_Minus)));
}

TEST(ReportPreview, TheReportsOptionsHideSearchAndThumbnails)
{
    struct Case {
        bool Thumbs, Search;
    };
    // The three combinations with something switched off. The left panel goes away only when both
    // of its tabs are off.
    for (const Case c : {Case{true, false}, Case{false, true}, Case{false, false}}) {
        // Options left out of the braces keep their defaults.
        TfrmReportPreview preview(FivePages(), {.ShowThumbs = c.Thumbs, .ShowSearch = c.Search});
        preview.show();
        EXPECT_EQ(preview.pcLeft->isVisible(), c.Thumbs || c.Search);
        EXPECT_EQ(preview.pcLeft->isTabVisible(preview.pcLeft->indexOf(preview.tsThumbs)), c.Thumbs);
        EXPECT_EQ(preview.pcLeft->isTabVisible(preview.pcLeft->indexOf(preview.tsSearch)), c.Search);
        EXPECT_EQ(preview.actSearch->isVisible(), c.Search);
    }
}

TEST(ReportPreview, ExportWritesEveryFormatByTheFileNamesExtension)
{
    QTemporaryDir dir;
    TfrmReportPreview preview(FivePages());
    auto& shell = ostrel::ui::Shell();
    // The shell service is shared beyond this test, so its file dialog function is saved here and
    // put back further down.
    const auto keep = shell.SaveFileName;
    QString answer, filter;
    // Stands in for the save dialog: it records the filter offered and returns the current answer
    // inside the temporary directory, or nothing when the answer is empty, which means cancelled.
    // It refers to local variables, so it must not stay installed after they are gone.
    shell.SaveFileName = [&](QWidget*, const QString& caption, const QString&, const QString& f) -> std::optional<QString> {
        EXPECT_EQ(caption, QStringLiteral("Lagre rapport"));
        filter = f;
        if (answer.isEmpty())
            return std::nullopt;
        return dir.filePath(answer);
    };
    // A file that cannot be opened reads as empty, so the content checks below fail instead of
    // passing on a missing file.
    const auto read = [&dir](const QString& name) {
        QFile f(dir.filePath(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // A name without an extension becomes PDF.
    answer = QStringLiteral("rapport");
    EXPECT_EQ(preview.Export(), QStringList{dir.filePath(QStringLiteral("rapport.pdf"))});
    EXPECT_TRUE(filter.startsWith(QStringLiteral("PDF-filer (*.pdf)")));
    // The text is read back from the PDF with the external pdftotext program, which must be
    // installed; the argument "-" sends its output to standard output.
    const QString pdf = RunTool(QStringLiteral("pdftotext"), {dir.filePath(QStringLiteral("rapport.pdf")), QStringLiteral("-")});
    EXPECT_TRUE(pdf.contains(QStringLiteral("Faktura nr. 1005")) && pdf.contains(QStringLiteral("Side 3 av 5"))) << pdf.toStdString();

    answer = QStringLiteral("rapport.txt");
    preview.Export();
    const QString text = QString::fromUtf8(read(answer));
    // Two pieces at the same height become one line, separated by two spaces here and by a tab in
    // the RTF below. Lines end with CR and LF.
    EXPECT_TRUE(text.startsWith(QStringLiteral("Side 1 av 5  Kunde 1\r\n"))) << text.toStdString();
    // Form feeds stand between pages, so five pages give four; the RTF page breaks are counted the
    // same way.
    EXPECT_EQ(text.count(u'\f'), 4);
    EXPECT_TRUE(text.contains(QStringLiteral("Faktura nr. 1002 & <b>")));

    answer = QStringLiteral("rapport.htm");
    preview.Export();
    const QString html = QString::fromUtf8(read(answer));
    // HTML must escape the ampersand and the brackets that the plain text keeps as they are.
    EXPECT_TRUE(html.contains(QStringLiteral("Faktura nr. 1002 &amp; &lt;b&gt;")));
    EXPECT_EQ(html.count(QStringLiteral("class=\"side\"")), 5);

    answer = QStringLiteral("rapport.rtf");
    preview.Export();
    const QByteArray rtf = read(answer);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(rtf.count("\\page"), 4);
    EXPECT_TRUE(rtf.contains("Side 1 av 5\\tab Kunde 1\\par"));

    answer = QStringLiteral("rapport.xls");
    preview.Export();
    EXPECT_TRUE(read(answer).startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1"))); // a compound file

    answer = QStringLiteral("sider.jpg");
    const QStringList jpegs = preview.Export();
    // Image formats write one file per page, and Export returns all their names. The size is
    // asserted first because last() needs a list that is not empty.
    ASSERT_EQ(jpegs.size(), 5);
    // Loading the file back is the real check: an image that cannot be decoded has the invalid
    // format.
    EXPECT_EQ(QImage(jpegs.last()).format() != QImage::Format_Invalid, true);
    answer = QStringLiteral("sider.png");
    EXPECT_EQ(preview.Export().size(), 5);
    // The page number is added to the chosen name before the extension.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("sider-5.png"))));

    // An extension no writer has is refused in words; cancelling writes nothing.
    answer = QStringLiteral("rapport.doc");
    try {
        preview.Export();
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Rapporten kan ikke lagres som .doc-fil")));
    }
    // An empty answer makes the replaced dialog report a cancel from here on.
    answer.clear();
    EXPECT_TRUE(preview.Export().isEmpty());
    // Mailing a cancelled export opens no e-mail window.
    preview.actMail->trigger();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    shell.SaveFileName = keep;

    // A report without pages only says so.
    TDialogRecorderScope boxes;
    TReportDocument empty;
    TfrmReportPreview none(empty);
    EXPECT_TRUE(none.Export().isEmpty());
    none.actSearch->trigger();
    // The messages are compared in the order they came: the first from Export, the second from the
    // search command. Neither call got as far as a dialog.
    EXPECT_EQ(boxes->Texts(), (QStringList{QStringLiteral("Rapporten inneholder ingen sider."),
                                           QStringLiteral("Rapporten inneholder ingen søkbare sider.")}));
}

TEST(ReportPreview, PageLinesReadTopToBottomLeftToRight)
{
    TReportDocument doc;
    const int font = doc.FontIndex(TReportFont{});
    TReportPage page;
    const auto text = [&](double x, double y, const char* t) {
        page.Ops.push_back(TDrawOp{.kind = TDrawOp::Text, .font = font, .rect = QRectF(x, y, 30, 5), .text = QString::fromUtf8(t)});
    };
    // The pieces are added out of reading order on purpose. Heights 50 and 50.8 count as one line,
    // sorted from left to right, while 53 starts a new one. The piece with only spaces at height
    // 60 yields no line at all.
    text(100, 50.8, "høyre");
    text(10, 50, "venstre");
    text(10, 40, "først");
    text(50, 60, "  ");
    text(10, 53, "neste linje");
    doc.Pages.push_back(page);
    EXPECT_EQ(PageLines(doc, 0), (QList<QStringList>{{QStringLiteral("først")},
                                                     {QStringLiteral("venstre"), QStringLiteral("høyre")},
                                                     {QStringLiteral("neste linje")}}));
}

} // namespace

namespace {

// A layout asks its preview for what it shows; the layout text keeps the wish, and a layout
// without it is written as before.
TEST(ReportPreview, TheLayoutsWishesReachThePreview)
{
    const QString text = QStringLiteral("ostrel-rapport 1\n"
                                        "report title=\"Liste\" previewthumbs=no previewsearch=no previewzoom=100\n"
                                        "band kind=title height=10\n  label x=0 y=0 w=50 h=5 text=\"Liste\"\nend\n");
    const TReportLayout layout = ParseLayout(text);
    EXPECT_FALSE(layout.PreviewThumbs);
    EXPECT_FALSE(layout.PreviewSearch);
    EXPECT_EQ(layout.PreviewZoom, TPreviewZoom::Percent100);
    const TReportLayout again = ParseLayout(WriteLayout(layout));
    EXPECT_EQ(again.PreviewZoom, TPreviewZoom::Percent100);
    EXPECT_FALSE(again.PreviewThumbs || again.PreviewSearch);
    // The preview settings are written only when they differ from the defaults, so a plain layout
    // contains no such word.
    EXPECT_FALSE(WriteLayout(ParseLayout(QStringLiteral("ostrel-rapport 1\nreport title=\"Liste\"\n"))).contains(QStringLiteral("preview")));

    TReportEngine engine(layout);
    // The preview gets only the prepared document and no options, so the layout's wishes must
    // travel inside the document.
    TfrmReportPreview preview(engine.Prepare());
    preview.show();
    EXPECT_FALSE(preview.pcLeft->isVisible());
    EXPECT_FALSE(preview.actSearch->isVisible());
    EXPECT_TRUE(preview.actZoom100->isChecked());
    EXPECT_DOUBLE_EQ(preview.Zoom(), 1.0);
    try {
        // A zoom value outside the accepted ones is a layout fault like any other, reported at the
        // line of the report statement.
        ParseLayout(QStringLiteral("ostrel-rapport 1\nreport title=\"Liste\" previewzoom=200\n"));
        ADD_FAILURE();
    } catch (const ELayoutError& e) {
        EXPECT_EQ(e.Line(), 2);
    }
}

} // namespace
