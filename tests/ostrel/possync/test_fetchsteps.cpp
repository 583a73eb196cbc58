// The step table of the till fetch: pinned as text in tests/data/possync/fetchsteps.txt (a
// change of a query, a mapping or a gate shows there), and held against the ERP database's
// import tables: every column it writes exists, and every column that must have a value gets
// one.
#include "ostrel/possync/fetchcatalogue.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "../../support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Compares the text DescribeFetchSteps gives for the step table with the golden file, character by
// character, and needs no database. An intended change of the table is taken in by replacing the
// golden file with the text written out on failure.
TEST(FetchStepsTest, TheStepTableIsItsGoldenCopy)
{
    // Without OSTREL_TEST_DATA the variable reads as empty and the path starts at the root, so the
    // assertion on the open below stops the test and shows that path.
    QFile golden(qEnvironmentVariable("OSTREL_TEST_DATA") + QStringLiteral("/possync/fetchsteps.txt"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << golden.fileName().toStdString();
    const QString expected = QString::fromUtf8(golden.readAll());
    const QString actual = DescribeFetchSteps();
    if (actual != expected) {
        QFile out(QDir::temp().filePath(QStringLiteral("fetchsteps.txt")));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual.toUtf8());
        // The failure stands whether or not the copy could be written to the temporary folder.
        ADD_FAILURE() << "the step table differs from its golden copy; as it stands: " << out.fileName().toStdString();
    }
}

class FetchStepsDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto p = ostrel::db::FromEnvironment();
        p.database = FDb.Name();
        ostrel::db::Open(QStringLiteral("sjekk"), p);
    }
    void TearDown() override { RemoveConnection(QStringLiteral("sjekk")); }
    // Names come back in lower case, so callers compare with toLower(). With requiredOnly set, a
    // column counts if it takes no null, has no default and is no identity, which means an insert
    // leaving it out would fail.
    static QSet<QString> Columns(const QString& table, bool requiredOnly)
    {
        // string_agg over no rows gives null, which reads as an empty string and ends as an empty
        // set; an unknown table therefore looks like one without columns.
        const QString names = TDataSet::SelectValue(
            QStringLiteral("sjekk"),
            QStringLiteral("select string_agg(lower(column_name::text), ',') from information_schema.columns "
                           "where table_schema = 'dbo' and table_name = lower(:T) "
                           "and (not :R or (is_nullable = 'NO' and column_default is null and is_identity = 'NO'))"),
            {{QStringLiteral("T"), table}, {QStringLiteral("R"), requiredOnly}}).toString();
        QSet<QString> columns;
        for (const QString& n : names.split(QLatin1Char(','), Qt::SkipEmptyParts))
            columns.insert(n);
        return columns;
    }
    // Lives longer than the connection: TearDown removes "sjekk" before the fixture's members are
    // destroyed.
    TTestDatabase FDb;
};

TEST_F(FetchStepsDatabaseTest, EveryImportColumnExistsAndEveryRequiredOneIsWritten)
{
    for (const TFetchStep& step : FetchSteps()) {
        if (step.Action != TFetchAction::Copy)
            continue;
        const QSet<QString> existing = Columns(step.ImportTable, false);
        // A misspelt table is told once here, and ends the test, instead of as a failure for each
        // of its columns.
        ASSERT_FALSE(existing.isEmpty()) << step.ImportTable.toStdString();
        QSet<QString> written;
        for (const TFetchColumn& c : step.Columns) {
            EXPECT_TRUE(existing.contains(c.Import.toLower())) << step.ImportTable.toStdString() << "." << c.Import.toStdString();
            // A column that is optional or bound to a version above 0 must exist, but does not
            // count as written, since some fetches may leave it out and a required column would
            // then get no value.
            if (c.Optional == TFetchOptional::Always && c.AboveVersion == 0)
                written.insert(c.Import.toLower());
        }
        for (const QString& required : Columns(step.ImportTable, true))
            EXPECT_TRUE(written.contains(required)) << step.ImportTable.toStdString() << "." << required.toStdString()
                                                    << " must have a value and gets none";
    }
}

} // namespace
