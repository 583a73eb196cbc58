// Copies of orders in the database, as a plain user on the demo database: the share of the
// quantities with its rounding, which quantities go, the deduction from the original, the
// copy to departments, the refusals that leave nothing written, and the "in orders" figure
// of every copy.
#include "ostrel/orders/ordercopy.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"
#include "plainsessions.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

namespace {

// Copy calls the database function over this connection by name.
const QString kConn = ostrel::db::kMainConnection;

// Most tests here check the same rule after a step: Reserved, the figure stored on the stock rows,
// must equal Wanted, the same figure worked out from the order lines.
class OrderCopyTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Order 600 of customer 10002 from warehouse 1000: K1 7 ordered 3 delivered, K2 2.5 kg
        // ordered, a part line of K1, and an address of its own. Departments 1002 (number 3) and
        // 1003 (number 4, blocked) beside the demo's 1000 and 1001.
        Sql(QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) values ('K1', 'Krakk', 10), ('K2', 'Kaffe', 20), ('K3', 'Ben', 10);
            insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Type, Ku_Pi_ID, Ku_Sperret, Ku_LevAdresse1) values
              (1002, 'Ostrel Demo AS', 'Butikk Tromsø', 2, 1, 0, 'Varemottak bak'),
              (1003, 'Ostrel Demo AS', 'Butikk Bodø', 2, 1, 1, null);
            insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn) values (1002, 3, 'Tromsø'), (1003, 4, 'Bodø');
            insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) values (1002, 1002, 'INV');
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status, Or_MvaSats,
                               Or_MvaBeregnes, Or_Fakturanummer, Or_Ekstern_Id, Or_LevAdr1)
              values (600, 10002, 1000, 1000, 2, 'NOK', 0, 25, 1, null, 'WEB-77', 'Torget 2');
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Hoved_Ol_ID) values
              (6001, 600, 'K1', 7, 3, 100, 10, null), (6002, 600, 'K2', 2.5, 0, 80, 0, null), (6003, 600, 'K3', 28, 12, 0, 0, 6001);
            insert into Adresse (Adr_Id, Adr_Adresse1, Adr_Po_Id, Adr_La_Id, Adr_At_Id) values (900, 'Kaia 1', '5003', 'NO', 2);
            insert into OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) values (600, 900);
            update LedigID set LI_NesteLedigeID = 1000 where LI_Attributt = 'Adr_ID';)"));
    }
    // Gives the lines as article=ordered/delivered, sorted by article. The quantities keep the
    // decimals they are stored with, which is why a zero can read "0.0" in the expected texts.
    QString Lines(int orId)
    {
        return Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || Ol_Bestilt || '/' || Ol_Levert, ' ' order by Ol_Va_ID) "
                                    "from Ordrelinje where Ol_Or_ID = :O"),
                     {{QStringLiteral("O"), orId}})
            .toString();
    }
    // The "in orders" figure of warehouse 1000, with what the open orders' lines call for.
    QString Reserved()
    {
        // The cast to float8 drops trailing zeros; Wanted does the same, so the two texts can be
        // compared directly.
        return Value(QStringLiteral("select string_agg(Bh_Va_Id || '=' || Bh_I_Ordre::float8, ' ' order by Bh_Va_Id) "
                                    "from Beholdning where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id in ('K1', 'K2', 'K3')"))
            .toString();
    }
    // Sums what is ordered but not delivered on orders with a status below 4 from warehouse 1000.
    // From SetUp this is K1 7 - 3 = 4, K2 2.5 and K3 28 - 12 = 16. A line with more delivered than
    // ordered counts as 0, so it cannot hide what another line calls for.
    QString Wanted()
    {
        return Value(QStringLiteral("select string_agg(v || '=' || s::float8, ' ' order by v) from ("
                                    " select l.Ol_Va_ID v, sum(greatest(l.Ol_Bestilt - l.Ol_Levert, 0)) s from Ordrelinje l"
                                    " join Ordre o on o.Or_ID = l.Ol_Or_ID where o.Or_Status < 4 and o.Or_Fra_Ik_Ku_ID = 1000"
                                    " and l.Ol_Va_ID in ('K1', 'K2', 'K3') group by 1) x"))
            .toString();
    }
    int Count(const char* sql) { return Value(QString::fromLatin1(sql)).toInt(); }
    // Returns the id of the new order, or throws when the database refuses. The function takes
    // deduction, delivered and ordered in that sequence, the reverse of the parameters here;
    // binding by name keeps the three flags from being swapped.
    QVariant Copy(int percent, bool bestilt, bool levert, bool deduct, int orId = 600)
    {
        return TDataSet::SelectValue(kConn, QStringLiteral("select dbo.KopierOrdre(:O, true, :P, :D, :L, :B)"),
                                     {{QStringLiteral("O"), orId}, {QStringLiteral("P"), percent}, {QStringLiteral("D"), deduct},
                                      {QStringLiteral("L"), levert}, {QStringLiteral("B"), bestilt}});
    }
};

TEST_F(OrderCopyTest, TheCopyTakesItsShareOfTheChosenQuantities)
{
    // Traced for 50 percent with both quantities: K1 has 3.5 ordered, giving 4, and 1.5 delivered,
    // giving 2; K2 has 1.25, giving 1.3. With the deduction the original keeps the difference and
    // not its own rounded half: K1 7 - 4 = 3 and 3 - 2 = 1, K2 2.5 - 1.3 = 1.2. That way copy and
    // original add up to what was there. 150 percent gives K1 10.5, so 11, and K2 3.75, so 3.8.
    const struct {
        int percent;
        bool bestilt, levert, deduct;
        const char* copy;     // lines of the copy
        const char* original; // lines of the original afterwards
    } cases[] = {
        {100, true, false, false, "K1=7/0 K2=2.5/0 K3=28/0", "K1=7/3 K2=2.5/0 K3=28/12"},
        // Half of 7 is 3.5, rounded away from zero to whole pieces; 2.5 kg keeps its decimal.
        {50, true, false, false, "K1=4/0 K2=1.3/0 K3=14/0", "K1=7/3 K2=2.5/0 K3=28/12"},
        {50, true, true, false, "K1=4/2 K2=1.3/0 K3=14/6", "K1=7/3 K2=2.5/0 K3=28/12"},
        {100, false, true, false, "K1=0/3 K2=0/0 K3=0/12", "K1=7/3 K2=2.5/0 K3=28/12"},
        {0, true, true, false, "K1=0/0 K2=0.0/0 K3=0/0", "K1=7/3 K2=2.5/0 K3=28/12"},
        {150, true, false, false, "K1=11/0 K2=3.8/0 K3=42/0", "K1=7/3 K2=2.5/0 K3=28/12"},
        // The original gives up what the copy took.
        {50, true, true, true, "K1=4/2 K2=1.3/0 K3=14/6", "K1=3/1 K2=1.2/0 K3=14/6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.percent << "% " << c.bestilt << c.levert << c.deduct);
        // Puts the original back to its starting quantities, so that a case does not depend on a
        // deduction made by the one before it.
        Sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = v.b, Ol_Levert = v.l from (values (6001, 7, 3), (6002, 2.5, 0),"
                           " (6003, 28, 12)) v(i, b, l) where Ol_ID = v.i"));
        const int ny = Copy(c.percent, c.bestilt, c.levert, c.deduct).toInt();
        // Stops the test here if no new order came back, since the checks below read that order's
        // lines.
        ASSERT_GT(ny, 600);
        EXPECT_EQ(Lines(ny).toStdString(), c.copy);
        EXPECT_EQ(Lines(600).toStdString(), c.original);
        // The copies of earlier cases are still open, so both figures grow from case to case. The
        // copy with K1=0/3 calls for 0 and not for -3.
        EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString()) << "every copy reserves what its lines call for";
    }
}

TEST_F(OrderCopyTest, TheCopyIsANewOpenOrderWithItsOwnAddressAndPartLines)
{
    // The original gets an invoice number first; with null in it, the check that the copy has none
    // would prove nothing.
    Sql(QStringLiteral("update Ordre set Or_Fakturanummer = 55 where Or_ID = 600"));
    const int ny = Copy(100, true, false, false).toInt();
    // Status 0 and the same customer and delivery address, but neither the invoice number 55 nor
    // the external id WEB-77, as both belong to the original alone. The copy is registered on the
    // user who made it.
    EXPECT_EQ(Value(QStringLiteral("select Or_Status || ' ' || Or_Ku_ID || ' ' || coalesce(Or_Fakturanummer::text, '-') || ' ' ||"
                                   " coalesce(Or_Ekstern_Id, '-') || ' ' || Or_LevAdr1 || ' ' || Or_InsBruker from Ordre where Or_ID = :O"),
                    {{QStringLiteral("O"), ny}})
                  .toString(),
              QStringLiteral("0 10002 - - Torget 2 ") + Role());
    // The part line hangs under the copy of its head line, prices and discounts as they were.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(l.Ol_Va_ID || ':' || coalesce(h.Ol_Va_ID, '-') || ':' || l.Ol_Pris::float8 || ':' ||"
                                   " l.Ol_Rabatt::float8, ' ' order by l.Ol_Va_ID) from Ordrelinje l left join Ordrelinje h"
                                   " on h.Ol_ID = l.Ol_Hoved_Ol_ID and h.Ol_Or_ID = l.Ol_Or_ID where l.Ol_Or_ID = :O"),
                    {{QStringLiteral("O"), ny}})
                  .toString(),
              QStringLiteral("K1:-:100:10 K2:-:80:0 K3:K1:0:0"));
    // An address of its own, with the original's lines.
    EXPECT_EQ(Value(QStringLiteral("select a.Adr_Id || ' ' || a.Adr_Adresse1 from OrdreAdresse oa join Adresse a on a.Adr_Id = oa.Oad_Adr_Id"
                                   " where oa.Oad_Or_Id = :O"),
                    {{QStringLiteral("O"), ny}})
                  .toString(),
              QStringLiteral("1000 Kaia 1"));
    // Address 900 is still linked once, to order 600; a second link would mean that the copy
    // shares the row, and that editing one order's address could change the other's.
    EXPECT_EQ(Count("select count(*) from OrdreAdresse where Oad_Adr_Id = 900"), 1);
    EXPECT_EQ(Value(QStringLiteral("select Ok_Beskrivelse from OrdreHistorikk where Ok_Or_ID = :O"), {{QStringLiteral("O"), ny}}).toString(),
              QStringLiteral("Kopi av ordre 600"));
}

TEST_F(OrderCopyTest, ARefusedCopyWritesNothing)
{
    // Order 601 has status 4 and its goods delivered, for the case where the original may not be
    // changed.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (601, 10002, 1000, 4);"
                       "insert into Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (601, 'K1', 2, 2)"));
    // Takes down the number of orders, the next free order id and the number of order lines. The
    // id is part of it because a refused copy must also give back the number it drew.
    const QString before = Value(QStringLiteral("select count(*) || ' ' || (select LI_NesteLedigeID from LedigID where LI_Attributt = 'OR_ID')"
                                                " || ' ' || (select count(*) from Ordrelinje) from Ordre"))
                               .toString();
    const struct {
        int orId, percent;
        bool deduct;
        const char* told;
    } cases[] = {
        {599, 100, false, "Finner ikke ordre 599"},
        {600, -10, false, "Andelen av kvantum kan ikke være negativ"},
        // An effectuated order keeps its lines: it cannot give up a share.
        {601, 50, true, "Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        try {
            Copy(c.percent, true, true, c.deduct, c.orId);
            // Records the failure without leaving the loop, so the counts below are still checked
            // and the remaining cases still run.
            ADD_FAILURE() << "copied";
        } catch (const Exception& e) {
            // Looks for the text inside the message, which leaves room for anything the database
            // or the driver puts around it.
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.told))) << e.Message().toStdString();
        }
        EXPECT_EQ(Value(QStringLiteral("select count(*) || ' ' || (select LI_NesteLedigeID from LedigID where LI_Attributt = 'OR_ID')"
                                       " || ' ' || (select count(*) from Ordrelinje) from Ordre"))
                      .toString(),
                  before);
    }
    EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString());
}

TEST_F(OrderCopyTest, DepartmentsOfferedLeaveOutTheOrdersOwnAndBlockedOnes)
{
    // The order's customer is a department here; its from-warehouse 1000 is one too.
    Sql(QStringLiteral("update Ordre set Or_Ku_ID = 1001 where Or_ID = 600"));
    QStringList shown;
    for (const TAvdelingItem& a : CopyDepartments(600))
        shown << a.Text();
    // Out of four departments, 1001 is the customer, 1000 the from-warehouse and 1003 is blocked.
    // That leaves 1002, shown by its department number 3 and not by its id.
    EXPECT_EQ(shown.join(QLatin1Char('|')), QStringLiteral("3  Butikk Tromsø"));
    // Now 1002 is left out as the order's destination, while 1001 is offered again because the
    // customer is an ordinary one.
    Sql(QStringLiteral("update Ordre set Or_Ku_ID = 10002, Or_Til_Ik_Ku_ID = 1002 where Or_ID = 600"));
    shown.clear();
    for (const TAvdelingItem& a : CopyDepartments(600))
        shown << a.Text();
    EXPECT_EQ(shown.join(QLatin1Char('|')), QStringLiteral("2  Nettbutikken"));
}

TEST_F(OrderCopyTest, CopiesToDepartmentsAreMadeAllOrNone)
{
    // The departments are given as 1002, 1001 and come back as 1001, 1002: the result has its own
    // order, so a caller must match by Ku_Id and not by position.
    const QList<TDepartmentCopy> made = CopyToDepartments(600, {1002, 1001});
    // Stops before the elements are read, as an index outside the list is not allowed.
    ASSERT_EQ(made.size(), 2);
    EXPECT_EQ(made[0].Ku_Id, 1001);
    EXPECT_EQ(made[0].Ik_Avdelingsnummer, 2);
    // The part line K3 counts as a line of its own.
    EXPECT_EQ(made[0].LinjeAntall, 3);
    EXPECT_EQ(made[1].Ku_Id, 1002);
    EXPECT_EQ(made[1].Ku_Adresse1, QStringLiteral("Butikk Tromsø"));
    // Ordered quantities with nothing delivered, no VAT, the department's warehouse and address.
    EXPECT_EQ(Lines(made[1].Or_Id), QStringLiteral("K1=7/0 K2=2.5/0 K3=28/0"));
    // The department's values replace the original's: the VAT flag goes from 1 to 0, Or_Pi_ID from
    // 2 to 1, and the delivery address from "Torget 2" to the department's own. Address 900 is not
    // copied along, unlike in an ordinary copy.
    EXPECT_EQ(Value(QStringLiteral("select Or_Til_Ik_Ku_ID || ' ' || Or_MvaBeregnes || ' ' || Or_Pi_ID || ' ' || Or_LevAdr1 || ' ' ||"
                                   " (select count(*) from OrdreAdresse where Oad_Or_Id = Or_ID) from Ordre where Or_ID = :O"),
                    {{QStringLiteral("O"), made[1].Or_Id}})
                  .toString(),
              QStringLiteral("1002 0 1 Varemottak bak 0"));
    EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString());

    // A blocked department among them: none is made.
    const int orders = Count("select count(*) from Ordre");
    // 1002 was accepted above, so the refusal is due to 1003. The count of orders shows that
    // nothing made for 1002 is left behind.
    EXPECT_THROW(CopyToDepartments(600, {1002, 1003}), Exception);
    EXPECT_EQ(Count("select count(*) from Ordre"), orders);
    EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString());

    // An order without lines makes none, and the result is empty.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (602, 10002, 1000, 0)"));
    EXPECT_TRUE(CopyToDepartments(602, {1001}).isEmpty());
    // The one order more is 602 itself, inserted just above.
    EXPECT_EQ(Count("select count(*) from Ordre"), orders + 1);
}

TEST_F(OrderCopyTest, TwoSessionsSplittingOneOrderNeverCountALineTwice)
{
    // Each session takes half of what is left of order 600, four times; together the orders
    // keep exactly what the original held.
    Sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = 64, Ol_Levert = 0 where Ol_Or_ID = 600"));
    // The eight copies run one after another on what is left: 64, 32, 16, 8, 4, 2, 1. The seventh
    // takes half of 1, rounded up to 1, and the eighth finds 0 and takes nothing.
    const int refused = InPlainSessions(2, Value(QStringLiteral("select current_database()")).toString(), Role(),
                                        [](const QString& conn, int) {
                                            for (int i = 0; i < 4; ++i)
                                                TDataSet::SelectValue(conn, QStringLiteral("select dbo.KopierOrdre(600, true, 50, true, false, true)"));
                                        });
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(Lines(600), QStringLiteral("K1=0/0 K2=0/0 K3=0/0"));
    // K1 is found only on order 600 and its copies. Had two sessions halved the same remainder,
    // the sum would no longer be 64.
    EXPECT_EQ(Value(QStringLiteral("select sum(Ol_Bestilt)::float8 from Ordrelinje where Ol_Va_ID = 'K1'")).toDouble(), 64);
    // Two sessions times four copies; the one that came out with zero quantities is an order with
    // a history line too.
    EXPECT_EQ(Count("select count(*) from OrdreHistorikk where Ok_Beskrivelse = 'Kopi av ordre 600'"), 8);
    EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString());
}

} // namespace
