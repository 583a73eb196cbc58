// The database's functions behind the purchase-order tools, as a plain user: purchase orders
// from a sales order, the copy, collective orders (also two users at once), the line split and
// the history of the lines; and the tools' rules as tables of cases.
#include "purchasingtoolsfixture.h"

#include "ostrel/purchasing/purchaseordertoolsrules.h"

#include "../../support/testdatabase.h"

#include <gtest/gtest.h>

using namespace ostrel::purchasing;

namespace {

// Takes the quantity as text, so a case such as "2.5" reaches TCurrency::Parse without passing
// through a floating-point literal.
TCurrency C(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

// Nye is the sum of the new rows and Nytt what stays on the source line, held at zero when the new
// rows take more than was ordered. With 10 ordered, rows of 3 and 4 give 7.00 and 3.00; a row of
// 12 gives 12.00 and 0.00.
TEST(PurchaseOrderToolsRules, SplitTotalsNeverLeaveTheSourceBelowZero)
{
    struct TCase {
        const char* bestilt;
        QList<const char*> nye;
        const char *sum, *nytt;
        // True only where the sum goes past the ordered quantity: 12 of 10 asks, while exactly 10
        // of 10 leaves zero and goes through without a question.
        bool asks;
    } cases[] = {
        {"10", {"3", "4"}, "7.00", "3.00", false},
        {"10", {"12"}, "12.00", "0.00", true},
        {"10", {"10"}, "10.00", "0.00", false},
        {"2.5", {"0.25"}, "0.25", "2.25", false},
    };
    for (const TCase& c : cases) {
        QList<TCurrency> nye;
        for (const char* n : c.nye)
            nye << C(n);
        const TSplitTotals t = SplitTotals(C(c.bestilt), nye);
        EXPECT_EQ(t.Nye.ToString(2), QLatin1String(c.sum)) << c.bestilt;
        EXPECT_EQ(t.Nytt.ToString(2), QLatin1String(c.nytt)) << c.bestilt;
        EXPECT_EQ(SplitIncreaseQuestion(t).has_value(), c.asks) << c.bestilt;
    }
    // The question writes its figures with a decimal comma, unlike ToString(2) above, which gives
    // a point. The full text is compared, so a change of wording or number format shows up here.
    EXPECT_EQ(SplitIncreaseQuestion(SplitTotals(C("10"), {C("12")})).value(),
              QStringLiteral("Endringene fører til at totalt bestilt antall øker fra 10,00 til 12,00. Vil du fortsette?"));
}

// A ticked line orders what is still undelivered, 5 - 2 = 3.00, and never less than zero: with 7
// delivered of 5 the result is 0.00, not -2. Without the tick it is 0.00 whatever is left.
TEST(PurchaseOrderToolsRules, QuantityToOrderOfASalesLine)
{
    struct TCase {
        bool ticked;
        const char *bestilt, *levert, *antall;
    } cases[] = {{true, "5", "2", "3.00"}, {true, "5", "5", "0.00"}, {true, "5", "7", "0.00"}, {false, "5", "2", "0.00"}};
    for (const TCase& c : cases)
        EXPECT_EQ(QuantityWhenTicked(c.ticked, C(c.bestilt), C(c.levert)).ToString(2), QLatin1String(c.antall)) << c.bestilt;
}

TEST(PurchaseOrderToolsRules, ChangedCellsCompareWithTheRowAbove)
{
    // Three changes of one line, newest first, then the first row of the next line.
    const QList<QVariantList> rows = {{1, 8, 12}, {1, 5, 12}, {1, 5, 10}, {2, 5, QVariant()}};
    // One set of column indexes for each row. The first row has nothing above it, so its set is
    // empty. Row 1 differs in column 1 (8 against 5), row 2 in column 2 (12 against 10). Row 3
    // differs in column 0 (1 against 2) and in column 2, where an empty value against 10 counts as
    // a change.
    const QList<QSet<int>> expected = {{}, {1}, {2}, {0, 2}};
    EXPECT_EQ(ChangedCells(rows), expected);
    // PostgreSQL array literals, which the tests below cast to numeric[] and timestamp[]. Whole
    // numbers carry no decimals, and an invalid QDate becomes NULL, so the element keeps its place
    // in the array.
    EXPECT_EQ(NumericArrayLiteral({C("3"), C("4.5")}), QStringLiteral("{3,4.5}"));
    EXPECT_EQ(DateArrayLiteral({QDate(2026, 3, 1), QDate()}), QStringLiteral("{2026-03-01,NULL}"));
}

// Adds nothing to the shared fixture; it gives the database tests a suite name of their own, since
// TEST_F names the suite after the class.
class PurchasingToolsDbTest : public PurchasingToolsTest {};

TEST_F(PurchasingToolsDbTest, PurchaseOrdersFromASalesOrderOnePerSupplierAndCurrency)
{
    // The currency belongs to the article here, so one supplier can end up with two orders: 100001
    // and 200001 stay in NOK while 100002, from the same supplier, goes to EUR.
    Sql(QStringLiteral("update Vare set Va_Vu_ID = case Va_ID when '100002' then 'EUR' when '100010' then 'SEK' else 'NOK' end"));
    // Each line is its number, the article, the quantity ordered and the quantity delivered. The
    // call below passes quantities of its own, matched to the line numbers by position: 950104 has
    // 4 left but is ordered with 1.
    SalesOrder(9501, {{950101, "100001", 5, 1}, {950102, "100002", 2, 0}, {950103, "100010", 3, 0}, {950104, "200001", 4, 0}});
    // Read before the call, because the run draws its order numbers from this counter. The three
    // new orders must then be first, first + 1 and first + 2, without gaps.
    const int first = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'BE_ID'")).toInt();
    // Lines of supplier 1 in NOK (two of them), in EUR, and of supplier 2 in SEK.
    const QString made = Mine(QStringLiteral("select string_agg(Be_Id::text || ':' || Le_Navn, ' ' order by Be_Id) "
                                             "from dbo.LagBestillingerFraOrdre('{950101,950102,950103,950104}', '{4,2,3,1}')"))
                             .toString();
    EXPECT_EQ(made, QStringLiteral("%1:Nordisk Import AS %2:Nordisk Import AS %3:Svensk Design AB")
                        .arg(first)
                        .arg(first + 1)
                        .arg(first + 2));
    EXPECT_EQ(Text(QStringLiteral(
                  "select string_agg(b.Be_Le_ID || '/' || b.Be_Vu_ID || '/' || b.Be_Vu_Kurs::numeric(8,2) || '/' || b.Be_Status || '/' "
                  "|| b.Be_Ik_Ku_Id || '/' || b.Be_Eier_Ik_Ku_Id || '/' || b.Be_Bet_Id || '/' || b.Be_Tilleggsinfo || ':' || "
                  "l.Bl_Va_Id || '=' || l.Bl_Bestilt::numeric(8,0) || '@' || l.Bl_Pris::numeric(8,2) || '#' || l.Bl_Ol_Id, ' ' "
                  "order by b.Be_ID, l.Bl_Id) from Bestilling b join Bestillingslinje l on l.Bl_Be_Id = b.Be_ID where b.Be_ID >= :F"),
                   {{QStringLiteral("F"), first}}),
              QStringLiteral("1/NOK/1.00/0/1000/1001/2/Opprettet fra ordre 9501:100001=4@120.00#950101 "
                             "1/NOK/1.00/0/1000/1001/2/Opprettet fra ordre 9501:200001=1@45.00#950104 "
                             // the EUR order has the EUR rate, not its supplier's NOK rate
                             "1/EUR/11.45/0/1000/1001/2/Opprettet fra ordre 9501:100002=2@120.00#950102 "
                             "2/SEK/98.50/0/1000/1001/2/Opprettet fra ordre 9501:100010=3@32.00#950103"));
    // Four lines, one for each sales line passed in, with both quantity columns equal and nothing
    // delivered yet.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where Bl_Ol_Id between 950101 and 950104 "
                                   "and Bl_Antall = Bl_Bestilt and Bl_Levert = 0")).toInt(),
              4);
}

TEST_F(PurchasingToolsDbTest, AFailingOrderLeavesNothingOfTheRun)
{
    SalesOrder(9511, {{951101, "100001", 5, 0}, {951102, "100010", 3, 0}});
    // Finds orders by the note the function writes, so no order number has to be known for a run
    // that failed.
    const auto orders = [this] {
        return Value(QStringLiteral("select count(*) from Bestilling where Be_Tilleggsinfo = 'Opprettet fra ordre 9511'")).toInt();
    };
    // setUp is run before the call, and "select 1" stands for a case that needs no change. The
    // first two cases break the data the order relies on (an unknown currency, the missing order
    // type 2); the last two pass quantities that are refused.
    struct TCase {
        const char* setUp;
        const char *ids, *antall, *error;
    } cases[] = {
        {"update Vare set Va_Vu_ID = 'XXX' where Va_ID = '100010'", "{951101,951102}", "{1,1}", "Klarte ikke å opprette bestillingen"},
        {"delete from Bestillingstype where Bet_Id = 2", "{951101}", "{1}", "Klarte ikke å opprette bestillingen"},
        {"select 1", "{951101,951102}", "{1,-1}", "Du kan ikke ha negativt bestillingsantall"},
        {"select 1", "{951101,951102}", "{0,0}", "Du må oppgi bestillingsantall før du kan lage bestilling"},
    };
    for (const TCase& c : cases) {
        // The change is committed before the call, so it is in force for whichever connection the
        // call runs on.
        Sql(QStringLiteral("begin"));
        Sql(QString::fromLatin1(c.setUp));
        Sql(QStringLiteral("commit"));
        EXPECT_TRUE(MineFails(QStringLiteral("select count(*) from dbo.LagBestillingerFraOrdre(cast(:I as integer[]), cast(:A as numeric[]))"),
                              {{QStringLiteral("I"), QString::fromLatin1(c.ids)}, {QStringLiteral("A"), QString::fromLatin1(c.antall)}})
                        .contains(QString::fromUtf8(c.error)))
            << c.error << " " << MineFails(QStringLiteral("select count(*) from dbo.LagBestillingerFraOrdre(cast(:I as integer[]), cast(:A as numeric[]))"),
                              {{QStringLiteral("I"), QString::fromLatin1(c.ids)}, {QStringLiteral("A"), QString::fromLatin1(c.antall)}}).toStdString();
        EXPECT_EQ(orders(), 0) << c.error;
        // Puts back what a case may have broken, so the next one fails for its own reason only.
        // "on conflict do nothing" lets the insert run also when the order type was never deleted.
        Sql(QStringLiteral("update Vare set Va_Vu_ID = 'NOK' where Va_ID = '100010'"));
        Sql(QStringLiteral("insert into Bestillingstype (Bet_Id, Bet_Navn) values (2, 'Fra ordre') on conflict do nothing"));
    }
}

// The copy starts afresh as a sent order: status 1 and a date on the order, status 1 and nothing
// delivered on the lines. A cancelled line is left out.
TEST_F(PurchasingToolsDbTest, CopyReturnsTheNewOrderWithItsLinesSent)
{
    PurchaseOrder(95201, 1, "NOK");
    PurchaseLine(9520101, 95201, "100001", 6);
    PurchaseLine(9520102, 95201, "100002", 2);
    // The last argument is the line's status, here cancelled (4). The article 100010 must be
    // absent from the copy.
    PurchaseLine(9520103, 95201, "100010", 9, 4);
    // Gives the source line values that must not follow it: the copy is expected with 0 delivered
    // and no Bl_Se_ID, although the original has 1 and 7.
    Sql(QStringLiteral("update Bestillingslinje set Bl_Levert = 1, Bl_Se_ID = 7 where Bl_Id = 9520101"));
    const int copy = Mine(QStringLiteral("select dbo.KopierBestilling(95201)")).toInt();
    // The number is needed by the queries below, so the test stops here if no copy came back.
    ASSERT_GT(copy, 0);
    EXPECT_EQ(Text(QStringLiteral("select Be_Le_ID || '/' || Be_Vu_ID || '/' || Be_Status || '/' || (Be_Dato is not null) || '/' "
                                  "|| Be_Ik_Ku_Id from Bestilling where Be_ID = :B"),
                   {{QStringLiteral("B"), copy}}),
              QStringLiteral("1/NOK/1/true/1000"));
    EXPECT_EQ(Text(QStringLiteral("select string_agg(Bl_Va_Id || '=' || Bl_Bestilt::numeric(8,0) || '/' || Bl_Levert::numeric(8,0) "
                                  "|| '/' || Bl_Status || '/' || coalesce(Bl_Se_ID::text, '-'), ' ' order by Bl_Id) "
                                  "from Bestillingslinje where Bl_Be_Id = :B"),
                   {{QStringLiteral("B"), copy}}),
              QStringLiteral("100001=6/0/1/- 100002=2/0/1/-"));
    // The original is as it was.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestillingslinje where Bl_Be_Id = 95201")).toInt(), 3);
    // An unknown order number is refused with a message naming it, rather than returning an empty
    // result.
    EXPECT_TRUE(MineFails(QStringLiteral("select dbo.KopierBestilling(95299)")).contains(QStringLiteral("Bestilling nummer 95299 finnes ikke.")));
}

// Builds a set of orders in which some may be gathered and some may not, and reads back where the
// lines ended up. Both tests expect the same placement, whether one user gathers or two do at
// once.
class CollectiveOrdersTest : public PurchasingToolsTest {
protected:
    // Supplier 1, warehouse 1000, NOK: three new orders (the oldest 95302), one sent, one
    // exported; one in EUR; supplier 2 alone.
    void Orders()
    {
        PurchaseOrder(95301, 1, "NOK", 0, "2026-02-01");
        PurchaseOrder(95302, 1, "NOK", 0, "2026-01-01");
        PurchaseOrder(95303, 1, "NOK", 0, "2026-03-01");
        // This sent order and the exported one below are older than 95302. If either were wrongly
        // taken into the group, it would become the oldest and the lines would land there.
        PurchaseOrder(95304, 1, "NOK", 1, "2025-12-01");
        PurchaseOrder(95305, 1, "NOK", 0, "2025-12-01");
        PurchaseOrder(95306, 1, "EUR", 0, "2026-01-01");
        PurchaseOrder(95307, 2, "SEK", 0, "2026-01-01");
        PurchaseOrder(95308, 2, "SEK", 0, "2026-01-02");
        int line = 9530000;
        for (int be : {95301, 95302, 95303, 95303, 95304, 95305, 95306, 95307, 95308})
            PurchaseLine(++line, be, "100001", 1);
        Sql(QStringLiteral("insert into BestillingEksportLogg (Beel_Be_ID, Beel_EksportStatus, Beel_MaalSystem) values (95305, 1, 'ERP')"));
        // An outside number on an order that is emptied and removed, to see that it moves to the
        // order its lines went to.
        Sql(QStringLiteral("insert into BestillingAlias (Beal_Be_Id, Beal_Id) values (95303, 'LEV-77')"));
    }
    QString Placement()
    {
        return Text(QStringLiteral("select string_agg(Bl_Id - 9530000 || '>' || Bl_Be_Id, ' ' order by Bl_Id) from Bestillingslinje "
                                   "where Bl_Id between 9530001 and 9530099"));
    }
    QString Left()
    {
        return Text(QStringLiteral("select string_agg(Be_ID::text, ' ' order by Be_ID) from Bestilling where Be_ID between 95301 and 95399"));
    }
};

TEST_F(CollectiveOrdersTest, OrdersOfOneSupplierWarehouseAndCurrencyGatherOnTheOldest)
{
    // Returned are the orders gathered on, not those emptied: 95302 takes the lines of 95301 and
    // 95303, and 95307 takes that of 95308.
    Orders();
    // The demo shop's own new orders gather too; these are the ones of this test.
    EXPECT_EQ(Mine(QStringLiteral("select string_agg(b::text, ' ' order by b) from dbo.LagSamlebestilling() b "
                                  "where b between 95301 and 95399")).toString(),
              QStringLiteral("95302 95307"));
    EXPECT_EQ(Placement(), QStringLiteral("1>95302 2>95302 3>95302 4>95302 5>95304 6>95305 7>95306 8>95307 9>95307"));
    // 95301, 95303 and 95308 are deleted once their lines have moved; the sent, exported and EUR
    // orders keep both their row and their line.
    EXPECT_EQ(Left(), QStringLiteral("95302 95304 95305 95306 95307"));
    EXPECT_EQ(Text(QStringLiteral("select string_agg(Beal_Id, ' ') from BestillingAlias where Beal_Be_Id = 95302")), QStringLiteral("LEV-77"));
    // Nothing is left to gather.
    EXPECT_EQ(Mine(QStringLiteral("select count(*) from dbo.LagSamlebestilling()")).toInt(), 0);
}

TEST_F(CollectiveOrdersTest, TwoUsersGatheringAtOnceNeitherLoseNorDoubleALine)
{
    Orders();
    // One list for each user, so the two callbacks never write to the same one.
    QList<int> made[2];
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("samle"), [&](const QString& conn, int i) {
        const std::unique_ptr<TDataSet> rows(new TDataSet);
        rows->SetConnectionName(conn);
        // The rows are read on the user's own connection, and those outside 95301 to 95399 are
        // skipped, as the demo shop's orders may be among them.
        rows->SetSQL(QStringLiteral("select b from dbo.LagSamlebestilling() b"));
        rows->Open();
        for (rows->First(); !rows->Eof(); rows->Next())
            if (const int be = rows->FieldByName(QStringLiteral("b"))->AsInteger(); be > 95300 && be < 95400)
                made[i] << be;
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    // Either user may come first, so both ways of joining the lists are accepted. An order
    // reported to both would make the joined list longer than two and fail.
    EXPECT_EQ(made[0] + made[1] == QList<int>({95302, 95307}) || made[1] + made[0] == QList<int>({95302, 95307}), true)
        << "one of them gathered, the other found nothing left";
    EXPECT_EQ(Placement(), QStringLiteral("1>95302 2>95302 3>95302 4>95302 5>95304 6>95305 7>95306 8>95307 9>95307"));
}

TEST_F(PurchasingToolsDbTest, SplitKeepsTheSumAndRefusesAChangedSource)
{
    PurchaseOrder(95401, 1, "NOK");
    // Gives the error text, empty when the split went through. The date array needs as many
    // elements as the quantities, so a comma in antall selects the pair, whose second date is
    // NULL. The same array serves both date arguments.
    const auto split = [](int blId, const char* bestilt, const char* antall) {
        return MineFails(QStringLiteral("select dbo.SplittBestillingslinje(:Bl, cast(:B as numeric), cast(:A as numeric[]), "
                                        "cast(:D as timestamp[]), cast(:D as timestamp[]))"),
                         {{QStringLiteral("Bl"), blId},
                          {QStringLiteral("B"), QString::fromLatin1(bestilt)},
                          {QStringLiteral("A"), QString::fromLatin1(antall)},
                          {QStringLiteral("D"), QString::fromLatin1(antall).contains(QLatin1Char(','))
                                                          ? QStringLiteral("{2026-04-01,NULL}")
                                                          : QStringLiteral("{2026-04-01}")}});
    };
    struct TCase {
        int blId;
        // seen is the ordered quantity the user had on screen. The line holds 10 in each case, so
        // 9 is taken as someone else's change. In the first case 10 - (3 + 4) leaves 3 on the
        // source; in the second, 12 leaves 0 and the source line stays.
        const char *seen, *antall, *error, *after;
    } cases[] = {
        {9540101, "10", "{3,4}", "", "10=3/0 11=3/1 12=4/1"},
        {9540201, "10", "{12}", "", "10=0/0 11=12/1"},
        {9540301, "9", "{2}", "Bestillingslinjen er endret av en annen bruker", "10=10/0"},
        {9540401, "10", "{0}", "Du må fylle ut antall", "10=10/0"},
    };
    int next = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'BL_ID'")).toInt();
    for (const TCase& c : cases) {
        PurchaseLine(c.blId, 95401, "100001", 10);
        const QString error = split(c.blId, c.seen, c.antall);
        // Needed beside the check below: every text contains the empty string, so an unexpected
        // error would pass there when none is expected.
        EXPECT_EQ(error.isEmpty(), QString::fromUtf8(c.error).isEmpty()) << error.toStdString();
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
        // The source line as "10=<ordered>/<status>", the new ones numbered from 11 by the counter.
        const QString after = Text(QStringLiteral("select string_agg(case when Bl_Id = :Bl then 10 else Bl_Id - :N + 11 end || '=' || "
                                                  "Bl_Bestilt::numeric(8,0) || '/' || Bl_Status, ' ' order by Bl_Id = :Bl desc, Bl_Id) "
                                                  "from Bestillingslinje where Bl_Id = :Bl or Bl_Id >= :N and Bl_Id < 9000000"),
                                   {{QStringLiteral("Bl"), c.blId}, {QStringLiteral("N"), next}});
        EXPECT_EQ(after, QLatin1String(c.after)) << c.blId;
        // Read again since the splits that went through used up numbers; the next case must once
        // more see its first new line as 11.
        next = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'BL_ID'")).toInt();
        Sql(QStringLiteral("delete from Bestillingslinje where Bl_Be_Id = 95401"));
    }
    // The dates of the new lines are theirs.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BestillingslinjeHist where BLH_Be_Id = 95401 and BLH_Handling = 'N' "
                                   "and BLH_ForventetInnDato = timestamp '2026-04-01'")).toInt(),
              2);
}

TEST_F(PurchasingToolsDbTest, HistoryRowsForNewChangedAndDeletedLines)
{
    PurchaseOrder(95501, 1, "NOK");
    // Links the plain user's database role to an employee, whose An_ID "TST" is what the history
    // then gives as the user.
    Sql(QStringLiteral("insert into Ansatt (An_ID, An_Navn, An_Bruker_ID) values ('TST', 'Test', :R)"), {{QStringLiteral("R"), FRole}});
    Mine(QStringLiteral("insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Pris) "
                        "values (9550101, 95501, '100001', 5, 5, 10) returning 1"));
    Mine(QStringLiteral("update Bestillingslinje set Bl_Bestilt = 8, Bl_Antall = 8 where Bl_Id = 9550101 returning 1"));
    // A note longer than the history keeps, and nothing the history shows changed.
    Mine(QStringLiteral("update Bestillingslinje set Bl_Tilleggsinfo = '0123456789ABC' where Bl_Id = 9550101 returning 1"));
    // Only the part of the note beyond ten characters and the VAT rate change here, so this update
    // adds no history row.
    Mine(QStringLiteral("update Bestillingslinje set Bl_Tilleggsinfo = '0123456789XYZ', Bl_MvaSats = 25 where Bl_Id = 9550101 returning 1"));
    Mine(QStringLiteral("delete from Bestillingslinje where Bl_Id = 9550101 returning 1"));
    // Five statements, four rows: N for the new line with 5, E for the change to 8, E for the
    // first note cut to ten characters, and S for the deletion with the last values.
    EXPECT_EQ(Text(QStringLiteral("select string_agg(BLH_Handling || ':' || BLH_Bestilt::numeric(8,0) || ':' || coalesce(BLHTilleggsinfo, '-') "
                                  "|| ':' || BLH_Bruker, ' ' order by BLH_ID) from BestillingslinjeHist where BLH_Bl_Id = 9550101")),
              QStringLiteral("N:5:-:TST E:8:-:TST E:8:0123456789:TST S:8:0123456789:TST"));
    // Users read the history but do not write it.
    EXPECT_FALSE(MineFails(QStringLiteral("insert into BestillingslinjeHist (BLH_Bl_Id, BLH_Handling) values (1, 'N') returning 1")).isEmpty());
}

} // namespace
