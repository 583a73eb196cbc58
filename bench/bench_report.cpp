// The report engine against the bare drawing it rests on: a 1,000-page list (50,000 rows of
// four columns, page header with "Side x av y", column header and page footer) written as a
// PDF by the engine from an open dataset, and the same texts at the same places drawn
// straight on a PDF writer with QPainter. Goal: the engine within twice the bare time.
// Run with PGHOST/PGPORT set (var/pgenv.sh); the rows come from generate_series.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/formatfloat.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"

#include <QApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include "benchratio.h"

using namespace ostrel::report;

namespace {

// The query's row count, the bare page loop and the check for 1000 pages in main all depend on
// this number, so changing it means changing that check too.
constexpr int kRows = 50000;
// Both point at locals of main, so they are valid only while main runs. The two timed sides reach
// the output folder and the rows through them.
QTemporaryDir* gDir = nullptr;
TDataSet* gRows = nullptr;

// The band heights decide the page count. A4 is 297 mm high; less margins of 10 + 10, headers of
// 12 + 6 and a footer of 8, 251 mm remain, which hold 50 rows of 5 mm. DrawBare repeats these
// positions as plain numbers, so a change here must be made there as well.
const char* const kLayout = R"L(ostrel-rapport 1
report title="Vareliste" margins="10 12.7 10 12.7"
band kind=pageheader height=12
  label x=0 y=0 w=120 h=7 text="Vareliste" font="DejaVu Sans 14 bold"
  expr x=120 y=0 w=64 h=6 expr="'Side ' + STR(PAGENUMBER) + ' av ' + TOTALPAGECOUNT" align=right font="DejaVu Sans 9"
end
band kind=columnheader height=6
  label x=0 y=0 w=20 h=5 text="Nr" font="DejaVu Sans 9 bold"
  label x=20 y=0 w=80 h=5 text="Navn" font="DejaVu Sans 9 bold"
  label x=100 y=0 w=40 h=5 text="Gruppe" font="DejaVu Sans 9 bold"
  label x=140 y=0 w=44 h=5 text="Pris" align=right font="DejaVu Sans 9 bold"
end
band kind=detail name=Master dataset=qryVarer height=5
  field x=0 y=0 w=20 h=5 field=Nr font="DejaVu Sans 9"
  field x=20 y=0 w=80 h=5 field=Navn font="DejaVu Sans 9"
  field x=100 y=0 w=40 h=5 field=Gruppe font="DejaVu Sans 9"
  field x=140 y=0 w=44 h=5 field=Pris format="#,##0.00" align=right font="DejaVu Sans 9"
end
band kind=pagefooter height=8
  label x=0 y=2 w=80 h=5 text="Demo AS" font="DejaVu Sans 9"
end
)L";

// The same page frame and rows drawn by hand; the texts are made before the clock runs.
struct TBareTexts {
    // Parallel lists: index i is the same row in all four, and DrawBare reads every index below
    // kRows.
    QStringList Nr, Navn, Gruppe, Pris;
};

// Reads the shared dataset from first row to last and leaves it at the end, so the next engine run
// does not find it on its first row.
TBareTexts BareTexts()
{
    TBareTexts t;
    for (gRows->First(); !gRows->Eof(); gRows->Next()) {
        t.Nr << gRows->FieldByName(QStringLiteral("Nr"))->AsString();
        t.Navn << gRows->FieldByName(QStringLiteral("Navn"))->AsString();
        t.Gruppe << gRows->FieldByName(QStringLiteral("Gruppe"))->AsString();
        // The same format string as the Pris field in kLayout, so that both sides draw equal
        // texts.
        t.Pris << ostrel::FormatFloat(QStringLiteral("#,##0.00"), gRows->FieldByName(QStringLiteral("Pris"))->AsCurrency());
    }
    return t;
}

int DrawBare(const TBareTexts& t, const QString& file)
{
    const int perPage = 50;
    // Rounds up: 50,000 rows give 50,049 / 50 = 1000 pages, and one row more would give 1001.
    const int pageCount = (kRows + perPage - 1) / perPage;
    QPdfWriter writer(file);
    // With no margins the origin is the corner of the paper, so the coordinates below include the
    // margins themselves.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    const double dpi = 600;
    writer.setResolution(int(dpi));
    // Device units per millimetre, about 23.6 at 600 dpi; a row of 5 mm is about 118 units high.
    const double k = dpi / 25.4;
    const auto r = [k](double x, double y, double w, double h) { return QRectF(x * k, y * k, w * k, h * k); };
    QFont title(QStringLiteral("DejaVu Sans")), bold(QStringLiteral("DejaVu Sans")), body(QStringLiteral("DejaVu Sans"));
    title.setPointSizeF(14);
    title.setBold(true);
    bold.setPointSizeF(9);
    bold.setBold(true);
    body.setPointSizeF(9);
    // Declared after the writer and therefore destroyed before it, which ends the painting while
    // the writer still exists. This happens inside the timed call.
    QPainter p(&writer);
    const int flags = Qt::AlignTop | Qt::TextSingleLine;
    const double left = 12.7;
    for (int page = 0; page < pageCount; ++page) {
        // The writer already has its first page when painting begins; calling newPage for page 0
        // too would leave an empty page in front.
        if (page > 0)
            writer.newPage();
        p.setFont(title);
        p.drawText(r(left, 10, 120, 7), flags | Qt::AlignLeft, QStringLiteral("Vareliste"));
        p.setFont(body);
        p.drawText(r(left + 120, 10, 64, 6), flags | Qt::AlignRight, QStringLiteral("Side %1 av %2").arg(page + 1).arg(pageCount));
        p.setFont(bold);
        p.drawText(r(left, 22, 20, 5), flags, QStringLiteral("Nr"));
        p.drawText(r(left + 20, 22, 80, 5), flags, QStringLiteral("Navn"));
        p.drawText(r(left + 100, 22, 40, 5), flags, QStringLiteral("Gruppe"));
        p.drawText(r(left + 140, 22, 44, 5), flags | Qt::AlignRight, QStringLiteral("Pris"));
        p.setFont(body);
        for (int i = page * perPage; i < std::min(kRows, (page + 1) * perPage); ++i) {
            // Rows start below the top margin and both headers, 10 + 12 + 6 = 28 mm. The last of
            // 50 starts at 273 and ends at 278, just above the footer band at 279.
            const double y = 28 + (i - page * perPage) * 5;
            p.drawText(r(left, y, 20, 5), flags, t.Nr[i]);
            p.drawText(r(left + 20, y, 80, 5), flags, t.Navn[i]);
            p.drawText(r(left + 100, y, 40, 5), flags, t.Gruppe[i]);
            p.drawText(r(left + 140, y, 44, 5), flags | Qt::AlignRight, t.Pris[i]);
        }
        p.drawText(r(left, 297 - 10 - 8 + 2, 80, 5), flags, QStringLiteral("Demo AS"));
    }
    return pageCount;
}

} // namespace

int main(int argc, char** argv)
{
    // Must be set before QApplication is made, which picks its platform then. It replaces any
    // value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    gDir = &dir;
    auto params = ostrel::db::FromEnvironment();
    // The query reads no tables, so any database will do.
    if (params.database.isEmpty())
        params.database = QStringLiteral("postgres");
    ostrel::db::Open(ostrel::db::kMainConnection, params);
    // The name matches dataset=qryVarer in the detail band of kLayout.
    TDataSet rows(nullptr, QStringLiteral("qryVarer"));
    rows.SetConnectionName(ostrel::db::kMainConnection);
    rows.SetSQL(QStringLiteral("select g as Nr, 'Vare nummer ' || g as Navn, 'Gruppe ' || (g % 37) as Gruppe, "
                               "(g * 1.25)::numeric(18,4) as Pris from generate_series(1, %1) g order by g").arg(kRows));
    // Opened once, before the comparison, so the query's time counts for neither side.
    rows.Open();
    gRows = &rows;

    using namespace ostrel::bench;
    const TReportLayout layout = ParseLayout(QString::fromUtf8(kLayout));
    int enginePages = 0;
    // Each run makes a new engine and document, while the parsed layout is reused and its parsing
    // is not timed.
    const TSide engine{"engine: prepare from the dataset, write PDF", [&] {
                           TReportEngine e(layout);
                           e.AddDataSet(gRows);
                           const TReportDocument doc = e.Prepare();
                           doc.SaveToPdf(gDir->filePath(QStringLiteral("engine.pdf")));
                           enginePages = doc.PageCount();
                       }};
    const TBareTexts texts = BareTexts();
    int barePages = 0;
    const TSide bare{"QPainter on QPdfWriter, same texts and places",
                     [&] { barePages = DrawBare(texts, gDir->filePath(QStringLiteral("bare.pdf"))); }};
    const int rounds = Rounds(5);
    const TComparison c = CompareInterleaved(engine, bare, rounds, 1);
    // The times compare only if both sides made the same pages. With detail rows of 6 mm, for
    // example, 41 would fit and the engine would need 1220 pages. The counts are those of each
    // side's last run.
    if (enginePages != 1000 || barePages != 1000) {
        std::printf("the list should have 1000 pages: engine %d, bare %d\n", enginePages, barePages);
        return 1;
    }
    return Report("Report engine, 1,000-page list of 50,000 rows to PDF (ms per list)", engine, bare, c, 2.0, rounds, 1) ? 0 : 1;
}
