// The article window driven as a user drives it, as a plain user of r_OstrelUser on a copy of
// the demo shop: a new article with prices in three categories is saved and shown again, the
// checks before saving refuse what is missing, "No" writes nothing, and an article is marked
// for deletion through the running REST API service; the company name chooses the layout; the
// product page saves its lists and a variant is taken out of its product.
#include "articlesfixture.h"

#include "ostrel/articles/tfrapris.h"
#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/rightsrows.h"
#include "core/ui/checkpopup.h"
#include "core/ui/dbbinding.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/gridview.h"
#include "../../support/windowfit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>

#include <functional>

namespace {

// Works the article window through its editors, menus and datasets and checks the database, the
// editors and the message boxes afterwards. A saving test prepares rows with SQL, opens the
// window, enters values and posts the main dataset, then reads the tables back. Answers to a
// question must be set before the call that asks it, and the texts of shown boxes pile up until a
// test clears them. Where a test has to prove that a value was stored, it closes the window and
// opens it again, so that the editors are filled from the database.
class VareFormTest : public ArticlesTest {
protected:
    // Enters a price in the price list's row of a category, as typed into the grid's cell.
    static void EnterPrice(TfraPris* frame, const QString& category, const QString& price)
    {
        TGridView* view = Child<TGridView>(frame, "viewPris");
        QAbstractItemModel* model = view->model();
        // The columns are found by their captions, so the helper does not depend on their order in
        // the grid. -1 means not found and is caught by the asserts below.
        int nameColumn = -1, priceColumn = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            const QString caption = model->headerData(c, Qt::Horizontal).toString();
            if (caption == QStringLiteral("Priskategori"))
                nameColumn = c;
            else if (caption == QStringLiteral("Pris"))
                priceColumn = c;
        }
        ASSERT_GE(nameColumn, 0);
        ASSERT_GE(priceColumn, 0);
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, nameColumn).data().toString() == category) {
                // Goes through the model's setData with the price as text, the way the grid's
                // editor hands over typed input. A refused value fails here, but the ASSERT leaves
                // only this helper and the calling test runs on.
                ASSERT_TRUE(model->setData(model->index(r, priceColumn), price));
                return;
            }
        // Reached when no row has the category, so a misspelt name cannot pass as a price that was
        // entered.
        FAIL() << "no price category " << category.toStdString();
    }
    // Runs a query for one article and returns its value as text. A null comes back as an empty
    // string, so tests that need to tell null apart use Value and isNull instead.
    QString Stored(const char* sql, const QString& vaId, int piId = -1)
    {
        QVariantHash params{{QStringLiteral("Va"), vaId}};
        // Bound only on request, since some of the statements have no :Pi in them.
        if (piId >= 0)
            params.insert(QStringLiteral("Pi"), piId);
        return Value(QString::fromLatin1(sql), params).toString();
    }
    // Starts a new article through the window's insert, choosing a new product.
    void StartNewArticle(TVareForm* form)
    {
        // Insert opens a dialog that asks for the product, so the click on its button must be
        // arranged before Insert is called.
        WhenModal([](QWidget* modal) {
            QPushButton* button = modal->findChild<QPushButton*>(QStringLiteral("btnNewProdukt"));
            ASSERT_TRUE(button);
            button->click();
        });
        form->MainDataSet()->Insert();
        // Shows that the dialog was answered and the dataset really stands on a new row, which the
        // calling tests build on.
        ASSERT_EQ(form->Vare->State(), TDataSetState::dsInsert);
    }
    // What a user enters in an editor of the window, and what the editor shows of its field.
    static void Enter(QWidget* w, const QVariant& value)
    {
        // The editor's class decides how the value goes in. A combo box is chosen by its key and
        // not by its text. A check box is just clicked and the value ignored, so it ends up ticked
        // only if it was clear before.
        if (auto* e = qobject_cast<QLineEdit*>(w))
            Type(e, value.toString());
        else if (auto* c = qobject_cast<QComboBox*>(w))
            Choose(c, value);
        else if (auto* b = qobject_cast<QCheckBox*>(w))
            b->click();
        else if (auto* d = qobject_cast<QDateTimeEdit*>(w))
            d->setDate(value.toDate());
        else if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            m->setPlainText(value.toString());
        else
            FAIL() << "no editor " << w->objectName().toStdString();
    }

    // The counterpart of Enter: it returns the value in the form Enter takes it, such as a combo
    // box's key or the date without its time. An unknown kind of editor gives an invalid value.
    static QVariant Shown(QWidget* w)
    {
        if (auto* e = qobject_cast<QLineEdit*>(w))
            return e->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            return c->currentData();
        if (auto* b = qobject_cast<QCheckBox*>(w))
            return b->isChecked();
        if (auto* d = qobject_cast<QDateTimeEdit*>(w))
            return d->date();
        if (auto* m = qobject_cast<QPlainTextEdit*>(w))
            return m->toPlainText();
        return {};
    }
};

// The article is posted twice. The first save inserts it and lets the missing prices be made; the
// second stores prices typed over them, so both ways into the price table are covered.
TEST_F(VareFormTest, ANewArticleIsSavedWithPricesInThreeCategoriesAndShownAgain)
{
    TVareForm* form = OpenVareForm();
    ASSERT_TRUE(form);
    StartNewArticle(form);
    EXPECT_EQ(Child<QLineEdit>(form, "edtVa_ID")->isReadOnly(), false);
    Type(Child<QLineEdit>(form, "edtVa_ID"), QStringLiteral("500001"));
    Type(Child<QLineEdit>(form, "edtVa_Navn"), QStringLiteral("Lampe messing"));
    Choose(Child<QComboBox>(form, "cbVa_Vg_ID"), 11);
    Choose(Child<QComboBox>(form, "cbVa_Le_ID"), 1); // brings its payment and delivery terms and country
    // Nobody chose these terms: 3 and 1 came with supplier 1.
    EXPECT_EQ(Child<QComboBox>(form, "cbVa_Bb_ID")->currentData().toInt(), 3);
    EXPECT_EQ(Child<QComboBox>(form, "cbVa_Lb_ID")->currentData().toInt(), 1);
    // Cost price and markup are both worked out from this, so it is entered before the markup.
    // With no other costs the cost price is 100, and a markup of 1 doubles it to 200 net.
    Type(Child<QLineEdit>(form, "edtPrisInn"), QStringLiteral("100"));
    Type(Child<QLineEdit>(form, "edtSalgsprisPaaslag"), QStringLiteral("1")); // 100 % on the cost price
    EXPECT_EQ(Child<QLineEdit>(form, "edtKostpris")->text().toDouble(), 100.0);
    auto* certifications = Child<TCheckPopup>(form, "ccmbSertifisering");
    EXPECT_TRUE(certifications->CheckedIds().isEmpty()) << "a new article starts with no certification";
    Click(certifications, 3); // FSC
    form->MainDataSet()->Post(); // the ribbon's "Lagre"
    // The message lists the boxes shown, because a refused save explains itself there.
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stored("select Va_Navn from Vare where Va_ID = :Va", QStringLiteral("500001")), QStringLiteral("Lampe messing"));
    EXPECT_EQ(Stored("select Va_InsBruker from Vare where Va_ID = :Va", QStringLiteral("500001")), FRole);
    EXPECT_EQ(Stored("select string_agg(Vaser_Ser_Id::text, ',') from VareSertifisering where Vaser_Va_Id = :Va", "500001"), "3");
    EXPECT_EQ(certifications->CheckedIds(), QList<int>{3});
    // The missing prices were made from the cost price: 200 net, with VAT where included.
    EXPECT_EQ(Stored("select Ps_Prisen::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "500001", 1), "250.0000");
    // Category 2 keeps the net 200, while category 1 above got 200 x 1.25 = 250. The text has four
    // decimals because the price was calculated; typed prices further down read back without them.
    EXPECT_EQ(Stored("select Ps_Prisen::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "500001", 2), "200.0000");
    // One row for each price category, before anything has been typed in the list.
    ASSERT_EQ(form->fraPriser->memPris->RecordCount(), 3);

    // Utsalg, Engros and Sverige are the categories with the ids 1, 2 and 3 in the queries below.
    EnterPrice(form->fraPriser, QStringLiteral("Utsalg"), QStringLiteral("299"));
    EnterPrice(form->fraPriser, QStringLiteral("Engros"), QStringLiteral("189.50"));
    EnterPrice(form->fraPriser, QStringLiteral("Sverige"), QStringLiteral("259"));
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsEdit); // entered prices make the article changed
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    // Exactly one box so far: saving the new article asked no question, while saving a change to
    // it does.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Vil du lagre endringene på varen ?")});
    EXPECT_EQ(Stored("select Ps_Prisen::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "500001", 1), "299");
    EXPECT_EQ(Stored("select Ps_Prisen::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "500001", 2), "189.5");
    // A Swedish price is kept in kronor and in NOK at the rate of 98.50 per 100.
    EXPECT_EQ(Stored("select Ps_ValutaPris::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "500001", 3), "259");
    // 259 x 98.50 / 100 = 255.115, kept with all its decimals and not rounded to øre.
    EXPECT_EQ(Stored("select Ps_Prisen::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "500001", 3), "255.115");
    // Three rows in all, although each price was written twice: once when it was made and once
    // when it was typed.
    EXPECT_EQ(Stored("select count(*) from Prishistorikk where Psh_Ps_Va_Id = :Va", "500001"), "3");
    // The histories name the user who changed the prices, not the owner their triggers run as.
    EXPECT_EQ(Stored("select string_agg(distinct Psh_PS_InsBruker::text, ',') from Prishistorikk where Psh_Ps_Va_Id = :Va",
                     "500001"),
              FRole);
    // Collecting the distinct names gives a single name only when the rows agree, so one row with
    // another user would show up here.
    EXPECT_EQ(Stored("select string_agg(distinct Ps_UpdBruker::text, ',') from Pris where Ps_Va_ID = :Va", "500001"), FRole);
    EXPECT_EQ(Stored("select string_agg(distinct Pie_InsBruker::text, ',') from PrisInnEndring where Pie_Va_Id = :Va", "500001"),
              FRole);

    form->MDIContainer()->CloseWindow();
    // The closing has to be finished before the article is located again, or the checks could meet
    // the old window with the typed values still in its editors.
    Settle();
    TVareForm* again = LocateArticle(QStringLiteral("500001"));
    ASSERT_TRUE(again);
    EXPECT_EQ(Child<QLineEdit>(again, "edtVa_Navn")->text(), QStringLiteral("Lampe messing"));
    EXPECT_EQ(Child<QComboBox>(again, "cbVa_Vg_ID")->currentData().toInt(), 11);
    EXPECT_EQ(Child<TCheckPopup>(again, "ccmbSertifisering")->CheckedIds(), QList<int>{3});
    TDataSet* list = again->fraPriser->memPris;
    ASSERT_TRUE(list->Locate(QStringLiteral("Ps_Pi_ID"), 3));
    // The list shows a Swedish price in its own currency, 259, and not the 255.115 that is stored
    // in NOK.
    EXPECT_EQ(list->FieldByName(QStringLiteral("PrisUt"))->AsCurrency(), TCurrency(259));
    ASSERT_TRUE(list->Locate(QStringLiteral("Ps_Pi_ID"), 2));
    EXPECT_EQ(list->FieldByName(QStringLiteral("PrisUt"))->AsCurrency(), TCurrency::Parse(QStringLiteral("189.5")));
    // 189.50 on a cost price of 100 without VAT: DB 89.50, DG 47.2 %.
    EXPECT_EQ(list->FieldByName(QStringLiteral("PS_DB"))->AsString(), QStringLiteral("89.50"));
    EXPECT_EQ(list->FieldByName(QStringLiteral("PS_Avanse"))->AsString(), QStringLiteral("47.2"));
}

TEST_F(VareFormTest, EveryMissingValueIsShownTogetherAndNothingIsSaved)
{
    // Counted before the window opens, so the last check compares with the demo shop as it was,
    // whatever number of articles it holds.
    const int articles = Value(QStringLiteral("select count(*) from Vare")).toInt();
    TVareForm* form = OpenVareForm();
    StartNewArticle(form);
    // An explicit 0 is refused while an empty field is accepted, which adds the last line of the
    // message.
    Type(Child<QLineEdit>(form, "edtFastDG"), QStringLiteral("0"));
    (*Boxes)->Shown.clear();
    // A refused save throws, so code after Post does not run as if the article had been stored.
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    // One box for all seven complaints, not one after the other. The boxes were cleared just
    // before, so none from opening the window is counted.
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_EQ((*Boxes)->Shown.first().text,
              QStringLiteral("Du må oppgi et varenummer for denne varen\n"
                             "Du må oppgi et navn for denne varen\nDu må oppgi varegruppe for denne varen\n"
                             "Du må oppgi leverandør for denne varen\n"
                             "Du må oppgi betalingsbetingelse for denne varen\n"
                             "Du må oppgi leveringsbetingelse for denne varen\n"
                             "Fast dekningsgrad skal oppgis i %, og må være > 0 hvis den oppgis."));
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsInsert); // the user's values stay
    form->Vare->Cancel();
    EXPECT_EQ(Child<TCheckPopup>(form, "ccmbSertifisering")->CheckedIds(), QList<int>{2}) << "the shown article's ticks are back";
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare")).toInt(), articles);
}

TEST_F(VareFormTest, AutomaticNumbersPutTheMainDepartmentInFront)
{
    // Turns on automatic numbers and the prefix, with the main department set. The next statement
    // fixes the free number, so the expected one is known.
    Sql(QStringLiteral("update Innstillinger set In_AutoVa_Id = 1, In_Va_Id_Prefiks = 1, In_Hoved_Ik_Ku_ID = 1000"));
    Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = 731 where LI_Attributt = 'VA_ID'"));
    // The changed settings have to be read again before the window opens, or it would still let
    // the user type the number.
    RefreshSettings();
    TVareForm* form = OpenVareForm();
    StartNewArticle(form);
    // The prefix 1 and the free number 731 are joined as text, not added, which gives 1731.
    EXPECT_EQ(Child<QLineEdit>(form, "edtVa_ID")->text(), QStringLiteral("1731"));
    EXPECT_TRUE(Child<QLineEdit>(form, "edtVa_ID")->isReadOnly());
    EXPECT_EQ(form->Vare->FieldByName(QStringLiteral("Va_KostprisFaktor"))->AsString(), QStringLiteral("1"));
    form->Vare->Cancel();
    // The number is used up as soon as the new article is started. Cancelling does not give it
    // back, so the next article would get 732 and gaps can occur.
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'VA_ID'")).toInt(), 732);
}

TEST_F(VareFormTest, NoToTheSaveQuestionWritesNothing)
{
    // Fills in terms and currency so that the save gets past the check for missing values and
    // reaches the question.
    Sql(QStringLiteral("update Vare set Va_Bb_ID = 3, Va_Lb_ID = 1, Va_Vu_ID = 'NOK' where Va_ID = '100001'"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    Type(Child<QLineEdit>(form, "edtVa_Navn"), QStringLiteral("Pute lin mørkegrå"));
    EnterPrice(form->fraPriser, QStringLiteral("Utsalg"), QStringLiteral("449"));
    (*Boxes)->Answers = {TModalResult::mrNo};
    // "No" ends in an exception as a refused save does, but here the changes are dropped and the
    // dataset is back in browse state instead of staying in edit.
    EXPECT_ANY_THROW(form->MainDataSet()->Post());
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Vil du lagre endringene på varen ?")});
    EXPECT_EQ(form->Vare->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(Value(QStringLiteral("select Va_Navn from Vare where Va_ID = '100001'")).toString(), QStringLiteral("Pute lin grå"));
    // Still null, so the row was not written at all, not even with its old values.
    EXPECT_EQ(Value(QStringLiteral("select Va_UpdDato from Vare where Va_ID = '100001'")).isNull(), true);
    EXPECT_EQ(Value(QStringLiteral("select Ps_Prisen::text from Pris where Ps_Va_ID = '100001' and Ps_Pi_ID = 1")).toString(),
              QStringLiteral("399"));
    // The editor shows the stored name again, so the user does not look at a text that was
    // dropped.
    EXPECT_EQ(Child<QLineEdit>(form, "edtVa_Navn")->text(), QStringLiteral("Pute lin grå"));
    // The typed price must be forgotten as well; a flag left standing would make the article count
    // as changed.
    EXPECT_FALSE(form->fraPriser->PriceChanged());
}

// Sales prices typed into the price list stay through everything that reloads the list of the
// same article: other delivery terms ("Levering"), another supplier (who brings his terms) and
// a switch of the price pages. Saving stores them; nothing typed is lost.
TEST_F(VareFormTest, TypedSalesPricesAreKeptWhenTheTermsOrTheSupplierChange)
{
    // Gives supplier 2 delivery terms that differ from the article's own, so choosing him really
    // changes the terms and reloads the price list.
    Sql(QStringLiteral("update Leverandor set Le_Lb_ID = 2 where Le_ID = 2"));
    MakeSavable(QStringLiteral("100001"));
    // Runs after MakeSavable so that supplier 1 and terms 1 are what the window starts from,
    // whatever that helper has set.
    Sql(QStringLiteral("update Vare set Va_Le_ID = 1, Va_Lb_ID = 1 where Va_ID = '100001'"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    EnterPrice(form->fraPriser, QStringLiteral("Utsalg"), QStringLiteral("449"));
    EnterPrice(form->fraPriser, QStringLiteral("Sverige"), QStringLiteral("259.90"));
    auto* pages = Child<QTabWidget>(form->fraPriser, "pcPris");
    // The steps share one window and build on each other: supplier 2 brings terms 2, then the
    // second step sets them back to 1. Another order would end with other values than the checks
    // below expect.
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"another supplier, with other terms", [&] { Choose(Child<QComboBox>(form, "cbVa_Le_ID"), 2); }},
        {"other delivery terms", [&] { Choose(Child<QComboBox>(form, "cbVa_Lb_ID"), 1); }},
        {"the cost-price page and back", [&] {
             pages->setCurrentWidget(Child<QWidget>(form->fraPriser, "tsValutakostpriser"));
             pages->setCurrentWidget(Child<QWidget>(form->fraPriser, "tsPriser"));
         }},
    };
    TDataSet* list = form->fraPriser->memPris;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        // Located anew after each step, since a reload of the list need not leave the same row
        // current.
        ASSERT_TRUE(list->Locate(QStringLiteral("Ps_Pi_ID"), 1));
        EXPECT_EQ(list->FieldByName(QStringLiteral("PrisUt"))->AsCurrency(), TCurrency(449));
        ASSERT_TRUE(list->Locate(QStringLiteral("Ps_Pi_ID"), 3));
        EXPECT_EQ(list->FieldByName(QStringLiteral("PrisUt"))->AsCurrency(), TCurrency::Parse(QStringLiteral("259.9")));
        // The flag has to survive the reload together with the figures, so that the list still
        // counts as changed when the article is saved.
        EXPECT_TRUE(form->fraPriser->PriceChanged());
    }
    EXPECT_EQ(Child<QComboBox>(form, "cbVa_Lb_ID")->currentData().toInt(), 1);
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Stored("select Ps_Prisen::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "100001", 1), "449");
    // The Swedish price is checked in its own currency, since the amount in NOK also depends on
    // the rate.
    EXPECT_EQ(Stored("select Ps_ValutaPris::text from Pris where Ps_Va_ID = :Va and Ps_Pi_ID = :Pi", "100001", 3), "259.9");
    // The supplier is the new one, while the terms are those chosen after him and not the 2 he
    // brought.
    EXPECT_EQ(Stored("select Va_Le_ID || '/' || Va_Lb_ID from Vare where Va_ID = :Va", "100001"), "2/1");
}

// An article bought in the main currency at its cost price has the rate 1, though the
// currency's row carries no calculation rate.
TEST_F(VareFormTest, TheRateOfTheMainCurrencyIsOne)
{
    // Without this rate the window has nothing to read for NOK, so the 1 must come from the
    // currency being the main one.
    Sql(QStringLiteral("update Valuta set Vu_KursVedKalkyle = null where Vu_ID = 'NOK'"));
    // Price and cost price are equal, other costs are 0 and there is no rate from a receipt, so
    // nothing else in the row suggests a different rate.
    Sql(QStringLiteral("update Vare set Va_Vu_ID = 'NOK', Va_PrisInn = 100, Va_KostPris = 100, Va_Kvotekostnad = 0, "
                       "Va_DiverseKost = 0, Va_Toll = 0, Va_Lb_ID = null, Va_SisteVaremottakKurs = null where Va_ID = '100001'"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    // The comma is the decimal sign: the rate is one with three decimals, not a thousand.
    EXPECT_EQ(Child<QLineEdit>(form->fraPriser, "edtKurs")->text(), QStringLiteral("1,000"));
}

// A new purchase price, quota cost or cost factor is costed at the purchase currency's present
// rate (its calculation rate first), as a new currency is, not at the rate of the last receipt.
TEST_F(VareFormTest, ANewPurchasePriceIsCostedAtThePresentRateNotTheLastReceipts)
{
    // Comes before the statements that set currency and costs, so that those have the last word on
    // the article.
    MakeSavable(QStringLiteral("100001"));
    // Three different rates are in play: 11.5 for calculation, 11.2 from the currency's last
    // receipt and 9 on the article. The expected cost shows which one was used.
    Sql(QStringLiteral("update Valuta set Vu_KursVedKalkyle = 11.5, Vu_SisteVaremottakKurs = 11.2 where Vu_ID = 'EUR'"));
    const struct {
        const char* what;
        std::function<void(TVareForm*)> change;
        // Price: 20 x 11.5 = 230. Quota: 5 + 10 x 11.5 = 120. Factor: 2 x (10 x 11.5) = 230. At
        // the article's old rate of 9 they would be 180, 95 and 180.
        const char* cost; // factor x (misc 0 + quota + price x 11.5)
    } cases[] = {
        {"purchase price", [](TVareForm* f) { Type(Child<QLineEdit>(f->fraPriser, "edtPrisInn"), QStringLiteral("20")); },
         "230.00"},
        {"quota cost", [](TVareForm* f) { f->Vare->FieldByName(QStringLiteral("Va_Kvotekostnad"))->SetValue(5); }, "120.00"},
        {"cost factor", [](TVareForm* f) { f->Vare->FieldByName(QStringLiteral("Va_KostprisFaktor"))->SetValue(2); },
         "230.00"},
    };
    // Received last at 9.00 a euro.
    Sql(QStringLiteral("update Vare set Va_Vu_ID = 'EUR', Va_PrisInn = 10, Va_Kvotekostnad = 0, Va_KostprisFaktor = 1, "
                       "Va_DiverseKost = 0, Va_Toll = 0, Va_SisteVaremottakKurs = 9, Va_KostPris = 90 where Va_ID = '100001'"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs its own Edit, because the Cancel at the end of the one before left the
        // dataset in browse state.
        form->Vare->Edit();
        c.change(form);
        // The article's own rate field takes the present rate too, so the cost price and the rate
        // it was worked out with stay together.
        EXPECT_EQ(form->Vare->FieldByName(QStringLiteral("Va_SisteVaremottakKurs"))->AsCurrency(), TCurrency::Parse(QStringLiteral("11.5")));
        EXPECT_EQ(form->Vare->FieldByName(QStringLiteral("Va_KostPris"))->AsCurrency().ToString(2), QString::fromLatin1(c.cost));
        EXPECT_EQ(Child<QLineEdit>(form->fraPriser, "edtKurs")->text(), QStringLiteral("11,500"));
        form->Vare->Cancel(); // back to the stored article for the next case
        // Confirms that the next case starts from 9 again. If 11.5 were left from the case before,
        // the next one could pass without the rate being changed.
        EXPECT_EQ(form->Vare->FieldByName(QStringLiteral("Va_SisteVaremottakKurs"))->AsCurrency(), TCurrency(9));
    }
}

TEST_F(VareFormTest, AnArticleIsMarkedForDeletionThroughTheServiceAndLeavesItsProduct)
{
    // The deletion goes through the service and not straight to the database, so it has to be
    // running before the window asks for it.
    StartService();
    // The article is on none of the demo shop's orders here (an order not delivered keeps it).
    Sql(QStringLiteral("delete from Ordrelinje where Ol_Va_ID = '100002'"));
    // The article to be deleted is also the product's standard article, so the deletion has a
    // reference to clear.
    Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn, P_Default_Va_Id) values ('P1', 'Puter lin', '100002')"));
    Sql(QStringLiteral("update Vare set Va_P_ID = 'P1' where Va_ID in ('100001', '100002')"));
    TVareForm* form = LocateArticle(QStringLiteral("100002"));
    ASSERT_TRUE(form);
    (*Boxes)->Answers = {TModalResult::mrYes};
    // Asks, calls the service and then tells the result, which makes two boxes for one answer.
    form->MainDataSet()->Delete(); // the ribbon's "Slett"
    EXPECT_EQ((*Boxes)->Texts(),
              (QStringList{QStringLiteral("Er du sikker på at du vil slette varenr 100002 ?"),
                           QStringLiteral("100002 Pute lin blå er markert for sletting. Merk at selve sletting utføres "
                                          "rutinemessig en gang i døgnet.")}));
    EXPECT_EQ(Value(QStringLiteral("select Avs_Bruker from ApiVareSlettemerke where Avs_Va_ID = '100002'")).toString(), FRole);
    // The article and its prices are gone from these tables right away, although the message
    // speaks of a deletion later in the day.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare where Va_ID = '100002'")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Pris where Ps_Va_ID = '100002'")).toInt(), 0);
    // Only the deleted article left the product; the product keeps its other article.
    EXPECT_EQ(Value(QStringLiteral("select Va_P_ID from Vare where Va_ID = '100001'")).toString(), QStringLiteral("P1"));
    // The product stays but has no standard article any more; its remaining article is not put in
    // the place of the deleted one.
    EXPECT_TRUE(Value(QStringLiteral("select P_Default_Va_Id from Produkt where P_Id = 'P1'")).isNull());

    // An article on an undelivered order is refused by the service and stays.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID) values (77, 10001)"));
    // Two pieces ordered and no delivery entered, so the order line counts as not delivered.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Bestilt, Ol_Pris) values (7701, 77, '200001', 2, 79.9)"));
    TVareForm* coffee = LocateArticle(QStringLiteral("200001"));
    (*Boxes)->Shown.clear();
    (*Boxes)->Answers = {TModalResult::mrYes};
    // The refusal throws to the caller as well as being shown, so nothing after the call can take
    // the article for deleted.
    EXPECT_ANY_THROW(coffee->MainDataSet()->Delete());
    ASSERT_EQ((*Boxes)->Shown.size(), 2);
    // The first box is the question and the second carries the service's reason below the
    // article's number and name.
    EXPECT_EQ((*Boxes)->Shown[1].text,
              QStringLiteral("Varen 200001 Kaffe 500 g kan ikke slettes: \nVaren 200001 står på ordre som ikke er levert"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare where Va_ID = '200001'")).toInt(), 1);
    // The window stays on the refused article and does not move on to another as after a deletion.
    EXPECT_EQ(coffee->MainDataSet()->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("200001"));
}

TEST_F(VareFormTest, TheCompanyNameChoosesTheLayout)
{
    const struct {
        const char* company;
        // The two fields vary independently, so each is checked for every name. A name that
        // matches nothing, also one that differs only in letter case, gets the same layout as the
        // first case.
        bool takeHome, amountPerUnit;
    } cases[] = {
        {"Demo AS", true, false},
        {"Sorvex Engros AS", false, false},
        {"sorvex engros as", true, false}, // the letter case of these names counts
        {"Glodvik", false, false},
        {"TARNOX Norge", true, true},      // this one in any letter case
        {"tarnox", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.company);
        // The name is bound as a parameter and decoded as UTF-8, so it reaches the settings
        // unchanged.
        Sql(QStringLiteral("update Innstillinger set In_Firmanavn = :Navn"), {{QStringLiteral("Navn"), QString::fromUtf8(c.company)}});
        RefreshSettings();
        // The layout is chosen when a window is made, so each name needs a new one, created after
        // the settings were read again.
        std::unique_ptr<TVareForm> form(CreateForm<TVareForm>());
        // Asks isHidden and not isVisible: the window is not shown in this test, so isVisible
        // would be false for both fields, while isHidden tells whether the field itself was taken
        // away.
        EXPECT_EQ(!Child<QCheckBox>(form.get(), "chkVa_TaMedHjem")->isHidden(), c.takeHome);
        EXPECT_EQ(!Child<QLineEdit>(form.get(), "edtVa_MengdePrEnhet")->isHidden(), c.amountPerUnit);
    }
}

// The article window fits the screen the windows were drawn for beside the search catalogue: its
// record page needs no scrolling, in the layout with the most fields as in the plainest. A lower
// page wider than the room beside the prices, made on its first visit, puts the prices above the
// lower pages rather than making the window wider than the screen.
TEST_F(VareFormTest, TheWindowFitsTheScreenBesideTheCatalogue)
{
    using namespace ostrel::test;
    // The ordinary layout and the one that shows the amount field as well, which has the most to
    // find room for.
    for (const char* company : {"Demo AS", "TARNOX Norge"}) {
        SCOPED_TRACE(company);
        Sql(QStringLiteral("update Innstillinger set In_Firmanavn = :Navn"), {{QStringLiteral("Navn"), QString::fromUtf8(company)}});
        RefreshSettings();
        TVareForm* form = LocateArticle(QStringLiteral("100001"));
        ASSERT_TRUE(form);
        // The measurement counts only at the size the window has beside the catalogue, so it is
        // set before the check.
        SizeInItsContainer(form, kRoomBesideTheCatalogue);
        EXPECT_TRUE(FitsBesideTheCatalogue(form));
        for (int page = 0; page < form->BottomPageControl->count(); ++page) {
            // Choosing a page makes it on the first visit, which can change the room the window
            // needs.
            form->BottomPageControl->setCurrentIndex(page);
            // Sized again for each page, so that the layout can react to the new page before its
            // width is measured.
            SizeInItsContainer(form, kRoomBesideTheCatalogue);
            // Only the width is checked for the lower pages; with the prices moved above them the
            // window may need more height.
            EXPECT_LE(NeededSize(form).width(), kRoomBesideTheCatalogue.width()) << form->BottomPageControl->tabText(page).toStdString();
        }
        // Closes the window before the next name, since an open one would keep the layout it was
        // made with.
        CloseWindows();
    }
}

// The number fields of the article window are wide enough for their values in the room beside
// the catalogue: the cost price 169,10 shows whole, not as "69,10", and so do its neighbours.
TEST_F(VareFormTest, TheNumberFieldsShowTheirValuesWhole)
{
    using namespace ostrel::test;
    // The values have decimals and up to four digits before the comma, because a field that is too
    // narrow shows only with a long number.
    Sql(QStringLiteral("update Vare set Va_PrisInn = 1234.5, Va_KostPris = 169.10, Va_Toll = 12.5, Va_DiverseKost = 15.75, "
                       "Va_FastDekningsgrad = 45.5, Va_SalgsprisPaaslag = 2.25 where Va_ID = '100001'"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    SizeInItsContainer(form, kRoomBesideTheCatalogue);
    // Makes sure first that the text itself is whole; the loop below then checks that there is
    // room to show it.
    EXPECT_EQ(Child<QLineEdit>(form, "edtKostpris")->text(), QStringLiteral("169,10"));
    int numbers = 0;
    // Goes through the editors by their data binding and not by a list of names, so a number field
    // added later is checked as well.
    for (const QLineEdit* edit : form->findChildren<QLineEdit*>()) {
        const TDataSet* data = TDBBinding::DataSetOf(edit);
        // Looks up the field only in an open dataset; an editor without a binding gives null and
        // is skipped below.
        const TField* field = data && data->Active() ? data->FindField(TDBBinding::FieldNameOf(edit)) : nullptr;
        // Leaves out editors without a field, those on pages not shown, whose size says nothing
        // yet, and fields that hold no decimal number.
        if (!field || !edit->isVisible() ||
            (field->DataType() != TFieldType::ftFloat && field->DataType() != TFieldType::ftBCD))
            continue;
        ++numbers;
        EXPECT_TRUE(TextFits(edit));
    }
    // Guards the loop: if the bindings were not found, it would skip each editor and the test
    // would pass without checking anything.
    EXPECT_GE(numbers, 6) << "the purchase fields of the price frame at least";
}

TEST_F(VareFormTest, TheProductPageSavesItsListsAndWarnsOfDeviationDatesAhead)
{
    // Both articles get the same attribute value, so that the second half can show whose value
    // goes away with the link.
    Sql(QStringLiteral(R"(
        insert into Produkt (P_Id, P_Navn, P_Default_Va_Id) values ('P1', 'Puter lin', '100001');
        update Vare set Va_P_ID = 'P1' where Va_ID in ('100001', '100002');
        insert into Produktlinje (Pl_Id, Pl_Navn) values (1, 'Interiør'), (2, 'Tekstil');
        insert into ProduktAvvikStatus (Pavs_Id, Pavs_Navn) values (1, 'Åpen');
        insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values (1, '100002', 5), (2, '100001', 5);)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    // The page is made when it is first shown, so its editors cannot be found before this line.
    Child<QTabWidget>(form, "cxpcVareTop")->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    auto* standard = Child<QComboBox>(form, "cbP_Default_Va_Id");
    EXPECT_EQ(standard->count(), 3); // none, and the product's two articles
    EXPECT_EQ(standard->currentData().toString(), QStringLiteral("100001"));
    Choose(Child<QComboBox>(form, "cbP_Pl_Id"), 2);
    Choose(Child<QComboBox>(form, "cbP_Pavs_Id"), 1);
    Choose(standard, QStringLiteral("100002"));
    auto* opened = Child<QDateTimeEdit>(form, "dtP_AvvikOpprettet");
    // Tomorrow is always ahead of the present time, whatever day the test runs.
    opened->setDateTime(QDateTime(QDate::currentDate().addDays(1), QTime(0, 0)));
    form->MainDataSet()->Post(); // the ribbon's "Lagre"
    // The date gives a warning and no refusal. It is the only box, so a change to the product
    // alone does not ask the question an article change asks.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("NB! Opprettet avviksdato er oppgitt fremover i tid.")});
    // The values are joined into one text, so all four are checked at once. In SQL a null in any
    // of them makes the whole result null, which fails the comparison.
    EXPECT_EQ(Value(QStringLiteral("select P_Pl_Id || '/' || P_Pavs_Id || '/' || P_Default_Va_Id || '/' || "
                                   "P_AvvikOpprettet::date from Produkt where P_Id = 'P1'"))
                  .toString(),
              QStringLiteral("2/1/100002/") + QDate::currentDate().addDays(1).toString(Qt::ISODate));
    // The date entered for the opening must not fill in the closing date.
    EXPECT_TRUE(Value(QStringLiteral("select P_AvvikAvsluttet from Produkt where P_Id = 'P1'")).isNull());

    // A variant taken out of the product loses its attribute values; the others keep theirs.
    (*Boxes)->Shown.clear();
    auto* variants = Child<TGridView>(form, "viewProduktVare");
    // The menu entry works on the current variant, so the row is chosen first; the question then
    // names this article.
    ASSERT_TRUE(form->qryProduktVare->Locate(QStringLiteral("Va_ID"), QStringLiteral("100002")));
    (*Boxes)->Answers = {TModalResult::mrNo};
    form->pmiFjernLinkTilProdukt->trigger();
    // After "No" the variant still belongs to the product.
    EXPECT_EQ(Value(QStringLiteral("select Va_P_ID from Vare where Va_ID = '100002'")).toString(), QStringLiteral("P1"));
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->pmiFjernLinkTilProdukt->trigger();
    // Takes the last text because the same question was also shown for the "No" before it.
    EXPECT_EQ((*Boxes)->Texts().last(),
              QStringLiteral("Vil du fjerne kobling mellom varianten (Varenummer: 100002 Navn: Pute lin blå) og "
                             "produktet (P1 Puter lin) ?"));
    EXPECT_TRUE(Value(QStringLiteral("select Va_P_ID from Vare where Va_ID = '100002'")).isNull());
    // Only the values of the article that stayed are left, though both had one from the start.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Vat_Va_Id, ',') from VareAttributt where Vat_Va_Id in ('100001', '100002')"))
                  .toString(),
              QStringLiteral("100001"));
    // The grid follows at once, without the page being opened again.
    EXPECT_EQ(variants->RecordCount(), 1);
}

// The product page is made when it is first shown: it then shows the product of the article the
// window has moved to, with its look-ups read, the window's rights rows on its buttons and
// fields, and the variants' layout the user kept from the last window.
TEST_F(VareFormTest, TheProductPageFirstShownAfterAMoveShowsThatProductWithItsRightsAndKeptLayout)
{
    // The two products differ in name, line and number of articles, so a page left on the first
    // one fails in several checks.
    Sql(QStringLiteral(R"(
        insert into Produktlinje (Pl_Id, Pl_Navn) values (1, 'Interiør'), (2, 'Tekstil');
        insert into Produkt (P_Id, P_Navn, P_Pl_Id) values ('P1', 'Puter lin', 1), ('P2', 'Pledd ull', 2);
        update Vare set Va_P_ID = 'P1' where Va_ID = '100001';
        update Vare set Va_P_ID = 'P2' where Va_ID in ('100002', '100010');)"));
    // The loader is static and would reach later tests. The guard is set up before the loader, so
    // it is removed even when an ASSERT ends the test early.
    const auto noRights = qScopeGuard([] { TRightsRows::SetLoader({}); });
    // One row names a button and the other a field, so both kinds are tried on a page that did not
    // exist when the window opened.
    TRightsRows::SetLoader([] {
        return QList<TRightsRow>{{QStringLiteral("TVareForm"), QStringLiteral("btnSlettProdukt"), 0, false, true},
                                 {QStringLiteral("TVareForm"), QStringLiteral("P_Navn"), 1, false, true}};
    });
    // The first round changes the column width and the second looks for it in a new window; the
    // other checks have to hold in both.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        TVareForm* form = LocateArticle(QStringLiteral("100001"));
        ASSERT_TRUE(form);
        // Moves before the page is shown for the first time, so it has to be filled for the
        // present article and not for the one the window opened with.
        ASSERT_TRUE(form->FindByPK(QStringLiteral("100002"), 0));
        Child<QTabWidget>(form, "cxpcVareTop")->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
        EXPECT_EQ(Child<QLineEdit>(form, "edtP_Id")->text(), QStringLiteral("P2"));
        auto* line = Child<QComboBox>(form, "cbP_Pl_Id");
        EXPECT_GE(line->count(), 2);
        // The line's own key must be selected, which works only if the look-up was read before the
        // value was shown.
        EXPECT_EQ(line->currentData().toInt(), 2);
        EXPECT_EQ(Child<QComboBox>(form, "cbP_Default_Va_Id")->count(), 3); // none, and the product's two articles
        auto* variants = Child<TGridView>(form, "viewProduktVare");
        ASSERT_TRUE(variants);
        EXPECT_EQ(variants->RecordCount(), 2);
        EXPECT_FALSE(Child<QPushButton>(form, "btnSlettProdukt")->isEnabled());
        // A neighbour that no rights row names stays usable, as does the internal note below, so
        // the rights do not shut the whole page.
        EXPECT_TRUE(Child<QPushButton>(form, "btnEditProduct")->isEnabled());
        EXPECT_TRUE(Child<QLineEdit>(form, "edtP_Navn")->isReadOnly());
        EXPECT_FALSE(Child<QLineEdit>(form, "edtP_InfoIntern")->isReadOnly());
        QHeaderView* header = variants->horizontalHeader();
        if (opening == 0)
            header->resizeSection(0, 213); // kept as the window closes
        else
            EXPECT_EQ(header->sectionSize(0), 213);
        // Ends the round by closing the window, which is when the width is kept for the next one.
        CloseWindows();
    }
}

// The price frame's pages "Valutakostpriser" and "Historiske priser" are made when first shown
// and list the cost prices and the price history of the article shown then, and of the next.
TEST_F(VareFormTest, ThePricePagesFirstShownAfterAMoveListThatArticlesCostPricesAndHistory)
{
    // Each article gets a history row with its own user name, so the names tell whose history is
    // listed.
    Sql(QStringLiteral(R"(
        insert into VarekostprisType (Vakt_ID, Vakt_Navn, Vakt_Vu_ID) values (91, 'Import', 'NOK');
        update Vare set Va_PrisInn = 77 where Va_ID = '100002';
        insert into PrisInnEndring (Pie_Va_Id, Pie_Va_Prisinn, Pie_InsBruker)
          values ('100001', 55, 'ola'), ('100002', 66, 'kari');)"));
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    // Neither page has been shown yet, so both must start out with this second article.
    ASSERT_TRUE(form->FindByPK(QStringLiteral("100002"), 0));
    // Collects one field over the grid's rows, found by field name so that hidden or moved columns
    // do not matter.
    const auto column = [](TGridView* view, const char* field) {
        QStringList values;
        for (int r = 0; r < view->RecordCount(); ++r)
            values << view->RecordValue(r, view->ColumnByFieldName(QString::fromLatin1(field))).toString();
        return values;
    };
    auto* pages = Child<QTabWidget>(form->fraPriser, "pcPris");
    pages->setCurrentWidget(Child<QWidget>(form->fraPriser, "tsValutakostpriser"));
    auto* costs = Child<TGridView>(form->fraPriser, "viewKostpris");
    ASSERT_TRUE(costs);
    EXPECT_EQ(column(costs, "Vakt_Navn"), QStringList{QStringLiteral("Import")});
    // 77 is the purchase price set on the second article above; the test enters no cost price of
    // the type itself.
    EXPECT_EQ(column(costs, "Vak_Prisinn"), QStringList{QStringLiteral("77")});

    pages->setCurrentWidget(Child<QWidget>(form->fraPriser, "tsHistorikk"));
    auto* history = Child<TGridView>(form->fraPriser, "viewHistorikk");
    ASSERT_TRUE(history);
    // Looks for the name instead of comparing the whole list, since the history may hold other
    // rows than the one inserted here.
    EXPECT_TRUE(column(history, "Bruker").contains(QStringLiteral("kari")));
    EXPECT_FALSE(column(history, "Bruker").contains(QStringLiteral("ola")));
    // Now the page exists already and is on view, so it has to follow the move by itself.
    ASSERT_TRUE(form->FindByPK(QStringLiteral("100001"), 0));
    EXPECT_TRUE(column(history, "Bruker").contains(QStringLiteral("ola")));
    EXPECT_FALSE(column(history, "Bruker").contains(QStringLiteral("kari")));
}

TEST_F(VareFormTest, ThePriceListsMenuOpensACalculatorAndSortsAsStored)
{
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* menu = Child<QMenu>(form->fraPriser, "pmPris");
    // Separators are written as "-", so the grouping of the menu is compared along with the texts
    // and their order.
    QStringList entries;
    for (const QAction* a : menu->actions())
        entries << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Sett inn prisene som mangler"),
                                    QStringLiteral("Sett inn prisene som mangler med avrunding"),
                                    QStringLiteral("Oppdater alle prisene"), QStringLiteral("Avrund prisene til nærmeste krone"),
                                    QStringLiteral("-"), QStringLiteral("Vis kalkulator"),
                                    QStringLiteral("Sorter i opprinnelig rekkefølge"), QStringLiteral("-"),
                                    QStringLiteral("Psykologisk pris matrise...")}));
    Child<QAction>(form->fraPriser, "pmiVisKalkulator")->trigger();
    // The calculator is a window of its own and no child of the form, so it is looked for among
    // the application's top-level windows. Only a visible one counts.
    QWidget* calculator = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmKalkulator") && w->isVisible())
            calculator = w;
    ASSERT_TRUE(calculator);
    EXPECT_EQ(calculator->windowTitle(), QStringLiteral("Kalkulator"));
    // The keys go to the window and not to its display field, so typing must work without clicking
    // anywhere first.
    QTest::keyClicks(calculator, QStringLiteral("12*3"));
    QTest::keyClick(calculator, Qt::Key_Return);
    EXPECT_EQ(Child<QLineEdit>(calculator, "edtKalkVindu")->text(), QStringLiteral("36"));
    // Closed by hand, as it stays open independently of the article window.
    calculator->close();

    // The user's sorting is cleared: the rows stand in the categories' own order again.
    auto* view = Child<TGridView>(form->fraPriser, "viewPris");
    // Sorted descending by name first, so that the menu entry has something to undo.
    view->SortBy(view->FindColumn(QStringLiteral("viewPrisPi_Navn")), Qt::DescendingOrder);
    Child<QAction>(form->fraPriser, "pmiSorter")->trigger();
    // -1 means that no column is marked as sorted.
    EXPECT_EQ(view->horizontalHeader()->sortIndicatorSection(), -1);
}

// Each row of the table follows one column the whole way: entered in its editor, saved with the
// others in one post, read from the database as text and shown in a new window.
TEST_F(VareFormTest, TheFurtherArticleColumnsAreSavedFromTheirEditorsAndShownAgain)
{
    // The look-up rows must exist before the window opens, or the combo boxes would not offer
    // them. Their ids all differ, so an editor bound to the wrong column gives a wrong number. The
    // last statement fills in what the save requires.
    Sql(QStringLiteral(R"(
        insert into Varemerke (Vme_ID, Vme_Navn) values (901, 'Nordlys');
        insert into Prisgruppe (Pg_ID, Pg_Navn) values (902, 'Stige høy');
        insert into Varekategori (Vk_Id, Vk_Navn) values (903, 'Hjem');
        insert into Sesong (Ses_Id, Ses_Navn) values (904, 'Vinter');
        insert into Stil (Sti_Id, Sti_Navn) values (905, 'Klassisk');
        insert into Prisrolle (Prr_Id, Prr_Navn) values (906, 'Basis');
        update Vare set Va_Vu_ID = 'NOK', Va_Le_ID = 1, Va_Bb_ID = 3, Va_Lb_ID = 1 where Va_ID = '100001';)"));
    const struct {
        // Goes into the SQL as it stands, so it may carry a cast. The ::date cuts off the time for
        // the one column that needs it.
        const char* column;
        const char* widget;
        // The type follows the editor: text for a line, a key for a combo box, a date or a tick.
        QVariant entered;
        // The database's text form, which can differ from what was entered: a tick reads 1 here
        // and true in the editor.
        const char* stored;
    } cases[] = {
        {"Va_Samlenavn", "edtVa_Samlenavn", QStringLiteral("Lamper"), "Lamper"},
        {"Va_Vme_ID", "cbVa_Vme_ID", 901, "901"},
        {"Va_Pg_ID", "cbVa_Pg_ID", 902, "902"},
        {"Va_Vk_Id", "cbVa_Vk_Id", 903, "903"},
        {"Va_Ses_id", "cbVa_Ses_id", 904, "904"},
        {"Va_Sti_Id", "cbVa_Sti_Id", 905, "905"},
        {"Va_Prr_Id", "cbVa_Prr_Id", 906, "906"},
        {"Va_Sortering", "edtVa_Sortering", QStringLiteral("12"), "12"},
        {"Va_DistribueresFraDato::date", "dteVa_DistribueresFraDato", QDate(2027, 3, 1), "2027-03-01"},
        {"Va_InternettDistribueresFraDato", "dteVa_InternettDistribueresFraDato", QDate(2027, 4, 15), "2027-04-15"},
        {"Va_Ledetid", "edtVa_Ledetid", QStringLiteral("14"), "14"},
        {"Va_FullBehIButikk", "edtVa_FullBehIButikk", QStringLiteral("24"), "24"},
        {"Va_MinBestKvantum", "edtVa_MinBestKvantum", QStringLiteral("6"), "6"},
        {"Va_MengdePrKartong", "edtVa_MengdePrKartong", QStringLiteral("48"), "48"},
        {"Va_AvrundingAntall", "edtVa_AvrundingAntall", QStringLiteral("3"), "3"},
        {"Va_UtenBeholdning", "chkVa_UtenBeholdning", true, "1"},
        {"Va_StableVare", "chkVa_StableVare", true, "1"},
        {"Va_KalkulertBeholdning", "chkVa_KalkulertBeholdning", true, "1"},
        {"Va_KvalifisertForAutostore", "cbVa_KvalifisertForAutostore", 0, "0"},
        {"Va_MaksRabatt", "edtVa_MaksRabatt", QStringLiteral("15"), "15"},
        {"Va_Fritekst3", "edtVa_Fritekst3", QStringLiteral("Messing"), "Messing"},
        {"Va_PartiNr", "edtVa_PartiNr", QStringLiteral("7788"), "7788"},
        {"Va_Innholdsdeklarasjon", "memVa_Innholdsdeklarasjon", QStringLiteral("Messing 80 %\nGlass 20 %"),
         "Messing 80 %\nGlass 20 %"},
    };
    const QString stored = QStringLiteral("select %1::text from Vare where Va_ID = '100001'");
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    // All values are entered before the single save, so an editor that disturbs another one is
    // found too.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        Enter(Child<QWidget>(form, c.widget), c.entered);
    }
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    // Stops here if the save was refused, since each comparison after it would then fail for the
    // same reason.
    ASSERT_EQ(form->Vare->State(), TDataSetState::dsBrowse) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    for (const auto& c : cases)
        EXPECT_EQ(Value(stored.arg(QString::fromLatin1(c.column))).toString(), QString::fromUtf8(c.stored)) << c.column;

    form->MDIContainer()->CloseWindow();
    Settle();
    // The pointer must be taken again, because the old window is closed.
    form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    for (const auto& c : cases) {
        // Compared as text, because the entered values are strings, numbers, ticks and dates;
        // QVariant writes a date the same way on both sides.
        const QVariant shown = Shown(Child<QWidget>(form, c.widget));
        EXPECT_EQ(shown.toString(), c.entered.toString()) << c.column;
    }

    // "Automatisk" leaves the choice to the warehouse routines: an empty value, shown as such.
    auto* autostore = Child<QComboBox>(form, "cbVa_KvalifisertForAutostore");
    autostore->setCurrentIndex(autostore->findText(QStringLiteral("Automatisk")));
    (*Boxes)->Answers = {TModalResult::mrYes};
    form->MainDataSet()->Post();
    // Null and not 0: the loop above stored 0 in this column as a real choice, so the two must
    // stay apart.
    EXPECT_TRUE(Value(stored.arg(QStringLiteral("Va_KvalifisertForAutostore"))).isNull());
    form->MDIContainer()->CloseWindow();
    Settle();
    form = LocateArticle(QStringLiteral("100001"));
    // Checks the text and not the key, since the user has to see the empty value as a choice of
    // its own.
    EXPECT_EQ(Child<QComboBox>(form, "cbVa_KvalifisertForAutostore")->currentText(), QStringLiteral("Automatisk"));
}

TEST_F(VareFormTest, SupplierAndProducerListsOfferTheirTypesAndTheArticlesOwn)
{
    // The suppliers cover no type and the types 0, 1 and 2. The last two have the type opposite to
    // the role the article gives them: 9104 is a producer used as supplier, 9105 a supplier used
    // as producer.
    Sql(QStringLiteral(R"(
        insert into Leverandor (Le_ID, Le_Navn, Le_Let_ID) values
          (9100, 'Uten type', null), (9101, 'Begge', 0), (9102, 'Bare leverandør', 1), (9103, 'Bare produsent', 2),
          (9104, 'Produsent til varen', 2), (9105, 'Leverandør til varen', 1);
        update Vare set Va_Le_ID = 9104, Va_Produsent_Le_ID = 9105 where Va_ID = '100001';)"));
    const struct {
        int leId;
        // No type and type 0 belong in both lists, type 1 only among the suppliers and type 2 only
        // among the producers.
        bool asSupplier, asProducer;
    } cases[] = {
        {9100, true, true},  {9101, true, true},  {9102, true, false},
        {9103, false, true}, {9104, true, true},  {9105, true, true}, // the article's own, whatever their type
    };
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    auto* suppliers = Child<QComboBox>(form, "cbVa_Le_ID");
    auto* producers = Child<QComboBox>(form, "cbVa_Produsent_Le_ID");
    // If the article's own supplier were left out for his type, the box would show nothing here
    // and a later save could lose him.
    EXPECT_EQ(suppliers->currentData().toInt(), 9104);
    EXPECT_EQ(producers->currentData().toInt(), 9105);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leId);
        // findData returns -1 for a key that is not in the list, so 0 or more means offered.
        EXPECT_EQ(suppliers->findData(c.leId) >= 0, c.asSupplier);
        EXPECT_EQ(producers->findData(c.leId) >= 0, c.asProducer);
    }
    // Another article brings its own supplier into the list, and the first one's leaves it.
    ASSERT_TRUE(form->FindByPK(QStringLiteral("100002"), 0));
    // 9104 was in the supplier list only because of the first article; by type it belongs among
    // the producers.
    EXPECT_LT(suppliers->findData(9104), 0);
    EXPECT_LT(producers->findData(9105), 0);
    // An article of the same supplier and producer keeps the lists read for them and shows its own.
    Sql(QStringLiteral("update Vare set Va_Le_ID = 9104, Va_Produsent_Le_ID = 9105 where Va_ID = '100002'"));
    // The window is opened anew so that its lists are read with the first article's supplier and
    // producer, which the second article now shares.
    form->MDIContainer()->CloseWindow();
    Settle();
    form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    suppliers = Child<QComboBox>(form, "cbVa_Le_ID");
    producers = Child<QComboBox>(form, "cbVa_Produsent_Le_ID");
    // Set up after the window has opened, so the first filling of the list is not counted.
    QSignalSpy refilled(suppliers->model(), &QAbstractItemModel::rowsInserted);
    ASSERT_TRUE(form->FindByPK(QStringLiteral("100002"), 0));
    // No row was inserted on the move, which shows that the list was kept and not read again.
    EXPECT_EQ(refilled.count(), 0);
    EXPECT_EQ(suppliers->currentData().toInt(), 9104);
    EXPECT_EQ(producers->currentData().toInt(), 9105);
}

} // namespace
