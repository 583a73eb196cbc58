// The self-check of Ostrel: every window class the areas register is created and shown
// offscreen with every page of its record-page hosts visited, and every dialog and part class
// they register is made; component names are unique, and every statement of their datasets,
// every look-up of the catalogue and every named statement of the program is accepted by
// PostgreSQL on the test database. It grows with the areas by itself.
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/rightsrows.h"
#include "core/statements.h"
#include "core/ui/windowregistry.h"
#include "ostrelwindows.h"
#include "../support/testdatabase.h"
#include "../support/windowselfcheck.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

TEST(OstrelSelfCheck, EveryRegisteredWindowOpensWithUniqueNamesAndValidSql)
{
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    TTestDatabase db;
    // The data module on the copy, so windows find its shared datasets as in the program.
    TdmDataModul module;
    module.WindowsAuthentication = true;
    module.SetsDatabase(db.Name());
    module.Connect();
    TRightsRows::SetLoader({});
    RegisterOstrelWindows();
    TSelfCheckCounts counts;
    const QStringList faults =
        CheckRegisteredWindows({}, &counts) + CheckRegisteredParts({}, &counts) + CheckDeclaredStatements(&counts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    std::cout << counts.Windows << " windows, " << counts.Parts << " dialogs and parts, " << counts.Pages << " pages, "
              << counts.DataSets << " datasets, " << counts.Lookups << " look-ups, " << counts.Statements
              << " named statements checked\n";
    EXPECT_GT(counts.Pages, 0);
}

TEST(OstrelSelfCheck, ANamedStatementWithATypoFailsIt)
{
    TTestDatabase db;
    TdmDataModul module;
    module.WindowsAuthentication = true;
    module.SetsDatabase(db.Name());
    module.Connect();
    const TStatement typo{{.Name = "Selvtest.Skrivefeil",
                           .SQL = "select Or_Kundenavnn from Ordre where Or_ID = :Or",
                           .Params = {{"Or", TParamType::Integer}}}};
    const QStringList faults = CheckDeclaredStatements();
    ASSERT_EQ(faults.size(), 1) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(faults.first().startsWith(QStringLiteral("Selvtest.Skrivefeil"))) << faults.first().toStdString();
}
