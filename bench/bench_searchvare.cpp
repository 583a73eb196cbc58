// The article search panel on 1,000,000 articles: from a typed word to its rows shown in the
// panel's grid (the search on the panel's own thread and connection, the result read into
// its dataset, the grid built and drawn), against PostgreSQL's own time for the same SQL
// with the same bound values (PQexecParams on a connection of its own with the search
// connection's session settings, every value read).
// The pause the panel waits after the last keystroke before it searches is by design and
// not counted: each round types the word and starts the search at once.
//
// The words are what users type: an article number's first digits, an EAN's first digits,
// the first word of a name, two words of a name, and words anywhere in the name with the
// extended search. For each the two sides take turns; the program prints each word's ratio
// of medians and, over all words, the median ratio and the 95th percentile of the panel's
// times. Goals: a ratio of at most 1.5 and a 95th percentile under 150 ms.
//
// The database is made for the run (ostreldb --demo --articles 1000000, dropped at the end);
// OSTREL_BENCH_DATABASE names an existing one made that way instead (kept), and
// OSTREL_BENCH_WORD limits the run to the word of that label. Needs the
// PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/rightsrows.h"
#include "core/searchrunner.h"
#include "core/ui/grid.h"
#include "core/ui/searchenginevare.h"

#include "benchratio.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <cstdio>
#include <libpq-fe.h>
#include <unistd.h>

namespace {

constexpr int kArticles = 1000000;

struct TWord {
    const char* Label;
    QString Text;
    bool ByNumber; // else by name
    bool Extended;
};

TfrmSearchEngineVare* gPanel = nullptr;
double gToResult = 0, gToDrawn = 0; // summed times of the panel's two parts
int gPaints = 0, gUpdates = 0;
std::map<std::string, int> gPaintsOf; // paint events per widget, by class and name
struct TPaintCounter : QObject {
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++gPaints;
            ++gPaintsOf[std::string(o->metaObject()->className()) + " " + o->objectName().toStdString()];
        }
        if (e->type() == QEvent::UpdateRequest)
            ++gUpdates;
        return false;
    }
};
int gSearches = 0;
PGconn* gConn = nullptr;

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Types the word as the user does and searches at once; returns when its rows are drawn.
void SearchInPanel(const TWord& w)
{
    const double start = NowMs();
    gPanel->ExtendedSearch = w.Extended;
    gPanel->edSearchText->setText(w.Text);
    (w.ByNumber ? gPanel->VarenrRB : gPanel->VareNavnRB)->setChecked(true);
    gPanel->timSearch->stop(); // the pause after typing is not counted
    bool done = false;
    double result = 0;
    gPanel->AfterSelect = [&] {
        done = true;
        result = NowMs();
    };
    gPanel->DoSelect(gPanel->timSearch);
    while (!done)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // What the result changed is drawn, as the event loop would next.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    gPanel->AfterSelect = nullptr;
    const double drawn = NowMs();
    gToResult += result - start;
    gToDrawn += drawn - result;
    ++gSearches;
}

// The statement the panel sent for the word, with $n for its parameters and their values.
struct TStatement {
    QByteArray Sql;
    QList<QByteArray> Values;
};

TStatement StatementOf(const TWord& w)
{
    SearchInPanel(w);
    QStringList names;
    const QList<TSqlStatement> statements = TDataSet::SqlStatements(gPanel->qryResult->SQL(), &names);
    if (statements.size() != 1)
        std::abort();
    TStatement s{statements.first().Text.toUtf8(), {}};
    for (int p : statements.first().Params)
        s.Values << gPanel->SearchValues().value(names.value(p)).toString().toUtf8();
    return s;
}

void SameSqlWithLibpq(const TStatement& s)
{
    std::vector<const char*> values;
    for (const QByteArray& v : s.Values)
        values.push_back(v.constData());
    PGresult* r = PQexecParams(gConn, s.Sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
    if (PQresultStatus(r) != PGRES_TUPLES_OK) {
        std::fprintf(stderr, "%s\n", PQresultErrorMessage(r));
        std::abort();
    }
    for (int row = 0; row < PQntuples(r); ++row)
        for (int c = 0; c < PQnfields(r); ++c)
            benchmark::DoNotOptimize(PQgetvalue(r, row, c));
    PQclear(r);
}

} // namespace

int main(int argc, char** argv)
{
    if (!getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    const QString given = qEnvironmentVariable("OSTREL_BENCH_DATABASE");
    const QString database = given.isEmpty() ? QStringLiteral("ostrel_bench_searchvare_%1").arg(getpid()) : given;
    if (given.isEmpty()) {
        const QString tool = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../bin/ostreldb"));
        if (QProcess::execute(tool, {QStringLiteral("--recreate"), QStringLiteral("--demo"), QStringLiteral("--articles"),
                                     QString::number(kArticles), database}) != 0) {
            std::fprintf(stderr, "Kunne ikke lage databasen %s med %s\n", qPrintable(database), qPrintable(tool));
            return 1;
        }
    }
    int status = 1;
    {
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(database);
        module.Connect();
        TRightsRows::SetLoader({});
        const QByteArray info = "dbname=" + database.toUtf8() + " options='-c search_path=dbo,public'";
        gConn = PQconnectdb(info.constData());
        if (PQstatus(gConn) != CONNECTION_OK) {
            std::fprintf(stderr, "%s\n", PQerrorMessage(gConn));
            return 1;
        }
        // The same session as the panel's search connection.
        PQclear(PQexec(gConn, ostrel::search::kSearchSessionSettings));
        gPanel = CreateForm<TfrmSearchEngineVare>();
        gPanel->resize(900, 700);
        gPanel->show();
        QCoreApplication::processEvents();
        TPaintCounter counter;
        if (!qEnvironmentVariableIsEmpty("OSTREL_BENCH_WORD"))
            app.installEventFilter(&counter);

        const QList<TWord> words = {
            {"article number, first digits", QStringLiteral("00012"), true, false},
            {"EAN, first digits", QStringLiteral("7080000123"), true, false},
            {"first word of the name", QStringLiteral("lysestake"), false, false},
            {"two words of the name", QStringLiteral("genser ull"), false, false},
            {"extended: words anywhere", QStringLiteral("ull marine"), false, true},
        };
        using namespace ostrel::bench;
        const int rounds = Rounds(15), batch = 4;
        std::vector<double> ratios, panelTimes;
        bool ok = true;
        const QString only = qEnvironmentVariable("OSTREL_BENCH_WORD"); // one word's label, for profiling
        for (const TWord& w : words) {
            if (!only.isEmpty() && only != QString::fromLatin1(w.Label))
                continue;
            const TStatement s = StatementOf(w);
            const int rows = gPanel->qryResult->RecordCount();
            const TSide panel{"panel: typed word to rows shown", [&] {
                                  const double start = NowMs();
                                  SearchInPanel(w);
                                  panelTimes.push_back(NowMs() - start);
                              }};
            const TSide bare{"libpq: the same SQL (PQexecParams)", [&] { SameSqlWithLibpq(s); }};
            const TComparison c = CompareInterleaved(panel, bare, rounds, batch);
            ok = Report(QStringLiteral("\"%1\" (%2, %3 rows)").arg(w.Text, QString::fromLatin1(w.Label)).arg(rows).toStdString(),
                        panel, bare, c, 1.5, rounds, batch) && ok;
            ratios.push_back(c.Ratio);
            if (!only.isEmpty()) {
                std::printf("  panel: %.3f ms to the result in its grid, %.3f ms more until drawn (means); "
                            "%.1f paint events, %.1f update requests per search\n",
                            gToResult / gSearches, gToDrawn / gSearches, double(gPaints) / gSearches, double(gUpdates) / gSearches);
                for (const auto& [widget, paints] : gPaintsOf)
                    if (double(paints) / gSearches >= 0.5)
                        std::printf("    %.1f paint events per search: %s\n", double(paints) / gSearches, widget.c_str());
                for (QWidget* part : {static_cast<QWidget*>(gPanel), static_cast<QWidget*>(gPanel->dbgRes)}) {
                    const double start = NowMs();
                    for (int i = 0; i < 20; ++i)
                        part->repaint();
                    std::printf("  drawing %s whole: %.3f ms\n", part->metaObject()->className(), (NowMs() - start) / 20);
                }
            }
        }
        const double p95 = Percentile(panelTimes, 0.95);
        std::printf("Over all words: median ratio %.2f (goal at most 1.50), panel's 95th percentile %.1f ms (goal under 150 ms): %s\n",
                    Median(ratios), p95, Median(ratios) <= 1.5 && p95 < 150 && ok ? "met" : "NOT met");
        status = Median(ratios) <= 1.5 && p95 < 150 && ok ? 0 : 1;
        delete gPanel;
        PQfinish(gConn);
    }
    QSqlDatabase::removeDatabase(ostrel::db::kMainConnection);
    if (given.isEmpty())
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
