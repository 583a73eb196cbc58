// The web-shop category tree: places in the tree that do not hang on the order of the rows, the
// category window, and the categories of an article group ticked and saved at once.
#include "settingsfixture.h"

#include "core/ui/kategoritre.h"
#include "ostrel/settings/registerwindows.h"
#include "ostrel/settings/tfrminternettkategori.h"

#include "core/dataset.h"
#include "core/ui/applicationcontext.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>

using namespace ostrel::settings;
using namespace ostrel::ui;

namespace {

// ForeldreITre maps each id to its parent, or to -1 for the top level. An unknown parent (8), a
// category that is its own parent (9) and a circle (10 and 11) all end at the top, so that no
// category drops out of the tree.
TEST(KategoriTre, EachCategoryHangsUnderItsParentWhateverTheOrderOfTheRows)
{
    const QList<TKategoriRad> rows = {{1, QVariant(), "Klær"},  {2, 7, "Jakker"},  {7, 1, "Yttertøy"},
                                      {8, 99, "Foreldreløs"},  {9, 9, "Egen forelder"}, {10, 11, "Sirkel A"},
                                      {11, 10, "Sirkel B"},     {12, QVariant(), "Sko"}};
    const QHash<int, int> expected = {{1, -1}, {2, 7}, {7, 1}, {8, -1}, {9, -1}, {10, -1}, {11, -1}, {12, -1}};
    QList<TKategoriRad> shuffled = rows;
    // The first turn uses the rows as written. After each turn they are rotated by three and a
    // growing part of the front is reversed, so children land both before and after their parents.
    for (int turn = 0; turn < 4; ++turn) {
        EXPECT_EQ(ForeldreITre(shuffled), expected) << turn;
        std::rotate(shuffled.begin(), shuffled.begin() + 3, shuffled.end());
        std::reverse(shuffled.begin(), shuffled.begin() + turn + 2);
    }
    QTreeWidget tree;
    const auto items = ByggKategoriTre(&tree, rows);
    // Categories 1, 8, 9, 10, 11 and 12 are at the top, in the order of their rows: Klær first and
    // Sko last.
    EXPECT_EQ(tree.topLevelItemCount(), 6);
    EXPECT_EQ(items.value(2)->parent(), items.value(7)); // the parent came after the child
    EXPECT_EQ(items.value(7)->parent(), items.value(1));
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "Klær");
    EXPECT_EQ(tree.topLevelItem(5)->text(0), "Sko");
}

class WebCategoriesTest : public SettingsWindowTest {
protected:
    void SetUp() override
    {
        SettingsWindowTest::SetUp();
        ostrel::settings::registerWindows();
        // Clears the table so that the ids are known: the highest is 7. Jakker (1) lies under
        // Yttertøy (7), which lies under Klær (2), and it sorts before both, so a parent cannot be
        // counted on to come first.
        Sql("delete from InternetKategori");
        Sql("insert into InternetKategori (Ikat_Id, Ikat_Hoved_Id, Ikat_Navn, Ikat_Sortering) values "
            "(1, 7, 'Jakker', 1), (2, null, 'Klær', 2), (7, 2, 'Yttertøy', 3), (3, null, 'Sko', 4)");
        Sql("insert into Varegruppe (Vg_ID, Vg_Navn) values (901, 'Gruppe A'), (902, 'Gruppe B')");
    }
    // Reads the saved links from the database, not the marks in the tree, as sorted ids such as
    // "1,3"; a group without links gives an empty text.
    QString Links(int vg)
    {
        return Value("select coalesce(string_agg(Ivgk_Ikat_Id::text, ',' order by Ivgk_Ikat_Id), '') "
                     "from InternetVaregruppeKategori where Ivgk_Vg_ID = :Vg",
                     {{"Vg", vg}})
            .toString();
    }
    // Finds a category at any level by the id stored with its item. Most callers use the result
    // without a check, so the id must be in the tree.
    static QTreeWidgetItem* Item(QTreeWidget* tree, int id)
    {
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == id)
                return *it;
        return nullptr;
    }
};

TEST_F(WebCategoriesTest, TheWindowProposesTheNextIdShowsTheTreeAndMovesACategoryToTheTop)
{
    auto* form = qobject_cast<TfrmInternettKategori*>(TApplicationContext::Instance().OpenMdiClass("TfrmInternettKategori"));
    ASSERT_TRUE(form);
    EXPECT_EQ(form->windowTitle().remove("* "), "Internettkategorier");
    ASSERT_EQ(form->tvKategorier->topLevelItemCount(), 2);
    EXPECT_EQ(Item(form->tvKategorier, 1)->parent(), Item(form->tvKategorier, 7));

    form->tblInternetKategori->Append();
    // One above the highest id in the table, 7.
    EXPECT_EQ(Child<QLineEdit>(form, "edtIkat_Id")->text(), "8");
    EXPECT_EQ(Child<QLineEdit>(form, "edtIkat_Id")->toolTip(), "Ved ny post blir siste ledige id foreslått");
    Type(Child<QLineEdit>(form, "edtIkat_Navn"), "Luer");
    Type(Child<QLineEdit>(form, "edtIkat_Hoved_Id"), "2");
    form->tblInternetKategori->Post();
    EXPECT_EQ(Item(form->tvKategorier, 8)->parent(), Item(form->tvKategorier, 2));

    // Selecting in the tree moves the data set to the same category, and that row is the one the
    // button changes.
    form->tvKategorier->setCurrentItem(Item(form->tvKategorier, 7));
    EXPECT_EQ(form->tblInternetKategori->FieldByName("Ikat_Id")->AsInteger(), 7);
    form->btnToppnivaa->click();
    EXPECT_TRUE(Value("select Ikat_Hoved_Id from InternetKategori where Ikat_Id = 7").isNull());
    // Yttertøy has joined Klær and Sko at the top.
    EXPECT_EQ(form->tvKategorier->topLevelItemCount(), 3);

    Sql("delete from InternetKategori");
    // The rows were deleted by direct SQL, so the data set is reopened before it proposes an id.
    // In an empty table the first one is 1.
    form->tblInternetKategori->Close();
    form->tblInternetKategori->Open();
    form->tblInternetKategori->Append();
    EXPECT_EQ(form->tblInternetKategori->FieldByName("Ikat_Id")->AsInteger(), 1);
    form->tblInternetKategori->Cancel();
}

TEST_F(WebCategoriesTest, AGroupsCategoriesAreTickedAndSavedAtOnce)
{
    Sql("insert into InternetVaregruppeKategori values (3, 901)");
    TfraInternetVaregruppeKategori frame;
    frame.FrameCreate();
    int changes = 0;
    frame.OnChange = [&] { ++changes; };
    frame.Execute(901);
    // Bold type marks a category that is linked to the group. Loading these marks must not count
    // as a change.
    EXPECT_TRUE(Item(frame.tvKategorier, 3)->font(0).bold());
    EXPECT_FALSE(frame.Modified);

    // A double click on a category with sub-categories does not toggle it; one on a leaf does.
    emit frame.tvKategorier->itemDoubleClicked(Item(frame.tvKategorier, 7), 0);
    EXPECT_EQ(Links(901), "3");
    emit frame.tvKategorier->itemDoubleClicked(Item(frame.tvKategorier, 1), 0);
    EXPECT_EQ(Links(901), "1,3");
    // The popup command toggles any category.
    frame.tvKategorier->setCurrentItem(Item(frame.tvKategorier, 7));
    // The command's text follows the state of the current category and turns over after each use.
    EXPECT_EQ(frame.pmiVelgIkkeVelg->text(), "Velg");
    frame.pmiVelgIkkeVelg->trigger();
    EXPECT_EQ(Links(901), "1,3,7");
    EXPECT_EQ(frame.pmiVelgIkkeVelg->text(), "Ikke velg");
    frame.pmiVelgIkkeVelg->trigger();
    EXPECT_EQ(Links(901), "1,3");
    // Ticking 1, ticking 7 and unticking 7. The double click on 7 changed nothing and must not be
    // reported.
    EXPECT_EQ(changes, 3);

    // Another group: its own marks; the first group's stay saved.
    frame.Execute(902);
    EXPECT_FALSE(Item(frame.tvKategorier, 3)->font(0).bold());
    // Category 2 has sub-categories, yet Toggle links it: only the double click makes that
    // exception.
    frame.Toggle(Item(frame.tvKategorier, 2));
    EXPECT_EQ(Links(902), "2");
    EXPECT_EQ(Links(901), "1,3");
}

} // namespace
