// Tests of the data module run against a copy of a demo database made once per program:
// every test gets its own copy, so what one test changes no other test sees.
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
    void SetUp() override;
    void TearDown() override;

    // The module under test, not yet connected. ConnectModule() logs in as a plain user (a
    // login that is only a member of r_OstrelUser) over TCP with a password, as the daily work
    // of the programs does; ConnectModuleAsOsUser() as the operating-system account, a
    // superuser, for what only administrators do.
    TdmDataModul& Module() { return *FModule; }
    void ConnectModule();
    void ConnectModuleAsOsUser();
    // The plain user ConnectModule() logs in as (made on first use).
    const TPlainUser& PlainUser();
    // A fresh module (the old one goes first).
    TdmDataModul& NewModule();

    const QString& DatabaseName() const { return FDbName; }
    ostrel::db::ConnectionParams Params() const;

    // Statements on a connection of the test's own (as the superuser), beside the module's.
    void Sql(const QString& sql, const QVariantHash& params = {});
    QVariant Value(const QString& sql, const QVariantHash& params = {});

    // A role of this run (cluster-wide, so the name is unique and the role is dropped at the
    // end); a login role gets a random password, returned through password.
    QString CreateRole(const QString& prefix, bool login = false, QString* password = nullptr);

private:
    QString FDbName;
    QStringList FRoles;
    std::unique_ptr<TdmDataModul> FModule;
    std::unique_ptr<TPlainUser> FPlainUser;
};
