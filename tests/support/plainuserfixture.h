// Tests of a plain user's work: one copy of the demo database per suite, put back after every
// test (see KeepTablesForRestore), the data module logged in as a role of r_OstrelUser only, and
// the document folder of the settings row in a temporary folder.
#pragma once

#include "core/datamodul.h"
#include "core/dialogs.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantHash>
#include <gtest/gtest.h>
#include <memory>

class PlainUserTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Statements as the superuser, beside the module's connections.
    void Sql(const QString& sql, const QVariantHash& params = {});
    QVariant Value(const QString& sql, const QVariantHash& params = {});

    // The document folder (settings row), with a trailing "/".
    QString Folder() const { return FFolder.path() + QLatin1Char('/'); }
    // A file outside the archive with the given content.
    QString SourceFile(const QString& name, const QByteArray& content = QByteArray("innhold"));
    QString SourceDir() const { return FSource.path() + QLatin1Char('/'); }
    const QString& Role() const { return FRole; }

    TDialogRecorderScope Boxes;

private:
    static inline QString FDbName;
    QString FRole;
    std::unique_ptr<TdmDataModul> FModule;
    QTemporaryDir FFolder;
    QTemporaryDir FSource;
};
