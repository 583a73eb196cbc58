// A scoped database transaction. Commit() is explicit; leaving the scope without it rolls
// back. A scope opened while another is open on the same connection joins it: its Commit()
// only marks it done, and leaving it without Commit() dooms the outer transaction, whose
// Commit() then raises instead of committing half the work.
//
//   TScopedTransaction tx(QStringLiteral("main"));
//   ... several statements ...
//   tx.Commit();
#pragma once

#include <QString>

class TScopedTransaction {
public:
    explicit TScopedTransaction(const QString& connectionName);
    ~TScopedTransaction();
    TScopedTransaction(const TScopedTransaction&) = delete;
    TScopedTransaction& operator=(const TScopedTransaction&) = delete;

    void Commit();
    bool IsOuter() const { return FOuter; }
    // Rolls back the open transaction of a connection, whatever scopes hold it (the event guard's
    // last resort). Does nothing when none is open.
    static void RollbackOpen(const QString& connectionName);
    static bool InTransaction(const QString& connectionName);

private:
    QString FConnection;
    bool FOuter = false;
    bool FDone = false;
};
