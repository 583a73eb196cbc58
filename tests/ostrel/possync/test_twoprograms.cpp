// Two programs with the same nightly schedule (OstrelPosSync on a server and another beside
// it): two engines on threads of their own wake in the same minute on an injected clock; the
// run is claimed in the ERP database once for its date and time, so every till is fetched and
// sent once, and a till left out in the preferences by neither.
#include "ostrel/possync/ostrelpos.h"
#include "ostrel/possync/syncpreferences.h"
#include "ostrel/possync/syncwindowrules.h"

#include "core/dataset.h"
#include "../../support/testdatabase.h"
#include "../../support/tilldatabase.h"

#include <QMutex>
#include <QThread>
#include <gtest/gtest.h>
#include <latch>

using namespace ostrel::possync;
using ostrel::db::TPgLogin;

namespace {

class TCountingStep : public ITillFetchStep {
public:
    void FetchTill(ITillFetchContext& context) override
    {
        QMutexLocker lock(&Mutex);
        Fetched << QStringLiteral("%1/%2").arg(context.Row().IkKuId).arg(context.Row().TrimmedKasseNr());
    }
    QMutex Mutex;
    QStringList Fetched;
};

TEST(TwoPrograms, EveryTillIsFetchedAndSentOnceWhicheverEngineWakesFirst)
{
    TTestDatabase erp(QStringLiteral("twoprograms"), "OSTREL_TEST_DEMO");
    const QString connection = erp.Connection().connectionName();
    TDataSet::Exec(connection, QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0"));
    TTillLogin tillLogin;
    TTillDatabase a(connection, 1000, QStringLiteral("1"), QStringLiteral("11"), tillLogin);
    TTillDatabase b(connection, 1001, QStringLiteral("2"), QStringLiteral("11"), tillLogin);
    TTillDatabase c(connection, 1001, QStringLiteral("2"), QStringLiteral("12"), tillLogin);
    const int avdNrB = TDataSet::SelectValue(connection, QStringLiteral("select Ik_Avdelingsnummer from Internkunde where Ik_Ku_ID = 1001")).toInt();

    // Both programs have the same preferences: till 12 of the second department left out.
    TSyncPreferenceValues preferences;
    preferences.SendCustomerAndPrice = true;
    preferences.ExcludedTills = {{avdNrB, QStringLiteral("12")}};

    const QDateTime now(QDate(2026, 3, 2), QTime(2, 0, 20));
    TCountingStep step;
    QStringList logs[2];
    std::latch together(2);
    const auto program = [&](int i) {
        TOstrelPos engine;
        TPgLogin login = ostrel::db::LoginOf(ostrel::db::FromEnvironment());
        login.Database = erp.Name();
        engine.SetTargetLogin(login);
        engine.SetSleep([](int) {});
        engine.SetClock([&now] { return now; });
        engine.SetFetchStep(&step);
        engine.RetryWaitTime = 1;
        engine.StartTime = QTime(2, 0);
        engine.VareOppdateringUtvalg = TVareOppdateringUtvalg::vopAlle;
        ApplySyncPreferences(engine, preferences);
        together.arrive_and_wait();
        engine.DoOnTimer();
        logs[i] = engine.LogLines();
    };
    QThread* first = QThread::create(program, 0);
    QThread* second = QThread::create(program, 1);
    first->start();
    second->start();
    ASSERT_TRUE(first->wait(120000));
    ASSERT_TRUE(second->wait(120000));
    delete first;
    delete second;

    std::sort(step.Fetched.begin(), step.Fetched.end());
    EXPECT_EQ(step.Fetched, (QStringList{"1000/11", "1001/11"})) << "each till once; till 12 left out";
    const QString both = (logs[0] + logs[1]).join(QLatin1Char('\n'));
    for (const char* till : {"Internkunde Id 1000 kasse 11", "Internkunde Id 1001 kasse 11"})
        EXPECT_EQ(both.count(QStringLiteral("Overføring til %1 ble utført uten problem").arg(QLatin1String(till))), 1) << till;
    EXPECT_FALSE(both.contains(QStringLiteral("kasse 12"))) << both.toStdString();
    EXPECT_EQ(both.count(QStringLiteral("Planlagt synkronisering 02.03.2026 02:00 er allerede kjørt")), 1);
    EXPECT_EQ(TDataSet::SelectValue(connection, QStringLiteral("select count(*) from PosSynkPlanlagtKjoring")).toInt(), 1);
}

} // namespace
