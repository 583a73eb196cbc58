// The size and colour matrix of an order as a plain user: its load from the order's lines, its
// save as a table of cases (new, changed and cleared cells, removed rows, an article the matrix
// cannot show, the miscellaneous article) and its save beside a second session.
#include "ostrel/orders/ordrematrise.h"
#include "ostrel/orders/ordrelaas.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

using namespace ostrel::orders;

namespace {

const QString kConn = ostrel::db::kMainConnection;
const QString kAnnen = QStringLiteral("annen");
// The order's lines before every case.
const QString kLinjer = QStringLiteral(R"(
insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris) values
              (60001, 600, 'TS-R-S', 'T-skjorte rød S', 2, 0, 150), (60002, 600, 'TS-B-M', 'T-skjorte blå M', 3, 1, 150),
              (60003, 600, 'TS-B-X', 'T-skjorte blå', 5, 0, 150), (60004, 600, 'DIV', 'Frakt', 1, 1, 99);)");

// Every test starts from order 600 with four lines in kLinjer, of which only TS-R-S and TS-B-M
// have both a colour and a size and can show in the matrix.
class OrderMatrixTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Group 900: colours red and blue, sizes S, M, L (L sorts last although its id is
        // lowest). TS-B-X has a colour but no size; DIV is the miscellaneous article.
        Sql(QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn) values (901, 'Farge'), (902, 'Str');
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_Sortering) values
              (9011, 901, 'Rød', 1), (9012, 901, 'Blå', 2), (9023, 902, 'S', 1), (9022, 902, 'M', 2), (9021, 902, 'L', 3);
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (900, 'Tekstil');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (900, 901, 0), (900, 902, 1);
            insert into Produkt (P_Id, P_Navn, P_Agr_Id) values ('TS', 'T-skjorte', 900), ('GE', 'Genser', 900);
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_P_ID, Va_KostPris) values
              ('TS-R-S', 'T-skjorte rød S', 10, 'TS', 40), ('TS-R-M', 'T-skjorte rød M', 10, 'TS', 40),
              ('TS-R-L', 'T-skjorte rød L', 10, 'TS', 41), ('TS-B-M', 'T-skjorte blå M', 10, 'TS', 40),
              ('TS-B-X', 'T-skjorte blå', 10, 'TS', 40), ('GE-R-M', 'Genser rød M', 10, 'GE', 90),
              ('DIV', 'Diverse', 10, null, 0);
            insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values
              (90001, 'TS-R-S', 9011), (90002, 'TS-R-S', 9023), (90003, 'TS-R-M', 9011), (90004, 'TS-R-M', 9022),
              (90005, 'TS-R-L', 9011), (90006, 'TS-R-L', 9021), (90007, 'TS-B-M', 9012), (90008, 'TS-B-M', 9022),
              (90009, 'TS-B-X', 9012), (90010, 'GE-R-M', 9011), (90011, 'GE-R-M', 9022);
            insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
              select Va_ID, 1000, 10 from Vare where Va_ID like 'TS-%' or Va_ID like 'GE-%';
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('TS-R-L', 2, 199), ('GE-R-M', 2, 499);
            update Innstillinger set In_Diverse_Va_ID = 'DIV';
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Pi_ID, Or_Vu_ID, Or_Status)
              values (600, 10002, 1000, 1000, 2, 'NOK', 0);
)") + kLinjer);
    }
    void TearDown() override
    {
        // This also runs for tests that never opened the second connection. The second session
        // goes before the base fixture takes down what it set up.
        RemoveConnection(kAnnen);
        PlainUserTest::TearDown();
    }
    // The order's lines as "article bestilt/levert", by article.
    QString Linjer()
    {
        // The fixed sort order lets whole strings be compared, and float8 drops trailing decimals,
        // so a quantity reads 2. A null quantity would make its line's text null, which string_agg
        // skips, so a line expected as "1/0" must hold a real 0. An order without lines gives an
        // empty string.
        return Value(QStringLiteral("select string_agg(Ol_Va_ID || ' ' || Ol_Bestilt::float8 || '/' || Ol_Levert::float8, ', ' "
                                    "order by Ol_Va_ID) from Ordrelinje where Ol_Or_ID = 600"))
            .toString();
    }
    void OpenSecond()
    {
        // The parameters come from the environment, but the database name is taken from the
        // fixture's own session, so both sessions work on the same order 600.
        auto p = ostrel::db::FromEnvironment();
        p.database = Value(QStringLiteral("select current_database()")).toString();
        ostrel::db::Open(kAnnen, p);
        // The second session takes on the plain user's role too. The false makes the setting last
        // for the session instead of ending with the transaction.
        TDataSet::SelectValue(kAnnen, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), Role()}});
    }
    static TMatriseRad& Rad(TOrdreMatrise& m, const QString& pId, const QString& farge)
    {
        // The result refers into m.Rader, so it must not be kept across a call that adds, removes
        // or reloads rows; the tests look the row up again each time. A missing row throws, which
        // fails the test with the product and colour named.
        for (TMatriseRad& r : m.Rader)
            if (r.P_Id == pId && r.Avs_Av_Navn == farge)
                return r;
        throw Exception(QStringLiteral("ingen rad ") + pId + QLatin1Char(' ') + farge);
    }
};

// What Linjer() returns for the rows in kLinjer, so the two constants must be changed together.
const QString kFoer = QStringLiteral("DIV 1/1, TS-B-M 3/1, TS-B-X 5/0, TS-R-S 2/0");

TEST_F(OrderMatrixTest, LoadsOneRowPerProductAndColourWithTheSizesInTheirOrder)
{
    TOrdreMatrise m(kConn);
    m.LoadOrder(600);
    // Four lines give two rows, red and blue of TS: DIV belongs to no product and TS-B-X has no
    // size to be placed under.
    ASSERT_EQ(m.Rader.size(), 2);
    const TMatriseRad& rod = Rad(m, QStringLiteral("TS"), QStringLiteral("Rød"));
    // The index in Celler is the size's place by Av_Sortering, not by id: 0 is S, 1 is M and 2 is
    // L, even though L has the lowest id, 9021.
    EXPECT_EQ(rod.Celler[0].Va_Id, QStringLiteral("TS-R-S"));
    EXPECT_EQ(rod.Celler[0].Ol_Id, 60001);
    EXPECT_EQ(rod.Celler[0].Ol_Bestilt, TCurrency(2));
    EXPECT_EQ(rod.Celler[2].Size_Caption, QStringLiteral("L"));
    // An article without an order line still gets its cell, with Ol_Id -1 and with price and stock
    // filled in, ready for a quantity.
    EXPECT_EQ(rod.Celler[2].Ol_Id, -1);
    EXPECT_EQ(rod.Celler[2].Ol_Pris, TCurrency(199)); // from the order's price category
    EXPECT_EQ(rod.Celler[2].Bh_Antall, TCurrency(10));
    // The group has three sizes, so position 3 is unused; an empty Va_Id marks it.
    EXPECT_TRUE(rod.Celler[3].Va_Id.isEmpty());
    const TMatriseRad& blaa = Rad(m, QStringLiteral("TS"), QStringLiteral("Blå"));
    // S exists as a size, but TS has no blue article in it, so this cell is empty in the same way
    // as an unused position.
    EXPECT_TRUE(blaa.Celler[0].Va_Id.isEmpty());
    EXPECT_EQ(blaa.Celler[1].Ol_Levert, TCurrency(1));
    EXPECT_FALSE(m.Modified);
}

TEST_F(OrderMatrixTest, SaveWritesTheCellsToTheOrderLines)
{
    struct Case {
        const char* name;
        std::function<void(TOrdreMatrise&)> edit;
        QString lines;
    };
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the edits would never reach the matrix.
    const auto celle = [](TOrdreMatrise& m, const char* farge, int pos) -> TMatriseCelle& {
        return Rad(m, QStringLiteral("TS"), QString::fromUtf8(farge)).Celler[std::size_t(pos)];
    };
    // The quantity cases assign quantities without setting Modified themselves, while "new cell
    // left at 0" sets only the flag and expects no line. "product entered" must stay last, since
    // the query after the loop reads its GE-R-M line and each round begins by deleting the order's
    // lines.
    const std::vector<Case> cases = {
        {"unchanged", [](TOrdreMatrise&) {}, kFoer},
        {"new cell", [&](TOrdreMatrise& m) { celle(m, "Rød", 2).Ol_Bestilt = TCurrency(4); },
         QStringLiteral("DIV 1/1, TS-B-M 3/1, TS-B-X 5/0, TS-R-L 4/0, TS-R-S 2/0")},
        {"new cell left at 0", [&](TOrdreMatrise& m) { celle(m, "Rød", 1).Modified = true; }, kFoer},
        {"changed cell",
         [&](TOrdreMatrise& m) {
             celle(m, "Rød", 0).Ol_Bestilt = TCurrency(7);
             celle(m, "Rød", 0).Ol_Levert = TCurrency(2);
         },
         QStringLiteral("DIV 1/1, TS-B-M 3/1, TS-B-X 5/0, TS-R-S 7/2")},
        {"cleared cell",
         [&](TOrdreMatrise& m) {
             // With both ordered and delivered at zero the line is deleted, here TS-B-M with 3/1,
             // instead of being kept as 0/0.
             celle(m, "Blå", 1).Ol_Bestilt = TCurrency();
             celle(m, "Blå", 1).Ol_Levert = TCurrency();
         },
         QStringLiteral("DIV 1/1, TS-B-X 5/0, TS-R-S 2/0")},
        // The article without a size never shows, so its line stays; so does the
        // miscellaneous article's.
        {"removed row",
         [&](TOrdreMatrise& m) { m.RemoveRow(int(&Rad(m, QStringLiteral("TS"), QStringLiteral("Blå")) - &m.Rader[0])); },
         QStringLiteral("DIV 1/1, TS-B-X 5/0, TS-R-S 2/0")},
        // Without any line left in the matrix nothing of the order goes.
        {"every row removed", [](TOrdreMatrise& m) { m.Rader.clear(); }, kFoer},
        {"product entered",
         [](TOrdreMatrise& m) {
             // The typed number is trimmed and matched regardless of case, so " ge " finds GE.
             // Entering it again returns false because its row is already there.
             ASSERT_TRUE(m.AddProduct(QStringLiteral(" ge ")));
             EXPECT_FALSE(m.AddProduct(QStringLiteral("GE")));
             Rad(m, QStringLiteral("GE"), QStringLiteral("Rød")).Celler[1].Ol_Bestilt = TCurrency(1);
         },
         QStringLiteral("DIV 1/1, GE-R-M 1/0, TS-B-M 3/1, TS-B-X 5/0, TS-R-S 2/0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sql(QStringLiteral("delete from Ordrelinje where Ol_Or_ID = 600; ") + kLinjer);
        ASSERT_EQ(Linjer(), kFoer);
        TOrdreMatrise m(kConn);
        m.LoadOrder(600);
        c.edit(m);
        m.Save();
        EXPECT_EQ(Linjer(), c.lines);
    }
    // A new line takes its price, name, cost and VAT from the matrix and the article; the
    // changed line keeps its id.
    EXPECT_EQ(Value(QStringLiteral("select Ol_Pris::float8 || ' ' || Ol_Navn || ' ' || Ol_Kostpris::float8 || ' ' || "
                                   "(Ol_Mvasats > 0) from Ordrelinje where Ol_Va_ID = 'GE-R-M'"))
                  .toString(),
              QStringLiteral("499 Genser rød M 90 true"));
}

TEST_F(OrderMatrixTest, FreeTextsAndUnknownProducts)
{
    TOrdreMatrise m(kConn);
    m.LoadOrder(600);
    // The text belongs to one product and colour, so the red row of the same product must stay
    // without it.
    Rad(m, QStringLiteral("TS"), QStringLiteral("Blå")).Opi_Tekst = QStringLiteral("Logo på ryggen");
    m.Save();
    EXPECT_EQ(Rad(m, QStringLiteral("TS"), QStringLiteral("Blå")).Opi_Tekst, QStringLiteral("Logo på ryggen"));
    EXPECT_TRUE(Rad(m, QStringLiteral("TS"), QStringLiteral("Rød")).Opi_Tekst.isEmpty());
    try {
        m.AddProduct(QStringLiteral(" FINNESIKKE "));
        FAIL() << "ukjent produkt godtatt";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Produkt nummer FINNESIKKE ble ikke funnet"));
    }
}

// A second session that edits the order (its lock) or changed its lines since the matrix was
// read: the save is refused and nothing of it is written.
TEST_F(OrderMatrixTest, SaveIsRefusedBesideASecondSession)
{
    OpenSecond();
    {
        // The lock object lives only in this block. It must be gone before the second half, where
        // the main session's last save has to succeed.
        TOrdreLaas laas(kAnnen);
        ASSERT_TRUE(laas.Laas(600).Melding.isEmpty());
        TOrdreMatrise m(kConn);
        m.LoadOrder(600);
        Rad(m, QStringLiteral("TS"), QStringLiteral("Rød")).Celler[2].Ol_Bestilt = TCurrency(4);
        try {
            m.Save();
            FAIL() << "lagret mens en annen endret ordren";
        } catch (const Exception& e) {
            EXPECT_TRUE(e.Message().contains(QStringLiteral("er låst fordi"))) << e.Message().toStdString();
        }
        EXPECT_EQ(Linjer(), kFoer);
    }
    // Both read the matrix; the other saves first.
    TOrdreMatrise min(kConn);
    // Both matrices are loaded before either saves, so the other's save makes this one outdated.
    // The conflict is an added line: neither matrix had one for TS-R-L when it was read.
    TOrdreMatrise annen(kAnnen);
    min.LoadOrder(600);
    annen.LoadOrder(600);
    Rad(annen, QStringLiteral("TS"), QStringLiteral("Rød")).Celler[2].Ol_Bestilt = TCurrency(1);
    annen.Save();
    Rad(min, QStringLiteral("TS"), QStringLiteral("Rød")).Celler[2].Ol_Bestilt = TCurrency(4);
    // The other session never touched this cell, yet it must not be written either: TS-R-S is
    // still 2/0 after the refusal.
    Rad(min, QStringLiteral("TS"), QStringLiteral("Rød")).Celler[0].Ol_Bestilt = TCurrency(9);
    try {
        min.Save();
        FAIL() << "lagret over en annens endring";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("endret av en annen bruker"))) << e.Message().toStdString();
    }
    EXPECT_EQ(Linjer(), QStringLiteral("DIV 1/1, TS-B-M 3/1, TS-B-X 5/0, TS-R-L 1/0, TS-R-S 2/0"));
    // Loading again picks up the other's TS-R-L line with 1 and drops the refused edits. The save
    // then changes that line to 4 instead of adding a second one, and TS-R-S stays at 2.
    min.LoadOrder(600);
    Rad(min, QStringLiteral("TS"), QStringLiteral("Rød")).Celler[2].Ol_Bestilt = TCurrency(4);
    min.Save();
    EXPECT_EQ(Linjer(), QStringLiteral("DIV 1/1, TS-B-M 3/1, TS-B-X 5/0, TS-R-L 4/0, TS-R-S 2/0"));
}

} // namespace
