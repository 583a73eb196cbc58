// The store-sales transfer as a plain user meets it, against the in-process accounting server:
// the cost of the listed departments' sales per day and cost account becomes one batch, the
// period's sales are marked (gift cards too, later sales not), nothing is sent twice, the
// ownership filter decides which departments go, and a bad voucher type sends nothing.
#include "accountingfixture.h"
#include "globalclient.h"

#include "ostrel/accounting/tbutikksalgtilregnskapdlg.h"

#include "core/ui/genericform.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

using namespace ostrel::accounting;

namespace {

// Runs the dialog on seven seeded sales and reads the outcome in two places: FState holds the
// batches the server received, and Bu_Oppdatert in Butikksalg tells which sales were marked. The
// tests check both, since a batch can be sent without its sales being marked.
class ButikksalgTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        // The servers made here share FState, so batches from repeated transfers gather in one
        // list and can be read after the dialog has let go of its server. The lambda captures this
        // and must not outlive the fixture.
        SetGlobalServerFactory([this] {
            auto server = std::make_unique<TGlobalStandIn>();
            server->State = FState;
            return server;
        });
        // Group 11 gets a cost account of its own; group 10 has null and so falls back on 1530.
        // The rows sit on the edges: 23:59:59 on the last day is inside the period, midnight on 4
        // November is outside, and department 1001 has one sale with cost 0.
        Sql(QStringLiteral(R"(
            insert into Kontoplan (Kp_Id, Kp_Konto) values ('ku_type_0_salg_fritt', '3100'), ('ku_type_0_debitor', '1530')
            on conflict (Kp_Id) do update set Kp_Konto = excluded.Kp_Konto;
            update Varegruppe set Vg_Varekostnadkonto = '4300' where Vg_ID = 11;
            update Varegruppe set Vg_Varekostnadkonto = null where Vg_ID = 10;
            update Innstillinger set In_Gavekort_Va_ID = '200001';
            insert into Butikksalg (Bu_Ik_Ku_Id, Bu_Va_Id, Bu_Dato, Bu_Omsetning, Bu_Kostpris) values
              (1000, '100001', '2026-11-02 10:00', 249, 100), (1000, '100002', '2026-11-02 11:00', 120, 50),
              (1000, '100010', '2026-11-03 23:59:59', 699, 350), (1000, '200001', '2026-11-02 12:00', 500, 45),
              (1001, '100001', '2026-11-02 10:00', 0, 0), (1001, '100001', '2026-11-03 10:00', 249, 120),
              (1000, '100001', '2026-11-04 00:00', 249, 10);)"));
    }
    void TearDown() override
    {
        // Cleared before the base class tears down, because the factory still points at this
        // fixture.
        SetGlobalServerFactory(nullptr);
        AccountingTest::TearDown();
    }
    // Leaves the voucher type at the dialog's own proposal, which the first test expects to come
    // out as 51.
    std::unique_ptr<TButikksalgTilRegnskapDlg> Open()
    {
        std::unique_ptr<TButikksalgTilRegnskapDlg> dlg(CreateForm<TButikksalgTilRegnskapDlg>());
        dlg->show();
        Settle();
        dlg->dtpFra->setDate(QDate(2026, 11, 2));
        dlg->dtpTil->setDate(QDate(2026, 11, 3));
        Child<QLineEdit>(dlg.get(), "edVismaKlient")->setText(QStringLiteral("F0001"));
        return dlg;
    }
    // Counts over the whole table, so a sale wrongly marked outside the period or the listed
    // departments changes the number too.
    int Marked() { return Value(QStringLiteral("select count(*) from Butikksalg where Bu_Oppdatert = 1")).toInt(); }

    std::shared_ptr<TGlobalStandInState> FState = std::make_shared<TGlobalStandInState>();
};

TEST_F(ButikksalgTest, TheCostOfTheListedDepartmentsIsPostedAndMarkedOnce)
{
    auto dlg = Open();
    (*Boxes)->Answers = {TModalResult::mrYes};
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    ASSERT_EQ(FState->Batches.size(), 1) << (*Boxes)->Texts().join(QLatin1Char('\n')).toStdString();
    const QList<TGlobalRecord>& l = FState->Batches[0].Lines;
    // Department 1000 comes out as 1 and 1001 as 2. On 2 November 100 + 50 = 150 goes to 4300,
    // without the gift card's 45; on 3 November 350 goes to 1530, as its group has no cost
    // account.
    const struct { int dept; QDate day; int debit; double amount; } expected[] = {
        {1, QDate(2026, 11, 2), 4300, 150.0}, {1, QDate(2026, 11, 3), 1530, 350.0}, {2, QDate(2026, 11, 3), 4300, 120.0}};
    ASSERT_EQ(l.size(), 3) << "no line for the gift card, the zero cost or the day after";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(l[i].value(1229).toInt(), expected[i].dept) << i;
        EXPECT_EQ(l[i].value(1234).toDouble(), GlobalDayNumber(expected[i].day)) << i;
        // The period's last day, also on the line for 2 November, while 1234 above keeps the day
        // of the sale.
        EXPECT_EQ(l[i].value(2888).toDouble(), GlobalDayNumber(QDate(2026, 11, 3))) << i;
        EXPECT_EQ(l[i].value(1238).toInt(), expected[i].debit) << i;
        EXPECT_EQ(l[i].value(1239).toInt(), 3100) << i;
        EXPECT_DOUBLE_EQ(l[i].value(1241).toDouble(), expected[i].amount) << i;
        EXPECT_EQ(l[i].value(1228).toInt(), 10) << i;
        EXPECT_EQ(l[i].value(1232).toInt(), 51) << i;
        EXPECT_EQ(l[i].value(1225).toInt(), 51) << i;
        EXPECT_EQ(l[i].value(1235).toString(), QStringLiteral("Butikksalg")) << i;
    }
    // Seven seeded rows less the one at midnight on 4 November. Marking goes by the period, not by
    // what gave a line.
    EXPECT_EQ(Marked(), 6) << "the period's rows, gift card and zero cost included";
    EXPECT_EQ(Value(QStringLiteral("select Bu_Oppdatert from Butikksalg where Bu_Dato = '2026-11-04'")).toInt(), 0);
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Bunt nummer 1 er opprettet")));

    (*Boxes)->Shown.clear();
    // The six sales are marked by now, so the same period ends in a message before any batch is
    // made.
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    EXPECT_EQ(FState->Batches.size(), 1);
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Det er ikke noe butikksalg å eksportere")));
    dlg->close();
}

TEST_F(ButikksalgTest, OnlyTheListedDepartmentsAndNothingOnABadVoucherType)
{
    // Bit 1 makes 1001 a franchise department; the or keeps its other properties. The radio button
    // then narrows Internkunde to that one row, and the transfer follows the list.
    Sql(QStringLiteral("update Internkunde set Ik_Properties = Ik_Properties | 1 where Ik_Ku_ID = 1001"));
    auto dlg = Open();
    Child<QRadioButton>(dlg.get(), "rbFranchise")->click();
    EXPECT_EQ(dlg->Internkunde->RecordCount(), 1);
    Child<QLineEdit>(dlg.get(), "teBilagsart")->setText(QStringLiteral("x"));
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    EXPECT_TRUE(FState->Batches.isEmpty());
    EXPECT_EQ(Marked(), 0);

    Child<QLineEdit>(dlg.get(), "teBilagsart")->setText(QStringLiteral("51"));
    (*Boxes)->Answers = {TModalResult::mrNo};
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    // The batch goes out before the question is asked, so a No cannot take it back. It leaves the
    // sales unmarked, and the message warns against posting batch 1.
    EXPECT_EQ(FState->Batches.size(), 1) << "the batch stays in the accounting system";
    EXPECT_EQ(Marked(), 0) << "declined";
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("Oppdatering avbrutt. Bunt nr. 1 i Global må ikke posteres")));

    (*Boxes)->Answers = {TModalResult::mrYes};
    // The declined sales are still unmarked, so they go again as a second batch. It has one line,
    // 120 for 3 November, but two sales are marked, since the one with cost 0 counts as well.
    Child<QPushButton>(dlg.get(), "OKBtn")->click();
    ASSERT_EQ(FState->Batches.size(), 2);
    EXPECT_EQ(FState->Batches[1].Lines.size(), 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Butikksalg where Bu_Oppdatert = 1 and Bu_Ik_Ku_Id = 1001")).toInt(), 2);
    EXPECT_EQ(Marked(), 2) << "only the franchise department's";
    dlg->close();
}

} // namespace
