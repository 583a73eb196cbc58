/*
 * Runs layout texts through the report engine against a test database and checks the finished
 * document from several sides: its page text, its drawing operations, its rendered pixels, and the
 * PDF and PNG files it saves. The fixture sets up one database for the whole suite, and its
 * Prepare helper fixes the clock and the logo so that output can be compared with stored
 * references. Tests that need host datasets, prompted parameters or picture folders build their
 * own engine and set these before calling Prepare. The preview window is driven last through its
 * named actions, with the printer and file dialogs replaced by functions that are put back
 * afterwards.
 */
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportpreview.h"
#include "core/ui/shellservice.h"
#include "../../support/testdatabase.h"
#include "referencefiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

// 60 articles in three groups, ordered by group: two pages of A4.
const char* const kVarer = R"L(select g as Nr,
       case when g <= 25 then 'Frukt' when g <= 45 then 'Grønt' else 'Meieri' end as Gruppe,
       'Vare ' || g as Navn, (g * 12.5)::numeric(18,4) as Pris
  from generate_series(1, 60) g order by 2, 1)L";

// The layout most tests share; extra is appended after the last band, so a test can add a band of
// its own without copying the text.
QString ListLayout(const QString& extra = QString())
{
    // Both places are filled by one arg call with two values, so a percent sign with a digit
    // inside the query or the extra text would not be taken for a place to fill.
    return QStringLiteral(R"L(ostrel-rapport 1
report title="Vareliste" margins="10 12.7 10 12.7"
dataset name=qryVarer
  sql
    %1
  endsql
end
band kind=pageheader name=qrbPageHeader height=12
  expr name=qrlblTitle x=0 y=0 w=120 h=7 expr="REPORTTITLE" font="DejaVu Sans 14 bold"
  expr name=sdPageNumber x=120 y=0 w=64 h=6 expr="'Side ' + STR(PAGENUMBER) + ' av ' + TOTALPAGECOUNT" align=right font="DejaVu Sans 10"
  line x=0 y=10 w=184 h=0 pen=0.4
end
band kind=columnheader height=6
  label x=0 y=0 w=20 h=5 text="Nr" font="DejaVu Sans 9 bold"
  label x=20 y=0 w=100 h=5 text="Navn" font="DejaVu Sans 9 bold"
  label x=140 y=0 w=44 h=5 text="Pris" align=right font="DejaVu Sans 9 bold"
end
band kind=groupheader name=GrpHead expr=Gruppe height=7
  field x=0 y=1 w=60 h=5 field=qryVarer.Gruppe font="DejaVu Sans 10 bold"
end
band kind=detail name=Master dataset=qryVarer height=5
  field x=0 y=0 w=20 h=5 field=Nr font="DejaVu Sans 9"
  field x=20 y=0 w=100 h=5 field=Navn font="DejaVu Sans 9"
  field x=140 y=0 w=44 h=5 field=Pris format="#,##0.00" align=right font="DejaVu Sans 9"
end
band kind=groupfooter name=GrpFoot group=GrpHead height=7
  expr x=0 y=0 w=100 h=5 expr="'Sum ' + Gruppe + ' (' + STR(COUNT) + ' varer)'" font="DejaVu Sans 9 italic"
  expr x=120 y=0 w=64 h=5 expr="SUM(Pris)" format="#,##0.00" align=right font="DejaVu Sans 9 italic"
end
band kind=summary height=8
  expr x=0 y=1 w=100 h=5 expr="'Totalt ' + STR(COUNT) + ' varer'" font="DejaVu Sans 10 bold"
  expr x=120 y=1 w=64 h=5 expr="SUM(Pris)" format="#,##0.00" align=right font="DejaVu Sans 10 bold"
end
band kind=pagefooter height=14
  image x=0 y=2 w=20 h=10 source=company
  label x=25 y=4 w=80 h=5 text="Demo AS" font="DejaVu Sans 9"
  expr x=110 y=4 w=74 h=5 expr="'Utskrevet den ' + FORMATDATETIME('dd.mm.yyyy hh:nn', NOW)" align=right font="DejaVu Sans 8"
  label x=186 y=-200 w=6 h=60 text="O s t r e l    r a p p o r t" rotate=90 font="DejaVu Sans 8"
end
%2)L")
        .arg(QString::fromUtf8(kVarer), extra);
}

class ReportEngineTest : public ::testing::Test {
protected:
    // Shared by the tests of the suite, so they must leave the database as they found it; the
    // queries here only select from generated rows and need no tables.
    static inline TTestDatabase* db = nullptr;
    static void SetUpTestSuite()
    {
        // Made once for the suite rather than for each test. The main connection is asked for here
        // because the datasets that the layouts declare name none of their own.
        db = new TTestDatabase();
        db->Connection(ostrel::db::kMainConnection);
    }
    static void TearDownTestSuite()
    {
        // The connection goes before the database object behind it is deleted; the other order
        // would leave a registered connection to a database that is gone.
        RemoveConnection(ostrel::db::kMainConnection);
        delete db;
        db = nullptr;
    }
    static TReportDocument Prepare(const QString& layoutText)
    {
        // The engine lives only inside this call, so the tests read the document after its engine
        // is gone; the document must hold what its pages need, pictures included.
        TReportEngine engine(ParseLayout(layoutText));
        // A plain picture made in memory, so that source=company has something to draw without a
        // file.
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkGray);
        engine.SetCompanyLogo(logo);
        // A fixed NOW: the page footer prints it as 17.12.2026 09:30, and the reference files
        // could not match if the real clock were used.
        engine.SetNow(QDateTime(QDate(2026, 12, 17), QTime(9, 30)));
        return engine.Prepare();
    }
};

TEST_F(ReportEngineTest, ListWithGroupsSumsAndPageFrame)
{
    // The expected sums follow from the query, where the price is 12.5 times the number. Frukt is
    // 1 to 25, which add up to 325 and give 4062.50; Grønt is 26 to 45, 710 and 8875.00; all 60
    // give 1830 and 22875.00.
    const TReportDocument doc = Prepare(ListLayout());
    ASSERT_EQ(doc.PageCount(), 2);
    const QString p1 = doc.PageText(0), p2 = doc.PageText(1);
    EXPECT_TRUE(p1.contains(QStringLiteral("Side 1 av 2")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Side 2 av 2")));
    // The group footer prints with its own group's last record, and sums only that group.
    EXPECT_TRUE(p1.contains(QStringLiteral("Sum Frukt (25 varer)\n4\u00A0062,50"))) << p1.toStdString();
    // Both pages are searched together, so the test does not depend on which side of the page
    // break this group's footer falls. The thousands separator is a no-break space, written as an
    // escape because it looks like an ordinary one.
    EXPECT_TRUE((p1 + p2).contains(QStringLiteral("Sum Grønt (20 varer)\n8\u00A0875,00")));
    EXPECT_TRUE(p2.contains(QStringLiteral("Totalt 60 varer\n22\u00A0875,00")));
    EXPECT_EQ(p1.count(QStringLiteral("Utskrevet den 17.12.2026 09:30")), 1);
    EXPECT_EQ(p2.count(QStringLiteral("Utskrevet den 17.12.2026 09:30")), 1);
    // Column headers on every page; the company logo as a picture.
    EXPECT_TRUE(p2.startsWith(QStringLiteral("Vareliste\nSide 2 av 2\nNr\nNavn\nPris")));
    // The logo stands in the page footer of both pages, yet the document holds the picture once.
    EXPECT_EQ(doc.Images.size(), 1u);
}

TEST_F(ReportEngineTest, PageFootersSumTheRecordsOfTheirOwnPage)
{
    // A second page footer band beside the one in the shared layout. FORMATNUMERIC with 0.00 gives
    // no thousands separator, which keeps the expected text simple to build.
    const TReportDocument doc = Prepare(ListLayout(QStringLiteral(
        "band kind=pagefooter height=6\n  expr x=0 y=0 w=100 h=5 expr=\"'Sidesum ' + FORMATNUMERIC('0.00', SUM(Pris))\"\nend\n")));
    ASSERT_EQ(doc.PageCount(), 2);
    for (int p = 0; p < 2; ++p) {
        const QString text = doc.PageText(p);
        // The expected sum is worked out from the article lines found on the page, so it holds
        // wherever the page breaks. "Vare 7" gives 7 from its sixth character on, and 7 times 12.5
        // is 87.50. The title "Vareliste" is not counted, as the prefix looked for ends in a
        // space.
        TCurrency sum;
        for (const QString& line : text.split(u'\n'))
            if (line.startsWith(QStringLiteral("Vare ")))
                sum += TCurrency::Parse(line.mid(5)) * TCurrency::Parse(QStringLiteral("12.5"));
        // ToString writes a decimal point where the report prints a decimal comma, hence the
        // replacement.
        EXPECT_TRUE(text.contains(QStringLiteral("Sidesum ") + sum.ToString(2).replace(u'.', u','))) << text.toStdString();
    }
}

TEST_F(ReportEngineTest, PdfMatchesTheReferenceAsTextAndAsPages)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("vareliste.pdf"));
    Prepare(ListLayout()).SaveToPdf(pdf);
    // The encoding is named so that letters such as ø come out the same whatever the locale of the
    // machine; the last argument sends the text to standard output.
    const QString text = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                               QStringLiteral("-")});
    // An empty answer means a match. Comparing with an empty string, rather than testing a flag,
    // makes the failure message show the difference that was found.
    EXPECT_EQ(CompareText(QStringLiteral("report/vareliste.txt"), text).toStdString(), "");
    EXPECT_EQ(ComparePdfPages(QStringLiteral("report/vareliste"), pdf).toStdString(), "");
}

TEST_F(ReportEngineTest, PngPagesAndPrinterTakeTheSamePages)
{
    QTemporaryDir dir;
    const TReportDocument doc = Prepare(ListLayout());
    // The last argument is the resolution in dots per inch; a low one keeps the pictures small.
    const QStringList files = doc.SaveToPng(dir.filePath(QStringLiteral("liste.png")), 30);
    ASSERT_EQ(files.size(), 2);
    const QImage page = QImage(files[1]);
    // A4 at 30 dots per inch: 210 mm gives 248 pixels and 297 mm gives 351.
    EXPECT_EQ(page.size(), QSize(qRound(210 * 30 / 25.4), qRound(297 * 30 / 25.4)));
    // The folder does not exist, so the file cannot be written; the caller must get an exception
    // and not a silent return.
    EXPECT_THROW(doc.SaveToPdf(dir.filePath(QStringLiteral("finnes/ikke/liste.pdf"))), Exception);
}

TEST_F(ReportEngineTest, SubDetailsPrintUnderTheirMasterRecord)
{
    // The line query takes :Or_Id from the current order, so it gives new rows for each master
    // record: two for order 1, one for order 2 and none for order 3.
    const QString layout = QStringLiteral(R"L(ostrel-rapport 1
report title="Ordre"
dataset name=qryOrdre
  sql
    select * from (values (1, 'Kari'), (2, 'Ola'), (3, 'Per')) as o(Or_Id, Kunde) order by 1
  endsql
end
dataset name=qryLinje master=qryOrdre masterfields=Or_Id
  sql
    select * from (values (1, 'Eple', 2), (1, 'Pære', 3), (2, 'Plomme', 4)) as l(Ol_Or_Id, Vare, Antall)
     where Ol_Or_Id = :Or_Id order by 2
  endsql
end
band kind=detail name=Ordre dataset=qryOrdre height=6
  expr x=0 y=0 w=80 h=5 expr="'Ordre ' + STR(Or_Id) + ' ' + Kunde"
end
band kind=subdetail name=Linjer master=Ordre dataset=qryLinje height=5
  expr x=10 y=0 w=80 h=5 expr="Vare + ' x ' + STR(Antall)"
end
band kind=summary height=5
  expr x=0 y=0 w=80 h=5 expr="'Ordrer: ' + STR(COUNT)"
end
)L");
    const TReportDocument doc = Prepare(layout);
    ASSERT_EQ(doc.PageCount(), 1);
    // Order 3 has no lines and still prints its own band, followed directly by the summary.
    EXPECT_EQ(doc.PageText(0), QStringLiteral("Ordre 1 Kari\nEple x 2\nPære x 3\nOrdre 2 Ola\nPlomme x 4\nOrdre 3 Per\nOrdrer: 3"));
}

TEST_F(ReportEngineTest, EmptyDataPrintsTheFrameOnlyWhenAsked)
{
    QString empty = ListLayout();
    // A series from 1 to 0 has no rows, while the columns stay the same, so the fields and
    // expressions of the layout still resolve.
    empty.replace(QStringLiteral("generate_series(1, 60)"), QStringLiteral("generate_series(1, 0)"));
    const TReportDocument frame = Prepare(empty);
    ASSERT_EQ(frame.PageCount(), 1);
    EXPECT_TRUE(frame.PageText(0).contains(QStringLiteral("Side 1 av 1")));
    // The summary prints for an empty dataset too, with a count of 0.
    EXPECT_TRUE(frame.PageText(0).contains(QStringLiteral("Totalt 0 varer")));
    // Printing the frame is what happens when printifempty is left out; only "no" turns it off,
    // and the document then has no pages at all. The text still holds the empty series from the
    // first replacement.
    empty.replace(QStringLiteral("report title=\"Vareliste\""), QStringLiteral("report title=\"Vareliste\" printifempty=no"));
    EXPECT_EQ(Prepare(empty).PageCount(), 0);
}

// Shaded lines start white on every page: with three records a page, the second of each page
// is grey, so a count that ran on over the pages would shade the first line of page two.
TEST_F(ReportEngineTest, ShadedLinesStartWhiteOnEveryPage)
{
    const TReportDocument doc = Prepare(QStringLiteral(R"L(ostrel-rapport 1
report title="Skygge" margins="10 10 10 10"
dataset name=qryTall
  sql
    select n from generate_series(1, 6) n order by n
  endsql
end
band kind=detail name=Rad dataset=qryTall height=80 shade=DFDFDF
  field x=0 y=0 w=20 h=5 field=n
end
)L"));
    // A4 less two 10 mm margins leaves 277 mm. Three bands of 80 mm take 240 and a fourth would
    // need 320, so six records make two pages.
    ASSERT_EQ(doc.PageCount(), 2);
    for (int page = 0; page < 2; ++page) {
        std::vector<double> tops;
        for (const TDrawOp& op : doc.Pages[size_t(page)].Ops)
            if (op.kind == TDrawOp::Rect && op.fill != 0) {
                // The layout gives the shade as six hex digits; the drawing operation carries it
                // with full opacity in front.
                EXPECT_EQ(op.fill, 0xFFDFDFDFu);
                tops.push_back(op.rect.top());
            }
        ASSERT_EQ(tops.size(), 1u) << "page " << page + 1;
        // The 10 mm top margin plus one band of 80 mm puts the shaded line at 90 mm on both pages.
        EXPECT_NEAR(tops[0], 10 + 80, 0.01) << "the second line of page " << page + 1;
    }
    // A shade must be written in hex digits; a colour name is refused when the layout is read.
    EXPECT_THROW(ParseLayout(QStringLiteral("ostrel-rapport 1\nreport title=\"x\"\nband kind=summary height=5 shade=grey\nend\n")), ELayoutError);
}

TEST_F(ReportEngineTest, HostDataSetsParametersAndConditions)
{
    // A report over the host's own dataset, with a prompted parameter and print conditions.
    TDataSet host(nullptr, QStringLiteral("qryKunde"));
    // Declared before the engine, which is given its address, so it is destroyed after the engine.
    host.SetConnectionName(ostrel::db::kMainConnection);
    host.SetSQL(QStringLiteral("select * from (values ('Kari', 10), ('Ola', -5)) as k(Navn, Saldo)"));
    host.Open();
    TReportEngine engine(ParseLayout(QStringLiteral(R"L(ostrel-rapport 1
dataset name=qryGrense
  param name=Grense type=integer prompt=yes value=0
  sql
    select :Grense::int as Grense
  endsql
end
band kind=title height=5
  expr x=0 y=0 w=80 h=5 expr="'Grense ' + STR(qryGrense.Grense)"
end
band kind=detail name=D dataset=qryKunde height=5 printif="Saldo > qryGrense.Grense"
  field x=0 y=0 w=40 h=5 field=Navn
  label x=40 y=0 w=40 h=5 text="negativ" printif="Saldo < 0"
end
)L")));
    // The layout declares only qryGrense. The detail band finds qryKunde by the name of the
    // dataset added here.
    engine.AddDataSet(&host);
    // Only parameters marked prompt=yes are listed, for the host to ask the user about before
    // preparing.
    ASSERT_EQ(engine.PromptParams().size(), 1);
    EXPECT_EQ(engine.PromptParams()[0].Name, QStringLiteral("Grense"));
    // The value is given as text and replaces the 0 of the layout. With 0, Ola's balance of -5
    // would fail the band's condition; with -10 both customers print.
    engine.SetParamValue(QStringLiteral("Grense"), QStringLiteral("-10"));
    const TReportDocument doc = engine.Prepare();
    // The band's condition leaves out whole records, the label's only that label: Kari's 10 is not
    // below 0, so "negativ" follows Ola alone.
    EXPECT_EQ(doc.PageText(0), QStringLiteral("Grense -10\nKari\nOla\nnegativ"));
}

// The number of changes between dark and light along one row of a page picture.
int Edges(const QImage& page, int y, int x0, int x1)
{
    int edges = 0;
    // The row is taken to start on light paper, so a bar that already covers x0 counts as an edge.
    // A bar with light on both sides gives two.
    bool dark = false;
    for (int x = x0; x < x1; ++x) {
        // Smoothed pixels at the rim of a bar fall to one side of the middle grey, so a soft rim
        // still counts as one change.
        const bool d = qGray(page.pixel(x, y)) < 128;
        edges += d != dark;
        dark = d;
    }
    return edges;
}

TEST_F(ReportEngineTest, BarcodesPrintTheirDataAsBars)
{
    const TReportDocument doc = Prepare(QStringLiteral(R"L(ostrel-rapport 1
report title="Etiketter" margins="0 0 0 0"
dataset name=qryVare
  sql
    select * from (values ('Eple', '5901234123457'), ('Feil', '5901234123458')) as v(Navn, Ean) order by 1
  endsql
end
band kind=detail name=D dataset=qryVare height=30
  field x=0 y=0 w=40 h=5 field=Navn
  barcode x=50 y=0 w=40 h=25 type=ean13 field=Ean
  barcode x=100 y=0 w=40 h=25 type=qr expr="'Vare ' + Navn"
end
)L"));
    ASSERT_EQ(doc.PageCount(), 1);
    // The page text gives a barcode's data even for Feil, whose number ends in 8 where the check
    // digit is 7. The text therefore cannot show whether bars were drawn, and the picture has to
    // be examined.
    EXPECT_EQ(doc.PageText(0), QStringLiteral("Eple\n5901234123457\nVare Eple\nFeil\n5901234123458\nVare Feil"));
    const QImage page = doc.PageImage(0, 300);
    // With margins of 0 an item's position in millimetres is its position on the page, so it
    // converts straight to pixels. The second record's band starts at 30 mm.
    const auto px = [](double mm) { return qRound(mm * 300 / 25.4); };
    // EAN-13 has 30 bars, 60 edges, across the row through the bars.
    EXPECT_EQ(Edges(page, px(10), px(50), px(90)), 60);
    // The QR code keeps its square shape in the middle of its 40 x 25 mm box.
    EXPECT_GT(Edges(page, px(12.5), px(107.5), px(132.5)), 10);
    // The square is as high as the box, 25 mm, and centred in 40 mm, which leaves 7.5 mm blank at
    // each side: it runs from 107.5 to 132.5. A code stretched to the box would show edges here.
    EXPECT_EQ(Edges(page, px(12.5), px(100), px(107)), 0);
    // A wrong check digit prints a message in the box, not bars of another number.
    EXPECT_LT(Edges(page, px(40), px(50), px(90)), 30);
    // Written back, the barcode keeps its type, its expression and the choice to leave out the
    // text; the expression is quoted because it holds spaces.
    const QString written = WriteLayout(ParseLayout(QStringLiteral("ostrel-rapport 1\nband kind=title height=5\n"
                                                                   "  barcode x=0 y=0 w=10 h=10 type=qr expr=\"'a' + 'b'\" hrt=no\nend\n")));
    EXPECT_TRUE(written.contains(QStringLiteral("barcode x=0 y=0 w=10 h=10 type=qr expr=\"'a' + 'b'\" hrt=no"))) << written.toStdString();
}

// A picture item bound to a text field: a field named with "128" is drawn as a Code 128 barcode
// of its text; a field naming a file shows the picture only when the file lies in one of the
// folders the engine is given (the settings' picture and document folders), links resolved.
TEST_F(ReportEngineTest, PictureFieldsDrawCode128AndReadFilesOnlyFromTheirFolders)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bilder")));
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString inside = dir.filePath(QStringLiteral("bilder/vare.png"));
    const QString outside = dir.filePath(QStringLiteral("hemmelig.png"));
    ASSERT_TRUE(red.save(inside) && red.save(outside));
    // This path begins with the permitted folder's name but leads out of it, so comparing the
    // start of the text would let it through.
    const QString sneaking = dir.filePath(QStringLiteral("bilder/../hemmelig.png"));
    // The link itself lies in the permitted folder while the file it points to does not, so its
    // target decides.
    const QString linked = dir.filePath(QStringLiteral("bilder/lenke.png"));
    ASSERT_TRUE(QFile::link(outside, linked));
    // With keepaspect=no the small red square fills its whole 20 x 20 mm box, so a point in the
    // middle is sure to hit it.
    const auto layout = [](const QString& file) {
        return QStringLiteral(R"L(ostrel-rapport 1
report title="Bilder" margins="0 0 0 0"
dataset name=qryVare
  sql
    select 'VARE-128'::text as Kode128, '%1'::text as Bildefil
  endsql
end
band kind=detail name=D dataset=qryVare height=30
  image x=0 y=0 w=60 h=25 source=field:qryVare.Kode128 keepaspect=no
  image x=100 y=0 w=20 h=20 source=field:qryVare.Bildefil keepaspect=no
end
)L").arg(file);
    };
    const auto px = [](double mm) { return qRound(mm * 300 / 25.4); };
    // The last case sets no folders, and the same outside file is then shown: the limit applies
    // once folders have been given.
    const struct {
        QString File;
        bool FoldersSet;
        bool Shown;
    } cases[] = {{inside, true, true}, {outside, true, false}, {sneaking, true, false}, {linked, true, false},
                 {outside, false, true}};
    for (const auto& c : cases) {
        TReportEngine engine(ParseLayout(layout(c.File)));
        // The list also holds an empty name, as a setting left blank would give; it must not open
        // any further folder, or the outside picture would appear.
        if (c.FoldersSet)
            engine.SetPictureFolders({dir.filePath(QStringLiteral("bilder")), QString()});
        const TReportDocument doc = engine.Prepare();
        ASSERT_EQ(doc.PageCount(), 1);
        EXPECT_TRUE(doc.PageText(0).contains(QStringLiteral("VARE-128"))) << "the code's text under its bars";
        const QImage page = doc.PageImage(0, 300);
        // A lower bound, not an exact count: each Code 128 symbol has three bars and so six edges,
        // which means four symbols already pass it.
        EXPECT_GT(Edges(page, px(8), px(0), px(60)), 20) << "Code 128 bars";
        // The middle of the picture box, which runs from 100 to 120 mm across and from 0 to 20 mm
        // down. Any colour but pure red counts as not shown.
        EXPECT_EQ(page.pixelColor(px(110), px(10)) == QColor(Qt::red), c.Shown) << c.File.toStdString();
    }
}

TEST_F(ReportEngineTest, AnUnknownDataSetIsANamedError)
{
    try {
        // Reading the layout cannot refuse the name, since a host may still add a dataset called
        // that; the error comes when the report is prepared. It names both the report and the
        // dataset.
        Prepare(QStringLiteral("ostrel-rapport 1\nreport title=Liste\nband kind=detail dataset=qryBorte height=5\nend\n"));
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Rapporten Liste: datasettet qryBorte finnes ikke"));
    }
}

} // namespace

namespace {

TEST_F(ReportEngineTest, PreviewPagesZoomsPrintsAndSaves)
{
    QTemporaryDir dir;
    TfrmReportPreview preview(Prepare(ListLayout()));
    // The actions and labels are found by object name, so renaming one in the window breaks this
    // test.
    auto* next = preview.findChild<QAction*>(QStringLiteral("actNext"));
    auto* last = preview.findChild<QAction*>(QStringLiteral("actLast"));
    auto* zoomIn = preview.findChild<QAction*>(QStringLiteral("actZoomIn"));
    auto* page = preview.findChild<QLabel*>(QStringLiteral("lblPage"));
    auto* image = preview.findChild<QLabel*>(QStringLiteral("imgPage"));
    ASSERT_TRUE(next && last && zoomIn && page && image);
    EXPECT_EQ(page->text().trimmed(), QStringLiteral("Side 1 av 2"));
    const int width = image->pixmap().width();
    next->trigger();
    // CurrentPage counts from 0, while the label shows pages from 1.
    EXPECT_EQ(preview.CurrentPage(), 1);
    EXPECT_EQ(page->text().trimmed(), QStringLiteral("Side 2 av 2"));
    EXPECT_FALSE(next->isEnabled());
    EXPECT_FALSE(last->isEnabled());
    // The zoom steps by 10 percentage points.
    const double before = preview.Zoom();
    zoomIn->trigger();
    // The zoom is a factor, where 0.1 is ten percentage points.
    EXPECT_NEAR(preview.Zoom(), before + 0.1, 1e-9);
    // The picture's width grows in proportion to the zoom; two pixels are allowed for rounding.
    EXPECT_NEAR(image->pixmap().width(), width * (before + 0.1) / before, 2);

    // Printing goes through the printer dialog to the printer chosen there (a PDF file here).
    const QString printed = dir.filePath(QStringLiteral("utskrift.pdf"));
    // PrinterSetup gives a reference to a function shared by the program. The old one is kept and
    // put back, as the replacement refers to local variables of this test and must not outlive it.
    const TPrinterSetup previous = PrinterSetup();
    PrinterSetup() = [&](QPrinter& printer, QWidget*) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        // True stands for the user accepting the dialog, so printing goes on.
        return true;
    };
    preview.findChild<QAction*>(QStringLiteral("actPrint"))->trigger();
    PrinterSetup() = previous;
    const QString text = RunTool(QStringLiteral("pdftotext"), {printed, QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Side 1 av 2")) && text.contains(QStringLiteral("Side 2 av 2")));

    // Saving: PDF by default, PNG pages for a name ending in .png.
    auto& shell = ostrel::ui::Shell();
    const auto keep = shell.SaveFileName;
    // One answer for each of the two saves below; a further save would find the list empty.
    QStringList answers{dir.filePath(QStringLiteral("liste")), dir.filePath(QStringLiteral("side.png"))};
    shell.SaveFileName = [&](QWidget*, const QString&, const QString& suggested, const QString&) -> std::optional<QString> {
        // The suggested name is the report's title with .pdf added, at both saves.
        EXPECT_EQ(suggested, QStringLiteral("Vareliste.pdf"));
        return answers.takeFirst();
    };
    auto* save = preview.findChild<QAction*>(QStringLiteral("actSave"));
    save->trigger();
    save->trigger();
    shell.SaveFileName = keep;
    // The name chosen had no ending and was given .pdf.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("liste.pdf"))));
    // PNG takes one file per page, with the page number put before the ending: side.png becomes
    // side-2.png for the second page.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("side-2.png"))));
}

} // namespace
