// Tests of the shell run on a copy of a demo database made once per test program, with an
// employee row for the operating-system account the tests log in as. Every test gets its own
// copy and its own settings folder.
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
    void SetUp() override;
    void TearDown() override;

    // A copy of the demo database; with fresh, the template without demo data.
    QString NewDatabase(bool fresh = false);
    const QString& DatabaseName() const { return FDbName; }
    // Statements on a connection of the test's own, beside the program's.
    void Sql(const QString& sql, const QVariantHash& params = {});
    QVariant Value(const QString& sql, const QVariantHash& params = {});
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
    QString FDbName;
    QStringList FDbNames; // every database the test made, the current one last
    QStringList FRoles;
};
