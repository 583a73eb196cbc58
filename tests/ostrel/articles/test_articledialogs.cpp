// The article window's dialogs driven through their named widgets, as a plain user on a copy
// of the demo shop: copying an article with its prices and a new EAN-13 code, alternative
// numbers with their duplicate warnings, the psychological price proposal, free product
// numbers, and the weighted cost prices with their calculator and their log.
#include "articlesfixture.h"

#include "ostrel/articles/tandrevarenrform.h"
#include "ostrel/articles/tfraregnskapsenhetkostprishistorikk.h"
#include "ostrel/articles/tfrmledigeproduktid.h"
#include "ostrel/articles/tfrmregnskapsenhetkostprisendring.h"
#include "ostrel/articles/tfrmpsykologiskpris.h"
#include "ostrel/articles/tvareform.h"

#include "core/dataset.h"
#include "core/ui/calcedit.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

namespace {

using ArticleDialogsTest = ArticlesTest;

// Two copies are made in a row from one open form. The first expects everything to follow the
// article and the EAN counter to move on; the second expects the article to be made although no
// code can be built. Since the form stands on the new article after the first copy, the second one
// starts from 100003, not 100001.
TEST_F(ArticleDialogsTest, CopyingAnArticleTakesItsPricesAndGivesItAnEanCode)
{
    // Symbols, description values and a market the source is kept out of, copied when ticked (as by default).
    Sql(QStringLiteral(R"(
        insert into Symbol (Sym_Id, Sym_Navn) values (9401, 'Vaskes på 40'), (9402, 'Tåler tørketrommel');
        insert into VareSymbol (Vas_Va_Id, Vas_Sym_Id) values ('100001', 9401), ('100001', 9402);
        insert into BeskrivelseKategori (Bk_Id, Bk_Navn) values (9401, 'Materiale');
        insert into Beskrivelse (B_Id, B_Bk_Id, B_Navn) values (9401, 9401, 'Lin');
        insert into Varebeskrivelse (Vab_Va_ID, Vab_B_ID, Vab_Info, Vab_Gruppe) values ('100001', 9401, '100 %', 'Trekk');
        insert into Marked (Ma_ID, Ma_Navn) values (9401, 'Sverige');
        insert into VareMarked (Vm_Ma_Id, Vm_Va_ID) values (9401, '100001');)"));
    // Sums up what an article carries in one string, as symbols/descriptions/markets, with "-" for
    // a part that has no rows. The coalesce calls are needed because joining a null with || would
    // make the whole string null. The source article gives "9401,9402/9401:100 %:Trekk/9401".
    const auto copied = [this](const char* vaId) {
        return Value(QStringLiteral("select (select coalesce(string_agg(Vas_Sym_Id::text, ',' order by Vas_Sym_Id), '-') from VareSymbol where Vas_Va_Id = :Va)"
                                    " || '/' || (select coalesce(string_agg(Vab_B_ID || ':' || Vab_Info || ':' || Vab_Gruppe, ','), '-') from Varebeskrivelse where Vab_Va_ID = :Va)"
                                    " || '/' || (select coalesce(string_agg(Vm_Ma_Id::text, ','), '-') from VareMarked where Vm_Va_ID = :Va)"),
                     {{QStringLiteral("Va"), QString::fromLatin1(vaId)}})
            .toString();
    };
    // Prefix and counter together decide the expected code: 70123 followed by 45 padded to seven
    // digits gives the twelve digits 701230000045, and the check digit completes it.
    Sql(QStringLiteral("update Innstillinger set In_EanStamme = '70123'"));
    Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = 45 where LI_Attributt = 'EAN13'"));
    RefreshSettings();
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    ASSERT_TRUE(form);
    // The handler has to be registered before LagKopiAvPost is called, because it is what fills in
    // and closes the dialog that the call opens.
    WhenModal([](QWidget* dialog) {
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Ny vare basert på gjeldende vare"));
        EXPECT_FALSE(Child<QComboBox>(dialog, "lcbColor")->isVisible()); // no colours in this shop
        Type(Child<QLineEdit>(dialog, "NyVa_Id_Edit"), QStringLiteral("100003"));
        Child<QPushButton>(dialog, "OKBtn")->click();
    });
    form->LagKopiAvPost(); // the ribbon's "Kopier post"
    // Printing the box texts on failure shows which message turned up unexpectedly.
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // The form has moved to the copy. The second half of the test depends on this, since it copies
    // whatever article is current.
    EXPECT_EQ(form->Vare->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("100003"));
    EXPECT_EQ(Value(QStringLiteral("select Va_Navn from Vare where Va_ID = '100003'")).toString(), QStringLiteral("Pute lin grå"));
    // Reads as price list:price:currency price, with "-" where no currency price is set. List 3
    // has to bring along both its 210 and its 215.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Ps_Pi_ID || ':' || Ps_Prisen || ':' || coalesce(Ps_ValutaPris::text, '-'), ' ' "
                                   "order by Ps_Pi_ID) from Pris where Ps_Va_ID = '100003'"))
                  .toString(),
              QStringLiteral("1:399:- 2:199:- 3:210:215"));
    // The check digit, worked out: the twelve digits weighted 1, 3, 1, 3 and so on give 7 + 1 + 6
    // + 3 + 4 + 15 = 36, and 4 more reaches the next multiple of ten, so the code ends in 4.
    EXPECT_EQ(Value(QStringLiteral("select Vr_ID from Varealias where Vr_Va_ID = '100003' and Vr_Navn = 'EAN13'")).toString(),
              QStringLiteral("7012300000454"));
    // Number 45 has been used, so the counter must stand at 46; otherwise the next article would
    // be offered the same code.
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'EAN13'")).toInt(), 46);
    EXPECT_EQ(copied("100003"), QStringLiteral("9401,9402/9401:100 %:Trekk/9401"));

    // A prefix that leaves no room for the number gives no code, and says so; the copy stays.
    // Symbols, descriptions and markets unticked: none of them are copied.
    Sql(QStringLiteral("update Innstillinger set In_EanStamme = '701234567890'"));
    // The prefix was changed directly in the table, so the settings are refreshed before the next
    // copy uses them. The new prefix is already twelve digits long, which is everything an EAN-13
    // holds before its check digit.
    RefreshSettings();
    WhenModal([](QWidget* dialog) {
        Type(Child<QLineEdit>(dialog, "NyVa_Id_Edit"), QStringLiteral("100004"));
        // The boxes are expected to be ticked again in a newly opened dialog before they are
        // clicked off. A click toggles, so the check also proves that the click unticks.
        for (const char* box : {"cbCopySymbols", "cbCopyDescriptions", "cbCopyMarkeds"}) {
            EXPECT_TRUE(Child<QCheckBox>(dialog, box)->isChecked()) << box;
            Child<QCheckBox>(dialog, box)->click();
        }
        Child<QPushButton>(dialog, "OKBtn")->click();
    });
    form->LagKopiAvPost();
    // The first copy showed no box and the list has not been cleared since, so this single message
    // belongs to the second copy.
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_TRUE((*Boxes)->Shown.first().text.startsWith(QStringLiteral("Det ble ikke opprettet strekkode. ")));
    // The missing code must not undo the copy: the article exists while its list of alternative
    // numbers is empty.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare where Va_ID = '100004'")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Varealias where Vr_Va_ID = '100004'")).toInt(), 0);
    // The source, 100003, does have symbols, a description and a market, as checked above, so the
    // three dashes come from the unticked boxes and not from an empty source.
    EXPECT_EQ(copied("100004"), QStringLiteral("-/-/-"));
}

// Input is refused step by step inside one dialog: a failed "OK" leaves it open with its message,
// and the next step goes on from there. Cancelling at the end must leave the database and the
// form's current article as they were.
TEST_F(ArticleDialogsTest, CopyDialogChecksBeforeItCopies)
{
    // Counted before the dialog opens, so that the check at the end doesn't depend on how many
    // articles the demo shop has.
    const int articles = Value(QStringLiteral("select count(*) from Vare")).toInt();
    TVareForm* form = LocateArticle(QStringLiteral("100001"));
    WhenModal([this](QWidget* dialog) {
        Child<QPushButton>(dialog, "OKBtn")->click(); // no number
        // Compares the whole list, so a second message from the same click would fail here.
        // Further down only the latest message is looked at, because the list keeps growing.
        EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Du må oppgi et varenummer for den nye varen.")});
        // Ticking this brings up the product panel and adds a requirement: the new product needs a
        // name as well as a number.
        Child<QCheckBox>(dialog, "chNewProduct")->click();
        EXPECT_TRUE(Child<QWidget>(dialog, "pnlProduct")->isVisible());
        Type(Child<QLineEdit>(dialog, "edProductNumber"), QStringLiteral("P55"));
        // The article number was left empty, and typing the product number P55 fills it in. The
        // next "OK" therefore gets past the article number check and stops at the missing product
        // name.
        EXPECT_EQ(Child<QLineEdit>(dialog, "NyVa_Id_Edit")->text(), QStringLiteral("P55")); // product number alone
        Child<QPushButton>(dialog, "OKBtn")->click();
        EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Du må oppgi navn for det nye produktet."));
        // Neither "OK" closed the dialog, so it has to be cancelled for LagKopiAvPost to return.
        Child<QPushButton>(dialog, "CancelBtn")->click();
    });
    form->LagKopiAvPost();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare")).toInt(), articles);
    EXPECT_EQ(form->Vare->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("100001"));
}

// Covers the generated EAN code first, then the warning given when a number is posted that another
// article has. The warning depends on the kind of number: a LEVNR number is compared within the
// same supplier, so an equal number at another supplier passes silently.
TEST_F(ArticleDialogsTest, AlternativeNumbersWarnAboutNumbersOtherArticlesHave)
{
    Sql(QStringLiteral("update Innstillinger set In_EanStamme = '70123'"));
    Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = 45 where LI_Attributt = 'EAN13'"));
    RefreshSettings();
    std::unique_ptr<TAndreVarenrForm> form(CreateForm<TAndreVarenrForm>());
    form->SetVa_Id(QStringLiteral("100002"));
    // With the same prefix and counter as in the copy test, the button has to arrive at the same
    // code, 7012300000454, this time for an article that already exists.
    Child<QPushButton>(form.get(), "btnGenerer")->click();
    EXPECT_EQ(Value(QStringLiteral("select Vr_Navn from Varealias where Vr_Va_ID = '100002' and Vr_ID = '7012300000454'")).toString(),
              QStringLiteral("EAN13"));
    EXPECT_FALSE(Value(QStringLiteral("select Va_UpdDato from Vare where Va_ID = '100002'")).isNull());

    // The demo shop's EAN-13 codes all carry their right check digit.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Vr_ID, ' ') from Varealias where Vr_Navn in ('EAN', 'EAN13') "
                                   "and (Vr_ID !~ '^[0-9]{13}$' or right(Vr_ID, 1)::integer <> GetEAN13CheckDigit(left(Vr_ID, 12)))"))
                  .toString(),
              QString());

    // One row per number to try on article 100002. The warning field holds the article number that
    // the question must name, and a null pointer means that the row must be saved without any
    // question.
    struct Case {
        const char* what;
        const char* number;
        const char* kind;
        const char* warning; // the article named, or nothing
    } cases[] = {
        {"another article's EAN", "7070000100010", "EAN13", "100001"},
        {"the same supplier's number on another article", "L-4711", "LEVNR", "100001"},
        {"a new number", "L-9999", "LEVNR", nullptr},
    };
    for (const Case& c : cases) {
        // Adds the case's description to a failure message, since the checks below are shared by
        // the cases.
        SCOPED_TRACE(c.what);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrNo};
        // Starts a new row through the window's own button. The number and its kind are then set
        // on the dataset, and the duplicate check runs when the row is posted.
        Child<QPushButton>(form.get(), "btnNy")->click();
        form->qryVareAlias->FieldByName(QStringLiteral("Vr_ID"))->SetValue(QString::fromLatin1(c.number));
        form->qryVareAlias->FieldByName(QStringLiteral("Vr_Navn"))->SetValue(QString::fromLatin1(c.kind));
        if (c.warning) {
            // Answering No stops the post with an exception, so the row cannot slip into the table
            // after the user has declined.
            EXPECT_ANY_THROW(form->qryVareAlias->Post());
            EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Dette nummeret er allerede knyttet til varenummer %1. Vil du "
                                                                     "likevel legge det til på denne varen?")
                                                          .arg(QString::fromLatin1(c.warning))});
            EXPECT_EQ(form->qryVareAlias->State(), TDataSetState::dsInsert); // No keeps the row unsaved
            // The refused row is still being inserted. It has to be dropped before the next case
            // can begin a row of its own.
            form->qryVareAlias->Cancel();
        } else {
            // Here the post must go through without a question; this is how L-9999 ends up in the
            // table and in the count at the end.
            form->qryVareAlias->Post();
            EXPECT_TRUE((*Boxes)->Texts().isEmpty());
        }
    }
    // A supplier number of an article of another supplier is no warning.
    Sql(QStringLiteral("insert into Varealias (Vr_Va_ID, Vr_ID, Vr_Navn) values ('100010', 'L-1234', 'LEVNR')"));
    (*Boxes)->Shown.clear();
    // L-1234 now belongs to article 100010, and the same number is entered on 100002 as a supplier
    // number.
    Child<QPushButton>(form.get(), "btnNy")->click();
    form->qryVareAlias->FieldByName(QStringLiteral("Vr_ID"))->SetValue(QStringLiteral("L-1234"));
    form->qryVareAlias->FieldByName(QStringLiteral("Vr_Navn"))->SetValue(QStringLiteral("LEVNR"));
    form->qryVareAlias->Post();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty());
    // Editing a row without changing its number does not find the row itself.
    form->qryVareAlias->Edit();
    // The value is set to what it already was, and the row is posted again with its number L-1234
    // unchanged. A duplicate check that did not leave out the row itself would ask about it here.
    form->qryVareAlias->FieldByName(QStringLiteral("Vr_Navn"))->SetValue(QStringLiteral("LEVNR"));
    form->qryVareAlias->Post();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty());
    // Three of the four rows come from this test: the generated EAN, L-9999 and L-1234. The two
    // numbers answered with No are not among them.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Varealias where Vr_Va_ID = '100002'")).toInt(), 4);
}

// The proposal replaces the rows of one currency, so it asks first. The test goes through No, then
// Yes, then a switch to another currency to see that the rows stayed with the one chosen.
TEST_F(ArticleDialogsTest, ThePsychologicalProposalIsMadeForTheChosenCurrency)
{
    std::unique_ptr<TfrmPsykologiskPris> form(CreateForm<TfrmPsykologiskPris>());
    QComboBox* currency = Child<QComboBox>(form.get(), "cbValuta");
    // The entry is found by its data, the currency code, so neither the order of the list nor its
    // display texts matter.
    currency->setCurrentIndex(currency->findData(QStringLiteral("SEK")));
    (*Boxes)->Answers = {TModalResult::mrNo};
    Child<QPushButton>(form.get(), "btnForslag")->click();
    // Besides showing that No creates nothing, this establishes that SEK was empty, so the rows
    // counted below come from the proposal.
    EXPECT_EQ(form->qryPsykologiskPris->RecordCount(), 0);
    (*Boxes)->Answers = {TModalResult::mrYes};
    Child<QPushButton>(form.get(), "btnForslag")->click();
    EXPECT_EQ((*Boxes)->Texts().last(), QStringLiteral("Vil du lage en standard psykologisk pris matrise (eksisterende slettes)?"));
    EXPECT_EQ(form->qryPsykologiskPris->RecordCount(), 721);
    // Choosing another currency reloads the rows. Zero for EUR shows that the proposal was stored
    // for SEK alone.
    currency->setCurrentIndex(currency->findData(QStringLiteral("EUR")));
    EXPECT_EQ(form->qryPsykologiskPris->RecordCount(), 0);
}

// The interval includes both ends and keeps its leading zeros: 0098 to 0102 spans five numbers,
// and taking away the occupied 0100 leaves four.
TEST_F(ArticleDialogsTest, FreeProductNumbersAreListedOncePerSearch)
{
    Sql(QStringLiteral("insert into Produkt (P_Id, P_Navn) values ('0100', 'Brukt')"));
    std::unique_ptr<TfrmLedigeProduktID> form(CreateForm<TfrmLedigeProduktID>());
    Type(Child<QLineEdit>(form.get(), "ed_Fra_P_Id"), QStringLiteral("0098"));
    Type(Child<QLineEdit>(form.get(), "ed_Til_P_Id"), QStringLiteral("0102"));
    Child<QPushButton>(form.get(), "btnSok")->click();
    // Searching again must replace the list. If the results were appended, the four numbers would
    // appear twice.
    Child<QPushButton>(form.get(), "btnSok")->click();
    QListWidget* list = Child<QListWidget>(form.get(), "lbP_Id");
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    EXPECT_EQ(shown, (QStringList{"0098", "0099", "0101", "0102"}));
    // "9A" can't be counted upwards as a number, so the search has to answer with a message.
    Type(Child<QLineEdit>(form.get(), "ed_Fra_P_Id"), QStringLiteral("9A"));
    Child<QPushButton>(form.get(), "btnSok")->click();
    EXPECT_TRUE((*Boxes)->Texts().last().contains(QStringLiteral("Denne funksjonen kan ikke benyttes med ikke-numeriske intervall")));
}

// Follows one price from the cell's calculator through the form's rows in memory to the database.
// Nothing is written until "OK", so several edits of a row end up as one stored price and one log
// entry.
TEST_F(ArticleDialogsTest, AManualWeightedCostPriceIsStoredOnceWithItsLog)
{
    Sql(QStringLiteral("insert into Regnskapsenhet (Ren_ID, Ren_Navn, Ren_Vu_Id) values (1, 'Norge', 'NOK'), (2, 'Sverige', 'SEK')"));
    std::unique_ptr<TfrmRegnskapsenhetKostPrisEndring> form(CreateForm<TfrmRegnskapsenhetKostPrisEndring>());
    form->Load(QStringLiteral("100001"));
    form->show();
    TDataSet* rows = form->memRko;
    // Both accounting units get a row to edit, although neither has a stored cost price for the
    // article yet.
    ASSERT_EQ(rows->RecordCount(), 2);
    // Norway's weighted cost price worked out in the cell's calculator: 100 with 18,25 % on top.
    auto* view = Child<TGridView>(form.get(), "viewEndring");
    // Moves the dataset to Norway's row. The cell to edit is taken from the view's current row
    // below, so this has to come first.
    ASSERT_TRUE(rows->Locate(QStringLiteral("Ren_Navn"), QStringLiteral("Norge")));
    // Position 2 is where the column stands on screen; the model wants the logical index, which
    // can differ when columns are moved. The assertion after it stops the test if another column
    // stands there.
    const int column = view->horizontalHeader()->logicalIndex(2);
    ASSERT_EQ(view->FindColumnOfIndex(view->model()->index(0, column))->FieldName(), QStringLiteral("Rko_VektetKostpris"));
    const QModelIndex cell = view->model()->index(view->currentIndex().row(), column);
    view->setCurrentIndex(cell);
    view->edit(cell);
    auto* editor = view->findChild<TCalcEdit*>(QStringLiteral("edtVektetKostpris"));
    ASSERT_TRUE(editor);
    QTest::keyClicks(editor, QStringLiteral("100"));
    // F4 opens the calculator on what has been typed so far, so the 100 becomes its starting
    // value.
    QTest::keyClick(editor, Qt::Key_F4);
    ASSERT_TRUE(editor->Popup() && editor->Popup()->isVisible());
    // The percentage is taken of the value before it: 18,25 % of 100 is 18,25, and the sum is
    // 118,25. Return then hands the result back to the cell's editor.
    QTest::keyClicks(editor->Popup(), QStringLiteral("+18,25%"));
    QTest::keyClick(editor->Popup(), Qt::Key_Return);
    EXPECT_EQ(editor->text(), QStringLiteral("118,25")); // Norwegian, whatever the process's locale
    QTest::keyClick(editor, Qt::Key_Return); // the cell posted
    Settle();
    // The editor shows a decimal comma, whereas the field's text has a point. A value taken over
    // as mere text would fail here.
    EXPECT_EQ(rows->FieldByName(QStringLiteral("Rko_VektetKostpris"))->AsString(), QStringLiteral("118.25"));
    rows->Edit(); // a second edit of the row: still written once
    rows->FieldByName(QStringLiteral("Rko_VektetKostpris"))->SetValue(QStringLiteral("118.5"));
    rows->Post();
    ASSERT_TRUE(rows->Locate(QStringLiteral("Ren_Navn"), QStringLiteral("Sverige")));
    rows->Edit(); // the same value typed back: not changed
    // Sweden has no price, so setting null leaves the row as it was even though it has been
    // through Edit and Post. It must be skipped when saving.
    rows->FieldByName(QStringLiteral("Rko_VektetKostpris"))->SetValue(QVariant());
    rows->Post();
    Child<QPushButton>(form.get(), "OKBtn")->click();
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    // Only unit 1 may have a row, holding the last value, 118.5, and not the 118.25 from the
    // calculator.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Rko_Ren_Id || ':' || Rko_VektetKostpris, ' ') from RegnskapsenhetKostpris "
                                   "where Rko_Va_Id = '100001'"))
                  .toString(),
              QStringLiteral("1:118.5"));
    // Old price/new price, with "-" because there was none before. The intermediate 118.25 doesn't
    // appear, since the log describes what was saved and not every edit.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(coalesce(Rkh_Original_VektetKostpris::text, '-') || '/' || Rkh_Ny_VektetKostpris, ' ') "
                                   "from RegnskapsenhetKostprisHistorikk"))
                  .toString(),
              QStringLiteral("-/118.5"));

    // The log now has an entry for article 100001, so an empty list for 100002 shows that the
    // history is filtered by article.
    std::unique_ptr<TfraRegnskapsenhetKostprisHistorikk> history(CreateForm<TfraRegnskapsenhetKostprisHistorikk>());
    history->Load(QStringLiteral("100002"));
    EXPECT_EQ(history->qryHistorikk->RecordCount(), 0);
}

// Saving is all or nothing across the rows. After a failure the form keeps the entered values, so
// the user can press "OK" again without retyping, and the retry must not write or log anything
// twice.
TEST_F(ArticleDialogsTest, AWeightedCostPriceChangeThatFailsHalfWayWritesNothingAndASecondOkWritesEachRowOnce)
{
    Sql(QStringLiteral("insert into Regnskapsenhet (Ren_ID, Ren_Navn, Ren_Vu_Id) values (1, 'Norge', 'NOK'), (2, 'Sverige', 'SEK')"));
    std::unique_ptr<TfrmRegnskapsenhetKostPrisEndring> form(CreateForm<TfrmRegnskapsenhetKostPrisEndring>());
    form->Load(QStringLiteral("100001"));
    form->show();
    TDataSet* rows = form->memRko;
    // Both units get a new price, so the save has two rows to write, and a failure on one can be
    // seen to affect the other.
    for (const auto& [unit, value] : {std::pair{"Norge", "118.5"}, std::pair{"Sverige", "77"}}) {
        ASSERT_TRUE(rows->Locate(QStringLiteral("Ren_Navn"), QString::fromLatin1(unit)));
        rows->Edit();
        rows->FieldByName(QStringLiteral("Rko_VektetKostpris"))->SetValue(QString::fromLatin1(value));
        rows->Post();
    }
    // Lists the article's stored prices as unit:price in unit order. The coalesce turns "no rows"
    // into an empty string.
    const auto stored = [this] {
        return Value(QStringLiteral("select coalesce(string_agg(Rko_Ren_Id || ':' || Rko_VektetKostpris, ' ' order by Rko_Ren_Id), '') "
                                    "from RegnskapsenhetKostpris where Rko_Va_Id = '100001'"))
                   .toString();
    };
    const auto logged = [this] { return Value(QStringLiteral("select count(*) from RegnskapsenhetKostprisHistorikk")).toInt(); };
    // Another user stores Sweden's row meanwhile: the second row fails, and Norway is not written either.
    Sql(QStringLiteral("insert into RegnskapsenhetKostpris (Rko_Id, Rko_Ren_Id, Rko_Va_Id, Rko_VektetKostpris) values (990, 2, '100001', 50)"));
    // Sweden's price now has a stored row that the form did not know of when it was loaded, so
    // writing 77 for that unit collides with it.
    Child<QPushButton>(form.get(), "OKBtn")->click();
    ASSERT_EQ((*Boxes)->Texts().size(), 1);
    EXPECT_TRUE((*Boxes)->Texts().first().contains(QStringLiteral("Kunne ikke lagre vektet kostpris: "))) << (*Boxes)->Texts().first().toStdString();
    // The form must not report success, as a caller would otherwise take the prices as saved.
    EXPECT_NE(form->ModalResult(), TModalResult::mrOk);
    // What remains is the other user's row with 50. A "1:118.5" in front of it would mean that
    // Norway had been kept from a half-finished save.
    EXPECT_EQ(stored(), QStringLiteral("2:50"));
    EXPECT_EQ(logged(), 0);
    // Once the other row is gone a second "OK" writes each row and its log once.
    Sql(QStringLiteral("delete from RegnskapsenhetKostpris where Rko_Id = 990"));
    Child<QPushButton>(form.get(), "OKBtn")->click();
    // Still the one message from the first attempt, as the list was not cleared; the second "OK"
    // adds none.
    EXPECT_EQ((*Boxes)->Texts().size(), 1) << (*Boxes)->Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(form->ModalResult(), TModalResult::mrOk);
    EXPECT_EQ(stored(), QStringLiteral("1:118.5 2:77"));
    // One entry per price written. Entries left over from the failed attempt would make this
    // higher than two.
    EXPECT_EQ(logged(), 2);
}

// Uses two log rows that differ in what they hold: row 71 is a receipt of goods with figures
// before, during and after, while row 72 has just a new price. The second one shows how missing
// figures are displayed.
TEST_F(ArticleDialogsTest, TheWeightedCostPriceLogShowsItsBandsTheDetailsOfARowAndIsSaved)
{
    Sql(QStringLiteral(R"(
        insert into Regnskapsenhet (Ren_ID, Ren_Navn, Ren_Vu_Id) values (1, 'Norge', 'NOK');
        insert into RegnskapsenhetKostpris (Rko_Id, Rko_Ren_Id, Rko_Va_Id, Rko_VektetKostpris) values (7, 1, '100001', 104);
        insert into RegnskapsenhetKostprisHistorikk (Rkh_Id, Rkh_Rko_Id, Rkh_Dato, Rkh_Original_VektetKostpris,
          Rkh_Original_Beholdning, Rkh_Inn_Beholdning, Rkh_Inn_MottattBeholdning, Rkh_Inn_Pris, Rkh_Inn_Vu_Id,
          Rkh_Inn_ValutaKurs, Rkh_Ny_Kostpris, Rkh_Ny_VektetKostpris)
        values (71, 7, '2026-03-02 10:00', 100, 30, 10, 10, 11.5, 'EUR', 10.4, 119.6, 104.9);
        insert into RegnskapsenhetKostprisHistorikk (Rkh_Id, Rkh_Rko_Id, Rkh_Dato, Rkh_Ny_VektetKostpris)
        values (72, 7, '2026-03-05 08:00', 104);)"));
    std::unique_ptr<TfraRegnskapsenhetKostprisHistorikk> history(CreateForm<TfraRegnskapsenhetKostprisHistorikk>());
    history->Load(QStringLiteral("100001"));
    history->show();
    Settle();
    auto* view = Child<TGridView>(history.get(), "viewHistorikk");
    EXPECT_EQ(view->RecordCount(), 2);
    // Three bands over the figures, the hidden columns left out.
    QStringList bands, hidden;
    // Collects each band name once, in column order, along with the captions of hidden columns.
    // The comparisons below therefore also check the order.
    for (const TGridColumn* c : view->Columns()) {
        if (!c->Band().isEmpty() && !bands.contains(c->Band()))
            bands << c->Band();
        if (!c->Visible())
            hidden << c->Caption();
    }
    EXPECT_EQ(bands, (QStringList{QStringLiteral("Før transaksjon"), QStringLiteral("Transaksjon"), QStringLiteral("Etter transaksjon")}));
    EXPECT_EQ(hidden, (QStringList{QStringLiteral("Mottatt beholdning"), QStringLiteral("Varenummer"), QStringLiteral("Varenavn")}));
    // A single header row would be about as tall as a data row, so being clearly taller shows that
    // the bands have a row of their own above the captions.
    EXPECT_GT(view->horizontalHeader()->height(), view->verticalHeader()->defaultSectionSize() + 4); // two header rows

    // "Vis detaljer" shows the row in focus in full.
    auto* details = Child<QGroupBox>(history.get(), "gbDetaljer");
    EXPECT_FALSE(details->isVisible());
    Child<QCheckBox>(history.get(), "cbVisDetaljer")->click();
    EXPECT_TRUE(details->isVisible());
    const auto shown = [&](const char* name) { return Child<QLabel>(history.get(), name)->text(); };
    // The older entry, 71, comes first. Moving the current row is what refills the detail labels,
    // so it is done before they are read.
    view->setCurrentIndex(view->model()->index(0, 0));
    EXPECT_EQ(shown("edtRkh_Id"), QStringLiteral("71"));
    EXPECT_EQ(shown("edtVa_Navn"), Value(QStringLiteral("select Va_Navn from Vare where Va_ID = '100001'")).toString());
    EXPECT_EQ(shown("edtInn_Vu_Id"), QStringLiteral("EUR"));
    // This figure is hidden in the grid, and the details are where it can be read.
    EXPECT_EQ(shown("edtInn_MottattBeholdning"), QStringLiteral("10"));
    // The row stores no stock figure for after the receipt; it is worked out as 30 + 10 = 40.
    EXPECT_EQ(shown("edtNy_Beholdning"), QStringLiteral("40")); // before plus the receipt
    view->setCurrentIndex(view->model()->index(1, 0));
    EXPECT_EQ(shown("edtRkh_Id"), QStringLiteral("72"));
    // Row 72 has neither an earlier stock nor a received quantity, so the sum must stay blank and
    // not show as 0.
    EXPECT_EQ(shown("edtNy_Beholdning"), QString()); // a manual correction: only the after values
    EXPECT_EQ(shown("edtOriginal_VektetKostpris"), QString());
    Child<QCheckBox>(history.get(), "cbVisDetaljer")->click();
    EXPECT_FALSE(details->isVisible());

    // Saved through the grid-export dialog as text, the band before each figure's caption.
    QTemporaryDir dir;
    // The file lies in a temporary directory that is removed when dir goes out of scope.
    const QString file = dir.filePath(QStringLiteral("historikk.txt"));
    WhenModal([&](QWidget* modal) {
        auto* d = qobject_cast<TfrmSearchEngineSaveResult*>(modal);
        ASSERT_TRUE(d);
        d->edFileName->setText(file);
        // Keeps the test from starting an outside program on the saved file.
        d->cbOpenAfterSave->setChecked(false);
        d->edFieldSeparator->setText(QStringLiteral(";"));
        // Emptying the marks around each value leaves plain text between semicolons, which the
        // line comparisons below rely on.
        d->edColStart->setText(QString());
        d->edColEnd->setText(QString());
        d->OKBtn->click();
    });
    QAction* save = history->pmiLagreResultat;
    EXPECT_EQ(save->text(), QStringLiteral("Lagre/vise resultat i f.eks. Excel..."));
    // The save action is reached from the grid's context menu, so the menu must be attached to the
    // grid. The test then triggers the action directly.
    EXPECT_EQ(view->PopupMenu(), history->pmHistorikk);
    save->trigger();
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The lines end in CR LF; skipping empty parts drops the piece after the last line end. What
    // remains is one header line and two data lines.
    const QStringList lines = QString::fromUtf8(saved.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The band is needed in the header line because captions repeat: "Vektet kostpris" alone would
    // not tell whether the figure is from before or after the transaksjon.
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Dato;Regnskapsenhet;Før transaksjon: Vektet kostpris;Før transaksjon: Beholdning;")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(";Etter transaksjon: Vektet tollkost"))) << lines[0].toStdString();
    // Columns hidden in the grid are left out of the file too.
    EXPECT_FALSE(lines[0].contains(QStringLiteral("Mottatt beholdning")));
    // Row 71 again, with the old price 100 and the old stock 30 right after the unit, in the same
    // order as the headers.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(";Norge;100;30;"))) << lines[1].toStdString();
}

} // namespace
