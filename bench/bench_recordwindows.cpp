// Opening every registered record window as the user does (made by its class name, shown,
// until its first paint), against a floor under that opening: the larger of the statements
// the opening sends, sent with libpq on the same connections, and the widgets its first
// paint shows, made again as plain Qt widgets at their places and shown until they have
// painted (barewidgets.h). A window cannot open faster than its statements come back, nor
// faster than Qt makes and draws what it shows. The goal is at most 1.5 times that floor;
// the program prints each window's figures and a table of them, and exits with 1 when one
// misses it.
//
// The statements are captured once, with their parameter values, by this program's own
// PQexec/PQsendQuery/PQsendQueryParams, which write down each call between making a window
// and its first paint and pass it on to libpq (the executable's definitions come before
// libpq's). The baseline sends each one with PQexec or PQexecParams and reads every value.
// A statement sent on a connection the window made for itself (a read on a worker that goes
// on after the first paint) is counted apart and not sent again. The three sides take turns
// in one process. The first opening in the process (look-ups and pictures not yet read) is
// printed beside it. Each window is freed after its first paint with the clock stopped,
// before the next opening: closing it is not part of opening it, and its median is printed
// apart.
//
// OSTREL_BENCH_DATABASE names an existing database to use instead of a new demo database
// (for one made with `ostreldb --demo --articles 1000000 <name>`, which takes minutes);
// OSTREL_BENCH_WINDOWS a comma-separated list of window classes; OSTREL_BENCH_COUNT=1 prints
// the statements each opening sends, each with its time sent alone. The windows have the program's style and colours. Needs
// the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/pgnative.h"
#include "core/rightsrows.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/windowregistry.h"
#include "ostrelwindows.h"
#include "ostrel/shell/styles.h"

#include "benchdatabase.h"
#include "barewidgets.h"
#include "benchratio.h"
#include "statementcapture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using ostrel::db::kMainConnection;

namespace {

// Notes the first paint of any widget of one window.
class TFirstPaint : public QObject {
public:
    QWidget* Window = nullptr;
    bool Painted = false;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!Painted && Window && e->type() == QEvent::Paint && o->isWidgetType()
            && (o == Window || Window->isAncestorOf(static_cast<QWidget*>(o))))
            Painted = true;
        return false;
    }
};

TFirstPaint* gPaint = nullptr;

// Shows window at 1200 x 900 and runs the event loop until a widget of it has painted.
void ShowUntilPainted(QWidget* window, const QString& name)
{
    gPaint->Painted = false;
    gPaint->Window = window;
    window->resize(1200, 900);
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!gPaint->Painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (waited.elapsed() > 60000) {
            std::fprintf(stderr, "%s ble aldri tegnet\n", qPrintable(name));
            std::abort();
        }
    }
}

// Makes the window, shows it and runs the event loop until it has painted; gives the window.
// Kept out of line, so that a profiler can count an opening by this function's name.
[[gnu::noinline]] TfrmGenericMDIForm* OpenUntilPainted(const QString& className)
{
    TfrmGenericMDIForm* form = TWindowRegistry::Create(className);
    ShowUntilPainted(form, className);
    return form;
}

// Frees a window shown until painted, with the deferred deletes it left.
void Free(QWidget* window)
{
    gPaint->Window = nullptr;
    delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Frees the window opened last; its deferred deletes are freed with it, so that the next
// opening does not pay for them. The time it takes is kept apart from the opening's.
class TCloser {
public:
    TfrmGenericMDIForm* Open = nullptr;
    std::vector<double> Ms;

    void Close()
    {
        QElapsedTimer freeing;
        freeing.start();
        Free(std::exchange(Open, nullptr));
        Ms.push_back(freeing.nsecsElapsed() / 1e6);
    }
};

std::vector<ostrel::bench::TSent> Capture(const QString& className)
{
    ostrel::bench::StartCapture();
    TfrmGenericMDIForm* form = OpenUntilPainted(className);
    std::vector<ostrel::bench::TSent> sent = ostrel::bench::StopCapture();
    Free(form);
    return sent;
}

// The connections open when the statements are sent again: the program's shared ones. A
// statement a window sent on a connection of its own (a search runner's, a worker's read that
// goes on after the first paint) went with the window and is not part of the floor.
std::set<PGconn*> SharedConnections()
{
    std::set<PGconn*> open;
    for (const QString& name : QSqlDatabase::connectionNames()) {
        const QSqlDatabase db = QSqlDatabase::database(name, false);
        if (db.isOpen() && db.driverName() == QLatin1String("QPSQL"))
            open.insert(ostrel::db::NativeHandle(db));
    }
    return open;
}

std::vector<ostrel::bench::TSent> OnShared(std::vector<ostrel::bench::TSent> sent, size_t* dropped)
{
    const std::set<PGconn*> open = SharedConnections();
    const size_t before = sent.size();
    std::erase_if(sent, [&open](const ostrel::bench::TSent& s) { return !open.contains(s.Conn); });
    *dropped = before - sent.size();
    return sent;
}

// The three sides of one window, taking turns in a rotating order for a number of rounds
// (window, statements, bare widgets; then statements, bare widgets, window; ...).
struct TThreeWay {
    double WindowMs = 0, StatementsMs = 0, BareMs = 0;
    double Floor() const { return std::max(StatementsMs, BareMs); }
    double Ratio() const { return Floor() > 0 ? WindowMs / Floor() : 0; }
};

TThreeWay CompareThree(const ostrel::bench::TSide& window, const ostrel::bench::TSide& statements,
                       const ostrel::bench::TSide& bare, int rounds, int batch)
{
    using namespace ostrel::bench;
    const TSide* sides[3] = {&window, &statements, &bare};
    for (const TSide* s : sides)
        TimeBatch(*s, 1); // warm-up, not counted
    std::vector<double> ms[3];
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 3; ++k) {
            const int i = (r + k) % 3;
            ms[i].push_back(TimeBatch(*sides[i], batch));
        }
    return {Median(ms[0]), Median(ms[1]), Median(ms[2])};
}

// Each statement with the median of five sendings of it alone, for where the time goes.
void PrintTimedStatements(const std::vector<ostrel::bench::TSent>& sent)
{
    for (const ostrel::bench::TSent& s : sent) {
        std::vector<double> ms;
        for (int i = 0; i < 5; ++i) {
            QElapsedTimer t;
            t.start();
            ostrel::bench::Replay({s});
            ms.push_back(t.nsecsElapsed() / 1e6);
        }
        std::printf("  %8.3f ms ", ostrel::bench::Median(ms));
        ostrel::bench::PrintStatements({s});
    }
}

struct TRow {
    std::string Name;
    TThreeWay Figures;
    double FirstMs = 0;
    size_t Statements = 0;
};

} // namespace

int main(int argc, char** argv)
{
    ostrel::bench::OffscreenUnlessSet();
    QApplication app(argc, argv);
    const ostrel::bench::TRunSettings settings;
    ostrel::shell::ApplyStyle(QString()); // the program's style and colours, as at its start

    const QString given = qEnvironmentVariable("OSTREL_BENCH_DATABASE");
    const QString database =
        given.isEmpty() ? ostrel::bench::CreateDemoDatabase("recordwindows", QStringLiteral("analyze;")) : given;
    if (database.isEmpty())
        return 1;
    const bool count = !qEnvironmentVariableIsEmpty("OSTREL_BENCH_COUNT");
    const double goal = 1.5;

    bool allMet = true;
    std::vector<TRow> rows;
    {
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(database);
        module.Connect();
        TRightsRows::SetLoader({});
        RegisterOstrelWindows();
        // Every registered window, unless a list is given.
        QStringList windows = TWindowRegistry::ClassNames();
        windows.sort();
        if (const QString only = qEnvironmentVariable("OSTREL_BENCH_WINDOWS"); !only.isEmpty())
            windows = only.split(QLatin1Char(','), Qt::SkipEmptyParts);
        TFirstPaint paint;
        gPaint = &paint;
        app.installEventFilter(&paint);

        using namespace ostrel::bench;
        const int rounds = Rounds(11), batch = 3;
        for (const QString& className : windows) {
            if (!TWindowRegistry::Contains(className)) {
                std::fprintf(stderr, "%s er ikke registrert\n", qPrintable(className));
                return 1;
            }
            QElapsedTimer first;
            first.start();
            size_t dropped = 0;
            const std::vector<TSent> firstSent = OnShared(Capture(className), &dropped);
            const double firstMs = first.nsecsElapsed() / 1e6;
            const std::vector<TSent> sent = OnShared(Capture(className), &dropped);
            std::printf("%s: the first opening %.1f ms, %zu statements; then %zu statements", qPrintable(className),
                        firstMs, firstSent.size(), sent.size());
            if (dropped)
                std::printf(" (and %zu on its own connections, not counted)", dropped);
            std::printf("\n");
            if (count)
                PrintTimedStatements(sent);
            // What the first paint shows, for the floor under the opening.
            TfrmGenericMDIForm* described = OpenUntilPainted(className);
            const TBareWidget shown = DescribeShown(described);
            Free(described);
            TCloser closer;
            const TSide window{"open " + className.toStdString() + " to its first paint",
                               [&className, &closer] { closer.Open = OpenUntilPainted(className); },
                               [&closer] { closer.Close(); }};
            const TSide statements{"libpq: the statements it sends", [&sent] { Replay(sent); }};
            std::unique_ptr<QWidget> plain;
            const TSide bare{"Qt alone: its shown widgets made bare",
                             [&shown, &plain, &className] {
                                 plain = MakeBare(shown);
                                 ShowUntilPainted(plain.get(), className);
                             },
                             [&plain] { Free(plain.release()); }};
            const TThreeWay c = CompareThree(window, statements, bare, rounds, batch);
            const bool met = c.Ratio() <= goal;
            allMet = met && allMet;
            std::printf("  %-44s %10.3f ms\n  %-44s %10.3f ms\n  %-44s %10.3f ms\n"
                        "  ratio to the larger floor %.2f (goal at most %.2f: %s)  [median of %d rounds of %d]\n",
                        window.Name.c_str(), c.WindowMs, statements.Name.c_str(), c.StatementsMs, bare.Name.c_str(),
                        c.BareMs, c.Ratio(), goal, met ? "met" : "NOT met", rounds, batch);
            std::printf("  closing and freeing it afterwards (not counted)   %7.3f ms\n", Median(closer.Ms));
            std::fflush(stdout);
            rows.push_back({className.toStdString(), c, firstMs, sent.size()});
        }
        app.removeEventFilter(&paint);
        gPaint = nullptr;
    }
    std::printf("\n| Window | Opening (ms) | Statements (ms) | Qt alone (ms) | Ratio | First opening (ms) |\n"
                "|---|---|---|---|---|---|\n");
    for (const TRow& r : rows)
        std::printf("| `%s` | %.2f | %.2f (%zu) | %.2f | %.2f%s | %.1f |\n", r.Name.c_str(), r.Figures.WindowMs,
                    r.Figures.StatementsMs, r.Statements, r.Figures.BareMs, r.Figures.Ratio(),
                    r.Figures.Ratio() <= goal ? "" : " ✘", r.FirstMs);
    QSqlDatabase::removeDatabase(kMainConnection);
    if (given.isEmpty())
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return allMet ? 0 : 1;
}
