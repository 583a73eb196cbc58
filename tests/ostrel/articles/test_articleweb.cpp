// The article window's web-shop sub-pages, product tags, name translations and certifications,
// as a plain user on a copy of the demo shop: the web-shop article types ticked and saved with
// the article and the web-shop texts; the product's tags saved with the product, and its name
// in the main department's language; the article's names in other languages entered in their
// grid; the certifications saved after the article, the old ones kept when that fails.
#include "articlesfixture.h"

#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/vareinternettsider.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/ui/checkpopup.h"
#include "core/ui/eventguard.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QAction>
#include <QApplication>
#include <QFocusEvent>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <memory>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Checks that what is ticked or typed on the article window's web, product, translation and
// certification parts reaches the right tables, and that it is dropped or held when the edit is
// cancelled or the save fails. The tests share a pattern: insert known rows, open the article,
// change a list or grid, post, and compare a table gathered into one text. Rows of a second
// article or product are often included to show that they are left alone. MakeSavable prepares
// 100001 in SetUp, before any window reads it. Save and the local helpers for ticks and pages
// carry the repeated steps.
class ArticleWebTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        MakeSavable(QStringLiteral("100001"));
    }
    // A null result, such as string_agg over no rows, comes back as an empty string.
    QString Stored(const QString& sql) { return Value(sql).toString(); }
    // The ticked rows of a list, by text.
    static QStringList Ticked(const QListWidget* list)
    {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            if (list->item(row)->checkState() == Qt::Checked)
                texts << list->item(row)->text();
        return texts;
    }
    // The ASSERT catches a text that fits no row or more than one. The check state is set on the
    // item, so the list reports the change as it does for a tick by the user.
    static void Tick(QListWidget* list, const QString& text, bool ticked)
    {
        const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        items.first()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // The ids of the ticked rows of a check list.
    static QList<int> TickedIds(const TCheckPopup* list) { return list->CheckedIds(); }
    static QStringList Rows(const TCheckPopup* list)
    {
        QStringList texts;
        for (const QAction* a : list->Items())
            texts << a->text();
        return texts;
    }
    static void ShowTopPage(TVareForm* form, const char* page)
    {
        Child<QTabWidget>(form, "cxpcVareTop")->setCurrentWidget(Child<QWidget>(form, page));
    }
    // The answers are assigned before the Post so that a question during the save gets Yes and
    // leftovers from an earlier step are not used. A failed ASSERT leaves this helper but not the
    // calling test.
    void Save(TVareForm* form)
    {
        (*Boxes)->Answers = {TModalResult::mrYes};
        form->MainDataSet()->Post();
        ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    }
};

// The type ids of 100001 as one sorted text, such as "9102,9103"; coalesce makes it '' when the
// article has none.
const QString kTypes = QStringLiteral(
    "select coalesce(string_agg(Ivvt_Ivt_Id::text, ',' order by Ivvt_Ivt_Id), '') from InternetVareVaretype where Ivvt_Va_Id = '100001'");

TEST_F(ArticleWebTest, WebTypesAreTickedAndWrittenWithTheArticle)
{
    // The ids are inserted out of order (9103, 9101, 9102), so the order in the list must come
    // from sorting. The row for 100002 is there to show that saving 100001 does not touch it.
    Sql(QStringLiteral(R"(
        delete from InternetVaretype;
        insert into InternetVaretype (Ivt_Id, Ivt_Navn) values (9103, 'Outlet'), (9101, 'Nyhet'), (9102, 'Tilbud');
        insert into InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id) values ('100001', 9102), ('100002', 9101);)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "InternettTabSheet");
    auto* list = Child<QListWidget>(form, "clbInternetVaretype");
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Nyhet")) << "in the order of their ids";
    EXPECT_EQ(Ticked(list), QStringList{QStringLiteral("Tilbud")});

    Tick(list, QStringLiteral("Outlet"), true);
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "a tick edits the article";
    // Together with the tick above this makes one save both add a type, 9103, and remove one,
    // 9102.
    Tick(list, QStringLiteral("Tilbud"), false);
    Save(form);
    EXPECT_EQ(Stored(kTypes), QStringLiteral("9103"));
    EXPECT_EQ(Value("select count(*) from InternetVareVaretype where Ivvt_Va_Id = '100002'").toInt(), 1) << "other articles keep theirs";

    // A tick given up with the edit is shown as stored and not written by a later save.
    Tick(list, QStringLiteral("Nyhet"), true);
    form->Vare->Cancel();
    // Cancelling has to reset the list as well as the record, or the tick on "Nyhet" would stay on
    // show and could go out with the next save.
    EXPECT_EQ(Ticked(list), QStringList{QStringLiteral("Outlet")});
    Sql(QStringLiteral("insert into InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id) values ('100001', 9102)"));
    form->Vare->Edit();
    // 9102 was added behind the window, whose list still shows "Outlet" alone. Writing the list on
    // this save would delete 9102, so finding "9102,9103" shows that the types are written just
    // when a tick has changed.
    form->Vare->FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("Pute lin lys grå"));
    Save(form);
    EXPECT_EQ(Stored(kTypes), QStringLiteral("9102,9103")) << "saving without ticking leaves the types alone";

    // Leaving the page and coming back makes the list read the table again, so "Tilbud" is now
    // ticked too and both can be removed.
    ShowBottomPage(form, "StatistikkTabSheet");
    ShowBottomPage(form, "InternettTabSheet");
    Tick(list, QStringLiteral("Outlet"), false);
    Tick(list, QStringLiteral("Tilbud"), false);
    Save(form);
    EXPECT_EQ(Stored(kTypes), QString()) << "unticking every type removes them all";
}

TEST_F(ArticleWebTest, TheWebShopFieldsLiveOnTheInternetSubPages)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "InternettTabSheet");
    TVareInternettSider* pages = form->pcInternett;
    ASSERT_EQ(pages->count(), 3);
    EXPECT_EQ(pages->tabText(0), QStringLiteral("Internettvaretype"));
    EXPECT_EQ(pages->tabText(1), QStringLiteral("Tittel, beskrivelse, URL"));
    EXPECT_EQ(pages->tabText(2), QStringLiteral("Annet"));
    // The fields are looked up from the whole form and then tested against tsAnnet, which shows
    // that they sit on that sub-page and not elsewhere in the window.
    for (const char* name : {"edtVa_Katalogside", "edtVa_Samlenavn", "edtVa_Sortering", "SpeedButton2", "lblSamlenavnInfo"})
        EXPECT_TRUE(pages->tsAnnet->isAncestorOf(Child<QWidget>(form, name))) << name;
    EXPECT_EQ(Child<QLabel>(form, "lblSamlenavnInfo")->text(),
              QStringLiteral("(Varer med samme samlenavn kan vises som en gruppe på Interett)"));

    // The sub-page is brought forward before its fields are filled, as a user has to do.
    pages->setCurrentWidget(pages->tsTittelBeskrivelseURL);
    Type(Child<QLineEdit>(form, "edtVa_InternettTittel"), QStringLiteral("Myk pute i lin"));
    // The text has a line break on purpose: the comparison below expects it to be stored as typed.
    Child<QPlainTextEdit>(form, "memVa_InternettBeskrivelse")->setPlainText(QStringLiteral("Vasket lin.\nTåler 40 grader."));
    Type(Child<QLineEdit>(form, "edtVa_InternettURL"), QStringLiteral("https://butikk.example/pute-lin"));
    pages->setCurrentWidget(pages->tsAnnet);
    Type(Child<QLineEdit>(form, "edtVa_Katalogside"), QStringLiteral("14"));
    Save(form);
    // A single null would make the whole joined text null, so all four fields must have been
    // stored for this to match.
    EXPECT_EQ(Stored(QStringLiteral("select Va_InternettTittel || '|' || Va_InternettBeskrivelse || '|' || Va_InternettURL || '|' || "
                                    "Va_Katalogside from Vare where Va_ID = '100001'")),
              QStringLiteral("Myk pute i lin|Vasket lin.\nTåler 40 grader.|https://butikk.example/pute-lin|14"));
}

TEST_F(ArticleWebTest, ProductTagsAreListedAndWrittenWithTheProduct)
{
    // PT1 and PT2 get a tag each, so a save of one can be checked against the other. PT1 has an
    // English name but no Swedish one. With Ku_Pro_ID set to 2 for customer 1000, the name saved
    // with the product is expected under SV.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn) values ('PT1', 'Puter lin'), ('PT2', 'Pledd');
        update Vare set Va_P_ID = 'PT1' where Va_ID in ('100001', '100002');
        update Vare set Va_P_ID = 'PT2' where Va_ID = '100010';
        delete from ProduktTagg;
        insert into ProduktTagg (Pt_Id, Pt_Navn) values (9203, 'Sesong'), (9201, 'Miljøvalg'), (9202, 'Bestselger');
        insert into ProduktTaggProdukt (Ptp_P_Id, Ptp_Pt_Id) values ('PT1', 9202), ('PT2', 9201);
        insert into ProduktSpraak (Psr_P_Id, Psr_Spr_Id, Psr_Navn) values ('PT1', 'EN', 'Linen cushions');
        update Kunde set Ku_Pro_ID = 2 where Ku_ID = 1000;)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowTopPage(form, "tsProdukt");
    auto* tags = Child<TCheckPopup>(form, "ccmbTagg");
    EXPECT_FALSE(tags->isHidden());
    EXPECT_FALSE(Child<QLabel>(form, "lblTagg")->isHidden());
    // The tags are listed by name and not by id: 9202, 9201, 9203.
    EXPECT_EQ(Rows(tags), (QStringList{QStringLiteral("Bestselger"), QStringLiteral("Miljøvalg"), QStringLiteral("Sesong")}));
    EXPECT_EQ(TickedIds(tags), QList<int>{9202});

    // Click switches the row with that id, so 9203 goes on here and 9202, ticked from the start,
    // goes off below.
    Click(tags, 9203);
    EXPECT_EQ(form->qryProdukt->State(), TDataSetState::dsEdit) << "a tick edits the product";
    Click(tags, 9202);
    Type(Child<QLineEdit>(form, "edtP_Navn"), QStringLiteral("Puter i lin"));
    form->MainDataSet()->Post();
    ASSERT_EQ(form->qryProdukt->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    const QString stored = QStringLiteral("select string_agg(Ptp_P_Id || ':' || Ptp_Pt_Id, ',' order by Ptp_P_Id, Ptp_Pt_Id) from ProduktTaggProdukt");
    // PT1 has changed its tag from 9202 to 9203, and PT2 keeps 9201.
    EXPECT_EQ(Stored(stored), QStringLiteral("PT1:9203,PT2:9201"));
    const QString names = QStringLiteral("select string_agg(Psr_Spr_Id || '=' || Psr_Navn, ',' order by Psr_Spr_Id) from ProduktSpraak where Psr_P_Id = 'PT1'");
    // The English name is left as it was and a Swedish row is added with the new product name.
    EXPECT_EQ(Stored(names), QStringLiteral("EN=Linen cushions,SV=Puter i lin")) << "the main department's language";

    // A tick given up with the product's edit is listed as stored.
    Click(tags, 9201);
    // It is the product's own dataset that is cancelled, since a tag tick puts that one in edit
    // and not the article.
    form->qryProdukt->Cancel();
    EXPECT_EQ(TickedIds(tags), QList<int>{9203});

    // A name changed elsewhere is set again by the next save; ticks alone are saved too.
    Sql(QStringLiteral("update ProduktSpraak set Psr_Navn = 'Gammelt navn' where Psr_Spr_Id = 'SV'"));
    // The tick is the one change made in the window. It is enough to have the product saved, and
    // that save writes the name over "Gammelt navn".
    Click(tags, 9201);
    form->MainDataSet()->Post();
    EXPECT_EQ(Stored(stored), QStringLiteral("PT1:9201,PT1:9203,PT2:9201"));
    EXPECT_EQ(Stored(names), QStringLiteral("EN=Linen cushions,SV=Puter i lin"));

    // Another product shows its own ticks.
    ShowTopPage(form, "tsVariant");
    // The article is changed while another page is in front, so the product page has to find the
    // ticks of PT2 when it is shown again.
    ASSERT_TRUE(form->FindByPK(QStringLiteral("100010"), 0));
    ShowTopPage(form, "tsProdukt");
    EXPECT_EQ(TickedIds(tags), QList<int>{9201});

    // Without any tags the list and its caption are hidden.
    Sql(QStringLiteral("delete from ProduktTagg"));
    // Going away and back makes the page read the tags again, now that the table is empty.
    ShowTopPage(form, "tsVariant");
    ShowTopPage(form, "tsProdukt");
    EXPECT_TRUE(tags->isHidden());
    EXPECT_TRUE(Child<QLabel>(form, "lblTagg")->isHidden());
}

TEST_F(ArticleWebTest, DeletingAProductRemovesItsNamesPerLanguageAndItsArticlesSymbols)
{
    // Symbol 9301 is linked to the product's article and to 100001, so the deletion has to pick
    // out the right link. The tag link borrows the lowest existing Pt_Id instead of adding a tag.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn) values ('PT3', 'Lampe');
        insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('PT3-1', 'Lampe hvit', 'PT3');
        insert into ProduktSpraak (Psr_P_Id, Psr_Spr_Id, Psr_Navn) values ('PT3', 'EN', 'Lamp'), ('PT3', 'SV', 'Lampa');
        insert into ProduktTaggProdukt (Ptp_P_Id, Ptp_Pt_Id) select 'PT3', min(Pt_Id) from ProduktTagg;
        insert into Symbol (Sym_Id, Sym_Navn) values (9301, 'Vaskes på 40');
        insert into VareSymbol (Vas_Va_Id, Vas_Sym_Id) values ('PT3-1', 9301), ('100001', 9301);)"));
    TVareForm* form = LocateArticle(QStringLiteral("PT3-1"));
    ASSERT_TRUE(form);
    ShowTopPage(form, "tsProdukt");
    (*Boxes)->Answers = {TModalResult::mrYes};
    Child<QPushButton>(form, "btnSlettProdukt")->click();
    // The first box is the question answered with Yes, so the message is at index 1. value gives
    // an empty string if there is no second box, and the check then fails instead of reading past
    // the list.
    EXPECT_EQ((*Boxes)->Texts().value(1), QStringLiteral("Produktet er slettet"));
    EXPECT_EQ(Value("select count(*) from Produkt where P_Id = 'PT3'").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from ProduktSpraak where Psr_P_Id = 'PT3'").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from ProduktTaggProdukt where Ptp_P_Id = 'PT3'").toInt(), 0);
    // The other article's link to the same symbol survives, and so does the symbol.
    EXPECT_EQ(Value("select string_agg(Vas_Va_Id, ',') from VareSymbol where Vas_Sym_Id = 9301").toString(), QStringLiteral("100001"));

    // An article deleted on its own takes its symbols too.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('PT3-2', 'Lampe sort');"
                       "insert into VareSymbol (Vas_Va_Id, Vas_Sym_Id) values ('PT3-2', 9301)"));
    // The database function is called directly, without the window, so it must remove the symbol
    // links by itself.
    EXPECT_TRUE(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select SlettVareHvisMulig('PT3-2')")).toBool());
    EXPECT_EQ(Value("select count(*) from VareSymbol where Vas_Va_Id = 'PT3-2'").toInt(), 0);
}

// The grid's cell of a record in the column of that caption.
QModelIndex Cell(TGridView* view, int record, const QString& caption)
{
    // Finds the column by its caption, so the tests do not depend on the column order. The record
    // number is turned into a grid row through RowOfRecord, as the two need not be the same.
    QAbstractItemModel* model = view->model();
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->headerData(c, Qt::Horizontal).toString() == caption)
            return model->index(view->RowOfRecord(record), c);
    // ASSERT cannot be used in a function that returns a value, so the failure is recorded and an
    // invalid index is returned.
    ADD_FAILURE() << caption.toStdString();
    return {};
}

TEST_F(ArticleWebTest, TranslationsAreWrittenAsTheGridsRowsAreLeft)
{
    TVareForm* form = LocateArticle(QStringLiteral("100010"));
    ASSERT_TRUE(form);
    ShowTopPage(form, "tsVariant2");
    EXPECT_EQ(Child<QLabel>(form, "lblVareSpraak")->text(), QStringLiteral("Her kan du legge til oversettelser for varenavnet"));
    auto* view = Child<TGridView>(form, "viewVareSpraak");
    ASSERT_TRUE(view);
    TDataSet* rows = view->DataSet();
    ASSERT_EQ(rows->RecordCount(), 2); // the demo's English and Swedish names
    // Cleared so that the user name found after the first translation is saved must come from that
    // save.
    Sql(QStringLiteral("update Vare set Va_UpdBruker = null where Va_ID = '100010'"));
    const QString stored = QStringLiteral("select string_agg(Vas_Spr_Id || '=' || Vas_Navn, ',' order by Vas_Spr_Id) from VareSpraak "
                                          "where Vas_Va_Id = '100010'");

    // Changed, then left for another row: written at once.
    ASSERT_TRUE(rows->Locate(QStringLiteral("Vas_Spr_Id"), QStringLiteral("SV")));
    // RecNo counts from 1 and the grid's records from 0, so RecNo 1 becomes record 0.
    const int sv = rows->RecNo() - 1;
    ASSERT_TRUE(view->model()->setData(Cell(view, sv, QStringLiteral("Oversettelse")), QStringLiteral("Filt ull")));
    // There are two records, so this picks the other one, whichever place SV has. Leaving the row
    // is what stores it: the test makes no Post call of its own.
    view->setCurrentIndex(Cell(view, sv == 0 ? 1 : 0, QStringLiteral("Språk")));
    EXPECT_EQ(Stored(stored), QStringLiteral("EN=Wool throw,SV=Filt ull"));
    EXPECT_EQ(Stored(QStringLiteral("select Va_UpdBruker from Vare where Va_ID = '100010'")), FRole) << "the article is stamped";

    // Down on the last row starts a new row; a new row nothing was typed into stays the only one.
    view->setFocus();
    // The last row on the screen is turned into its record number because Cell expects a record
    // and converts it back to a row.
    view->setCurrentIndex(Cell(view, view->RecordOfRow(view->model()->rowCount() - 1), QStringLiteral("Språk")));
    QTest::keyClick(view, Qt::Key_Down);
    ASSERT_EQ(rows->State(), TDataSetState::dsInsert);
    // The second Down finds the new row untouched, so it must not add another: two stored rows and
    // one new one make 3.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(rows->RecordCount(), 3);
    // The place of the new row, kept because the cells below are filled in over several attempts
    // on that same row.
    const int added = rows->RecNo() - 1;
    // The new row gets the article's id without any typing; the user fills in the language and the
    // name.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Vas_Va_Id"))->AsString(), QStringLiteral("100010"));

    // A row without its language is refused with the reason; one language is translated once.
    ASSERT_TRUE(view->model()->setData(Cell(view, added, QStringLiteral("Oversettelse")), QStringLiteral("Villteppe")));
    // Down tries to leave the row and so to store it. The refusal keeps the row, and the next step
    // fills in the missing language.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Du må velge språk for oversettelsen")))
        << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(view->model()->setData(Cell(view, added, QStringLiteral("Språk")), QStringLiteral("EN")));
    (*Boxes)->Shown.clear();
    // The boxes shown so far were cleared just above, so the text checked next must come from this
    // attempt.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Varen har allerede en oversettelse på språket EN")));
    // The translation typed before the two refusals is still in the row, so a free language is all
    // it needs to be stored.
    ASSERT_TRUE(view->model()->setData(Cell(view, added, QStringLiteral("Språk")), QStringLiteral("NO")));
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(Stored(stored), QStringLiteral("EN=Wool throw,NO=Villteppe,SV=Filt ull"));
    ASSERT_EQ(rows->State(), TDataSetState::dsInsert) << "the next new row";
    // The Down that stored NO also opened another empty row. It is dropped so that the deletion
    // below works on stored rows.
    rows->Cancel();

    // Delete removes the focused row after a Yes.
    ASSERT_TRUE(rows->Locate(QStringLiteral("Vas_Spr_Id"), QStringLiteral("EN")));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    // The answers are used in turn: this press gets No and the three rows stay, the next gets Yes
    // and removes EN.
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(rows->RecordCount(), 3);
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_EQ(rows->RecordCount(), 2);
    EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Vil du slette oversettelsen?"));
    EXPECT_EQ(Stored(stored), QStringLiteral("NO=Villteppe,SV=Filt ull"));
}

// The translations' grid is made on its page's first showing; until then a window made after
// another was shown holds its place with a stand-in of its size, so the upper pages (as high as
// the highest) keep their size when it is made.
TEST_F(ArticleWebTest, TheTranslationsGridMadeOnItsPageLeavesTheUpperPagesTheirSize)
{
    std::unique_ptr<TfrmGenericMDIForm> first(TWindowRegistry::Create(QStringLiteral("TVareForm")));
    first->show();
    std::unique_ptr<TfrmGenericMDIForm> second(TWindowRegistry::Create(QStringLiteral("TVareForm")));
    second->show();
    auto* form = qobject_cast<TVareForm*>(second.get());
    ASSERT_TRUE(form);
    // findChild gives null for a widget that does not exist, which is the expected result here:
    // the grid has not been made yet.
    EXPECT_FALSE(form->findChild<TGridView*>(QStringLiteral("viewVareSpraak")));
    ASSERT_TRUE(form->findChild<QWidget*>(QStringLiteral("cxgrVareSpraakPlass"))) << "the stand-in holds its place";
    auto* top = Child<QTabWidget>(form, "cxpcVareTop");
    const QSize hint = top->sizeHint(), minimum = top->minimumSizeHint();
    ShowTopPage(form, "tsVariant2");
    ASSERT_TRUE(form->findChild<TGridView*>(QStringLiteral("viewVareSpraak")));
    EXPECT_FALSE(form->findChild<QWidget*>(QStringLiteral("cxgrVareSpraakPlass")));
    EXPECT_EQ(top->sizeHint(), hint);
    EXPECT_EQ(top->minimumSizeHint(), minimum);
}

TEST_F(ArticleWebTest, CertificationsAreWrittenAfterTheArticleAndKeptWhenThatFails)
{
    // Inserted out of order again, but this list is sorted by id and not by name: 9301
    // "Svanemerket", 9302 "Oeko-Tex", 9303 "FSC".
    Sql(QStringLiteral(R"(
        delete from Sertifisering;
        insert into Sertifisering (Ser_Id, Ser_Navn) values (9303, 'FSC'), (9301, 'Svanemerket'), (9302, 'Oeko-Tex');
        insert into VareSertifisering (Vaser_Va_Id, Vaser_Ser_Id) values ('100001', 9302), ('100002', 9301);)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* list = Child<TCheckPopup>(form, "ccmbSertifisering");
    EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("Svanemerket"), QStringLiteral("Oeko-Tex"), QStringLiteral("FSC")}));
    EXPECT_EQ(TickedIds(list), QList<int>{9302});
    const QString stored = QStringLiteral("select string_agg(Vaser_Va_Id || ':' || Vaser_Ser_Id, ',' order by Vaser_Va_Id, Vaser_Ser_Id) "
                                          "from VareSertifisering");

    Click(list, 9303);
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit) << "a tick edits the article";
    Save(form);
    EXPECT_EQ(Stored(stored), QStringLiteral("100001:9302,100001:9303,100002:9301"));
    // Moving to 100002 and back makes the list show what is stored for the article, not what was
    // last clicked.
    ASSERT_TRUE(form->FindByPK(QStringLiteral("100002"), 0));
    EXPECT_EQ(TickedIds(list), QList<int>{9301});
    ASSERT_TRUE(form->FindByPK(QStringLiteral("100001"), 0));
    EXPECT_EQ(TickedIds(list), (QList<int>{9302, 9303}));

    // The database refuses the new rows: the old ones stay, the article waits in edit with the ticks.
    Sql(QStringLiteral(R"(
        create function dbo.SertifiseringFeiler() returns trigger language plpgsql as $$
        begin raise exception 'Sertifiseringen kan ikke lagres'; end $$;
        create trigger SertifiseringFeiler before insert on VareSertifisering for each row execute function dbo.SertifiseringFeiler();)"));
    // The trigger goes first because it depends on the function. "if exists" lets this run twice:
    // once in the middle of the test and once more from the guard.
    const auto dropTrigger = [this] {
        Sql(QStringLiteral("drop trigger if exists SertifiseringFeiler on VareSertifisering;"
                           "drop function if exists dbo.SertifiseringFeiler()"));
    };
    // The guard also drops the trigger when an ASSERT ends the test early, so later inserts into
    // the table are not refused.
    auto dropped = qScopeGuard(dropTrigger);
    // Switches 9302 off, so the ticks are 9303 alone while the table still holds both. The checks
    // after the failed save tell the two apart.
    Click(list, 9302);
    (*Boxes)->Answers = {TModalResult::mrYes};
    // RunGuarded returns false when the Post raises, and the error text ends up in the message
    // boxes checked next.
    EXPECT_FALSE(ostrel::ui::RunGuarded([form] { form->MainDataSet()->Post(); }));
    EXPECT_TRUE((*Boxes)->Texts().join(QLatin1Char('|')).contains(QStringLiteral("Sertifiseringen kan ikke lagres")));
    EXPECT_EQ(Stored(stored), QStringLiteral("100001:9302,100001:9303,100002:9301"));
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit);
    EXPECT_EQ(TickedIds(list), QList<int>{9303});
    dropTrigger();
    // No tick is made between the failure and this save, so the change that now goes through must
    // be the one kept in the window.
    Save(form);
    EXPECT_EQ(Stored(stored), QStringLiteral("100001:9303,100002:9301"));

    // A tick given up with the edit is shown as stored.
    Click(list, 9301);
    // 9301 was ticked but not saved; the list goes back to the stored 9303.
    form->Vare->Cancel();
    EXPECT_EQ(TickedIds(list), QList<int>{9303});
}

TEST_F(ArticleWebTest, ArticleInfoTwoTakesTheCertificationLineWhileFocused)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* info = Child<QLineEdit>(form, "txtVareInfo2");
    auto* caption = Child<QLabel>(form, "lblSertifisering");
    auto* ownCaption = Child<QLabel>(form, "lbllayGenerelt3");
    auto* list = Child<TCheckPopup>(form, "ccmbSertifisering");
    // The second case undoes the first: focus in gives the line to the field, with the caption
    // "2:" and the list hidden, and focus out brings back the list and its caption.
    const struct {
        QEvent::Type event;
        const char* caption;
        bool listShown;
    } cases[] = {{QEvent::FocusIn, "2:", false}, {QEvent::FocusOut, "Sertifisering:", true}};
    for (const auto& c : cases) {
        // The event is sent straight to the field, so the test does not need the window to have
        // the real keyboard focus.
        QFocusEvent focus(c.event);
        QApplication::sendEvent(info, &focus);
        EXPECT_EQ(caption->text(), QString::fromUtf8(c.caption));
        // isHidden tells whether the list itself was hidden, which holds even when its page or
        // window is not on screen.
        EXPECT_EQ(!list->isHidden(), c.listShown);
        EXPECT_EQ(!ownCaption->isHidden(), c.listShown) << "the field's own caption shows when the line is shared";
    }
}

} // namespace
