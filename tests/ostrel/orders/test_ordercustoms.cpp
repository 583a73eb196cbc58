// Customs clearance, trade licences with their quota (also inside effectuation and for two
// orders at once), transit moves and commission settlement, in the database as a plain user.
#include "ostrel/orders/effektuering.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"
#include "plainsessions.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

namespace {

// Runs the order functions in the database and checks both what they answer and which rows they
// leave behind. A test prepares its rows through Sql, calls the function, mostly over this
// connection, where a refusal arrives as an Exception, and then reads the tables back through
// Value. The fixture seeds the two orders without lines, so a test adds the lines it needs before
// it allocates, effectuates or settles. Cases in a table share order 900, so what one case leaves
// there is met by the next unless its setup resets it.
const QString kConn = ostrel::db::kMainConnection;

// One, Refusal and Licences work over kConn and so meet the rules a plain user meets, while setup
// statements go through Sql as the superuser. Keep new calls on the right side: the refused insert
// into OrdreKSD, for one, would prove nothing if it ran through Sql.
class OrderCustomsTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Articles L1 and L2 of supplier 1, which holds licence 91 for 5 and licence 92 for 3;
        // U1 of supplier 2, which holds none. Warehouse 1001 lies in Sweden.
        Sql(QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Le_ID) values ('L1', 'Rifle', 10, 1), ('L2', 'Kikkert', 10, 1),
              ('U1', 'Sekk', 10, 2);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('L1', 1000, 20), ('L2', 1000, 20), ('U1', 1000, 20),
              ('L1', 1001, 20);
            insert into Handelslisens (Hl_Id, Hl_Le_Id, Hl_Kvantum) values (91, 1, 5), (92, 1, 3);
            update Kunde set Ku_La_ID = 'SE' where Ku_ID = 1001;
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status, Or_MvaSats, Or_Bb_ID, Or_Lb_ID, Or_An_ID)
              values (900, 10002, 1000, 1000, 2, 'NOK', 0, 25, 2, 1, 'ADM'), (901, 10002, 1000, 1000, 2, 'NOK', 0, 25, 2, 1, 'ADM');)"));
    }
    // Does not catch, so a refused call throws to the caller; the transit test relies on this to
    // tell a returned null from a refusal.
    QVariant One(const QString& sql, const QVariantHash& params = {}) { return TDataSet::SelectValue(kConn, sql, params); }
    // Returns the exception's message, or "ok" when the statement ran through, so a case table can
    // hold refusals and successes in one column. A statement that succeeds keeps its effect:
    // settle() further down makes an invoice when it answers "ok".
    QString Refusal(const QString& sql, const QVariantHash& params = {})
    {
        try {
            TDataSet::Exec(kConn, sql, params);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("ok");
    }
    // Which licence covers which line of the order, "-" for none, and the lines left without.
    QString Licences(int orId)
    {
        // Asking for the missing lines is also what allocates, so this has to run before the next
        // query reads OrdrelinjeHandelslisens. Swapped, the text would show the licences from
        // before the allocation.
        const QString missing =
            One(QStringLiteral("select coalesce(string_agg(m::text, ',' order by m), '') from dbo.AllokerHandelslisenserTilOrdre(:O) m"),
                {{QStringLiteral("O"), orId}})
                .toString();
        // The left join keeps lines without a licence in the text as "-". That alone does not make
        // a line missing: U1 shows "-" but is not reported, since its supplier holds no licence.
        const QString given = Value(QStringLiteral("select coalesce(string_agg(l.Ol_Va_ID || ':' || coalesce(h.Olh_Hl_ID::text, '-'), ' '"
                                                   " order by l.Ol_ID), '') from Ordrelinje l left join OrdrelinjeHandelslisens h"
                                                   " on h.Olh_Ol_ID = l.Ol_ID where l.Ol_Or_ID = :O"),
                                    {{QStringLiteral("O"), orId}})
                                  .toString();
        // With 5 of L1 and 4 of L2 delivered this reads "L1:91 L2:- | 9002".
        return given + QStringLiteral(" | ") + missing;
    }
    // Replaces the order's lines, so that cases can reuse ids 9001 and 9002. The values go into
    // the SQL as written, and each tuple must itself name orId as its second value, or the delete
    // of the next call will not find the line.
    void Lines(int orId, const QString& values)
    {
        Sql(QStringLiteral("delete from Ordrelinje where Ol_Or_ID = %1; insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt,"
                           " Ol_Levert, Ol_Pris) values %2")
                .arg(orId)
                .arg(values));
    }
};

TEST_F(OrderCustomsTest, CustomsClearanceOfInvoicedOrdersAcrossABorder)
{
    // The cases lean on each other: the last two have the same setup, and the second is refused
    // only because the first has left its clearance. From warehouse 1000 the customer counts as
    // the same country; moving the order to 1001 is what creates the border.
    const struct {
        const char* name;
        const char* setup; // as the superuser, on order 900
        const char* answer;
    } cases[] = {
        {"no from-warehouse country", "update Kunde set Ku_La_ID = null where Ku_ID = 1000; update Ordre set Or_Status = 12 where Or_ID = 900",
         "Du må oppgi fra-lager før ordren kan sendes til fortolling"},
        {"same country", "update Ordre set Or_Status = 12 where Or_ID = 900", "Lager og kunde har samme nasjonalitet"},
        {"not invoiced", "update Ordre set Or_Fra_Ik_Ku_ID = 1001, Or_Status = 4 where Or_ID = 900", "må være fakturert"},
        {"an offer", "update Ordre set Or_Fra_Ik_Ku_ID = 1001, Or_Status = 64 where Or_ID = 900", "må være fakturert"},
        {"cleared", "update Ordre set Or_Fra_Ik_Ku_ID = 1001, Or_Status = 12 where Or_ID = 900", "ok"},
        {"cleared before", "update Ordre set Or_Fra_Ik_Ku_ID = 1001, Or_Status = 12 where Or_ID = 900", "Ordren er allerede fortollet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first case clears the country of 1000, so it is put back before each setup;
        // otherwise "same country" would meet a missing country instead.
        Sql(QStringLiteral("update Kunde set Ku_La_ID = 'NO' where Ku_ID = 1000;") + QString::fromLatin1(c.setup));
        const QString svar = Refusal(QStringLiteral("select dbo.OrdreToFortolling(900)"));
        EXPECT_TRUE(svar.contains(QString::fromUtf8(c.answer))) << svar.toStdString();
    }
    // One row after six attempts shows that the refused ones left nothing behind and that the
    // repeat added no second row.
    EXPECT_EQ(Value(QStringLiteral("select count(*) || ' ' || min(Oksd_InsBruker) from OrdreKSD where Oksd_Or_Id = 900")).toString(),
              QStringLiteral("1 ") + Role());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from OrdreHistorikk where Ok_Or_ID = 900 and Ok_Type = 'FORTOLLET'")).toInt(), 1);
    // Order 901 has no clearance row yet, so a duplicate cannot be the cause of this refusal.
    EXPECT_NE(Refusal(QStringLiteral("insert into OrdreKSD (Oksd_Or_Id) values (901)")), QStringLiteral("ok"))
        << "clearance rows come from the function alone";
}

TEST_F(OrderCustomsTest, TradeLicencesAreGivenWithinTheirQuota)
{
    // The delivered quantity is what counts, which is why 9 ordered and 0 delivered asks for no
    // licence. A line is not split over two licences: in the last case 2 on 91 leaves 3 there and
    // 92 has 3, yet the line of 6 gets neither.
    const struct {
        const char* name;
        const char* lines900; // (Ol_ID, order, article, ordered, delivered, price)
        const char* expected;
    } cases[] = {
        {"first licence first", "(9001, 900, 'L1', 4, 4, 1), (9002, 900, 'U1', 9, 9, 1)", "L1:91 U1:- | "},
        // 4 on 91 leaves 1 there; 3 fits 92.
        {"the next one with room", "(9001, 900, 'L1', 4, 4, 1), (9002, 900, 'L2', 3, 3, 1)", "L1:91 L2:92 | "},
        {"exactly the quota", "(9001, 900, 'L1', 5, 5, 1), (9002, 900, 'L2', 3, 3, 1)", "L1:91 L2:92 | "},
        {"over every quota", "(9001, 900, 'L1', 5, 5, 1), (9002, 900, 'L2', 4, 4, 1)", "L1:91 L2:- | 9002"},
        {"nothing delivered needs none", "(9001, 900, 'L1', 9, 0, 1)", "L1:- | "},
        {"a changed quantity is counted afresh", "(9001, 900, 'L1', 2, 2, 1), (9002, 900, 'L2', 6, 6, 1)", "L1:91 L2:- | 9002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lines(900, QString::fromLatin1(c.lines900));
        EXPECT_EQ(Licences(900).toStdString(), c.expected);
        EXPECT_EQ(Licences(900).toStdString(), c.expected) << "asking again gives the same";
    }
    // What an effectuated order was given stays given: order 901 then finds 91 with 3 left.
    Lines(900, QStringLiteral("(9001, 900, 'L1', 2, 2, 1)"));
    EffektuerOrdre(kConn, 900, false);
    Lines(901, QStringLiteral("(9011, 901, 'L1', 3, 3, 1), (9012, 901, 'L2', 1, 1, 1)"));
    // The 3 of L1 use up what order 900 left on 91, so the single L2 has to go to 92. If the 2 of
    // order 900 were not counted, 91 would still have room and the answer would be "L1:91 L2:91".
    EXPECT_EQ(Licences(901), QStringLiteral("L1:91 L2:92 | "));
    EXPECT_EQ(Licences(900), QStringLiteral("L1:91 | "));
}

TEST_F(OrderCustomsTest, EffectuationRefusesGoodsWithoutALicence)
{
    // 6 fits neither licence, although 91 and 92 together have room for 8.
    Lines(900, QStringLiteral("(9001, 900, 'L1', 6, 6, 1), (9002, 900, 'U1', 1, 1, 1)"));
    const QString svar = Refusal(QStringLiteral("select * from dbo.EffektuerOrdre(900, false)"));
    EXPECT_TRUE(svar.contains(QStringLiteral("ordrelinje 9001 mangler handelslisens"))) << svar.toStdString();
    // Status and stock still have their seeded values, so a refused effectuation leaves no
    // half-done work.
    EXPECT_EQ(Value(QStringLiteral("select Or_Status from Ordre where Or_ID = 900")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Bh_Antall::float8 from Beholdning where Bh_Va_Id = 'L1' and Bh_Ik_Ku_Id = 1000")).toDouble(), 20);
    // A commission order sends goods without one.
    Sql(QStringLiteral("update Ordre set Or_OrdreType = 6 where Or_ID = 900"));
    // The lines and quantities are those refused above; only the order type differs.
    EXPECT_EQ(EffektuerOrdre(kConn, 900, false).NyStatus, 4);
}

TEST_F(OrderCustomsTest, TwoOrdersAtOnceNeverShareTheLastOfAQuota)
{
    // With 91 as the only licence, the 4 of either order fit its quota of 5, but both together
    // need 8. The stock of 20 covers both, so it is the quota that must stop one of them.
    Sql(QStringLiteral("delete from Handelslisens where Hl_Id = 92"));
    Lines(900, QStringLiteral("(9001, 900, 'L1', 4, 4, 1)"));
    Lines(901, QStringLiteral("(9011, 901, 'L1', 4, 4, 1)"));
    // The lambda has to use the conn it is handed, not kConn: the effectuations compete for the
    // quota only if they run in separate sessions.
    const int refused = InPlainSessions(2, Value(QStringLiteral("select current_database()")).toString(), Role(),
                                        [](const QString& conn, int n) {
                                            TDataSet::SelectValue(conn, QStringLiteral("select Ny_Status from dbo.EffektuerOrdre(:O, false)"),
                                                                  {{QStringLiteral("O"), 900 + n}});
                                        });
    // Which order wins is left open, so the checks count over both. Two refusals would be as wrong
    // as none.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID in (900, 901) and Or_Status = 4")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select dbo.HandelslisensBrukt(91)::float8")).toDouble(), 4);
}

TEST_F(OrderCustomsTest, TransitMovesTheToWarehouse)
{
    Sql(QStringLiteral("update Innstillinger set In_Transitt_Ik_Ku_Id = 1001"));
    // The function refuses when til and seen differ, so a move made by someone else is not
    // overwritten. Out of transit the customer decides: 10002 leaves the to-warehouse null, while
    // 1000, itself a warehouse, becomes the to-warehouse.
    const struct {
        const char* name;
        int customer;
        QVariant til;     // before
        QVariant seen;    // what the user saw
        const char* answer; // the new to-warehouse, or the refusal
    } cases[] = {
        {"into transit", 10002, 1000, 1000, "1001"},
        {"a firm's order out of transit", 10002, 1001, 1001, "null"},
        {"a department's order out of transit", 1000, 1001, 1001, "1000"},
        {"moved by another user meanwhile", 10002, 1001, 1000, "endret av en annen bruker"},
        {"no to-warehouse", 10002, QVariant(), QVariant(), "ikke noe til-lager"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three columns are written anew, so no case depends on the move made by the one
        // before.
        Sql(QStringLiteral("update Ordre set Or_Ku_ID = :K, Or_Til_Ik_Ku_ID = :T, Or_AntKolli = 3 where Or_ID = 900"),
            {{QStringLiteral("K"), c.customer}, {QStringLiteral("T"), c.til}});
        QString svar;
        try {
            const QVariant ny = One(QStringLiteral("select dbo.FlyttOrdreTransitt(900, :T)"), {{QStringLiteral("T"), c.seen}});
            // A returned null becomes the word "null" so that the table can expect it; toString()
            // would give just an empty text.
            svar = ny.isNull() ? QStringLiteral("null") : ny.toString();
        } catch (const Exception& e) {
            svar = e.Message();
        }
        EXPECT_TRUE(svar.contains(QString::fromLatin1(c.answer))) << svar.toStdString();
        // Or_AntKolli must be untouched by a move as well as by a refusal.
        EXPECT_EQ(Value(QStringLiteral("select Or_AntKolli from Ordre where Or_ID = 900")).toInt(), 3);
    }
    Sql(QStringLiteral("update Innstillinger set In_Transitt_Ik_Ku_Id = null"));
    // The last case left the order without a to-warehouse, yet the answer is about the setting, so
    // the function checks the setting first.
    EXPECT_TRUE(Refusal(QStringLiteral("select dbo.FlyttOrdreTransitt(900, 1000)")).contains(QStringLiteral("ikke satt opp")));
}

TEST_F(OrderCustomsTest, ACommissionOrderIsSettledForWhatItSold)
{
    // The figures keep the stages apart: 5 of U1 leave the stock, 3 are invoiced first and 4 in
    // the end. The 1 returned does not reduce the 3 sold, and 9002 has sold none, so it must not
    // appear on the invoice.
    Sql(QStringLiteral("update Ordre set Or_OrdreType = 6 where Or_ID = 900;"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt) values"
                       " (9001, 900, 'U1', 5, 5, 200, 10), (9002, 900, 'L1', 2, 2, 50, 0);"
                       "insert into OrdrelinjeKommisjon (Olk_Ol_Id, Olk_Opptalt, Olk_Solgt, Olk_Retur) values (9001, 5, 3, 1), (9002, 2, 0, 0)"));
    const auto settle = [this] {
        return Refusal(QStringLiteral("select * from dbo.LagKommisjonFaktura(10002, 900, 0, 1000, null)"));
    };
    EXPECT_TRUE(settle().contains(QStringLiteral("Du må først effektuere ordren før du kan avregne ordren")));
    EffektuerOrdre(kConn, 900, false);
    // Kept for comparison after the invoice. Sorted by article, L1 comes first with 20 - 2 = 18,
    // then U1 with 20 - 5 = 15.
    const QString stock = Value(QStringLiteral("select string_agg(Bh_Antall::text, ' ' order by Bh_Va_Id) from Beholdning"
                                               " where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id in ('U1', 'L1')"))
                              .toString();
    EXPECT_EQ(stock, QStringLiteral("18 15")) << "the goods left with the commission order";

    // The first and the last invoice number: one invoice.
    const QStringList numre = One(QStringLiteral("select Fra_Or_Fakturanummer || ' ' || Til_Or_Fakturanummer"
                                                 " from dbo.LagKommisjonFaktura(10002, 900, 0, 1000, null)"))
                                  .toString()
                                  .split(QLatin1Char(' '));
    // Stops the test here, because the indexing below needs both numbers. This settlement was
    // called with One instead of settle(), since its invoice number is needed to find the new
    // order.
    ASSERT_EQ(numre.size(), 2);
    EXPECT_EQ(numre[0], numre[1]);
    // One invoiced order of the sold 3 at the commission price; the stock is left alone.
    EXPECT_EQ(Value(QStringLiteral("select o.Or_Status || ' ' || o.Or_OrdreType || ' ' || string_agg(l.Ol_Va_ID || '=' || l.Ol_Bestilt::float8"
                                   " || '/' || l.Ol_Levert::float8 || '@' || l.Ol_Pris::float8 || '-' || l.Ol_Rabatt::float8, ' ')"
                                   " from Ordre o join Ordrelinje l on l.Ol_Or_ID = o.Or_ID where o.Or_Fakturanummer = :F"
                                   " group by o.Or_Status, o.Or_OrdreType"),
                    {{QStringLiteral("F"), numre[0].toInt()}})
                  .toString(),
              QStringLiteral("12 0 U1=3/3@200-10"));
    // The goods left at effectuation; withdrawing the 3 sold once more would bring U1 from 15 to
    // 12.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Bh_Antall::text, ' ' order by Bh_Va_Id) from Beholdning"
                                   " where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id in ('U1', 'L1')"))
                  .toString(),
              stock);
    // Settled again: only what was sold since.
    EXPECT_TRUE(settle().contains(QStringLiteral("ikke solgt noe mer")));
    // Olk_Solgt is a running total, not the newest sale: going from 3 to 4 leaves 1 to invoice.
    Sql(QStringLiteral("update OrdrelinjeKommisjon set Olk_Solgt = 4 where Olk_Ol_Id = 9001"));
    EXPECT_EQ(settle(), QStringLiteral("ok"));
    // OrdrelinjeKilde ties the invoice lines to the commission line they come from. The sum must
    // be 3 + 1 = 4; had the second invoice taken the whole total again, it would be 7.
    EXPECT_EQ(Value(QStringLiteral("select sum(s.Ol_Levert)::float8 from OrdrelinjeKilde k join Ordrelinje s on s.Ol_ID = k.Olkd_Ol_ID"
                                   " where k.Olkd_Fra_Ol_ID = 9001")).toDouble(),
              4);
    // Nothing more has been sold at this point either, so the message also shows that the order
    // type is checked before the sales.
    Sql(QStringLiteral("update Ordre set Or_OrdreType = 0 where Or_ID = 900"));
    EXPECT_TRUE(settle().contains(QStringLiteral("Denne funksjonen kan kun brukes på kommisjonsordre")));
}

} // namespace
