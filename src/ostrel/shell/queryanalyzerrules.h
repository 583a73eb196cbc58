// Runs a user's script on a connection of its own for the ad-hoc SQL tool.
//
// Without the right to change data the script is one statement in a READ ONLY transaction
// that is always rolled back, under a statement time-out: the server refuses every write,
// whatever words the script uses. With the right (administrators who ask for it) the script
// may hold several statements; it runs in one transaction that is committed when every
// statement succeeded. The wait keeps the event loop running and can be cancelled. After
// every run the session's advisory locks are let go, so a script leaves no lock behind.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <vector>

namespace ostrel::shell {

enum class TQueryColumnKind { Text, Integer, Decimal, Float, Boolean, DateTime };

struct TQueryResult {
    QStringList Columns; // unique without regard to case (see UniqueColumnNames)
    QList<TQueryColumnKind> Kinds;
    std::vector<QVector<QVariant>> Rows; // integers as qlonglong, decimals as exact text
    bool HasResultSet = false;
    QStringList Messages; // command tags and the server's notices, in order
};

struct TQueryOptions {
    bool AllowChanges = false; // administrators with "Tillat script som endrer data"
    bool UpdateOnly = false;   // run without fetching rows
    int TimeoutSeconds = 900;
};

class TQueryRunner {
public:
    explicit TQueryRunner(QString connectionName) : FConnection(std::move(connectionName)) {}

    // Throws "Du må først skrive et script" for a blank script, and an Exception with the
    // server's (or the refusal's) text when the script fails; the result's messages up to
    // the failure are kept in LastMessages().
    TQueryResult Run(const QString& script, const TQueryOptions& options);
    // Asks the server to cancel the running script (from an event handled while waiting); the
    // run then fails with "Spørringen ble avbrutt av brukeren.".
    void Cancel() { FCancelRequested = true; }
    bool Running() const { return FRunning; }
    const QStringList& LastMessages() const { return FMessages; }
    // Called repeatedly while the server works (the window processes events here).
    std::function<void()> Idle;

    // The file name a script suggests for saving its result: the text after "FILENAME=" (any
    // case) on its first line, at most 512 characters; empty when there is none.
    static QString SuggestedFileName(const QString& script);
    // The result's column names made unique without regard to case: a repeated name gets
    // "_1", "_2", ... (the first number no other column has), so "select 1, 2" gives
    // "?column?" and "?column?_1".
    static QStringList UniqueColumnNames(const QStringList& names);

private:
    QString FConnection;
    bool FCancelRequested = false;
    bool FRunning = false;
    QStringList FMessages;
};

} // namespace ostrel::shell
