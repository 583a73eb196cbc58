// The self-check of Ostrel: every window class the areas register is created and shown
// offscreen with every page of its record-page hosts visited, and every dialog and part class
// they register is made; component names are unique, and every statement of their datasets is
// accepted by PostgreSQL on the test database. It grows with the areas by itself.
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/rightsrows.h"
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
    const QStringList faults = CheckRegisteredWindows({}, &counts) + CheckRegisteredParts({}, &counts);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    std::cout << counts.Windows << " windows, " << counts.Parts << " dialogs and parts, " << counts.Pages << " pages, "
              << counts.DataSets << " datasets checked\n";
    EXPECT_GT(counts.Pages, 0);
}
