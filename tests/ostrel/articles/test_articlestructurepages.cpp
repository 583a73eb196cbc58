// The article window's pages "Mål", "Undervare" and "Relasjon" driven as a plain user: the
// measures saved with the article, the kilogram boxes, the required groups; components refused
// when they lead back on their own path; relations copied to the other variants.
#include "articlesfixture.h"

#include "ostrel/articles/tfradelvare.h"
#include "ostrel/articles/tfravaredimensjoner.h"
#include "ostrel/articles/tfravarerelasjon.h"
#include "ostrel/articles/tvareform.h"
#include "core/ui/recordpagehost.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopeGuard>
#include <QTabWidget>

namespace {

// Each test opens an article with LocateArticle, brings up one bottom page with ShowPage and then
// compares two sides: the frame's dataset, which holds what has been typed, and the database, read
// through Value or Dim. A difference between the two shows that a change is still pending.
class ArticleStructurePagesTest : public ArticlesTest {
protected:
    template <typename T>
    T* ShowPage(TVareForm* form, const char* page, const char* frame)
    {
        // The page is made current before its frame is looked up, because the frame is made on a
        // visit to the page. The components test below shows that it is gone again once another
        // page is chosen, so a pointer returned here must not be used after that.
        auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
        bottom->setCurrentWidget(Child<QWidget>(bottom, page));
        return Child<T>(form, frame);
    }
    // The article of the measure tests with every value its save requires.
    void CompleteArticle()
    {
        // The ids are picked with min() so that no particular row is needed, but each lookup table
        // must hold at least one row; on an empty one min() gives null and the article stays
        // incomplete. The delete makes the article start without a measure row, which the checks
        // for an empty dataset and for dsInsert rely on.
        Sql(QStringLiteral("update Vare set Va_Vg_ID = (select min(Vg_ID) from Varegruppe), Va_PrisInn = 100, Va_Vu_ID = 'NOK',"
                           " Va_Le_ID = (select min(Le_ID) from Leverandor), Va_Bb_ID = (select min(Bb_ID) from Betalingsbetingelse),"
                           " Va_Lb_ID = (select min(Lb_ID) from Leveringsbetingelse), Va_FastDekningsgrad = null"
                           " where Va_ID = '100001';"
                           "delete from VareDimensjoner where Vd_Va_ID = '100001'"));
    }
    // The column name is spliced into the statement because a bound parameter can only stand for a
    // value, so pass column names only. The tests read a null from the key column Vd_Va_ID as "no
    // row yet".
    QVariant Dim(const char* column, const char* va = "100001")
    {
        return Value(QStringLiteral("select %1 from VareDimensjoner where Vd_Va_ID = :V").arg(QString::fromLatin1(column)),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}});
    }
};

TEST_F(ArticleStructurePagesTest, MeasuresAreSavedWithTheArticle)
{
    CompleteArticle();
    // The maximum is in grams, so 30000 is 30 kg in the box cases further down. Carton measures
    // are not required here, which leaves that rule to the next test. The settings are changed by
    // plain SQL, hence the RefreshSettings call before the form is opened.
    Sql(QStringLiteral("update Innstillinger set In_MaxBruttovekt = 30000, In_Vare_KartongMaalKreves = 0"));
    RefreshSettings();
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* frame = ShowPage<TfraVaredimensjoner>(form, "tsDimensjoner", "fraVaredimensjonerFrame");
    ASSERT_TRUE(frame->qryVareDimensjoner->Active());
    EXPECT_TRUE(frame->qryVareDimensjoner->IsEmpty()) << "no row yet: the boxes are empty";
    EXPECT_FALSE(frame->edNettoVektIKg->isEnabled());

    Type(Child<QLineEdit>(frame, "edtVd_h"), QStringLiteral("10"));
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "a measure puts the article into editing";
    Type(Child<QLineEdit>(frame, "edtVd_b"), QStringLiteral("20"));
    Type(Child<QLineEdit>(frame, "edtVd_l"), QStringLiteral("30"));
    Type(Child<QLineEdit>(frame, "edtVd_h_kartong"), QStringLiteral("40"));
    Type(Child<QLineEdit>(frame, "edtVd_b_kartong"), QStringLiteral("30"));
    Type(Child<QLineEdit>(frame, "edtVd_l_kartong"), QStringLiteral("20"));
    // 10 x 20 x 30 is 6000, and a thousandth of that is 6 dm³; divided by 1000 again it is 0.006
    // m³, shown with four decimals. The carton gives 40 x 30 x 20 / 1000 = 24 dm³, and its 0.024
    // m³ is cut to two decimals as 0,02.
    EXPECT_EQ(frame->qryVareDimensjoner->FieldByName(QStringLiteral("Vd_BruttoDm3"))->AsFloat(), 6);
    EXPECT_EQ(Child<QLabel>(frame, "lblBruttoVolumM3")->text(), QStringLiteral("0,0060"));
    EXPECT_EQ(Child<QLabel>(frame, "lblKartongVolum")->text(), QStringLiteral("24,00"));
    EXPECT_EQ(Child<QLabel>(frame, "lblKartongVolumM3")->text(), QStringLiteral("0,02"));
    EXPECT_TRUE(Dim("Vd_Va_ID").isNull()) << "nothing is written before the article is saved";

    (*Boxes)->Answers = {TModalResult::mrYes};
    // Posting the article also writes the measure row, which did not exist a moment ago. Should
    // the save be stopped, the state check prints the texts of the boxes shown, which tell the
    // reason.
    form->MainDataSet()->Post();
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Dim("Vd_BruttoDm3").toDouble(), 6);
    EXPECT_EQ(Dim("Vd_l_kartong").toDouble(), 20);

    // The gross kilogram box writes the grams at once; above the maximum it asks first.
    const struct {
        double kg;
        TModalResult answer;
        QVariant stored;
        int boxes;
    } cases[] = {
        {1.5, TModalResult::mrNone, 1500, 0},
        {1.5, TModalResult::mrNone, 1500, 0}, // the same value again writes nothing
        {35, TModalResult::mrNo, QVariant(), 1},
        {35, TModalResult::mrYes, 35000, 1},
    };
    // The cases share one row, so their order matters. 1.5 kg is stored as 1500 g; 35 kg is 35000
    // g, above 30000, and the answer No leaves the column null instead of going back to 1500; the
    // same 35 answered with Yes is then stored.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kg);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.answer};
        // The number is written in the process's default locale, so the decimal mark may be a
        // comma or a point. The KilogramBoxes table of the rules tests accepts both.
        Type(frame->edBruttoVektIKg, QLocale().toString(c.kg));
        EXPECT_EQ(Dim("Vd_bruttovekt").isNull(), c.stored.isNull());
        if (!c.stored.isNull()) {
            EXPECT_EQ(Dim("Vd_bruttovekt").toDouble(), c.stored.toDouble());
        }
        // This has to be an ASSERT: the next check takes the first text, which an empty list does
        // not have.
        ASSERT_EQ((*Boxes)->Shown.size(), c.boxes);
        if (c.boxes) {
            EXPECT_EQ((*Boxes)->Texts().first(), QStringLiteral("Oppgitt verdi er større enn 30000 gram er dette korrekt?"));
        }
    }
    // This test has not entered a D-PAK weight, so the value the box falls back to is 0.
    Type(frame->edDPakVektIKg, QStringLiteral("ikke tall"));
    EXPECT_EQ(frame->edDPakVektIKg->text(), QStringLiteral("0")) << "text that is no number shows the stored weight again";

    // Kilograms show and read the Norwegian way whatever the process's locale.
    const QLocale saved;
    // US English would write 1,234.50 and use the comma for grouping, so the checks below can only
    // pass if the boxes ignore the default locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The default locale is shared by the whole process. The guard puts it back on every way out
    // of the test, so later tests do not run with US English.
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    // The update goes past the frame, so the gross box does not know of it yet. The refused text
    // typed into the D-PAK box makes the frame show its stored weights again, the gross one
    // included: 1234500 g becomes 1 234,50 kg, with a no-break space between the thousands.
    Sql(QStringLiteral("update VareDimensjoner set Vd_bruttovekt = 1234500 where Vd_Va_ID = '100001'"));
    Type(frame->edDPakVektIKg, QStringLiteral("ikke tall"));
    EXPECT_EQ(frame->edBruttoVektIKg->text(), QStringLiteral("1\u00a0234,50"));
    // The comma is the decimal mark here: 1.25 kg x 1000 = 1250 g.
    Type(frame->edDPakVektIKg, QStringLiteral("1,25"));
    EXPECT_EQ(frame->qryVareDimensjoner->FieldByName(QStringLiteral("Vd_Dpak_Vekt"))->AsFloat(), 1250);
}

TEST_F(ArticleStructurePagesTest, ARequiredMeasureGroupStopsTheSaveAndKeepsTheEdit)
{
    CompleteArticle();
    Sql(QStringLiteral("update Innstillinger set In_Vare_KartongMaalKreves = 1"));
    RefreshSettings();
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* frame = ShowPage<TfraVaredimensjoner>(form, "tsDimensjoner", "fraVaredimensjonerFrame");
    // Height and width without the length: a group counts as filled only when all three of its
    // measures are there.
    Type(Child<QLineEdit>(frame, "edtVd_h_kartong"), QStringLiteral("40"));
    Type(Child<QLineEdit>(frame, "edtVd_b_kartong"), QStringLiteral("30"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The exception is caught by hand because its text is checked too. ADD_FAILURE covers the case
    // where Post returns normally.
    try {
        form->MainDataSet()->Post();
        ADD_FAILURE() << "saved without the carton's length";
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionMessage(e), QStringLiteral("Du må oppgi kartongmål for å lagre"));
    }
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "the article goes back into editing";
    // The article had no measure row, so the typed values stand in a new one, still in dsInsert.
    // Both datasets must stay open after the refusal, or the user would have to type everything
    // again.
    EXPECT_EQ(frame->qryVareDimensjoner->State(), TDataSetState::dsInsert) << "the typed measures are kept";
    EXPECT_TRUE(Dim("Vd_Va_ID").isNull());

    // Only the missing length is typed. The height of 40 read back after the second save therefore
    // comes from the first attempt and proves that its values survived.
    Type(Child<QLineEdit>(frame, "edtVd_l_kartong"), QStringLiteral("20"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    EXPECT_EQ(Dim("Vd_h_kartong").toDouble(), 40);

    // Cancelling the article drops the page's pending change.
    Type(Child<QLineEdit>(frame, "edtVd_h_kartong"), QStringLiteral("99"));
    // The 99 exists only in the page's dataset. Cancel is called on the article alone and has to
    // reach the measures as well, leaving 40 in the database.
    form->MainDataSet()->Cancel();
    EXPECT_EQ(frame->qryVareDimensjoner->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Dim("Vd_h_kartong").toDouble(), 40);
}

TEST_F(ArticleStructurePagesTest, ComponentsThatLeadBackOnTheirPathAreRefused)
{
    // Dv_Hoved_Va_ID is the containing article and Dv_Delvare_Va_ID its component. The rows form
    // the chain DVA > DVB > DVC and the diamond DVX > DVY and DVZ > DVD. Once DVC has received
    // DVX, the later direct insert of DVC under DVD would close DVC > DVX > DVY > DVD > DVC.
    Sql(QStringLiteral(R"(
        insert into Vare (Va_ID, Va_Navn) values ('DVA', 'Sett'), ('DVB', 'Del B'), ('DVC', 'Del C'), ('DVX', 'Del X'),
          ('DVY', 'Del Y'), ('DVZ', 'Del Z'), ('DVD', 'Skrue');
        insert into Delvare (Dv_Hoved_Va_ID, Dv_Delvare_Va_ID, Dv_Antall) values ('DVA', 'DVB', 1), ('DVB', 'DVC', 2),
          ('DVX', 'DVY', 1), ('DVX', 'DVZ', 1), ('DVY', 'DVD', 4), ('DVZ', 'DVD', 4);)"));
    TVareForm* form = LocateArticle(QStringLiteral("DVC"));
    ASSERT_TRUE(form);
    auto* frame = ShowPage<TfraDelvare>(form, "tsDelVare", "fraDelvare");
    TDataSet* rows = frame->qryDelvare;
    ASSERT_TRUE(rows->Active());
    // DVA is refused because it already contains DVC through DVB. The lower-case "dvc" shows that
    // the comparison with the open article ignores case.
    const struct {
        const char* typed;
        const char* warning;
    } cases[] = {
        {"DVA", "Dette nummeret fører til en uendelig undervaregruppe kjede.\r(Rekursjon)"},
        {"dvc", "En vare kan ikke inneholde seg selv."},
        {"DVX", nullptr}, // DVD is reached twice, by two branches: no cycle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        (*Boxes)->Shown.clear();
        rows->Append();
        // Setting the number is what starts the check; the refused rows are not posted at all.
        // Settle() comes before the boxes and the state are read.
        rows->FieldByName(QStringLiteral("Dv_Delvare_Va_ID"))->SetValue(QString::fromLatin1(c.typed));
        Settle();
        if (c.warning) {
            EXPECT_EQ((*Boxes)->Texts(), QStringList{QString::fromUtf8(c.warning)});
            // Back in dsBrowse, the dataset is ready for the Append of the next case.
            EXPECT_EQ(rows->State(), TDataSetState::dsBrowse) << "the row's edit is dropped";
        } else {
            EXPECT_TRUE((*Boxes)->Texts().isEmpty());
            rows->Post();
        }
    }
    // The aggregate runs over all components of DVC, so the single "DVX" also proves that neither
    // refused number was written.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Dv_Delvare_Va_ID, ',') from Delvare where Dv_Hoved_Va_ID = 'DVC'")).toString(),
              QStringLiteral("DVX"));
    TGridView* view = Child<TGridView>(frame, "viewDelvare");
    EXPECT_EQ(view->RecordValue(0, view->ColumnByFieldName(QStringLiteral("Dv_Delvare_Va_ID"))).toString(), QStringLiteral("DVX"));
    // The name column is given the article number and turns it into the article's name for
    // display.
    EXPECT_EQ(view->findChild<TGridColumn*>(QStringLiteral("viewDelvareNavn"))->OnGetDisplayText(QStringLiteral("DVX")),
              QStringLiteral("Del X"));

    // The database refuses a cycle written past the window, too.
    EXPECT_ANY_THROW(Sql(QStringLiteral("insert into Delvare (Dv_Hoved_Va_ID, Dv_Delvare_Va_ID) values ('DVD', 'DVC')")));

    // The page's frame is made again on every visit.
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    // Leaving the page drops its frame, so frame, rows and view from above must not be used from
    // here on.
    bottom->setCurrentWidget(Child<QWidget>(bottom, "tsDimensjoner"));
    EXPECT_FALSE(form->BottomPages->Frame(QStringLiteral("tsDelVare")));
    bottom->setCurrentWidget(Child<QWidget>(bottom, "tsDelVare"));
    ASSERT_TRUE(form->BottomPages->Frame(QStringLiteral("tsDelVare")));
}

TEST_F(ArticleStructurePagesTest, RelationsAreCopiedToTheOtherVariantsButNeverToThemselves)
{
    // RLA, RLB and RLC are variants of one product, while RLS belongs to none. RLA points to RLS
    // and to its own sister RLB; RLB has an older relation of its own to RLC; RLS points back to
    // RLA.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn) values (99071, 'Lampeserie');
        insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('RLA', 'Lampe rød', 99071), ('RLB', 'Lampe blå', 99071),
          ('RLC', 'Lampe grønn', 99071), ('RLS', 'Skjerm', null);
        insert into VareRelasjonType (Vrt_ID, Vrt_Navn) values (71, 'Tilbehør')
          on conflict (Vrt_ID) do nothing;
        insert into Varerelasjon (Vrl_Fra_Va_ID, Vrl_Til_Va_ID, Vrl_Vrt_ID, Vrl_Faktor) values ('RLA', 'RLS', 71, 2), ('RLA', 'RLB', 71, 1),
          ('RLB', 'RLC', 71, 1), ('RLS', 'RLA', 71, 1);)"));
    TVareForm* form = LocateArticle(QStringLiteral("RLA"));
    ASSERT_TRUE(form);
    auto* frame = ShowPage<TfraVarerelasjon>(form, "tsRelasjon", "fraVarerelasjon");
    ASSERT_TRUE(frame->Active());
    // The first dataset holds the relations that start at RLA (to RLS and RLB), the second those
    // that end there (from RLS).
    EXPECT_EQ(frame->qryVareRelasjonFra->RecordCount(), 2);
    EXPECT_EQ(frame->qryVareRelasjonTil->RecordCount(), 1);
    TGridColumn* type = frame->viewTil->ColumnByFieldName(QStringLiteral("Vrl_Vrt_ID"));
    // The cell's value is the type's number; the name is looked up for display only.
    EXPECT_EQ(type->OnGetDisplayText(71), QStringLiteral("Tilbehør"));

    frame->pmiAlleVarianter->trigger();
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Fullført synkronisering til alle varianter")));
    // Gives each target with its factor, sorted by target, so one string comparison covers the
    // whole set. The cast to int drops the decimals of the factor, so that 2 prints as "2"
    // whatever its column's scale.
    const auto relations = [this](const char* from) {
        return Value(QStringLiteral("select string_agg(Vrl_Til_Va_ID || ':' || Vrl_Faktor::int, ',' order by Vrl_Til_Va_ID) "
                                    "from Varerelasjon where Vrl_Fra_Va_ID = :F"),
                     {{QStringLiteral("F"), QString::fromLatin1(from)}})
            .toString();
    };
    // Copying replaces what a variant had: the relation RLB > RLC disappears. RLA's relation to
    // RLB is skipped here, since on RLB it would point to itself.
    EXPECT_EQ(relations("RLB"), QStringLiteral("RLS:2")) << "its own old relation is gone, none to itself";
    // RLC is neither of the two targets, so it gets both relations with their factors.
    EXPECT_EQ(relations("RLC"), QStringLiteral("RLB:1,RLS:2"));
    EXPECT_EQ(relations("RLS"), QStringLiteral("RLA:1")) << "relations to the variants are left alone";

    // A new relation takes the chosen type; one to the article itself is refused.
    (*Boxes)->Shown.clear();
    TDataSet* upper = frame->qryVareRelasjonFra;
    upper->Append();
    // Append fills in the open article as the start, the factor 1 and a type, so only the target
    // is left to enter.
    EXPECT_EQ(upper->FieldByName(QStringLiteral("Vrl_Fra_Va_ID"))->AsString(), QStringLiteral("RLA"));
    EXPECT_EQ(upper->FieldByName(QStringLiteral("Vrl_Faktor"))->AsFloat(), 1);
    EXPECT_FALSE(upper->FieldByName(QStringLiteral("Vrl_Vrt_ID"))->IsNull());
    upper->FieldByName(QStringLiteral("Vrl_Til_Va_ID"))->SetValue(QStringLiteral("rla"));
    // The refusal comes at Post, unlike the component page, where setting the number already
    // triggers it. The row is still pending afterwards and has to be cancelled before the stored
    // relations are compared.
    EXPECT_ANY_THROW(upper->Post());
    upper->Cancel();
    EXPECT_EQ(relations("RLA"), QStringLiteral("RLB:1,RLS:2"));
}

// Articles dragged from a search result become components and relations: one row each, the
// article itself and a component leading back refused with their warning, an article already
// listed left out.
TEST_F(ArticleStructurePagesTest, ArticlesDroppedOntoComponentsAndRelations)
{
    // DDK already contains DDA, so of the four dragged articles only DDB and DDC can become
    // components of DDA.
    Sql(QStringLiteral(R"(
        insert into Vare (Va_ID, Va_Navn) values ('DDA', 'Sett'), ('DDB', 'Del B'), ('DDC', 'Del C'), ('DDK', 'Kjede');
        insert into Delvare (Dv_Hoved_Va_ID, Dv_Delvare_Va_ID, Dv_Antall) values ('DDK', 'DDA', 1);
        insert into VareRelasjonType (Vrt_ID, Vrt_Navn) values (71, 'Tilbehør') on conflict (Vrt_ID) do nothing;)"));
    TVareForm* form = LocateArticle(QStringLiteral("DDA"));
    ASSERT_TRUE(form);
    auto* frame = ShowPage<TfraDelvare>(form, "tsDelVare", "fraDelvare");
    // The order by Va_ID fixes the order of the warnings compared below: DDA's own comes before
    // that of DDK.
    TSourceGrid articles(QStringLiteral("select Va_ID, Va_Navn from Vare where Va_ID in ('DDA', 'DDB', 'DDC', 'DDK') order by Va_ID"));
    TSourceGrid customers(QStringLiteral("select Ku_ID, Ku_Navn from Kunde order by Ku_ID limit 2"));
    EXPECT_FALSE(DragOnto(customers.View, frame->viewDelvare)) << "no article numbers";
    ASSERT_TRUE(DragOnto(articles.View, frame->viewDelvare));
    Settle();
    const QString components = QStringLiteral("select string_agg(Dv_Delvare_Va_ID, ',' order by Dv_Delvare_Va_ID) from Delvare "
                                              "where Dv_Hoved_Va_ID = 'DDA'");
    EXPECT_EQ(Value(components).toString(), QStringLiteral("DDB,DDC"));
    EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("En vare kan ikke inneholde seg selv."),
                                              QStringLiteral("Dette nummeret fører til en uendelig undervaregruppe kjede.\r(Rekursjon)")}));
    EXPECT_EQ(frame->qryDelvare->State(), TDataSetState::dsBrowse);
    // The drop is still accepted the second time, as the articles have numbers; the existing rows
    // are what keeps DDB and DDC from being added again.
    ASSERT_TRUE(DragOnto(articles.View, frame->viewDelvare));
    Settle();
    EXPECT_EQ(Value(components).toString(), QStringLiteral("DDB,DDC")) << "no article twice";

    auto* relations = ShowPage<TfraVarerelasjon>(form, "tsRelasjon", "fraVarerelasjon");
    (*Boxes)->Shown.clear();
    ASSERT_TRUE(DragOnto(articles.View, relations->viewFra));
    ASSERT_TRUE(DragOnto(articles.View, relations->viewTil));
    // A drop on the first list makes rows from DDA, one on the second makes rows to DDA, three
    // each. DDK is welcome here although it contains DDA: relations may lead back, as DDA>DDB and
    // DDB>DDA do. Only DDA itself is refused, once for each drop.
    EXPECT_EQ(Value("select string_agg(Vrl_Fra_Va_ID || '>' || Vrl_Til_Va_ID, ',' order by Vrl_Fra_Va_ID, Vrl_Til_Va_ID) "
                    "from Varerelasjon where 'DDA' in (Vrl_Fra_Va_ID, Vrl_Til_Va_ID)")
                  .toString(),
              QStringLiteral("DDA>DDB,DDA>DDC,DDA>DDK,DDB>DDA,DDC>DDA,DDK>DDA"));
    EXPECT_EQ((*Boxes)->Texts(), QStringList({QStringLiteral("En vare kan ikke ha relasjon til seg selv."),
                                              QStringLiteral("En vare kan ikke ha relasjon til seg selv.")}));
}

} // namespace
