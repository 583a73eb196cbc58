// The price page "Kalkyler" as a plain user: a new calculation with its defaults and cost
// price, prices from the database and from a template category, deletion and activation.
#include "articlesfixture.h"

#include "ostrel/articles/tfrakalkyle.h"
#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

namespace {

// Drives the page through its menu actions and input fields, and checks the outcome both in the
// frame's datasets and in the tables. SetUp gives article 100001 a currency, delivery terms and
// price categories with known numbers, so that cost prices can be worked out by hand. Each test
// opens the article, switches to the page and triggers a new calculation, which the later steps
// edit, price, delete or activate. The order within a test matters, as each step works on the
// record the one before left current.
class KalkylePageTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // Numbers that could be mixed up differ on purpose: 11.6 is the ordinary rate and 11.5 the
        // one for calculations, 0.04 the freight for calculations and 0.05 the cost factor. The
        // article's cost price of 1000 and its price of 80 are the values activation has to
        // replace. Category 99802 takes its price from 99801, times 1.1, with 0.9 as the fixed
        // decimals.
        Sql(QStringLiteral(R"(
            insert into Valuta (Vu_ID, Vu_Navn, Vu_Kurs, Vu_KursVedKalkyle, Vu_Forhold) values ('KXE', 'Testeuro', 11.6, 11.5, 1);
            insert into Leveringsbetingelse (Lb_ID, Lb_Navn, Lb_FraktPaaslagVedKalkyle, Lb_Kostprisfaktor) values (99501, 'Frakt 4', 0.04, 0.05);
            insert into Priskategori (Pi_ID, Pi_Navn, Pi_InklMva, Pi_Sortering) values (99801, 'Kalkyletest', 0, -2);
            insert into Priskategori (Pi_ID, Pi_Navn, Pi_InklMva, Pi_Sortering, Pi_Mal_Pi_Id, Pi_Mal_Forhold, Pi_Mal_FastDesimalverdi)
              values (99802, 'Følger', 0, -1, 99801, 1.1, 0.9);
            update Vare set Va_Vg_ID = (select min(Vg_ID) from Varegruppe), Va_PrisInn = 100, Va_Vu_ID = 'KXE',
              Va_Le_ID = (select min(Le_ID) from Leverandor), Va_Bb_ID = (select min(Bb_ID) from Betalingsbetingelse),
              Va_Lb_ID = 99501, Va_DiverseKost = 20, Va_FastDekningsgrad = null, Va_KostPris = 1000
             where Va_ID = '100001';
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('100001', 99801, 80);)"));
    }
    // Reads the table itself, so a value that has only reached the frame's dataset does not pass
    // for a written one.
    QVariant Stored(const QString& sql) { return Value(sql); }
};

TEST_F(KalkylePageTest, ANewCalculationTakesTheDutyOfTheArticlesNorwegianTariffNumber)
{
    // The Swedish number has the lower id and is linked first, so simply taking the first link
    // would give a duty of 3 and a cost price of 1251.88 instead of 1365.5.
    Sql(QStringLiteral(R"(
        insert into TolltariffKatalog (ttk_id, ttk_nummer, ttk_navn, ttk_tollsats, ttk_la_id) values
          (9901, '6109.1000', 'T-skjorter', 3, 'SE'), (9902, '6109.1001', 'T-skjorter av bomull', 12.5, 'NO');
        insert into VareTolltariffKatalog (Vttk_Va_Id, Vttk_Ttk_Id) values ('100001', 9901), ('100001', 9902);)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* prices = Child<QTabWidget>(form, "cxpcVareBottom");
    prices->setCurrentWidget(Child<QWidget>(prices, "tsKalkyler"));
    auto* frame = Child<TfraKalkyle>(form, "fraKalkyler");
    frame->pmiNyKalkyle->trigger();
    TDataSet* k = frame->qryKalkyle;
    ASSERT_EQ(k->RecordCount(), 1);
    EXPECT_EQ(k->FieldByName(QStringLiteral("Vpk_Toll"))->AsString().toDouble(), 12.5);
    EXPECT_EQ(k->FieldByName(QStringLiteral("Vpk_Kostpris"))->AsString().toDouble(), 1365.5) << "20 + 100 x 1.125 x 1.04 x 11.5";
}

TEST_F(KalkylePageTest, ACalculationFromNewToActivated)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* prices = Child<QTabWidget>(form, "cxpcVareBottom");
    prices->setCurrentWidget(Child<QWidget>(prices, "tsKalkyler"));
    EXPECT_EQ(prices->tabText(1), QStringLiteral("Kalkyler"));
    auto* frame = Child<TfraKalkyle>(form, "fraKalkyler");
    TDataSet* k = frame->qryKalkyle;
    ASSERT_TRUE(k->Active());
    EXPECT_TRUE(k->IsEmpty());

    // The index is kept for the icon checks before, during and after the calculation is open.
    const int page = prices->indexOf(Child<QWidget>(prices, "tsKalkyler"));
    EXPECT_TRUE(prices->tabIcon(page).isNull()) << "no open calculation, no mark";
    frame->pmiNyKalkyle->trigger();
    ASSERT_EQ(k->RecordCount(), 1);
    EXPECT_FALSE(prices->tabIcon(page).isNull()) << "the page is marked while calculations are open";
    // Looks the field up at each call, so it follows both edits and moves to another calculation.
    const auto f = [k](const char* name) { return k->FieldByName(QString::fromLatin1(name))->AsString(); };
    EXPECT_EQ(f("Vpk_Navn"), QStringLiteral("Kalkyle 1"));
    EXPECT_EQ(f("Vpk_Kurs").toDouble(), 11.5) << "the calculation rate of the purchase currency";
    EXPECT_EQ(f("Vpk_FraktPaaslag").toDouble(), 4) << "the terms' freight for calculations, in per cent";
    // There is no tariff number here, yet a cost price is expected, so the duty has to start as 0
    // and not as null: a null duty gives no cost price, as the step with the cleared field shows.
    EXPECT_EQ(f("Vpk_Kostpris").toDouble(), 1216) << "20 + 100 x 1.04 x 11.5";
    EXPECT_EQ(Stored(QStringLiteral("select Vpk_Kostpris from VarePrisKalkyle2 where Vpk_Va_ID = '100001'")).toDouble(), 1216);

    Type(Child<QLineEdit>(frame, "edtVpk_Toll"), QStringLiteral("10"));
    // 100 x 1.10 x 1.04 x 11.5 = 1315.6, plus 20. The other costs are added after the rate, so
    // neither duty nor freight is counted on them.
    EXPECT_EQ(f("Vpk_Kostpris").toDouble(), 1335.6);
    EXPECT_EQ(Stored(QStringLiteral("select Vpk_Kostpris from VarePrisKalkyle2 where Vpk_Va_ID = '100001'")).toDouble(), 1335.6)
        << "leaving an input writes the calculation";
    auto* toll = Child<QLineEdit>(frame, "edtVpk_Toll");
    toll->setFocus();
    toll->selectAll();
    QTest::keyClick(toll, Qt::Key_Delete); // the duty cleared
    // The cleared text counts as entered only when the field is left, so this has to come before
    // the check.
    toll->clearFocus();
    EXPECT_TRUE(k->FieldByName(QStringLiteral("Vpk_Kostpris"))->IsNull()) << "no duty, no cost price";
    Type(Child<QLineEdit>(frame, "edtVpk_Toll"), QStringLiteral("10"));
    Type(Child<QLineEdit>(frame, "edtVpk_FastDekningsgrad"), QStringLiteral("50"));
    // Settles the pending edit, so that the margin of 50 belongs to Kalkyle 1 before the next
    // calculation is begun.
    k->CheckBrowseMode();

    frame->pmiNyKalkyle->trigger();
    EXPECT_EQ(f("Vpk_Navn"), QStringLiteral("Kalkyle 2"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    // Deletes the current calculation, the new Kalkyle 2. The answer to the question has to be
    // queued before the trigger.
    frame->pmiSlettKalkyle->trigger();
    EXPECT_EQ(k->RecordCount(), 1);
    EXPECT_EQ(Stored(QStringLiteral("select count(*) from VarePrisKalkyle2 where Vpk_Va_ID = '100001'")).toInt(), 1);

    // The database prices the calculation by its fixed margin; a template category follows.
    ASSERT_TRUE(k->Locate(QStringLiteral("Vpk_Navn"), QStringLiteral("Kalkyle 1")));
    // The margin is a share of the sales price, not a markup on the cost: 1335.6 / (1 - 0.50) =
    // 2671.2. The contribution is therefore 2671.2 - 1335.6 = 1335.6, which is 50 per cent of the
    // price.
    frame->pmiOppdaterPriser->trigger();
    TDataSet* p = frame->qryPriskalkyle;
    ASSERT_TRUE(p->Locate(QStringLiteral("Psk_Pi_Id"), 99801));
    EXPECT_EQ(p->FieldByName(QStringLiteral("KalkylePris"))->AsFloat(), 2671.2) << "1335.6 at 50 %";
    EXPECT_EQ(p->FieldByName(QStringLiteral("Avanse"))->AsFloat(), 50);
    EXPECT_EQ(p->FieldByName(QStringLiteral("DB"))->AsFloat(), 1335.6);
    p->Edit();
    p->FieldByName(QStringLiteral("KalkylePris"))->SetValue(QStringLiteral("99.99"));
    // Posting the source price is what makes the following category change: 99.99 x 1.1 = 109.989,
    // cut to 109, plus 0.9.
    p->Post();
    ASSERT_TRUE(p->Locate(QStringLiteral("Psk_Pi_Id"), 99802));
    EXPECT_EQ(p->FieldByName(QStringLiteral("KalkylePris"))->AsFloat(), 109.9) << "floor(99.99 x 1.1) + 0.9";

    // Activation copies the inputs and prices and keeps the old price in the history.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The earlier texts were cleared first, so the list compared next holds this question alone.
    frame->pmiAktiver->trigger();
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Vil du aktivere kalkylen manuelt nå?")});
    EXPECT_TRUE(k->IsEmpty()) << "an activated calculation is no longer listed";
    EXPECT_TRUE(prices->tabIcon(page).isNull()) << "the mark goes with the last open calculation";
    EXPECT_EQ(Stored(QStringLiteral("select Va_KostPris from Vare where Va_ID = '100001'")).toDouble(), 1335.6);
    EXPECT_EQ(Stored(QStringLiteral("select Va_Toll from Vare where Va_ID = '100001'")).toDouble(), 10);
    EXPECT_EQ(Stored(QStringLiteral("select Ps_Prisen from Pris where Ps_Va_ID = '100001' and Ps_Pi_ID = 99801")).toDouble(), 99.99);
    // The highest id is the latest history row; it holds the 80 from SetUp, the price in force
    // until activation wrote 99.99.
    EXPECT_EQ(Stored(QStringLiteral("select Psh_Ps_Prisen from Prishistorikk where Psh_Ps_Va_Id = '100001' and Psh_Ps_Pi_Id = 99801 "
                                    "order by Psh_Id desc limit 1"))
                  .toDouble(),
              80);
    EXPECT_FALSE(Stored(QStringLiteral("select Vpk_AktivertDato from VarePrisKalkyle2 where Vpk_Va_ID = '100001'")).isNull());
}

// "Valutakostpriser": a row per cost-price type with the calculation's purchase price and the
// relation's rate; an edit computes the row's cost price and is stored (inserted the first
// time); the rate the user typed stays; a type without a currency relation is refused.
TEST_F(KalkylePageTest, CostPricesPerCostPriceType)
{
    // Only KXE to KXS has a relation. KXT exists as a currency but has none, which is what makes
    // type 99902 fail below.
    Sql(QStringLiteral(R"(
        insert into Valuta (Vu_ID, Vu_Navn, Vu_Kurs, Vu_Forhold) values ('KXS', 'Testkrone', 1, 1), ('KXT', 'Uten forhold', 1, 1);
        insert into Varekostpristype (Vakt_ID, Vakt_Navn, Vakt_Vu_ID) values (99901, 'Sverige', 'KXS'), (99902, 'Uten', 'KXT');
        insert into ValutaForhold (Vaf_Fra_Vu_ID, Vaf_Til_Vu_ID, Vaf_Kurs, Vaf_KursVedKalkyle, Vaf_Forhold) values ('KXE', 'KXS', 11, 10.5, 1);)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* prices = Child<QTabWidget>(form, "cxpcVareBottom");
    prices->setCurrentWidget(Child<QWidget>(prices, "tsKalkyler"));
    auto* frame = Child<TfraKalkyle>(form, "fraKalkyler");
    frame->pmiNyKalkyle->trigger();
    ASSERT_EQ(frame->qryKalkyle->RecordCount(), 1);
    // The datasets of this page are checked after it is made current, as a user would meet them.
    frame->pcKalkylePriser->setCurrentWidget(frame->tsValutakostpriser);
    EXPECT_EQ(frame->pcKalkylePriser->tabText(1), QStringLiteral("Valutakostpriser"));
    TDataSet* c = frame->qryVarekostprisKalkyle;
    ASSERT_TRUE(c->Active());
    ASSERT_TRUE(c->Locate(QStringLiteral("Vkk_Vakt_id"), 99901));
    const auto f = [c](const char* name) { return c->FieldByName(QString::fromLatin1(name))->Value(); };
    EXPECT_EQ(f("Vkk_prisInn").toDouble(), 100) << "the calculation's purchase price";
    EXPECT_EQ(f("Vkk_Kurs").toDouble(), 11) << "the relation's rate";
    // The rows use the cost factor 0.05, while the calculation itself starts with the freight 0.04
    // from the same terms.
    EXPECT_EQ(f("Fraktpaaslag").toDouble(), 5) << "the terms' cost factor in per cent";
    EXPECT_EQ(f("Vakt_Vu_ID").toString(), QStringLiteral("KXS"));

    c->Edit();
    c->FieldByName(QStringLiteral("Vkk_Toll"))->SetValue(10);
    // Computed as soon as the field is set, before Post. The new rate below then gives 100 x 1.10
    // x 1.05 x 12 = 1386.
    EXPECT_DOUBLE_EQ(f("Vkk_Kostpris").toDouble(), 1270.5) << "100 x 1.10 x 1.05 x 11";
    c->FieldByName(QStringLiteral("Vkk_Kurs"))->SetValue(12);
    EXPECT_DOUBLE_EQ(f("Vkk_Kostpris").toDouble(), 1386);
    c->Post();
    // Joining with || gives null as soon as one part is null, so the 0 in the expected text proves
    // that a real 0 was written. The float8 casts drop trailing zeros, so 12.00 reads as 12.
    const QString stored = QStringLiteral("select Vkk_prisInn::float8 || '/' || Vkk_Kurs::float8 || '/' || Vkk_Toll::float8 || '/' || "
                                          "Vkk_Diversekost::float8 || '/' || Vkk_Kostpris::float8 from VarekostprisKalkyle where Vkk_Vakt_id = 99901");
    EXPECT_EQ(Value(stored).toString(), QStringLiteral("100/12/10/0/1386")) << "inserted, no costs stored as 0";
    ASSERT_TRUE(c->Locate(QStringLiteral("Vkk_Vakt_id"), 99901)) << "read again";
    // The relation still says 11, so a reload that filled in the rate again would show up here.
    EXPECT_EQ(f("Vkk_Kurs").toDouble(), 12) << "the rate typed stays";
    c->Edit();
    c->FieldByName(QStringLiteral("Vkk_Diversekost"))->SetValue(14);
    c->Post();
    // The costs of 14 are added to the unchanged 1386.
    EXPECT_EQ(Value(stored).toString(), QStringLiteral("100/12/10/14/1400")) << "updated";

    ASSERT_TRUE(c->Locate(QStringLiteral("Vkk_Vakt_id"), 99902));
    (*Boxes)->Shown.clear();
    c->Edit();
    // Setting a value sets off the computation, which needs a rate between KXE and KXT; the
    // message names both currencies.
    c->FieldByName(QStringLiteral("Vkk_Toll"))->SetValue(10);
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{QStringLiteral("Finner ikke definisjon av valutaforholdet mellom KXE og KXT. Sjekk Valutaforhold i innstillinger")});
    // Drops the refused edit, so no half-filled row is left pending when the test ends.
    c->Cancel();
}

} // namespace
