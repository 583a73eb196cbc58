// Till reasons through their frame as an administrator: translations for every language (typing
// one creates its row), and groups whose members are added once and removed by selection.
#include "settingsfixture.h"

#include "ostrel/settings/tfraposgrunn.h"

#include "core/dataset.h"
#include "core/ui/gridview.h"

#include <QItemSelectionModel>
#include <QPushButton>
#include <QTabWidget>

namespace {

// Runs the till-reason frame on a small known data set and checks both what its datasets show and
// what SQL finds stored. SetUp leaves three reasons of one type and a single group. Select then
// stands in for a user marking rows, and Members reads the stored memberships back as text.
class PosGrunnTest : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        // The demo's receipt reasons stay out of the register these tests count.
        Sql("delete from PosOrdrelinjeGrunn; delete from PosOrdreGrunn; delete from PosGrunn where Pos_Gr_Id >= 900");
        // The type goes in first, because the three reasons refer to its id 1.
        Sql("insert into PosGrunnType (POS_GT_ID, POS_GT_NAVN) values (1, 'Retur')");
        Sql("insert into PosGrunn (Pos_Gr_Id, Pos_Gr_Gt_Id, Pos_Gr_Navn) values (1, 1, 'Feil størrelse'), (2, 1, 'Defekt'), (3, 1, 'Angret')");
        Sql("insert into PosGrunnGruppe (Pos_Ggrp_navn) values ('Butikk')");
    }
    static void Select(TGridView* view, const QList<int>& rows)
    {
        // The Select flag adds to what is already selected, so rows from an earlier call would
        // stay marked without this.
        view->selectionModel()->clearSelection();
        for (int r : rows)
            view->selectionModel()->select(view->model()->index(r, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }
    QString Members()
    {
        // string_agg gives null over no rows, which coalesce turns into an empty text. Sorting by
        // id makes the result independent of the order of adding.
        return Value("select coalesce(string_agg(Pos_Ggg_Gr_Id::text, ',' order by Pos_Ggg_Gr_Id), '') from PosGrunnGruppeGrunn").toString();
    }
};

TEST_F(PosGrunnTest, EveryLanguageIsListedAndATypedTranslationCreatesItsRow)
{
    TfraPosGrunn frame;
    frame.FrameCreate();
    frame.Execute();
    ASSERT_TRUE(frame.fraGrunner->DataSet()->Locate("Pos_Gr_Id", 2));
    TDataSet* spraak = frame.fraGrunnSpraak->DataSet();
    EXPECT_EQ(spraak->RecordCount(), Value("select count(*) from Spraak").toInt());
    ASSERT_TRUE(spraak->Locate("Spr_Id", "EN"));
    EXPECT_TRUE(spraak->FieldByName("Pos_Grs_Navn")->IsNull());
    spraak->Edit();
    spraak->FieldByName("Pos_Grs_Navn")->SetValue("Broken");
    spraak->Post();
    // The row now exists, so this post has to update it. The query has no condition, so a second
    // row would show up in its result.
    spraak->Edit();
    spraak->FieldByName("Pos_Grs_Navn")->SetValue("Faulty");
    spraak->Post();
    EXPECT_EQ(Value("select string_agg(Pos_Grs_Gr_Id || ' ' || Pos_Grs_Spr_Id || ' ' || Pos_Grs_Navn, ';') from PosGrunnSpraak").toString(),
              "2 EN Faulty");
}

TEST_F(PosGrunnTest, ChosenReasonsJoinTheGroupOnceAndLeaveItBySelection)
{
    TfraPosGrunn frame;
    frame.FrameCreate();
    frame.Execute();
    frame.pcPosGrunn->setCurrentIndex(2);
    ASSERT_EQ(frame.qryTilgjengelige->RecordCount(), 3);
    Select(frame.viewTilgjengelige, {0, 2});
    frame.btnAdd->click();
    EXPECT_EQ(Members(), "1,3");
    EXPECT_EQ(frame.qryMedlemmer->RecordCount(), 2);
    EXPECT_EQ(frame.qryTilgjengelige->RecordCount(), 1);
    // The members are 1 and 3, and row 1 must be reason 3 for "1" to remain, so this relies on the
    // order of the list.
    Select(frame.viewMedlemmer, {1});
    frame.btnRemove->click();
    EXPECT_EQ(Members(), "1");
    EXPECT_EQ(frame.qryTilgjengelige->RecordCount(), 2);
}

} // namespace
