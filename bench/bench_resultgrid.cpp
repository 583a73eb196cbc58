// A search result of 25,000 rows in the grid component, as the search panels show it (all rows
// in the grid, the dataset opened on the server's result): the time from the result to its
// first rows drawn, and the time of each scrolling step (the thumb dragged through the whole
// result page by page, then Ctrl+End and Ctrl+Home) until the rows in sight are drawn.
// The baseline is a bare QTableView over a table model that hands out the same result's texts
// straight from libpq, with the same window size, font and columns; the two take turns.
//
// Goals: the first rows drawn at most 2 times the baseline's time and under 100 ms, and the
// 95th percentile of the scrolling steps under 50 ms (no step a user would take for a freeze).
// Needs the PostgreSQL of the project (source var/pgenv.sh); reads from the database
// "postgres" only, and runs offscreen.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/pgquery.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include "benchratio.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QTableView>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>

namespace {

constexpr int kRows = 25000;

// The article panel's columns: numbers, names, texts and exact stock figures.
const char* const kSql =
    "select lpad(g::text, 7, '0') as va_id, 'Lysestake ' || (array['lin','ull','tre','glass'])[1 + g % 4] || ' ' || (100 + g % 900) as va_navn, "
    "'Modell ' || (100 + g % 900) as preview, 'Modell ' || (100 + g % 900) as va_fritekst1, null::text as va_fritekst2, "
    "'Lysestaker' as vg_navn, 'P' || lpad((g / 4)::text, 7, '0') as p_id, 'Sortiment' as sortiment, "
    "(g % 40)::numeric(18,4) as beholdninghovedlager, null::numeric(18,4) as beholdningautostore, "
    "null::numeric(18,4) as beholdningdist, (g % 40 - g % 3)::numeric(18,4) as disponibelthovedlager, "
    "(g % 40)::numeric(18,4) as beholdninghl_as_dist, (g % 7)::numeric(18,4) as disponibeltnettlager, "
    "null::numeric(18,4) as disponibeltdist, 'Vinter' as sesong "
    "from generate_series(1, 25000) g order by 2";

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What was changed is drawn, as the event loop does next.
void Drawn()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

class TBareModel : public QAbstractTableModel {
public:
    void SetResult(PGresult* result)
    {
        beginResetModel();
        FResult = result;
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() || !FResult ? 0 : PQntuples(FResult); }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() || !FResult ? 0 : PQnfields(FResult); }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role != Qt::DisplayRole || !FResult)
            return {};
        return QString::fromUtf8(PQgetvalue(FResult, index.row(), index.column()));
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && FResult)
            return QString::fromUtf8(PQfname(FResult, section));
        return {};
    }

private:
    PGresult* FResult = nullptr;
};

// Scrolls the view through its rows as a dragged thumb does, then to the end and back with the
// keyboard; the time of each step until drawn.
std::vector<double> ScrollThrough(QTableView* view)
{
    std::vector<double> steps;
    QScrollBar* bar = view->verticalScrollBar();
    const int jumps = 200;
    for (int i = 1; i <= jumps; ++i) {
        const double start = NowMs();
        bar->setValue(int(qint64(bar->maximum()) * i / jumps));
        Drawn();
        steps.push_back(NowMs() - start);
    }
    for (int key : {Qt::Key_Home, Qt::Key_End, Qt::Key_Home}) {
        const double start = NowMs();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier);
        QApplication::sendEvent(view, &press);
        Drawn();
        steps.push_back(NowMs() - start);
    }
    return steps;
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    int status = 1;
    {
        ostrel::db::ConnectionParams params = ostrel::db::FromEnvironment();
        params.database = QStringLiteral("postgres");
        const QString connection = QStringLiteral("bench_resultgrid");
        ostrel::db::Open(connection, params);
        auto result = std::make_shared<ostrel::db::TPgResult>(ostrel::db::Execute(QSqlDatabase::database(connection), QString::fromLatin1(kSql)));
        if (result->RowCount() != kRows) {
            std::fprintf(stderr, "The query gave %d rows\n", result->RowCount());
            return 1;
        }
        PGconn* conn = PQconnectdb("dbname=postgres");
        PGresult* bare = PQexec(conn, kSql);
        if (PQresultStatus(bare) != PGRES_TUPLES_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(conn));
            return 1;
        }

        // The grid as the search panels set it up.
        TGrid grid(nullptr, QStringLiteral("dbgRes"));
        TGridView* view = grid.AddView(QStringLiteral("dbgResView"));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::ExtendedSelection);
        view->SetGridMode(false);
        view->SetFilterRowVisible(true);
        grid.resize(1000, 700);
        grid.show();
        TDataSet ds(nullptr, QStringLiteral("qryResult"));
        ds.OpenWithResult(QString::fromLatin1(kSql), result);
        view->SetDataSet(&ds);
        Drawn();

        QTableView table;
        TBareModel model;
        table.setModel(&model);
        table.setSelectionBehavior(QAbstractItemView::SelectRows);
        table.setSelectionMode(QAbstractItemView::ExtendedSelection);
        table.verticalHeader()->setDefaultSectionSize(view->verticalHeader()->defaultSectionSize());
        table.verticalHeader()->hide();
        table.resize(1000, 700);
        table.show();
        model.SetResult(bare);
        for (int c = 0; c < model.columnCount(); ++c)
            table.setColumnWidth(c, view->columnWidth(c));
        Drawn();

        using namespace ostrel::bench;
        const int rounds = Rounds(15), batch = 2;
        // A new result of the same columns, as the next search brings: the grid keeps its
        // columns and shows the new rows from the top.
        const TSide shown{"grid: result to first rows drawn", [&] {
                              ds.OpenWithResult(QString::fromLatin1(kSql), result);
                              Drawn();
                          }};
        const TSide baseline{"QTableView over libpq's result", [&] {
                                 model.SetResult(bare);
                                 Drawn();
                             }};
        const TComparison c = CompareInterleaved(shown, baseline, rounds, batch);
        bool ok = Report("25,000 rows: the result to its first rows drawn", shown, baseline, c, 2.0, rounds, batch);
        ok = c.SubjectMs < 100 && ok;
        std::printf("  first rows drawn in %.1f ms (goal under 100 ms)\n", c.SubjectMs);

        std::vector<double> gridSteps, tableSteps;
        for (int r = 0; r < 3; ++r) {
            const std::vector<double> g = ScrollThrough(view), t = ScrollThrough(&table);
            gridSteps.insert(gridSteps.end(), g.begin(), g.end());
            tableSteps.insert(tableSteps.end(), t.begin(), t.end());
        }
        const double p95 = Percentile(gridSteps, 0.95);
        std::printf("Scrolling through 25,000 rows, %zu steps each until drawn\n"
                    "  grid:      median %.2f ms, 95th percentile %.2f ms, longest %.2f ms\n"
                    "  QTableView: median %.2f ms, 95th percentile %.2f ms, longest %.2f ms\n"
                    "  goal: the grid's 95th percentile under 50 ms: %s\n",
                    gridSteps.size(), Median(gridSteps), p95, Percentile(gridSteps, 1.0), Median(tableSteps),
                    Percentile(tableSteps, 0.95), Percentile(tableSteps, 1.0), p95 < 50 ? "met" : "NOT met");
        ok = p95 < 50 && ok;
        status = ok ? 0 : 1;
        view->SetDataSet(nullptr);
        PQclear(bare);
        PQfinish(conn);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench_resultgrid"));
    return status;
}
