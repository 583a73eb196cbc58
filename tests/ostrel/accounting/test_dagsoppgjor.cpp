// The daily settlement window as a plain user on a copy of the demo shop: a day (1 December
// 2026) of department 1000's tills 1, 2 and 99 and of the franchise department 1001's till 1,
// the lists and their filters, the status menu, corrections, the summary report, vouchers and
// the transfer to Visma Business with the approval of the cash, two users approving at once,
// and the unattended run.
#include "accountingfixture.h"
#include "sentstatements.h"

#include "ostrel/accounting/tdatedialog.h"
#include "ostrel/accounting/tfradagsoppgjorsumrapport.h"
#include "ostrel/accounting/tfrmdagsoppgjor.h"

#include "ostrel/accounting/globalserver.h"

#include "core/currency.h"
#include "core/ui/gridview.h"
#include "core/ui/shellservice.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <chrono>

namespace {

// Seeds settlements around 1 December 2026; most tests open the window on that day and compare its
// lists with the database. Pos_Op_Status carries the progress, as the tests read it: 8 is not
// booked, 9 booked, 11 approved and 13 approved with a changed amount. A transfer takes
// settlements from 8 to 9 and an approval takes those of a department-day from 9 to 11 or 13, so a
// test of the approval must first transfer or set 9 by SQL.
class DagsoppgjorTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        // Settlement 4 on 30 November gives till 1 its opening change money. Till 1 has 5100
        // registered in cash against 5000 counted, the source of the -100 in the tests. Till 3's
        // settlement falls on midnight and has no payments, so it serves both as the day limit and
        // as a settlement without amounts. Bit 1 of Ik_Properties makes 1001 a franchise
        // department.
        Sql(QStringLiteral(R"(
            delete from PosOppgjor;
            update Internkunde set Ik_Properties = Ik_Properties | 1 where Ik_Ku_ID = 1001;
            insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Ika_Id, Pos_Op_Tidspunkt,
                                    Pos_Op_TidspunktFerdig, Pos_Op_Status)
            values (4, 1000, '1', '1', '2026-11-30 18:00', '2026-11-30 18:10', 9),
                   (5, 1000, '1', '1', '2026-12-01 18:00', '2026-12-01 18:12', 8),
                   (1, 1000, '2', null, '2026-12-01 18:05', '2026-12-01 18:20', 8),
                   (1, 1000, '99', null, '2026-12-01 12:00', '2026-12-01 12:05', 8),
                   (1, 1000, '3', null, '2026-12-02 00:00', null, 8),
                   (1, 1001, '1', null, '2026-12-01 17:30', '2026-12-01 17:40', 8);
            insert into PosOppgjorBetaling (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id, Pos_Ob_Belop, Pos_Ob_Opptalt)
            values (4, 1000, '1', 1, 1000, 1000),
                   (5, 1000, '1', 1, 5100, 5000), (5, 1000, '1', 2, 8120.50, 8120.50), (5, 1000, '1', 11, 200, 200),
                   (1, 1000, '2', 1, 1200, 1200), (1, 1000, '2', 2, 3999.90, 3999.90),
                   (1, 1000, '99', 1, 777, 777), (1, 1001, '1', 1, 300, 300);
            insert into PosOppgjorLinje (Pos_Opl_Op_Id, Pos_Opl_Op_Ik_Ku_ID, Pos_Opl_Op_KasseNr, Pos_Opl_Pe_Id, Pos_Opl_Vekslepenger)
            values (4, 1000, '1', 6, 20), (5, 1000, '1', 6, 25), (1, 1000, '2', 6, 10);)"));
    }
    // The dates and the accounting system are set before the refresh, so the lists a test starts
    // from are those of 1 December, without the franchise department.
    std::unique_ptr<TfrmDagsoppgjor> Open(const QString& system = QStringLiteral("Visma Business"))
    {
        std::unique_ptr<TfrmDagsoppgjor> w(CreateForm<TfrmDagsoppgjor>());
        w->show();
        w->deOppgjorFra->setDate(QDate(2026, 12, 1));
        w->deOppgjorTil->setDate(QDate(2026, 12, 1));
        // findText gives -1 for a name not in the list, which would leave the box with no system
        // chosen, so the name must match the entry exactly.
        w->lcbAccountingSystem->setCurrentIndex(w->lcbAccountingSystem->findText(system));
        w->btnRefresh->click();
        Settle();
        return w;
    }
    // The settlement number alone is not unique: number 1 exists on tills 2, 3 and 99 and on
    // department 1001's till 1. Till and department are needed to hit one row.
    int Status(int op, const char* kasse, int avd = 1000)
    {
        return Value(QStringLiteral("select Pos_Op_Status from PosOppgjor where Pos_Op_Id = %1 and Pos_Op_KasseNr = '%2' "
                                    "and Pos_Op_Ik_Ku_ID = %3").arg(op).arg(QLatin1String(kasse)).arg(avd)).toInt();
    }
    // The posting date dialog is answered with OK on its proposal.
    static void PostingDateOk()
    {
        // Must be set up before the click that opens the dialog, since the modal loop holds the
        // test's own code until the dialog is closed.
        WhenModalOf<TDateDialog>([](TDateDialog* d) { d->btnOK->click(); });
    }
    static QString Field(TDataSet* ds, int recNo, const char* field)
    {
        ds->SetRecNo(recNo);
        return ds->FieldByName(QString::fromLatin1(field))->AsString();
    }
};

TEST_F(DagsoppgjorTest, TheListsOfADayWithTheFranchiseFilters)
{
    auto w = Open();
    struct TCase {
        bool also, only;
        int tills, cashRows;
    };
    // The settlement at midnight is the next day's; the franchise department's till only
    // with one of the boxes, its cash only with "Vis også".
    const TCase cases[] = {{false, false, 3, 1}, {true, false, 4, 2}, {false, true, 1, 1}};
    for (const TCase& c : cases) {
        w->cbShowFranchise->setChecked(c.also);
        w->cbShowFranchiseOnly->setChecked(c.only);
        w->btnRefresh->click();
        EXPECT_EQ(w->qryOppgjor->RecordCount(), c.tills) << c.also << c.only;
        // The cash list has one row per department and day, so the three tills of department 1000
        // give a single row, and the franchise department adds a second.
        EXPECT_EQ(w->qryKontantOppgjor->RecordCount(), c.cashRows) << c.also << c.only;
    }
    w->cbShowFranchise->setChecked(false);
    w->cbShowFranchiseOnly->setChecked(false);
    w->btnRefresh->click();
    TDataSet* k = w->qryKontantOppgjor;
    k->First();
    // Tills 1, 2 and 99 of the department: cash counted 5000 + 1200 + 777 against 5100 + 1200 + 777.
    EXPECT_EQ(k->FieldByName(QStringLiteral("Belop"))->AsCurrency(), TCurrency::Parse(QStringLiteral("6977")));
    EXPECT_EQ(k->FieldByName(QStringLiteral("Opprinnelig"))->AsCurrency(), TCurrency::Parse(QStringLiteral("7077")));
    EXPECT_EQ(k->FieldByName(QStringLiteral("Differanse"))->AsCurrency(), TCurrency::Parse(QStringLiteral("-100")));
    // With no correction stored, the corrected amount equals the counted one, so Rest, counted
    // less corrected, is 6977 - 6977 = 0.
    EXPECT_EQ(k->FieldByName(QStringLiteral("Korrigert"))->AsCurrency(), TCurrency::Parse(QStringLiteral("6977")));
    EXPECT_EQ(k->FieldByName(QStringLiteral("Rest"))->AsCurrency(), TCurrency());
    EXPECT_EQ(k->FieldByName(QStringLiteral("DisplayStatus"))->AsString(), QStringLiteral("Ikke bokført"));
    EXPECT_EQ(k->FieldByName(QStringLiteral("ik_konto"))->AsInteger(), 1920);

    // The second grouping level depends on the first. Choosing in it does not enable it while the
    // first is at index 0, and setting the first back to 0 both disables the second and resets its
    // choice.
    w->cbGroupLevel1->setCurrentIndex(1);
    EXPECT_FALSE(w->cbGroupLevel1->isEnabled());
    w->cbGroupLevel0->setCurrentIndex(2);
    EXPECT_TRUE(w->cbGroupLevel1->isEnabled());
    w->cbGroupLevel1->setCurrentIndex(1);
    w->cbGroupLevel0->setCurrentIndex(0);
    EXPECT_FALSE(w->cbGroupLevel1->isEnabled());
    EXPECT_EQ(w->cbGroupLevel1->currentIndex(), 0);
}

// The times of the settlements carry fractions of a second: a day ends where the next begins,
// in the lists, the department-day's cash detail and the summary report.
TEST_F(DagsoppgjorTest, ASettlementBelongsToTheDayItsTimeFallsIn)
{
    auto w = Open();
    // The selected department-day is what fills qryKontantDetalj, and the summary report exists
    // once its page has been shown, so both steps come before the loop.
    w->tcOppgjor->setCurrentIndex(1);
    w->viewKontantOppgjor->selectRow(0);
    w->pcGenericTop->setCurrentIndex(2);
    ASSERT_TRUE(w->AfraDagsoppgjorSumRapport);
    // A day limit written as 23:59:59 would lose the first two times. The .999999 cases are the
    // last microsecond before midnight, the finest step a PostgreSQL timestamp holds, so they test
    // the limit from both sides.
    const struct {
        const char* time;
        bool inDay;
    } cases[] = {{"2026-12-01 23:59:59.5", true}, {"2026-12-01 23:59:59.999999", true}, {"2026-12-01 00:00", true},
                 {"2026-12-02 00:00", false}, {"2026-11-30 23:59:59.999999", false}};
    // Searches the whole list, because till 3 may stand anywhere among the other tills. It moves
    // the dataset's current row, so nothing after it may rely on the position.
    const auto hasTill3 = [](TDataSet* ds, const char* field) {
        for (ds->First(); !ds->Eof(); ds->Next())
            if (ds->FieldByName(QString::fromLatin1(field))->AsString() == QLatin1String("3"))
                return true;
        return false;
    };
    for (const auto& c : cases) {
        // Till 3 has a single settlement, so this moves one row in time while tills 1, 2 and 99
        // stay in the day and keep the department-day listed.
        Sql(QStringLiteral("update PosOppgjor set Pos_Op_Tidspunkt = '%1' where Pos_Op_KasseNr = '3'").arg(QLatin1String(c.time)));
        w->btnRefresh->click();
        // The report has its own query and refresh; the window's button alone is not relied on to
        // reload it.
        w->AfraDagsoppgjorSumRapport->btnRefresh->click();
        EXPECT_EQ(hasTill3(w->qryOppgjor, "Pos_Op_KasseNr"), c.inDay) << c.time;
        ASSERT_TRUE(w->qryKontantDetalj->Active());
        EXPECT_EQ(hasTill3(w->qryKontantDetalj, "Kassenr"), c.inDay) << c.time;
        EXPECT_EQ(hasTill3(w->AfraDagsoppgjorSumRapport->qrySumRapport, "Pos_Op_Kassenr"), c.inDay) << c.time;
    }
}

TEST_F(DagsoppgjorTest, TheStatusMenuAndTheBatchNumber)
{
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 9 where Pos_Op_KasseNr = '99'"));
    auto w = Open();
    // The menu text is worked out from the selected rows when the menu opens, so the selection
    // comes first, then the popup, and only then the trigger.
    w->viewOppgjor->selectAll();
    w->pmOppgjorPopup();
    EXPECT_EQ(w->mnuChangeStatus->text(), QStringLiteral("Endre status til bokført")) << "one of three booked";
    w->mnuChangeStatus->trigger();
    EXPECT_EQ(Status(5, "1"), 9);
    EXPECT_EQ(Status(1, "2"), 9);
    // This also resets till 1's settlements of 30 November and of department 1001, but they are
    // not listed. In the selection, till 1 is now at 8 and tills 2 and 99 are at 9.
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 8 where Pos_Op_KasseNr = '1'"));
    w->btnRefresh->click();
    w->viewOppgjor->selectAll();
    w->pmOppgjorPopup();
    EXPECT_EQ(w->mnuChangeStatus->text(), QStringLiteral("Endre status til ikke bokført")) << "two of three booked";
    w->mnuChangeStatus->trigger();
    EXPECT_EQ(Status(1, "2"), 8) << "only bit 8 is kept";
    EXPECT_EQ(Status(1, "99"), 8);

    // The order matters, as each entry meets what the one before left. 12a is refused and the
    // number stays null, 4711 is stored without its spaces, and an empty entry leaves 4711 in
    // place.
    const std::pair<const char*, const char*> entries[] = {{"12a", ""}, {" 4711 ", "4711"}, {"", "4711"}};
    for (const auto& [entry, expected] : entries) {
        w->viewOppgjor->selectAll();
        (*Boxes)->Inputs = {QString::fromLatin1(entry)};
        w->mnuChangeBatchNo->trigger();
        EXPECT_EQ(Value(QStringLiteral("select coalesce(Pos_Op_Buntnr::text, '') from PosOppgjor where Pos_Op_Id = 5 and Pos_Op_KasseNr = '1'")).toString(),
                  QString::fromLatin1(expected))
            << entry;
    }
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("'12a' er ikke et gyldig heltall")));
}

TEST_F(DagsoppgjorTest, AnEditedCorrectionIsStoredOnItsDepartmentDay)
{
    // Only a booked department-day can be corrected.
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 9 where Pos_Op_Tidspunkt::date = '2026-12-01'"));
    auto w = Open();
    w->tcOppgjor->setCurrentIndex(1);
    // Row 0 is department 1000's day, the one row in the list while the franchise department is
    // hidden.
    w->viewKontantOppgjor->selectRow(0);
    Settle();
    // Typed the Norwegian way, with a space between the thousands and a decimal comma; it must be
    // read as 6877.
    Type(w->edKorrigert, QStringLiteral("6 877,00"));
    // The settlements point to their correction through Pos_Op_Ko_ID. One distinct value shows
    // that the amount belongs to the department-day and is not stored once per till.
    EXPECT_EQ(Value(QStringLiteral("select count(distinct Pos_Op_Ko_ID) from PosOppgjor where Pos_Op_Ik_Ku_ID = 1000 "
                                   "and Pos_Op_Tidspunkt::date = '2026-12-01' and Pos_Op_Ko_ID is not null")).toInt(), 1);
    EXPECT_EQ(TCurrency::FromVariant(Value(QStringLiteral("select Pos_Ko_Belop from PosKorrigering"))),
              TCurrency::Parse(QStringLiteral("6877")));
    TDataSet* k = w->qryKontantOppgjor;
    k->First();
    // Counted 6977 less corrected 6877 leaves 100.
    EXPECT_EQ(k->FieldByName(QStringLiteral("Rest"))->AsCurrency(), TCurrency::Parse(QStringLiteral("100")));
}

// A window freed by its owner without being closed, while its correction field holds an
// edit not finished: the field loses the focus as the window is destroyed, and nothing of
// that may reach the half-destroyed window (it crashed reading its lists) or the database.
TEST_F(DagsoppgjorTest, AWindowFreedWithAnUnfinishedCorrectionStoresNothing)
{
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 9 where Pos_Op_Tidspunkt::date = '2026-12-01'"));
    auto w = Open();
    w->tcOppgjor->setCurrentIndex(1);
    w->viewKontantOppgjor->selectRow(0);
    Settle();
    w->activateWindow();
    // Qt gives keyboard focus to a widget only in the active window, so without this wait the
    // field might never get the focus it is meant to lose.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->edKorrigert->setFocus();
    w->edKorrigert->selectAll();
    // No Enter or Tab follows, so the edit is still open when the window goes.
    QTest::keyClicks(w->edKorrigert, QStringLiteral("6877"));
    // Guards the test itself: if the field had no focus here, destroying the window would not
    // bring about the focus loss and the checks below would pass for nothing.
    ASSERT_TRUE(w->edKorrigert->hasFocus());
    // Deletes the window without close(), so the focus leaves the field during destruction and not
    // in an orderly closing.
    w.reset();
    Settle();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosKorrigering")).toInt(), 0);
    EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
}

TEST_F(DagsoppgjorTest, TheSummaryReport)
{
    // Gives the day orders 9001 to 9003, which the Faktura column is checked against.
    MakeInvoices();
    auto w = Open();
    w->pcGenericTop->setCurrentIndex(2);
    ASSERT_TRUE(w->AfraDagsoppgjorSumRapport);
    // The report takes its first date from the window, with no date set in the report itself.
    EXPECT_EQ(w->AfraDagsoppgjorSumRapport->deOppgjorFraDato->date(), QDate(2026, 12, 1));
    w->AfraDagsoppgjorSumRapport->btnRefresh->click();
    TDataSet* r = w->AfraDagsoppgjorSumRapport->qrySumRapport;
    QStringList tills;
    for (r->First(); !r->Eof(); r->Next())
        tills << r->FieldByName(QStringLiteral("Pos_Op_Kassenr"))->AsString();
    // The last 1 is the franchise department's till, so this report lists it although the window's
    // franchise boxes are off.
    EXPECT_EQ(tills, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("1")})) << "never till 99";
    const TCurrency faktura =
        TCurrency::FromVariant(Value(QStringLiteral("select sum(SumLevertInklMva) from vOrdreSum where vOl_Or_Id between 9001 and 9003")));
    // With an invoice sum of zero, the checks on Faktura and SumSalg could not tell whether the
    // invoices were counted.
    ASSERT_NE(faktura, TCurrency());
    r->First(); // till 1: counted 5000, change money 2000 before and 2500 after
    // Counted cash plus opening less closing change money: 5000 + 2000 - 2500 = 4500. The seeded
    // 20 and 25 of form 6 count for 100 each.
    EXPECT_EQ(r->FieldByName(QStringLiteral("TilBank"))->AsCurrency(), TCurrency::Parse(QStringLiteral("4500")));
    EXPECT_EQ(r->FieldByName(QStringLiteral("Uttak"))->AsCurrency(), TCurrency::Parse(QStringLiteral("200")));
    EXPECT_EQ(r->FieldByName(QStringLiteral("DiffKontant"))->AsCurrency(), TCurrency::Parse(QStringLiteral("-100")));
    EXPECT_EQ(r->FieldByName(QStringLiteral("Faktura"))->AsCurrency(), faktura);
    // Counted cash 5000 plus 8120.50 makes 13120.50, and the invoices come on top. The 200 shown
    // as Uttak is not part of the sum.
    EXPECT_EQ(r->FieldByName(QStringLiteral("SumSalg"))->AsCurrency(), TCurrency::Parse(QStringLiteral("13120.50")) + faktura);
    r->Next(); // till 2's first settlement: no opening change money
    EXPECT_TRUE(r->FieldByName(QStringLiteral("IB_Kontant"))->IsNull());
    // Without an opening amount the sum for the bank is unknown, so it stays null and is not
    // worked out as if the till had started at 0.
    EXPECT_TRUE(r->FieldByName(QStringLiteral("TilBank"))->IsNull());
    EXPECT_EQ(r->FieldByName(QStringLiteral("Faktura"))->AsCurrency(), faktura) << "every settlement of the day";
}

TEST_F(DagsoppgjorTest, TheDateDialog)
{
    const std::pair<bool, bool> cases[] = {{true, true}, {false, false}};
    for (const auto& [ok, expected] : cases) {
        TDateDialog d;
        d.SetPrompt(QStringLiteral("Oppgi posteringsdato"));
        d.SetDate(QDateTime(QDate(2026, 12, 1), QTime()));
        // Set up before Execute, which does not return until the dialog is closed. The copy ok =
        // ok is needed because C++17 does not let a lambda capture a structured binding directly.
        WhenModalOf<TDateDialog>([ok = ok](TDateDialog* dlg) {
            dlg->theDate->setDate(QDate(2026, 12, 3));
            (ok ? dlg->btnOK : dlg->btnCancel)->click();
        });
        EXPECT_EQ(d.Execute(), expected);
        EXPECT_EQ(d.thePrompt->text(), QStringLiteral("Oppgi posteringsdato"));
    }
}

TEST_F(DagsoppgjorTest, ADayOfTwoTillsBookedAndItsCashApprovedWithADifference)
{
    auto w = Open();
    {
        // Answers the save dialog with this file. The inner block ends its life before the
        // approval below sets up another one for a different file.
        TSaveAs save(File(QStringLiteral("kasse.txt")));
        PostingDateOk();
        w->btnTransfer->click();
        Settle();
    }
    EXPECT_TRUE((*Boxes)->Texts().contains(
        QStringLiteral("Filen %1 er oprettet og klar for importert i Visma Business").arg(File(QStringLiteral("kasse.txt")))))
        << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    // Till 1's settlement of the day has number 5, the others number 1. Till 99 is booked like the
    // rest, although the summary report leaves it out.
    for (const char* kasse : {"1", "2", "99"})
        EXPECT_EQ(Status(kasse == QLatin1String("1") ? 5 : 1, kasse), 9) << kasse;
    EXPECT_EQ(Status(1, "3"), 8) << "outside the listed day";
    EXPECT_EQ(Status(1, "1", 1001), 8) << "franchise, not listed";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosOppgjor where Pos_Op_Status = 9 and Pos_Op_Tidspunkt::date = '2026-12-01' "
                                   "and Pos_Op_Buntnr is not null and Pos_Op_BilagNrFra is not null")).toInt(), 3);
    // The voucher lines exist only during the run. Once the file is written none may be left
    // behind, or they could end up in a later one.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagslinje")).toInt(), 0);
    const QByteArray kasseFil = Bytes(QStringLiteral("kasse.txt"));
    EXPECT_TRUE(kasseFil.contains("Kasse 2 Bankkort")) << kasseFil.toStdString();

    w->tcOppgjor->setCurrentIndex(1);
    w->viewKontantOppgjor->selectRow(0);
    Settle();
    w->activateWindow(); // back from the posting-date dialog
    Settle();
    // Possible now because the transfer has just booked the day; before it, the department-day
    // could not be corrected.
    Type(w->edKorrigert, QStringLiteral("6877"));
    EXPECT_EQ(TCurrency::FromVariant(Value(QStringLiteral("select Pos_Ko_Belop from PosKorrigering"))),
              TCurrency::Parse(QStringLiteral("6877"))) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    // Selects the department-day again after the correction, since the approval works on the
    // selected rows.
    w->viewKontantOppgjor->selectRow(0);
    {
        TSaveAs save(File(QStringLiteral("kontant.txt")));
        PostingDateOk();
        w->btnApprove->click();
        Settle();
    }
    // 13 and not 11, because the corrected 6877 differs from the counted 6977. The approval covers
    // the department-day, so all three tills change together.
    for (const char* kasse : {"1", "2", "99"})
        EXPECT_EQ(Status(kasse == QLatin1String("1") ? 5 : 1, kasse), 13) << "approved with a change: " << kasse;
    const QByteArray kontant = Bytes(QStringLiteral("kontant.txt"));
    for (const char* text : {"Nattsafe Diff", "Utligning interrim", "Rest"})
        EXPECT_TRUE(kontant.contains(text)) << text;
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagslinje")).toInt(), 0);
    // Read with no refresh clicked by the test: the approval itself must bring the list up to
    // date.
    EXPECT_EQ(w->qryKontantOppgjor->FieldByName(QStringLiteral("DisplayStatus"))->AsString(), QStringLiteral("Godkjent med endring"));
}

// The transfer and the approval read the listed rows without moving to them: a move loads
// the row's details (two statements per settlement, one per department-day) inside the
// transaction. Each loads what a refresh loads, no more.
TEST_F(DagsoppgjorTest, ATransferAndAnApprovalLoadNoDetailsPerRow)
{
    auto w = Open();
    // Recognises the detail statements by a piece of their SQL. If one of those queries is
    // reworded, its piece here must follow, or the count drops without any change in behaviour.
    const auto details = [](const TSentStatements& sent) {
        return sent.Count(QStringLiteral("as KasseSum")) + sent.Count(QStringLiteral("Pos_Bbi_Avstem_Sesjonsnummer"))
               + sent.Count(QStringLiteral("'Endring Veksel'"));
    };
    int refresh = 0;
    {
        // Each measured step has its own TSentStatements in its own block, so the counts do not
        // run into each other. This one sets the measure for the two below.
        const TSentStatements sent;
        w->btnRefresh->click();
        Settle();
        refresh = details(sent);
    }
    ASSERT_GT(refresh, 0) << "the counting sees the detail statements";
    // With fewer rows, loading details per row could not be told from loading them once.
    ASSERT_GE(w->qryOppgjor->RecordCount(), 3);
    {
        const TSentStatements sent;
        TSaveAs save(File(QStringLiteral("kasse.txt")));
        PostingDateOk();
        w->btnTransfer->click();
        Settle();
        // The transfer ends with a refreshed list, so it may cost exactly what one refresh costs.
        // Moving through three settlements would add two statements for each.
        EXPECT_EQ(details(sent), refresh) << "transfer";
    }
    ASSERT_EQ(Status(5, "1"), 9);
    // Two booked department-days: 30 November's and the one just booked.
    w->deOppgjorFra->setDate(QDate(2026, 11, 30));
    // The wider period brings in settlement 4, seeded as booked, so the approval has two
    // department-days to go through.
    w->btnRefresh->click();
    w->tcOppgjor->setCurrentIndex(1);
    Settle();
    ASSERT_EQ(w->qryKontantOppgjor->RecordCount(), 2);
    w->viewKontantOppgjor->selectAll();
    Settle();
    {
        const TSentStatements sent;
        TSaveAs save(File(QStringLiteral("kontant.txt")));
        PostingDateOk();
        w->btnApprove->click();
        Settle();
        EXPECT_EQ(details(sent), refresh) << "approval";
    }
    // No correction was typed here, so the status is 11 and not the 13 of a changed amount.
    EXPECT_EQ(Status(4, "1"), 11) << "approved";
    EXPECT_EQ(Status(5, "1"), 11) << "approved";
}

TEST_F(DagsoppgjorTest, AFailedOrCancelledApprovalLeavesNothingBehind)
{
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 9, Pos_Op_Buntnr = 7 where Pos_Op_Tidspunkt::date = '2026-12-01'"));
    struct TCase {
        bool cancelFile;
        const char* message;
    };
    // The first case cancels the save dialog and ends silently. The second gets a file and a
    // posting date, then answers No to the final question, and is told not to import the file.
    const TCase cases[] = {{true, nullptr}, {false, "Oppdatering avbrutt. Filen %1 må ikke importeres i Visma Business"}};
    for (const TCase& c : cases) {
        auto w = Open();
        w->tcOppgjor->setCurrentIndex(1);
        w->viewKontantOppgjor->selectRow(0);
        Settle();
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrNo};
        {
            // nullopt stands for a cancelled save dialog. The run then stops before the posting
            // date is asked for, so no answer to that dialog is set up.
            TSaveAs save(c.cancelFile ? std::nullopt : std::optional<QString>(File(QStringLiteral("nei.txt"))));
            if (!c.cancelFile)
                PostingDateOk();
            w->btnApprove->click();
            Settle();
        }
        if (c.message)
            EXPECT_TRUE((*Boxes)->Texts().contains(QString::fromUtf8(c.message).arg(File(QStringLiteral("nei.txt")))))
                << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
        else
            EXPECT_TRUE((*Boxes)->Shown.isEmpty());
        // Back at 9, as before the attempt. The second case relies on this, since it approves the
        // same department-day again.
        EXPECT_EQ(Status(5, "1"), 9);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from PosKorrigering")).toInt(), 0);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagslinje")).toInt(), 0);
        // The file was chosen in the second case, yet after the No it must not remain, as somebody
        // could still import it.
        EXPECT_FALSE(QFile::exists(File(QStringLiteral("nei.txt"))));
        w->close();
    }
}

TEST_F(DagsoppgjorTest, TwoUsersApprovingOneDepartmentDayApproveItOnce)
{
    Sql(QStringLiteral("update PosOppgjor set Pos_Op_Status = 9 where Pos_Op_Tidspunkt::date = '2026-12-01'"));
    // Starts at -1, so a run that never got its answer cannot pass for one that approved nothing.
    // Each run writes only its own index in both arrays.
    std::array<int, 2> approved{-1, -1};
    std::array<QString, 2> balance;
    const auto failed = RunTwoAtOnce([&](const QString& conn, int i) {
        TScopedTransaction tx(conn);
        approved[i] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.DagsoppgjorGodkjenn(array[1000], "
                                                                 "array['2026-12-01']::date[], array[6877]::numeric[])")).toInt();
        // Read inside the same transaction, while the voucher lines still exist. The text joins
        // whether the amounts sum to zero with the number of lines, so "true 3" is three lines
        // that balance.
        balance[i] = TDataSet::SelectValue(conn, QStringLiteral("select (coalesce(sum(Bil_Belop), 0) = 0)::text || ' ' || count(*) "
                                                                "from Bilagslinje")).toString();
        // Holds the transaction open so that the other user's call comes while this approval is
        // not yet committed, which is the collision being tested.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.DagsoppgjorMarker(true, '{}', '{}', false)"));
        tx.Commit();
    });
    EXPECT_EQ(failed, (std::array<QString, 2>{}));
    // One call returns 1 and the other 0. Which of them wins is left to chance, so the checks
    // below go by the winner's index.
    EXPECT_EQ(approved[0] + approved[1], 1) << approved[0] << " " << approved[1];
    const int winner = approved[0] == 1 ? 0 : 1;
    EXPECT_EQ(balance[winner], QStringLiteral("true 3")) << "night safe, interim and rest balance";
    // The loser made no lines and finds none of the winner's either; an empty sum counts as zero,
    // hence true.
    EXPECT_EQ(balance[1 - winner], QStringLiteral("true 0"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosKorrigering")).toInt(), 1);
    // Tills 1, 2 and 99; till 3's settlement is of the next day.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PosOppgjor where Pos_Op_Ik_Ku_ID = 1000 and Pos_Op_Status = 13")).toInt(), 3);
}

TEST_F(DagsoppgjorTest, TheUnattendedRunFromTheIniFile)
{
    struct TCase {
        int format;
        const char* error;
        int booked;
    };
    // Till 3 has no amounts, so no voucher and nothing to mark.
    const TCase cases[] = {{2, "Regnskapssystemet støttes ikke.", 0}, {3, nullptr, 3}};
    for (const TCase& c : cases) {
        auto w = Open();
        {
            // The block matters: QSettings writes its values to disk at the latest when it is
            // destroyed, so the file is complete before Execute reads it.
            QSettings ini(File(QStringLiteral("Ostrel.ini")), QSettings::IniFormat);
            ini.setValue(QStringLiteral("File/Filformat"), c.format);
            ini.setValue(QStringLiteral("File/Path"), FDir.path());
        }
        w->IniFileName = File(QStringLiteral("Ostrel.ini"));
        w->LogFilename = File(QStringLiteral("Ostrel_Dagsoppgjor.log"));
        // Takes in till 3's settlement at midnight, which would otherwise lie outside the period
        // and say nothing about settlements without amounts.
        w->deOppgjorTil->setDate(QDate(2026, 12, 2));
        QString error;
        try {
            // Called directly and not through a button. With nobody to read a message box, an
            // unsupported format must come out as an exception, whose text is compared below.
            w->Execute();
        } catch (const Exception& e) {
            error = e.Message();
        }
        EXPECT_EQ(error, c.error ? QString::fromUtf8(c.error) : QString()) << c.format;
        // The date limit leaves out settlement 4, which is seeded as booked and would make the
        // count one too high.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from PosOppgjor where Pos_Op_Status = 9 and Pos_Op_Tidspunkt >= '2026-12-01'")).toInt(),
                  c.booked) << c.format;
        // The name carries the period's last day as ddMMyyyy, 2 December 2026. A run that fails
        // must not leave a file.
        EXPECT_EQ(QFile::exists(File(QStringLiteral("Dagsoppgjor02122026.txt"))), c.booked > 0) << c.format;
        EXPECT_TRUE((*Boxes)->Shown.isEmpty()) << "nothing is shown unattended";
    }
}

TEST_F(DagsoppgjorTest, TheDayToVismaGlobalAsOneBatch)
{
    struct TCase {
        int logon;
        int batches, booked;
    };
    // A refused logon first: it leaves the day unbooked for the second run.
    const TCase cases[] = {{7, 0, 0}, {0, 1, 3}};
    for (const TCase& c : cases) {
        auto state = std::make_shared<ostrel::accounting::TGlobalStandInState>();
        state->LogonResult = c.logon;
        state->NextBatchNo = 41;
        // The state is held by shared pointer in the test, the factory and the server, so the
        // batches can be counted after the window is done with its server.
        ostrel::accounting::SetGlobalServerFactory([state] {
            auto server = std::make_unique<ostrel::accounting::TGlobalStandIn>();
            server->State = state;
            return server;
        });
        // Clears the factory at the end of each round, also when an ASSERT leaves the test early.
        // Declared before the window, it is destroyed after it.
        struct TReset {
            ~TReset() { ostrel::accounting::SetGlobalServerFactory(nullptr); }
        } reset;
        auto w = Open(QStringLiteral("Visma Global"));
        w->edExportTo->setText(QStringLiteral("F0001"));
        w->teBapi->setText(QStringLiteral("12345678901234567890"));
        w->LogFilename = File(QStringLiteral("Ostrel_Dagsoppgjor.log"));
        // A refused logon ends the transfer before the posting date is asked for, so an answer is
        // set up only for the run that gets that far.
        if (c.logon == 0)
            PostingDateOk();
        const TSentStatements sent;
        w->btnTransfer->click();
        Settle();
        // The vouchers are read once.
        EXPECT_EQ(sent.Count(QStringLiteral("from Bilagslinje l join Bilagshode h")), c.logon == 0 ? 1 : 0);
        ASSERT_EQ(state->Batches.size(), c.batches) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
        // 41 is the number the server was told to give out next, so this shows that its batch
        // number is stored on the booked settlements.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from PosOppgjor where Pos_Op_Status = 9 and Pos_Op_Buntnr = 41")).toInt(),
                  c.booked);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagslinje")).toInt(), 0) << "made in the run, gone with it";
        if (c.batches == 1) {
            // Tills 1, 2 and 99: each payment form the till registered and the sales line.
            EXPECT_EQ(state->Batches.first().Lines.size(), 8);
            EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Bunt nr. 41 er opprettet")));
        }
        w->close();
    }
}

} // namespace
