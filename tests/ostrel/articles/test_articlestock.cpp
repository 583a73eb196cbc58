// Stock per department with its order point, and manual stock adjustments, as a plain user on
// the demo database.
#include "ostrel/articles/lagerjustering.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"

#include <gtest/gtest.h>

using namespace ostrel::articles;

namespace {

// Runs SQL functions and the stock adjustment code against rows seeded for each test, then
// compares list columns, table contents and return values with figures worked out by hand. The
// seeded rows are shared by the tests, so an expected number can usually be traced back to them.
// The list tests open a dataset on a table function and read the current row, while the adjustment
// tests pass lines to LagLagerjustering and read the tables afterwards. Several tests run tables
// of cases against the same database state, so a case either clears what the one before it left or
// deliberately builds on it.
class ArticleStockTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Department 990001 has 10 of LJ1 and two real-time sales rows that add up to 3.
        // Department 990002 is the one with a last distribution, and 990003 has Ik_Properties 4,
        // which keeps it out of the stock list. LJ2 has no stock row at all, so an adjustment of
        // it must create one. The statistics years are taken from the clock, so this year and last
        // year stay right whenever the test runs.
        Sql(QStringLiteral(R"(
            insert into Kunde (Ku_ID, Ku_Adresse1) values (990001, 'Lager Nord'), (990002, 'Lager Sør'), (990003, 'Skjult');
            insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Butikknavn, Ik_Sortering, Ik_FaktorForLagernivaa, Ik_Properties)
              values (990001, 901, 'Butikk Nord', 1, 1.5, 0), (990002, 902, null, 2, 2, 0), (990003, 903, 'Skjult', 0, 1, 4);
            insert into Vare (Va_ID, Va_Navn, Va_MinLager, Va_Varetype) values ('LJ1', 'Lampe', 3, 0), ('LJ2', 'Skjerm', 1, 0);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall, Bh_I_Ordre, Bh_Blokkert, Bh_VisningslagerAntall)
              values ('LJ1', 990001, 10, 2, 1, 5), ('LJ1', 990002, 3, 0, 0, 0), ('LJ1', 990003, 7, 0, 0, 0);
            insert into SisteDistribusjon (Sd_Ik_Ku_Id, Sd_Va_Id, Sd_BestPkt) values (990002, 'LJ1', 12);
            insert into OstrelPosSanntidSalg (Varenr, avdnr, antall) values ('LJ1', 901, 2), ('LJ1', 901, 1);
            insert into Varestatistikk2 (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Antall)
              values ('LJ1', 990001, extract(year from localtimestamp), 40), ('LJ1', 990001, extract(year from localtimestamp) - 1, 55);)"));
    }
    static QString Conn() { return ostrel::db::kMainConnection; }
    QVariant Stock(const char* va, int ik)
    {
        // Reads the table itself, so real-time sales are not taken off: LJ1 in 990001 gives 10
        // here where the stock list says 7.
        return Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = :V and Bh_Ik_Ku_Id = :K"),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}, {QStringLiteral("K"), ik}});
    }
    // Counts the adjustments in the whole table, so it is meant for comparing before and after,
    // not for an absolute number.
    int Adjustments() { return Value(QStringLiteral("select count(*) from Lagerjustering")).toInt(); }
};

TEST_F(ArticleStockTest, OrderPointFormula)
{
    // An empty QVariant stands for a missing value. A missing offer or customer factor counts as
    // 1: 3 x 1.5 alone gives 4.5 and so 5. With all factors present, 4 x 2 x 1.5 x 0.5 gives 6. A
    // last distribution of 12 overrides the product altogether.
    struct Case {
        const char* name;
        QVariant last, minLager, level, offer, customer;
        int type, storeType;
        QVariant expected;
    } cases[] = {
        {"last distribution wins", 12, 3, 2, 1, 1, 0, 0, 12},
        {"minimum stock times level", {}, 3, 1.5, {}, {}, 0, 0, 5},   // 4.5 rounds away from zero
        {"all factors", {}, 4, 2, 1.5, 0.5, 0, 0, 6},
        {"type 1 kept in stores of type 0", {}, 4, 1, 1, 1, 1, 0, 4},
        {"type 1 not kept elsewhere", {}, 4, 1, 1, 1, 1, 3, 0},
        {"type 0 kept everywhere", {}, 4, 1, 1, 1, 0, 3, 4},
        {"no minimum stock", {}, {}, 2, 1, 1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The casts give the parameters a numeric type even when the bound value is null.
        const QVariant v = TDataSet::SelectValue(
            Conn(), QStringLiteral("select dbo.VareBestillingspunkt(cast(:L as numeric), cast(:M as numeric), cast(:N as numeric), "
                                   "cast(:O as numeric), cast(:C as numeric), :T, :S)"),
            {{QStringLiteral("L"), c.last}, {QStringLiteral("M"), c.minLager}, {QStringLiteral("N"), c.level},
             {QStringLiteral("O"), c.offer}, {QStringLiteral("C"), c.customer}, {QStringLiteral("T"), c.type},
             {QStringLiteral("S"), c.storeType}});
        // Both sides are compared as doubles, so a null result would read as 0.
        EXPECT_DOUBLE_EQ(v.toDouble(), c.expected.toDouble());
    }
}

TEST_F(ArticleStockTest, StockPerDepartment)
{
    TDataSet q(nullptr);
    q.SetConnectionName(Conn());
    q.SetSQL(QStringLiteral("select * from dbo.VareBeholdningListe(:Va_ID)"));
    q.ParamByName(QStringLiteral("Va_ID")).SetValue(QStringLiteral("LJ1"));
    q.Open();
    // The checks below read the rows by position, so the test stops here if the count is wrong.
    ASSERT_EQ(q.RecordCount(), 2) << "the hidden department is left out";
    // Holds the dataset by reference and reads its current row, so the same call gives the next
    // department's figure after q.Next().
    const auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsFloat(); };
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Avdeling"))->AsString(), QStringLiteral("Butikk Nord"));
    EXPECT_EQ(f("Beholdning"), 7) << "less the real-time sales";
    // The terms are 2 in order, 3 sold in real time and 1 blocked. The 5 in the showroom are not
    // taken off.
    EXPECT_EQ(f("DisponibelBeholdning"), 4) << "10 - (2 + 3 + 1)";
    // The 40 in this year's statistics plus the 3 real-time sales; last year's 55 is left as it
    // is.
    EXPECT_EQ(f("IAar"), 43);
    EXPECT_EQ(f("IFjor"), 55);
    // 2 in order less 5 in the showroom, and the result is not cut off at 0.
    EXPECT_EQ(f("IOrdre"), -3) << "showroom larger than reserved";
    EXPECT_EQ(f("Bestillingspunkt"), 5) << "3 x 1.5 rounded";
    // The order point 5 is measured against the stored stock of 10, not against the 4 available,
    // which would have made this 1.
    EXPECT_EQ(f("Short"), 0);
    q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Avdeling"))->AsString(), QStringLiteral("Lager Sør")) << "address without a store name";
    EXPECT_EQ(f("Bestillingspunkt"), 12) << "the last distribution's order point";
    // The stored stock of 3 is below the order point of 12.
    EXPECT_EQ(f("Short"), 1);
}

// The order point of a department without a last distribution is raised by running offers'
// max-stock factors and by the department's customer-article rules; the list also shows the
// lowest price of the offers running now.
TEST_F(ArticleStockTest, OffersAndCustomerRulesInTheStockList)
{
    // The offer and its max-stock period have separate end dates, so one can be over while the
    // other still runs. A negative day count puts an end date in the past. The text ends in a
    // semicolon, so further SQL can be appended directly.
    const char* offer = R"(
        insert into Pristilbud (Pr_Id, Pr_FraDato, Pr_TilDato, Pr_MaksLagerFaktorFraDato, Pr_MaksLagerFaktorTilDato,
                                Pr_Permanent, Pr_BrukKampanjeKode, Pr_Type, Pr_Pst_ID)
          values (%1, localtimestamp - interval '1 day', localtimestamp + interval '%2 day',
                  localtimestamp - interval '1 day', localtimestamp + interval '%3 day', %4, %5, %6, %7);
        insert into Pristilbudlinje (Pl_Pr_Id, Pl_Va_Id, Pl_Pris, PL_MakslagerFaktor) values (%1, 'LJ1', %8, %9);
        insert into PristilbudInternkunde (Pb_Pr_ID, Pb_Ik_Ku_ID) values (%1, %10);)";
    // id, days the offer runs, days its max-stock period runs, permanent, campaign code, type,
    // status, price, factor, department
    const auto tilbud = [offer](int id, int days, int factorDays, int permanent, int code, int type, int status, const char* price,
                                const char* factor, int ik) {
        // QString::arg fills the lowest-numbered marker left, so the order of these calls must
        // follow %1 to %10. The first call replaces each %1 but leaves %10 alone, because
        // two-digit markers are read whole. Price and factor are passed as text so that a case can
        // write null.
        return QString::fromLatin1(offer).arg(id).arg(days).arg(factorDays).arg(permanent).arg(code).arg(type).arg(status)
            .arg(QString::fromLatin1(price), QString::fromLatin1(factor)).arg(ik);
    };
    const auto regel = [](const char* factor, int fromDays, int toDays) {
        // There is no semicolon at the end, so a case that joins two rules has to put one between
        // them.
        return QStringLiteral("insert into KundeVare (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID, Kv_FraDato, Kv_TilDato, Kv_Faktor) "
                              "values ('IN2', 'LJ1', 990001, localtimestamp + interval '%1 day', localtimestamp + interval '%2 day', %3)")
            .arg(fromDays).arg(toDays).arg(QString::fromLatin1(factor));
    };
    // Factor 2 gives 3 x 1.5 x 2 = 9, factor 3 gives 13.5 and so 14, and an offer of 2 with a rule
    // of 0.5 gives 4.5 and so 5. Of several offers or rules the largest factor counts, not their
    // product. Price and order point are decided separately: a permanent offer raises the order
    // point without showing a price, and an offer whose max-stock period is over shows its price
    // without raising anything.
    const struct {
        const char* name;
        QString setup;
        double orderPoint; // 3 x level 1.5 x offer x customer, rounded
        QVariant price;
        QVariant status;
    } cases[] = {
        {"nothing raises it", {}, 5, {}, {}},
        {"a running offer of the department", tilbud(99001, 5, 5, 0, 0, 1, 1, "49.5", "2", 990001), 9, 49.5, 1},
        {"the largest factor of two offers", tilbud(99001, 5, 5, 0, 0, 1, 3, "49.5", "2", 990001) + tilbud(99002, 5, 5, 0, 0, 1, 2, "39", "3", 990001),
         14, 39.0, 2},
        {"an offer of another department", tilbud(99001, 5, 5, 0, 0, 1, 1, "49.5", "2", 990002), 5, {}, {}},
        {"a campaign-code offer", tilbud(99001, 5, 5, 0, 1, 1, 1, "49.5", "2", 990001), 5, {}, {}},
        {"the max-stock period is over", tilbud(99001, 5, -1, 0, 0, 1, 1, "49.5", "2", 990001), 5, 49.5, 1},
        {"an offer without a factor", tilbud(99001, 5, 5, 0, 0, 1, 1, "49.5", "null", 990001), 5, 49.5, 1},
        {"a permanent offer has no offer price", tilbud(99001, 5, 5, 1, 0, 1, 1, "49.5", "2", 990001), 9, {}, {}},
        {"an offer of type 5 has no offer price", tilbud(99001, 5, 5, 0, 0, 5, 1, "49.5", "1", 990001), 5, {}, {}},
        {"an offer that has ended", tilbud(99001, -1, 5, 0, 0, 1, 1, "49.5", "1", 990001), 5, {}, {}},
        {"a customer-article rule running now", regel("2", -1, 5), 9, {}, {}},
        {"the largest of two rules", regel("2", -1, 5) + QStringLiteral(";") + regel("0.5", -2, 5), 9, {}, {}},
        {"a rule that has ended", regel("2", -5, -1), 5, {}, {}},
        {"offer and rule together", tilbud(99001, 5, 5, 0, 0, 1, 1, "49.5", "2", 990001) + regel("0.5", -1, 5), 5, 49.5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse the same offer ids and the same article, so the previous case's offers
        // and rules have to go before the next setup.
        Sql(QStringLiteral("delete from Pristilbud where Pr_Id in (99001, 99002); delete from KundeVare where Kv_Va_ID = 'LJ1'"));
        if (!c.setup.isEmpty())
            Sql(c.setup);
        TDataSet q(nullptr);
        q.SetConnectionName(Conn());
        q.SetSQL(QStringLiteral("select * from dbo.VareBeholdningListe(:Va_ID)"));
        q.ParamByName(QStringLiteral("Va_ID")).SetValue(QStringLiteral("LJ1"));
        q.Open();
        // The fields below come from the current row, so the department must be found first;
        // finding it by id makes the test independent of the row order.
        ASSERT_TRUE(q.Locate(QStringLiteral("Bh_Ik_Ku_Id"), 990001));
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Bestillingspunkt"))->AsFloat(), c.orderPoint);
        // The 10 is the stored stock, not the 7 left after real-time sales: with an order point of
        // 9 the department is not short, with 14 it is.
        EXPECT_EQ(q.FieldByName(QStringLiteral("Short"))->AsFloat(), 10 < c.orderPoint ? 1 : 0);
        const QVariant price = q.FieldByName(QStringLiteral("Tilbudspris"))->Value();
        EXPECT_EQ(price.isNull(), c.price.isNull());
        if (!c.price.isNull()) {
            EXPECT_DOUBLE_EQ(price.toDouble(), c.price.toDouble());
        }
        // A missing status reads as 0 on both sides.
        EXPECT_EQ(q.FieldByName(QStringLiteral("pr_pst_id"))->Value().toInt(), c.status.toInt());
        // This department keeps 12 in each case, also in the one where the offer with factor 2 is
        // its own.
        ASSERT_TRUE(q.Locate(QStringLiteral("Bh_Ik_Ku_Id"), 990002));
        EXPECT_DOUBLE_EQ(q.FieldByName(QStringLiteral("Bestillingspunkt"))->AsFloat(), 12) << "the last distribution decides";
    }
}

// Writing a department's minimum and maximum stock back: a rule is made when missing, both
// emptied removes it.
TEST_F(ArticleStockTest, TheDistributionRuleFollowsMinimumAndMaximum)
{
    const auto set = [this](const QVariant& factor, const QVariant& minLager, const QVariant& maksLager) {
        Value(QStringLiteral("select dbo.SettDistribusjonsregel(990001, 'LJ1', cast(:F as numeric), cast(:Mi as numeric), cast(:Ma as numeric))"),
              {{QStringLiteral("F"), factor}, {QStringLiteral("Mi"), minLager}, {QStringLiteral("Ma"), maksLager}});
    };
    // The aggregates return one row even when there is no rule, and format writes null as nothing.
    // A removed rule therefore reads 0/// and an emptied minimum leaves a gap between two slashes.
    const auto rule = [this] {
        return Value(QStringLiteral("select format('%s/%s/%s/%s', count(*), min(Dr_Faktor), min(Dr_MinLager), min(Dr_MaksLager)) "
                                    "from Distribusjonsregel where Dr_Ik_Ku_Id = 990001 and Dr_Va_Id = 'LJ1'"))
            .toString();
    };
    // The cases run in order, each on the rule the previous one left. The first has no factor and
    // stores 0. The second passes 3, but the rule exists and keeps its 0. The fourth removes the
    // rule, so the fifth makes a new one and its factor 2 is stored.
    const struct {
        const char* name;
        QVariant factor, minLager, maksLager;
        const char* expected; // rows/factor/min/max
    } cases[] = {
        {"only the minimum on a department without a rule", {}, 4, {}, "1/0/4/"},
        {"the maximum added, the factor kept", 3, 4, 9, "1/0/4/9"},
        {"the minimum emptied keeps the rule", 0, {}, 9, "1/0//9"},
        {"both emptied remove it", 0, {}, {}, "0///"},
        {"a new rule takes the row's factor", 2, 1, 2, "1/2/1/2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set(c.factor, c.minLager, c.maksLager);
        EXPECT_EQ(rule(), QString::fromLatin1(c.expected));
    }
}

// The purchase-order lines still to come, with the status of their shipments: the line's own and
// those of its purchase order.
TEST_F(ArticleStockTest, OpenPurchaseOrderLinesWithTheirShipments)
{
    Sql(QStringLiteral(R"(
        insert into SendingStatus (Ses_Id, Ses_Navn) values (99001, 'Lastet'), (99002, 'Ankommet');
        insert into Bestilling (Be_ID, Be_Status, Be_Ik_Ku_Id, Be_Eier_Ik_Ku_Id) values
          (99001, 1, 990002, 990001), (99002, 1, 990001, 990001), (99003, 1, 990001, 990001), (99004, 3, 990001, 990001);
        insert into Sending (Se_ID, Se_ETA, Se_Be_ID, Se_Ses_Id) values
          (99001, '2027-01-10', null, 99001),
          (99002, '2027-01-10', 99002, 99001), (99003, '2027-01-12', 99002, 99002);
        insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert, Bl_Status, Bl_ForventetInnDato, Bl_Se_ID) values
          (99001, 99001, 'LJ1', 10, 4, 1, '2027-01-10', 99001),
          (99002, 99002, 'LJ1', 5, 0, 1, '2027-01-12', null),
          (99003, 99003, 'LJ1', 3, 0, 1, '2027-01-14', null),
          (99004, 99003, 'LJ1', 3, 3, 1, '2027-01-14', null),
          (99005, 99003, 'LJ1', 3, 0, 3, '2027-01-14', null),
          (99006, 99004, 'LJ1', 3, 0, 1, '2027-01-14', null);)"));
    TDataSet q(nullptr);
    q.SetConnectionName(Conn());
    q.SetSQL(QStringLiteral("select * from dbo.VareBestillingListe(:Va_ID)"));
    q.ParamByName(QStringLiteral("Va_ID")).SetValue(QStringLiteral("LJ1"));
    q.Open();
    // What is to come is ordered less delivered, 10 - 4 = 6 for the first line. Differing shipment
    // statuses read "Flere" and no shipment reads "?", which still counts as a unique date. The
    // department texts are number, two spaces and the address, even for 901, which has a store
    // name.
    const struct {
        int line;
        double toCome;
        const char* status;
        bool uniqueEta;
        const char* owner;
        const char* to;
    } expected[] = {
        {99001, 6, "Lastet", true, "901  Lager Nord", "902  Lager Sør"},
        {99002, 5, "Flere", false, "901  Lager Nord", "901  Lager Nord"},
        {99003, 3, "?", true, "901  Lager Nord", "901  Lager Nord"},
    };
    ASSERT_EQ(q.RecordCount(), 3) << "delivered, closed lines and closed orders are left out";
    q.First();
    // Rows are matched by position, so the function must return them in this order; line ids and
    // expected dates both rise from row to row.
    for (const auto& e : expected) {
        SCOPED_TRACE(e.line);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Bl_Id"))->AsInteger(), e.line);
        EXPECT_EQ(q.FieldByName(QStringLiteral("I bestilling"))->AsFloat(), e.toCome);
        EXPECT_EQ(q.FieldByName(QStringLiteral("Se_StatusTekst"))->AsString(), QString::fromUtf8(e.status));
        EXPECT_EQ(q.FieldByName(QStringLiteral("UniqueETA"))->Value().toBool(), e.uniqueEta);
        EXPECT_EQ(q.FieldByName(QStringLiteral("EierAvdNrOgNavn"))->AsString(), QString::fromUtf8(e.owner));
        EXPECT_EQ(q.FieldByName(QStringLiteral("TilAvdNrOgNavn"))->AsString(), QString::fromUtf8(e.to));
        q.Next();
    }
    // Shipment 99001 has no order of its own in the table, yet it is listed under 99001, the order
    // of the line that points to it. The order without shipments adds no row.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Se_Be_Id || ':' || Se_Id, ',') from dbo.VareBestillingSendinger('LJ1')")).toString(),
              QStringLiteral("99001:99001,99002:99002,99002:99003"));
}

TEST_F(ArticleStockTest, AdjustedQuantityGuard)
{
    // Quantities are exact: 1100000.1 is nine characters, no scanned barcode (as a double it
    // was written 1100000.1000000001 and refused).
    const struct {
        // Kept as text so that the value reaches TCurrency::Parse without passing through a
        // double. The limit of one million holds for both signs, and a fraction of 0.4 beyond it
        // is still accepted.
        const char* quantity;
        TJustertAntallSjekk expected;
    } cases[] = {
        {"1000000", TJustertAntallSjekk::Ok},
        {"-1000000.4", TJustertAntallSjekk::Ok},
        {"1000001", TJustertAntallSjekk::VeldigStort},
        {"-1500000", TJustertAntallSjekk::VeldigStort},
        {"1100000.1", TJustertAntallSjekk::VeldigStort},
        {"7012345000001", TJustertAntallSjekk::ForStort},
        {"0", TJustertAntallSjekk::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(SjekkJustertAntall(TCurrency::Parse(QString::fromLatin1(c.quantity))), c.expected);
    }
    // The message quotes the new quantity, not the one before it, with a decimal point. The space
    // at the end is part of the text.
    EXPECT_EQ(JustertAntallMelding(TJustertAntallSjekk::VeldigStort,
                                   {990001, QStringLiteral("LJ1"), TCurrency(0), TCurrency::Parse(QStringLiteral("1234567.89")), {}}),
              QStringLiteral("Justert antall for varenr LJ1 er veldig stort, er du sikker på at 1234567.89 er riktig antall? "));
}

TEST_F(ArticleStockTest, AdjustmentSetsTheStockAndRecordsTheLines)
{
    // A line holds department, article, quantity before, quantity after and comment. The first
    // counts down to 0 and has apostrophes in its comment, which must come back unchanged; the
    // second is for an article with no stock row.
    const QVector<TLagerjusteringLinje> lines = {{990001, QStringLiteral("LJ1"), TCurrency(10), TCurrency(0), QStringLiteral("Telt 'på nytt'")},
                                                 {990002, QStringLiteral("LJ2"), TCurrency(0), TCurrency::Parse(QStringLiteral("4.5")), {}}};
    // No callback is given, as neither quantity is large enough to raise a question.
    const TLagerjusteringResultat r = LagLagerjustering(Conn(), lines, {});
    EXPECT_GT(r.Lj_Id, 0);
    EXPECT_EQ(Stock("LJ1", 990001).toDouble(), 0) << "a quantity of 0 is not skipped";
    EXPECT_EQ(Stock("LJ2", 990002).toDouble(), 4.5) << "a new stock row";
    EXPECT_EQ(Value(QStringLiteral("select Ljl_Kommentar from LagerjusteringLinje where Ljl_Lj_Id = :L and Ljl_Va_Id = 'LJ1'"),
                    {{QStringLiteral("L"), r.Lj_Id}})
                  .toString(),
              QStringLiteral("Telt 'på nytt'"));
    // The quantity before the adjustment is kept on the line, although the stock row itself now
    // says 0.
    EXPECT_EQ(Value(QStringLiteral("select Ljl_FraAntall from LagerjusteringLinje where Ljl_Lj_Id = :L and Ljl_Va_Id = 'LJ1'"),
                    {{QStringLiteral("L"), r.Lj_Id}})
                  .toDouble(),
              10);
}

TEST_F(ArticleStockTest, LinesAreSentInBatchesOf43)
{
    // 86 lines fill two batches exactly, and 87 need a third for a single line.
    for (int n : {86, 87}) {
        SCOPED_TRACE(n);
        QVector<TLagerjusteringLinje> lines;
        // Departments alternate by line, the first half is LJ1 and the rest LJ2, and each new
        // quantity is the line's index. The same department and article thus recur both within a
        // batch and across batches.
        for (int i = 0; i < n; ++i)
            lines.append({990001 + i % 2, i < n / 2 ? QStringLiteral("LJ1") : QStringLiteral("LJ2"), TCurrency(0), TCurrency(i), {}});
        const TLagerjusteringResultat r = LagLagerjustering(Conn(), lines, {});
        // Rounds up in whole numbers: (86 + 42) / 43 = 2 and (87 + 42) / 43 = 3.
        EXPECT_EQ(r.Batcher, (n + 42) / 43);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from LagerjusteringLinje where Ljl_Lj_Id = :L"), {{QStringLiteral("L"), r.Lj_Id}})
                      .toInt(),
                  n);
        // Department 990002 gets the odd indexes. With 86 lines the last odd one is 85, n - 1;
        // with 87 the last line is 86 and even, so it is again 85, n - 2.
        EXPECT_EQ(Stock("LJ2", 990002).toDouble(), n % 2 == 0 ? n - 1 : n - 2)
            << "the last line of a department and article wins";
    }
}

TEST_F(ArticleStockTest, RefusedOrFailingAdjustmentsChangeNothing)
{
    const int before = Adjustments();
    // A scanned barcode in the quantity: the reading stops and no line reaches the database.
    int asked = 0;
    // The first line is valid and stands before the barcode, so this also shows that a line
    // already accepted is not written when a later one stops the reading.
    const TLagerjusteringResultat scanned = LagLagerjustering(
        Conn(), {{990001, QStringLiteral("LJ1"), 10, 2, {}}, {990002, QStringLiteral("LJ1"), 3, TCurrency::Parse(QStringLiteral("7012345000001")), {}}},
        [&asked](TJustertAntallSjekk s, const TLagerjusteringLinje&) {
            // The callback is asked about the barcode line alone, and returning false ends the
            // adjustment.
            ++asked;
            EXPECT_EQ(s, TJustertAntallSjekk::ForStort);
            return false;
        });
    EXPECT_TRUE(scanned.Avbrutt);
    EXPECT_EQ(asked, 1);
    // No adjustment was made, so there is no id to return.
    EXPECT_EQ(scanned.Lj_Id, 0);
    // Answering No to a very large quantity.
    LagLagerjustering(Conn(), {{990001, QStringLiteral("LJ1"), 10, -1500000, {}}},
                      [](TJustertAntallSjekk, const TLagerjusteringLinje&) { return false; });
    // Covers both refused calls above, which would have set this stock to 2 and to -1500000.
    EXPECT_EQ(Stock("LJ1", 990001).toDouble(), 10);
    EXPECT_EQ(Adjustments(), before);

    // A line without a quantity or with an unknown article refuses the whole adjustment.
    const QVector<TLagerjusteringLinje> faulty[] = {
        {{990001, QStringLiteral("LJ1"), 10, 1, {}}, {990002, QStringLiteral("LJ1"), 3, {}, {}}},
        {{990001, QStringLiteral("LJ1"), 10, 1, {}}, {990002, QStringLiteral("FINNESIKKE"), 3, 1, {}}},
        {{990001, QStringLiteral("LJ1"), 10, 1, {}}, {0, QStringLiteral("LJ1"), 3, 1, {}}},
    };
    // In each set the first line is valid and would set the stock to 1, and the second is at
    // fault: no quantity, an unknown article, or department 0.
    for (const auto& lines : faulty) {
        EXPECT_THROW(LagLagerjustering(Conn(), lines, {}), EDatabaseError);
        // Still 10, so the valid first line has not taken effect either.
        EXPECT_EQ(Stock("LJ1", 990001).toDouble(), 10);
        // The adjustment record must not be left behind without its lines.
        EXPECT_EQ(Adjustments(), before);
    }
}

} // namespace
