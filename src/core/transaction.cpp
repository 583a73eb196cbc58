/*
 * Keeps a depth for each connection of the thread, so only the outermost scope begins, commits or
 * rolls back on the server. Constructors raise the depth and destructors lower it, and an inner
 * scope left without Commit dooms the State they share. RollbackOpen removes that entry, which is
 * how the scopes still on the stack learn that their transaction is gone.
 */
#include "core/transaction.h"
#include "core/pgquery.h"
#include "core/dberror.h"
#include "core/exception.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QThreadStorage>

namespace {
struct State {
    int depth = 0;
    bool doomed = false;
};
// Connections belong to one thread, so the bookkeeping is per thread too.
QThreadStorage<QHash<QString, State>> gStates;

QHash<QString, State>& states()
{
    return gStates.localData();
}
} // namespace

TScopedTransaction::TScopedTransaction(const QString& connectionName) : FConnection(connectionName)
{
    State& s = states()[FConnection];
    if (s.depth == 0) {
        QSqlDatabase db = QSqlDatabase::database(FConnection, false);
        ostrel::db::ReadPending(db); // Qt's driver sends after what was sent ahead
        if (!db.transaction())
            throw ostrel::db::DatabaseError(db.lastError());
        FOuter = true;
        s.doomed = false;
    }
    ++s.depth;
}

TScopedTransaction::~TScopedTransaction()
{
    auto& all = states();
    auto it = all.find(FConnection);
    if (it == all.end())
        return; // rolled back from outside
    State& s = it.value();
    if (!FDone)
        s.doomed = true;
    --s.depth;
    if (FOuter) {
        if (!FDone)
            QSqlDatabase::database(FConnection, false).rollback();
        // s refers into this entry, so nothing may use it after the erase.
        all.erase(it);
    }
}

void TScopedTransaction::Commit()
{
    if (FDone)
        return;
    auto& all = states();
    auto it = all.find(FConnection);
    if (it == all.end())
        throw Exception(QStringLiteral("Transaksjonen er allerede rullet tilbake"));
    if (!FOuter) {
        FDone = true;
        return;
    }
    // FDone stays false when this or the commit below raises, so the outer destructor still sends
    // a rollback and removes the entry.
    if (it->doomed)
        throw Exception(QStringLiteral("Transaksjonen ble avbrutt og er rullet tilbake"));
    QSqlDatabase db = QSqlDatabase::database(FConnection, false);
    if (!db.commit())
        throw ostrel::db::DatabaseError(db.lastError()); // a failed commit has undone the work
    FDone = true;
}

void TScopedTransaction::RollbackOpen(const QString& connectionName)
{
    auto& all = states();
    if (all.remove(connectionName))
        QSqlDatabase::database(connectionName, false).rollback();
}

bool TScopedTransaction::InTransaction(const QString& connectionName)
{
    // The depth decides, not the presence of an entry: a begin that failed leaves one behind with
    // depth 0.
    return states().value(connectionName).depth > 0;
}
