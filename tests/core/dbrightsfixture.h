// The database of the rights tests, and a plain user's connection to it (a login that is only
// a member of r_OstrelUser, over TCP).
#pragma once

#include "core/dataset.h"
#include "core/exception.h"
#include "../support/testdatabase.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>
#include <memory>

inline const QString kCheck = QStringLiteral("rights_check");
inline const QString kUser = QStringLiteral("rights_user");

// The rows of a query, each row's columns joined by a blank.
inline QStringList Rows(const QString& connection, const QString& sql)
{
    QSqlQuery q(QSqlDatabase::database(connection));
    if (!q.exec(sql))
        throw Exception(q.lastError().text());
    QStringList out;
    while (q.next()) {
        QStringList columns;
        for (int i = 0; i < q.record().count(); ++i)
            columns << q.value(i).toString();
        out << columns.join(QLatin1Char(' '));
    }
    return out;
}

class DbRightsTest : public ::testing::Test {
protected:
    static inline TTestDatabase* db = nullptr;
    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(kCheck);
    }
    static void TearDownTestSuite()
    {
        RemoveConnection(kCheck);
        delete db;
        db = nullptr;
    }
};

// What the rights mean to a user who is only a member of r_OstrelUser.
class PlainUserRightsTest : public DbRightsTest {
protected:
    void SetUp() override
    {
        user = std::make_unique<TPlainUser>();
        ostrel::db::Open(kUser, user->Params(db->Name()));
        TDataSet::Exec(kCheck, QStringLiteral("insert into dbo.Vare (Va_ID) values ('R-1') on conflict do nothing"));
        TDataSet::Exec(kCheck, QStringLiteral("insert into dbo.Innstillinger (In_ID, In_ApiUrl) values (1, 'https://api/') "
                                              "on conflict do nothing"));
    }
    void TearDown() override
    {
        RemoveConnection(kUser);
        user.reset();
    }
    // The SQLSTATE of the statement run as the user, empty when it succeeded.
    static QString Refusal(const QString& sql)
    {
        try {
            TDataSet::Exec(kUser, sql);
            return {};
        } catch (const EDatabaseError& e) {
            return e.SqlState();
        }
    }
    std::unique_ptr<TPlainUser> user;
};
