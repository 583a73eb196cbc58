// Credit notes of invoices and order lines copied or moved to other orders, in the database,
// as a plain user on the demo database: the story from order to credit note with stock and
// sums back, what a credit note may credit (also two at once and edited afterwards), the
// shares, aggregation and part lines of copies and moves, and the "in orders" figure and the
// stock after every step.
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

const QString kConn = ostrel::db::kMainConnection;

// The usual path is Invoice, which effectuates the order and bills it, then Credit, which makes an
// open order with negative lines, and then the effectuation of that order. Stock, Sum, Reserved
// and Wanted read what each step did.
class OrderCreditTest : public PlainUserTest {
protected:
    // Order 801 starts without lines. It goes out from warehouse 1001 and not 1000, so a line that
    // changes order also has to take its reservation to another warehouse.
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Order 800 of customer 10002 from warehouse 1000: F1 3 of 3 delivered at 100, F2 1 of 2
        // delivered at 500 with 10 % off, F3 a part line of F1 (6 of 6). Order 801 is another open
        // order of the customer from warehouse 1001.
        Sql(QStringLiteral(R"(
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) values ('F1', 'Stol', 10), ('F2', 'Bord', 10), ('F3', 'Skrue', 10);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('F1', 1000, 10), ('F2', 1000, 5), ('F3', 1000, 50);
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status, Or_MvaSats, Or_Bb_ID, Or_Lb_ID, Or_An_ID)
              values (800, 10002, 1000, 1000, 2, 'NOK', 0, 25, 2, 1, 'ADM'), (801, 10002, 1000, 1001, 2, 'NOK', 0, 25, 2, 1, 'ADM');
            insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Hoved_Ol_ID) values
              (8001, 800, 'F1', 3, 3, 100, 0, null), (8002, 800, 'F2', 2, 1, 500, 10, null), (8003, 800, 'F3', 6, 6, 0, 0, 8001);)"));
    }
    // One and Run go over kConn with the plain user's rights, which is what makes the refusals in
    // these tests meaningful.
    QVariant One(const QString& sql, const QVariantHash& params = {}) { return TDataSet::SelectValue(kConn, sql, params); }
    void Run(const QString& sql, const QVariantHash& params = {}) { TDataSet::Exec(kConn, sql, params); }
    // Effectuated and invoiced as the plain user; the invoice number.
    int Invoice(int orId)
    {
        // Has to come before the invoice; it is also the step that takes the delivered goods out
        // of stock. From SetUp the stock goes from 10, 5 and 50 to 7, 4 and 44.
        EffektuerOrdre(kConn, orId, false);
        Run(QStringLiteral("select * from dbo.LagFaktura(0, 1, 1000, null, :O, :O)"), {{QStringLiteral("O"), orId}});
        // The number is read back from the order. An order that got none gives 0, since a null
        // converts to 0.
        return Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = :O"), {{QStringLiteral("O"), orId}}).toInt();
    }
    // Returns the order id of the credit note, not an invoice number; it gets one of those when it
    // is invoiced itself. With retur the goods go back into stock at its effectuation, without it
    // only the money goes back.
    int Credit(int invoice, bool retur, const QString& info = QStringLiteral("Feil vare"))
    {
        return One(QStringLiteral("select dbo.LagKreditnotaAvFaktura(:F, :I, :R)"),
                   {{QStringLiteral("F"), invoice}, {QStringLiteral("I"), info}, {QStringLiteral("R"), retur}})
            .toInt();
    }
    // Sorts by line id within an article, because an order can hold the same article on two lines
    // after a copy or a move. The order of the two then tells which line is the newer one.
    QString Lines(int orId)
    {
        return Value(QStringLiteral("select coalesce(string_agg(Ol_Va_ID || '=' || Ol_Bestilt::float8 || '/' || Ol_Levert::float8,"
                                    " ' ' order by Ol_Va_ID, Ol_ID), '') from Ordrelinje where Ol_Or_ID = :O"),
                     {{QStringLiteral("O"), orId}})
            .toString();
    }
    QString Stock()
    {
        return Value(QStringLiteral("select string_agg(Bh_Va_Id || '=' || Bh_Antall::float8, ' ' order by Bh_Va_Id) from Beholdning"
                                    " where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id in ('F1', 'F2', 'F3')"))
            .toString();
    }
    // The "in orders" figures of the test articles, and what the open orders' lines call for.
    QString Reserved()
    {
        // Figures are given per article and warehouse, and zeros are left out. From SetUp the text
        // is "F2@1000=1": F2 lacks 1 of 2, while F1 and F3 are fully delivered.
        return Value(QStringLiteral("select coalesce(string_agg(Bh_Va_Id || '@' || Bh_Ik_Ku_Id || '=' || Bh_I_Ordre::float8, ' '"
                                    " order by Bh_Va_Id, Bh_Ik_Ku_Id), '') from Beholdning"
                                    " where Bh_Va_Id in ('F1', 'F2', 'F3') and Bh_I_Ordre <> 0"))
            .toString();
    }
    // Groups and formats just as Reserved does, zeros left out as well, so a difference between
    // the texts is a difference in the figures. A credit line of -3/-3 comes to -3 + 3 = 0 and
    // therefore calls for nothing.
    QString Wanted()
    {
        return Value(QStringLiteral("select coalesce(string_agg(v || '@' || w || '=' || s::float8, ' ' order by v, w), '') from ("
                                    " select l.Ol_Va_ID v, o.Or_Fra_Ik_Ku_ID w, sum(greatest(l.Ol_Bestilt - l.Ol_Levert, 0)) s"
                                    " from Ordrelinje l join Ordre o on o.Or_ID = l.Ol_Or_ID where o.Or_Status < 4"
                                    " and l.Ol_Va_ID in ('F1', 'F2', 'F3') group by 1, 2 having sum(greatest(l.Ol_Bestilt - l.Ol_Levert, 0)) <> 0) x"))
            .toString();
    }
    double Sum(int orId)
    {
        return Value(QStringLiteral("select SumLevertInklMva::float8 from vOrdresum where vOl_Or_Id = :O"), {{QStringLiteral("O"), orId}})
            .toDouble();
    }
    // Returns the message of a refusal, or "ok" when the statement went through, so allowed and
    // refused statements can stand in one table. Other kinds of exceptions are not caught and fail
    // the test.
    QString Refusal(const QString& sql, const QVariantHash& params = {})
    {
        try {
            Run(sql, params);
        } catch (const Exception& e) {
            return e.Message();
        }
        return QStringLiteral("ok");
    }
};

TEST_F(OrderCreditTest, ACreditNoteGivesBackStockAndSums)
{
    const struct {
        bool retur;
        const char* lines;    // of the credit note
        const char* stock;    // after its effectuation
    } cases[] = {
        // The goods come back to the warehouse they left: 3 + 1 + 6.
        {true, "F1=-3/-3 F2=-1/-1 F3=-6/-6", "F1=10 F2=5 F3=50"},
        // A price credit: the money goes back, the goods stay with the customer.
        {false, "F1=-3/-3 F2=-1/-1 F3=-6/-6", "F1=7 F2=4 F3=44"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.retur);
        // Each case starts from the stock of SetUp, whatever the case before it left.
        Sql(QStringLiteral("update Beholdning set Bh_Antall = case Bh_Va_Id when 'F1' then 10 when 'F2' then 5 else 50 end"
                           " where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id in ('F1', 'F2', 'F3')"));
        // The second case needs an order of its own: 800 is already invoiced and credited in full
        // by the first. Order 802 has the same lines, so the expected texts are alike.
        const int orId = c.retur ? 800 : 802;
        if (!c.retur)
            Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status, Or_MvaSats, Or_Bb_ID, Or_Lb_ID, Or_An_ID)"
                               " values (802, 10002, 1000, 1000, 2, 'NOK', 0, 25, 2, 1, 'ADM');"
                               "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_Hoved_Ol_ID) values"
                               " (8021, 802, 'F1', 3, 3, 100, 0, null), (8022, 802, 'F2', 2, 1, 500, 10, null), (8023, 802, 'F3', 6, 6, 0, 0, 8021)"));
        const int faktura = Invoice(orId);
        // 10 - 3, 5 - 1 and 50 - 6: the delivered quantities leave the stock, so F2 loses 1
        // although 2 were ordered.
        EXPECT_EQ(Stock(), QStringLiteral("F1=7 F2=4 F3=44"));
        const int kreditnota = Credit(faktura, c.retur);
        // Above 802, the highest order id in use, so it must be a new order.
        ASSERT_GT(kreditnota, 802);
        // The delivered quantities with the sign turned, as both ordered and delivered. F2 gives
        // back the 1 that was charged and not the 2 ordered.
        EXPECT_EQ(Lines(kreditnota).toStdString(), c.lines);
        // Head, prices and discounts as on the invoice; an open order of the customer.
        EXPECT_EQ(Value(QStringLiteral("select string_agg(l.Ol_Va_ID || ':' || coalesce(h.Ol_Va_ID, '-') || ':' || l.Ol_Pris::float8 || ':'"
                                       " || l.Ol_Rabatt::float8, ' ' order by l.Ol_Va_ID) from Ordrelinje l left join Ordrelinje h"
                                       " on h.Ol_ID = l.Ol_Hoved_Ol_ID and h.Ol_Or_ID = l.Ol_Or_ID where l.Ol_Or_ID = :O"),
                        {{QStringLiteral("O"), kreditnota}})
                      .toString(),
                  QStringLiteral("F1:-:100:0 F2:-:500:10 F3:F1:0:0"));
        // No invoice number yet: the credit note is an order like others until it is invoiced
        // further down.
        EXPECT_EQ(Value(QStringLiteral("select Or_Status || ' ' || Or_Ku_ID || ' ' || coalesce(Or_Fakturanummer::text, '-') from Ordre"
                                       " where Or_ID = :O"),
                        {{QStringLiteral("O"), kreditnota}})
                      .toString(),
                  QStringLiteral("0 10002 -"));
        // The reference is found by the credit note's id and points to the credited order, with
        // the reason given and the return flag as 1 or 0.
        EXPECT_EQ(Value(QStringLiteral("select Kr_Or_ID || ' ' || Kr_Info || ' ' || Kr_Retur from KreditReferanse where Kr_KrOr_ID = :O"),
                        {{QStringLiteral("O"), kreditnota}})
                      .toString(),
                  QStringLiteral("%1 Feil vare %2").arg(orId).arg(c.retur ? 1 : 0));
        EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString()) << "a credit note reserves nothing";

        EffektuerOrdre(kConn, kreditnota, false);
        // With a return the negative delivery adds to the stock: 7 + 3, 4 + 1 and 44 + 6. Without
        // one the stock stays as the invoice left it.
        EXPECT_EQ(Stock().toStdString(), c.stock);
        // Before VAT the lines come to 3 × 100 + 1 × 450 = 750, and the credit note to -750.
        // Compared with 0, EXPECT_DOUBLE_EQ leaves practically no room for a rounding difference.
        EXPECT_DOUBLE_EQ(Sum(orId) + Sum(kreditnota), 0) << "the credit note gives back what the invoice charged";
        // Invoiced, its e-invoice names the invoice it credits.
        Run(QStringLiteral("select * from dbo.LagFaktura(0, 1, 1000, null, :O, :O)"), {{QStringLiteral("O"), kreditnota}});
        EXPECT_EQ(Value(QStringLiteral("select OriginatingInvoiceNumber from vdox_Faktura where or_id = :O"),
                        {{QStringLiteral("O"), kreditnota}})
                      .toInt(),
                  faktura);
    }
}

TEST_F(OrderCreditTest, AnInvoiceIsNeverCreditedBeyondWhatItHolds)
{
    const int faktura = Invoice(800);
    const int forste = Credit(faktura, true);
    // Edited by hand: giving back less is allowed, more or a charge is not, nor another article.
    const struct {
        // The edits run one after another on the same credit note. The first three are refused and
        // must leave it as it was, so the fourth still finds F1 at -3 and brings it down to -1;
        // the fifth takes F2 away.
        const char* sql;
        const char* refusal; // empty: allowed
    } edits[] = {
        {"update Ordrelinje set Ol_Bestilt = -4, Ol_Levert = -4 where Ol_Or_ID = :O and Ol_Va_ID = 'F1'", "høyst det fakturaen har"},
        {"update Ordrelinje set Ol_Bestilt = 2, Ol_Levert = 2 where Ol_Or_ID = :O and Ol_Va_ID = 'F1'", "høyst det fakturaen har"},
        {"update Ordrelinje set Ol_Va_ID = 'F3' where Ol_Or_ID = :O and Ol_Va_ID = 'F1'", "bare kreditere varen F1"},
        {"update Ordrelinje set Ol_Bestilt = -1, Ol_Levert = -1 where Ol_Or_ID = :O and Ol_Va_ID = 'F1'", ""},
        {"delete from Ordrelinje where Ol_Or_ID = :O and Ol_Va_ID = 'F2'", ""},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.sql);
        const QString svar = Refusal(QString::fromLatin1(e.sql), {{QStringLiteral("O"), forste}});
        // An empty refusal text begins with the terminating zero, which makes the condition false
        // and expects the statement to go through.
        if (*e.refusal)
            EXPECT_TRUE(svar.contains(QString::fromUtf8(e.refusal))) << svar.toStdString();
        else
            EXPECT_EQ(svar, QStringLiteral("ok"));
    }
    EXPECT_EQ(Lines(forste), QStringLiteral("F1=-1/-1 F3=-6/-6"));
    // The second credit note takes what the first left; a third finds nothing.
    const int andre = Credit(faktura, true);
    // The remainder per invoice line: F1 3 - 1 = 2 and F2 1 - 0 = 1. F3 is credited with all 6 and
    // gets no line, not even one with zero.
    EXPECT_EQ(Lines(andre), QStringLiteral("F1=-2/-2 F2=-1/-1"));
    // The two credit notes now add up to the whole invoice, open though they both are: a credit
    // note counts from the moment it is made and not from its effectuation.
    EXPECT_TRUE(Refusal(QStringLiteral("select dbo.LagKreditnotaAvFaktura(:F, 'igjen', true)"), {{QStringLiteral("F"), faktura}})
                    .contains(QStringLiteral("allerede kreditert i sin helhet")));
    // A deleted credit note frees what it credited.
    Run(QStringLiteral("delete from Ordre where Or_ID = :O"), {{QStringLiteral("O"), andre}});
    // The same lines as in the deleted one. Made without a return this time, which shows that the
    // remainder does not depend on that choice.
    EXPECT_EQ(Lines(Credit(faktura, false)), QStringLiteral("F1=-2/-2 F2=-1/-1"));
}

TEST_F(OrderCreditTest, RefusedCreditNotesWriteNothing)
{
    const int faktura = Invoice(800);
    // Taken all the way through effectuation and invoicing, so that it gets an invoice number of
    // its own to try to credit below.
    const int kreditnota = Credit(faktura, true);
    EffektuerOrdre(kConn, kreditnota, false);
    Run(QStringLiteral("select * from dbo.LagFaktura(0, 1, 1000, null, :O, :O)"), {{QStringLiteral("O"), kreditnota}});
    const int kreditFaktura = Value(QStringLiteral("select Or_Fakturanummer from Ordre where Or_ID = :O"), {{QStringLiteral("O"), kreditnota}}).toInt();
    // Order 803 carries an invoice number and status 4 but was never invoiced; the number alone
    // must not be enough to credit it.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status, Or_Fakturanummer) values (803, 10002, 1000, 4, 777777)"));
    const struct {
        int number;
        const char* refusal;
    } cases[] = {
        {999999, "Fakturanummer 999999 finnes ikke."},
        {777777, "Kan ikke lage kreditnota av en ordre som ikke er fakturert"},
        {kreditFaktura, "er selv en kreditnota"},
        {faktura, "allerede kreditert i sin helhet"},
    };
    // Orders, lines and credit references are counted together, since a credit note writes to all
    // three tables.
    const QString before = Value(QStringLiteral("select count(*) || ' ' || (select count(*) from Ordrelinje) || ' ' ||"
                                                " (select count(*) from KreditReferanse) from Ordre"))
                               .toString();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        const QString svar = Refusal(QStringLiteral("select dbo.LagKreditnotaAvFaktura(:F, 'x', true)"), {{QStringLiteral("F"), c.number}});
        EXPECT_TRUE(svar.contains(QString::fromUtf8(c.refusal))) << svar.toStdString();
    }
    // One character above the limit of 50. This invoice is also credited in full already, so the
    // answer shows that the length is looked at first.
    EXPECT_TRUE(Refusal(QStringLiteral("select dbo.LagKreditnotaAvFaktura(:F, repeat('x', 51), true)"), {{QStringLiteral("F"), faktura}})
                    .contains(QStringLiteral("høyst 50 tegn")));
    EXPECT_EQ(Value(QStringLiteral("select count(*) || ' ' || (select count(*) from Ordrelinje) || ' ' ||"
                                   " (select count(*) from KreditReferanse) from Ordre"))
                  .toString(),
              before);
    // The plain user cannot write where credit lines come from.
    EXPECT_NE(Refusal(QStringLiteral("delete from OrdrelinjeKilde")), QStringLiteral("ok"));
}

TEST_F(OrderCreditTest, TwoCreditNotesOfOneInvoiceAtOnceCreditItOnce)
{
    const int faktura = Invoice(800);
    const int refused = InPlainSessions(2, Value(QStringLiteral("select current_database()")).toString(), Role(),
                                        [faktura](const QString& conn, int) {
                                            TDataSet::SelectValue(conn, QStringLiteral("select dbo.LagKreditnotaAvFaktura(:F, 'samtidig', true)"),
                                                                  {{QStringLiteral("F"), faktura}});
                                        });
    // Whichever session comes first credits the whole invoice, and the other finds nothing left.
    // With no refusal, both would have credited the same lines.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from KreditReferanse where Kr_Or_ID = 800")).toInt(), 1);
    // Summed over all credit notes, so a second one with part of the lines would show up here too.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ol_Va_ID || '=' || s::float8, ' ' order by Ol_Va_ID) from (select l.Ol_Va_ID,"
                                   " sum(l.Ol_Bestilt) s from Ordrelinje l join KreditReferanse k on k.Kr_KrOr_ID = l.Ol_Or_ID"
                                   " group by 1) x"))
                  .toString(),
              QStringLiteral("F1=-3 F2=-1 F3=-6"));
}

TEST_F(OrderCreditTest, CopiedAndMovedLinesKeepReservationsAndStock)
{
    // Each step on fresh lines of 800 (F1 4/1, F2 2/0 with part line F3 of F2) and 801 (F1 1/0).
    const struct {
        const char* name;
        // KopierOrdreLinje takes the line, the target order, the percentage and whether to deduct
        // from the original. FlyttOrdreLinje takes the target, the source, the line, the
        // percentage and whether to add to a line with the same article.
        const char* sql;
        const char* from; // lines of 800 afterwards
        // A copy takes the ordered quantity only, so a deducted half leaves F1 4/1 at 2/1. A move
        // takes its share of both: half of 4/1 is 2 and 0.5, rounded to 1, which moves 2/1 and
        // leaves 2/0. Added to the same article, a whole move gives 1/0 + 4/1 = 5/1, even though
        // the prices differ, 90 and 100. A whole move keeps the line's id and so sorts before
        // 8011; a copy or a half move makes a newer line, which sorts after it.
        const char* to;   // lines of 801 afterwards
    } cases[] = {
        {"copy", "select dbo.KopierOrdreLinje(8001, 801, 100, false)", "F1=4/1 F2=2/0 F3=4/0", "F1=1/0 F1=4/0"},
        {"copy half, deducted", "select dbo.KopierOrdreLinje(8001, 801, 50, true)", "F1=2/1 F2=2/0 F3=4/0", "F1=1/0 F1=2/0"},
        {"copy with the part line", "select dbo.KopierOrdreLinje(8002, 801, 50, true)", "F1=4/1 F2=1/0 F3=2/0",
         "F1=1/0 F2=1/0 F3=2/0"},
        {"move", "select dbo.FlyttOrdreLinje(801, 800, 8001, 100, false)", "F2=2/0 F3=4/0", "F1=4/1 F1=1/0"},
        {"move into the same article", "select dbo.FlyttOrdreLinje(801, 800, 8001, 100, true)", "F2=2/0 F3=4/0", "F1=5/1"},
        {"move half into the same article", "select dbo.FlyttOrdreLinje(801, 800, 8001, 50, true)", "F1=2/0 F2=2/0 F3=4/0",
         "F1=3/1"},
        {"move half", "select dbo.FlyttOrdreLinje(801, 800, 8001, 50, false)", "F1=2/0 F2=2/0 F3=4/0", "F1=1/0 F1=2/1"},
        {"move with the part line", "select dbo.FlyttOrdreLinje(801, 800, 8002, 100, true)", "F1=4/1", "F1=1/0 F2=2/0 F3=4/0"},
        {"move half with the part line", "select dbo.FlyttOrdreLinje(801, 800, 8002, 50, false)", "F1=4/1 F2=1/0 F3=2/0",
         "F1=1/0 F2=1/0 F3=2/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sql(QStringLiteral("delete from Ordrelinje where Ol_Or_ID in (800, 801);"
                           "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Hoved_Ol_ID) values"
                           " (8001, 800, 'F1', 4, 1, 100, null), (8002, 800, 'F2', 2, 0, 500, null), (8003, 800, 'F3', 4, 0, 0, 8002),"
                           " (8011, 801, 'F1', 1, 0, 90, null)"));
        Run(QString::fromLatin1(c.sql));
        EXPECT_EQ(Lines(800).toStdString(), c.from);
        EXPECT_EQ(Lines(801).toStdString(), c.to);
        // The reservation follows the line to the other warehouse. After the plain move F1 calls
        // for 4 - 1 = 3 plus the 1 already on 801, so 4 in warehouse 1001 and none in 1000.
        EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString());
        // Counts part lines whose head is not on the same order. Moving a head without its part
        // lines, or leaving them pointing at the old order, would give more than 0.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje l where l.Ol_Hoved_Ol_ID is not null and not exists"
                                       " (select 1 from Ordrelinje h where h.Ol_ID = l.Ol_Hoved_Ol_ID and h.Ol_Or_ID = l.Ol_Or_ID)"))
                      .toInt(),
                  0)
            << "a part line stays with its head";
    }
    EXPECT_EQ(Stock(), QStringLiteral("F1=10 F2=5 F3=50")) << "open orders move no stock";
}

TEST_F(OrderCreditTest, TwoSessionsMovingOneLineMoveItOnce)
{
    // Order 805 beside 801; both sessions move line 8001 (3 of 3) away from 800 at once.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (805, 10002, 1001, 0);"
                       "update Ordrelinje set Ol_Levert = 1 where Ol_ID = 8001"));
    const QString db = Value(QStringLiteral("select current_database()")).toString();
    int refused = InPlainSessions(2, db, Role(), [](const QString& conn, int n) {
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.FlyttOrdreLinje(:Til, 800, 8001, 100, false)"),
                              {{QStringLiteral("Til"), n == 0 ? 801 : 805}});
    });
    // The second session no longer finds the line on order 800 and is refused.
    EXPECT_EQ(refused, 1);
    // Moved whole, the line keeps its id, so it can be looked for as 8001 on either target.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje where Ol_ID = 8001 and Ol_Or_ID in (801, 805)")).toInt(), 1);
    // Both split half of what line 8002 (2 ordered) still holds onto 801: each takes its share of
    // the rest it finds, nothing is made twice or lost.
    refused = InPlainSessions(2, db, Role(), [](const QString& conn, int) {
        TDataSet::SelectValue(conn, QStringLiteral("select dbo.KopierOrdreLinje(8002, 801, 50, true)"));
    });
    EXPECT_EQ(refused, 0);
    // The first session takes half of 2, which is 1; the second takes half of the 1 left, 0.5
    // rounded up to 1, and leaves 0. The sum over the original and the copies stays at 2.
    EXPECT_EQ(Value(QStringLiteral("select sum(Ol_Bestilt)::float8 from Ordrelinje where Ol_Va_ID = 'F2'")).toDouble(), 2);
    EXPECT_EQ(Reserved().toStdString(), Wanted().toStdString());
}

TEST_F(OrderCreditTest, ClosedOrdersAndBadSharesRefuseLineMoves)
{
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (804, 10002, 1000, 0);"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Levert) values (8041, 804, 'F1', 2, 2)"));
    // Closes order 804 and takes its 2 F1 out of stock, so it has to run before the state is taken
    // down.
    EffektuerOrdre(kConn, 804, false);
    // Lines of all three orders and the stock in one text, so a refused statement that changed
    // either end of a move is caught.
    const QString before = Lines(800) + QLatin1Char('|') + Lines(801) + QLatin1Char('|') + Lines(804) + QLatin1Char('|') + Stock();
    // The closed order is tried both as target and as source, for a move and for a copy. The copy
    // from it asks for the deduction, which would change the closed order's line. The shares
    // differ between the two functions: a move takes 1 to 100 percent, while for a copy it is the
    // negative share that is refused.
    const struct {
        const char* sql;
        const char* refusal;
    } cases[] = {
        {"select dbo.FlyttOrdreLinje(804, 800, 8001, 100, false)", "fordi ordren er effektuert"},
        {"select dbo.FlyttOrdreLinje(801, 804, 8041, 100, false)", "fordi ordren er effektuert"},
        {"select dbo.KopierOrdreLinje(8001, 804, 100, false)", "fordi ordren er effektuert"},
        {"select dbo.KopierOrdreLinje(8041, 801, 100, true)", "fordi ordren er effektuert"},
        {"select dbo.FlyttOrdreLinje(801, 800, 8001, 0, false)", "mellom 1 og 100 prosent"},
        {"select dbo.FlyttOrdreLinje(801, 800, 8001, 101, false)", "mellom 1 og 100 prosent"},
        {"select dbo.FlyttOrdreLinje(801, 801, 8001, 100, false)", "allerede på ordre"},
        {"select dbo.FlyttOrdreLinje(800, 801, 8001, 100, false)", "finnes ikke på ordre 801"},
        {"select dbo.KopierOrdreLinje(8001, 801, -5, false)", "kan ikke være negativ"},
        {"select dbo.KopierOrdreLinje(99999, 801, 100, false)", "Finner ikke ordrelinje 99999"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        const QString svar = Refusal(QString::fromLatin1(c.sql));
        EXPECT_TRUE(svar.contains(QString::fromUtf8(c.refusal))) << svar.toStdString();
    }
    // Compared once after the whole table; the statement at fault is then found by running the
    // cases one by one.
    EXPECT_EQ(Lines(800) + QLatin1Char('|') + Lines(801) + QLatin1Char('|') + Lines(804) + QLatin1Char('|') + Stock(), before);
}

} // namespace
