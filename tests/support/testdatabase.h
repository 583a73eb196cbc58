// A database of the test program's own, copied from the run's template database
// (OSTREL_TEST_TEMPLATE) and dropped when the object goes.
#pragma once

#include "core/dbconnection.h"

#include <QSqlDatabase>
#include <QString>

class TTestDatabase {
public:
    explicit TTestDatabase(const QString& suffix = QString());
    ~TTestDatabase();
    TTestDatabase(const TTestDatabase&) = delete;
    TTestDatabase& operator=(const TTestDatabase&) = delete;

    const QString& Name() const { return FName; }
    ostrel::db::ConnectionParams Params() const;
    // Opens (or returns) a named connection to the copy in the calling thread.
    QSqlDatabase Connection(const QString& connectionName = QStringLiteral("test"));

private:
    QString FName;
};
