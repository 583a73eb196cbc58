// Tests of the data module share one copy of the demo shop per program. Every table carries a
// statement trigger that keeps a copy of the table as it was before its first change; the end of
// each test puts every changed table back, so what one test changes no other test sees. A test
// that changes the schema undoes it through Undo().
#pragma once

#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "../support/testdatabase.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <gtest/gtest.h>
#include <memory>

class DataModulTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The module under test, not yet connected. ConnectModule() logs in as a plain user (a
    // login that is only a member of r_OstrelUser) over TCP with a password, as the daily work
    // of the programs does; ConnectModuleAsOsUser() as the operating-system account, a
    // superuser, for what only administrators do.
    TdmDataModul& Module() { return *FModule; }
    void ConnectModule();
    // The plain user's login over TCP as the module's settings, not connected.
    void SetPlainUserLogin(TdmDataModul& module);
    void ConnectModuleAsOsUser();
    // The plain user ConnectModule() logs in as (made on first use).
    const TPlainUser& PlainUser();
    // A fresh module (the old one goes first).
    TdmDataModul& NewModule();

    const QString& DatabaseName() const { return FDbName; }
    // The backends of the plain user on the test's database, as the server lists them; the
    // wait until it lists that many (a new one at once, a closed one some moments later).
    int PlainUserBackends();
    bool WaitForPlainUserBackends(int count);
    ostrel::db::ConnectionParams Params() const;

    // Statements on a connection of the test's own (as the superuser), beside the module's.
    void Sql(const QString& sql, const QVariantHash& params = {});
    QVariant Value(const QString& sql, const QVariantHash& params = {});
    // A statement run at the end of the test, before the changed tables are put back: the
    // undoing of a change of the schema (a new table, column or function).
    void Undo(const QString& sql) { FUndo.prepend(sql); }

    // A role of this run (cluster-wide, so the name is unique and the role is dropped at the
    // end); a login role gets a random password, returned through password.
    QString CreateRole(const QString& prefix, bool login = false, QString* password = nullptr);

private:
    static inline QString FDbName;
    QStringList FRoles;
    QStringList FUndo;
    std::unique_ptr<TdmDataModul> FModule;
    std::unique_ptr<TPlainUser> FPlainUser;
};
