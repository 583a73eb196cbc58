// The article and product panels of the search catalogue open what they found in the article
// window: an article on its variant page, a product on its product page.
#include "articlesfixture.h"

#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/katalog.h"
#include "core/ui/searchengineprodukt.h"
#include "core/ui/searchenginevare.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>

namespace {

class ArticleSearchTest : public ArticlesTest {
protected:
    template <class Panel>
    static TVareForm* SearchAndOpen(Panel& panel, const QString& text, QRadioButton* criterion)
    {
        panel.edSearchText->setText(text);
        criterion->setChecked(true);
        panel.DoSelect(&panel);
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
    const QList<Case> cases = {
        {"tsProdukt", "edtP_Id", false, "frmSearchEngineProdukt"},
        {"tsVariant", "edtVa_ID", false, "frmSearchEngineVare"},
        {"tsVariant", "cbVa_Le_ID", false, "frmSearchEngineVare"},      // "VA_" comes before "LE_"
        {"tsProdukt", "edtP_Id", true, "frmSearchEngineVare"},         // the window's class: articles, not products
        {"tsVariant", nullptr, false, "frmSearchEngineVare"},
    };
    for (const Case& c : cases) {
        katalog->pcMain->setCurrentIndex(0); // the customers
        katalog->Skevinduvelgesutfraaktivtvindu1->setChecked(c.ByWindow);
        pages->setCurrentWidget(Child<QWidget>(form, c.Page));
        if (c.Field) {
            QWidget* editor = Child<QWidget>(form, c.Field);
            QApplication::setActiveWindow(editor->window());
            editor->setFocus();
            Settle();
        } else {
            katalog->setFocus();
        }
        katalog->FormActivate();
        EXPECT_EQ(katalog->pcMain->currentWidget()->objectName(), c.Panel) << (c.Field ? c.Field : "-");
    }
}

} // namespace
