// The query analyzer page, the sales analysis, the about box, the intranet page and the
// external-program dialog, used as a person would.
#include "adminwindowtest.h"
#include "pivotcell.h"
#include "shellfixture.h"
#include "../../fakes/fakehttpserver.h"
#include "../../support/testutil.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/genericform.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"
#include "ostrel/shell/intranet.h"
#include "ostrel/shell/om.h"
#include "ostrel/shell/omrules.h"
#include "ostrel/shell/pivot.h"
#include "ostrel/shell/pivotrules.h"
#include "ostrel/shell/queryanalyzer.h"
#include "ostrel/shell/runexternalprogram.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>
#include <memory>

using namespace ostrel::shell;

// One page carries the whole scenario, so the steps build on each other: the customer count read
// early on is the yardstick for the refused delete later, and the update permission is switched on
// only after that refusal.
TEST_F(ShellTest, TheQueryAnalyzerShowsRowsAndPutsARefusalUnderMessages)
{
    NewDatabase();
    ASSERT_TRUE(LoginAsOsUser());
    std::unique_ptr<TfrmQueryAnalyzer> page(CreateForm<TfrmQueryAnalyzer>());
    page->show();
    EXPECT_TRUE(page->cbUpdateOK->isVisible()); // the test's login is an administrator
    // The menu action only writes the query into the editor; the result pages are checked after
    // the separate execute below.
    page->miVelgAlleKunder->trigger();
    EXPECT_TRUE(page->memQuery->toPlainText().endsWith(QStringLiteral("ORDER BY KU_ID")));
    page->actiExecute->trigger();
    EXPECT_EQ(page->pcMain->currentWidget(), page->tsResults);
    // Counted in the database instead of written as a number, so the test holds for whatever
    // customers the new database has. The status text, the data set and the grid must all agree
    // with it.
    const int customers = Value(QStringLiteral("select count(*) from kunde")).toInt();
    EXPECT_EQ(page->sbRows->text(), QStringLiteral("%1 rader").arg(customers));
    EXPECT_EQ(page->memResult->RecordCount(), customers);
    EXPECT_EQ(page->dbgResView->VisibleRowCount(), customers);

    // The result goes to the export dialog under the name the script's first line suggests.
    page->memQuery->setPlainText(QStringLiteral("-- FILENAME=kunder.xlsx\nselect ku_id, ku_navn from kunde order by ku_id"));
    page->actiExecute->trigger();
    QString offered;
    // Registered before the save action is triggered, because the handler has to read the name and
    // cancel the dialog while that trigger is still running; the name is checked right afterwards.
    WhenShown<TfrmSearchEngineSaveResult>([&](TfrmSearchEngineSaveResult* d) {
        offered = d->edFileName->text();
        QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
    });
    page->actiSaveToFile->trigger();
    EXPECT_TRUE(offered.endsWith(QStringLiteral("kunder.xlsx"))) << offered.toStdString();

    // cbUpdateOK has not been ticked by the test at this point. The delete has no where clause, so
    // an unchanged count proves that nothing was run, not merely that a message was shown.
    page->memQuery->setPlainText(QStringLiteral("delete from kunde"));
    page->actiExecute->trigger();
    EXPECT_EQ(page->pcMain->currentWidget(), page->tsMessages);
    EXPECT_TRUE(page->memMessages->toPlainText().contains(QStringLiteral("Sletting av data o.l. er ikke lov")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from kunde")).toInt(), customers);

    page->cbUpdateOK->setChecked(true);
    EXPECT_TRUE(page->cbUpdateOnly->isVisible());
    page->cbUpdateOnly->setChecked(true);
    // An update is expected to end on the results page, not under messages, and the new address is
    // read back from the table to show that the change was stored.
    page->memQuery->setPlainText(QStringLiteral("update kunde set ku_adresse2 = 'Q' where ku_id = 1000"));
    page->actiExecute->trigger();
    EXPECT_EQ(page->pcMain->currentWidget(), page->tsResults);
    EXPECT_EQ(Value(QStringLiteral("select ku_adresse2 from kunde where ku_id = 1000")).toString(), QStringLiteral("Q"));

    (*boxes)->Answers = {TModalResult::mrNo};
    // With No as the prepared answer, the new-query action must leave the text alone; the editor
    // still holds the update script.
    page->actiNew->trigger();
    EXPECT_FALSE(page->memQuery->toPlainText().isEmpty());
}

TEST(AboutBox, TheHiddenKeyOpensOnlyWhenTypedInOrder)
{
    const auto typed = [](const QString& letters) {
        // Each call starts with a fresh key, so progress from one word cannot help the next.
        TAboutKey key;
        bool done = false;
        for (QChar c : letters)
            done = key.Feed(c);
        // This is the answer to the last letter alone, so the key has to complete exactly at the
        // end of the word.
        return done;
    };
    EXPECT_TRUE(typed(QStringLiteral("MORVIL")));
    EXPECT_FALSE(typed(QStringLiteral("MORXIL")));
    // The X breaks off the first attempt after MOR, and the full word that follows must still
    // count.
    EXPECT_TRUE(typed(QStringLiteral("MORXMORVIL")));
    EXPECT_TRUE(typed(QStringLiteral("MMORVIL"))); // a first letter restarts at the second
}

TEST_F(ShellTest, TheAboutBoxShowsTheVersionsAndTheIntranetPageFollowsLinks)
{
    NewDatabase();
    TFakeHttpServer site;
    site.SetResponder([](const TFakeHttpServer::Request& r) {
        TFakeHttpServer::Response a;
        a.status = 200;
        // Any path but /nyheter.html gets the front page, whose link is relative and therefore
        // needs the current address to be resolved.
        a.body = r.path == QLatin1String("/nyheter.html") ? QByteArray("<h1>Nyheter</h1>")
                                                           : QByteArray("<h1>Velkommen</h1><a href=\"nyheter.html\">Nyheter</a>");
        a.headers = {{"Content-Type", "text/html; charset=utf-8"}};
        return a;
    });
    // Stored before the forms are created, since the about box shows the 42 and the intranet page
    // starts from this address.
    Sql(QStringLiteral("update innstillinger set In_DbVersjon = 42, In_IntranettUrl = :u"),
        {{QStringLiteral("u"), site.BaseUrl() + QStringLiteral("/")}});
    ASSERT_TRUE(LoginAsOsUser());

    std::unique_ptr<TOmForm> about(CreateForm<TOmForm>());
    about->show();
    EXPECT_EQ(about->lblDbVersjon->text(), QStringLiteral("Databaseversjon 42"));
    // Letters become key codes by their distance from A: M is 12 places on, giving Qt::Key_M. Each
    // is sent with Ctrl held down.
    for (const char c : {'M', 'O', 'R', 'V', 'I', 'L'})
        QTest::keyClick(about.get(), Qt::Key(Qt::Key_A + (c - 'A')), Qt::ControlModifier);
    EXPECT_EQ(about->pcMain->currentWidget(), about->tsProdusent);
    EXPECT_FALSE(about->imgSkjult->isHidden());

    std::unique_ptr<TIntranetForm> intranet(CreateForm<TIntranetForm>());
    // The page arrives over HTTP, so its text has to be waited for; the link below makes sense
    // only once the front page is in place.
    ASSERT_TRUE(WaitFor([&] { return intranet->wbBrowser->toPlainText().contains(QStringLiteral("Velkommen")); }));
    emit intranet->wbBrowser->anchorClicked(QUrl(QStringLiteral("nyheter.html")));
    // The front page already contains the word Nyheter as its link text, so the new page is
    // recognised only when Velkommen is gone as well.
    ASSERT_TRUE(WaitFor([&] { return intranet->wbBrowser->toPlainText().contains(QStringLiteral("Nyheter")) &&
                                     !intranet->wbBrowser->toPlainText().contains(QStringLiteral("Velkommen")); }));
    EXPECT_EQ(intranet->CurrentUrl().path(), QStringLiteral("/nyheter.html"));
}

TEST(RunExternalProgram, TheChosenProgramIsTheResult)
{
    TfrmRunExternalProgram dialog;
    // A static hook shared by all dialogs of this type. It replaces the choice of program with a
    // fixed answer and must be set before the click.
    TfrmRunExternalProgram::ChooseProgram = [] { return QStringLiteral("/usr/bin/kalkulator"); };
    QTest::mouseClick(dialog.btnVelg, Qt::LeftButton);
    EXPECT_EQ(dialog.CurrentProgramName(), QStringLiteral("/usr/bin/kalkulator"));
    // Reset so that later tests do not inherit the fixed answer. The check above is an EXPECT, so
    // this line is reached even when it fails.
    TfrmRunExternalProgram::ChooseProgram = nullptr;
}

TEST(PivotRules, TheTableSumsCellsAndTotalsAndRefusesUnknownFields)
{
    const TPivotRules::TTable t = TPivotRules::Build({{QStringLiteral("Sko"), QStringLiteral("2025"), TCurrency(10)},
                                                      {QStringLiteral("Sko"), QStringLiteral("2026"), TCurrency(5)},
                                                      {QStringLiteral("Bukse"), QStringLiteral("2026"), TCurrency(7)},
                                                      {QStringLiteral("Sko"), QStringLiteral("2026"), TCurrency(1)}});
    // Rows come out sorted, not in input order: Sko is first in the input but second here, which
    // fixes the indexes used below.
    EXPECT_EQ(t.Rows, (QStringList{QStringLiteral("Bukse"), QStringLiteral("Sko")}));
    EXPECT_EQ(t.Columns, (QStringList{QStringLiteral("2025"), QStringLiteral("2026")}));
    // Sko in 2026 occurs twice in the input, 5 and 1, and the two are added in one cell.
    EXPECT_EQ(t.Cells[1][1], TCurrency(6));
    // Bukse has no input for 2025; the cell still exists and holds zero.
    EXPECT_EQ(t.Cells[0][0], TCurrency(0));
    // Sko over both years: 10 + 6 = 16. The 2026 column below is 7 + 6 = 13, and the grand total
    // 10 + 5 + 7 + 1 = 23.
    EXPECT_EQ(t.RowTotals[1], TCurrency(16));
    EXPECT_EQ(t.ColumnTotals[1], TCurrency(13));
    EXPECT_EQ(t.Total, TCurrency(23));
    // The row field is not a known field name but carries a second SQL statement; it must raise an
    // exception instead of ending up in the query text.
    EXPECT_THROW(TPivotRules::SummarySql(QStringLiteral("va_navn; drop table kunde"), QStringLiteral("OrdreAar"),
                                         QStringLiteral("ol_linjesum")),
                 Exception);
}

TEST_F(ShellTest, TheSalesAnalysisCountsDeliveredQuantitiesOfInvoicedOrdersOnly)
{
    NewDatabase();
    // Ordered 10, delivered 6, 100 each less 10 %: invoiced (12) counts 6, an offer (64) and an
    // effectuated order (4) count 10.
    Sql(QStringLiteral("insert into ordre (or_id, or_ku_id, or_status) values (901, 10002, 12), (902, 10002, 64), (903, 10002, 4);"
                       "insert into ordrelinje (ol_id, ol_or_id, ol_va_id, ol_bestilt, ol_levert, ol_pris, ol_rabatt) values "
                       "(901, 901, '100001', 10, 6, 100, 10), (902, 902, '100001', 10, 6, 100, 10), "
                       "(903, 903, '100001', 10, 6, 100, 10)"));
    ASSERT_TRUE(LoginAsOsUser());
    std::unique_ptr<TfrmPivot> page(CreateForm<TfrmPivot>());
    // Fields are picked by the data behind each entry, so the test does not depend on the captions
    // or their order. The value field stays at its initial choice.
    page->cbRader->setCurrentIndex(page->cbRader->findData(QStringLiteral("or_id")));
    page->cbKolonner->setCurrentIndex(page->cbKolonner->findData(QStringLiteral("OrdreFakturert")));
    QTest::mouseClick(page->btnOppfrisk, Qt::LeftButton);
    const auto cell = [&page](const QString& row, const QString& column) { return PivotCell(page->pgData->model(), row, column); };
    // 6 delivered at 100 less 10 % is 540; the two orders below count 10 ordered, which gives 900.
    EXPECT_EQ(cell(QStringLiteral("901"), QStringLiteral("Ja")), QStringLiteral("540,00"));
    EXPECT_EQ(cell(QStringLiteral("902"), QStringLiteral("Nei")), QStringLiteral("900,00"));
    EXPECT_EQ(cell(QStringLiteral("903"), QStringLiteral("Nei")), QStringLiteral("900,00"));
    // Order 901 brings the Ja column into the table, so the empty combination for 903 reads as
    // zero.
    EXPECT_EQ(cell(QStringLiteral("903"), QStringLiteral("Ja")), QStringLiteral("0,00"));
}
