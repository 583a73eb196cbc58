// Runs the searches of a search panel off the user-interface thread, on a connection of its
// own to the same database as the same login (a copy of the main connection's settings).
// A newer search supersedes the older one: the running statement is cancelled on the server
// and only the newest search reports back, through Finished or Failed on the thread that
// made the runner.
#pragma once

#include "core/pgquery.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QVariantHash>
#include <memory>

namespace ostrel::search {

// Set on every search connection when it opens. A search reads up to 25,000 wide rows and
// sorts them: the sort stays in memory, and no statement waits for code to be compiled
// for it (compiling costs more than it saves on a search that takes a tenth of a second).
inline constexpr char kSearchSessionSettings[] = "SET work_mem = '32MB'; SET jit = off";

class TSearchWorker;

class TSearchRunner : public QObject {
    Q_OBJECT
public:
    // sourceConnection: the Qt connection whose settings the runner's connection copies.
    explicit TSearchRunner(const QString& sourceConnection, QObject* parent = nullptr);
    ~TSearchRunner() override;

    // Starts a search of SQL text with named parameters (":name") and their values; cancels
    // the one still running. Returns the search's number.
    int Start(const QString& sql, const QVariantHash& values);
    // Cancels the running search; nothing is reported for it.
    void Cancel();
    bool Busy() const { return FPending != 0; }
    // Waits (processing no events) until the newest search has reported; for tests and for
    // callers that need the result at once (pick mode, callers that set SQL and search).
    // Returns false when none is pending.
    bool WaitForResult();

Q_SIGNALS:
    void Finished(int search, std::shared_ptr<ostrel::db::TPgResult> result);
    void Failed(int search, const QString& message);

private:
    void Deliver(int search, std::shared_ptr<ostrel::db::TPgResult> result, const QString& error);
    QThread FThread;
    TSearchWorker* FWorker;
    int FLast = 0;
    int FPending = 0; // the search whose answer is awaited; 0 when none
    struct TAnswer {
        int Search = 0;
        std::shared_ptr<ostrel::db::TPgResult> Result;
        QString Error;
    };
    std::shared_ptr<TAnswer> FWaiting;
};

} // namespace ostrel::search
