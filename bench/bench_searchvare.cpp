// The article search panel on 1,000,000 articles: from a typed word to its rows shown in the
// panel's grid (the search on the panel's own thread and connection, the result read into
// its dataset, the grid built and drawn in the program's style and colours), against
// PostgreSQL's own time for the same SQL with the same bound values (PQexecParams on a
// connection of its own with the search connection's session settings, every value read).
// The pause the panel waits after the last keystroke before it searches is by design and
// not counted: each round types the word and starts the search at once.
//
// Two moments are timed for each word: its first rows drawn (a search whose order an index
// serves reads its first screenful first), against PostgreSQL's time for the statement of
// those first rows (the whole statement for a search that has none), and the whole result
// drawn, against PostgreSQL's time for the whole statement. PostgreSQL's side runs the
// statements in the panel's order, search after search; the panel and it take turns.
//
// The words are what users type: an article number's first digits, an EAN's first digits,
// the first word of a name, two words of a name, and words anywhere in the name with the
// extended search. The program prints each word's two ratios of medians and, over all
// words, the median ratio of the whole results and the 95th percentile of the panel's
// times to its first rows. Goals: a ratio of at most 1.5 to the first rows for every word,
// a median ratio of at most 1.5 for the whole results, and the first rows under 150 ms
// (95th percentile).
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
#include "ostrel/shell/styles.h"

#include "benchratio.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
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
PGconn* gFirstConn = nullptr; // with the session of the panel's first-rows connection

double NowMs()
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Types the word as the user does and searches at once; returns when its rows are drawn,
// with the times from the start to the first rows drawn and to the whole result drawn.
struct TPanelTimes {
    double FirstMs = 0, WholeMs = 0;
};
TPanelTimes SearchInPanel(const TWord& w)
{
    const double start = NowMs();
    gPanel->ExtendedSearch = w.Extended;
    gPanel->edSearchText->setText(w.Text);
    (w.ByNumber ? gPanel->VarenrRB : gPanel->VareNavnRB)->setChecked(true);
    gPanel->timSearch->stop(); // the pause after typing is not counted
    bool done = false;
    double result = 0, first = 0;
    // What the first rows changed is drawn there and then, as the event loop would next.
    gPanel->AfterFirstRows = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        first = NowMs();
    };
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
    gPanel->AfterFirstRows = nullptr;
    const double drawn = NowMs();
    gToResult += result - start;
    gToDrawn += drawn - result;
    ++gSearches;
    return {(first > 0 ? first : drawn) - start, drawn - start};
}

// The statement the panel sent for the word, with $n for its parameters and their values.
struct TStatement {
    QByteArray Sql;
    QList<QByteArray> Values;
};

TStatement Bound(const QString& sql, const QVariantHash& values)
{
    QStringList names;
    const QList<TSqlStatement> statements = TDataSet::SqlStatements(sql, &names);
    if (statements.size() != 1)
        std::abort();
    TStatement s{statements.first().Text.toUtf8(), {}};
    for (int p : statements.first().Params)
        s.Values << values.value(names.value(p)).toString().toUtf8();
    return s;
}

void SameSqlWithLibpq(const TStatement& s, PGconn* conn = gConn)
{
    std::vector<const char*> values;
    for (const QByteArray& v : s.Values)
        values.push_back(v.constData());
    PGresult* r = PQexecParams(conn, s.Sql.constData(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0);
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
        // The same sessions as the panel's search connections.
        PQclear(PQexec(gConn, ostrel::search::kSearchSessionSettings));
        gFirstConn = PQconnectdb(info.constData());
        PQclear(PQexec(gFirstConn, ostrel::search::kSearchSessionSettings));
        PQclear(PQexec(gFirstConn, ostrel::search::kFirstRowsSessionSettings));
        ostrel::shell::ApplyStyle(QString()); // the program's style and colours, as at its start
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
        std::vector<double> wholeRatios, firstTimes;
        bool ok = true;
        const QString only = qEnvironmentVariable("OSTREL_BENCH_WORD"); // one word's label, for profiling
        for (const TWord& w : words) {
            if (!only.isEmpty() && only != QString::fromLatin1(w.Label))
                continue;
            SearchInPanel(w);
            const int rows = gPanel->qryResult->RecordCount();
            const TStatement whole = Bound(gPanel->qryResult->SQL(), gPanel->SearchValues());
            const bool hasFirst = !gPanel->FirstRowsSQL().isEmpty();
            const TStatement first = hasFirst ? Bound(gPanel->FirstRowsSQL(), gPanel->FirstRowsValues()) : whole;
            SearchInPanel(w); // warm-up of each side, not counted
            PGconn* const firstConn = hasFirst ? gFirstConn : gConn;
            SameSqlWithLibpq(first, firstConn);
            SameSqlWithLibpq(whole);
            // PostgreSQL's side runs what the panel sends, in the panel's order: a search's first
            // rows, then its whole statement (the next search's first rows come after it, as
            // the panel's do: the server reads them some 0.2 to 0.9 ms slower than the same
            // statement run again and again). The first rows' statement run alone is timed
            // too, for the record. The sides take turns, in an order that changes from round
            // to round.
            std::vector<double> panelFirst, panelWhole, pgFirst, pgWhole, pgFirstAlone;
            const auto panelRound = [&] {
                double f = 0, a = 0;
                for (int i = 0; i < batch; ++i) {
                    const TPanelTimes t = SearchInPanel(w);
                    f += t.FirstMs;
                    a += t.WholeMs;
                    firstTimes.push_back(t.FirstMs);
                }
                panelFirst.push_back(f / batch);
                panelWhole.push_back(a / batch);
            };
            const auto pgRound = [&] {
                double f = 0, a = 0;
                for (int i = 0; i < batch; ++i) {
                    const double start = NowMs();
                    SameSqlWithLibpq(first, firstConn);
                    const double firstDone = NowMs();
                    if (hasFirst)
                        SameSqlWithLibpq(whole);
                    f += firstDone - start;
                    a += hasFirst ? NowMs() - firstDone : firstDone - start;
                }
                pgFirst.push_back(f / batch);
                pgWhole.push_back(a / batch);
            };
            const auto aloneRound = [&] {
                const double start = NowMs();
                for (int i = 0; i < batch; ++i)
                    SameSqlWithLibpq(first, firstConn);
                pgFirstAlone.push_back((NowMs() - start) / batch);
            };
            for (int r = 0; r < rounds; ++r) {
                const std::function<void()> sides[] = {panelRound, pgRound, aloneRound};
                const int count = hasFirst ? 3 : 2;
                for (int k = 0; k < count; ++k)
                    sides[(r + k) % count]();
            }
            const double firstRatio = Median(panelFirst) / Median(pgFirst);
            const double wholeRatio = Median(panelWhole) / Median(pgWhole);
            std::printf("\"%s\" (%s, %d rows%s)\n"
                        "  panel: first rows drawn %10.3f ms   PostgreSQL: %s %10.3f ms   ratio %.2f (goal at most 1.50: %s)\n"
                        "  panel: whole result drawn %8.3f ms   PostgreSQL: the whole statement %8.3f ms   ratio %.2f"
                        "  [medians of %d interleaved rounds of %d]\n",
                        qPrintable(w.Text), w.Label, rows, hasFirst ? ", first rows read first" : "", Median(panelFirst),
                        hasFirst ? "its first rows" : "the whole statement", Median(pgFirst), firstRatio,
                        firstRatio <= 1.5 ? "met" : "NOT met", Median(panelWhole), Median(pgWhole), wholeRatio, rounds,
                        batch);
            if (hasFirst)
                std::printf("  PostgreSQL: its first rows run alone, again and again %.3f ms (the panel's first rows %.2f of that)\n",
                            Median(pgFirstAlone), Median(panelFirst) / Median(pgFirstAlone));
            std::fflush(stdout);
            ok = firstRatio <= 1.5 && ok;
            wholeRatios.push_back(wholeRatio);
            if (!only.isEmpty()) {
                // The server's plans of the two statements, as they ran.
                for (const TStatement* st : {&first, &whole}) {
                    PGconn* const conn = st == &first ? firstConn : gConn;
                    TStatement explain = *st;
                    explain.Sql.prepend("explain (analyze, buffers off, timing off, summary on) ");
                    std::vector<const char*> values;
                    for (const QByteArray& v : explain.Values)
                        values.push_back(v.constData());
                    PGresult* r = PQexecParams(conn, explain.Sql.constData(), int(values.size()), nullptr, values.data(),
                                               nullptr, nullptr, 0);
                    std::printf("  plan of %s:\n", st == &first ? "the first rows" : "the whole statement");
                    for (int row = 0; row < PQntuples(r); ++row)
                        std::printf("    %s\n", PQgetvalue(r, row, 0));
                    PQclear(r);
                }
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
        const double p95 = Percentile(firstTimes, 0.95);
        const bool met = Median(wholeRatios) <= 1.5 && p95 < 150 && ok;
        std::printf("Over all words: whole results' median ratio %.2f (goal at most 1.50), first rows' 95th percentile "
                    "%.1f ms (goal under 150 ms), every word's first rows at most 1.50: %s\n",
                    Median(wholeRatios), p95, met ? "met" : "NOT met");
        status = met ? 0 : 1;
        delete gPanel;
        PQfinish(gConn);
        PQfinish(gFirstConn);
    }
    QSqlDatabase::removeDatabase(ostrel::db::kMainConnection);
    if (given.isEmpty())
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return status;
}
