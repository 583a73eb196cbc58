// The query analyzer and the sales analysis as a plain user works them: every column of a
// result with repeated names, a running script stopped with "Avbryt" while the rest of the
// program goes on, no advisory lock left behind by a script, and orders of the turn of the
// year counted in their calendar year.
#include "../../support/plainuserwindowtest.h"
#include "pivotcell.h"

#include "core/dataset.h"
#include "core/datamodul.h"
#include "core/dbconnection.h"
#include "core/ui/genericform.h"
#include "ostrel/shell/pivot.h"
#include "ostrel/shell/queryanalyzer.h"
#include "ostrel/shell/queryanalyzerrules.h"

#include <QAction>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

using namespace ostrel::shell;

namespace {

TEST(QueryColumnNames, RepeatedNamesGetTheFirstFreeNumberWithoutRegardToCase)
{
    const struct {
        QStringList Names, Unique;
    } cases[] = {
        {{"?column?", "?column?"}, {"?column?", "?column?_1"}},
        {{"a", "A", "a"}, {"a", "A_1", "a_2"}},
        {{"a", "a", "a_1"}, {"a", "a_2", "a_1"}}, // a later column's own name is not taken
        {{"ku_id", "ku_navn"}, {"ku_id", "ku_navn"}},
        {{}, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TQueryRunner::UniqueColumnNames(c.Names), c.Unique) << c.Names.join(QLatin1Char(',')).toStdString();
}

class ToolWindowTest : public TPlainUserWindowTest {
protected:
    std::unique_ptr<TfrmQueryAnalyzer> Analyzer()
    {
        std::unique_ptr<TfrmQueryAnalyzer> page(CreateForm<TfrmQueryAnalyzer>());
        page->show();
        return page;
    }
    // Advisory locks of the order-lock class on the given order, held by any session.
    int OrderLocks(int orId)
    {
        return Value(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and objsubid = 2 "
                                    "and classid = dbo.OrdreLaasKlasse()::oid and objid = :Or::oid"),
                     {{QStringLiteral("Or"), orId}})
            .toInt();
    }
};

TEST_F(ToolWindowTest, AResultWithRepeatedColumnNamesShowsEveryColumn)
{
    auto page = Analyzer();
    page->memQuery->setPlainText(QStringLiteral("select 1, 2, 3 as a, 4 as \"A\""));
    page->actiExecute->trigger();
    ASSERT_EQ(page->pcMain->currentWidget(), page->tsResults) << page->memMessages->toPlainText().toStdString();
    ASSERT_EQ(page->memResult->RecordCount(), 1);
    QStringList shown;
    for (const char* name : {"?column?", "?column?_1", "a", "A_1"})
        shown << page->memResult->FieldByName(QString::fromLatin1(name))->AsString();
    EXPECT_EQ(shown, (QStringList{"1", "2", "3", "4"}));
}

TEST_F(ToolWindowTest, AvbrytStopsARunningScriptWhileTheProgramGoesOn)
{
    auto page = Analyzer();
    page->TimeoutSeconds = 600; // far beyond the test: only "Avbryt" ends the script
    page->memQuery->setPlainText(QStringLiteral("select pg_sleep(300)"));
    bool ranDuringScript = false;
    // Handled while the script runs, as the user's clicks are.
    QMetaObject::invokeMethod(
        page.get(),
        [&] {
            ranDuringScript = true;
            EXPECT_TRUE(page->actiCancel->isEnabled());
            EXPECT_FALSE(page->actiExecute->isEnabled());
            // Other windows' connections answer meanwhile.
            EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select 7")).toInt(), 7);
            EXPECT_EQ(TDataSet::SelectValue(dmDataModul->SecondConnection().connectionName(), QStringLiteral("select 8")).toInt(), 8);
            // The page does not close under its script.
            EXPECT_FALSE(page->FormCloseQuery());
            for (QToolButton* b : page->findChildren<QToolButton*>())
                if (b->defaultAction() == page->actiCancel)
                    QTest::mouseClick(b, Qt::LeftButton);
        },
        Qt::QueuedConnection);
    page->actiExecute->trigger();
    EXPECT_TRUE(ranDuringScript);
    EXPECT_EQ(page->pcMain->currentWidget(), page->tsMessages);
    EXPECT_TRUE(page->memMessages->toPlainText().contains(QStringLiteral("Spørringen ble avbrutt av brukeren.")))
        << page->memMessages->toPlainText().toStdString();
    EXPECT_FALSE(page->actiCancel->isEnabled());
    EXPECT_TRUE(page->actiExecute->isEnabled());
    EXPECT_TRUE(page->FormCloseQuery());

    // The page's connection is ready for the next script.
    page->memQuery->setPlainText(QStringLiteral("select 5 as fem"));
    page->actiExecute->trigger();
    ASSERT_EQ(page->pcMain->currentWidget(), page->tsResults);
    EXPECT_EQ(page->memResult->FieldByName(QStringLiteral("fem"))->AsInteger(), 5);
}

TEST_F(ToolWindowTest, AScriptLeavesNoAdvisoryLockBehind)
{
    auto page = Analyzer();
    const struct {
        const char* Script;
        bool Fails;
    } cases[] = {
        {"select pg_advisory_lock(dbo.OrdreLaasKlasse(), 4711)", false},
        {"select pg_advisory_lock_shared(dbo.OrdreLaasKlasse(), 4711)", false},
        {"select pg_advisory_lock(dbo.OrdreLaasKlasse(), 4711), 1 / (select count(*) - count(*) from kunde)", true},
    };
    for (const auto& c : cases) {
        page->memQuery->setPlainText(QString::fromLatin1(c.Script));
        page->actiExecute->trigger();
        EXPECT_EQ(page->pcMain->currentWidget(), c.Fails ? page->tsMessages : page->tsResults)
            << c.Script << page->memMessages->toPlainText().toStdString();
        EXPECT_EQ(OrderLocks(4711), 0) << c.Script;
    }
}

TEST_F(ToolWindowTest, TheSalesAnalysisCountsAnOrderInTheCalendarYearOfItsDate)
{
    // 30.12.2002 lies in ISO week 1 of 2003, 01.01.2010 in ISO week 53 of 2009.
    Sql(QStringLiteral("insert into ordre (or_id, or_ku_id, or_status, or_dato) values "
                       "(990001, 10002, 4, '2002-12-30 10:00'), (990002, 10002, 4, '2010-01-01 10:00');"
                       "insert into ordrelinje (ol_id, ol_or_id, ol_va_id, ol_bestilt, ol_levert, ol_pris, ol_rabatt) values "
                       "(990001, 990001, '100001', 1, 0, 123, 0), (990002, 990002, '100001', 1, 0, 456, 0)"));
    std::unique_ptr<TfrmPivot> page(CreateForm<TfrmPivot>());
    page->cbRader->setCurrentIndex(page->cbRader->findData(QStringLiteral("OrdreAar")));
    page->cbKolonner->setCurrentIndex(page->cbKolonner->findData(QStringLiteral("OrdreMnd")));
    page->cbVerdi->setCurrentIndex(page->cbVerdi->findData(QStringLiteral("ol_linjesum")));
    QTest::mouseClick(page->btnOppfrisk, Qt::LeftButton);
    // The digits of a cell, whatever the number format; empty when the cell is not there.
    const auto digits = [&page](const QString& row, const QString& column) {
        return PivotCell(page->pgData->model(), row, column).remove(QRegularExpression(QStringLiteral("[^0-9]")));
    };
    const struct {
        const char* Year;
        const char* Month;
        const char* Digits;
    } cases[] = {{"2002", "12", "12300"}, {"2003", "12", ""}, {"2010", "1", "45600"}, {"2009", "1", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(digits(QString::fromLatin1(c.Year), QString::fromLatin1(c.Month)), QString::fromLatin1(c.Digits))
            << c.Year << "/" << c.Month;
}

} // namespace
