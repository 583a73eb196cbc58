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

class ArticleStockTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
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
        return Value(QStringLiteral("select Bh_Antall from Beholdning where Bh_Va_Id = :V and Bh_Ik_Ku_Id = :K"),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}, {QStringLiteral("K"), ik}});
    }
    int Adjustments() { return Value(QStringLiteral("select count(*) from Lagerjustering")).toInt(); }
};

TEST_F(ArticleStockTest, OrderPointFormula)
{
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
        const QVariant v = TDataSet::SelectValue(
            Conn(), QStringLiteral("select dbo.VareBestillingspunkt(cast(:L as numeric), cast(:M as numeric), cast(:N as numeric), "
                                   "cast(:O as numeric), cast(:C as numeric), :T, :S)"),
            {{QStringLiteral("L"), c.last}, {QStringLiteral("M"), c.minLager}, {QStringLiteral("N"), c.level},
             {QStringLiteral("O"), c.offer}, {QStringLiteral("C"), c.customer}, {QStringLiteral("T"), c.type},
             {QStringLiteral("S"), c.storeType}});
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
    ASSERT_EQ(q.RecordCount(), 2) << "the hidden department is left out";
    const auto f = [&q](const char* name) { return q.FieldByName(QString::fromLatin1(name))->AsFloat(); };
    q.First();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Avdeling"))->AsString(), QStringLiteral("Butikk Nord"));
    EXPECT_EQ(f("Beholdning"), 7) << "less the real-time sales";
    EXPECT_EQ(f("DisponibelBeholdning"), 4) << "10 - (2 + 3 + 1)";
    EXPECT_EQ(f("IAar"), 43);
    EXPECT_EQ(f("IFjor"), 55);
    EXPECT_EQ(f("IOrdre"), -3) << "showroom larger than reserved";
    EXPECT_EQ(f("Bestillingspunkt"), 5) << "3 x 1.5 rounded";
    EXPECT_EQ(f("Short"), 0);
    q.Next();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Avdeling"))->AsString(), QStringLiteral("Lager Sør")) << "address without a store name";
    EXPECT_EQ(f("Bestillingspunkt"), 12) << "the last distribution's order point";
    EXPECT_EQ(f("Short"), 1);
}

TEST_F(ArticleStockTest, AdjustedQuantityGuard)
{
    const struct {
        double quantity;
        TJustertAntallSjekk expected;
    } cases[] = {
        {1000000, TJustertAntallSjekk::Ok},
        {-1000000.4, TJustertAntallSjekk::Ok},
        {1000001, TJustertAntallSjekk::VeldigStort},
        {-1500000, TJustertAntallSjekk::VeldigStort},
        {7012345000001, TJustertAntallSjekk::ForStort},
        {0, TJustertAntallSjekk::Ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.quantity);
        EXPECT_EQ(SjekkJustertAntall(c.quantity), c.expected);
    }
    EXPECT_EQ(JustertAntallMelding(TJustertAntallSjekk::VeldigStort, {990001, QStringLiteral("LJ1"), 0, -1500000, {}}),
              QStringLiteral("Justert antall for varenr LJ1 er veldig stort, er du sikker på at -1500000 er riktig antall? "));
}

TEST_F(ArticleStockTest, AdjustmentSetsTheStockAndRecordsTheLines)
{
    const QVector<TLagerjusteringLinje> lines = {{990001, QStringLiteral("LJ1"), 10, 0, QStringLiteral("Telt 'på nytt'")},
                                                 {990002, QStringLiteral("LJ2"), 0, 4.5, {}}};
    const TLagerjusteringResultat r = LagLagerjustering(Conn(), lines, {});
    EXPECT_GT(r.Lj_Id, 0);
    EXPECT_EQ(Stock("LJ1", 990001).toDouble(), 0) << "a quantity of 0 is not skipped";
    EXPECT_EQ(Stock("LJ2", 990002).toDouble(), 4.5) << "a new stock row";
    EXPECT_EQ(Value(QStringLiteral("select Ljl_Kommentar from LagerjusteringLinje where Ljl_Lj_Id = :L and Ljl_Va_Id = 'LJ1'"),
                    {{QStringLiteral("L"), r.Lj_Id}})
                  .toString(),
              QStringLiteral("Telt 'på nytt'"));
    EXPECT_EQ(Value(QStringLiteral("select Ljl_FraAntall from LagerjusteringLinje where Ljl_Lj_Id = :L and Ljl_Va_Id = 'LJ1'"),
                    {{QStringLiteral("L"), r.Lj_Id}})
                  .toDouble(),
              10);
}

TEST_F(ArticleStockTest, LinesAreSentInBatchesOf43)
{
    for (int n : {86, 87}) {
        SCOPED_TRACE(n);
        QVector<TLagerjusteringLinje> lines;
        for (int i = 0; i < n; ++i)
            lines.append({990001 + i % 2, i < n / 2 ? QStringLiteral("LJ1") : QStringLiteral("LJ2"), 0, i, {}});
        const TLagerjusteringResultat r = LagLagerjustering(Conn(), lines, {});
        EXPECT_EQ(r.Batcher, (n + 42) / 43);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from LagerjusteringLinje where Ljl_Lj_Id = :L"), {{QStringLiteral("L"), r.Lj_Id}})
                      .toInt(),
                  n);
        EXPECT_EQ(Stock("LJ2", 990002).toDouble(), n % 2 == 0 ? n - 1 : n - 2)
            << "the last line of a department and article wins";
    }
}

TEST_F(ArticleStockTest, RefusedOrFailingAdjustmentsChangeNothing)
{
    const int before = Adjustments();
    // A scanned barcode in the quantity: the reading stops and no line reaches the database.
    int asked = 0;
    const TLagerjusteringResultat scanned = LagLagerjustering(
        Conn(), {{990001, QStringLiteral("LJ1"), 10, 2, {}}, {990002, QStringLiteral("LJ1"), 3, 7012345000001.0, {}}},
        [&asked](TJustertAntallSjekk s, const TLagerjusteringLinje&) {
            ++asked;
            EXPECT_EQ(s, TJustertAntallSjekk::ForStort);
            return false;
        });
    EXPECT_TRUE(scanned.Avbrutt);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(scanned.Lj_Id, 0);
    // Answering No to a very large quantity.
    LagLagerjustering(Conn(), {{990001, QStringLiteral("LJ1"), 10, -1500000, {}}},
                      [](TJustertAntallSjekk, const TLagerjusteringLinje&) { return false; });
    EXPECT_EQ(Stock("LJ1", 990001).toDouble(), 10);
    EXPECT_EQ(Adjustments(), before);

    // A line without a quantity or with an unknown article refuses the whole adjustment.
    const QVector<TLagerjusteringLinje> faulty[] = {
        {{990001, QStringLiteral("LJ1"), 10, 1, {}}, {990002, QStringLiteral("LJ1"), 3, {}, {}}},
        {{990001, QStringLiteral("LJ1"), 10, 1, {}}, {990002, QStringLiteral("FINNESIKKE"), 3, 1, {}}},
        {{990001, QStringLiteral("LJ1"), 10, 1, {}}, {0, QStringLiteral("LJ1"), 3, 1, {}}},
    };
    for (const auto& lines : faulty) {
        EXPECT_THROW(LagLagerjustering(Conn(), lines, {}), EDatabaseError);
        EXPECT_EQ(Stock("LJ1", 990001).toDouble(), 10);
        EXPECT_EQ(Adjustments(), before);
    }
}

} // namespace
