// "Rapport meny" and the grid report base as a plain user on the demo shop: the catalogue's 24
// reports in their order under their categories, entries the program does not have disabled;
// a report made once when first chosen, its selection box borrowed and its run shown on the
// result tab with the declared sums and groups, its paper version from the same declaration
// only when it has one; a tree report's rows under their parents; a refused run.
#include "ostrel/reporting/genericgridreport.h"
#include "ostrel/reporting/gridreportrules.h"
#include "ostrel/reporting/tfrmreportbutikksalg.h"
#include "ostrel/reporting/tfrmreportposrabatt.h"
#include "ostrel/reporting/tfrmreportmanager.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/export/exporttable.h"
#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Amounts 10.50 × n for n = 1..Antall in two groups: A (1 to 3) and B.
const TListDecl kSalg = {
    .Name = "qryReport",
    .SQL = "select g as Nr, case when g <= 3 then 'A' else 'B' end as Gruppe, (g * 10.5)::numeric(18,2) as Belop\n"
           "  from generate_series(1, :Antall) g order by 2, 1",
    .KeyField = "Nr",
    .Columns = {{.FieldName = "Gruppe", .Caption = "Gruppe", .Group = true},
                {.FieldName = "Nr", .Caption = "Nr", .Width = 6},
                {.FieldName = "Belop", .Caption = "Beløp", .Width = 12, .Alignment = Qt::AlignRight,
                 .Summary = TListSummary::Sum, .Format = "#,##0.00"}}};

// A grid report whose row count comes from a spin box, so a test decides what a run gives: 5 rows
// unless changed, a refusal at 0. ReportMenuTest registers it under the catalogue's
// TfrmReportButikksalg, which is why choosing RecId 1 creates it.
class TfrmTestSalg : public TGenericGridReportForm {
public:
    TfrmTestSalg() : TGenericGridReportForm(nullptr)
    {
        // This text comes back as Title(), as the caption of the menu's active report box and as
        // the heading on paper, so the tests look for "Testsalg" in all three places.
        lblTitle->setText(QStringLiteral("Testsalg"));
        // Differs from the untouched caption "Info", which the menu treats as no information and
        // hides. The tree report below leaves the caption alone to cover that case.
        lblInfo->setText(QStringLiteral("Røde celler betyr noe"));
        // The spin box is a child of the selection box, so it moves along when the menu borrows
        // that box, and Qt deletes it together with the box.
        seAntall = new QSpinBox(cxgrpSelectionCriteria);
        seAntall->setObjectName(QStringLiteral("seAntall"));
        // Five rows give group A the rows 1 to 3 (10.50 + 21.00 + 31.50 = 63.00) and group B the
        // rows 4 and 5 (42.00 + 52.50 = 94.50), 157.50 in all. The sums expected on paper rest on
        // this default.
        seAntall->setValue(5);
        cxgrpSelectionCriteria->layout()->addWidget(seAntall);
        // The list has to be set before PaperFromList, which takes no argument and builds the
        // paper version from the declaration the form already holds.
        SetList(kSalg);
        QRReport = PaperFromList();
        // Counts constructions, so a test can tell a reused report from one made again.
        ++Made;
    }
    // Runs as part of a run started from the menu. An exception thrown here refuses the run, and
    // the menu shows its message instead of moving to the result tab.
    void SetParameters() override
    {
        TGenericGridReportForm::SetParameters();
        // Zero is the tests' switch for a refusal. It is checked before Antall is bound, so the
        // refused run never gets a new parameter value.
        if (seAntall->value() == 0)
            throw Exception(QStringLiteral("Datointerval mangler"));
        // Fills :Antall in kSalg, the upper end of generate_series, so the value is exactly the
        // number of rows.
        qryReport->ParamByName(QStringLiteral("Antall")).SetValue(seAntall->value());
    }
    QSpinBox* seAntall;
    // Shared by all instances and kept from test to test in the same process. Compare it with a
    // value read earlier in the test, never with a fixed count.
    static inline int Made = 0;
};

// A tree of four rows: 1 and 4 are roots, 2 and 3 stand under 1, 3 under 2.
class TfrmTestTre : public TGenericTreeListReportForm {
public:
    // QRReport is left unset here, which makes this the report without a paper version.
    TfrmTestTre() : TGenericTreeListReportForm(nullptr)
    {
        lblTitle->setText(QStringLiteral("Testtre"));
        // A null Forelder marks a root. Ordering by Id brings each parent before its children, and
        // the column order matters to the tests: Navn is tree column 0 and Sum is column 1.
        SetList({.Name = "qryReport",
                 .SQL = "select * from (values (1, null, 'Mat', 10.0), (2, 1, 'Frukt', 4.0), (3, 2, 'Epler', 1.5), "
                        "(4, null, 'Drikke', 7.0)) v(Id, Forelder, Navn, Sum) order by Id",
                 .KeyField = "Id",
                 .Columns = {{.FieldName = "Navn", .Caption = "Gruppe"}, {.FieldName = "Sum", .Caption = "Sum", .Format = "#,##0.00"}},
                 .ParentField = "Forelder"});
    }
};

// Gives each test a new menu in which two catalogue entries lead to the small reports above, and
// collects the titles of paper versions instead of opening a preview.
class ReportMenuTest : public TPlainUserWindowTest {
protected:
    // Static, so it hides the base class's function of the same name and must call it itself. It
    // runs once before the first test of the suite, and nothing here takes the registrations back
    // afterwards.
    static void SetUpTestSuite()
    {
        TPlainUserWindowTest::SetUpTestSuite();
        TfrmReportManager::RegisterReport(QStringLiteral("TfrmReportButikksalg"), [](QWidget*) { return new TfrmTestSalg; });
        TfrmReportManager::RegisterReport(QStringLiteral("TfrmReportKategoriutvikling"), [](QWidget*) { return new TfrmTestTre; });
    }
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // PaperPreview() returns a reference to one shared hook, so the old function is kept here
        // before it is replaced and put back in TearDown.
        FPaper = TGenericGridReportForm::PaperPreview();
        // The lambda holds this fixture's pointer and must not outlive it. Each call adds the
        // report's title to Papers, so the size of Papers is the number of paper versions asked
        // for.
        TGenericGridReportForm::PaperPreview() = [this](TGenericGridReportForm& r) { Papers << r.Title(); };
        Menu.reset(CreateForm<TfrmReportManager>());
        Menu->resize(1400, 900);
        Menu->show();
        Settle();
    }
    // Undoes SetUp in reverse order: the menu goes first, while the hook and the base fixture are
    // still in place, then the hook is restored, and the base is torn down last.
    void TearDown() override
    {
        Menu.reset();
        TGenericGridReportForm::PaperPreview() = FPaper;
        TPlainUserWindowTest::TearDown();
    }
    // Moving the dataset to a row is what chooses a report. RecId counts from 1 while Reports()
    // counts from 0, so RecId 7 is Reports()[6]. A failed ASSERT leaves only this helper; the
    // calling test goes on.
    void Choose(int recId)
    {
        ASSERT_TRUE(Menu->memReports->Locate(QStringLiteral("RecId"), recId));
        Settle();
    }
    std::unique_ptr<TfrmReportManager> Menu;
    QStringList Papers;
    std::function<void(TGenericGridReportForm&)> FPaper;
};

TEST_F(ReportMenuTest, TheCatalogueStandsInItsOrderAndEntriesNotInTheProgramCannotStart)
{
    const QStringList titles = {"Butikksalg", "Kundeliste", "Prisliste", "Ekstrasalg", "Snittsalg sammenligning", "Salgsutvikling",
                                "Varegruppe utvikling", "Topp 80", "Pris-Volum effekt", "Salgsutvikling nyheter", "Sortimentsplan",
                                "Ledetid", "Forventet beholdningsutvikling", "Servicegrad", "Bestilling KPI",
                                "Antall salg pr. butikk", "Rabatt gitt pr. ansatt", "Beholdning pr. avdeling/vare",
                                "Utpakkingstider for paller", "Beholdning utfasing/utgått", "Beholdningsutvikling",
                                "KPI leveringspresisjon", "Salg til ansatte", "Beholdning A-,B- og C-varer"};
    TDataSet* rows = Menu->memReports;
    QStringList listed;
    // Rows are found by RecId, so the titles are compared in the catalogue's own numbering,
    // whatever order the dataset holds its rows in.
    for (int recId = 1; recId <= 24; ++recId) {
        ASSERT_TRUE(rows->Locate(QStringLiteral("RecId"), recId));
        listed << rows->FieldByName(QStringLiteral("Name"))->AsString();
    }
    EXPECT_EQ(listed, titles);
    // The loop above would not notice a 25th row; this does.
    EXPECT_EQ(rows->RecordCount(), 24);
    Choose(1);
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Category"))->AsString(), QStringLiteral("Butikkdata"));
    EXPECT_EQ(Menu->viewReports->GroupColumns().size(), 1) << "grouped by category";
    EXPECT_EQ(Menu->pcMain->tabText(0), QStringLiteral("Rapport meny"));
    EXPECT_EQ(Menu->pcMain->tabText(1), QStringLiteral("Resultat (tabell)"));
    EXPECT_EQ(Menu->pcMain->count(), 2) << "\"Resultat (rapport)\" is never shown";
    EXPECT_FALSE(Menu->cbAlsoPaper->isChecked());

    Choose(12); // "Ledetid": not in the program yet
    EXPECT_FALSE(Menu->btnStart->isEnabled());
    EXPECT_FALSE(Menu->btnStart->toolTip().isEmpty());
    EXPECT_EQ(Menu->memDescription->toPlainText(), QStringLiteral("Ledetider pr. vare"));
    // click() on a disabled Qt button does nothing, so the menu page must still be the current one
    // afterwards.
    Menu->btnStart->click();
    EXPECT_EQ(Menu->pcMain->currentWidget(), Menu->tsMeny);
}

TEST_F(ReportMenuTest, AReportIsMadeOnceAndItsRunFillsTheResultWithTheDeclaredSumsAndItsPaperVersion)
{
    Choose(1);
    // Read after the first choice has made the report; choosing another entry and coming back must
    // leave it unchanged.
    const int made = TfrmTestSalg::Made;
    // Reports() gives read-only access, hence the cast. Keeping a reference to the item rather
    // than a copy lets the later check see whether Report was replaced by another instance.
    TReportItem& item = const_cast<TReportItem&>(Menu->Reports()[0]);
    auto* report = dynamic_cast<TfrmTestSalg*>(item.Report);
    ASSERT_TRUE(report);
    // Being inside pnlSelection shows that the report's own box was moved into the menu, not
    // copied.
    EXPECT_TRUE(Menu->pnlSelection->isAncestorOf(report->cxgrpSelectionCriteria));
    EXPECT_TRUE(report->cxgrpSelectionCriteria->isVisible());
    EXPECT_EQ(Menu->gbActiveReport->title(), QStringLiteral("Testsalg"));
    // isHidden() looks at the label's own flag only, so the answer does not depend on whether the
    // page around it is showing.
    EXPECT_FALSE(Menu->lblInfo->isHidden());
    EXPECT_EQ(Menu->lblInfo->text(), QStringLiteral("Røde celler betyr noe"));
    Choose(2);
    // The box may be hidden itself or through a parent; isVisibleTo covers both cases.
    EXPECT_FALSE(report->cxgrpSelectionCriteria->isVisibleTo(Menu.get()));
    Choose(1);
    EXPECT_EQ(TfrmTestSalg::Made, made) << "made once";
    EXPECT_EQ(item.Report, report);

    Menu->btnStart->click();
    EXPECT_EQ(Menu->pcMain->currentWidget(), Menu->tsResultat);
    EXPECT_FALSE(Menu->lblArbeider->isVisible());
    EXPECT_TRUE(Menu->tsResultat->isAncestorOf(report->cxgReport));
    EXPECT_EQ(report->qryReport->RecordCount(), 5);
    EXPECT_EQ(report->viewReport->GroupColumns().size(), 1);
    EXPECT_TRUE(Papers.isEmpty()) << "the paper version only when asked";

    Menu->cbAlsoPaper->setChecked(true);
    // The first run left the result tab in front, so the second starts from the menu page again.
    Menu->pcMain->setCurrentWidget(Menu->tsMeny);
    Menu->btnStart->click();
    // Exactly one title: the first run, with the box unchecked, added none.
    EXPECT_EQ(Papers, QStringList{QStringLiteral("Testsalg")});

    // The paper version prints the declaration: group headings, group sums and the total.
    ostrel::report::TReportEngine engine(*report->QRReport);
    // The engine reads the rows of the latest run, so the dataset has to be open and filled before
    // Prepare. The expected sums have a decimal comma although the format is written "#,##0.00".
    engine.AddDataSet(report->qryReport);
    const QString text = engine.Prepare().PageText(0);
    for (const char* expected : {"Testsalg", "Gruppe: A", "Gruppe: B", "63,00", "94,50", "157,50", "Beløp"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // A tree report has no paper version: the box is ignored.
    Choose(7);
    // The box is still checked from the run above; the size 1 is that run's title alone.
    Menu->btnStart->click();
    EXPECT_EQ(Papers.size(), 1);
}

TEST_F(ReportMenuTest, ATreeReportsRowsStandUnderTheirParents)
{
    Choose(7);
    auto* report = dynamic_cast<TfrmTestTre*>(Menu->Reports()[6].Report);
    ASSERT_TRUE(report);
    Menu->btnStart->click();
    EXPECT_TRUE(Menu->lblInfo->isHidden()) << "the caption \"Info\" is no info";
    QTreeWidget* tree = report->treeReport;
    EXPECT_TRUE(Menu->tsResultat->isAncestorOf(tree));
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("Mat"));
    // Asserted rather than expected, because child(0) returns null when there is no child and the
    // following lines dereference it.
    ASSERT_EQ(tree->topLevelItem(0)->childCount(), 1);
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("Frukt"));
    EXPECT_EQ(tree->topLevelItem(0)->child(0)->child(0)->text(0), QStringLiteral("Epler"));
    EXPECT_EQ(tree->topLevelItem(1)->text(1), QStringLiteral("7,00"));
    // The table lists the tree depth first, with two spaces in front per level: "Epler" is two
    // levels down and gets four, while the root "Drikke" gets none.
    const auto table = report->TreeTable();
    ASSERT_EQ(table.Rows.size(), 4u);
    EXPECT_EQ(table.Rows[2][0].toString(), QStringLiteral("    Epler"));
    EXPECT_EQ(table.Rows[3][0].toString(), QStringLiteral("Drikke"));
}

TEST_F(ReportMenuTest, ARefusedRunStaysOnTheMenuWithTheBusyTextHidden)
{
    Choose(1);
    auto* report = dynamic_cast<TfrmTestSalg*>(Menu->Reports()[0].Report);
    ASSERT_TRUE(report);
    // Makes SetParameters throw, so the run breaks off after the menu has started it. The busy
    // text must be hidden on this path too.
    report->seAntall->setValue(0);
    Menu->btnStart->click();
    EXPECT_EQ(Menu->pcMain->currentWidget(), Menu->tsMeny);
    EXPECT_FALSE(Menu->lblArbeider->isVisible());
    EXPECT_TRUE((*Boxes)->Texts().join('\n').contains(QStringLiteral("Datointerval mangler"))) << (*Boxes)->Texts().join('\n').toStdString();

    // With no report's grid on the result tab, "Åpne i Excel" has nothing to open.
    Choose(12);
    bool opened = false;
    // Set up before the call, since a modal window would hold OpenInExcel until it is closed. The
    // callback notes the window and closes it, so a failure is reported instead of hanging the
    // test.
    WhenModal([&](QWidget* w) {
        opened = true;
        w->close();
    });
    Menu->OpenInExcel();
    EXPECT_FALSE(opened);
}

// The database's group levels agree with the rules for every group of the demo shop and for
// a chain of 950 groups with a loop and an orphan beside it; the category tree and the root
// follow the same walk; a plain user may call them.
class ReportSqlHelpersTest : public TPlainUserWindowTest {};

TEST_F(ReportSqlHelpersTest, GroupLevelsAndTreesOfTheDatabaseFollowTheRules)
{
    // Groups 90000 to 90949, each under the one before it, with 90000 as the root.
    Sql(QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID) "
                       "select 90000 + g, 'Ledd ' || g, case when g = 0 then null else 90000 + g - 1 end from generate_series(0, 949) g"));
    // 98001 and 98002 are each other's parent, and 98003 points to 97999, which is not inserted
    // here.
    Sql(QStringLiteral("insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID) values "
                       "(98001, 'Ring a', 98002), (98002, 'Ring b', 98001), (98003, 'Foreldreløs', 97999)"));
    QHash<int, ostrel::reporting::TGridReportRules::TGroup> groups;
    TDataSet all(nullptr, QStringLiteral("qryGrupper"));
    all.SetConnectionName(ostrel::db::kMainConnection);
    // A null parent becomes 0, the value GroupLevels takes as having no parent.
    all.SetSQL(QStringLiteral("select Vg_ID, coalesce(Vg_Hoved_Vg_ID, 0) as Forelder, Vg_Navn::text as Navn from Varegruppe"));
    all.Open();
    for (all.First(); !all.Eof(); all.Next())
        groups.insert(all.FieldByName(QStringLiteral("Vg_ID"))->AsInteger(),
                      {all.FieldByName(QStringLiteral("Forelder"))->AsInteger(), all.FieldByName(QStringLiteral("Navn"))->AsString()});
    // 950 in the chain and 3 beside it make 953, so the demo shop must add at least one group of
    // its own for the comparison to cover it.
    ASSERT_GT(groups.size(), 953);

    TDataSet levels(nullptr, QStringLiteral("qryNivaa"));
    levels.SetConnectionName(ostrel::db::kMainConnection);
    levels.SetSQL(QStringLiteral("select Vg_ID, Nivaa1, Nivaa2 from dbo.VaregruppeNivaa()"));
    levels.Open();
    // The loop below only looks at rows the function returned; the equal count catches groups it
    // leaves out.
    EXPECT_EQ(levels.RecordCount(), groups.size());
    int differing = 0;
    for (levels.First(); !levels.Eof(); levels.Next()) {
        const int id = levels.FieldByName(QStringLiteral("Vg_ID"))->AsInteger();
        const auto expected = ostrel::reporting::TGridReportRules::GroupLevels(groups, id);
        // The comma before ++differing keeps the message and the count in one statement, so both
        // belong to this if without braces.
        if (levels.FieldByName(QStringLiteral("Nivaa1"))->AsString() != expected.Level1
            || levels.FieldByName(QStringLiteral("Nivaa2"))->AsString() != expected.Level2)
            ADD_FAILURE() << id << ": " << levels.FieldByName(QStringLiteral("Nivaa1"))->AsString().toStdString() << " / "
                          << levels.FieldByName(QStringLiteral("Nivaa2"))->AsString().toStdString() << " ~ "
                          << expected.Level1.toStdString() << " / " << expected.Level2.toStdString(),
                ++differing;
        // Stops at the sixth difference, so a general fault does not fill the log with some 950
        // messages.
        if (differing > 5)
            break;
    }
    const auto value = [](const char* sql) { return TDataSet::SelectValue(ostrel::db::kMainConnection, QString::fromUtf8(sql)); };
    // The walk takes 949 steps up from the last link to 90000. The orphan in the next check is its
    // own root.
    EXPECT_EQ(value("select dbo.GetHovedvaregruppe(90949)").toInt(), 90000);
    EXPECT_EQ(value("select dbo.GetHovedvaregruppe(98003)").toInt(), 98003);
    Sql(QStringLiteral("insert into Varekategori (Vk_Id, Vk_Navn, Vk_Hoved_Vk_Id) "
                       "select 90000 + g, 'Ledd ' || g, case when g = 0 then null else 90000 + g - 1 end from generate_series(0, 949) g "
                       "union all values (98001, 'Ring a', 98002), (98002, 'Ring b', 98001)"));
    // The first argument decides whether the starting category is included: 90900 to 90949 are 50
    // categories, and 49 without 90900.
    EXPECT_EQ(value("select count(*) from dbo.GetVareKategoriTree(1, 90900)").toInt(), 50);
    EXPECT_EQ(value("select count(*) from dbo.GetVareKategoriTree(0, 90900)").toInt(), 49);
    // Nivaa is 0 at the starting category, so the last of 950 links is at 949.
    EXPECT_EQ(value("select max(Nivaa) from dbo.GetVareKategoriTree(1, 90000)").toInt(), 949);
    EXPECT_EQ(value("select count(*) from dbo.GetVareKategoriTree(1, 98001)").toInt(), 2) << "the loop ends";
    // 1 January 2027 is a Friday and belongs to the ISO week of Monday 28 December 2026, week 53.
    // Week 1 begins on Monday 4 January.
    EXPECT_EQ(value("select dbo.ISOweek(date '2027-01-01')").toInt(), 53);
    EXPECT_EQ(value("select dbo.ISOweek(date '2026-12-28')").toInt(), 53);
    EXPECT_EQ(value("select dbo.ISOweek(date '2027-01-04')").toInt(), 1);
}

// "Butikksalg" of a period: only NORMAL settlements in the period and their receipts of status
// 0 count; a line with discount 100 adds no turnover but its cost lowers DB; the cost per day
// is subtracted once however many days the period has; paid and credit turnover from the
// settlements' payments. The demo shop's 6 January 2025 gives its paid turnover too.
class StoreSalesReportTest : public TPlainUserWindowTest {};

TEST_F(StoreSalesReportTest, StoreSalesSumsTheNormalSettlementsOfThePeriod)
{
    // Settlements 901 and 902 count, the latter half a second before the period's end. 903 has
    // another type and 904 falls on the midnight where the period stops. Receipt 990003 has status
    // 1, and 990004 and 990005 belong to 903 and 904. Their lines of 9 × 999 would show at once in
    // the sums if let in.
    Sql(QStringLiteral(R"(
update Internkunde set Ik_KostnadPrDag = 100 where Ik_Ku_ID = 1001;
insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt, Pos_Op_Type) values
  (901, 1001, '11', '2026-05-04 18:00', 'NORMAL'), (902, 1001, '11', '2026-05-05 23:59:59.5', 'NORMAL'),
  (903, 1001, '11', '2026-05-05 12:00', 'X'), (904, 1001, '11', '2026-05-06 00:00', 'NORMAL');
insert into PosOppgjorBetaling (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id, Pos_Ob_Belop) values
  (901, 1001, '11', 1, 250), (901, 1001, '11', 6, 125), (902, 1001, '11', 100, 0.10), (902, 1001, '11', 4, 99),
  (904, 1001, '11', 1, 1000);
insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id, Pos_Or_Status) values
  (990001, 1001, '11', 901, 0), (990002, 1001, '11', 902, 0), (990003, 1001, '11', 901, 1), (990004, 1001, '11', 903, 0),
  (990005, 1001, '11', 904, 0);
insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt, Pos_Ol_Mvasats, Pos_Ol_Kostpris) values
  (990001, 1, 'R-1', 2, 125, 0, 25, 40), (990001, 2, 'R-1', 1, 250, 100, 25, 40), (990002, 1, 'R-1', 1, 100, 50, 25, 10),
  (990003, 1, 'R-1', 9, 999, 0, 25, 1), (990004, 1, 'R-1', 9, 999, 0, 25, 1), (990005, 1, 'R-1', 9, 999, 0, 25, 1);
)"));
    auto report = std::make_unique<TfrmReportButikksalg>();
    auto* from = report->findChild<QDateEdit*>(QStringLiteral("deFraDato"));
    auto* to = report->findChild<QDateEdit*>(QStringLiteral("deTilDato"));
    ASSERT_TRUE(from && to);
    // The from-date goes first because changing it overwrites the to-date; in the other order the
    // period would shrink to one day.
    from->setDate(QDate(2026, 5, 4));
    EXPECT_EQ(to->date(), QDate(2026, 5, 4)) << "the from-date is copied";
    to->setDate(QDate(2026, 5, 5));
    report->RunReport();
    TDataSet* rows = report->qryReport;
    ASSERT_EQ(rows->RecordCount(), 1);
    // Compares amounts as text, so the two decimals are checked as well. The pointer stays good
    // for the second run, which fills the same dataset.
    const auto money = [rows](const char* f) { return rows->FieldByName(QString::fromLatin1(f))->AsString(); };
    // Lines: 2 × 125 = 250 (200 without VAT, cost 80), the free line (cost 40), 100 at 50 % = 50 (40, cost 10).
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Avd"))->AsInteger(), Value(QStringLiteral("select Ik_Avdelingsnummer from Internkunde where Ik_Ku_ID = 1001")).toInt());
    EXPECT_EQ(money("OmsInklMva"), QStringLiteral("300.00"));
    EXPECT_EQ(money("OmsEksMva"), QStringLiteral("240.00"));
    // 240 without VAT less the costs 80 + 40 + 10 = 130. The free line adds its 40 to the cost and
    // nothing to the turnover.
    EXPECT_EQ(money("DB"), QStringLiteral("110.00"));
    // 110 / 240 × 100, rounded to two decimals.
    EXPECT_EQ(money("DG"), QStringLiteral("45.83"));
    // 110 less 100; taking the cost for both days would give -90.
    EXPECT_EQ(money("Resultat"), QStringLiteral("10.00")) << "the cost per day once";
    // Form 1's 250 and form 100's 0.10. Form 6's 125 is the credit turnover below, and form 4's 99
    // is in neither.
    EXPECT_EQ(money("OmsEksKreditt"), QStringLiteral("250.10"));
    EXPECT_EQ(money("KredittOms"), QStringLiteral("125.00"));

    from->setDate(QDate(2025, 1, 6));
    report->RunReport();
    ASSERT_TRUE(rows->Locate(QStringLiteral("Ik_Ku_ID"), 1000));
    EXPECT_EQ(money("OmsEksKreditt"), QStringLiteral("15670.50"));
    EXPECT_EQ(money("DG"), QStringLiteral("0.00")) << "no receipts: the divisor 1";
}

// "Rabatt gitt pr. ansatt": receipts of status 0 in the period, lines not deleted; turnover
// before discount, the discount in kroner and its share (divisor 1 without turnover); by name.
TEST_F(StoreSalesReportTest, DiscountPerEmployeeOfThePeriodsReceipts)
{
    // Berit's receipts 991001 and 991002 count, the second a tenth of a second before midnight.
    // The deleted line, the receipt of status 1 and the one at the next midnight do not. Anne's
    // only line has price 0, which gives a turnover of zero.
    Sql(QStringLiteral(R"(
insert into InternkundeAnsatt (Ika_ID, Ika_Ik_Ku_ID, Ika_Navn) values (9001, 1001, 'Berit'), (9002, 1001, 'Anne');
insert into Posordre (Pos_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Ika_Id, Pos_Or_Tidspunkt, Pos_Or_Status) values
  (991001, 1001, '11', '9001', '2026-05-04 09:00', 0), (991002, 1001, '11', '9001', '2026-05-04 23:59:59.9', 0),
  (991003, 1001, '11', '9001', '2026-05-04 10:00', 1), (991004, 1001, '11', '9001', '2026-05-05 00:00', 0),
  (991005, 1001, '11', '9002', '2026-05-04 12:00', 0);
insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt, Pos_Ol_Slettet) values
  (991001, 1, 'R-1', 2, 100, 10, 0), (991001, 2, 'R-1', 5, 100, 50, 1), (991002, 1, 'R-1', 1, 50, 100, 0),
  (991003, 1, 'R-1', 9, 999, 50, 0), (991004, 1, 'R-1', 9, 999, 50, 0), (991005, 1, 'R-1', 3, 0, 20, 0);
)"));
    auto report = std::make_unique<TfrmReportPosRabatt>();
    EXPECT_EQ(report->Title(), QStringLiteral("Rabatt gitt pr. ansatt"));
    report->deFra->setDate(QDate(2026, 5, 4));
    report->deTil->setDate(QDate(2026, 5, 4));
    report->RunReport();
    TDataSet* rows = report->qryReport;
    QStringList got;
    // Rows are read in the report's own order. Anne comes first although her number 9002 is
    // higher, which shows the sorting by name, and her share is 0.00 instead of a division by
    // zero.
    for (rows->First(); !rows->Eof(); rows->Next())
        got << QStringList{rows->FieldByName(QStringLiteral("Ansatt"))->AsString(), rows->FieldByName(QStringLiteral("Navn"))->AsString(),
                           rows->FieldByName(QStringLiteral("Omsetning"))->AsString(), rows->FieldByName(QStringLiteral("Rabatt"))->AsString(),
                           rows->FieldByName(QStringLiteral("AndelRabatt"))->AsString()}
                   .join(u' ');
    // Berit: 2 × 100 at 10 % and 50 at 100 %: turnover 250, discount 70, 28 %.
    EXPECT_EQ(got, (QStringList{QStringLiteral("9002 Anne 0.00 0.00 0.00"), QStringLiteral("9001 Berit 250.00 70.00 28.00")}));
}

} // namespace
