// An article's customs tariff numbers from the integrated catalogue as a plain user chooses
// them in the tariff dialog: numbers of the home country and of another country added,
// confirmed and saved, their rates reaching the article's duty, its cost prices and its
// pending calculation; a removal is at once and stays when the dialog is cancelled.
#include "ostrel/newproducts/registerwindows.h"
#include "ostrel/newproducts/tfratolltariffnummer2.h"
#include "ostrel/newproducts/tfrmvaretolltariffnummer2.h"

#include "core/datamodul.h"
#include "../../support/plainuserwindowtest.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

namespace {

class TolltariffTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        ostrel::newproducts::registerWindows();
        // Chapter 61 in Norway and in Sweden, each with one number; TT1 bought in NOK with a
        // rate to SEK, a Swedish cost-price type and a calculation not activated yet.
        Sql(QStringLiteral(R"(
            insert into TolltariffKatalog (ttk_id, ttk_hoved_ttk_id, ttk_nummer, ttk_navn, Ttk_AltNavn, ttk_tollsats, ttk_la_id) values
              (9100, null, '61', 'Klær, strikket', null, null, 'NO'), (9101, 9100, '6109.1000', 'T-skjorter', 'Våre t-skjorter', 10.7, 'NO'),
              (9200, null, '61', 'Kläder', null, null, 'SE'), (9201, 9200, '6109.1000', 'T-tröjor', null, 12, 'SE');
            insert into Varekostpristype (Vakt_ID, Vakt_Navn, Vakt_Vu_ID) values (901, 'Sverige', 'SEK');
            insert into ValutaForhold (Vaf_Fra_Vu_ID, Vaf_Til_Vu_ID, Vaf_Kurs) values ('NOK', 'SEK', 1.1)
              on conflict do nothing;
            insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Vu_ID, Va_Lb_ID, Va_PrisInn, Va_Toll) values ('TT1', 'T-skjorte', 11, 'NOK', 1, 100, 0);
            insert into VarePrisKalkyle2 (Vpk_Id, Vpk_Va_ID, Vpk_Navn, Vpk_Toll) values (99001, 'TT1', 'Kalkyle 1', 0);
            insert into VarekostprisKalkyle (Vkk_Vpk_Id, Vkk_Vakt_id, Vkk_Toll) values (99001, 901, 0);)"));
    }
    static void Focus(TfraTolltariffNummer2* f, const QString& number, const QString& country)
    {
        for (QTreeWidgetItemIterator it(f->tvTolltariffKatalog); *it; ++it)
            if ((*it)->text(0) == number && (*it)->text(3) == country) {
                f->tvTolltariffKatalog->setCurrentItem(*it);
                return;
            }
        FAIL() << number.toStdString() << " " << country.toStdString();
    }
};

TEST_F(TolltariffTest, NumbersOfTwoCountriesAreConfirmedSavedAndReachTheArticle)
{
    std::unique_ptr<TfrmVaretolltariffnummer2> dialog(CreateForm<TfrmVaretolltariffnummer2>());
    dialog->SetOriginatingCountry("CN");
    dialog->SetVa_ID("TT1");
    EXPECT_EQ(dialog->windowTitle(), "Tolltariffnummer for varenr TT1");
    TfraTolltariffNummer2* f = dialog->fraTolltariffNummer;
    // No number is used in the article's group yet: the whole catalogue.
    EXPECT_TRUE(f->chkVisAlle->isChecked());
    EXPECT_EQ(f->tvTolltariffKatalog->topLevelItemCount(), 2);
    EXPECT_EQ(f->lblOpprinnelse->text(), "Opprinnelse: CN");
    EXPECT_FALSE(dialog->btnLagreOgLukk->isEnabled());

    Focus(f, "6109.1000", "NO");
    ASSERT_EQ(f->grdTollsatser->rowCount(), 1);
    EXPECT_EQ(f->grdTollsatser->item(0, 3)->text(), "10,70");
    f->btnLeggTil->click();
    EXPECT_FALSE(f->btnLeggTil->isEnabled()); // the same number cannot be chosen twice
    Focus(f, "6109.1000", "SE");
    EXPECT_TRUE(f->btnLeggTil->isEnabled());
    f->btnLeggTil->click();
    ASSERT_EQ(f->grdValgteTolltariffnr->rowCount(), 2);
    EXPECT_EQ(f->grdValgteTolltariffnr->item(0, 1)->text(), "Våre t-skjorter");
    EXPECT_EQ(f->grdValgteTolltariffnr->item(0, 0)->background().color(), QColor(255, 213, 213)); // not confirmed
    EXPECT_TRUE(dialog->btnLagreOgLukk->isEnabled());
    f->grdValgteTolltariffnr->setCurrentCell(0, 0);
    dialog->btnBekreft->click();
    EXPECT_NE(f->grdValgteTolltariffnr->item(0, 0)->background().color(), QColor(255, 213, 213));

    dialog->btnLagreOgLukk->click();
    EXPECT_EQ(dialog->ModalResult(), TModalResult::mrOk);
    EXPECT_EQ(Value("select string_agg(Vttk_Ttk_Id || ':' || Vttk_KontrollertAvBruker, ' ' order by Vttk_Ttk_Id) "
                    "from VareTolltariffKatalog where Vttk_Va_Id = 'TT1' and Vttk_KontrollertTid is not null")
                  .toString(),
              QStringLiteral("9101:%1 9201:%1").arg(FRole));
    // The home country's rate is the article's duty and its calculation's; the other country's
    // is the duty of the cost prices, made for the type whose currency the article has a rate to.
    EXPECT_EQ(Value("select Va_Toll::float8 from Vare where Va_ID = 'TT1'").toDouble(), 10.7);
    EXPECT_EQ(Value("select Vpk_Toll::float8 from VarePrisKalkyle2 where Vpk_Id = 99001").toDouble(), 10.7);
    EXPECT_EQ(Value("select string_agg(Vak_Vakt_id || ':' || Vak_Toll::float8 || '/' || Vak_Kurs::float8, ' ') from Varekostpris "
                    "where Vak_Va_Id = 'TT1'")
                  .toString(),
              "901:12/1.1");
    EXPECT_EQ(Value("select Vkk_Toll::float8 from VarekostprisKalkyle where Vkk_Vpk_Id = 99001").toDouble(), 12);
    EXPECT_EQ(Value("select dbo.GetCustomsTariff('TT1', 'NO')::float8").toDouble(), 10.7);
    EXPECT_EQ(Value("select dbo.GetCustomsTariff('TT1', 'DK')::float8").toDouble(), 0);
}

TEST_F(TolltariffTest, ARemovalIsAtOnceAndStaysWhenTheDialogIsCancelled)
{
    Sql(QStringLiteral("insert into VareTolltariffKatalog (Vttk_Va_Id, Vttk_Ttk_Id, Vttk_KontrollertTid) values ('TT1', 9101, localtimestamp)"));
    std::unique_ptr<TfrmVaretolltariffnummer2> dialog(CreateForm<TfrmVaretolltariffnummer2>());
    dialog->SetVa_ID("TT1");
    TfraTolltariffNummer2* f = dialog->fraTolltariffNummer;
    ASSERT_EQ(f->grdValgteTolltariffnr->rowCount(), 1);
    // The group's numbers in use: their chapter only.
    EXPECT_FALSE(f->chkVisAlle->isChecked());
    EXPECT_EQ(f->tvTolltariffKatalog->topLevelItemCount(), 1);
    (*Boxes)->Answers = {TModalResult::mrCancel};
    f->grdValgteTolltariffnr->setCurrentCell(0, 0);
    f->btnFjern->click();
    EXPECT_EQ(Value("select count(*) from VareTolltariffKatalog where Vttk_Va_Id = 'TT1'").toInt(), 1);
    f->btnFjern->click(); // the recorder's default answer is yes
    EXPECT_EQ((*Boxes)->Texts().last(), "Vil du fjerne tolltariffnummeret 6109.1000 (NO) fra varenr. TT1?");
    EXPECT_EQ(Value("select count(*) from VareTolltariffKatalog where Vttk_Va_Id = 'TT1'").toInt(), 0);
    dialog->btnAvbryt->click();
    EXPECT_EQ(Value("select count(*) from VareTolltariffKatalog where Vttk_Va_Id = 'TT1'").toInt(), 0);
}

} // namespace
