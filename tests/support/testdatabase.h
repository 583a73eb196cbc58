// A database of the test program's own, copied from the run's template database
// (OSTREL_TEST_TEMPLATE) and dropped when the object goes. A drop is handed to the run's
// dropper (OSTREL_TEST_DROPS, see tests/support/run-databases.sh) and never waited for, so the
// checkpoint the server makes for every drop never holds a program.
#pragma once

#include "core/dbconnection.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <array>
#include <functional>

class TTestDatabase {
public:
    // A copy of the database the environment variable names (the run's template, or its
    // demo shop with OSTREL_TEST_DEMO).
    explicit TTestDatabase(const QString& suffix = QString(), const char* sourceVariable = "OSTREL_TEST_TEMPLATE");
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

// The demo shop (db/demo, loaded once per run into OSTREL_TEST_DEMO) copied into a database
// of the test program's own, made on first use (prepare runs once on a connection to it) and
// dropped when the program ends. Tests copy it.
class TDemoDatabase {
public:
    static QString Name(const std::function<void(const QString& connectionName)>& prepare = {});
};

// A new database copied from source for one test; the name is unique in the cluster.
QString CopyTestDatabase(const QString& source);
void DropTestDatabase(const QString& name);

// Tests that share one copy of a database put back what each test changed. Once per copy,
// KeepTablesForRestore gives every table triggers that keep each changed row as it was before
// its first change (a table without a primary key: the whole table); RestoreKeptTables (at the
// end of each test, with no other session writing) puts those rows and every sequence back as
// they were. Both run as a superuser on connection. A change of the schema is for the test to
// undo first.
void KeepTablesForRestore(const QString& connection);
void RestoreKeptTables(const QString& connection);
// A new copy of source for the tests of a suite, its tables kept for RestoreKeptTables.
QString CopySharedTestDatabase(const QString& source);

// A login of the test's own that is only a member of r_OstrelUser (and of extraRoles), as a
// plain user of the programs is: tests of a plain user's work connect as it, so that missing
// grants show. It logs in with a password over 127.0.0.1 and is dropped when the object goes.
class TPlainUser {
public:
    explicit TPlainUser(const QStringList& extraRoles = {});
    ~TPlainUser();
    TPlainUser(const TPlainUser&) = delete;
    TPlainUser& operator=(const TPlainUser&) = delete;

    const QString& Name() const { return FName; }
    const QString& Password() const { return FPassword; }
    // Parameters that log in as the user to database.
    ostrel::db::ConnectionParams Params(const QString& database) const;
    // The server address as the programs' login takes it ("127.0.0.1:5432").
    static QString TcpServer();

private:
    QString FName;
    QString FPassword;
};

// Runs work(connection, i) at the same time on two connections to database, each logged in as
// a plain user of its own (user i on the connection named prefix + i); returns the error
// message of each (empty when it went through).
std::array<QString, 2> RunAsTwoPlainUsers(const QString& database, const QString& prefix,
                                          const std::function<void(const QString& connection, int i)>& work);

// The message work was refused with; empty when it went through.
QString RefusalOf(const std::function<void()>& work);
// The first value of sql run on the data module's main connection, as its logged-in user.
QVariant MainValue(const QString& sql, const QVariantHash& params = {});

// Makes a login role with the password, a member of roles (dropped again when that fails).
void CreateTestLogin(const QString& name, const QString& password, const QStringList& roles);

// Roles made by a test are cluster-wide: drop them when the test ends.
void DropTestRoles(const QStringList& roles);

// What the names of a test program's own roles carry to be its own: the process id, which the
// run's dropper reads to drop the roles of a killed program, and a number drawn once per
// process, since the ids come round again and a killed program's roles stay.
QString RoleTag();

// Closes and forgets a named connection, if there is one.
void RemoveConnection(const QString& name);
