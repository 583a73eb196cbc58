// Runs a batch of statements on the server off the user-interface thread: on a connection of
// its own (a copy of a named connection's settings, so the same login), in one transaction
// that is committed only when every statement succeeded, under a statement time-out. Server
// functions report how far they are with notices of the form "Fremdrift: i/n"; the batch turns
// them into one percentage over all its statements. Cancel asks the server to stop the running
// statement and rolls everything back, so a cancelled batch leaves the database as it was.
//
// Progress and Finished arrive on the thread that made the batch. The statements are fixed
// text of the caller's (no values are spliced into them).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

namespace ostrel::db {

enum class TBatchOutcome { Done, Cancelled, Failed };

class TServerBatch : public QObject {
    Q_OBJECT
public:
    explicit TServerBatch(QString sourceConnection, QObject* parent = nullptr);
    // Cancels a running batch and waits for its thread.
    ~TServerBatch() override;

    // Starts the statements; throws Exception when a batch runs already.
    void Start(const QStringList& statements, int timeoutSeconds);
    // From the thread that made the batch: stops the running batch (nothing it did is kept).
    void Cancel();
    bool Running() const { return FRunning.load(); }

    // The percentage of "Fremdrift: i/n" in a notice over step of steps; -1 when the notice
    // is not a progress report.
    static double ProgressOf(const QString& notice, int step, int steps);

Q_SIGNALS:
    void Progress(double percent);
    // error is the Norwegian sentence for the server's (or the connection's) failure, which
    // goes to the log as the server said it; notices are
    // the server's other notices, in order.
    void Finished(ostrel::db::TBatchOutcome outcome, const QString& error, const QStringList& notices);

private:
    struct TState;
    void Run(const QStringList& statements, int timeoutSeconds);
    QString FSource;
    std::shared_ptr<TState> FState;
    std::atomic<bool> FRunning{false};
    class QThread* FThread = nullptr;
};

} // namespace ostrel::db

Q_DECLARE_METATYPE(ostrel::db::TBatchOutcome)
