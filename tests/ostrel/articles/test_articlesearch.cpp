// The article and product panels of the search catalogue open what they found in the article
// window: an article on its variant page, a product on its product page.
#include "articlesfixture.h"

#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/katalog.h"
#include "core/ui/searchengineagent.h"
#include "core/ui/searchenginekampanje.h"
#include "core/ui/searchengineprodukt.h"
#include "core/ui/searchenginevare.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

// Both panel types go through the same helper, so it is a template. It takes a panel, a text and
// the radio button of the criterion, and returns the article window that was opened. Null means
// that no window was reported or that it was of another class.
class ArticleSearchTest : public ArticlesTest {
protected:
    template <class Panel>
    static TVareForm* SearchAndOpen(Panel& panel, const QString& text, QRadioButton* criterion)
    {
        panel.edSearchText->setText(text);
        criterion->setChecked(true);
        panel.DoSelect(&panel);
        // The search has to be finished before OpenRecord, which works on the hit it found. The
        // callback is set before OpenRecord too, and its result is read only after Settle.
        panel.WaitForSearch();
        TVareForm* opened = nullptr;
        panel.OnAfterLocate = [&opened](TfrmGenericMDIForm* window) { opened = qobject_cast<TVareForm*>(window); };
        panel.OpenRecord(false);
        Settle();
        return opened;
    }
};

TEST_F(ArticleSearchTest, ProductsOpenOnTheProductPageAndArticlesOnTheVariantPage)
{
    // Both articles belong to P100, but the default is 100002, the higher number. A window that
    // simply took the product's first article would land on 100001 and fail the check below.
    Sql("insert into Produkt (P_Id, P_Navn, P_Default_Va_Id) values ('P100', 'Pute lin', '100002');"
        "update Vare set Va_P_ID = 'P100' where Va_ID in ('100001', '100002')");
    std::unique_ptr<TfrmSearchEngineProdukt> produkt(CreateForm<TfrmSearchEngineProdukt>());
    TVareForm* form = SearchAndOpen(*produkt, "P100", produkt->ProduktNrRB);
    ASSERT_TRUE(form);
    auto* pages = Child<QTabWidget>(form, "cxpcVareTop");
    EXPECT_EQ(pages->currentWidget()->objectName(), "tsProdukt");
    EXPECT_EQ(Child<QLineEdit>(form, "edtP_Id")->text(), "P100");
    EXPECT_EQ(form->Vare->FieldByName("Va_ID")->AsString(), "100002"); // the default article, not the first
    std::unique_ptr<TfrmSearchEngineVare> vare(CreateForm<TfrmSearchEngineVare>());
    // The second panel must reuse the window opened by the first. The pointer in pages therefore
    // still applies, and the change of page from tsProdukt to tsVariant is seen in one and the
    // same window.
    EXPECT_EQ(SearchAndOpen(*vare, "100001", vare->VarenrRB), form);
    EXPECT_EQ(pages->currentWidget()->objectName(), "tsVariant");
    EXPECT_EQ(form->Vare->FieldByName("Va_ID")->AsString(), "100001");
}

TEST_F(ArticleSearchTest, TheCatalogueChoosesThePanelByTheFieldInFocusElseByTheWindow)
{
    TVareForm* form = OpenVareForm();
    ASSERT_TRUE(form);
    std::unique_ptr<TKatalogForm> katalog(CreateForm<TKatalogForm>());
    auto* pages = Child<QTabWidget>(form, "cxpcVareTop");
    struct Case {
        const char* Page;
        const char* Field; // the editor in focus; nullptr: none of the window's
        bool ByWindow;     // "Søkevindu velges utfra aktivt vindu"
        QString Panel;
    };
    // The first and fourth rows have the same page and field and differ only in ByWindow. With the
    // option on, the focused product field no longer counts and the article panel is chosen.
    const QList<Case> cases = {
        {"tsProdukt", "edtP_Id", false, "frmSearchEngineProdukt"},
        {"tsVariant", "edtVa_ID", false, "frmSearchEngineVare"},
        {"tsVariant", "cbVa_Le_ID", false, "frmSearchEngineVare"},      // "VA_" comes before "LE_"
        {"tsProdukt", "edtP_Id", true, "frmSearchEngineVare"},         // the window's class: articles, not products
        {"tsVariant", nullptr, false, "frmSearchEngineVare"},
    };
    for (const Case& c : cases) {
        // Several cases in a row expect the article panel. Going back to the first tab each time
        // keeps a panel left from the case before from passing as a new choice.
        katalog->pcMain->setCurrentIndex(0); // the customers
        katalog->Skevinduvelgesutfraaktivtvindu1->setChecked(c.ByWindow);
        pages->setCurrentWidget(Child<QWidget>(form, c.Page));
        if (c.Field) {
            QWidget* editor = Child<QWidget>(form, c.Field);
            // Qt gives keyboard focus only within the active window, so the editor's window is
            // activated before setFocus.
            QApplication::setActiveWindow(editor->window());
            editor->setFocus();
            Settle();
        } else {
            // Takes the focus away from the editor of the previous case, so that no field of the
            // article window can decide.
            katalog->setFocus();
        }
        katalog->FormActivate();
        EXPECT_EQ(katalog->pcMain->currentWidget()->objectName(), c.Panel) << (c.Field ? c.Field : "-");
    }
}

// "Åpne" makes the whole result the article window's records, so that its record commands
// walk the hits and nothing else, standing on the chosen hit.
TEST_F(ArticleSearchTest, OpeningAHitGivesTheWindowTheWholeResult)
{
    // WH0002 lies between the two hits by number but lacks the search word. It would turn up in
    // the walk if the window loaded more than the result. The group is borrowed from the existing
    // rows.
    Sql("insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) select v.id, v.navn, (select min(Vg_ID) from Varegruppe) "
        "from (values ('WH0001', 'Hittekopp blå'), ('WH0002', 'Annen kopp'), ('WH0003', 'Hittekopp rød')) v(id, navn)");
    std::unique_ptr<TfrmSearchEngineVare> vare(CreateForm<TfrmSearchEngineVare>());
    vare->edSearchText->setText(QStringLiteral("Hittekopp"));
    vare->VareNavnRB->setChecked(true);
    vare->DoSelect(vare.get());
    vare->WaitForSearch();
    ASSERT_EQ(vare->qryResult->RecordCount(), 2);
    // Standing on the last of two hits tells the chosen record from the one a freshly opened
    // dataset would start on. The number is read from the row, so the test does not depend on how
    // the result is sorted.
    vare->qryResult->Last();
    const QString chosen = vare->qryResult->FieldByName("Va_ID")->AsString();
    TVareForm* form = nullptr;
    vare->OnAfterLocate = [&form](TfrmGenericMDIForm* window) { form = qobject_cast<TVareForm*>(window); };
    vare->OpenRecord(false);
    Settle();
    ASSERT_TRUE(form);
    TDataSet* records = form->MainDataSet();
    // Checked before the walk, since First moves the dataset off the chosen hit.
    EXPECT_EQ(records->FieldByName("Va_ID")->AsString(), chosen);
    QStringList walked;
    for (records->First(); !records->Eof(); records->Next())
        walked << records->FieldByName("Va_ID")->AsString();
    // The order of the records is not under test, only which ones there are.
    walked.sort();
    EXPECT_EQ(walked, (QStringList{"WH0001", "WH0003"}));
}

// The role rights of the login reach the panels and the catalogue; a register whose record
// window the program lacks offers no command that would open it.
TEST_F(ArticleSearchTest, PanelsTakeTheRoleRightsAndOfferNoWindowTheProgramLacks)
{
    // The last two columns are separate switches, first available, then visible: 1, 0 hides a
    // command or a tab, while 0, 1 shows it locked.
    Sql("insert into SysUserTilgang (Sutg_Navn, Sutg_ObjektEier, Sutg_ObjektNavn, Sutg_Tilgjengelig, Sutg_Synlig) values "
        "('r_OstrelUser', 'TfrmSearchEngineVare', 'actiOpenInNewWindow', 1, 0), "
        "('r_OstrelUser', 'TfrmSearchEngineVare', 'actiOpen', 0, 1), "
        "('r_OstrelUser', 'TfrmSearchEngineVare', 'VareNavnRB', 0, 1), "
        "('r_OstrelUser', 'TKatalogForm', 'frmSearchEngineKampanje', 1, 0);"
        "insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) select 'WR0001', 'Rettighetskopp', min(Vg_ID) from Varegruppe");
    ConnectAs({}); // a login reads its rights rows
    std::unique_ptr<TKatalogForm> katalog(CreateForm<TKatalogForm>());
    TfrmSearchEngineVare* vare = katalog->SearchEngineVare;
    EXPECT_FALSE(vare->actiOpenInNewWindow->isVisible());
    EXPECT_FALSE(vare->VareNavnRB->isEnabled());
    // The search goes by number because the rights rows above lock the name criterion.
    vare->edSearchText->setText(QStringLiteral("WR0001"));
    vare->VarenrRB->setChecked(true);
    vare->DoSelect(vare);
    vare->WaitForSearch();
    // A hit is needed here: with an empty result, a disabled actiOpen would say nothing about the
    // rights. That actiOpenRecordset is enabled shows that the result does allow opening.
    ASSERT_GT(vare->qryResult->RecordCount(), 0);
    EXPECT_FALSE(vare->actiOpen->isEnabled()) << "the rights keep it locked whatever the result holds";
    EXPECT_TRUE(vare->actiOpenRecordset->isEnabled());
    EXPECT_FALSE(katalog->pcMain->isTabVisible(katalog->pcMain->indexOf(katalog->SearchEngineKampanje)));
    EXPECT_TRUE(katalog->pcMain->isTabVisible(katalog->pcMain->indexOf(vare)));
    // No agent window is part of the program.
    TfrmSearchEngine* agent = katalog->SearchEngineAgent;
    agent->edSearchText->setText(QStringLiteral("Agent"));
    agent->DoSelect(agent);
    agent->WaitForSearch();
    // Each command must be both hidden and disabled; either one alone fails the check.
    for (QAction* a : {agent->actiOpen, agent->actiOpenInNewWindow, agent->actiOpenRecordset, agent->actiNew})
        EXPECT_FALSE(a->isVisible() || a->isEnabled()) << a->objectName().toStdString();
    // The counterpart: the article panel, whose window exists, keeps these commands.
    // actiOpenInNewWindow is left out because its rights row hides it.
    for (QAction* a : {vare->actiOpenRecordset, vare->actiNew})
        EXPECT_TRUE(a->isVisible()) << a->objectName().toStdString();
}

} // namespace
