// The article's documents below the document folder, as a plain user through the "Internett
// Dokument" page, with the files in a temporary folder.
#include "articlesfixture.h"

#include "ostrel/articles/tfrainternetvarekategori.h"
#include "ostrel/articles/tfrakonkurrentanalyseframe.h"
#include "ostrel/articles/tfrmvaredokument.h"
#include "ostrel/articles/tvareform.h"
#include "archive/documentinfo.h"
#include "ostrel/articles/varedokument.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/ui/partinterfaces.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"
#include "core/ui/windowregistry.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace ostrel::articles;

namespace {

// Creates a one-byte file and any folders missing above it. The ASSERT_TRUE needs a void function
// and leaves only this helper on failure, so the calling test is marked failed but carries on.
void Touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// RelativeDocumentPath either returns the path below the root, without a leading slash, or throws
// an Exception carrying OutsideRootMessage for that root. Both outcomes run from one table, where
// a nullptr in relative marks a refusal.
TEST(VareDokumentRules, OnlyFilesBelowTheDocumentFolderAreTaken)
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("dok"));
    Touch(root + "/manualer/a.pdf");
    Touch(dir.filePath(QStringLiteral("utenfor/b.pdf")));
    // "dok2" begins with the same letters as "dok", so comparing the two paths as plain text
    // without a separator would wrongly take this file.
    Touch(dir.filePath(QStringLiteral("dok2/c.pdf")));
    ASSERT_TRUE(QFile::link(root, dir.filePath(QStringLiteral("kobling")))); // a share mounted elsewhere
    // As text, root/ut/b.pdf lies below the root, but the link leads to utenfor/b.pdf. The two
    // links together require that paths are judged by where they really end: "kobling" must be
    // accepted and "ut" refused.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("utenfor")), root + "/ut")); // a link out of the folder
    const struct {
        const char* what;
        QString root;
        QString file;
        const char* relative; // nullptr: refused
    } cases[] = {
        {"inside", root, root + "/manualer/a.pdf", "manualer/a.pdf"},
        {"root with a slash", root + "/", root + "/manualer/a.pdf", "manualer/a.pdf"},
        {"through a link into the folder", root, dir.filePath("kobling/manualer/a.pdf"), "manualer/a.pdf"},
        {"outside", root, dir.filePath("utenfor/b.pdf"), nullptr},
        {"a detour through ..", root, root + "/../utenfor/b.pdf", nullptr},
        {"a folder sharing the root's name", root, dir.filePath("dok2/c.pdf"), nullptr},
        {"a link out of the folder", root, root + "/ut/b.pdf", nullptr},
        {"no document folder", QString(), root + "/manualer/a.pdf", nullptr},
        {"a missing file", root, root + "/mangler.pdf", nullptr},
    };
    // The trace adds the row's description to a failure message, since every row runs through the
    // same lines.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.relative) {
            EXPECT_EQ(RelativeDocumentPath(c.root, c.file), QString::fromLatin1(c.relative));
            continue;
        }
        // ADD_FAILURE records a failure without throwing, so a wrongly accepted path is not
        // swallowed by the catch below. An exception of an unrelated type is not caught here and
        // fails the test.
        try {
            RelativeDocumentPath(c.root, c.file);
            ADD_FAILURE() << "taken";
        } catch (const Exception& e) {
            // The message is built from the root as the row gives it, so the row without a
            // document folder expects the message for an empty root, and the missing file is
            // refused with the same text as one outside.
            EXPECT_EQ(e.Message(), OutsideRootMessage(c.root));
        }
    }
}

class ArticleDocumentsTest : public ArticlesTest {
protected:
    // Removed with its contents when the fixture is destroyed. GoogleTest builds a new fixture for
    // each test, so tests may rename or delete the files without disturbing one another.
    QTemporaryDir Dir;
    // The document folder itself, "dok" inside Dir. Files placed directly in Dir are therefore
    // outside it. The Dokument table holds paths relative to this folder, such as 'a.pdf'.
    QString Root;
    void BeforeConnect() override
    {
        // The base class's own preparation comes first; the folder, the setting and the rows are
        // added on top of it.
        ArticlesTest::BeforeConnect();
        Root = Dir.filePath(QStringLiteral("dok"));
        Touch(Root + "/a.pdf");
        Touch(Root + "/b.pdf");
        Touch(Root + "/c.pdf");
        // There is no where clause, so every settings row gets the temporary folder. An update
        // adds no row: the table must already hold one for the setting to take effect.
        Sql(QStringLiteral("update Innstillinger set In_DokumentSti = :R"), {{QStringLiteral("R"), Root}});
        // The tests lean on these relations: DV1 and DV2 are both red (98011) while DV3 is blue,
        // all three belong to PD1, and DV4 has no product. Category 9801 is marked for the
        // internet and 9802 is not. The id 9801 is reused for a category, an attribute and an
        // attribute group, which live in separate tables.
        Sql(QStringLiteral(R"(
            insert into DokumentKategori (DK_Id, DK_Navn, DK_TilInternett, dk_sortering) values
              (9801, 'Datablad', 1, 1), (9802, 'Manual', 0, 2);
            insert into Attributt (A_Id, A_Navn) values (9801, 'Farge'), (9802, 'Str');
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn) values (98011, 9801, 'Rød'), (98012, 9801, 'Blå'),
              (98021, 9802, 'S'), (98022, 9802, 'M');
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (9801, 'Klær');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type) values (9801, 9801, 0), (9801, 9802, 1);
            insert into Produkt (P_Id, P_Navn, P_Agr_Id) values ('PD1', 'Jakke', 9801);
            insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('DV1', 'Jakke rød S', 'PD1'), ('DV2', 'Jakke rød M', 'PD1'),
              ('DV3', 'Jakke blå S', 'PD1'), ('DV4', 'Lue', null);
            insert into VareAttributt (Vat_Va_Id, Vat_Av_ID) values ('DV1', 98011), ('DV1', 98021), ('DV2', 98011), ('DV2', 98022),
              ('DV3', 98012), ('DV3', 98021);)"));
    }
    // Opens a separate panel on the given article and hands its ownership to the caller. Mode 1
    // works on the article's own documents, mode 2 on those of its product. The panel acts on the
    // current row of qryKategorier, so the tests call Locate before AddFile.
    std::unique_ptr<TfrmVareDokument> Panel(const char* va, int mode)
    {
        std::unique_ptr<TfrmVareDokument> p(CreateForm<TfrmVareDokument>());
        p->Execute(QString::fromLatin1(va), mode);
        return p;
    }
    // Runs a counting query on any table. QVariant turns null or a missing value into 0, so the
    // query should be a count(*), which yields a row even when nothing matches.
    int Links(const QString& sql) { return Value(sql).toInt(); }
};

// Walks one article through a sequence in which each step starts from the links left by the one
// before, so moving or removing a step changes what the later ones expect.
TEST_F(ArticleDocumentsTest, AddingReplacingAndRemovingAnArticlesDocuments)
{
    auto p = Panel("DV1", 1);
    ASSERT_TRUE(p->qryKategorier->Locate(QStringLiteral("DK_Id"), 9801));
    EXPECT_EQ(p->gbDokument->title(), QStringLiteral("Dokument: Ingen dokument"));
    p->AddFile(Root + "/a.pdf");
    ASSERT_TRUE(p->qryKategorier->Locate(QStringLiteral("DK_Id"), 9802));
    // The same file goes into a second category. The existing Dokument row is reused, so the
    // result is one document with two links, one for 9801 and one for 9802.
    p->AddFile(Root + "/a.pdf");
    EXPECT_EQ(Links("select count(*) from Dokument where D_Sti = 'a.pdf'"), 1) << "one file, one document";
    EXPECT_EQ(Links("select count(*) from DokumentVare where Dv_Va_Id = 'DV1'"), 2);
    EXPECT_EQ(p->gbDokument->title(), QStringLiteral("Dokument: a.pdf"));
    EXPECT_EQ(p->CurrentFile(), Root + "/a.pdf");
    EXPECT_TRUE(p->btnApne->isVisibleTo(p.get()));
    EXPECT_TRUE(p->btnApneMed->isVisibleTo(p.get()));
    {
        // "Åpne med.." lets the user pick the program for the document's file.
        const TShellStandIn shellStandIn;
        // The lambda below holds this list by reference, so it must not be called after the block
        // ends.
        QStringList asked;
        ostrel::ui::Shell().OpenWith = [&asked](QWidget*, const QString& file) {
            asked << file;
            return true;
        };
        p->btnApneMed->click();
        EXPECT_EQ(asked, QStringList{Root + "/a.pdf"});
    }
    // A file gone from the folder leaves only the removal of the reference.
    ASSERT_TRUE(QFile::rename(Root + "/a.pdf", Root + "/a.bak"));
    // The file was renamed outside the panel, so the article is loaded again before the controls
    // are checked. Both categories link a.pdf at this point, so the checks fit whichever one is
    // current after loading.
    p->Execute(QStringLiteral("DV1"), 1);
    EXPECT_TRUE(p->lblMangler->isVisibleTo(p.get()));
    EXPECT_FALSE(p->btnApne->isVisibleTo(p.get()));
    EXPECT_FALSE(p->btnApneMed->isVisibleTo(p.get()));
    EXPECT_TRUE(p->btnSlettReferanse->isVisibleTo(p.get()));
    ASSERT_TRUE(QFile::rename(Root + "/a.bak", Root + "/a.pdf"));
    p->Execute(QStringLiteral("DV1"), 1);
    // The count is per category and not per article: DV1 has two links by now, but only one in
    // each category.
    EXPECT_EQ(p->qryKategorier->FieldByName(QStringLiteral("Antall"))->AsInteger(), 1);
    // Changing the links also stamps the article row with the user, although the article itself
    // was not edited.
    EXPECT_EQ(Value("select Va_UpdBruker from Vare where Va_ID = 'DV1'").toString(), FRole);

    // DV2 uses the same document; a new file replacing it in DV1's category takes DV2 along.
    auto other = Panel("DV2", 1);
    ASSERT_TRUE(other->qryKategorier->Locate(QStringLiteral("DK_Id"), 9801));
    other->AddFile(Root + "/a.pdf");
    // The panel was loaded again above, so the category is located anew before a file is added to
    // it.
    ASSERT_TRUE(p->qryKategorier->Locate(QStringLiteral("DK_Id"), 9801));
    (*Boxes)->Answers = {TModalResult::mrNo};
    p->AddFile(Root + "/b.pdf");
    // The question is asked before anything is stored, so a refusal leaves not even a Dokument row
    // for the new file.
    EXPECT_EQ(Links("select count(*) from Dokument where D_Sti = 'b.pdf'"), 0) << "declined: nothing changes";
    (*Boxes)->Answers = {TModalResult::mrYes};
    // b.pdf is not a document yet, so it takes over from a.pdf everywhere. Three links change: DV1
    // in 9801, DV1 in 9802 and DV2 in 9801.
    p->AddFile(Root + "/b.pdf");
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Denne dokumentkategorien har allerede et dokument. Vil du erstatte?"));
    // The first argument is the article and the second the category. Without a link the query has
    // no row, which Value returns as an invalid QVariant; the check after the deletion relies on
    // this.
    const QString path = QStringLiteral("select d.D_Sti from DokumentVare l join Dokument d on d.D_Id = l.Dv_D_Id "
                                        "where l.Dv_Va_Id = '%1' and l.Dv_Dk_Id = %2");
    EXPECT_EQ(Value(path.arg("DV1").arg(9801)).toString(), QStringLiteral("b.pdf"));
    EXPECT_EQ(Value(path.arg("DV2").arg(9801)).toString(), QStringLiteral("b.pdf")) << "every link to the old document follows";
    EXPECT_EQ(Value(path.arg("DV1").arg(9802)).toString(), QStringLiteral("b.pdf")) << "in any category";
    // A file that is a document already replaces this link alone.
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The row is put in by hand so that c.pdf is already known as a document when AddFile meets
    // it. That alone separates this step from the previous replacement, and DV2 therefore keeps
    // b.pdf.
    Sql("insert into Dokument (D_Id, D_Sti) values (99001, 'c.pdf')");
    p->AddFile(Root + "/c.pdf");
    EXPECT_EQ(Value(path.arg("DV1").arg(9801)).toString(), QStringLiteral("c.pdf"));
    EXPECT_EQ(Value(path.arg("DV2").arg(9801)).toString(), QStringLiteral("b.pdf"));

    (*Boxes)->Shown.clear();
    p->btnSlettReferanse->click();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Referansen til dette dokumentet er slettet"));
    EXPECT_EQ(Value(path.arg("DV1").arg(9801)), QVariant());
    EXPECT_EQ(Links("select count(*) from Dokument where D_Sti = 'c.pdf'"), 1) << "the document stays";
    EXPECT_EQ(p->gbDokument->title(), QStringLiteral("Dokument: Ingen dokument"));

    // This file exists, but beside the document folder and not below it, so the refusal is about
    // its place and not about a missing file.
    Touch(Dir.filePath(QStringLiteral("utenfor.pdf")));
    EXPECT_ANY_THROW(p->AddFile(Dir.filePath(QStringLiteral("utenfor.pdf"))));
    // The link in this category was deleted just above, so a count of 0 shows that the refused
    // file left nothing behind.
    EXPECT_EQ(Links("select count(*) from DokumentVare where Dv_Va_Id = 'DV1' and Dv_Dk_Id = 9801"), 0);
}

// In mode 2 the panel is still opened with an article id, and the product is found through that
// article. The link goes into DokumentProdukt under the product's id.
TEST_F(ArticleDocumentsTest, ProductModeLinksToTheProduct)
{
    auto p = Panel("DV3", 2);
    ASSERT_TRUE(p->qryKategorier->Locate(QStringLiteral("DK_Id"), 9802));
    p->AddFile(Root + "/a.pdf");
    EXPECT_EQ(Links("select count(*) from DokumentProdukt where Dp_P_Id = 'PD1' and Dp_Dk_Id = 9802"), 1);
    // Counts the whole table, so it holds only as long as no setup adds article links of its own.
    EXPECT_EQ(Links("select count(*) from DokumentVare"), 0);
    // The three are DV1, DV2 and DV3. DV4 has no product and is not counted.
    EXPECT_EQ(Value("select count(*) from Vare where Va_P_ID = 'PD1' and Va_UpdBruker = :R", {{QStringLiteral("R"), FRole}}).toInt(), 3)
        << "every article of the product is stamped";
    EXPECT_EQ(p->gbDokument->title(), QStringLiteral("Dokument: a.pdf")) << "shown through the product";
    EXPECT_EQ(p->qryKategorier->FieldByName(QStringLiteral("Antall"))->AsInteger(), 1);
    // A panel opened on a different article of PD1 finds the link that was made through DV3.
    auto variant = Panel("DV1", 2);
    ASSERT_TRUE(variant->qryKategorier->Locate(QStringLiteral("DK_Id"), 9802));
    EXPECT_EQ(variant->gbDokument->title(), QStringLiteral("Dokument: a.pdf")) << "any article of the product shows it";

    // DV4 has null in Va_P_ID, so there is no product to link to and AddFile must throw.
    auto lone = Panel("DV4", 2);
    ASSERT_TRUE(lone->qryKategorier->Locate(QStringLiteral("DK_Id"), 9802));
    EXPECT_ANY_THROW(lone->AddFile(Root + "/a.pdf")) << "an article without a product has no product documents";
}

TEST_F(ArticleDocumentsTest, SynchronisingGivesTheSameColourTheArticlesDocuments)
{
    // DV2 starts with a document in a category where DV1 has none. This tells a replacement from a
    // merge: a merge would leave DV2 with both 9801:99001 and 9802:99002.
    Sql("insert into Dokument (D_Id, D_Sti) values (99001, 'a.pdf'), (99002, 'b.pdf');"
        "insert into DokumentVare (Dv_Va_Id, Dv_Dk_Id, Dv_D_Id) values ('DV1', 9801, 99001), ('DV2', 9802, 99002), ('DV3', 9802, 99002)");
    auto p = Panel("DV1", 1);
    p->actSynkroniserFarge->trigger();
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Fullført synkronisering til samme farge"));
    // Joins an article's links into one text such as "9801:99001". The order by inside string_agg
    // keeps the text the same from run to run.
    const QString docs = QStringLiteral("select string_agg(Dv_Dk_Id || ':' || Dv_D_Id, ',' order by Dv_Dk_Id) from DokumentVare where Dv_Va_Id = '%1'");
    EXPECT_EQ(Value(docs.arg("DV2")).toString(), QStringLiteral("9801:99001")) << "the same colour gets DV1's, its own gone";
    EXPECT_EQ(Value(docs.arg("DV3")).toString(), QStringLiteral("9802:99002")) << "another colour keeps its own";
}

class ArticleWebCategoriesTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        // The base setup must come first, because the lines after it work on the database and on
        // article 100001, which is not created here. The article is made savable since the test
        // posts it.
        ArticlesTest::SetUp();
        MakeSavable(QStringLiteral("100001"));
        // "Barn" is listed before its parent "Yttertøy" (ordered by parent id).
        Sql(QStringLiteral(R"(
            insert into InternetKategori (Ikat_Id, Ikat_Hoved_Id, Ikat_Navn) values
              (9920, null, 'Klær'), (9905, 9920, 'Yttertøy'), (9910, 9905, 'Barn'), (9930, 9931, 'Sirkel A'), (9931, 9930, 'Sirkel B');)"));
    }
};

// Follows the category choices from the tree into the article's edit state, through the save and
// back from the database. The choices are stored by posting the article, not by the clicks.
TEST_F(ArticleWebCategoriesTest, ChoicesAreSavedWithTheArticle)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "InternettTabSheet");
    auto* frame = Child<TfraInternetVareKategori>(form, "fraInternetVareKategori1");
    ASSERT_TRUE(frame);
    // The nodes are dereferenced below, so a missing one must end the test here.
    ASSERT_TRUE(frame->Node(9910) && frame->Node(9905) && frame->Node(9930));
    EXPECT_EQ(frame->Node(9910)->parent(), frame->Node(9905)) << "under its parent whatever the order";
    EXPECT_EQ(frame->Node(9905)->parent(), frame->Node(9920));
    // 9930 and 9931 name each other as parent. At least one of them must lack a parent in the
    // tree; which one is left open.
    EXPECT_FALSE(frame->Node(9930)->parent() && frame->Node(9931)->parent()) << "a circle ends at the top level";

    // Tried twice, first before the node is made the current item and then with it current.
    // Neither may choose it, since 9905 has the child 9910.
    emit frame->tlKategorier->itemDoubleClicked(frame->Node(9905), 0);
    frame->tlKategorier->setCurrentItem(frame->Node(9905));
    emit frame->tlKategorier->itemDoubleClicked(frame->Node(9905), 0);
    EXPECT_FALSE(frame->Modified()) << "a category with sub-categories is not chosen by double-click";
    // The menu action works on the current item, 9905, and may choose a category that double-click
    // passes over.
    frame->pmiVelg->trigger();
    EXPECT_TRUE(frame->Node(9905)->data(0, TfraInternetVareKategori::ChosenRole).toBool());
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "a change edits the article";
    // Makes the current item, 9905, the main category, so this has to run before the current item
    // moves to 9910. It shows in red, while 9910, chosen but not main, shows in blue.
    frame->pmiHovedkategori->trigger();
    frame->tlKategorier->setCurrentItem(frame->Node(9910));
    emit frame->tlKategorier->itemDoubleClicked(frame->Node(9910), 0);
    EXPECT_EQ(frame->Node(9905)->foreground(0).color(), QColor(Qt::red));
    EXPECT_EQ(frame->Node(9910)->foreground(0).color(), QColor(Qt::blue));

    (*Boxes)->Answers = {TModalResult::mrYes};
    // The answer queued above confirms the question that may come up while posting. If the article
    // does not return to browse state, the assertion prints the box texts, which tell what stopped
    // it.
    form->MainDataSet()->Post();
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value("select string_agg(Ivt_Ikat_Id::text, ',' order by Ivt_Ikat_Id) from InternetVareKategori where Ivk_Va_ID = '100001'")
                  .toString(),
              QStringLiteral("9905,9910"));
    EXPECT_EQ(Value("select Va_Hoved_Ikat_Id from Vare where Va_ID = '100001'").toInt(), 9905);

    // Saving again without touching the tree writes nothing.
    Sql("delete from InternetVareKategori where Ivt_Ikat_Id = 9910");
    // The row for 9910 was deleted behind the frame's back, while the frame still has it as
    // chosen. If this save wrote the choices again, the row would return and the count would be 2
    // instead of 1.
    form->Vare->Edit();
    form->MainDataSet()->Post();
    EXPECT_EQ(Value("select count(*) from InternetVareKategori where Ivk_Va_ID = '100001'").toInt(), 1);

    // Loads the choices from the database again, so the main category seen below comes from the
    // saved article and not from the earlier clicks.
    frame->Execute(QStringLiteral("100001"));
    EXPECT_TRUE(frame->Node(9905)->data(0, TfraInternetVareKategori::MainRole).toBool());
    EXPECT_TRUE(frame->Node(9920)->isExpanded()) << "the parent of a chosen category opens";
    // The link row is gone straight after the click, with no Post in between, unlike the choices
    // made in the tree.
    frame->bDeleteInternetCategoryLink->click();
    EXPECT_EQ(Value("select count(*) from InternetVareKategori where Ivk_Va_ID = '100001'").toInt(), 0);
    EXPECT_FALSE(frame->Node(9905)->data(0, TfraInternetVareKategori::ChosenRole).toBool());
}

// The "Dokument" page is the document archive of the article, or of its product on the product side.
TEST_F(ArticleDocumentsTest, TheArchivePageFollowsTheArticleOrItsProduct)
{
    TVareForm* form = LocateArticle(QStringLiteral("DV1"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsVaredokument");
    auto* info = Child<TfrmDocumentInfo>(form, "frmDocumentInfo");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Ob_Type(), QStringLiteral("Vare"));
    EXPECT_EQ(info->Ob_ID().toString(), QStringLiteral("DV1"));
    // Switching the upper tab is enough: the archive frame moves from DV1 to its product PD1
    // without the article being located again.
    Child<QTabWidget>(form, "cxpcVareTop")->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    EXPECT_EQ(info->Ob_Type(), QStringLiteral("Produkt"));
    EXPECT_EQ(info->Ob_ID().toString(), QStringLiteral("PD1"));
}

// A positive difference means our price is higher and gives the red shade; a negative one gives
// the green. There is no tolerance, as -0.01 is already coloured. Zero, null and text that is not
// a number give an invalid QColor, meaning no colour.
TEST(KonkurrentRules, LinesAreColouredByTheDifferenceToOurPrice)
{
    const struct {
        QVariant difference;
        QColor colour;
    } cases[] = {{QVariant(25.5), QColor(0xFF, 0x97, 0x97)}, {QVariant(-0.01), QColor(0xC1, 0xFF, 0xE0)}, {QVariant(0), QColor()},
                 {QVariant(), QColor()}, {QVariant(QStringLiteral("ukjent")), QColor()}};
    for (const auto& c : cases)
        EXPECT_EQ(KonkurrentLinjeFarge(c.difference), c.colour) << c.difference.toString().toStdString();
}

// Adds nothing to the base fixture, but gives these tests a suite name of their own.
class CompetitorPricesTest : public ArticlesTest {};

TEST_F(CompetitorPricesTest, TheAnalysesOpenToTheCompetitorsPrices)
{
    // Our price is 100 in both analyses, and only the second one has competitor lines. Their
    // prices of 80, 0 and 100 give differences of 20, 100 and 0, covering a higher price of ours,
    // a price of zero and equal prices.
    Sql(QStringLiteral(R"(
        insert into KonkurrentAnalyseKilde (Koak_Id, Koak_Navn) values (1, 'Prisjakt');
        insert into Konkurrent (Kon_Id, Kon_Navn) values (1, 'Butikk A'), (2, 'Butikk B'), (3, 'Butikk C');
        insert into KonkurrentAnalyseHode (Koah_Id, Koah_Va_Id, Koah_Koak_Id, Koah_Tidspunkt, Koah_Posisjon, Koah_Pris, Koah_VaarPris) values
          (1, '100001', 1, '2026-01-02 10:30', 3, 95, 100), (2, '100001', 1, '2026-03-04 08:00', 1, 2.675, 100);
        insert into KonkurrentAnalyselinje (Koal_Koah_Id, Koal_Kon_Id, Koal_Pris, Koal_PrisInklFrakt, Koal_PaaLager) values
          (2, 1, 80, 100, 'Ja'), (2, 2, 0, 0, 'Nei'), (2, 3, 100, 125, 'Ja');)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsKonkurrentAnalyse");
    auto* frame = Child<TfraKonkurrentAnalyseFrame>(form, "fraKonkurrentAnalyseFrame");
    ASSERT_TRUE(frame);
    QTreeWidget* tree = frame->tvAnalyser;
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    // The analysis of 4 March comes before the one of 2 January, although it was inserted last.
    QTreeWidgetItem* newest = tree->topLevelItem(0);
    EXPECT_EQ(newest->text(0), QStringLiteral("04.03.2026 08:00"));
    EXPECT_EQ(newest->text(4), QStringLiteral("Prisjakt"));
    EXPECT_EQ(newest->text(2), QStringLiteral("2,68")) << "exact, not the 2.67499... of a double";
    ASSERT_EQ(newest->childCount(), 3);
    // child returns null for an index out of range, so the count of 3 is asserted before the lines
    // are read.
    const auto line = [newest](int i) { return newest->child(i); };
    EXPECT_EQ(line(0)->text(5), QStringLiteral("Butikk B")) << "cheapest first";
    EXPECT_EQ(line(0)->text(11), QString()) << "no percentage of a price of 0";
    // With a competitor price of 0 the difference is 100 - 0 = 100, the same figure as our price
    // in column 3.
    EXPECT_EQ(line(0)->text(9), line(0)->text(3)) << "the difference to 0 is our price";
    EXPECT_EQ(line(1)->text(5), QStringLiteral("Butikk A"));
    EXPECT_EQ(line(1)->background(0).color(), QColor(0xFF, 0x97, 0x97)) << "our price is higher";
    EXPECT_EQ(line(2)->text(5), QStringLiteral("Butikk C"));
    EXPECT_EQ(line(2)->text(9), QString()) << "equal: no difference shown";
    EXPECT_EQ(line(2)->background(0).style(), Qt::NoBrush) << "and no colour";
    // The percentage is taken of the competitor's price including freight: (100 - 125) / 125 = -20
    // %. Taken of our own price it would be -25 %.
    EXPECT_EQ(line(2)->text(12), ostrel::FormatFloat(QStringLiteral("#,##0.00"), -20.0));
}

// A stand-in of the web-shop window: keeps what the document page asks it to send.
class TCommerceStandIn : public QWidget, public IDocumentPublisher {
    Q_OBJECT
public:
    explicit TCommerceStandIn(QWidget* owner) : QWidget(owner) {}
    // The registry's factory creates the window, so the test has no pointer to it and reads what
    // happened through static members. They outlive a single test, so a test must clear the list
    // before counting calls.
    static inline QStringList Calls;
    // A QPointer turns null when the panel and its bar are destroyed, so no dangling pointer stays
    // behind in the static member.
    static inline QPointer<QProgressBar> Bar;
    // Taken during the send, because the state of the bar after the click would not tell whether
    // it was shown meanwhile.
    static inline bool BarShown = false;
    void LinkProgressBar(QProgressBar* bar) override { Bar = bar; }
    // Records the arguments in call order as one text, for example "7 9801 a.pdf DV1 1" for
    // document 7 in category 9801, and reports success without sending anything.
    bool FtpDocument(int documentId, int categoryId, const QString& path, const QString& vaId, int mode) override
    {
        // isVisibleTo asks whether the bar would be seen if its window were shown, so the window
        // need not be on screen. The bar must be linked before this call, or false is recorded.
        BarShown = Bar && Bar->isVisibleTo(Bar->window());
        Calls << QStringLiteral("%1 %2 %3 %4 %5").arg(documentId).arg(categoryId).arg(path, vaId).arg(mode);
        return true;
    }
};

TEST_F(ArticleDocumentsTest, DocumentsOfAWebShopCategoryGoThroughTheWebShopWindow)
{
    TPartRegistry::Register(QStringLiteral("TfrmCommerce"), [](QWidget* owner) -> QWidget* { return new TCommerceStandIn(owner); });
    TCommerceStandIn::Calls.clear();
    auto p = Panel("DV1", 1);
    // Category 9802 has DK_TilInternett 0 and 9801 has 1. The send button follows that flag, even
    // though both categories get a document here.
    ASSERT_TRUE(p->qryKategorier->Locate(QStringLiteral("DK_Id"), 9802));
    p->AddFile(Root + "/b.pdf");
    EXPECT_FALSE(p->btnSendTilInternett->isVisibleTo(p.get())) << "the category is not for the web shop";
    ASSERT_TRUE(p->qryKategorier->Locate(QStringLiteral("DK_Id"), 9801));
    p->AddFile(Root + "/a.pdf");
    ASSERT_TRUE(p->btnSendTilInternett->isVisibleTo(p.get()));
    EXPECT_FALSE(p->pbSend->isVisibleTo(p.get()));
    p->btnSendTilInternett->click();
    // The document's id is given when the file is added, so it is looked up by path instead of
    // being written into the expectation.
    const int a = Value("select D_Id from Dokument where D_Sti = 'a.pdf'").toInt();
    EXPECT_EQ(TCommerceStandIn::Calls, QStringList{QStringLiteral("%1 9801 a.pdf DV1 1").arg(a)});
    EXPECT_EQ(TCommerceStandIn::Bar, p->pbSend);
    EXPECT_TRUE(TCommerceStandIn::BarShown) << "the bar is shown while the document is sent";

    // From the product's documents the mode goes along: the web shop links the product.
    auto product = Panel("DV3", 2);
    ASSERT_TRUE(product->qryKategorier->Locate(QStringLiteral("DK_Id"), 9801));
    product->AddFile(Root + "/c.pdf");
    product->btnSendTilInternett->click();
    const int c = Value("select D_Id from Dokument where D_Sti = 'c.pdf'").toInt();
    // Index 1 is the second call, as the first came from DV1 above. The article id DV3 is passed,
    // not PD1; only the trailing mode 2 tells that the product is meant.
    EXPECT_EQ(TCommerceStandIn::Calls.value(1), QStringLiteral("%1 9801 c.pdf DV3 2").arg(c));

    // A file gone from the folder is not offered.
    ASSERT_TRUE(QFile::remove(Root + "/a.pdf"));
    // The file was removed outside the panel, so the article is loaded again before the button is
    // checked.
    p->Execute(QStringLiteral("DV1"), 1);
    EXPECT_FALSE(p->btnSendTilInternett->isVisibleTo(p.get()));
}

} // namespace

#include "test_articledocuments.moc"
