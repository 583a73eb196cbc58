// Opening each record window as the user does (made by its class name, shown, until its first
// paint), against the statements that opening sends, sent with libpq on the same connections.
// The statements are captured once, with their parameter values, by this program's own
// PQexec/PQsendQuery/PQsendQueryParams, which write down each call between making a window
// and its first paint and pass it on to libpq (the executable's definitions come before
// libpq's). The baseline sends each one with PQexec or PQexecParams and reads every value.
// Both sides take turns in one process; the program prints each window's ratio, whose goal is
// at most 2, and exits with 1 when one misses it. The first opening in the process (look-ups
// and pictures not yet read) is printed beside it. Each window is freed after its first paint
// with the clock stopped, before the next opening: closing it is not part of opening it, and
// its median is printed apart.
//
// Beside each window is printed a floor under its opening: the widgets its first paint shows,
// made again as plain Qt widgets at their places and shown until they have painted
// (barewidgets.h), against the same statements. A window cannot open faster than Qt makes
// and draws what it shows.
//
// OSTREL_BENCH_DATABASE names an existing database to use instead of a new demo database
// (for one made with `ostreldb --demo --articles 1000000 <name>`, which takes minutes);
// OSTREL_BENCH_WINDOWS a comma-separated list of window classes; OSTREL_BENCH_COUNT=1 prints
// the statements each opening sends. The windows have the program's style and colours. Needs
// the PostgreSQL of the project (source var/pgenv.sh) and runs offscreen.
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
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
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <mutex>
#include <optional>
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

// The record windows measured: the area's main window of each kind.
const char* const kWindows[] = {"TVareForm", "TKundeForm", "TOrdreForm", "TInnstillForm"};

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
    QStringList windows;
    for (const char* w : kWindows)
        windows << QString::fromLatin1(w);
    if (const QString only = qEnvironmentVariable("OSTREL_BENCH_WINDOWS"); !only.isEmpty())
        windows = only.split(QLatin1Char(','), Qt::SkipEmptyParts);
    const bool count = !qEnvironmentVariableIsEmpty("OSTREL_BENCH_COUNT");

    bool allMet = true;
    {
        TdmDataModul module;
        module.WindowsAuthentication = true;
        module.SetsDatabase(database);
        module.Connect();
        TRightsRows::SetLoader({});
        RegisterOstrelWindows();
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
            const std::vector<TSent> firstSent = Capture(className);
            const double firstMs = first.nsecsElapsed() / 1e6;
            const std::vector<TSent> sent = Capture(className);
            std::printf("%s: the first opening %.1f ms, %zu statements; then %zu statements\n", qPrintable(className),
                        firstMs, firstSent.size(), sent.size());
            if (count)
                PrintStatements(sent);
            // What the first paint shows, for the floor under the opening.
            TfrmGenericMDIForm* described = OpenUntilPainted(className);
            const TBareWidget shown = DescribeShown(described);
            Free(described);
            TCloser closer;
            const TSide window{"open " + className.toStdString() + " to its first paint",
                               [&className, &closer] { closer.Open = OpenUntilPainted(className); },
                               [&closer] { closer.Close(); }};
            const TSide bare{"libpq: the statements it sends", [&sent] { Replay(sent); }};
            const TComparison c = CompareInterleaved(window, bare, rounds, batch);
            allMet = Report(className.toStdString(), window, bare, c, 2.0, rounds, batch) && allMet;
            std::printf("  closing and freeing it afterwards (not counted)   %7.3f ms\n", Median(closer.Ms));
            std::unique_ptr<QWidget> plain;
            const TSide floor{"Qt alone: its shown widgets made bare",
                              [&shown, &plain, &className] {
                                  plain = MakeBare(shown);
                                  ShowUntilPainted(plain.get(), className);
                              },
                              [&plain] { Free(plain.release()); }};
            const TComparison f = CompareInterleaved(floor, bare, rounds, batch);
            std::printf("  %-44s %10.3f ms, %.2f of the statements' time, %.2f of the window's\n", floor.Name.c_str(),
                        f.SubjectMs, f.Ratio, c.SubjectMs > 0 ? f.SubjectMs / c.SubjectMs : 0.0);
        }
        app.removeEventFilter(&paint);
        gPaint = nullptr;
    }
    QSqlDatabase::removeDatabase(kMainConnection);
    if (given.isEmpty())
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(database);
    return allMet ? 0 : 1;
}
