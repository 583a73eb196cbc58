// The article's alternative suppliers, the markets it is kept out of and its poster text, as a
// plain user through the article window's pages and dialogs.
#include "articlesfixture.h"

#include "ostrel/articles/tfravareleverandor.h"
#include "ostrel/articles/tfrmvaremarked.h"
#include "ostrel/articles/tfrmvareplakat.h"
#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/gridview.h"

#include <QPlainTextEdit>
#include <QAction>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Works the supplier page, the market dialog and the poster text through their own widgets and
// then reads the tables back, so the control and the stored row are checked together. SetUp adds
// its suppliers, markets and article LV1 after the base fixture has run. A modal dialog blocks the
// call that opens it, so the steps to run inside it are handed to WhenModal before that call. LV1
// serves the tests that do not post the article from its window; the two that do use 100001,
// prepared by MakeSavable.
class ArticleSuppliersTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // LV1 points to supplier 9801 through Va_Le_ID, which is why that one must be missing from
        // the offered list while 9802 and 9803 remain as candidates.
        Sql(QStringLiteral(R"(
            insert into Leverandor (Le_ID, Le_Navn) values (9801, 'Hovedleverandøren'), (9802, 'Alternativ A'), (9803, 'Alternativ B');
            insert into Vare (Va_ID, Va_Navn, Va_Le_ID) values ('LV1', 'Lampe', 9801);
            insert into Marked (Ma_ID, Ma_Navn) values (9801, 'Østlandet'), (9802, 'Danmark');)"));
    }
    // A count(*) query gives a number even when no row matches, so 0 from here means that no row
    // was found.
    int Count(const QString& sql) { return Value(sql).toInt(); }
};

TEST_F(ArticleSuppliersTest, SuppliersAreMovedAcrossAndTheirCostPriceEditedInPlace)
{
    TVareForm* form = LocateArticle(QStringLiteral("LV1"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsLeverandor");
    auto* frame = Child<TfraVareLeverandor>(form, "fraVareLeverandor");
    ASSERT_TRUE(frame);
    TDataSet* left = frame->qryLeverandorer;
    TDataSet* right = frame->qryVareLeverandor;
    // Locate moves to the row and reports whether there was one, so a false result also shows that
    // the id is not in the list.
    EXPECT_FALSE(left->Locate(QStringLiteral("Le_ID"), 9801)) << "the main supplier is never offered";
    EXPECT_TRUE(right->IsEmpty());
    EXPECT_FALSE(Child<QPushButton>(frame, "btnFjern")->isEnabled());

    // The add button works on the list's current row, so the move to 9802 decides which supplier
    // is added. It is an ASSERT because the checks after the click all count on 9802.
    ASSERT_TRUE(left->Locate(QStringLiteral("Le_ID"), 9802));
    Child<QPushButton>(frame, "btnLeggTil")->click();
    EXPECT_EQ(Count("select count(*) from VareLeverandor where Val_Va_ID = 'LV1' and Val_Le_ID = 9802"), 1);
    ASSERT_EQ(right->RecordCount(), 1);
    EXPECT_EQ(right->FieldByName(QStringLiteral("Le_Navn"))->AsString(), QStringLiteral("Alternativ A"));
    EXPECT_FALSE(left->Locate(QStringLiteral("Le_ID"), 9802)) << "no longer offered";
    EXPECT_TRUE(Child<QPushButton>(frame, "btnFjern")->isEnabled());

    TGridView* view = Child<TGridView>(frame, "viewVareLeverandor");
    // Row 0 is the supplier just moved, the one record on the right side. The price goes in
    // through the grid's model, as an edit in the cell does, and the Post below completes it
    // before the table is read.
    view->RowsModel()->setData(view->RowsIndex(0, QStringLiteral("Val_Kostpris")), 12.5);
    right->Post();
    EXPECT_DOUBLE_EQ(Value("select Val_Kostpris from VareLeverandor where Val_Va_ID = 'LV1'").toDouble(), 12.5);

    // Taking the supplier away deletes its VareLeverandor row, the 12.5 included, and the left
    // list must offer 9802 again.
    Child<QPushButton>(frame, "btnFjern")->click();
    EXPECT_EQ(Count("select count(*) from VareLeverandor where Val_Va_ID = 'LV1'"), 0);
    EXPECT_TRUE(right->IsEmpty());
    EXPECT_TRUE(left->Locate(QStringLiteral("Le_ID"), 9802));
}

TEST_F(ArticleSuppliersTest, MarketsKeptOutStampTheArticle)
{
    // Load fills both lists without showing the dialog, so this half clicks the buttons directly.
    // The second half goes through Execute, where the dialog is modal.
    std::unique_ptr<TfrmVareMarked> dlg(CreateForm<TfrmVareMarked>());
    dlg->Load(QStringLiteral("LV1"));
    EXPECT_TRUE(dlg->qryValgte->IsEmpty()) << "free distribution";
    EXPECT_FALSE(dlg->btnFjern->isEnabled());
    ASSERT_TRUE(dlg->qryTilgjengelige->Locate(QStringLiteral("Ma_ID"), 9802));
    dlg->btnLeggTil->click();
    EXPECT_EQ(Count("select count(*) from VareMarked where Vm_Va_ID = 'LV1' and Vm_Ma_Id = 9802"), 1);
    EXPECT_EQ(Value("select Va_UpdBruker from Vare where Va_ID = 'LV1'").toString(), FRole);
    // The link row is in VareMarked, but the article itself must carry the change as well. The
    // exact time is not known here, so any stamp from the last minute will do.
    EXPECT_EQ(Count("select count(*) from Vare where Va_ID = 'LV1' and Va_UpdDato > localtimestamp - interval '1 minute'"), 1);
    ASSERT_EQ(dlg->qryValgte->RecordCount(), 1);
    EXPECT_FALSE(dlg->qryTilgjengelige->Locate(QStringLiteral("Ma_ID"), 9802));

    // Without this reset the user name left by the addition would satisfy the last check, and the
    // test could not tell whether a removal stamps the article.
    Sql(QStringLiteral("update Vare set Va_UpdBruker = null where Va_ID = 'LV1'"));
    WhenModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Varemarked"));
        auto* m = qobject_cast<TfrmVareMarked*>(modal);
        ASSERT_TRUE(m);
        EXPECT_EQ(m->qryValgte->RecordCount(), 1) << "loaded before it shows";
        m->btnFjern->click();
        Child<QPushButton>(modal, "btnLukk")->click();
    });
    dlg->Execute(QStringLiteral("LV1"));
    EXPECT_EQ(Count("select count(*) from VareMarked where Vm_Va_ID = 'LV1'"), 0);
    EXPECT_EQ(Value("select Va_UpdBruker from Vare where Va_ID = 'LV1'").toString(), FRole);
}

TEST_F(ArticleSuppliersTest, TheDockedPosterTextIsSavedWithTheArticle)
{
    // Done before the article is located, so the window reads it in its prepared state.
    MakeSavable(QStringLiteral("100001"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsDiversePlakat");
    auto* plakat = Child<TfrmVarePlakat>(form, "frmVarePlakat");
    ASSERT_TRUE(plakat);
    // isVisibleTo asks about the panel's own hidden state relative to the poster form, so the
    // answer does not depend on whether the window around it is on screen.
    EXPECT_FALSE(plakat->pnlKnapper->isVisibleTo(plakat)) << "docked: no buttons";
    plakat->memPlakat->setFocus();
    // Key events are used rather than setPlainText, so that it is the typing itself that has to
    // bring the article into edit.
    QTest::keyClicks(plakat->memPlakat, QStringLiteral("Sommertilbud"));
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit);
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    // On failure the texts of the message boxes are printed, which tells why the save was held
    // back.
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Value("select Va_Plakat from Vare where Va_ID = '100001'").toString(), QStringLiteral("Sommertilbud"));
}

// The window's "Plakat/Diverse..." and "Marked..." work on the shown article, which is read
// again afterwards: the docked poster shows the dialog's text and a save keeps it.
TEST_F(ArticleSuppliersTest, TheWindowOpensPosterAndMarketsOnItsArticle)
{
    MakeSavable(QStringLiteral("100001"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    ShowBottomPage(form, "tsDiversePlakat");
    auto* docked = Child<TfrmVarePlakat>(form, "frmVarePlakat");
    ASSERT_TRUE(docked);
    WhenModal([](QWidget* modal) {
        auto* m = qobject_cast<TfrmVarePlakat*>(modal);
        ASSERT_TRUE(m);
        m->memPlakat->setPlainText(QStringLiteral("Fra dialogen"));
        m->btnOK->click();
    });
    // The steps above run while this call is blocked in the dialog. When it returns, the text is
    // stored and the docked poster has been read again.
    Child<QAction>(form, "dxBtnVareplakat")->trigger();
    EXPECT_EQ(Value("select Va_Plakat from Vare where Va_ID = '100001'").toString(), QStringLiteral("Fra dialogen"));
    EXPECT_EQ(docked->memPlakat->toPlainText(), QStringLiteral("Fra dialogen"));
    // The save changes another field on purpose. Had the window kept its earlier copy of the
    // article, posting it could put the old poster text back over "Fra dialogen".
    form->Vare->Edit();
    form->Vare->FieldByName(QStringLiteral("Va_Fritekst1"))->SetValue(QStringLiteral("lagret"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    EXPECT_EQ(Value("select Va_Plakat from Vare where Va_ID = '100001'").toString(), QStringLiteral("Fra dialogen"))
        << "a later save of the article keeps it";

    WhenModal([](QWidget* modal) {
        auto* m = qobject_cast<TfrmVareMarked*>(modal);
        ASSERT_TRUE(m);
        ASSERT_TRUE(m->qryTilgjengelige->Locate(QStringLiteral("Ma_ID"), 9802));
        m->btnLeggTil->click();
        m->btnLukk->click();
    });
    Child<QPushButton>(form, "btnVareMarked")->click();
    EXPECT_EQ(Count("select count(*) from VareMarked where Vm_Va_ID = '100001' and Vm_Ma_Id = 9802"), 1);
    // Adding the market changes the stamp in the table, so the window's value can match it when
    // the article has been read again after the dialog closed.
    EXPECT_EQ(form->Vare->FieldByName(QStringLiteral("Va_UpdDato"))->Value(), Value("select Va_UpdDato from Vare where Va_ID = '100001'"))
        << "the article read again with its change stamp";
}

TEST_F(ArticleSuppliersTest, ThePosterDialogStoresOnOkOnly)
{
    // The order matters: btnCancel runs while LV1 still has no poster text. With btnOK first,
    // "Plakattekst" would already be stored and the cancelled round would not find the empty text
    // it expects.
    const struct {
        const char* button;
        const char* stored;
    } cases[] = {{"btnCancel", ""}, {"btnOK", "Plakattekst"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        std::unique_ptr<TfrmVarePlakat> dlg(CreateForm<TfrmVarePlakat>());
        // Capturing c by reference works because the steps run inside Execute, within the same
        // round of the loop.
        WhenModal([&c](QWidget* modal) {
            auto* m = qobject_cast<TfrmVarePlakat*>(modal);
            ASSERT_TRUE(m);
            EXPECT_TRUE(m->pnlKnapper->isVisible());
            m->memPlakat->setFocus();
            QTest::keyClicks(m->memPlakat, QStringLiteral("Plakattekst"));
            Child<QPushButton>(modal, c.button)->click();
        });
        dlg->Execute(QStringLiteral("LV1"), false);
        // coalesce turns an unset text into '', so the cancelled case can be compared as a plain
        // string.
        EXPECT_EQ(Value("select coalesce(Va_Plakat, '') from Vare where Va_ID = 'LV1'").toString(), QString::fromLatin1(c.stored));
        try {
            // SetDatasource must raise here, since the form was made as a dialog and is not
            // docked. Reaching the line after it is therefore the failure.
            dlg->SetDatasource(dlg->qryPlakat);
            ADD_FAILURE() << "a dialog has no data source to set";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Cannot set datasource when TfrmVarePlakat is not docked"));
        }
    }
}

} // namespace
