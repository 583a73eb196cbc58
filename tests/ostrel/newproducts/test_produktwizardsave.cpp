// The product wizard's model and save as a plain user: a new product from a template article
// with its colour and size matrix, prices, markets, descriptive values and EAN-13 codes; an
// existing product given a new variant; saves that fail and leave nothing behind; and product
// numbers drawn by two sessions at once.
#include "ostrel/newproducts/tproduktwizardmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "ean13.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"
#include "../../support/testutil.h"

#include <QSet>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

using namespace ostrel::newproducts;

namespace {

// Checks what the wizard's model writes by calling its steps in the order of the pages, saving,
// and reading the tables back as one sorted string. The tests of the fixture share the seeded
// group 800 and the template MAL1, and NewJakke brings a model to the point where Save can follow,
// so a test changes just the part it is about. Settings come from a dataset that stays open, which
// is why SQL changes to them need ReloadSettings. The tests of simultaneous users run threads with
// their own named connections and hand results back through variables read after the join.
class ProduktWizardSaveTest : public PlainUserTest {
protected:
    // The priorities in group 800 decide the numbers expected below: colour has
    // Agm_VarenrPrioritet 1 and size 2, so JAKKE with Blå (B) and M becomes JAKKEBM. Materiale has
    // no priority and stays out of number and name, but Agm_Paakrevd 1 makes a value for it
    // compulsory.
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Group 800: colour (Rød R, Blå B), size (S, M) and the required descriptive material.
        // MAL1 is a template article with prices in two categories, a cost price and a market
        // it is kept out of.
        Sql(QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn) values (801, 'Farge'), (802, 'Str'), (803, 'Materiale');
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_VarenrTekst, Av_Sortering) values
              (8011, 801, 'Rød', 'R', 1), (8012, 801, 'Blå', 'B', 2), (8021, 802, 'S', 'S', 1), (8022, 802, 'M', 'M', 2),
              (8031, 803, 'Bomull', null, 1), (8032, 803, 'Ull', null, 2);
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (800, 'Klær');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type, Agm_VarenrPrioritet, Agm_Varenavn,
                                               Agm_VarenavnPrioriet, Agm_Paakrevd) values
              (800, 801, 0, 1, 1, 1, 0), (800, 802, 1, 2, 1, 2, 0), (800, 803, 2, null, 0, null, 1);
            insert into Varekostpristype (Vakt_ID, Vakt_Navn, Vakt_Vu_ID) values (801, 'Norge', 'NOK');
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Vu_ID, Va_Le_ID, Va_Bb_ID, Va_Lb_ID, Va_La_Id, Va_PrisInn)
              values ('MAL1', 'Malvare', 11, 'NOK', 1, 3, 1, 'NO', 100);
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris) values ('MAL1', 1, 299.90, 299.90), ('MAL1', 2, 150.25, 0);
            insert into Varekostpris (Vak_Va_Id, Vak_Vakt_id, Vak_Prisinn, Vak_Kurs, Vak_Toll) values ('MAL1', 801, 100, 1, 10);
            insert into VareMarked (Vm_Ma_Id, Vm_Va_ID) values (7, 'MAL1');
            update Innstillinger set In_EanStamme = '7070000', In_AutoP_ID = 0, In_Va_Id_Mask = '';
            update LedigID set LI_NesteLedigeID = 42 where LI_Attributt = 'EAN13';)"));
        ReloadSettings();
    }
    // Call this after each direct update of Innstillinger and before a model is opened; the open
    // dataset would otherwise still hold the rows it read earlier.
    void ReloadSettings()
    {
        dmDataModul->Innstillinger->Close();
        dmDataModul->Innstillinger->Open();
    }
    QString Text(const QString& sql) { return Value(sql).toString(); }
    // Looks a value up by its Av_Id so that tests need not know the order of Values. It gives -1
    // when the value is not loaded, so LoadValues must have run for a group that has it.
    static int Row(const TProduktWizardModel& m, int avId)
    {
        for (int i = 0; i < m.Values.size(); ++i)
            if (m.Values[i].Av_Id == avId)
                return i;
        return -1;
    }
    // A new product JAKKE from MAL1 with every value chosen and Bomull as material.
    void NewJakke(TProduktWizardModel& m)
    {
        // The template has to be named before Open, because Open is where the first article's
        // choices are taken from it.
        m.TemplateVa_Id = QStringLiteral("MAL1");
        m.Open(QString());
        m.SetProductNumber(QStringLiteral("JAKKE"));
        m.P_Navn = QStringLiteral("Jakke");
        m.P_Agr_Id = 800;
        // An ASSERT that fails in this helper leaves only the helper; the calling test carries on
        // with a half-prepared model, so the first failure reported is the one to look at.
        ASSERT_FALSE(m.CheckProduct()) << m.CheckProduct()->Message.toStdString();
        m.LoadValues();
        m.ChooseAll(true);
        ASSERT_FALSE(m.CheckValues());
        m.EnsureMatrix();
        // Row 0 is JAKKEBM, so in tests built on this helper the first article and the standard
        // variant are the same one unless they choose again.
        m.SetStandard(0);
        ASSERT_FALSE(m.CheckMatrix()) << m.CheckMatrix()->Message.toStdString();
        // Colour and size are the axes of the matrix, which leaves Materiale as the single entry
        // in Info.
        ASSERT_EQ(m.Info.size(), 1);
        m.Info[0].Av_Id = 8031;
    }
};

TEST_F(ProduktWizardSaveTest, NewProductFromTemplateWithItsMatrixPricesMarketsValuesAndEanCodes)
{
    TProduktWizardModel m;
    m.TemplateVa_Id = QStringLiteral("MAL1");
    m.Open(QString());
    EXPECT_EQ(m.P_Id, "Oppgi produktnr.");
    EXPECT_EQ(m.Va_Le_ID.toInt(), 1); // the first article's choices from the template
    m.SetProductNumber(QStringLiteral("JAKKE"));
    m.P_Navn = QStringLiteral("Jakke");
    // Number and name are filled in by now, so the missing group is the first thing left to
    // complain about.
    EXPECT_EQ(m.CheckProduct()->Message, "Du må velge en variant gruppe");
    m.P_Agr_Id = 800;
    m.LoadValues();
    // Two colours and two sizes; the two materials are not counted here, since a descriptive value
    // is chosen through Info.
    ASSERT_EQ(m.Values.size(), 4);
    // With Rød chosen the colour is satisfied, and the message must name the other attribute, Str.
    m.SetChosen(Row(m, 8011), true);
    EXPECT_EQ(m.CheckValues()->Message, "Du må velge en eller flere verdier i attributtet Str");
    m.ChooseAll(true);
    m.EnsureMatrix();
    ASSERT_EQ(m.Matrix.size(), 4);
    EXPECT_EQ(m.CheckMatrix()->Message, "Du må angi en standard variant");
    // Rows are sorted by number: JAKKEBM, JAKKEBS, JAKKERM, JAKKERS. Taking row 1 keeps the
    // standard apart from the first article, so a save that confused the two would show in
    // P_Default_Va_Id.
    m.SetStandard(1);
    EXPECT_EQ(m.CheckInfo()->Message, "Du må velge en verdi for hver attributt som er påkrevd");
    m.Info[0].Av_Id = 8031;
    EXPECT_FALSE(m.CheckInfo());

    // The first matrix row (by number) is the first article; the others are its copies.
    EXPECT_EQ(m.Matrix[0].Va_Id, "JAKKEBM");
    // Save returns the numbers it made by copying, so the first article, JAKKEBM, is not in the
    // list.
    const QStringList made = m.Save();
    EXPECT_EQ(made, (QStringList{"JAKKEBS", "JAKKERM", "JAKKERS"}));
    // The last two columns are joined without a space: the closing 11 is P_Mva_Id 1 followed by
    // P_Aktiv 1.
    EXPECT_EQ(Text("select P_Navn || ' ' || P_Agr_Id || ' ' || P_Default_Va_Id || ' ' || P_Mva_Id || P_Aktiv "
                   "from Produkt where P_Id = 'JAKKE'"),
              "Jakke 800 JAKKEBS 11");
    EXPECT_EQ(Text("select string_agg(Va_ID || '=' || Va_Navn || '/' || Va_Vg_ID || '/' || Va_Le_ID || '/' || "
                   "coalesce(Va_VarenrTekst_Farge, '-') || coalesce(Va_VarenrTekst_Storrelse, '-'), ' ' order by Va_ID) "
                   "from Vare where Va_P_ID = 'JAKKE'"),
              "JAKKEBM=Jakke Blå M/11/1/BM JAKKEBS=Jakke Blå S/11/1/BS JAKKERM=Jakke Rød M/11/1/RM JAKKERS=Jakke Rød S/11/1/RS");
    // Three rows for each article: its own colour and size, and the material 8031 that was chosen
    // once for the whole product.
    EXPECT_EQ(Text("select string_agg(a.Vat_Va_Id || ':' || a.Vat_Av_ID, ' ' order by a.Vat_Va_Id, a.Vat_Av_ID) "
                   "from VareAttributt a where a.Vat_Va_Id like 'JAKKE%'"),
              "JAKKEBM:8012 JAKKEBM:8022 JAKKEBM:8031 JAKKEBS:8012 JAKKEBS:8021 JAKKEBS:8031 "
              "JAKKERM:8011 JAKKERM:8022 JAKKERM:8031 JAKKERS:8011 JAKKERS:8021 JAKKERS:8031");
    // Prices exact; a currency price of 0 is none. Every variant, the first included.
    EXPECT_EQ(Text("select string_agg(Ps_Va_ID || ':' || Ps_Pi_ID || '=' || Ps_Prisen || '/' || coalesce(Ps_ValutaPris::text, '-'), "
                   "' ' order by Ps_Va_ID, Ps_Pi_ID) from Pris where Ps_Va_ID in ('JAKKEBM', 'JAKKERS')"),
              "JAKKEBM:1=299.90/299.90 JAKKEBM:2=150.25/- JAKKERS:1=299.90/299.90 JAKKERS:2=150.25/-");
    // The cost price of 110 comes from the template's figures: 100 in at rate 1, with the duty of
    // 10 on top.
    EXPECT_EQ(Text("select count(*) || ' ' || min(Vak_Toll) || ' ' || min(Vak_Kostpris)::float8 from Varekostpris "
                   "where Vak_Va_Id like 'JAKKE%'"),
              "4 10 110");
    EXPECT_EQ(Value("select count(*) from VareMarked where Vm_Va_ID like 'JAKKE%' and Vm_Ma_Id = 7").toInt(), 4);
    // The template keeps what it had.
    EXPECT_EQ(Value("select count(*) from Vare where Va_ID = 'MAL1' and Va_P_ID is null").toInt(), 1);

    // EAN-13: stem, zeros and the counter from 42 make twelve digits; the check digit is GS1's.
    EXPECT_EQ(m.CreateEanCodes(), QString());
    // Sorting by code puts the lowest counter first. For codes[0] the seven digits 7070000 are
    // followed by 42 filled out to five digits, 00042, which gives 707000000042.
    const QStringList codes = Text("select string_agg(Vr_ID, ' ' order by Vr_ID) from Varealias "
                                   "where Vr_Navn = 'EAN13' and Vr_Va_ID like 'JAKKE%'")
                                  .split(' ');
    ASSERT_EQ(codes.size(), 4);
    EXPECT_EQ(codes[0].left(12), "707000000042");
    for (const QString& code : codes)
        EXPECT_TRUE(IsValidEan13(code)) << code.toStdString();
    EXPECT_EQ(m.CreateEanCodes(), QString()); // every article has one now: no new codes
    EXPECT_EQ(Value("select count(*) from Varealias where Vr_Navn = 'EAN13' and Vr_Va_ID like 'JAKKE%'").toInt(), 4);
}

TEST_F(ProduktWizardSaveTest, WithoutCopiedPricesTheFirstArticleTakesNothingFromTheTemplateAfterItsFields)
{
    TProduktWizardModel m;
    NewJakke(m);
    // The options are read by Save, so they can be set after the matrix is built.
    m.Options.CopyPrices = false;
    m.Options.CopyMarkeds = true;
    m.Save();
    // The copies are copies of the first article, which was made from the template's fields only.
    EXPECT_EQ(Value("select count(*) from Pris where Ps_Va_ID like 'JAKKE%'").toInt(), 0);
    // The market reaches the three articles Save copies and not the first one, so the count is one
    // less than the matrix has rows.
    EXPECT_EQ(Value("select count(*) from VareMarked where Vm_Va_ID like 'JAKKE%'").toInt(), 3);
    EXPECT_EQ(Value("select count(*) from VareMarked where Vm_Va_ID = 'JAKKEBM'").toInt(), 0);
    // The purchase price is a field of the article itself, not a row in Pris, and so it follows
    // along even with CopyPrices off.
    EXPECT_EQ(Text("select Va_PrisInn from Vare where Va_ID = 'JAKKERS'"), "100");
}

TEST_F(ProduktWizardSaveTest, AnExistingProductGetsNewVariantsCopiedFromTheShownArticleAndTakesInALooseOne)
{
    TProduktWizardModel first;
    NewJakke(first);
    // NewJakke has chosen everything; clearing it and choosing Rød and S alone shrinks the matrix
    // to the single row JAKKERS, which then becomes the standard.
    first.ChooseAll(false);
    first.SetChosen(Row(first, 8011), true);
    first.SetChosen(Row(first, 8021), true);
    first.EnsureMatrix();
    first.SetStandard(0);
    first.Save();
    ASSERT_EQ(Text("select string_agg(Va_ID, ' ') from Vare where Va_P_ID = 'JAKKE'"), "JAKKERS");
    // An article without a product joins with its own data; the new one copies JAKKERS.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_PrisInn) values ('JAKKERM', 'Løs vare', 20, 55);"
                       "update Vare set Va_PrisInn = 80 where Va_ID = 'JAKKERS';"));

    TProduktWizardModel m;
    m.CopyVa_Id = QStringLiteral("JAKKERS");
    // The number is given in lower case on purpose: Open must find JAKKE regardless of case and go
    // into editing instead of starting a new product.
    m.Open(QStringLiteral("jakke"));
    ASSERT_TRUE(m.Editing());
    EXPECT_EQ(m.ArticlesAtStart, QStringList{"JAKKERS"});
    m.LoadValues();
    EXPECT_TRUE(m.Values[Row(m, 8011)].EksistererAllerede);
    m.SetChosen(Row(m, 8011), false); // a value of an existing variant stays chosen
    EXPECT_TRUE(m.Values[Row(m, 8011)].Valgt);
    EXPECT_EQ(m.Info[0].Av_Id.toInt(), 8031); // the material the product's article carries
    m.SetChosen(Row(m, 8022), true);
    m.SetChosen(Row(m, 8012), true);
    m.EnsureMatrix();
    // One existing variant and three combinations to add. JAKKERM is among them although an
    // article with that number exists, because that article belongs to no product yet.
    ASSERT_EQ(m.Matrix.size(), 4);
    EXPECT_EQ(m.Matrix[3].Va_Id, "JAKKERS");
    EXPECT_FALSE(m.Matrix[3].KanSlettes);
    EXPECT_TRUE(m.Matrix[3].Standard); // the stored standard
    EXPECT_FALSE(m.CheckMatrix());
    // The row is taken straight out of the list, past any guard on KanSlettes, to show that
    // CheckMatrix itself insists on the product's own articles.
    m.Matrix.removeAt(3);
    EXPECT_EQ(m.CheckMatrix()->Message, "Du kan ikke fjerne varianter. Varenummer JAKKERS må også være med.");
    m.EnsureMatrix();
    EXPECT_EQ(m.Matrix.size(), 3); // a built matrix stays until a choice changes
    // Choosing a value that is chosen already still counts as a change, so the next EnsureMatrix
    // builds the matrix again and JAKKERS returns.
    m.SetChosen(Row(m, 8022), true);
    m.EnsureMatrix();
    ASSERT_EQ(m.Matrix.size(), 4);
    // JAKKERS was there before and JAKKERM is taken in as it is, so only the two blue articles are
    // reported as made.
    EXPECT_EQ(m.Save(), (QStringList{"JAKKEBM", "JAKKEBS"}));
    // The loose article keeps its price 55 and group 20 but gets the name of its variant, while
    // the new ones take 80 and 11 from JAKKERS.
    EXPECT_EQ(Text("select string_agg(Va_ID || '=' || Va_Navn || '/' || Va_PrisInn || '/' || Va_Vg_ID, ' ' order by Va_ID) "
                   "from Vare where Va_P_ID = 'JAKKE'"),
              "JAKKEBM=Jakke Blå M/80/11 JAKKEBS=Jakke Blå S/80/11 JAKKERM=Jakke Rød M/55/20 JAKKERS=Jakke Rød S/80/11");
    EXPECT_EQ(Text("select string_agg(Vat_Av_ID::text, ' ' order by Vat_Av_ID) from VareAttributt where Vat_Va_Id = 'JAKKERM'"),
              "8011 8022 8031");
}

TEST_F(ProduktWizardSaveTest, AFailedSaveSaysWhatFailedAndLeavesNothing)
{
    // ANNET1 belongs to another product, so unlike a loose article it cannot be taken in.
    Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('ANNET', 'Annet produkt');"
                       "insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_P_ID) values ('ANNET1', 'Annen', 11, 'ANNET');"));
    // Each change is made after NewJakke has passed the page checks, so it is Save that has to
    // discover it. Rows 2 and 3 of the matrix are JAKKERM and JAKKERS before they are renamed.
    struct Case {
        const char* what;
        std::function<void(TProduktWizardModel&)> change;
        QString message;
    } cases[] = {
        {"no standard", [](TProduktWizardModel& m) { m.SetStandard(-1); },
         "Produktet kan ikke lagres. Feil: En feil oppstod  når standard vare skulle identifiseres"},
        {"a number another product took meanwhile", [](TProduktWizardModel& m) { m.Matrix[2].Va_Id = "ANNET1"; },
         "Produktet kan ikke lagres. Feil: Varenummer(ene) ANNET1 er allerede brukt."},
        {"a copy the article copy refuses", [](TProduktWizardModel& m) { m.Matrix[3].Va_Id = "JAKKE-ER-FOR-LANG"; },
         "Produktet kan ikke lagres. Feil: Klarte ikke kopiere vare: Varenummeret JAKKE-ER-FOR-LANG er lengre enn 15 tegn"},
        {"a product number taken meanwhile", [this](TProduktWizardModel&) {
             Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('JAKKE', 'Først')"));
         },
         "Produktet kan ikke lagres. Feil: Produktnummer JAKKE er allerede brukt (Først)."},
    };
    // One string with the row counts of four tables, taken before the loop; each failed save must
    // bring the database back to exactly this.
    const QString before = Text("select count(*) || '/' || (select count(*) from Vare) || '/' || (select count(*) from Pris) "
                                "|| '/' || (select count(*) from VareAttributt) from Produkt");
    for (const Case& c : cases) {
        TProduktWizardModel m;
        NewJakke(m);
        c.change(m);
        try {
            m.Save();
            ADD_FAILURE() << c.what << ": saved";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message) << c.what;
        }
        // Removes the competing row of the last case. The condition on the name matters: a JAKKE
        // left behind by a failed save is called Jakke, stays, and is caught by the count below.
        Sql(QStringLiteral("delete from Produkt where P_Id = 'JAKKE' and P_Navn = 'Først'"));
        EXPECT_EQ(Text("select count(*) || '/' || (select count(*) from Vare) || '/' || (select count(*) from Pris) "
                       "|| '/' || (select count(*) from VareAttributt) from Produkt"),
                  before)
            << c.what;
    }
}

TEST_F(ProduktWizardSaveTest, EanCodesMadeBeforeAFailureStay)
{
    // Eleven digits of stem: the counter's 9 fits, its 10 makes a base of 13 digits.
    Sql(QStringLiteral("update Innstillinger set In_EanStamme = '70700000001';"
                       "update LedigID set LI_NesteLedigeID = 9 where LI_Attributt = 'EAN13';"));
    ReloadSettings();
    TProduktWizardModel m;
    NewJakke(m);
    m.Save();
    EXPECT_EQ(m.CreateEanCodes(),
              "Det ble ikke opprettet strekkoder. Strekkoden 7070000000110 har ikke tolv siffer og får ikke kontrollsiffer");
    // Only the article that got counter 9 has a code. Its base is 707000000019; the digits in odd
    // places add up to 15 and those in even places to 9, times 3 is 27, and 42 needs 8 to reach
    // 50.
    EXPECT_EQ(Text("select string_agg(Vr_ID, ' ') from Varealias where Vr_Navn = 'EAN13' and Vr_Va_ID like 'JAKKE%'"),
              "7070000000198");
}

TEST_F(ProduktWizardSaveTest, AutomaticProductNumbersAreHeldUntilSavedOrLetGo)
{
    // With 1 and 3 taken, the free numbers of six digits begin with 000002 and 000004, so the test
    // sees both that gaps are filled and that a held number is passed over.
    Sql(QStringLiteral("update Innstillinger set In_AutoP_ID = 1, In_AutoP_ID_Lengde = 6;"
                       "insert into Produkt (P_Id, P_Navn) values ('000001', 'En'), ('000003', 'Tre');"));
    ReloadSettings();
    TProduktWizardModel a, b;
    a.Open(QString());
    b.Open(QString());
    EXPECT_EQ(a.P_Id, "000002");
    EXPECT_EQ(b.P_Id, "000004");
    // Nothing was saved under 000002, so letting it go makes it the lowest free number again, and
    // c gets it.
    a.Release();
    TProduktWizardModel c;
    c.Open(QString());
    EXPECT_EQ(c.P_Id, "000002");
    NewJakke(b); // sets JAKKE: b's number is let go
    TProduktWizardModel d;
    d.Open(QString());
    EXPECT_EQ(d.P_Id, "000004");
}

// Two sessions, each a plain user on its own connection, draw numbers at the same time.
TEST_F(ProduktWizardSaveTest, TwoSessionsDrawingAtOnceGetDistinctNumbers)
{
    // Takes 1, 4, 7 and so on up to 199, 67 numbers in all, so that the sessions must step over
    // used numbers while they compete for the gaps.
    Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn) select lpad(n::text, 8, '0'), 'P' from generate_series(1, 200, 3) n;"));
    auto p = ostrel::db::FromEnvironment();
    p.database = Text("select current_database()");
    constexpr int kDraws = 25;
    // Each thread writes only to its own index, and the main thread reads after both joins, so no
    // lock is needed.
    QStringList drawn[2];
    QString failed[2];
    const auto session = [&](int i) {
        const QString conn = QStringLiteral("trekk%1").arg(i);
        try {
            ostrel::db::Open(conn, p);
            // The false makes the role last for the whole session and not just the current
            // transaction, so every draw below runs as the plain user.
            TDataSet::SelectValue(conn, QStringLiteral("select set_config('role', :R, false)"), {{QStringLiteral("R"), Role()}});
            for (int n = 0; n < kDraws; ++n)
                drawn[i] << TDataSet::SelectValue(conn, QStringLiteral("select dbo.ReserverProduktnummer(0, 8)")).toString();
        } catch (const Exception& e) {
            // An exception that left the thread's function would end the whole test program, so
            // its text is kept and checked after the join.
            failed[i] = e.Message();
        }
        RemoveConnection(conn);
    };
    std::thread one(session, 0), two(session, 1);
    one.join();
    two.join();
    EXPECT_EQ(failed[0] + failed[1], QString());
    // A set drops duplicates: 50 members after two times 25 draws means that no number was handed
    // out twice.
    QSet<QString> all;
    for (const QStringList& list : drawn)
        for (const QString& n : list)
            all.insert(n);
    EXPECT_EQ(all.size(), 2 * kDraws);
    EXPECT_EQ(Value("select count(*) from Produkt where P_Id = any(string_to_array(:N, ','))",
                    {{QStringLiteral("N"), QStringList(all.values()).join(',')}})
                  .toInt(),
              0);
}

} // namespace

namespace {

// Two users create the same product number at the same moment: the one who comes second
// waits for the first and is told the number is used, in Norwegian.
TEST_F(ProduktWizardSaveTest, AProductNumberTakenAtTheSameMomentIsRefusedWithTheUsedMessage)
{
    const QString db = Text("select current_database()");
    QString told;
    std::atomic<bool> done = false;
    // The first insert stays uncommitted until tx.Commit, and it is this open transaction that
    // makes the second user wait.
    TScopedTransaction tx(ostrel::db::kMainConnection);
    TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('SAMTIDIG', 'Først')"));
    std::thread other([&] {
        auto p = ostrel::db::FromEnvironment();
        p.database = db;
        ostrel::db::Open(QStringLiteral("annen"), p);
        try {
            TDataSet::SelectValue(QStringLiteral("annen"), QStringLiteral("select set_config('role', :R, false)"),
                                  {{QStringLiteral("R"), Role()}});
            // The number differs from the first only in case and must still collide with it.
            TDataSet::Exec(QStringLiteral("annen"), QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('samtidig', 'Andre')"));
            told = QStringLiteral("saved");
        } catch (const Exception& e) {
            told = e.Message();
        }
        RemoveConnection(QStringLiteral("annen"));
        // Set last and on failure too, so that the wait below ends even if the second insert never
        // came to wait for a lock. It is atomic because both threads use it, while told is read
        // only after the join.
        done = true;
    });
    // Holds the commit back until some session in this database waits for a lock, which is the
    // second insert standing behind the first. Committing sooner would test an ordinary used
    // number and not the simultaneous case.
    WaitFor([&] {
        return done || Value(QStringLiteral("select count(*) from pg_stat_activity where datname = current_database() "
                                            "and wait_event_type = 'Lock'"))
                               .toInt() > 0;
    });
    tx.Commit();
    other.join();
    // The message repeats the number as the second user wrote it, with the name the first user
    // gave the product.
    EXPECT_EQ(told, QStringLiteral("Produktnummer samtidig er allerede brukt (Først)."));
}

} // namespace
