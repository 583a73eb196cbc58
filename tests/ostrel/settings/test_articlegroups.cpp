// Article groups through the settings frame and the record window as an administrator: the tree
// by parent, moving a group to the top, VAT codes abroad stamping the group's articles, the web
// categories marking the group changed, a group that names itself as parent, and moving articles.
#include "settingsfixture.h"

#include "ostrel/settings/articlegroups.h"
#include "ostrel/settings/registerwindows.h"
#include "ostrel/settings/tfrminternettkategori.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/ui/applicationcontext.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

class ArticleGroupsTest : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        // The base set-up goes first because it logs the data module in. Registering the windows
        // then lets the last test open TfrmVaregruppe by its class name.
        SettingsWindowTest::SetUp();
        ostrel::settings::registerWindows();
    }
    // The frame stands alone, without a window around it, and Execute fills it. The test owns it
    // through the unique_ptr, so it is destroyed when the test body ends.
    std::unique_ptr<TfraVaregruppe> Open()
    {
        auto frame = std::make_unique<TfraVaregruppe>();
        frame->Execute();
        return frame;
    }
};

TEST_F(ArticleGroupsTest, TheFrameShowsTheGroupTreeAndMovesAGroupToTheTop)
{
    auto frame = Open();
    ASSERT_EQ(frame->tvVaregrupper->topLevelItemCount(), 2);
    QTreeWidgetItem* interior = frame->tvVaregrupper->topLevelItem(0);
    // Compared with the database instead of a fixed number, so the demo data may gain subgroups
    // without breaking the test.
    ASSERT_EQ(interior->childCount(), Value("select count(*) from Varegruppe where Vg_Hoved_Vg_ID = 10").toInt());
    QTreeWidgetItem* cushions = nullptr;
    for (int i = 0; i < interior->childCount(); ++i)
        if (interior->child(i)->text(0) == "11 Puter")
            cushions = interior->child(i);
    ASSERT_TRUE(cushions);
    frame->tvVaregrupper->setCurrentItem(cushions);
    // Choosing a tree item moves the dataset to that group, which is the row the button then works
    // on.
    EXPECT_EQ(frame->MainDataSet()->FieldByName("Vg_ID")->AsInteger(), 11);
    // The click only changes the open row. The parent is cleared in the database by the Post
    // below, after which the tree shows three top groups instead of two.
    frame->btnRotNivaa->click();
    EXPECT_EQ(frame->MainDataSet()->State(), TDataSetState::dsEdit);
    frame->MainDataSet()->Post();
    EXPECT_TRUE(Value("select Vg_Hoved_Vg_ID from Varegruppe where Vg_ID = 11").isNull());
    EXPECT_EQ(frame->tvVaregrupper->topLevelItemCount(), 3);
}

TEST_F(ArticleGroupsTest, AVatCodeAbroadStampsEveryArticleOfTheGroup)
{
    // The stamps are emptied first, so that a filled stamp on these two articles can only come
    // from saving the VAT row.
    Sql("update Vare set Va_Vg_ID = 20, Va_UpdBruker = null, Va_UpdDato = null where Va_ID in (select Va_ID from Vare order by Va_ID limit 2)");
    const int articles = Value("select count(*) from Vare where Va_Vg_ID = 20").toInt();
    ASSERT_GE(articles, 2);
    auto frame = Open();
    ASSERT_TRUE(frame->MainDataSet()->Locate("Vg_ID", 20));
    TDataSet* mva = frame->fraAndreMvaKoder->DataSet();
    EXPECT_EQ(mva->RecordCount(), 1); // the demo's row for SE
    mva->Append();
    // Vgla_Vg_Id is not set here: the query below finds the row under group 20, so it was filled
    // in from the group located above.
    mva->FieldByName("Vgla_La_Id")->SetValue("DK");
    mva->FieldByName("Vgla_Mva_Id")->SetValue(1);
    mva->Post();
    EXPECT_EQ(Value("select Vgla_Mva_Id from VaregruppeLandMva where Vgla_Vg_Id = 20 and Vgla_La_Id = 'DK'").toInt(), 1);
    EXPECT_EQ(Value("select count(*) from Vare where Va_Vg_ID = 20 and Va_UpdBruker = :Role and Va_UpdDato is not null",
                    {{"Role", FRole}})
                  .toInt(),
              articles);
}

TEST_F(ArticleGroupsTest, TickingAWebCategoryMarksTheGroupChanged)
{
    Sql("insert into InternetKategori (Ikat_Id, Ikat_Navn) values (2, 'Tekstil')");
    auto frame = Open();
    ASSERT_TRUE(frame->MainDataSet()->Locate("Vg_ID", 10));
    frame->pcVaregruppe->setCurrentWidget(frame->fraInternetKategorier);
    EXPECT_EQ(frame->fraInternetKategorier->Vg_ID, 10);
    QTreeWidgetItem* item = frame->fraInternetKategorier->tvKategorier->topLevelItem(1);
    ASSERT_TRUE(item);
    frame->fraInternetKategorier->Toggle(item);
    EXPECT_EQ(frame->MainDataSet()->State(), TDataSetState::dsEdit);
    // The link row is in the database before the group is posted. The Cancel that follows just
    // ends the group's edit.
    EXPECT_EQ(Value("select count(*) from InternetVaregruppeKategori where Ivgk_Vg_ID = 10").toInt(), 1);
    frame->MainDataSet()->Cancel();
}

TEST_F(ArticleGroupsTest, TheWindowSavesAGroupNamingItselfAsParentAtTheTopAndMovesArticles)
{
    auto* form = qobject_cast<TfrmVaregruppe*>(TApplicationContext::Instance().OpenMdiClass("TfrmVaregruppe"));
    ASSERT_TRUE(form);
    ASSERT_TRUE(form->qryVaregruppe->Locate("Vg_ID", 11));
    // With its trailing blanks the text equals the group's own number only after trimming; the
    // parent must still be saved as null.
    Type(Child<QLineEdit>(form, "edtVg_Hoved_Vg_ID"), "11  ");
    form->qryVaregruppe->Post();
    EXPECT_TRUE(Value("select Vg_Hoved_Vg_ID from Varegruppe where Vg_ID = 11").isNull());

    const QStringList three = Value("select string_agg(Va_ID, ',' order by Va_ID) from (select Va_ID from Vare order by Va_ID limit 3) v")
                                  .toString()
                                  .split(',');
    ASSERT_EQ(three.size(), 3);
    ASSERT_TRUE(form->qryVaregruppe->Locate("Vg_ID", 20));
    // The blank entry must be passed over while the three real articles are moved.
    form->FlyttVarer(three + QStringList{" "});
    EXPECT_EQ(Value("select count(*) from Vare where Va_Vg_ID = 20 and Va_ID = any(string_to_array(:Ids, ','))",
                    {{"Ids", three.join(',')}})
                  .toInt(),
              3);
    // Group 20 may hold other articles already, so three is the lower limit here.
    EXPECT_GE(form->qryVarer->RecordCount(), 3);
}

} // namespace
