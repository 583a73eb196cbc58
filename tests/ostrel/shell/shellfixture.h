// Tests of the shell run on a copy of a demo database, with an employee row for the
// operating-system account the tests log in as. The tests of a suite share one copy: what a test
// changes in its tables is put back when it ends (see KeepTablesForRestore), and a change of the
// schema is undone through Undo(). Every test gets its own settings folder.
#pragma once

#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/logging.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantHash>
#include <gtest/gtest.h>
#include <memory>
#include <mutex>

// Keeps the rendered text of every log entry.
class TCaptureSink : public ILogSink {
public:
    void Write(const ILogEntryPtr& Entry) override;
    void SyncAndClose() override {}
    QStringList Lines() const;
    bool Contains(const QString& text) const;

private:
    mutable std::mutex FLock;
    QStringList FLines;
};

class ShellTest : public ::testing::Test {
protected:
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The suite's copy of the demo database, as it was before the test (a second call in one
    // test, once the program is freed, puts back what the first part changed); with fresh, a
    // copy of the test's own of the template without demo data.
    QString NewDatabase(bool fresh = false);
    // A copy of the demo database of the test's own, for a change that cannot be undone.
    QString OwnDemoDatabase();
    const QString& DatabaseName() const { return FDbName; }
    // Statements on a connection of the test's own, beside the program's.
    void Sql(const QString& sql, const QVariantHash& params = {});
    QVariant Value(const QString& sql, const QVariantHash& params = {});
    // A statement run at the end of the test on the shared copy, before its changed tables are
    // put back: the undoing of a change of the schema.
    void Undo(const QString& sql) { FUndo.prepend(sql); }
    // A login role of this run with a password (dropped at the end).
    QString CreateLogin(QString& password);
    // The test server over TCP ("127.0.0.1:<port>"), where logins use passwords.
    static QString TcpServer();
    // The operating-system account, the login of a blank user name.
    static QString OsLogin();

    // Logs in through the login window with automatic login as the operating-system account.
    bool LoginAsOsUser();
    // Login, start routine and the main window shown.
    void StartAndShowMainWindow();

    std::unique_ptr<TDialogRecorderScope> boxes;
    std::shared_ptr<TCaptureSink> log;
    QTemporaryDir dir;

private:
    // Makes name the test's database (own: dropped when the test ends) and connects to it.
    QString UseDatabase(const QString& name, bool own);
    // Puts back the shared copy after the test's changes (undoing its schema changes first).
    void RestoreShared();

    static inline QString FShared; // the suite's copy of the demo database
    QString FDbName;
    QStringList FDbNames; // the fresh databases the test made
    QStringList FUndo;
    QStringList FRoles;
    bool FUsedShared = false;
};
