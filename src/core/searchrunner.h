// Runs the searches of a search panel without holding up the user-interface thread. A
// search's first rows, and the whole result of a search that reads none first, are read on
// that thread from a connection of the runner's own in non-blocking mode, as its socket has
// them; the whole result behind first rows is read on a worker thread from a second
// connection. Both are connections to the same database as the same login (a copy of the
// main connection's settings).
// A newer search supersedes the older one: the running statement is cancelled on the server
// and only the newest search reports back, through Finished or Failed on the thread that
// made the runner.
#pragma once

#include "core/dberror.h"
#include "core/pgquery.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QVariantHash>
#include <memory>
#include <optional>

class QSocketNotifier;
struct pg_cancel;

namespace ostrel::search {

// Set on every search connection when it opens. A search reads up to 25,000 wide rows and
// sorts them: the sort stays in memory, and no statement waits for code to be compiled
// for it (compiling costs more than it saves on a search that takes a tenth of a second).
// The registers a search reads are in memory, where a look-up by index costs about what
// reading the next row does: priced as on disk, the planner would rather read a whole
// stock table than look up the stock of 25,000 articles. A user waits for the search, so a
// large one shares its rows and look-ups among up to four of the server's workers, counted
// from the pages the search reads rather than from the size of the whole register. The
// joins of a search are planned in the order they are written (the register, then what is
// looked up for each of its rows): weighing every order of a template's eight joins took
// the server longer than running a search of a hundred rows.
inline constexpr char kSearchSessionSettings[] =
    "SET work_mem = '32MB'; SET jit = off; SET random_page_cost = 1.1; SET max_parallel_workers_per_gather = 4; "
    "SET min_parallel_table_scan_size = '1MB'; SET join_collapse_limit = 1";

// Set besides while the runner's own connection reads a search's first rows: its statement is a limit
// over an order an index holds, and a sort is the plan to avoid there (the planner, guessing
// too few matches, would rather join and sort all of a name's 2,000 rows than read the
// first 100 in order from the index); starting the server's helper workers costs more than
// reading 100 rows.
inline constexpr char kFirstRowsSessionSettings[] = "SET enable_sort = off; SET max_parallel_workers_per_gather = 0";
// Undoes them on the runner's own connection before it reads a whole result (the search
// settings are set again after it).
inline constexpr char kFirstRowsSettingsUndone[] = "RESET enable_sort";

class TSearchWorker;
class TFirstRowsGate;

class TSearchRunner : public QObject {
    Q_OBJECT
public:
    // sourceConnection: the Qt connection whose settings the runner's connection copies.
    explicit TSearchRunner(const QString& sourceConnection, QObject* parent = nullptr);
    ~TSearchRunner() override;

    // Starts a search of SQL text with named parameters (":name") and their values; cancels
    // the one still running. Returns the search's number. A firstRowsSql (with its values)
    // that reads the first rows of the same result quickly runs first, on the runner's own
    // connection, and the whole statement is sent when they are in (or after a short wait at
    // most): their rows come through FirstRows unless the whole result (Finished) came first.
    // Without first rows, a search of one statement is read on the runner's own connection.
    int Start(const QString& sql, const QVariantHash& values, const QString& firstRowsSql = {},
              const QVariantHash& firstRowsValues = {});
    // Cancels the running search; nothing is reported for it.
    void Cancel();
    bool Busy() const { return FPending != 0; }
    // The first rows of the newest search have come; the whole result has not yet.
    bool ReadingRest() const { return FPending != 0 && FFirstRowsOf == FPending; }
    // Waits (processing no events) until the newest search has reported; for tests and for
    // callers that need the result at once (pick mode, callers that set SQL and search).
    // Returns false when none is pending.
    bool WaitForResult();

Q_SIGNALS:
    void FirstRows(int search, std::shared_ptr<ostrel::db::TPgResult> result);
    void Finished(int search, std::shared_ptr<ostrel::db::TPgResult> result);
    void Failed(int search, const QString& message);

private:
    // A statement read on this thread from the runner's own connection: a search's first
    // rows, or the whole result of a search that reads none first.
    struct TOwnStatement {
        int Search = 0;
        bool Whole = false;
        QList<db::TPgStatement> Statements;
        std::shared_ptr<TFirstRowsGate> Gate; // of first rows: opened when they are read, failed or dropped
        bool Resent = false;
    };
    void Deliver(int search, std::shared_ptr<ostrel::db::TPgResult> result, const QString& error);
    // Whether a statement of the search is still of use: the newest search's, its whole
    // result not in.
    bool Wanted(int search) const { return search == FPending && FFirstRowsOf != search; }
    // Gives the pending search's whole statement to the worker.
    void RunOnWorker(const std::shared_ptr<TFirstRowsGate>& gate = {});
    void StartOwn(TOwnStatement statement);
    void CancelOwn();
    void OpenOwnConnection();
    void OwnConnectionOpened(PGconn* conn);
    void SendOwn();
    void FlushOwn();
    void ReadOwn();
    void OwnRead();
    void SettingsSet();
    void CancelOwnOnWire();
    // Reads the whole result on the wire until it is in (or the connection fails).
    void ReadOwnUntilIn(int search);
    // Lets go of a statement not read: the whole statement waiting behind first rows goes,
    // and a whole result still awaited is run by the worker.
    void GiveUp(std::optional<TOwnStatement>& statement);
    void DropOwnConnection();
    void OpenGate();
    QString FSource;
    QThread FThread, FOwnThread;
    TSearchWorker* FWorker;
    TSearchWorker* FOwnWorker = nullptr; // made for the first search read on this thread
    int FLast = 0;
    int FPending = 0; // the search whose answer is awaited; 0 when none
    QString FPendingSql; // the newest search's whole statement, with its values
    QVariantHash FPendingValues;
    int FFirstRowsOf = 0; // the search whose first rows were reported
    PGconn* FOwnConn = nullptr; // opened by the own worker, used by this thread alone
    pg_cancel* FOwnCancel = nullptr;
    QSocketNotifier* FOwnReadable = nullptr;
    QSocketNotifier* FOwnWritable = nullptr;
    bool FOwnOpening = false;
    bool FOwnLost = false; // the connection broke: opened afresh for the next search
    bool FOwnFirstRowsSettings = false; // the first rows' settings are in force on it
    bool FOwnSetting = false; // the settings for the next statement are on the wire
    bool FOwnSettingFailed = false;
    std::optional<TOwnStatement> FOwnNext;   // to be sent when the connection is free
    std::optional<TOwnStatement> FOwnOnWire; // sent, its answer not all read
    std::shared_ptr<db::TPgResult> FOwnResult; // of the one on the wire, read so far
    std::optional<db::TServerError> FOwnFailure; // what the server said of it, if it failed
    std::shared_ptr<TFirstRowsGate> FGate; // the newest search's whole statement waits behind its first rows
};

} // namespace ostrel::search
