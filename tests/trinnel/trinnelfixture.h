// The payment tests' fixture: one copy of the demo shop per suite, put back after every test,
// the data module logged in as a role of r_OstrelUser only, every box recorded.
#pragma once

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "testdatabase.h"

#include <QString>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Texts in failures as text.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

class TrinnelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { FDbName = CopySharedTestDatabase(TDemoDatabase::Name()); }
    static void TearDownTestSuite()
    {
        DropTestDatabase(FDbName);
        FDbName.clear();
    }
    void SetUp() override
    {
        auto p = ostrel::db::FromEnvironment();
        p.database = FDbName;
        ostrel::db::Open(kSuper, p);
        FRole = QStringLiteral("trinnel_user_%1_%2").arg(RoleTag()).arg(++FRoleNo);
        Sql(QStringLiteral("create role %1 nologin").arg(ostrel::db::QuoteIdent(FRole)));
        Sql(QStringLiteral("grant \"r_OstrelUser\" to %1").arg(ostrel::db::QuoteIdent(FRole)));
        FModule = std::make_unique<TdmDataModul>();
        FModule->WindowsAuthentication = true;
        FModule->RunAsUser = FRole;
        FModule->SetsDatabase(FDbName);
        FModule->Connect();
    }
    void TearDown() override
    {
        FModule.reset();
        RestoreKeptTables(kSuper);
        RemoveConnection(kSuper);
        DropTestRoles({FRole});
    }
    // As the superuser, beside the module's connections.
    void Sql(const QString& sql, const QVariantHash& params = {}) { TDataSet::Exec(kSuper, sql, params); }
    QVariant Value(const QString& sql, const QVariantHash& params = {}) { return TDataSet::SelectValue(kSuper, sql, params); }

    static inline QString FDbName;
    static inline int FRoleNo = 0;
    static inline const QString kSuper = QStringLiteral("trinnel_super");
    QString FRole;
    std::unique_ptr<TdmDataModul> FModule;
    TDialogRecorderScope Boxes;
};
