// The stock count window offscreen as a plain user: a new count and its lines as the database
// gives them, the count used as stock with its questions and the failure shown, close and
// re-open, and the hand terminal's list read into the count in one transaction.
#include "ostrel/store/haandterminalfiler.h"
#include "ostrel/store/tbehtiltellform.h"
#include "ostrel/store/tqrvaretelling.h"
#include "ostrel/store/tvaretellingrapportform.h"
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tfrmhaandterminal.h"
#include "ostrel/store/tvaretellingform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/report/reportdocument.h"
#include "core/ui/applicationcontext.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "../possync/textprint.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QProgressBar>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ostrel::store;

namespace {

// Each test gets freshly seeded stock and a newly opened count window. The tests act through the
// window's controls, actions and datasets, then compare both what the window shows and what a
// direct query finds, so a change that updates only one of the two is noticed.
class StockCountWindowTest : public TPlainUserWindowTest {
protected:
    // The windows are registered before one is opened, because OpenMdiClass is given the class
    // only as text. The fatal assertion at the end also keeps the test body from running with a
    // null Form, since GoogleTest skips the body when SetUp fails fatally.
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::store::registerWindows();
        // The hand terminal's files lie on disk, where no database reset reaches them, so a list
        // left by an earlier run has to be removed here.
        QDir(THaandTerminalFiler().Folder()).removeRecursively();
        // Department 1000 is emptied first, so T1 with 12 and T2 with 5 are its whole stock. The
        // sales prices 10 and 4 in category 2 differ from the cost prices 3 and 2, so an amount
        // worked out from the wrong price gives another number.
        Sql(QStringLiteral(R"(
            delete from Beholdning where Bh_Ik_Ku_Id = 1000;
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_KostPris) values ('T1', 'Telleskrue', 10, 3), ('T2', 'Tellemutter', 10, 2);
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('T1', 2, 10), ('T2', 2, 4);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('T1', 1000, 12), ('T2', 1000, 5);
            insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7040000000017', 'T1', 'EAN13');)"));
        Form = qobject_cast<TVaretellingForm*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TVaretellingForm")));
        ASSERT_TRUE(Form);
    }
    // A new count of department 1000 for December 2026 in category 2, typed as a user would.
    int NewCount()
    {
        // The count has no row until Post, and the label says so. The id is therefore read only
        // after posting; toInt makes 0 of anything that is not a number, which a caller can test
        // for. The check is an EXPECT because a fatal ASSERT does not compile in a function that
        // returns a value.
        Form->NewMainRecord();
        EXPECT_EQ(Form->lblStatus->text(), QStringLiteral("Under registrering"));
        Choose(Form->cbAvdeling, 1000);
        Type(Form->edtPeriode, QStringLiteral("202612"));
        Choose(Form->cbPriskategori, 2);
        Form->Varetelling->Post();
        return Form->VaretellingVt_ID().toInt();
    }
    // Goes through the window's own dataset instead of SQL, so the handling of a typed line is
    // tested too. When Post refuses the article the exception passes to the caller and the
    // unposted line remains, so the caller must Cancel before going on.
    void AddLine(const QString& va, double antall)
    {
        Form->Varetellinglinje->Append();
        Form->Varetellinglinje->FieldByName(QStringLiteral("VL_Va_ID"))->SetValue(va);
        Form->Varetellinglinje->FieldByName(QStringLiteral("VL_Antall"))->SetValue(antall);
        Form->Varetellinglinje->Post();
    }
    // Reads the table and not the window, and for department 1000 alone.
    double Stock(const char* va)
    {
        return Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = :V and Bh_Ik_Ku_Id = 1000"),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}})
            .toDouble();
    }
    // Set by SetUp for each test; the fixture does not delete it.
    TVaretellingForm* Form = nullptr;
};

TEST_F(StockCountWindowTest, ANewCountTakesLinesAndBecomesTheStock)
{
    const int vt = NewCount();
    ASSERT_GT(vt, 0);
    EXPECT_EQ(Form->lblStatus->text(), QStringLiteral("Registrert"));
    EXPECT_EQ(Value(QStringLiteral("select Vt_Ik_Ku_ID || ':' || Vt_Periode || ':' || Vt_Pi_ID from varetelling where Vt_ID = :V"),
                    {{QStringLiteral("V"), vt}})
                  .toString(),
              QStringLiteral("1000:202612:2"));

    // The barcode becomes the article; the database gives name, price and expected stock.
    AddLine(QStringLiteral("7040000000017"), 5);
    EXPECT_EQ(Form->Varetellinglinje->FieldByName(QStringLiteral("VL_Va_ID"))->AsString(), QStringLiteral("T1"));
    EXPECT_EQ(Form->Varetellinglinje->FieldByName(QStringLiteral("VL_Navn"))->AsString(), QStringLiteral("Telleskrue"));
    EXPECT_EQ(Form->Varetellinglinje->FieldByName(QStringLiteral("VL_TeoretiskAntall"))->AsFloat(), 12);
    // Counted less expected, times the sales price: (5 - 12) * 10 = -70. With the cost price it
    // would be -21.
    EXPECT_EQ(Form->Varetellinglinje->FieldByName(QStringLiteral("Avvikkr"))->AsFloat(), -70);
    EXPECT_EQ(RefusalOf([&] { AddLine(QStringLiteral("FINNESIKKE"), 1); }), QStringLiteral("Ugyldig varenummer: FINNESIKKE"));
    Form->Varetellinglinje->Cancel();

    // Used as stock, keeping what was not counted.
    EXPECT_TRUE(Form->btnBrukSomLagerbeholdning->isEnabled());
    // Answers the choice without a dialog. False is the answer that leaves articles without a line
    // in the count as they are.
    Form->ChooseUseAsStock = [] { return std::optional<bool>(false); };
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    // The queued answers are used up in the order the questions come, and Shown was emptied so
    // that the texts belong to this click alone.
    Form->btnBrukSomLagerbeholdning->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Alle data er oppdatert."));
    // T1 goes from 12 to the counted 5. T2 was not counted and keeps the 5 it had from the start,
    // so the two equal numbers prove different things.
    EXPECT_EQ(Stock("T1"), 5);
    EXPECT_EQ(Stock("T2"), 5);
    EXPECT_EQ(Form->lblStatus->text(), QStringLiteral("Registrert,Overført til beholdning"));

    // A second use asks whether to use it again; No ends it.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrNo};
    // The first Yes goes to the question every use begins with, the No to the extra one for a
    // count already used.
    Form->btnBrukSomLagerbeholdning->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Denne tellingen er allerede overført tidligere. Overføre igjen?"));

    // Closed behind the window's back: the refusal is shown and nothing is told as done.
    Sql(QStringLiteral("update varetelling set Vt_Status = 16 where Vt_ID = %1").arg(vt));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes, TModalResult::mrYes};
    // The status was changed by SQL, so the window still holds the old one and goes ahead until
    // the database refuses. Only the last two texts are compared: the database's reason first,
    // then the message that nothing was updated.
    Form->UseAsStock();
    EXPECT_EQ((*Boxes)->Texts().mid((*Boxes)->Texts().size() - 2),
              (QStringList{QStringLiteral("Du kan ikke gjøre dette fordi tellingen er avsluttet"),
                           QStringLiteral("En feil oppstod under oppdateringen. Ingen data er oppdatert.")}));
    EXPECT_FALSE(Form->btnBrukSomLagerbeholdning->isEnabled()) << "the header was read again";
}

TEST_F(StockCountWindowTest, ACountIsDeletedAfterTwoQuestions)
{
    const int vt = NewCount();
    AddLine(QStringLiteral("T1"), 1);
    // The left join gives one row for a count with one line, one row for a count without lines,
    // and none once the count is gone. Lines left behind without their count would not show here,
    // which is why they are queried separately at the end.
    const auto count = [&] {
        return Value(QStringLiteral("select count(*) from varetelling t left join varetellinglinje l on l.VL_Vt_ID = t.Vt_ID where t.Vt_ID = :V"),
                     {{QStringLiteral("V"), vt}})
            .toInt();
    };
    // First a No to the first question, then a Yes followed by a No to the second. Both must end
    // in EAbort with the count still there.
    for (const auto& answers : {QList<TModalResult>{TModalResult::mrNo}, QList<TModalResult>{TModalResult::mrYes, TModalResult::mrNo}}) {
        (*Boxes)->Answers = answers;
        EXPECT_THROW(Form->Varetelling->Delete(), EAbort);
        EXPECT_EQ(count(), 1);
    }
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    Form->Varetelling->Delete();
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Vil du slette varetellingen ?"),
                                              QStringLiteral("ER DU HELT SIKKER PÅ AT DU VIL SLETTE VARETELLINGEN ?")}));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from varetellinglinje where VL_Vt_ID = :V"), {{QStringLiteral("V"), vt}}).toInt(), 0);
}

TEST_F(StockCountWindowTest, GoToALineByArticleOrPickShelfAndShowColumns)
{
    // T1 stands on P1 and T2 on P0. The shelves differ in type, and only P1 has the pick type.
    Sql(QStringLiteral("insert into Reoler (Ro_ID, Ro_Ik_Ku_ID, Ro_Ret_ID) values ('P1', 1000, 2), ('P0', 1000, 1);"
                       "insert into VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID) values ('P1', 1000, 'T1'), ('P0', 1000, 'T2')"));
    NewCount();
    AddLine(QStringLiteral("T1"), 1);
    AddLine(QStringLiteral("T2"), 1);
    const auto current = [&] { return Form->Varetellinglinje->FieldByName(QStringLiteral("VL_Va_ID"))->AsString(); };
    // The cases build on each other, as the line found by one is where the next begins. Lower case
    // and surrounding spaces are accepted, and an unknown article leaves the position alone. T2
    // stands on P0, so staying on T1 in the last case shows that the shelf was not followed.
    const struct {
        QAction* Action;
        const char* Answer;
        const char* Line;
    } cases[] = {
        {Form->actiGaaTilVarenummer, "t1", "T1"},  {Form->actiGaaTilVarenummer, "finnes ikke", "T1"},
        {Form->actiGaaTilVarenummer, " T2 ", "T2"}, {Form->actiGaaTilLokasjon, "p1", "T1"},
        {Form->actiGaaTilLokasjon, "P0", "T1"}, // not a pick shelf: the position stays
    };
    for (const auto& c : cases) {
        (*Boxes)->Inputs = {QString::fromLatin1(c.Answer)};
        c.Action->trigger();
        EXPECT_EQ(current(), QString::fromLatin1(c.Line)) << c.Answer;
    }
    // The current line is still T1 after the last case, so its pick shelf is expected.
    EXPECT_EQ(Form->Varetellinglinje->FieldByName(QStringLiteral("Lokasjon"))->AsString(), QStringLiteral("P1"));

    TGridColumn* ean = Form->viewLinjer->ColumnByFieldName(QStringLiteral("EAN13"));
    TGridColumn* ukurans = Form->viewLinjer->ColumnByFieldName(QStringLiteral("VL_Nedskrivning"));
    ASSERT_TRUE(ean && ukurans);
    EXPECT_FALSE(ean->Visible() || ukurans->Visible());
    // The box column is shown when the shop has any boxes at all, so the expected value is asked
    // of the database instead of being written down here.
    EXPECT_EQ(Form->viewLinjer->ColumnByFieldName(QStringLiteral("Vl_Lagerkasse"))->Visible(),
              Value(QStringLiteral("select exists (select 1 from LagerKasse)")).toBool());
    // Each trigger switches its column over, so the second trigger of the same action further down
    // hides the column again.
    Form->actiVisEAN13->trigger();
    Form->actiVisUkurans->trigger();
    EXPECT_TRUE(ean->Visible() && ukurans->Visible());
    Form->actiVisUkurans->trigger();
    EXPECT_FALSE(ukurans->Visible());
}

TEST_F(StockCountWindowTest, CloseAndReopenFollowTheStatus)
{
    const int vt = NewCount();
    // Closing and re-opening exclude each other: one of the two actions is enabled at a time, and
    // they swap when the count is closed.
    EXPECT_TRUE(Form->actiAvslutt->isEnabled());
    EXPECT_FALSE(Form->actiOpphevAvslutt->isEnabled());
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    Form->actiAvslutt->trigger();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Varetellingen er nå avsluttet"));
    EXPECT_EQ(Form->lblStatus->text(), QStringLiteral("Registrert,Avsluttet"));
    EXPECT_FALSE(Form->actiAvslutt->isEnabled());
    EXPECT_FALSE(Form->btnBrukSomLagerbeholdning->isEnabled());
    EXPECT_TRUE(Form->actiOpphevAvslutt->isEnabled());

    // A later count of the department keeps it closed.
    Sql(QStringLiteral("insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID, Vt_InsDato) "
                       "values (%1, 1000, 202701, 2, localtimestamp + interval '1 minute')")
            .arg(vt + 1000));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The refusal comes after the question, so a Yes is needed here too. The count stays closed,
    // and the same action can be tried again once the later count is deleted.
    Form->actiOpphevAvslutt->trigger();
    EXPECT_TRUE((*Boxes)->Texts().last().startsWith(QStringLiteral("Du kan ikke oppheve \"Avsluttet\" status")));
    Sql(QStringLiteral("delete from varetelling where Vt_ID = %1").arg(vt + 1000));
    (*Boxes)->Answers = {TModalResult::mrYes};
    Form->actiOpphevAvslutt->trigger();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Avsluttet status er nå opphevet."));
    // Only the closed mark is taken off; the count is registered as before.
    EXPECT_EQ(Form->lblStatus->text(), QStringLiteral("Registrert"));
}

TEST_F(StockCountWindowTest, TheTerminalListIsReadInOneTransaction)
{
    const int vt = NewCount();
    // The count window is not handed this pointer. The terminal window is opened through the same
    // application context, and the import has to find it and its list by itself.
    auto* terminal = qobject_cast<TfrmHaandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")));
    ASSERT_TRUE(terminal);
    // Eleven lines of one T1 each and one line of two T2: twelve scanned lines that should become
    // two count lines.
    QList<TTerminalLinje> list;
    for (int i = 0; i < 11; ++i)
        list << TTerminalLinje{.Va_Id = QStringLiteral("T1"), .Antall = 1};
    list << TTerminalLinje{.Va_Id = QStringLiteral("T2"), .Antall = 2};
    terminal->SettLinjer(list);

    // Closed by someone else first: everything is rolled back and the list stays.
    Sql(QStringLiteral("update varetelling set Vt_Status = 16 where Vt_ID = %1").arg(vt));
    (*Boxes)->Shown.clear();
    (*Boxes)->Inputs = {QStringLiteral(" A1 ")};
    (*Boxes)->Answers = {TModalResult::mrYes};
    Form->actiImportFraHaandTerminal->trigger();
    // The database's own refusal is passed on after the text about the rollback, so the user sees
    // the reason.
    EXPECT_EQ((*Boxes)->Texts().last(),
              QStringLiteral("Reverserer. Ingen data blir oppdatert: Du kan ikke gjøre dette fordi tellingen er avsluttet"));
    // The scanned list must survive a failed import, or the counting would have to be done again.
    EXPECT_EQ(terminal->LineCount(), 12);
    Sql(QStringLiteral("update varetelling set Vt_Status = 0 where Vt_ID = %1").arg(vt));

    // Accumulated per article, each line with the zone; the list emptied when asked.
    (*Boxes)->Shown.clear();
    (*Boxes)->Inputs = {QStringLiteral(" A1 ")};
    (*Boxes)->Answers = {TModalResult::mrYes, TModalResult::mrYes};
    // The second Yes lets the terminal's list be emptied. The zone is typed with spaces and stored
    // as A1.
    Form->actiImportFraHaandTerminal->trigger();
    // T1 is 11 * 1 = 11 and T2 is 2. A line surviving from the import that was rolled back would
    // appear in this text as well. trim_scale drops trailing zeros, so the numeric quantities read
    // as plain numbers.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(VL_Va_ID || '=' || trim_scale(VL_Antall) || '/' || Vl_Soner, ' ' order by VL_ID) "
                                   "from varetellinglinje where VL_Vt_ID = :V"),
                    {{QStringLiteral("V"), vt}})
                  .toString(),
              QStringLiteral("T1=11/A1 T2=2/A1"));
    // The window's own dataset shows the new lines too, without the count being opened again.
    EXPECT_EQ(Form->Varetellinglinje->RecordCount(), 2);
    EXPECT_EQ(terminal->LineCount(), 0);
    EXPECT_TRUE(Form->pBarHandTerminal->isHidden());
}

TEST_F(StockCountWindowTest, CountsFromStockOfTheTickedDepartments)
{
    // SetUp clears the stock of department 1000 only, so 1001 may already have a row for T1; the
    // conflict clause sets it to 3 either way.
    Sql(QStringLiteral("insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('T1', 1001, 3) "
                       "on conflict (Bh_Va_Id, Bh_Ik_Ku_Id) do update set Bh_Antall = 3"));
    std::unique_ptr<TBehTilTellForm> dlg(CreateForm<TBehTilTellForm>(Form));
    // The dialog is never shown here, so its list is filled by a direct call.
    dlg->FillDepartments();
    EXPECT_EQ(dlg->edtPeriode->text(), QDate::currentDate().toString(QStringLiteral("yyyyMM")));
    ASSERT_EQ(dlg->lstLager->count(), 2);
    EXPECT_EQ(dlg->lstLager->item(0)->text(), QStringLiteral("1  Hovedlageret"));
    // Nothing is ticked yet. This is refused with an exception, while a wrong period below gives a
    // message box and false.
    EXPECT_EQ(RefusalOf([&] { dlg->Lag(); }), QStringLiteral("Du må velge minst et lager som skal telles"));
    dlg->btnVelgAlle->click();
    (*Boxes)->Shown.clear();
    // Month 13 does not exist, so no counts are made although both departments are ticked.
    dlg->edtPeriode->setText(QStringLiteral("202613"));
    EXPECT_FALSE(dlg->Lag());
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Perioden er feil")});
    // A seventh digit after year and month is accepted, and the whole number is stored as the
    // period.
    dlg->edtPeriode->setText(QStringLiteral("2026121"));
    ASSERT_TRUE(dlg->Lag());
    ASSERT_EQ(dlg->Laget.size(), 2);
    // Laget holds the ids of the new counts, one for each ticked department. The message puts a
    // comma after every id, the last one included.
    EXPECT_EQ((*Boxes)->Texts().last(),
              QStringLiteral("Følgende tellinger er opprettet: %1,%2,").arg(dlg->Laget.at(0)).arg(dlg->Laget.at(1)));
    // The ids are sent as one PostgreSQL array literal, such as {5,6}, for any(). The filter on T
    // keeps other articles in stock out of the result. The expected quantities are the stock
    // figures: 12 and 5 in 1000, 3 in 1001.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(t.Vt_Ik_Ku_ID || ':' || t.Vt_Periode || ':' || l.VL_Va_ID || '=' || trim_scale(l.VL_TeoretiskAntall), ' ' "
                                   "order by t.Vt_ID, l.VL_ID) from varetelling t join varetellinglinje l on l.VL_Vt_ID = t.Vt_ID "
                                   "where t.Vt_ID = any(:V) and l.VL_Va_ID like 'T%'"),
                    {{QStringLiteral("V"), QStringLiteral("{%1,%2}").arg(dlg->Laget.at(0)).arg(dlg->Laget.at(1))}})
                  .toString(),
              QStringLiteral("1000:2026121:T1=12 1000:2026121:T2=5 1001:2026121:T1=3"));
}

TEST_F(StockCountWindowTest, TheQuantityListPrintsEachDepartmentAndMarksItsOpenCounts)
{
    // 1000: T1 10 of 8 and 10 of 6 on two shelves (one row, summed), T2 5 of 5; a closed count
    // of the period; 1001: T2 10 of 6.
    Sql(QStringLiteral(R"(
        insert into varetelling (Vt_ID, Vt_Ik_Ku_ID, Vt_Periode, Vt_Pi_ID, Vt_Status) values
          (88101, 1000, 202612, 2, 0), (88102, 1000, 202612, 2, 16), (88103, 1001, 202612, 2, 1), (88104, 1000, 202611, 2, 0);
        insert into varetellinglinje (VL_Vt_ID, VL_Va_ID, VL_Navn, VL_Antall, VL_TeoretiskAntall, VL_Pris) values
          (88101, 'T1', 'Telleskrue', 10, 8, 10), (88102, 'T1', 'Telleskrue', 10, 6, 10), (88101, 'T2', 'Tellemutter', 5, 5, 4),
          (88103, 'T2', 'Tellemutter', 10, 6, 4);)"));
    // The window must stand on 88101, because the reports per article and of values print the
    // count it shows, not a period.
    ASSERT_TRUE(Form->FindByPK(88101, 0));
    std::unique_ptr<TVaretellingRapportForm> dlg(CreateForm<TVaretellingRapportForm>(Form));
    dlg->CurrentVaretellingForm = Form;
    dlg->FillDepartments();
    QStringList pages;
    // Takes the place of the printer: each report is prepared and the text of its first page is
    // kept, so the size of pages is the number of reports made.
    dlg->Output = [&](TGenericQRForm* report) { pages << report->Prepare().PageText(0); };

    // The row picks the report: 1 is the quantity list, 2 the list per article and 0 the values.
    dlg->lbRapporter->setCurrentRow(1);
    dlg->edtPeriode->setText(QString());
    EXPECT_EQ(RefusalOf([&] { dlg->Start(); }), QStringLiteral("Du må oppgi en periode"));
    dlg->edtPeriode->setText(QStringLiteral("202612"));
    for (int i = 0; i < dlg->lstAvdelinger->count(); ++i)
        dlg->lstAvdelinger->item(i)->setCheckState(Qt::Checked);
    // The expected quantities must be printed, as they are looked for further down.
    dlg->cbIkkeVisTeoretisk->setChecked(false);
    dlg->Start();
    // One report for each ticked department, 1000 first. In 1000 the T1 line with 10 of 8 deviates
    // by 2 and is left out, the one with 10 of 6 gives 4,00, and T2 with 5 of 5 has no deviation.
    ASSERT_EQ(pages.size(), 2);
    // Only the lines deviating by more than 3: T1 10 of 6; in 1001 T2 10 of 6.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Varetellingsliste med avvik"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Telleskrue"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[0].contains(QStringLiteral("4,00"))) << pages[0].toStdString();
    EXPECT_FALSE(pages[0].contains(QStringLiteral("Tellemutter"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Tellemutter"))) << pages[1].toStdString();
    // Printing adds 2 to the status of the open counts: 0 becomes 2 and 1 becomes 3. The closed
    // count keeps its 16, and 88104 keeps its 0 because it belongs to another period.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Vt_ID || ':' || Vt_Status, ' ' order by Vt_ID) from varetelling where Vt_ID between 88101 and 88104"))
                  .toString(),
              QStringLiteral("88101:2 88102:16 88103:3 88104:0"));

    // Every line of the period, summed per article: T1 20 of 14.
    pages.clear();
    dlg->cbKunAvvik->setChecked(false);
    // The second item is department 1001, so a single report is left.
    dlg->lstAvdelinger->item(1)->setCheckState(Qt::Unchecked);
    dlg->Start();
    ASSERT_EQ(pages.size(), 1);
    // The two T1 lines come from different counts of the period, one of them closed, and are
    // summed: 10 + 10 = 20 counted and 8 + 6 = 14 expected. T2 is listed now although it does not
    // deviate.
    EXPECT_TRUE(pages[0].contains(QStringLiteral("20,00")) && pages[0].contains(QStringLiteral("14,00")) &&
                pages[0].contains(QStringLiteral("Tellemutter")))
        << pages[0].toStdString();

    // The shown count per article, and its values.
    pages.clear();
    dlg->lbRapporter->setCurrentRow(2);
    // Here a deviation of 2 is enough: T1 with 10 of 8 is listed, T2 with 5 of 5 is not.
    dlg->cbPrArtikkelKunAvvik->setChecked(true);
    dlg->Start();
    // The values of count 88101 are 10 * 10 for T1 and 5 * 4 for T2, together the 120,00 looked
    // for on this page.
    dlg->lbRapporter->setCurrentRow(0);
    dlg->Start();
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Telleskrue")) && !pages[0].contains(QStringLiteral("Tellemutter"))) << pages[0].toStdString();
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Beholdningsliste (Varetelling)")) && pages[1].contains(QStringLiteral("120,00")))
        << pages[1].toStdString();
}

} // namespace
