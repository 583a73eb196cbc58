// Purchase orders from the hand terminal's list: the list reaches the database in batches of
// 128 rows, dbo.LagBestillingerFraVareListe makes one order per supplier and currency for the
// chosen warehouse, ordered or delivered at once, and dbo.LagSamlebestilling merges them into
// the open order they match; two plain users merging into one order lose no quantity.
#include "ostrel/store/lagbestillinger.h"
#include "ostrel/store/registerwindows.h"
#include "ostrel/store/tdlgbestillfratil.h"
#include "ostrel/store/tfrmhaandterminal.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/applicationcontext.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace ostrel::store;

namespace {

// Orders() and Stock() boil the database down to one text and one number, so that a test can
// compare the whole outcome of a call at once.
class TerminalOrdersTest : public TPlainUserWindowTest {
protected:
    // The lines of the orders made from lists: order status, warehouse, orderer, agent,
    // article, ordered/delivered and line status.
    QString Orders(const QString& where = QStringLiteral("b.Be_Tilleggsinfo = 'Laget fra håndterminal'"))
    {
        // One entry per order line, such as "0:1001:1000:1:100001=75/0/0", sorted by article so
        // the text is stable. trim_scale removes trailing zeros from the quantities. Without
        // matching lines string_agg gives null, which becomes an empty string: that is how the
        // tests see that no order was made. An order without lines does not show, because of the
        // join.
        return Value(QStringLiteral("select string_agg(b.Be_Status || ':' || b.Be_Ik_Ku_ID || ':' || b.Be_Eier_Ik_Ku_Id || ':' || b.Be_ViaAgent || ':' "
                                    "|| l.BL_Va_ID || '=' || trim_scale(l.BL_Bestilt) || '/' || trim_scale(l.BL_Levert) || '/' || l.BL_Status, ' ' "
                                    "order by l.BL_Va_ID, l.BL_ID) from Bestilling b join Bestillingslinje l on l.BL_Be_ID = b.Be_ID where %1")
                         .arg(where))
            .toString();
    }
    double Stock(int ik)
    {
        // Counts article 100002 alone; the coalesce gives 0 for a warehouse that has no stock row
        // for it.
        return Value(QStringLiteral("select coalesce(sum(Bh_Antall), 0) from Beholdning where Bh_Va_Id = '100002' and Bh_Ik_Ku_Id = %1").arg(ik)).toDouble();
    }
};

// Uses a list long enough to be split, then a short one taken as delivered, and compares the
// orders and the stock the database ends up with.
TEST_F(TerminalOrdersTest, ThreeHundredRowsGoInThreeBatchesAndBecomeOneLinePerArticle)
{
    QList<TTerminalLinje> linjer;
    // Four rows, 75 times, make 300: two real articles, a scanned number without an article, and
    // an article number that does not exist.
    for (int i = 0; i < 75; ++i)
        linjer += {{.Va_Id = "100001", .Antall = 1}, {.Va_Id = "100002", .Antall = 2.5}, {.Terminal_Va_Id = "x", .Antall = 4}, {.Va_Id = "finnesikke", .Antall = 1}};
    QList<int> batches;
    const TLagBestillingerResultat res = LagBestillingerFraVareListe(
        linjer, {.Bestiller = 1000, .TilLager = 1001, .ViaAgent = true, .An_Id = QStringLiteral("ADM")}, [&](int n) { batches << n; });
    // Rows without an article are counted as well, since the sizes add up to all 300 rows.
    EXPECT_EQ(batches, (QList<int>{128, 128, 44}));
    // The unknown number occurs 75 times but is reported once, and the rows without an article
    // give no message.
    EXPECT_EQ(res.Meldinger, QStringList{QStringLiteral("Varenummer finnesikke finnes ikke og er ikke bestilt.")});
    ASSERT_EQ(res.Bestillinger.size(), 1);
    // The quantities are summed across the batches: 75 times 1 is 75 and 75 times 2.5 is 187.5. A
    // batch handled by itself would give several lines per article.
    EXPECT_EQ(Orders(), QStringLiteral("0:1001:1000:1:100001=75/0/0 0:1001:1000:1:100002=187.5/0/0"));
    EXPECT_EQ(Value(QStringLiteral("select Be_An_Id from Bestilling where Be_ID = %1").arg(res.Bestillinger[0])).toString(), QStringLiteral("ADM"));

    // Taken as delivered: the stock of the chosen warehouse follows, the order is delivered.
    Sql(QStringLiteral("delete from Bestillingslinje where BL_Be_ID = %1; delete from Bestilling where Be_ID = %1").arg(res.Bestillinger[0]));
    // Read just before the call, because the demo shop's own stock is not fixed here; the test
    // looks at the growth.
    const double before = Stock(1001);
    // The blanks around the second number are ignored, so the two rows become one line of 3 + 2 =
    // 5.
    const auto levert = LagBestillingerFraVareListe({{.Va_Id = "100002", .Antall = 3}, {.Va_Id = " 100002 ", .Antall = 2}},
                                                    {.Bestiller = 1000, .TilLager = 1001, .BrukAntSomLevert = true, .An_Id = QStringLiteral("ADM")});
    ASSERT_EQ(levert.Bestillinger.size(), 1);
    // Order and line both have status 3, and the delivered quantity equals the ordered one.
    EXPECT_EQ(Orders(), QStringLiteral("3:1001:1000:0:100002=5/5/3"));
    EXPECT_EQ(Stock(1001), before + 5);
}

TEST_F(TerminalOrdersTest, WhatTheCallMustHold)
{
    // Each call has one thing wrong: a blank user code, no orderer, no warehouse, or two articles
    // against one quantity. They go straight to the database function, so it is the function
    // itself that must refuse and not the C++ in front of it.
    const struct {
        const char* Sql;
        const char* Message;
    } refusals[] = {
        {"select count(*) from dbo.LagBestillingerFraVareListe(1000, 1000, false, true, ' ', '{100001}', '{1}')",
         "Du må velge en brukerkode som bestillingen skal registreres med"},
        {"select count(*) from dbo.LagBestillingerFraVareListe(null, 1000, false, true, 'ADM', '{100001}', '{1}')", "Du må velge en bestiller"},
        {"select count(*) from dbo.LagBestillingerFraVareListe(1000, null, false, true, 'ADM', '{100001}', '{1}')",
         "Du må velge hvilket lager bestillingene skal til"},
        {"select count(*) from dbo.LagBestillingerFraVareListe(1000, 1000, false, true, 'ADM', '{100001,100002}', '{1}')",
         "Varelisten fra håndterminalen er ufullstendig"},
    };
    // RefusalOf gives the text of the refusal. The messages hold Norwegian letters and are read as
    // UTF-8, while the statements are plain ASCII.
    for (const auto& r : refusals)
        EXPECT_EQ(RefusalOf([&] { TDataSet::SelectValue(ostrel::db::kMainConnection, QString::fromLatin1(r.Sql)); }), QString::fromUtf8(r.Message));
    // None of the refused calls may leave an order behind.
    EXPECT_EQ(Orders(), QString());
    // Nothing to order: no order, only the message.
    const auto res = LagBestillingerFraVareListe({{.Va_Id = "100001", .Antall = 0}, {.Terminal_Va_Id = "x", .Antall = 1}},
                                                 {.Bestiller = 1000, .TilLager = 1000, .An_Id = QStringLiteral("ADM")});
    EXPECT_TRUE(res.Bestillinger.isEmpty());
    // The row with quantity 0 is reported; the one without an article is passed over in silence.
    EXPECT_EQ(res.Meldinger, QStringList{QStringLiteral("Vare 100001 har ikke noe antall og er ikke bestilt.")});
}

// Adds orders with ids from 980001 up, a range the tests use to tell them from the orders made
// from lists.
class TerminalMergeTest : public TerminalOrdersTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, as the orders below are inserted through its database.
        // Supplier and currency are copied from article 100001, so an order made for that article
        // matches them. The two orders that must not be chosen have the earlier date, so picking
        // the oldest would go wrong.
        TerminalOrdersTest::SetUp();
        // An open order being registered for warehouse 1000 placed by 1000 without agent, one
        // for another warehouse, and a sent one: only the first takes the list's lines.
        Sql(QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Vu_ID, Be_Vu_Kurs, Be_Ik_Ku_ID, Be_Eier_Ik_Ku_Id, Be_ViaAgent, Be_InsDato)
              select 980001, Va_Le_ID, 0, Va_Vu_ID, 1, 1000, 1000, 0, '2026-01-01' from Vare where Va_ID = '100001';
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Vu_ID, Be_Vu_Kurs, Be_Ik_Ku_ID, Be_Eier_Ik_Ku_Id, Be_ViaAgent, Be_InsDato)
              select 980002, Va_Le_ID, 0, Va_Vu_ID, 1, 1001, 1000, 0, '2025-01-01' from Vare where Va_ID = '100001';
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Vu_ID, Be_Vu_Kurs, Be_Ik_Ku_ID, Be_Eier_Ik_Ku_Id, Be_ViaAgent, Be_InsDato)
              select 980003, Va_Le_ID, 1, Va_Vu_ID, 1, 1000, 1000, 0, '2025-01-01' from Vare where Va_ID = '100001';
            insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Pris, BL_Status) values
              (980011, 980001, '100001', 5, 5, 0, 10, 0);)"));
    }
};

// Follows the lines of a new order into 980001, then checks that orders which must stay apart are
// left alone.
TEST_F(TerminalMergeTest, NewOrdersMoveIntoTheOpenOrderTheyMatch)
{
    const auto res = LagBestillingerFraVareListe({{.Va_Id = "100001", .Antall = 2}, {.Va_Id = "100002", .Antall = 1}},
                                                 {.Bestiller = 1000, .TilLager = 1000, .An_Id = QStringLiteral("ADM")});
    ASSERT_EQ(res.Bestillinger.size(), 1);
    // The result names the order that took the lines, not the new one that was passed in.
    EXPECT_EQ(LagSamlebestilling(res.Bestillinger), QList<int>{980001});
    // The 2 new pieces of 100001 are added to the 5 on the existing line, giving 7, while 100002
    // gets a line of its own. The other two orders have no lines and so don't show in this text.
    EXPECT_EQ(Orders(QStringLiteral("b.Be_ID between 980000 and 989999")), QStringLiteral("0:1000:1000:0:100001=7/0/0 0:1000:1000:0:100002=1/0/0"));
    // The emptied order is deleted, so its id must not be used after the merge.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestilling where Be_ID = %1").arg(res.Bestillinger[0])).toInt(), 0);
    // An order made by hand, not from a list, is never merged away; nor one delivered at once.
    EXPECT_EQ(LagSamlebestilling({980002}), QList<int>{});
    const auto levert = LagBestillingerFraVareListe({{.Va_Id = "100001", .Antall = 1}},
                                                    {.Bestiller = 1000, .TilLager = 1000, .BrukAntSomLevert = true, .An_Id = QStringLiteral("ADM")});
    // The delivered order comes back under its own id, although 980001 is open for the same
    // supplier and warehouse.
    EXPECT_EQ(LagSamlebestilling(levert.Bestillinger), levert.Bestillinger);
    // Neither has lines, so Orders() can't show whether they still exist; they are counted
    // instead.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestilling where Be_ID in (980002, 980003)")).toInt(), 2);
}

// Both users aim at the same line of 980001 at the same time. An update built on an outdated
// quantity would show as a total that is too low.
TEST_F(TerminalMergeTest, TwoUsersMergingIntoOneOrderLoseNoQuantity)
{
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("samle"), [](const QString& conn, int i) {
        // Each round makes an order and merges it in one statement; rows without an order id are
        // left out of the array. User 0 orders 1 and user 1 orders 2, three times each.
        for (int n = 0; n < 3; ++n)
            TDataSet::SelectValue(conn, QStringLiteral("select count(*) from dbo.LagSamlebestilling(array(select Br_Be_ID from "
                                                       "dbo.LagBestillingerFraVareListe(1000, 1000, false, true, 'ADM', '{100001}', '{%1}') "
                                                       "where Br_Be_ID is not null))")
                                            .arg(i + 1));
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    // The 5 already there, 3 times 1 and 3 times 2 make 14.
    EXPECT_EQ(Orders(QStringLiteral("b.Be_ID between 980000 and 989999")), QStringLiteral("0:1000:1000:0:100001=14/0/0"));
    // The merge has used up all six new orders. 980001 itself is not found by this search, as it
    // was inserted without the text that marks orders made from a list.
    EXPECT_EQ(Orders(), QString());
}

// Runs the dialog twice from the terminal window: first with refusals on the way to an order, then
// with a list that gives no order at all.
TEST_F(TerminalOrdersTest, TheWindowAsksWhereTheOrdersGoAndKeepsItsList)
{
    ostrel::store::registerWindows();
    // Removes files an earlier test may have left there; the refusal below needs the window to
    // open with an empty list.
    QDir(THaandTerminalFiler().Folder()).removeRecursively();
    const int hoved = Value(QStringLiteral("select In_Hoved_Ik_Ku_ID from Innstillinger")).toInt();
    // With no other department min() gives null, which becomes 0 and stops the test at the
    // ASSERT_NE.
    const int annen = Value(QStringLiteral("select min(Ik_Ku_ID) from Internkunde where Ik_Ku_ID <> %1").arg(hoved)).toInt();
    ASSERT_NE(annen, 0);
    // The other department is not owned by the main one; its stock is held by the main one.
    Sql(QStringLiteral("delete from KundeRelasjon where Krl_Fra_Ku_ID = %1 and Krl_Krt_ID in ('OWN', 'INV'); "
                       "insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) values (%1, %2, 'INV')")
            .arg(annen)
            .arg(hoved));
    auto* terminal = qobject_cast<TfrmHaandTerminal*>(TApplicationContext::Instance().OpenMdiClass(QStringLiteral("TfrmHaandTerminal")));
    ASSERT_TRUE(terminal);
    // The empty list is refused before the dialog is asked for, which is why no handler is set up
    // yet.
    EXPECT_EQ(RefusalOf([&] { terminal->LagBestillinger(); }),
              QStringLiteral("Du kan ikke lage bestillinger, fordi det er ingen varelinjer registrert"));
    const QList<TTerminalLinje> linjer{{.Va_Id = "100001", .Antall = 2.5}, {.Terminal_Va_Id = "x", .Antall = 1}, {.Va_Id = "finnesikke", .Antall = 1}};
    terminal->SettLinjer(linjer);

    QStringList refused;
    QString antall, meldinger;
    // Set up before LagBestillinger() is called, since that call does not return until the dialogs
    // are closed. Capturing by reference works because the handler runs within that call, while
    // the variables still exist.
    WhenModalOf<TdlgBestillFraTil>([&](TdlgBestillFraTil* dlg) {
        antall = dlg->lblAntall->text();
        EXPECT_EQ(dlg->Bestiller().toInt(), hoved) << "the main department orders unless the user chooses another";
        EXPECT_FALSE(dlg->cbViaAgent->isChecked() || dlg->cbBrukAntSomLevert->isChecked());
        dlg->cbBrukerkode->setCurrentIndex(-1);
        // Ok() is called directly and not through the button, so that RefusalOf can catch the
        // refusal here in the handler.
        refused << RefusalOf([&] { dlg->Ok(); });
        Choose(dlg->cbBrukerkode, QStringLiteral("ADM"));
        Choose(dlg->cbBestiller, annen);
        // Comes from the 'INV' relation inserted above. The missing 'OWN' relation is what makes
        // the next Ok() fail, now that a user code is chosen.
        EXPECT_EQ(dlg->TilLager().toInt(), hoved) << "the stock follows the orderer";
        refused << RefusalOf([&] { dlg->Ok(); });
        EXPECT_EQ(dlg->ModalResult(), TModalResult::mrNone) << "the dialog stays open";
        Choose(dlg->cbBestiller, hoved);
        Choose(dlg->cbBrukerkode, QStringLiteral("ADM"));
        // Chosen after the orderer, because choosing an orderer changes the warehouse.
        Choose(dlg->cbTilLager, hoved);
        // Must be in place before btnOK is clicked below, or nothing would answer the window that
        // shows the messages.
        WhenModalOf<TfrmBestillingFraVarelisteResultat>([&](TfrmBestillingFraVarelisteResultat* m) {
            // The text of the current message and the number of messages, joined as "text/1", so a
            // second message would show as well.
            meldinger = m->memMeldinger->FieldByName(QStringLiteral("Mld_Tekst"))->AsString() + QLatin1Char('/') +
                        QString::number(m->memMeldinger->RecordCount());
            m->btnOK->click();
        });
        dlg->btnOK->click();
    });
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrNo};
    terminal->LagBestillinger();
    // The dialog counts rows, including the one without an article; the quantities would add up to
    // 4.5.
    EXPECT_EQ(antall, QStringLiteral("3"));
    EXPECT_EQ(refused, (QStringList{QStringLiteral("Du må velge en brukerkode som bestillingen skal registreres med"),
                                    QStringLiteral("Du har ikke lov å opprette bestillinger på denne avdelingen. Kun avdelinger som denne "
                                                   "avdelingen er eier av kan velges.")}));
    EXPECT_EQ(meldinger, QStringLiteral("Varenummer finnesikke finnes ikke og er ikke bestilt./1"));
    // Two questions, both answered no, and in this order: merging comes before the offer to show
    // the orders.
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{QStringLiteral("Ønsker du å samle nye og eksisterende bestillinger?"),
                                              QStringLiteral("Det ble oprettet 1 ordre. Ønsker du å vise dem i katalogen?")}));
    // Because merging was declined, the new order is still there under the mark Orders() looks
    // for.
    EXPECT_EQ(Orders(), QStringLiteral("0:%1:%1:0:100001=2.5/0/0").arg(hoved));
    EXPECT_EQ(terminal->Linjer(), linjer) << "the list is not emptied";

    // Nothing the database could order: the warning, and no question about the catalogue.
    terminal->SettLinjer({{.Va_Id = "finnesikke", .Antall = 1}});
    WhenModalOf<TdlgBestillFraTil>([&](TdlgBestillFraTil* dlg) {
        Choose(dlg->cbBrukerkode, QStringLiteral("ADM"));
        Choose(dlg->cbTilLager, hoved);
        WhenModalOf<TfrmBestillingFraVarelisteResultat>([](TfrmBestillingFraVarelisteResultat* m) { m->btnOK->click(); });
        dlg->btnOK->click();
    });
    (*Boxes)->Shown.clear();
    terminal->LagBestillinger();
    // The question about merging is left out too: with no order made, this is the one box shown.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Det ble ikke opprettet noen bestillinger")});
}

} // namespace
