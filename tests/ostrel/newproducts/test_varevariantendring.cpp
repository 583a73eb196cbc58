// "Endring av varianter" as a plain user: the ticked fields, prices, descriptions and rule
// types of one article copied to the selected variants of its product in one transaction; the
// question before copying the name, and "No" changes nothing.
#include "ostrel/newproducts/registerwindows.h"
#include "ostrel/newproducts/tfrmvarevariantendring.h"

#include "../../support/plainuserwindowtest.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QMenu>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Each test starts from product VP with its three variants and drives the real window. Results are
// then read back with SQL, so a test sees what was stored and not just what the widgets show.
class VareVariantEndringTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        // V1 differs from V2 and V3 in currency, rate and customs (5 against 0), so a field copied
        // without its tick shows up as a changed value. V1 also holds two customer rules, UT and
        // IN2, which lets a test tick one and see that the other stays behind.
        TPlainUserWindowTest::SetUp();
        // V1 is the source; V3 has no price in category 2; V2 has a description of its own.
        Sql(QStringLiteral(R"(
            insert into Produkt (P_Id, P_Navn) values ('VP', 'Varianter');
            insert into Vare (Va_ID, Va_Navn, Va_Vu_ID, Va_SisteVaremottakKurs, Va_Toll, Va_P_ID) values
              ('V1', 'Kilde', 'EUR', 11.25, 5, 'VP'), ('V2', 'Andre', 'NOK', null, 0, 'VP'), ('V3', 'Tredje', 'NOK', null, 0, 'VP');
            insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris) values
              ('V1', 1, 199.90, 17.45), ('V1', 2, 120, null), ('V2', 1, 150, null), ('V2', 2, 90, null), ('V3', 1, 150, null);
            insert into ProduktVare (Pv_Va_Id, Pv_Pbs_Id, Pv_Pbs_Spr_Id) values ('V1', 1, 'NO'), ('V2', 7, 'NO');
            insert into KundeVare (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID) values ('UT', 'V1', 1001), ('IN2', 'V1', 1001);)"));
    }
    // Must return void, because ASSERT_EQ leaves the function with a bare return. It leaves only
    // this helper: the calling test runs on with the item unticked, so later failures may stem
    // from a caption that was not found here.
    static void Tick(QListWidget* list, const QString& caption)
    {
        const auto found = list->findItems(caption, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << caption.toStdString();
        found.first()->setCheckState(Qt::Checked);
    }
};

TEST_F(VareVariantEndringTest, TickedDataReachTheSelectedVariantsOnly)
{
    std::unique_ptr<TfrmVareVariantEndring> w(CreateForm<TfrmVareVariantEndring>());
    w->Load("V1", "VP");
    ASSERT_EQ(w->grdVariant->rowCount(), 3);
    // No row has been selected by the test yet, so a count of 3 means that Load leaves every
    // variant selected, the source included.
    EXPECT_EQ(w->gbVarianter->title(), "Varianter som skal endres (3)");
    EXPECT_FALSE(w->OKBtn->isEnabled()); // nothing ticked
    Tick(w->lbFelt, "Valuta og kurs");
    Tick(w->lbFelt, "Priser");
    Tick(w->lbFelt, "Varebeskrivelse");
    Tick(w->cbLbRegler, "Skal ikke ha varen");
    EXPECT_EQ(w->pcFelterRegler->tabText(0), "Felter (3)");
    EXPECT_EQ(w->pcFelterRegler->tabText(1), "Regler (1)");
    // V1 and V3 only: the source among the targets is passed over.
    w->grdVariant->clearSelection();
    // Select adds to the current selection, so without the clearSelection above all three rows
    // would stay selected. Rows widens the index in column 0 to the whole row.
    for (int row : {0, 2})
        w->grdVariant->selectionModel()->select(w->grdVariant->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    EXPECT_EQ(w->gbVarianter->title(), "Varianter som skal endres (2)");
    w->OKBtn->click();
    EXPECT_EQ(w->ModalResult(), TModalResult::mrOk);
    // The coalesce keeps V2 in the result: its rate is null, a null operand makes the whole ||
    // expression null, and string_agg skips nulls. V3 takes EUR and 11.25 but keeps customs 0, as
    // "Toll" was not ticked.
    EXPECT_EQ(Value("select string_agg(Va_ID || ':' || Va_Vu_ID || '/' || coalesce(Va_SisteVaremottakKurs::text, '-') || '/' || Va_Toll, "
                    "' ' order by Va_ID) from Vare where Va_P_ID = 'VP'")
                  .toString(),
              "V1:EUR/11.25/5 V2:NOK/-/0 V3:EUR/11.25/0");
    // A category the target lacks is not added.
    EXPECT_EQ(Value("select string_agg(Ps_Va_ID || ':' || Ps_Pi_ID || '=' || Ps_Prisen || '/' || coalesce(Ps_ValutaPris::text, '-'), "
                    "' ' order by Ps_Va_ID, Ps_Pi_ID) from Pris where Ps_Va_ID in ('V2', 'V3')")
                  .toString(),
              "V2:1=150/- V2:2=90/- V3:1=199.90/17.45");
    // V3 had no description and gains V1's 1, while V2 keeps 7 because it was not selected. There
    // is no where clause, so a stray row for another article would fail here too.
    EXPECT_EQ(Value("select string_agg(Pv_Va_Id || ':' || Pv_Pbs_Id, ' ' order by Pv_Va_Id) from ProduktVare").toString(), "V1:1 V2:7 V3:1");
    // V1 has both UT and IN2, but only the ticked rule type reaches V3. V2 was not selected and
    // gets neither.
    EXPECT_EQ(Value("select string_agg(Kv_Va_ID || ':' || Kv_Kvt_ID, ' ' order by Kv_Va_ID, Kv_Kvt_ID) from KundeVare "
                    "where Kv_Va_ID in ('V2', 'V3')")
                  .toString(),
              "V3:UT");
}

TEST_F(VareVariantEndringTest, TheColourAndSizeMenusSelectTheirRowsOnly)
{
    // Blå has the higher id but the lower Av_Sortering, so ordering the menu by id would give Rød
    // first and fail. V2 and V3 get no size, which leaves V1 as the only match for S.
    Sql(QStringLiteral(R"(
        insert into Attributt (A_Id, A_Navn) values (801, 'Farge'), (802, 'Str');
        insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn, Av_Sortering) values
          (8011, 801, 'Rød', 2), (8012, 801, 'Blå', 1), (8021, 802, 'S', 1);
        insert into AttributtGruppe (Agr_ID, Agr_Navn) values (800, 'Klær');
        insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (800, 801, 0), (800, 802, 1);
        update Produkt set P_Agr_Id = 800 where P_Id = 'VP';
        insert into VareAttributt (Vat_Va_Id, Vat_Av_ID) values ('V1', 8011), ('V1', 8021), ('V2', 8012), ('V3', 8011);)"));
    std::unique_ptr<TfrmVareVariantEndring> w(CreateForm<TfrmVareVariantEndring>());
    w->Load("V1", "VP");
    QStringList colours;
    for (QAction* a : w->pmFarge->actions())
        colours << a->text();
    EXPECT_EQ(colours, (QStringList{"Blå", "Rød"})); // by the values' order
    EXPECT_EQ(w->grdVariant->item(0, 2)->text(), "Rød");
    EXPECT_EQ(w->grdVariant->item(0, 3)->text(), "S");
    // The cases run in order on one window with no clearing between them, so each choice has to
    // replace the previous selection: Rød gives V1 and V3, then Blå must leave V2 alone. "&Blå"
    // checks that a menu mnemonic in the text does not prevent the match.
    struct Case {
        std::function<void()> choose;
        QStringList rows;
    } cases[] = {
        {[&w] { w->pmFarge->actions().at(1)->trigger(); }, {"V1", "V3"}},
        {[&w] { w->SelectColour("&Blå"); }, {"V2"}},
        {[&w] { w->pmStorrelse->actions().at(0)->trigger(); }, {"V1"}},
    };
    for (const Case& c : cases) {
        c.choose();
        QStringList rows;
        for (int row = 0; row < w->grdVariant->rowCount(); ++row)
            if (w->grdVariant->selectionModel()->isRowSelected(row, QModelIndex()))
                rows << w->grdVariant->item(row, 0)->text();
        EXPECT_EQ(rows, c.rows);
    }
}

TEST_F(VareVariantEndringTest, ASavedSetupTicksItsFieldsAndRulesAgain)
{
    // Load is not called here: setups are saved and fetched without an article.
    std::unique_ptr<TfrmVareVariantEndring> w(CreateForm<TfrmVareVariantEndring>());
    EXPECT_EQ(w->cbOppsett->currentText(), "<Oppgi navn>");
    EXPECT_FALSE(w->btnLagreOppsett->isEnabled());
    for (const char* field : {"Pris inn", "Toll", "Priser"})
        Tick(w->lbFelt, QString::fromUtf8(field));
    Tick(w->cbLbRegler, "Pris i butikk");
    w->cbOppsett->setEditText("Innkjøp");
    EXPECT_TRUE(w->btnLagreOppsett->isEnabled());
    EXPECT_FALSE(w->btnSlettOppsett->isEnabled()); // no such setup yet
    w->btnLagreOppsett->click();
    EXPECT_EQ(w->SetupNames(), QStringList{"Innkjøp"});
    // Pressed once for each page, with the page switched in between. A tab with nothing ticked
    // shows the bare word without "(0)".
    w->btnVelgIngenFelt->click();
    w->pcFelterRegler->setCurrentIndex(1);
    w->btnVelgIngenFelt->click();
    EXPECT_EQ(w->pcFelterRegler->tabText(0), "Felter");
    EXPECT_EQ(w->pcFelterRegler->tabText(1), "Regler");

    // A second window starts without the first one's ticks, so what it shows must come from the
    // stored setup. Clearing the first window after saving must not have altered that setup.
    std::unique_ptr<TfrmVareVariantEndring> again(CreateForm<TfrmVareVariantEndring>());
    again->LoadSetup("Innkjøp");
    QStringList ticked;
    for (QListWidget* list : {again->lbFelt, again->cbLbRegler})
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                ticked << list->item(i)->text();
    // The captions come in list order, fields before rules.
    EXPECT_EQ(ticked, (QStringList{"Pris inn", "Toll", "Priser", "Pris i butikk"}));
    again->cbOppsett->setEditText("Innkjøp");
    // The same name left this button disabled before the setup was saved.
    EXPECT_TRUE(again->btnSlettOppsett->isEnabled());
    again->btnSlettOppsett->click(); // the recorder says yes
    EXPECT_EQ((*Boxes)->Texts().last(), "Vil du slette det lagrede oppsettet Innkjøp ?");
    EXPECT_TRUE(again->SetupNames().isEmpty());
}

TEST_F(VareVariantEndringTest, CopyingTheNameAsksAndNoChangesNothing)
{
    std::unique_ptr<TfrmVareVariantEndring> w(CreateForm<TfrmVareVariantEndring>());
    w->Load("V1", "VP");
    Tick(w->lbFelt, "Navn");
    (*Boxes)->Answers = {TModalResult::mrNo};
    w->OKBtn->click();
    // Comparing the whole list also proves that no other box was shown.
    EXPECT_EQ((*Boxes)->Texts(),
              QStringList{"Du har valgt å kopiere varenavnet fra til alle varianter på dette produktet. Vil du virkelig dette?"});
    EXPECT_NE(w->ModalResult(), TModalResult::mrOk);
    // The one match is the source V1 itself.
    EXPECT_EQ(Value("select count(*) from Vare where Va_P_ID = 'VP' and Va_Navn = 'Kilde'").toInt(), 1);
    // The single No was used up by the first click, so the recorder is back to its default yes.
    // The tick and the full selection are still in place, and V2 and V3 now take the name too,
    // making 3.
    w->OKBtn->click(); // yes
    EXPECT_EQ(Value("select count(*) from Vare where Va_P_ID = 'VP' and Va_Navn = 'Kilde'").toInt(), 3);
}

} // namespace
