// The new-product window's model as a plain user: a colour × size product with its price
// categories, cost-price types, descriptive values, descriptions, dimensions, markets, symbols
// and certifications created in one transaction with EAN-13 codes; creations that fail, say
// what failed and leave nothing; and two sessions creating products at once.
#include "ostrel/newproducts/tnyproduktmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "ean13.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"

#include <QSet>
#include <atomic>
#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace ostrel::newproducts;

namespace {

// Fixture with the register rows that a creation draws on and a helper that fills in a model. The
// tests change single entries after Fill, so its values are the starting point for the expected
// numbers, names and prices below.
class NyProduktSaveTest : public PlainUserTest {
protected:
    // Two SEK rates are set on purpose-built rows and do different work. The relation NOK to SEK
    // of 1.2 turns the purchase price 100 into the Swedish cost price 120; the register's 125 per
    // 100 converts the sales price. Changing either one changes the expected prices. The counter
    // at 42 fixes the first EAN-13 code.
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Group 880 (name part "Herre") has attribute group 800: colour Rød R / Blå B, size S / M
        // and the required material with Bomull as its default. Guide prices are category 1 at
        // markup 2; Engros 1,5; Sverige (SEK) prices from the Swedish cost-price type.
        Sql(QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn, A_TillatFlereVerdier) values (801, 'Farge', 0), (802, 'Str', 0), (803, 'Materiale', 0);
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_VarenrTekst, Av_Sortering) values
              (8011, 801, 'Rød', 'R', 1), (8012, 801, 'Blå', 'B', 2), (8021, 802, 'S', 'S', 1), (8022, 802, 'M', 'M', 2),
              (8031, 803, 'Bomull', null, 1), (8032, 803, 'Ull', null, 2);
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (800, 'Klær');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type, Agm_Paakrevd, Agm_Standard_Av_Id) values
              (800, 801, 0, 0, null), (800, 802, 1, 0, null), (800, 803, 2, 1, 8031);
            insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Mva_ID, Vg_Agr_Id, Vg_Varenavn) values (880, 'Jakker', 1, 800, 'Herre');
            update Priskategori set Pi_KostprisPaaslag = 2 where Pi_ID = 1;
            update Priskategori set Pi_KostprisPaaslag = 1.5 where Pi_ID = 2;
            insert into Varekostpristype (Vakt_ID, Vakt_Navn, Vakt_Vu_ID) values (881, 'Sverige', 'SEK');
            update Priskategori set Pi_KostprisPaaslag = 2, Pi_Vakt_ID = 881 where Pi_ID = 3;
            update Valuta set Vu_Kurs = 125, Vu_Forhold = 100 where Vu_ID = 'SEK';
            insert into ValutaForhold (Vaf_Fra_Vu_ID, Vaf_Til_Vu_ID, Vaf_Kurs, Vaf_Forhold) values ('NOK', 'SEK', 1.2, 1);
            insert into Symbol (Sym_Id, Sym_Navn) values (881, 'Vask 40');
            insert into Marked (Ma_ID, Ma_Navn) values (881, 'Tyskland');
            insert into BeskrivelseKategori (Bk_Id, Bk_Navn, Bk_Bkt_Id, Bk_Sortering) values (881, 'Passform', 1, 1);
            update Innstillinger set In_VeilPris_Pi_Id = 1, In_EanStamme = '7070000', In_AutoP_ID_Lengde = 4, In_Va_Id_Mask = '';
            update LedigID set LI_NesteLedigeID = 42 where LI_Attributt = 'EAN13';)"));
        // The settings row was changed by SQL behind this dataset, so it is closed and opened
        // again to read the guide price category, the EAN stem and the number mask set above.
        dmDataModul->Innstillinger->Close();
        dmDataModul->Innstillinger->Open();
    }
    // Gives std::string, which googletest prints readably on a mismatch. A null result becomes an
    // empty string, and since || in PostgreSQL is null when one operand is null, a single missing
    // column in a joined text makes the comparison fail.
    std::string Text(const QString& sql) { return Value(sql).toString().toStdString(); }

    // A product JAKKE of group 880 from supplier 1, purchase price 100 NOK, with the four
    // colour × size rows and everything the checks ask for.
    static void Fill(TNyProduktModel& m)
    {
        m.Open();
        m.SetProduct(QStringLiteral("P_Id"), QStringLiteral("JAKKE"));
        m.SetProduct(QStringLiteral("P_Navn"), QStringLiteral("Jakke"));
        // The group and the supplier are entered as a user would choose them; the attribute group,
        // the material, the currency and the country that follow from them are not set here, so
        // the first test can check that the model fetched them.
        m.SetProduct(QStringLiteral("P_Vg_Id"), 880);
        m.SetProduct(QStringLiteral("P_Le_Id"), 1);
        for (const auto& [f, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"P_Vk_Id", 1}, {"P_Pg_Id", 1}, {"P_Ses_Id", 1}, {"P_Sti_Id", 1}, {"P_AntPrEnhet", 1},
                 {"P_MengdePrKartong", 10}, {"P_MinLager", 2}, {"P_FullBehIButikk", 6}, {"P_Toll", 0},
                 {"P_PrisInn", QVariant::fromValue(TCurrency(100))}})
            m.SetProduct(QString::fromLatin1(f), v);
        int row = 0;
        // The rows become Rød S, Rød M, Blå S and Blå M, numbered 0 to 3. The tests address them
        // by index, so the order of the loops matters.
        for (const char* colour : {"Rød", "Blå"})
            for (const char* size : {"S", "M"}) {
                // No article number, name or price is set on a row: the model derives them from
                // the product, the colour and the size.
                m.SetVariant(row, QStringLiteral("Va_Farge_Av_Navn"), QString::fromUtf8(colour));
                m.SetVariant(row, QStringLiteral("Va_Vd_bruttovekt"), 900);
                m.SetVariant(row, QStringLiteral("Va_Vd_nettovekt"), 800);
                m.SetVariant(row, QStringLiteral("Va_Storrelse_Av_Navn"), QString::fromLatin1(size));
                ++row;
            }
        m.Certifications = {1};
        m.Symbols = {881};
        m.Markets = {881};
        m.Tariffs = {{QStringLiteral("62019300"), QStringLiteral("NO"), 0, std::nullopt}};
        // Opening the model has already listed the description categories. Only category 881 gets
        // a text; the others stay as they were.
        for (TDescriptionRow& d : m.ProductDescriptions)
            if (d.Bk_Id.toInt() == 881)
                d.B_Navn = QStringLiteral("Normal");
        m.Dimensions = {{QStringLiteral("Vd_h"), 10}, {QStringLiteral("Vd_b"), 20}, {QStringLiteral("Vd_l"), 30}};
    }
};

TEST_F(NyProduktSaveTest, AColourAndSizeProductIsCreatedWithEverythingInOneTransaction)
{
    TNyProduktModel m;
    Fill(m);
    // The group brought its attribute group, the material's default, VAT and the name part.
    EXPECT_EQ(m.Product("P_Agr_Id").toInt(), 800);
    // Ends the test if the list has another length, before its first element is read. The one
    // entry is the required material with its default Bomull, 8031; colour and size belong to the
    // variant rows.
    ASSERT_EQ(m.Attributes.size(), 1);
    EXPECT_EQ(m.Attributes[0].Av_Id.toInt(), 8031);
    EXPECT_EQ(m.Product("P_Vu_Id").toString(), "NOK"); // from the supplier
    EXPECT_EQ(m.Product("P_La_Id").toString(), "NO");
    // Product number, size text and colour text: JAKKE + S + R. Row 3 is Blå in M and so ends in
    // MB.
    EXPECT_EQ(m.Variants[0].Value("Va_Id").toString(), "JAKKESR");
    EXPECT_EQ(m.Variants[0].Value("Va_Navn").toString(), QStringLiteral("Jakke Herre S rød"));
    EXPECT_EQ(m.Variants[3].Value("Va_Id").toString(), QStringLiteral("JAKKEMB"));
    // The purchase price is in NOK with no duty, so the cost price stays 100, and the guide
    // category's markup of 2 gives the sales price 200.
    EXPECT_EQ(MoneyOf(m.Variants[0].Value("Va_Kostpris")), TCurrency(100));
    EXPECT_EQ(MoneyOf(m.Variants[0].Value("Va_Utsalgspris")), TCurrency(200));
    EXPECT_EQ(m.Check(), QList<TEntryFault>{});

    const QStringList made = m.Save();
    // The numbers come back sorted, not in row order, where JAKKESR was first.
    EXPECT_EQ(made, (QStringList{"JAKKEMB", "JAKKEMR", "JAKKESB", "JAKKESR"}));
    // The default article is the one from the first row. The closing 11 is two columns written
    // together: VAT code 1 and the active flag 1.
    EXPECT_EQ(Text("select P_Navn || ' ' || P_Agr_Id || ' ' || P_Default_Va_Id || ' ' || P_Mva_Id || P_Aktiv from Produkt "
                   "where P_Id = 'JAKKE'"),
              "Jakke 800 JAKKESR 11");
    // Minimum stock 2, full shelf 6 and the season were entered on the product alone, and every
    // article must have received them.
    EXPECT_EQ(Text("select string_agg(Va_ID || '=' || Va_Navn || '/' || Va_Vg_ID || '/' || Va_Le_ID || '/' || Va_MinLager || '/' "
                   "|| Va_FullBehIButikk || '/' || Va_VarenrTekst_Storrelse || Va_VarenrTekst_Farge || '/' || Va_Ses_Id, ' ' "
                   "order by Va_ID) from Vare where Va_P_ID = 'JAKKE'"),
              "JAKKEMB=Jakke Herre M blå/880/1/2/6/MB/1 JAKKEMR=Jakke Herre M rød/880/1/2/6/MR/1 "
              "JAKKESB=Jakke Herre S blå/880/1/2/6/SB/1 JAKKESR=Jakke Herre S rød/880/1/2/6/SR/1");
    // Blå and M come from the row itself, while Bomull comes from the product's attributes and is
    // stored on the article beside them.
    EXPECT_EQ(Text("select string_agg(Vat_Av_ID::text, ' ' order by Vat_Av_ID) from VareAttributt where Vat_Va_Id = 'JAKKEMB'"),
              "8012 8022 8031");
    // Prices per category: Utsalg is the guide category (not a column), Engros 100 × 1,5, Sverige
    // from the Swedish cost price 120 × 2 at 125 per 100 SEK, its local price at that rate; both
    // are priced in a currency, so both keep the currency price.
    EXPECT_EQ(Text("select string_agg(Ps_Pi_ID || '=' || Ps_Prisen || '/' || coalesce(Ps_ValutaPris::text, '-'), ' ' "
                   "order by Ps_Pi_ID) from Pris where Ps_Va_ID = 'JAKKESR'"),
              "2=150/150 3=240/192");
    // The purchase price 100 at the relation 1.2 gives 120. From there the Swedish price is 120 ×
    // 2 × 100 / 125 = 192 SEK, and back at 125 per 100 it is the 240 stored as the local price.
    EXPECT_EQ(Text("select string_agg(Vak_Vakt_id || ':' || Vak_Kostpris::float8 || '/' || Vak_Kurs, ' ') from Varekostpris "
                   "where Vak_Va_Id = 'JAKKESR'"),
              "881:120/1.2");
    EXPECT_EQ(Text("select Va_KostPris::float8 || '/' || Va_PrisInn::float8 from Vare where Va_ID = 'JAKKESR'"), "100/100");
    // The dimensions were entered once for the product and are written to the article; the volume
    // is worked out from them, 10 × 20 × 30 / 1000 = 6.
    EXPECT_EQ(Text("select Vd_bruttovekt || '/' || Vd_nettovekt || '/' || Vd_h || 'x' || Vd_b || 'x' || Vd_l || '/' "
                   "|| Vd_BruttoDm3::float8 from VareDimensjoner where Vd_Va_ID = 'JAKKEMB'"),
              "900/800/10x20x30/6");
    // Markets, symbols, certifications and tariff numbers were also chosen once for the product,
    // so a count of 4 means one row for each article.
    EXPECT_EQ(Value("select count(*) from VareMarked where Vm_Ma_Id = 881 and Vm_Va_ID like 'JAKKE%'").toInt(), 4);
    EXPECT_EQ(Value("select count(*) from VareSymbol where Vas_Sym_Id = 881 and Vas_Va_Id like 'JAKKE%'").toInt(), 4);
    EXPECT_EQ(Value("select count(*) from VareSertifisering where Vaser_Ser_Id = 1 and Vaser_Va_Id like 'JAKKE%'").toInt(), 4);
    EXPECT_EQ(Value("select count(*) from VareTolltariff where Vttn_Ttn_ID = '62019300' and Vttn_Va_ID like 'JAKKE%'").toInt(), 4);
    EXPECT_EQ(Text("select string_agg(distinct b.B_Navn, ' ') || ' ' || count(*) from Varebeskrivelse vb "
                   "join Beskrivelse b on b.B_Id = vb.Vab_B_ID where vb.Vab_Va_ID like 'JAKKE%'"),
              "Normal 4");
    // No stock rows: a new article has no stock until goods arrive.
    EXPECT_EQ(Value("select count(*) from Beholdning where Bh_Va_Id like 'JAKKE%'").toInt(), 0);

    // EAN-13 from the series: stem, zeros and the counter from 42, the GS1 check digit.
    const QStringList codes = Value("select string_agg(Vr_ID, ' ' order by Vr_ID) from Varealias "
                                   "where Vr_Navn = 'EAN13' and Vr_Va_ID like 'JAKKE%'")
                                  .toString()
                                  .split(' ');
    // The codes are sorted, so the first one holds the lowest counter value. The assertion guards
    // the index on the next line.
    ASSERT_EQ(codes.size(), 4);
    // Twelve digits are the stem 7070000 and the counter padded to 00042. The weighted sum is 7 +
    // 7 + 4 + 2 × 3 = 24, so the check digit is 6 and the whole code 7070000000426.
    EXPECT_EQ(codes[0].left(12), "707000000042");
    for (const QString& code : codes)
        EXPECT_TRUE(IsValidEan13(code)) << code.toStdString();
    // The staging went with the transaction.
    EXPECT_TRUE(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select to_regclass('pg_temp.insvare')::text")).isNull());
}

TEST_F(NyProduktSaveTest, AFailedCreationSaysWhatFailedAndLeavesNothing)
{
    // JAKKEMR is the number Fill gives row 1, here already held by another product. It stays in
    // use through the whole loop, so the case with the too long number also shows that the length
    // is reported ahead of the clash: JAKKE-ER-FOR-LANG has 17 characters against a limit of 15.
    Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('ANNET', 'Annet produkt');"
                       "insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('JAKKEMR', 'Løs', 'ANNET');"));
    // The product case enters annet against the stored ANNET: numbers are compared without regard
    // to case, and the message repeats the number as typed, followed by the name of the product
    // that holds it.
    struct Case {
        const char* what;
        std::function<void(TNyProduktModel&)> change;
        QString message;
    } cases[] = {
        {"an article number in use", [](TNyProduktModel&) {},
         QStringLiteral("Feil ved lagring (Varenummer(ene) JAKKEMR er allerede brukt.)")},
        {"a product number in use", [](TNyProduktModel& m) { m.SetProduct(QStringLiteral("P_Id"), QStringLiteral("annet")); },
         QStringLiteral("Feil ved lagring (Produktnummer annet er allerede brukt (Annet produkt).)")},
        {"a number too long",
         [](TNyProduktModel& m) { m.SetVariant(0, QStringLiteral("Va_Id"), QStringLiteral("JAKKE-ER-FOR-LANG")); },
         QStringLiteral("Feil ved lagring (Varenummer JAKKE-ER-FOR-LANG er lengre enn 15 tegn)")},
    };
    // The EAN-13 counter is part of the snapshot, so a failed creation may not use up codes any
    // more than it may leave rows.
    const QString counts = QStringLiteral(
        "select (select count(*) from Produkt) || '/' || (select count(*) from Vare) || '/' || (select count(*) from Pris) || '/' "
        "|| (select count(*) from VareAttributt) || '/' || (select count(*) from Varealias) || '/' "
        "|| (select LI_NesteLedigeID from LedigID where LI_Attributt = 'EAN13')");
    const std::string before = Text(counts);
    for (const Case& c : cases) {
        TNyProduktModel m;
        Fill(m);
        c.change(m);
        // Save has to throw. ADD_FAILURE only records the missing exception, so the comparison of
        // counts and the remaining cases still run.
        try {
            m.Save();
            ADD_FAILURE() << c.what << ": created";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message().toStdString(), c.message.toStdString()) << c.what;
        }
        // Compared after every failure and against the same starting values, so rows left by one
        // case cannot be taken for the next one's baseline.
        EXPECT_EQ(Text(counts), before) << c.what;
        m.Release();
    }
    // Once the number is free the same entries are created, from clean staging.
    Sql(QStringLiteral("delete from Vare where Va_ID = 'JAKKEMR'"));
    TNyProduktModel m;
    Fill(m);
    EXPECT_EQ(m.Save().size(), 4);
    // Four articles with two stored prices each, for categories 2 and 3. The guide category has no
    // row in Pris.
    EXPECT_EQ(Value("select count(*) from Pris where Ps_Va_ID like 'JAKKE%'").toInt(), 8);
}

// The duty of the product and of the cost-price types against the rates of the chosen tariff
// numbers: Norway's rate against the product's duty, another country's against every type whose
// customs area holds it; a country outside every area asks nothing.
TEST_F(NyProduktSaveTest, DutyRatesThatDifferFromTheTariffNumbersAreQuestioned)
{
    // Ties SE to the customs area of the Swedish cost price type, which is how a tariff rate for
    // that country finds a type to be compared with.
    Sql(QStringLiteral("insert into Tollomrade (To_ID, To_Navn) values (881, 'EU');"
                       "update Land set La_To_Id = 881 where La_ID = 'SE';"
                       "update Varekostpristype set Vakt_To_Id = 881 where Vakt_ID = 881;"));
    TNyProduktModel m(true);
    Fill(m);
    // Norway's 10 equals the product's duty and asks nothing. The Swedish type's 12.5 differs from
    // the tariff's 12 and gives the one question. DK's 5 differs from both duties, yet is left
    // out.
    m.SetProduct(QStringLiteral("P_Toll"), QVariant::fromValue(TCurrency(10)));
    m.SetCostType(0, QStringLiteral("Vak_Toll"), QVariant::fromValue(TCurrency::Parse(QStringLiteral("12.5"))));
    m.Tariffs = {{QString(), QStringLiteral("NO"), 1, TCurrency(10)}, {QString(), QStringLiteral("SE"), 2, TCurrency(12)},
                 {QString(), QStringLiteral("DK"), 3, TCurrency(5)}};
    EXPECT_EQ(m.DutyQuestions(), QStringList{QStringLiteral("Det er forskjell på tollsatsen du har valgt inn til Sverige (12,50) og den "
                                                            "som er oppgitt på tolltariffnummeret (12,00). Vil du fortsette likevel?")});
    // Now Norway differs too, 10 against 8. Its question comes first, as its tariff number does in
    // the list.
    m.Tariffs[0].Sats = TCurrency(8);
    ASSERT_EQ(m.DutyQuestions().size(), 2);
    EXPECT_EQ(m.DutyQuestions()[0], QStringLiteral("Det er forskjell på tollsatsen du har valgt inn til Norge (10,00) og den som er "
                                                   "oppgitt på tolltariffnummeret (8,00). Vil du fortsette likevel?"));
    // The second version stages catalogue entries, and the articles get them.
    Sql(QStringLiteral("update SpesialInnstillinger set Sin_IntegratedCustomsTariff = 1;"
                       "insert into TolltariffKatalog (ttk_id, ttk_nummer, ttk_navn) values (1, '6201', 'Jakker'), (2, '6202', 'Kåper');"));
    // Takes out DK, whose catalogue id 3 has no row among the two just inserted. The articles are
    // then expected to get ids 1 and 2.
    m.Tariffs.removeLast();
    // Both duty differences are still there. The questions are for the caller to put to the user;
    // Save does not refuse because of them.
    EXPECT_EQ(m.Save().size(), 4);
    EXPECT_EQ(Text("select string_agg(Vttk_Ttk_Id::text, ' ' order by Vttk_Ttk_Id) from VareTolltariffKatalog where Vttk_Va_Id = 'JAKKESR'"),
              "1 2");
}

// Two sessions, each a plain user on its own connection, draw numbers and create products at
// the same time; then both create the same number, and the one that waited is refused.
TEST_F(NyProduktSaveTest, TwoSessionsCreatingAtOnceGetDistinctNumbers)
{
    // The sessions use the usual connection settings, but must work in the same database as the
    // fixture, whose name is read from the open connection.
    auto p = ostrel::db::FromEnvironment();
    p.database = Value("select current_database()").toString();
    // Creates one product in SQL, without the model. The steps belong on one connection and in one
    // transaction: the staging tables are in pg_temp, which PostgreSQL keeps separate for each
    // session, so two sessions can fill tables of the same name without seeing each other's rows.
    const auto create = [](const QString& conn, const QString& pId) {
        TDataSet::Exec(conn, QStringLiteral("begin"));
        try {
            // Has to come before the inserts, which write to the staging tables for this product.
            TDataSet::SelectValue(conn, QStringLiteral("select dbo.StartNyttProdukt(:P)"), {{QStringLiteral("P"), pId}});
            TDataSet::Exec(conn, QStringLiteral("insert into pg_temp.InsProdukt (P_Id, P_Navn) values (:P::citext, 'To');"
                                                "insert into pg_temp.insVare (Nr, Va_P_ID, Va_ID, Va_Navn) values (1, :P::citext, :P::citext || 'A', 'To')"),
                           {{QStringLiteral("P"), pId}});
            TDataSet::SelectValue(conn, QStringLiteral("select dbo.sp_CreateProduct(:P)"), {{QStringLiteral("P"), pId}});
            TDataSet::Exec(conn, QStringLiteral("commit"));
        } catch (...) {
            // After an error PostgreSQL refuses further statements until the transaction is rolled
            // back. The exception then goes on to the caller, which keeps its message.
            TDataSet::Exec(conn, QStringLiteral("rollback"));
            throw;
        }
    };
    constexpr int kProducts = 10;
    // One slot for each thread, written by that thread alone and read after the joins, so no lock
    // is needed.
    QStringList made[2];
    QString failed[2];
    // An exception that leaves a std::thread's function ends the process, so the message is stored
    // in failed and checked on the main thread instead.
    const auto session = [&](int i) {
        const QString conn = QStringLiteral("opprett%1").arg(i);
        try {
            ostrel::db::Open(conn, p);
            // The third argument false makes the role last for the session. With true it would end
            // with the transaction, and the creations that follow would run under the login role.
            TDataSet::SelectValue(conn, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), Role()}});
            for (int n = 0; n < kProducts; ++n) {
                // The number is drawn before create begins its transaction, so the reservation is
                // not held open while the product is being made.
                const QString pId = TDataSet::SelectValue(conn, QStringLiteral("select dbo.ReserverProduktnummer(0, 6)")).toString();
                create(conn, pId);
                made[i] << pId;
            }
        } catch (const Exception& e) {
            failed[i] = e.Message();
        }
        RemoveConnection(conn);
    };
    std::thread one(session, 0), two(session, 1);
    one.join();
    two.join();
    // Checked first, because a session that stopped early would otherwise show up below as a wrong
    // count with no reason given.
    ASSERT_EQ((failed[0] + failed[1]).toStdString(), "");
    // A number given to both sessions would merge in the union and leave fewer than 20.
    const QSet<QString> all = QSet<QString>(made[0].begin(), made[0].end()) | QSet<QString>(made[1].begin(), made[1].end());
    EXPECT_EQ(all.size(), 2 * kProducts);
    EXPECT_EQ(Value("select count(*) from Produkt p join Vare v on v.Va_P_ID = p.P_Id where p.P_Navn = 'To'").toInt(), 2 * kProducts);

    // The same number at once: the second waits for the first and is then refused.
    ostrel::db::Open(QStringLiteral("forste"), p);
    TDataSet::SelectValue(QStringLiteral("forste"), QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), Role()}});
    TDataSet::Exec(QStringLiteral("forste"), QStringLiteral("begin"));
    // The transaction is left open here, so whatever this call locks for SAMME stays locked until
    // the commit further down.
    TDataSet::SelectValue(QStringLiteral("forste"), QStringLiteral("select dbo.StartNyttProdukt('SAMME')"));
    QString refused;
    // Tells the main thread how far the second session is: 0 before it has a backend, then its
    // process id, and -1 once it has ended.
    std::atomic<int> pidAndre{0};
    std::thread second([&] {
        const QString conn = QStringLiteral("andre");
        try {
            ostrel::db::Open(conn, p);
            TDataSet::SelectValue(conn, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), Role()}});
            pidAndre = TDataSet::SelectValue(conn, QStringLiteral("select pg_backend_pid()")).toInt();
            create(conn, QStringLiteral("SAMME"));
        } catch (const Exception& e) {
            refused = e.Message();
        }
        // Set after the catch, so it is reached both when the creation goes through and when it is
        // refused, and the wait below does not run on to its deadline.
        pidAndre = -1;
        RemoveConnection(conn);
    });
    // Wait until the second session waits for the first one's lock (or has ended).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The time limit keeps the test from hanging if the second session never comes to wait.
    while (std::chrono::steady_clock::now() < deadline) {
        // Read once, so the test of its sign and the query use the same value even if the other
        // thread changes it in between.
        const int pid = pidAndre;
        if (pid < 0 || (pid > 0 && Value(QStringLiteral("select count(*) from pg_stat_activity where pid = :P and wait_event_type = 'Lock'"),
                                         {{QStringLiteral("P"), pid}})
                                       .toInt() > 0))
            break;
        std::this_thread::yield();
    }
    // The first session completes its product only now, with the second already under way on the
    // same number.
    TDataSet::Exec(QStringLiteral("forste"), QStringLiteral("insert into pg_temp.InsProdukt (P_Id, P_Navn) values ('SAMME', 'Først');"
                                                             "insert into pg_temp.insVare (Nr, Va_P_ID, Va_ID, Va_Navn) "
                                                             "values (1, 'SAMME', 'SAMME1', 'Først')"));
    TDataSet::SelectValue(QStringLiteral("forste"), QStringLiteral("select dbo.sp_CreateProduct('SAMME')"));
    // The commit releases the locks and makes the product visible, which lets the second session
    // go on and find the number taken. It has to come before the join, or the two threads would
    // wait for each other.
    TDataSet::Exec(QStringLiteral("forste"), QStringLiteral("commit"));
    second.join();
    // The name in the message is the first session's, which shows that the second read the
    // committed product and did not merely time out.
    EXPECT_EQ(refused.toStdString(), "Produktnummer SAMME er allerede brukt (Først).");
    // The second session would have added SAMMEA; only the first one's article is there.
    EXPECT_EQ(Text("select string_agg(Va_ID, ' ') from Vare where Va_P_ID = 'SAMME'"), "SAMME1");
    RemoveConnection(QStringLiteral("forste"));
}

} // namespace
