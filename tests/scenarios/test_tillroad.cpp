// The till road walked from the demo shop as a plain user, through the engine's own runs on its
// worker thread: a changed price and an approved price offer sent to the department's two
// tills; a settlement with a cash sale, a credit sale, a gift card sold and clock-in hours on one
// till and a cash sale on the other fetched and posted as store sales, hourly sales and a credit
// order, and fetched again without change; then a stock count on the second till.
#include "ostrel/possync/ostrelpos.h"

#include "../ostrel/possync/enginethread.h"
#include "../ostrel/possync/sendfixture.h"
#include "../ostrel/possync/tillfixture.h"

#include <gtest/gtest.h>

using namespace ostrel::possync;
using ostrel::db::TPgConnection;

namespace {

// The settlement's time; a date of its own, so the demo shop's sales do not mix in.
const QDateTime kSettled(QDate(2031, 3, 3), QTime(18, 0));

class TillRoadTest : public SendTest {
protected:
    void Walk();
    // Only the given tills in the engine's till list.
    static void OnlyActive(const TTillDatabase& a, const TTillDatabase& b)
    {
        Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = case when Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer in ($1, $2) "
                           "then 1 else 0 end"),
            {a.KasseNr(), b.KasseNr()});
    }
    static void AddSettlement(const TTillDatabase& till, int opId, int receipts, int lines, const QString& type = QStringLiteral("NORMAL"))
    {
        AddRoadSettlement(till, kSettled, opId, receipts, lines, type);
    }
    static void PrepareTill(const TTillDatabase& till) { PrepareRoadTill(till); }
    static TEngineRunLog Run(const char* method, const QString& doneLine)
    {
        TOstrelPos* engine = NewEngine();
        engine->IncludeGiftVoucherOnOppgjor = true;
        engine->IncludeCreditCouponOnOppgjor = true;
        engine->VaretellingPeriode = QStringLiteral("203103");
        return RunOnWorkerThread(engine, method, doneLine);
    }
    // What the ERP holds of the road's sales: receipts per till, store sales per article,
    // hourly sales, credit orders with their lines, the gift card, the hours, the stock.
    static QString Holding(const TTillDatabase& a, const TTillDatabase& b)
    {
        return Text(ErpValue(QStringLiteral(R"(
select concat_ws(' | ',
  (select string_agg(k || ':' || (select count(*) from Posordre where Pos_Or_Ik_Ku_Id = 1000 and Pos_Or_KasseNr = k), ',' order by k)
     from unnest(array[$1, $2]) k),
  (select string_agg(Bu_Va_Id || ',' || trim_scale(a) || ',' || trim_scale(o), ';' order by Bu_Va_Id)
     from (select Bu_Va_Id, sum(Bu_Antall) a, sum(Bu_Omsetning) o from Butikksalg
            where Bu_Ik_Ku_Id = 1000 and Bu_Dato::date = '2031-03-03' group by Bu_Va_Id) s),
  (select string_agg(Ts_Time || ',' || Ts_AntallSalg || ',' || trim_scale(Ts_Omsetning), ';' order by Ts_Dato, Ts_Time)
     from timesalg where Ts_Ik_Ku_ID = 1000 and Ts_Dato::date = '2031-03-03'),
  (select string_agg(concat_ws(',', p.Pos_Or_KasseNr, p.Pos_Or_Id, o.Or_Ku_ID, o.Or_Ordretype,
                               (select string_agg(l.Ol_Va_ID || ':' || trim_scale(l.Ol_Bestilt) || ':' || trim_scale(l.Ol_Levert) || ':' || trim_scale(l.Ol_Pris), ' '
                                                  order by l.Ol_Va_ID) from Ordrelinje l where l.Ol_Or_ID = o.Or_ID)), ';')
     from Posordre p join Ordre o on o.Or_ID = p.Pos_Or_Kreditt_Or_Id where p.Pos_Or_Ik_Ku_Id = 1000 and p.Pos_Or_KasseNr in ($1, $2)),
  (select string_agg(Ga_Id || ',' || trim_scale(Ga_Belop), ';') from POSGAVEKORT where Ga_Id = 'GK-VEI'),
  (select count(*) from PosTimer where Pt_Ik_Ku_Id = 1000 and Pt_KasseNr in ($1, $2)),
  (select string_agg(Bh_Va_Id || ':' || trim_scale(sum), ',' order by Bh_Va_Id)
     from (select Bh_Va_Id, sum(Bh_Antall) from Beholdning where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id in ('100001', '100010')
            group by Bh_Va_Id) s))
)"),
                             {a.KasseNr(), b.KasseNr()}));
    }
    static QString Stamped(const TTillDatabase& till)
    {
        return Text(TillValue(till, QStringLiteral("select coalesce(string_agg(op_id::text, ',' order by op_id), '') from oppgjor "
                                                   "where op_oppdaterttidspunkt is not null")));
    }
    static double Stock(const QString& va)
    {
        return ErpValue(QStringLiteral("select coalesce(sum(Bh_Antall), 0) from Beholdning where Bh_Ik_Ku_Id = 1000 and Bh_Va_Id = $1"),
                        {va})
            .toDouble();
    }
};

TEST_F(TillRoadTest, PricesAndOfferOutSalesCardHoursAndCountIn)
{
    try {
        Walk();
    } catch (const EDatabaseError& e) {
        FAIL() << e.Message().toStdString() << " " << e.Detail().toStdString();
    }
}

void TillRoadTest::Walk()
{
    TTillDatabase& a = NewTill();
    TTillDatabase& b = NewTill();
    OnlyActive(a, b);

    // (1) The price of Pute lin grå changed and an approved offer on the second article, saved
    // as the article and offer windows save them, by the plain user.
    {
        TPgConnection user;
        user.Open(ErpLogin());
        user.Exec(QStringLiteral("update Pris set Ps_Prisen = 349 where Ps_Va_ID = '100001' and Ps_Pi_ID = 1"));
        user.Exec(QStringLiteral(
            "insert into Pristilbud (Pr_Id, Pr_Navn, Pr_FraDato, Pr_TilDato, Pr_GjelderAlleAvd, Pr_Type, Pr_Pst_Id, "
            "Pr_Beregningsmetode, Pr_Fast_Rabatt) values (9301, 'Vårtilbud', localtimestamp - interval '1 day', "
            "localtimestamp + interval '7 days', 1, 0, 2, 0, 0)"));
        user.Exec(QStringLiteral("insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris) values (9301, '100010', 25)"));
    }
    const TEngineRunLog send = Run("ExecuteDTSToPos", QStringLiteral("Fullført sending til kassene"));
    ASSERT_TRUE(send.Done) << send.Lines.join('\n').toStdString();
    EXPECT_EQ(send.Errors, QStringList{});
    for (const TTillDatabase* till : {&a, &b}) {
        SCOPED_TRACE(till->KasseNr().toStdString());
        EXPECT_EQ(Text(TillValue(*till, "select trim_scale(Ps_Prisen)::text from Pris where Ps_Va_Id = '100001' and Ps_Pi_Id = 1")), "349");
        EXPECT_EQ(Text(TillValue(*till, "select trim_scale(Va_Pris)::text from Vare where Va_Id = '100001'")), "349");
        EXPECT_EQ(Text(TillValue(*till, "select string_agg(Pl_Va_Id || ':' || trim_scale(Pl_Pris), ',') from Pristilbudlinje "
                                        "where Pl_Pr_Id = 9301")),
                  "100010:25");
        EXPECT_EQ(ErpValue("select count(*) from Pristilbudlogg where Ptl_Ikk_Ik_Ku_ID = 1000 and Ptl_Ikk_kassenummer = $1 "
                           "and Ptl_Pl_Pr_ID = 9301 and Ptl_Pl_Va_ID = '100010'",
                           {till->KasseNr()})
                      .toInt(),
                  1);
    }

    // (2) Till A: settlement 1 of three receipts of both articles (30 kroner each): receipt 1
    // paid by card, receipt 2 a credit sale to customer 11004 (payment form 6), receipt 3 cash;
    // a gift card sold and a clocked-out period. Till B: one cash receipt of Pute lin grå.
    PrepareTill(a);
    PrepareTill(b);
    AddSettlement(a, 1, 3, 2);
    Till(a, "update ordre set or_ku_id = 11004 where or_id = 100002; "
            "update betaling set bt_bf_id = 6 where bt_or_id = 100002");
    {
        TPgConnection c;
        c.Open(a.AdminLogin());
        TTillFixture f(c);
        f.AddGiftCard(QStringLiteral("GK-VEI"), QStringLiteral("1"), a.KasseNr(), 500);
        f.AddHours(1, QStringLiteral("12"), 2, kSettled.addSecs(-8 * 3600), kSettled);
    }
    AddSettlement(b, 1, 1, 1);
    const double stock1 = Stock(QStringLiteral("100001")), stock10 = Stock(QStringLiteral("100010"));

    const TEngineRunLog fetch = Run("ExecuteOppgjor", QStringLiteral("Fullført oppgjør"));
    ASSERT_TRUE(fetch.Done) << fetch.Lines.join('\n').toStdString();
    EXPECT_EQ(fetch.Errors, QStringList{});
    const QString held = Holding(a, b);
    const QStringList parts = held.split(QStringLiteral(" | "));
    ASSERT_EQ(parts.size(), 7) << held.toStdString();
    EXPECT_EQ(parts[0], QStringLiteral("%1:3,%2:1").arg(a.KasseNr(), b.KasseNr()));
    // Store sales per article: the four receipts' lines, quantity and turnover.
    EXPECT_EQ(parts[1], QStringLiteral("100001,4,40;100010,3,60"));
    // The hourly sales: settlement A's three receipts of 30 kroner and B's of 10 in the hours
    // they were sold (the receipts stand a minute apart before the settlement's time).
    EXPECT_EQ(parts[2], QStringLiteral("17,2,60;18,2,40"));
    // The credit order of the credit receipt for its customer, type 3, its lines ordered and
    // delivered at the receipt's prices without VAT.
    EXPECT_EQ(parts[3], QStringLiteral("%1,100002,11004,3,100001:1:1:8 100010:1:1:16").arg(a.KasseNr()));
    EXPECT_EQ(parts[4], QStringLiteral("GK-VEI,500"));
    EXPECT_EQ(parts[5], QStringLiteral("1"));
    EXPECT_EQ(Stock(QStringLiteral("100001")), stock1 - 4);
    EXPECT_EQ(Stock(QStringLiteral("100010")), stock10 - 3);
    EXPECT_EQ(Stamped(a), QStringLiteral("1"));
    EXPECT_EQ(Stamped(b), QStringLiteral("1"));

    // A second fetch finds nothing new and changes nothing.
    const TEngineRunLog again = Run("ExecuteOppgjor", QStringLiteral("Fullført oppgjør"));
    ASSERT_TRUE(again.Done) << again.Lines.join('\n').toStdString();
    EXPECT_EQ(again.Errors, QStringList{});
    EXPECT_EQ(Holding(a, b), held);

    // (3) A stock count on till B, the one till in the list (a till without a count reports
    // that it has none): one receipt counting both articles.
    AddSettlement(b, 2, 1, 2, QStringLiteral("VARETELLING"));
    OnlyActive(b, b);
    const TEngineRunLog count = Run("ExecuteVaretelling", QStringLiteral("fullføRT VARETELLING"));
    ASSERT_TRUE(count.Done) << count.Lines.join('\n').toStdString();
    EXPECT_EQ(count.Errors, QStringList{});
    EXPECT_EQ(Text(ErpValue(QStringLiteral(
                  "select string_agg(concat_ws(',', v.Vt_InsBruker, (select string_agg(l.VL_Va_ID || ':' || trim_scale(l.VL_Antall), ' ' "
                  "order by l.VL_Va_ID) from varetellinglinje l where l.VL_Vt_ID = v.Vt_ID)), ';' order by v.Vt_ID) "
                  "from varetelling v where v.Vt_Ik_Ku_ID = 1000 and v.Vt_Periode = 203103"))),
              FUser->Name() + QStringLiteral(",100001:1 100010:1"));
    EXPECT_EQ(Stamped(b), QStringLiteral("1,2"));
    EXPECT_EQ(Holding(a, b), held) << "a stock count is no sale";
}

} // namespace
