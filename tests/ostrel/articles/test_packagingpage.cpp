// The article window's page "Alternativ Forpakning" as a plain user: a packaging type switched
// on and off, its measures saved with the article, the kilogram box, the assortment leaves.
#include "articlesfixture.h"

#include "ostrel/articles/tfraalternativforpakning.h"
#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Article 100001 gets two packaging types, a small category tree and known carton measures, and
// its packaging page is then worked through the real widgets. Row reads the stored packaging row
// for type 9901, which tells what has reached the database from what is only in the form.
// Questions are answered from a list that must be filled before the action that asks. One test
// takes a type from switched on to deleted; the other has its save refused.
class PackagingPageTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // Several of these values are looked for later: 6 per unit is what the standard measures
        // bring in, and 'ingen' is the change stamp that must be replaced. The standard carton is
        // 11 × 12 × 13, so the 20, 30 and 40 typed later cannot be mistaken for it.
        Sql(QStringLiteral(R"(
            update Vare set Va_Vg_ID = (select min(Vg_ID) from Varegruppe), Va_PrisInn = 100, Va_Vu_ID = 'NOK',
              Va_Le_ID = (select min(Le_ID) from Leverandor), Va_Bb_ID = (select min(Bb_ID) from Betalingsbetingelse),
              Va_Lb_ID = (select min(Lb_ID) from Leveringsbetingelse), Va_FastDekningsgrad = null, Va_AntPrEnhet = 6,
              Va_UpdBruker = 'ingen'
             where Va_ID = '100001';
            insert into Vareforpakningtype (Vfpt_ID, Vfpt_Navn) values (9901, 'Pall'), (9902, 'Innerkartong');
            insert into Varekategori (Vk_Id, Vk_Navn, Vk_Hoved_Vk_Id) values (9803, 'Bord', 9801), (9801, 'Møbler', null),
              (9802, 'Stoler', 9801);
            insert into VareDimensjoner (Vd_Va_ID, Vd_h_kartong, Vd_b_kartong, Vd_l_kartong) values ('100001', 11, 12, 13)
              on conflict (Vd_Va_ID) do update set Vd_h_kartong = 11, Vd_b_kartong = 12, Vd_l_kartong = 13;)"));
    }
    QVariant Row(const char* column)
    {
        // A column name cannot be a bound parameter, so it is put into the SQL text; callers pass
        // literals only.
        return Value(QStringLiteral("select %1 from Vareforpakning where Vfpk_Va_ID = '100001' and Vfpk_Vfpt_ID = 9901")
                         .arg(QString::fromLatin1(column)));
    }
    static QListWidgetItem* Item(QListWidget* list, const char* text)
    {
        const auto found = list->findItems(QString::fromUtf8(text), Qt::MatchExactly);
        // Null when no entry has exactly this text.
        return found.isEmpty() ? nullptr : found.first();
    }
};

TEST_F(PackagingPageTest, ATypeInUseKeepsItsMeasuresUntilItIsSwitchedOff)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    bottom->setCurrentWidget(Child<QWidget>(bottom, "tsAlternativForpakning"));
    auto* frame = Child<TfraAlternativForpakning>(form, "fraAlternativForpakning");
    QListWidget* types = frame->lbForpakningstyper;
    QListWidgetItem* pall = Item(types, "Pall");
    ASSERT_TRUE(pall);
    EXPECT_EQ(pall->checkState(), Qt::Unchecked);
    // A category is listed by its path from the root. "Møbler" has children and is no leaf, and
    // findText matches whole texts, so "Møbler.Stoler" does not count as a hit for it.
    EXPECT_GE(frame->cbVfpk_Vk_Id->findText(QStringLiteral("Møbler.Stoler")), 0);
    EXPECT_LT(frame->cbVfpk_Vk_Id->findText(QStringLiteral("Møbler")), 0) << "only leaves are offered";

    pall->setCheckState(Qt::Checked);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vareforpakning where Vfpk_Va_ID = '100001'")).toInt(), 1)
        << "switching a type on makes its row at once";
    EXPECT_TRUE(Child<QGroupBox>(frame, "gbKartong")->isEnabled());

    frame->btnHentStandardmaal->click();
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "a packaging change puts the article into editing";
    // The 6 comes from the article's Va_AntPrEnhet.
    EXPECT_EQ(frame->qryVareforpakning->FieldByName(QStringLiteral("Vfpk_MengdePrEnhet"))->AsFloat(), 6);
    Type(Child<QLineEdit>(frame, "edtVfpk_h_kartong"), QStringLiteral("20"));
    Type(Child<QLineEdit>(frame, "edtVfpk_b_kartong"), QStringLiteral("30"));
    Type(Child<QLineEdit>(frame, "edtVfpk_l_kartong"), QStringLiteral("40"));
    // 20 × 30 × 40 cm is 24000 cm³, shown as 24 litres here and as 0.024 m³ below.
    EXPECT_EQ(Child<QLabel>(frame, "lblKartongVolum")->text(), QStringLiteral("24,00"));
    EXPECT_EQ(Child<QLabel>(frame, "lblKartongVolumM3")->text(), QStringLiteral("0,0240"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    // On failure the texts of the boxes shown are printed, which tells which question or message
    // stopped the save.
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Row("Vfpk_l_kartong").toDouble(), 40);
    EXPECT_EQ(Row("Vfpk_MengdePrEnhet").toDouble(), 6);

    // The number is written in the current locale, so its decimal separator is the one the box
    // expects. No Post comes before the row is read.
    Type(frame->edDPakVektIKg, QLocale().toString(2.5));
    EXPECT_EQ(Row("Vfpk_Dpak_Vekt").toDouble(), 2500) << "the kilogram box writes the grams at once";
    // The weight may or may not have put the article into editing; either way it is saved before
    // the type is switched off.
    if (form->Vare->State() != TDataSetState::dsBrowse) {
        (*Boxes)->Answers = {TModalResult::mrYes};
        form->MainDataSet()->Post();
    }

    // Switching off asks first; Cancel keeps the type and its values.
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrCancel};
    // The question is asked and answered inside this call, so the tick must already be back when
    // it returns.
    pall->setCheckState(Qt::Unchecked);
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Vil du slette alle verdiene for forpakningstypen \"Pall\"?")});
    EXPECT_EQ(pall->checkState(), Qt::Checked);
    EXPECT_EQ(Row("Vfpk_l_kartong").toDouble(), 40);
    (*Boxes)->Answers = {TModalResult::mrOk};
    pall->setCheckState(Qt::Unchecked);
    // The row is looked up by this same column, so a row that was found could not give null: null
    // means it is gone.
    EXPECT_TRUE(Row("Vfpk_Va_ID").isNull());
    EXPECT_NE(Value(QStringLiteral("select Va_UpdBruker from Vare where Va_ID = '100001'")).toString(), QStringLiteral("ingen"))
        << "the article's change stamp";
    EXPECT_FALSE(Child<QGroupBox>(frame, "gbKartong")->isEnabled());
}

TEST_F(PackagingPageTest, RequiredCartonMeasuresStopTheSave)
{
    // The packaging row has no measures of its own. The article does have carton measures from
    // SetUp, and they do not satisfy the requirement.
    Sql(QStringLiteral("update Innstillinger set In_Vare_KartongMaalKreves = 1;"
                       "insert into Vareforpakning (Vfpk_Vfpt_ID, Vfpk_Va_ID) values (9901, '100001')"));
    // The setting was changed directly in the table, so it is refreshed before the window opens.
    RefreshSettings();
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    bottom->setCurrentWidget(Child<QWidget>(bottom, "tsAlternativForpakning"));
    auto* frame = Child<TfraAlternativForpakning>(form, "fraAlternativForpakning");
    // The row already exists, so the type is only made current and not switched on.
    frame->lbForpakningstyper->setCurrentItem(Item(frame->lbForpakningstyper, "Pall"));
    Type(Child<QLineEdit>(frame, "edtVfpk_MengdePrKartong"), QStringLiteral("12"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    try {
        form->MainDataSet()->Post();
        ADD_FAILURE() << "saved without carton measures";
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Du må oppgi kartongmål for å lagre"));
    }
    // A refused save loses nothing: the article stays in editing, and the typed 12 has not reached
    // the table. Here the row exists, so null means an empty column.
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit);
    EXPECT_TRUE(Row("Vfpk_MengdePrKartong").isNull());
}

} // namespace
