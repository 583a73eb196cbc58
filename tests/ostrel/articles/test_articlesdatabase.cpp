// The database procedures the article window calls by name, on a database of the test's own;
// the price rules are called as a plain user of r_OstrelUser.
#include "ostrel/articles/ean13rules.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/dbconnection.h"
#include "../../support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

// Two connections to one database: kConn prepares data and reads results, while kUser runs
// statements with the rights of a plain user.
const QString kConn = QStringLiteral("articles_db");
const QString kUser = QStringLiteral("articles_user");

// Fixture that creates the database and the plain user once for the whole suite and resets the
// rows before each test. Tests share the tables, so a table that SetUp does not clear, such as
// Delvare or Kunde, has to be cleared by the test that writes to it.
class ArticlesDatabaseTest : public ::testing::Test {
protected:
    // Owned by the suite: created in SetUpTestSuite, deleted and nulled in TearDownTestSuite. They
    // are static because gtest builds a new fixture object for each test.
    static inline TTestDatabase* db = nullptr;
    static inline TPlainUser* user = nullptr;
    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(kConn);
        user = new TPlainUser();
        // Needs db to exist already, since the user's connection parameters are made from the
        // database's name.
        ostrel::db::Open(kUser, user->Params(db->Name()));
    }
    static void TearDownTestSuite()
    {
        // Teardown runs in reverse: both connections go before the user and the database they were
        // opened from are deleted.
        RemoveConnection(kUser);
        RemoveConnection(kConn);
        delete user;
        user = nullptr;
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // The starting point for the worked numbers in the tests: A1 costs 100 with a surcharge of
        // 0.5, so its price before VAT is 150 NOK. A rate is Vu_Kurs per Vu_Forhold units, so 1
        // SEK is 98.5/100 = 0.985 NOK. Innstillinger is rebuilt too, which undoes the main
        // department that a pricing test sets there.
        Sql(QStringLiteral(R"(
            begin;
            delete from Priskalkyle; delete from VarePrisKalkyle2;
            delete from Pris; delete from Prishistorikk; delete from PrisInnEndring; delete from Vare;
            delete from Produkt; delete from Priskategori; delete from PsykologiskPris; delete from VareDimensjoner;
            delete from Varegruppe; delete from Mvakode; delete from Valuta; delete from Innstillinger;
            insert into Innstillinger (In_ID, In_Lokal_Vu_ID) values (1, 'NOK');
            insert into Valuta (Vu_ID, Vu_Navn, Vu_Kurs, Vu_Forhold) values ('NOK', 'Kroner', 1, 1), ('SEK', 'Svenske', 98.5, 100),
                                                                            ('EUR', 'Euro', 11.45, 1);
            insert into Mvakode (Mva_ID, Mva_Navn, Mva_Sats) values (1, 'Høy', 25);
            insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Mva_ID) values (11, 'Puter', 1);
            insert into Priskategori (Pi_ID, Pi_Navn, Pi_Vu_ID, Pi_InklMva, Pi_BrukPsykologiskPris) values
              (1, 'Utsalg', 'NOK', 1, 0), (2, 'Engros', 'NOK', 0, 0), (3, 'Sverige', 'SEK', 0, 1), (-1, 'Intern', null, 0, 0);
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_KostPris, Va_PrisInn, Va_SalgsprisPaaslag)
              values ('A1', 'Pute', 11, 100, 100, 0.5);
            commit;)"));
    }
    // Also used for selects that are run for their effect; the result is dropped.
    static void Sql(const QString& sql, const QVariantHash& params = {}) { TDataSet::Exec(kConn, sql, params); }
    static QVariant Value(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(kConn, sql, params);
    }
    // A null turns into an empty string here, so queries that may meet a null mark it with '-'
    // themselves.
    static QString Text(const QString& sql, const QVariantHash& params = {}) { return Value(sql, params).toString(); }
    // As the plain user.
    static QVariant UserValue(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(kUser, sql, params);
    }
    // A stored price of A1 as "local/currency".
    static QString Price(int pi)
    {
        // In SQL a null joined with || makes the whole text null, hence the coalesce on each part.
        // The cast to text keeps the stored number of decimals, so "150.0000/-" and "150/-" are
        // different results and tests tell them apart.
        return Text(QStringLiteral("select coalesce(Ps_Prisen::text, '-') || '/' || coalesce(Ps_ValutaPris::text, '-') "
                                   "from Pris where Ps_Va_ID = 'A1' and Ps_Pi_ID = :Pi"),
                    {{QStringLiteral("Pi"), pi}});
    }
};

TEST_F(ArticlesDatabaseTest, CheckDigitAgreesWithTheProgramsRule)
{
    // Bodies of twelve digits. For 400638133393 the weights 1 and 3 give 20 + 3 x 23 = 89, so the
    // digit is 1. All zeros is the edge where the sum is already a multiple of ten and the digit
    // must be 0, not 10.
    for (const char* body : {"400638133393", "701230000045", "000000000000", "999999999999", "701234504711"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(Value(QStringLiteral("select GetEAN13CheckDigit(:B)"), {{QStringLiteral("B"), QString::fromLatin1(body)}}).toInt(),
                  ostrel::articles::Ean13CheckDigit(QString::fromLatin1(body)));
    }
    // A body of the wrong length gives null, not a digit and not an error.
    EXPECT_TRUE(Value(QStringLiteral("select GetEAN13CheckDigit('12345')")).isNull());
}

TEST_F(ArticlesDatabaseTest, ThePsychologicalProposalAndItsBands)
{
    // A row of another currency with a high number: it must survive the proposal for SEK, and the
    // numbering of the proposal has to continue after it.
    Sql(QStringLiteral("insert into PsykologiskPris values (5000, 1, 2, 1.5, 'EUR')"));
    EXPECT_EQ(Value(QStringLiteral("select LagPsykologiskPrisForslag('SEK')")).toInt(), 721);
    // Running the proposal again replaces the currency's bands: the count below stays 721 instead
    // of doubling.
    EXPECT_EQ(Value(QStringLiteral("select LagPsykologiskPrisForslag('SEK')")).toInt(), 721);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from PsykologiskPris where Pps_Vu_ID = 'SEK'")).toInt(), 721);
    // The first run took 5001 to 5721 and the second starts at 5722, so the new set is numbered
    // after the one it replaces.
    EXPECT_EQ(Value(QStringLiteral("select min(Pps_ID) from PsykologiskPris where Pps_Vu_ID = 'SEK'")).toInt(), 5722);
    // Pairs on both sides of the band edges. A lower edge belongs to its own band: 14.9999 goes to
    // 14.90, but 15 goes to 19.90. A band may also lower a price, as 0.0899 to 0.0890. The last
    // two prices lie outside the bands and come back unchanged, without added decimals.
    struct Case {
        const char* price;
        const char* band;
    } cases[] = {
        {"0.01", "0.0190"}, {"0.0899", "0.0890"}, {"0.0950", "0.0990"}, {"0.1100", "0.4900"}, {"0.5", "0.9900"},
        {"0.9999", "0.9900"}, {"9.75", "9.9900"}, {"14", "14.9000"}, {"14.9999", "14.9000"}, {"15", "19.9000"},
        {"99.5", "99.9000"}, {"100", "109.9000"}, {"995", "999.9000"}, {"1000", "1049.9000"}, {"9999", "9999.9000"},
        {"10000", "10099.0000"}, {"49999.99", "49999.0000"}, {"50000", "50000"}, {"0.001", "0.001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        // The price is bound as text and cast to numeric, so an edge value such as 14.9999 never
        // passes through floating point.
        EXPECT_EQ(Text(QStringLiteral("select PsykologiskPrisAv(:P::numeric, 'SEK')::text"), {{QStringLiteral("P"), QString::fromLatin1(c.price)}}),
                  QString::fromLatin1(c.band));
    }
    // Another currency keeps its own bands, the main currency has none.
    EXPECT_EQ(Text(QStringLiteral("select PsykologiskPrisAv(1.2, 'EUR')::text")), QStringLiteral("1.5000"));
    EXPECT_EQ(Text(QStringLiteral("select PsykologiskPrisAv(14, 'NOK')::text")), QStringLiteral("14"));
}

TEST_F(ArticlesDatabaseTest, MissingPricesAreMadeFromTheCostPriceAndFollowIt)
{
    EXPECT_EQ(Value(QStringLiteral("select InsertPris('A1', false)")).toInt(), 3); // not the negative category
    // Must come after the first InsertPris: with bands in place the SEK price would have been
    // moved to one instead of staying at the plain conversion, 150 / 0.985 = 152.2843.
    Sql(QStringLiteral("select LagPsykologiskPrisForslag('SEK')"));
    const auto price = [](int pi) {
        return Text(QStringLiteral("select coalesce(Ps_Prisen::text, '-') || '/' || coalesce(Ps_ValutaPris::text, '-') "
                                   "from Pris where Ps_Va_ID = 'A1' and Ps_Pi_ID = :Pi"),
                    {{QStringLiteral("Pi"), pi}});
    };
    EXPECT_EQ(price(1), QStringLiteral("187.5000/-")); // 150 with 25 % VAT
    EXPECT_EQ(price(2), QStringLiteral("150.0000/-"));
    EXPECT_EQ(price(3), QStringLiteral("150.0000/152.2843")); // 150 NOK = 152.28 SEK (no bands yet when made)
    // InsertPris returns the number of prices it made and leaves existing ones alone, so it can be
    // repeated.
    EXPECT_EQ(Value(QStringLiteral("select InsertPris('A1', false)")).toInt(), 0); // nothing missing

    // A new cost price: with the surcharge every category is priced anew, SEK on its band.
    Sql(QStringLiteral("update Vare set Va_KostPris = 200 where Va_ID = 'A1'"));
    // The article already holds the new cost price, so the old one, 100, is passed along. The
    // surcharge gives 200 x 1.5 = 300, and 375 with VAT; rounding is on, which is why these texts
    // have no decimals.
    Sql(QStringLiteral("select UpdatePris('A1', true, 100)"));
    EXPECT_EQ(price(1), QStringLiteral("375/-"));
    EXPECT_EQ(price(2), QStringLiteral("300/-"));
    // The local price is worked back from the band: 300 / 0.985 = 304.57 goes to 309.90 SEK, and
    // 309.90 x 0.985 = 305.2515 NOK.
    EXPECT_EQ(price(3), QStringLiteral("305.2515/309.9000")); // 304.57 SEK on its band 300-309.99
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Prishistorikk where Psh_Ps_Va_Id = 'A1'")).toInt(), 3);

    // Without margin or surcharge prices keep their margin: they follow the cost price.
    Sql(QStringLiteral("update Vare set Va_SalgsprisPaaslag = null, Va_KostPris = 100 where Va_ID = 'A1'"));
    // Proportion starts from the current price: 300 x 100/200 = 150. Rounding is off, so the four
    // decimals return.
    Sql(QStringLiteral("select UpdatePris('A1', false, 200)"));
    EXPECT_EQ(price(2), QStringLiteral("150.0000/-"));
    // An unknown article is an error, not a count of 0.
    EXPECT_THROW(Sql(QStringLiteral("select InsertPris('NIX', false)")), Exception);
}

// Every price the database computes follows one rule: re-pricing by proportion and the planned
// prices of a calculation take the psychological bands as new prices do, a calculation of an
// article priced by its surcharge is planned by the surcharge, and the bands are for currencies
// other than the main currency (the main department's), which here need not be the local one.
TEST_F(ArticlesDatabaseTest, OnePriceRuleForNewPricesRepricingAndCalculations)
{
    // The main currency is found through a chain: Innstillinger points to the customer 99001, the
    // customer to a profile, and the profile to the currency. In_Lokal_Vu_ID stays NOK throughout,
    // so changing the profile separates the main currency from the local one. SetUp does not clear
    // Kunde and Profil, so the rows are deleted first.
    Sql(QStringLiteral(R"(
        select LagPsykologiskPrisForslag('SEK');
        delete from Kunde where Ku_ID = 99001; delete from Profil where Pro_ID = 99001;
        insert into Profil (Pro_ID, Pro_Vu_ID) values (99001, 'NOK');
        insert into Kunde (Ku_ID, Ku_Pro_ID) values (99001, 99001);
        update Innstillinger set In_Hoved_Ik_Ku_ID = 99001;
        insert into VarePrisKalkyle2 (Vpk_Id, Vpk_Va_ID, Vpk_Navn) values (7, 'A1', 'Kalkyle 1');)"));
    // One pricing run. By proportion the SEK price is scaled from its own amount, 19.90, and not
    // from the local 19.60; the band 24.90 then gives the local price, 24.90 x 0.985 = 24.5265.
    struct Case {
        const char* what;
        const char* main;      // currency of the main department
        const char* surcharge; // the article's; null: priced by proportion
        bool calculation;      // UpdateKalkylePris2 of a calculation costing 120; else UpdatePris from 100 to 120
        bool roundIt;
        const char* sverige;   // the SEK category's (new or planned) price after it, "local/SEK"
        const char* engros;    // the NOK category's
    } cases[] = {
        {"re-priced by proportion: 19.90 SEK x 120/100 = 23.88 goes to its band", "NOK", nullptr, false, false,
         "24.5265/24.9000", "120.0000/-"},
        {"the same with rounding: the band, not whole kroner", "NOK", nullptr, false, true, "24.5265/24.9000", "120/-"},
        {"SEK the main currency: no bands (180 NOK = 182.74 SEK)", "SEK", "0.5", false, false, "180.0000/182.7411",
         "180.0000/-"},
        {"a calculation of an article priced by its surcharge: 180 NOK, SEK on its band", "NOK", "0.5", true, false,
         "187.0515/189.9000", "180.0000/-"},
        {"a calculation by proportion takes the band too", "NOK", nullptr, true, false, "24.5265/24.9000", "120.0000/-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts every case back to the same old prices. For UpdatePris the article already costs
        // 120 and the call is given the old 100; for a calculation the article stays at 100 and
        // the calculation row carries the 120. The cast gives the surcharge a numeric type whether
        // it is text or null.
        Sql(QStringLiteral(R"(
            update Profil set Pro_Vu_ID = :Main where Pro_ID = 99001;
            update Vare set Va_KostPris = :Kost, Va_SalgsprisPaaslag = cast(:Paaslag as numeric) where Va_ID = 'A1';
            update VarePrisKalkyle2 set Vpk_Kostpris = 120 where Vpk_Id = 7;
            delete from Priskalkyle; delete from Pris;
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris) values ('A1', 2, 100, null), ('A1', 3, 19.60, 19.90);)"),
            {{QStringLiteral("Main"), QString::fromLatin1(c.main)},
             {QStringLiteral("Kost"), c.calculation ? 100 : 120},
             {QStringLiteral("Paaslag"), c.surcharge ? QVariant(QString::fromLatin1(c.surcharge)) : QVariant()}});
        const QVariantHash roundIt{{QStringLiteral("R"), c.roundIt}};
        // Run as the plain user, so the case also fails if that role lacks a right the price rules
        // need.
        if (c.calculation)
            UserValue(QStringLiteral("select UpdateKalkylePris2(7, :R)"), roundIt);
        else
            UserValue(QStringLiteral("select UpdatePris('A1', :R, 100)"), roundIt);
        // UpdatePris changes the prices in Pris, while a calculation only plans them in
        // Priskalkyle; both are read in the same "local/currency" form.
        const auto price = [&c](int pi) {
            if (!c.calculation)
                return Price(pi);
            return Text(QStringLiteral("select coalesce(Psk_KalkylePris::text, '-') || '/' || coalesce(Psk_KalkyleValutaPris::text, '-') "
                                       "from Priskalkyle where Psk_Vpk_Id = 7 and Psk_Pi_Id = :Pi"),
                        {{QStringLiteral("Pi"), pi}});
        };
        EXPECT_EQ(price(3).toStdString(), c.sverige);
        EXPECT_EQ(price(2).toStdString(), c.engros);
    }
}

// A component's price and an alternative supplier's cost price are exact amounts: two rows of
// 0.1 and 0.2 written by a plain user sum to 0.3 (in floating point 0.30000000000000004).
TEST_F(ArticlesDatabaseTest, ComponentPricesAndSupplierCostPricesAreExactAmounts)
{
    // SetUp leaves these two tables alone, and a leftover row would change the sums.
    Sql(QStringLiteral("delete from Delvare; delete from VareLeverandor;"));
    const struct {
        const char* column;
        const char* write;
        const char* sum;
    } cases[] = {
        {"Dv_Pris",
         "insert into Delvare (Dv_Hoved_Va_ID, Dv_Delvare_Va_ID, Dv_Antall, Dv_Pris) values ('A1', 'K1', 1, 0.1), ('A1', 'K2', 1, 0.2)",
         "select sum(Dv_Pris)::text from Delvare where Dv_Hoved_Va_ID = 'A1'"},
        {"Val_Kostpris", "insert into VareLeverandor (Val_Le_ID, Val_Va_ID, Val_Kostpris) values (1, 'A1', 0.1), (2, 'A1', 0.2)",
         "select sum(Val_Kostpris)::text from VareLeverandor where Val_Va_ID = 'A1'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        TDataSet::Exec(kUser, QString::fromLatin1(c.write));
        // Compared as text, this checks the scale as well: a column fixed at four decimals would
        // give 0.3000.
        EXPECT_EQ(UserValue(QString::fromLatin1(c.sum)).toString().toStdString(), "0.3");
    }
}

TEST_F(ArticlesDatabaseTest, CopyingAnArticle)
{
    Sql(QStringLiteral("insert into VareDimensjoner (Vd_Va_ID, Vd_h) values ('A1', 10)"));
    Sql(QStringLiteral("update Vare set Va_TolltariffNr = '9404' where Va_ID = 'A1'"));
    // With these arguments the copy gets the dimensions but not the tariff number, though A1 has
    // both.
    Sql(QStringLiteral("select KopierVare('A1', 'A2', true, true, -1, -1, '', true, null, null, false, true)"));
    EXPECT_EQ(Text(QStringLiteral("select Va_Navn || '/' || coalesce(Va_TolltariffNr, '-') || '/' || Va_KostPris from Vare where Va_ID = 'A2'")),
              QStringLiteral("Pute/-/100"));
    EXPECT_EQ(Value(QStringLiteral("select Vd_h from VareDimensjoner where Vd_Va_ID = 'A2'")).toInt(), 10);
    // The opposite outcome: the tariff number follows and the dimensions do not. P7 is no product
    // yet, so the copy also creates it under the name given.
    Sql(QStringLiteral("select KopierVare('A1', 'A3', false, true, null, null, '', true, 'P7', 'Puter', null, null)"));
    EXPECT_EQ(Text(QStringLiteral("select Va_P_ID || '/' || Va_TolltariffNr from Vare where Va_ID = 'A3'")), QStringLiteral("P7/9404"));
    EXPECT_EQ(Text(QStringLiteral("select P_Navn from Produkt where P_Id = 'P7'")), QStringLiteral("Puter"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from VareDimensjoner where Vd_Va_ID = 'A3'")).toInt(), 0);
    // A2 was made above, so a number already in use is refused rather than overwritten. The next
    // call does the same for a blank number.
    EXPECT_THROW(Sql(QStringLiteral("select KopierVare('A1', 'A2', true, true, -1, -1, '', true, null, null, true, true)")),
                 Exception);
    EXPECT_THROW(Sql(QStringLiteral("select KopierVare('A1', ' ', true, true, -1, -1, '', true, null, null, true, true)")),
                 Exception);
}

TEST_F(ArticlesDatabaseTest, FreeProductNumbers)
{
    // The two products differ in width on purpose: 0099 and 99 are different numbers, as are 100
    // and 0100.
    Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('0099', 'Brukt'), ('100', 'Brukt')"));
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('0101-RD', 'Rød')"));
    // Returns the free numbers in the order the function gives them. An error in the database
    // leaves as an exception from the lambda, which the last two checks rely on.
    const auto free = [](const char* from, const char* to, bool match) {
        QStringList out;
        TDataSet q;
        q.SetConnectionName(kConn);
        q.SetSQL(QStringLiteral("select tp_Id from LedigeProduktNummer(:Fra, :Til, :Match)"));
        q.ParamByName(QStringLiteral("Fra")).SetValue(QString::fromLatin1(from));
        q.ParamByName(QStringLiteral("Til")).SetValue(QString::fromLatin1(to));
        q.ParamByName(QStringLiteral("Match")).SetValue(match);
        q.Open();
        for (; !q.Eof(); q.Next())
            out << q.Fields().first()->AsString();
        return out;
    };
    // With Match on, 0101 is also taken, because the article 0101-RD begins with it although no
    // such product exists. With Match off only products count, and 0101 is free.
    EXPECT_EQ(free("0098", "0102", true), (QStringList{"0098", "0100", "0102"}));
    EXPECT_EQ(free("0098", "0102", false), (QStringList{"0098", "0100", "0101", "0102"}));
    // Bounds without leading zeros give numbers without them: here 100 is taken and 99 is free,
    // the reverse of the four-digit range.
    EXPECT_EQ(free("98", "102", true), (QStringList{"98", "99", "101", "102"}));
    // Bounds must be numeric and in rising order; otherwise the call fails instead of giving an
    // empty list.
    EXPECT_THROW(free("9A", "102", true), Exception);
    EXPECT_THROW(free("102", "98", true), Exception);
}

// The next free product number of a length, as a plain user asks for it: the lowest number of
// that many digits from the start on that is no product yet (without a length, the highest
// numeric product + 1), found without walking every number of the length.
TEST_F(ArticlesDatabaseTest, TheNextFreeProductNumber)
{
    // A connection of its own, because the timeout set below lasts for the session and would
    // otherwise stay on the shared kUser.
    TPlainUser user;
    const QString conn = QStringLiteral("articles_db_user");
    ostrel::db::Open(conn, user.Params(db->Name()));
    // A walk through every number of nine digits would never end: this is its guard.
    TDataSet::Exec(conn, QStringLiteral("set statement_timeout = '10s'"));
    // With a length, the start itself may be given (999999998 is), but a start of 0 or below
    // begins at 1. Without a length the answer lies above both the start and the highest product:
    // 101 after 100, but 501 from 500. A number must fit its length, so 10 in one digit gives
    // none.
    struct Case {
        const char* products; // in use before the call
        int start, length;
        const char* next; // "!" when there is none
    } cases[] = {
        {"", 0, 4, "0001"},
        {"0001,0002", 0, 4, "0003"},
        {"0001,0003", 0, 4, "0002"},
        {"0001,0002,1,01,001,P0003", 0, 4, "0003"}, // other lengths and letters are other numbers
        {"0005,0006", 5, 4, "0007"},
        {"0005,0007", 5, 4, "0006"},
        {"", -3, 2, "01"},
        {"1,2,3,4,5,6,7,8,9", 0, 1, "!"},
        {"", 10, 1, "!"},
        {"", 0, 9, "000000001"},
        {"000000001,000000002,000000004", 0, 9, "000000003"},
        {"000000001,000000002,000000003", 0, 9, "000000004"},
        {"", 999999998, 9, "999999998"},
        {"999999998,999999999", 999999998, 9, "!"},
        {"", 0, 16, "0000000000000001"},
        {"0099,100", 0, 0, "101"},
        {"0099,100", 500, 0, "501"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 from %2, length %3").arg(QString::fromLatin1(c.products)).arg(c.start).arg(c.length).toStdString());
        Sql(QStringLiteral("delete from Produkt"));
        // SkipEmptyParts makes an empty list insert nothing; otherwise it would add a product with
        // an empty number.
        for (const QString& p : QString::fromLatin1(c.products).split(QLatin1Char(','), Qt::SkipEmptyParts))
            Sql(QStringLiteral("insert into Produkt (P_Id) values (:P)"), {{QStringLiteral("P"), p}});
        const QVariantHash params{{QStringLiteral("Start"), c.start}, {QStringLiteral("Length"), c.length}};
        const QString sql = QStringLiteral("select P_Id from sp_GetNextProductNumber(:Start, :Length)");
        if (QLatin1String(c.next) == QLatin1String("!")) {
            try {
                TDataSet::SelectValue(conn, sql, params);
                ADD_FAILURE() << "a number was given";
            } catch (const Exception& e) {
                // The message is checked because a statement stopped by the timeout would also end
                // as an Exception, and must not pass for "no free number".
                EXPECT_TRUE(e.Message().contains(QStringLiteral("Det finnes ingen ledige produktnummer med %1 siffer").arg(c.length)))
                    << e.Message().toStdString();
            }
        } else {
            // Compared as text, since the leading zeros are part of the number.
            EXPECT_EQ(TDataSet::SelectValue(conn, sql, params).toString(), QString::fromLatin1(c.next));
        }
    }
    // Closed before the local user is destroyed at the end of the test.
    RemoveConnection(conn);
}

} // namespace
