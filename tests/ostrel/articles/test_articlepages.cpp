// The article window's pages and dialogs for attributes, statistics, producers and deletion,
// driven offscreen through their named widgets as a plain user on the demo shop.
#include "articlesfixture.h"

#include "ostrel/articles/tfraprodusent.h"
#include "ostrel/articles/tfrasortimentsplan.h"
#include "ostrel/articles/tfravareattributt.h"
#include "ostrel/articles/tfrmattributt.h"
#include "ostrel/articles/tfrmattributtendringdlg.h"
#include "ostrel/articles/tfrmmottakutleveringinfo.h"
#include "ostrel/articles/tslettvareform.h"
#include "ostrel/articles/tfravarestatistikk.h"
#include "ostrel/articles/tfrmbestillingstatistikk.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/vareattributter.h"
#include "ostrel/articles/varestatistikk.h"

#include "core/currency.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/barchart.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/windowregistry.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QScopeGuard>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using namespace ostrel::articles;

namespace {

// Puts three variants of one product into the shop: AT1 red M with two tags and a season from
// outside the group, AT2 blue M, AT3 blue L in wool. The expected strings in the tests are built
// from these ids, where the first three digits of a value are its attribute: 9012 belongs to 901.
class ArticlePagesTest : public ArticlesTest {
protected:
    void SetUp() override
    {
        ArticlesTest::SetUp();
        // Product P1 spans colour, size, material and tags (several values allowed); 905 is
        // outside its group.
        Sql(QStringLiteral(R"(
            insert into Attributt (A_Id, A_Navn, A_TillatFlereVerdier) values
              (901, 'Farge', 0), (902, 'Størrelse', 0), (903, 'Materiale', 0), (904, 'Merker', 1), (905, 'Sesong', 0);
            insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn) values
              (9011, 901, 'Rød'), (9012, 901, 'Blå'), (9021, 902, 'M'), (9022, 902, 'L'),
              (9031, 903, 'Bomull'), (9032, 903, 'Ull'), (9041, 904, 'Øko'), (9042, 904, 'Fairtrade'), (9051, 905, 'Vinter');
            insert into AttributtGruppe (Agr_ID, Agr_Navn) values (90, 'Klær');
            insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id, Agm_Type, Agm_Paakrevd) values
              (90, 901, 0, 1), (90, 902, 1, 0), (90, 903, 2, 0), (90, 904, null, 0);
            insert into Produkt (P_Id, P_Navn, P_Agr_Id) values ('P1', 'Genser', 90);
            insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('AT1', 'Genser rød M', 'P1'), ('AT2', 'Genser blå M', 'P1'),
              ('AT3', 'Genser blå L', 'P1');
            insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values
              (1, 'AT1', 9011), (2, 'AT1', 9021), (3, 'AT1', 9041), (4, 'AT1', 9042), (5, 'AT1', 9051),
              (6, 'AT2', 9012), (7, 'AT2', 9021), (8, 'AT3', 9012), (9, 'AT3', 9022), (10, 'AT3', 9032);)"));
    }
    // Returns an article's stored values as one sorted string, so a test can compare them at a
    // glance. A decimal follows its value after an equals sign: 9031 with 2.5 reads "9031=2.5".
    // Without a decimal the concatenation is null and coalesce turns it into nothing. An article
    // without values gives an empty string.
    QString Values(const char* va)
    {
        return Value(QStringLiteral("select string_agg(Vat_Av_ID::text || coalesce('=' || Vat_DesimaltallVerdi, ''), ',' "
                                    "order by Vat_Av_ID) from VareAttributt where Vat_Va_Id = :V"),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}})
            .toString();
    }
    // Brings up the article and turns to its attribute page, as a user would. The check on the
    // form is an EXPECT because the ASSERT macros can only be used in functions that return void.
    TfraVareAttributt* ShowAttributePage(const QString& vaId)
    {
        TVareForm* form = LocateArticle(vaId);
        EXPECT_TRUE(form);
        auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
        bottom->setCurrentWidget(Child<QWidget>(form, "tsAttributter"));
        return Child<TfraVareAttributt>(form, "fraVareAttributt");
    }
    // Shows a window that is not modal and gives it the focus, as a user's window has.
    static void ShowActive(QWidget* window)
    {
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // Sets a field of the row of an attribute in the dialog's list.
    static void SetRow(TfrmAttributtEndringDlg* dlg, int attribute, const char* field, const QVariant& value)
    {
        TDataSet* m = Child<TGridView>(dlg, "viewAttributt")->DataSet();
        ASSERT_TRUE(m->Locate(QStringLiteral("A_Id"), attribute)) << attribute;
        m->Edit();
        m->FieldByName(QString::fromLatin1(field))->SetValue(value);
        m->Post();
    }
};

TEST_F(ArticlePagesTest, TheAttributePageListsTheValuesOfTheGroupAndOutsideIt)
{
    TfraVareAttributt* frame = ShowAttributePage(QStringLiteral("AT1"));
    ASSERT_TRUE(frame);
    TGridView* view = Child<TGridView>(frame, "viewVareAttributt");
    // Group 90 has four members, 901 to 904, and each has its row whether the article has a value
    // or not. 905 belongs to no group here and must not be counted.
    ASSERT_EQ(view->RecordCount(), 4);
    QHash<QString, QString> shown;
    for (int r = 0; r < view->RecordCount(); ++r)
        shown.insert(view->RecordValue(r, view->ColumnByFieldName(QStringLiteral("A_Navn"))).toString(),
                     view->RecordValue(r, view->ColumnByFieldName(QStringLiteral("Av_Navn"))).toString());
    EXPECT_EQ(shown.value(QStringLiteral("Farge")), QStringLiteral("Rød"));
    EXPECT_EQ(shown.value(QStringLiteral("Materiale")), QString());
    EXPECT_EQ(shown.value(QStringLiteral("Merker")), QString()) << "two values: the row shows none";

    TDataSet* list = view->DataSet();
    // The detail view shows the values of the row the list stands on, so the test moves the list
    // first: Merker has 9041 and 9042, Farge just 9011.
    ASSERT_TRUE(list->Locate(QStringLiteral("A_Navn"), QStringLiteral("Merker")));
    TGridView* detail = Child<TGridView>(frame, "viewVareAttributtDetail");
    EXPECT_TRUE(detail->Grid()->isVisibleTo(frame));
    EXPECT_EQ(detail->RecordCount(), 2) << "both values under the attribute";
    ASSERT_TRUE(list->Locate(QStringLiteral("A_Navn"), QStringLiteral("Farge")));
    EXPECT_FALSE(detail->Grid()->isVisibleTo(frame)) << "one value: nothing to expand";

    auto* grid = Child<TGrid>(frame, "grVareAttributt");
    EXPECT_TRUE(grid->LevelTabs()->isVisibleTo(frame)) << "a value outside the group shows the second level";
    TGridView* outside = Child<TGridView>(frame, "viewUtenforAttributtGruppe");
    ASSERT_EQ(outside->RecordCount(), 1);
    (*Boxes)->Answers = {TModalResult::mrYes};
    // Value 9051 of attribute 905 is the one outside the group. When it is gone the second level
    // has nothing to show, and the level tabs must disappear with it.
    Child<QAction>(frame, "actiSlettUtenfor")->trigger();
    EXPECT_EQ(Values("AT1"), QStringLiteral("9011,9021,9041,9042")) << "only the value outside the group went";
    EXPECT_FALSE(grid->LevelTabs()->isVisibleTo(frame));
}

// "Lagre og lukk" with the article's values changed in the dialog: refusals leave the
// database as it was; a save writes the article or, for all variants, the descriptive values.
TEST_F(ArticlePagesTest, SavingTheAttributeValuesOfAnArticle)
{
    // One attempt to save. A null error means the save must succeed; otherwise it is the text a
    // message box must contain. A null at2 or at3 means that variant is not compared.
    struct Case {
        const char* name;
        std::function<void(TfrmAttributtEndringDlg*)> edit;
        const char* error;
        const char* at1, *at2, *at3;
    } cases[] = {
        {"the colour and size of another variant",
         [](TfrmAttributtEndringDlg* d) { SetRow(d, 901, "Av_Id", 9012); },
         "Denne størrelsen/fargen er allerede brukt på AT2 - Genser blå M", "9011,9021,9041,9042,9051", nullptr, nullptr},
        {"a required attribute left empty",
         [](TfrmAttributtEndringDlg* d) { SetRow(d, 901, "Av_Id", QVariant()); },
         "Du må velge en verdi for hver attributt som er påkrevd", "9011,9021,9041,9042,9051", nullptr, nullptr},
        {"a decimal that is no number",
         [](TfrmAttributtEndringDlg* d) { SetRow(d, 903, "Vat_DesimaltallVerdi", QStringLiteral("to")); },
         "to er ikke et gyldig desimaltall.", "9011,9021,9041,9042,9051", nullptr, nullptr},
        {"a free pair, a material with a comma decimal, one tag taken off",
         [](TfrmAttributtEndringDlg* d) {
             // Size L with AT1's red gives the pair 9011 and 9022. The other variants hold 9012
             // with 9021 and 9012 with 9022, so this pair is free. The first case fails because
             // blue with AT1's M is exactly AT2's pair.
             SetRow(d, 902, "Av_Id", 9022);
             SetRow(d, 903, "Av_Id", 9031);
             // Typed with the comma of Norwegian, stored as a number: the expected string for AT1
             // has "9031=2.5".
             SetRow(d, 903, "Vat_DesimaltallVerdi", QStringLiteral("2,5"));
             // The list of several values belongs to the attribute in focus, so the dialog must
             // stand on 904 before tag 9042 can be found and deleted. What is left of the tags is
             // 9041.
             ASSERT_TRUE(Child<TGridView>(d, "viewAttributt")->DataSet()->Locate(QStringLiteral("A_Id"), 904));
             TDataSet* multi = Child<TGridView>(d, "viewMulti")->DataSet();
             ASSERT_TRUE(multi->Locate(QStringLiteral("Vat_Av_Id"), 9042));
             Child<QPushButton>(d, "btnDelete")->click();
         },
         nullptr, "9011,9022,9031=2.5,9041,9051", "9012,9021", "9012,9022,9032"},
        {"a descriptive value for every variant",
         [](TfrmAttributtEndringDlg* d) {
             // With the box ticked the material and the tags go to every variant, while colour and
             // size stay each variant's own. AT3 goes from 9012,9022,9032 to
             // 9012,9022,9031,9041,9042: wool gives way to cotton and the two tags come along.
             // AT1's 9051 lies outside the group and is not copied.
             SetRow(d, 903, "Av_Id", 9031);
             Child<QCheckBox>(d, "cbApplyToAll")->setChecked(true);
         },
         nullptr, "9011,9021,9031,9041,9042,9051", "9012,9021,9031,9041,9042", "9012,9022,9031,9041,9042"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfraVareAttributt* frame = ShowAttributePage(QStringLiteral("AT1"));
        ASSERT_TRUE(frame);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {TModalResult::mrYes};
        bool saved = false;
        // Set up before the dialog is opened, because the call that opens it does not return until
        // the dialog is closed; the handler does the user's part in between.
        WhenModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<TfrmAttributtEndringDlg*>(modal);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Redigering av attributter"));
            EXPECT_TRUE(Child<QGroupBox>(dlg, "gbUtenforAttributtGruppe")->isVisibleTo(dlg));
            c.edit(dlg);
            Child<QPushButton>(dlg, "OKBtn")->click();
            // After OK the result is still mrNone when the save was refused and the dialog stays
            // open. It must then be cancelled here, or the call that opened it would never return.
            if (dlg->ModalResult() == TModalResult::mrNone)
                Child<QPushButton>(dlg, "btnCancel")->click();
        });
        saved = frame->btnAttributtEndringClick();
        // The click handler reports whether something was saved, which must agree with the case:
        // true exactly when no error is expected.
        EXPECT_EQ(saved, c.error == nullptr);
        const QString boxes = (*Boxes)->Texts().join(QLatin1Char('|'));
        if (c.error) {
            EXPECT_TRUE(boxes.contains(QString::fromUtf8(c.error))) << boxes.toStdString();
        } else {
            EXPECT_FALSE(Value(QStringLiteral("select Va_UpdBruker from Vare where Va_ID = 'AT1'")).isNull())
                << "the article is stamped as changed";
        }
        // Compared for refused saves too. There the string is the article's starting set, so a
        // value written before the refusal would show.
        EXPECT_EQ(Values("AT1"), QString::fromLatin1(c.at1));
        if (c.at2) {
            EXPECT_EQ(Values("AT2"), QString::fromLatin1(c.at2));
        }
        if (c.at3) {
            EXPECT_EQ(Values("AT3"), QString::fromLatin1(c.at3));
        }
        CloseWindows();
        // The cases share one database, so the starting values are put back after each. The
        // underscore in the pattern stands for exactly one character and so covers AT1 to AT3.
        Sql(QStringLiteral("delete from VareAttributt where Vat_Va_Id like 'AT_';"
                           "insert into VareAttributt (Vat_Va_Id, Vat_Av_ID) values ('AT1', 9011), ('AT1', 9021), ('AT1', 9041),"
                           " ('AT1', 9042), ('AT1', 9051), ('AT2', 9012), ('AT2', 9021), ('AT3', 9012), ('AT3', 9022), ('AT3', 9032)"));
    }
}

// A colour row edited clears and locks "Endre alle varianter på dette produkt": colours never
// go to every variant.
TEST_F(ArticlePagesTest, EditingAColourLocksTheAllVariantsBox)
{
    TfrmAttributtEndringDlg dlg;
    // The dialog is driven here without being shown, so the test itself calls FormCreate and then
    // Load, in that order.
    dlg.FormCreate();
    dlg.Load(QStringLiteral("AT1"), QStringLiteral("AT1"), QStringLiteral("P1"));
    auto* all = Child<QCheckBox>(&dlg, "cbApplyToAll");
    // The box is ticked before any edit, so that the colour change has something to clear. The
    // material edit in between shows that a descriptive attribute leaves the box alone.
    all->setChecked(true);
    SetRow(&dlg, 903, "Av_Id", 9032);
    EXPECT_TRUE(all->isEnabled());
    SetRow(&dlg, 901, "Av_Id", 9012);
    EXPECT_FALSE(all->isEnabled());
    EXPECT_FALSE(all->isChecked());
}

// The values are written in one transaction: a statement refused half-way leaves the
// article's values as they were.
TEST_F(ArticlePagesTest, AFailedAttributeSaveChangesNothing)
{
    // The trigger refuses value 9041 and lets others pass, so the failure comes from one
    // particular insert and not from the save as a whole. Being an ordinary function in spite of
    // its name, it has to be dropped again below.
    Sql(QStringLiteral("create function pg_temp_refuse() returns trigger language plpgsql as $$ begin "
                       "if new.Vat_Av_ID = 9041 then raise exception 'nektet'; end if; return new; end $$;"
                       "create trigger VareAttributt_Refuse before insert on VareAttributt for each row execute function pg_temp_refuse()"));
    QList<TAttributtRad> rows = {{.A_Id = 901, .Av_Id = 9011, .Agm_Type = 0}, {.A_Id = 903, .Av_Id = 9031, .Agm_Type = 2}};
    // The value of an attribute that allows several travels in this second list, tied by A_Id to
    // the row for 904 that is marked FlereVerdier.
    QList<TAttributtMultiRad> multi = {{.A_Id = 904, .Av_Id = 9041}};
    rows.append({.A_Id = 904, .FlereVerdier = true});
    EXPECT_THROW(LagreVareAttributter(ostrel::db::kMainConnection, QStringLiteral("AT1"), QStringLiteral("P1"), rows, multi, false),
                 std::exception);
    Sql(QStringLiteral("drop trigger VareAttributt_Refuse on VareAttributt; drop function pg_temp_refuse()"));
    // The old set must be back complete: the new 9031 is absent, and 9021 and 9042, which were not
    // in the lists handed over, are still there.
    EXPECT_EQ(Values("AT1"), QStringLiteral("9011,9021,9041,9042,9051"));
}

// Plain functions on rows built in memory, so this runs without the fixture, its database or a
// window.
TEST(VareAttributterRules, RequiredAndPairs)
{
    const struct {
        const char* name;
        QList<TAttributtRad> rows;
        QList<TAttributtMultiRad> multi;
        bool missing;
        // Colour first, then size. -1 means there is no such row at all, while a colour row
        // without a value gives 0, as the second case shows with 0 and -1.
        std::pair<int, int> pair;
    } cases[] = {
        {"no group", {}, {}, false, {-1, -1}},
        {"required single without value", {{.A_Id = 1, .Paakrevd = true, .Agm_Type = 0}}, {}, true, {0, -1}},
        {"required single with value", {{.A_Id = 1, .Av_Id = 5, .Paakrevd = true, .Agm_Type = 0}, {.A_Id = 2, .Av_Id = 7, .Agm_Type = 1}},
         {}, false, {5, 7}},
        {"required several without any", {{.A_Id = 3, .Paakrevd = true, .FlereVerdier = true}}, {{.A_Id = 4, .Av_Id = 9}}, true, {-1, -1}},
        {"required several with one", {{.A_Id = 3, .Paakrevd = true, .FlereVerdier = true}}, {{.A_Id = 3, .Av_Id = 9}}, false, {-1, -1}},
        {"the last colour row counts", {{.A_Id = 1, .Av_Id = 5, .Agm_Type = 0}, {.A_Id = 2, .Av_Id = 6, .Agm_Type = 0}}, {}, false, {6, -1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A required attribute with several values is met by an entry in multi with the same A_Id.
        // The entry for attribute 4 does not help attribute 3, so that case counts as missing.
        EXPECT_EQ(PaakrevdUtenVerdi(c.rows, c.multi), c.missing);
        // When two rows are of the colour type the later one wins: values 5 and then 6 give 6.
        EXPECT_EQ(FargeOgStorrelse(c.rows), c.pair);
    }
    const struct {
        const char* text;
        QVariant value;
    } decimals[] = {{"2,5", 2.5}, {" 2.25 ", 2.25}, {"", QVariant()}, {"-1", -1.0}};
    // Comma and point are both accepted, blanks around the number are ignored and a minus sign is
    // allowed. An empty text is no error but a null value.
    for (const auto& d : decimals) {
        const QVariant v = DesimaltallAvTekst(QString::fromLatin1(d.text));
        EXPECT_EQ(v.isNull(), d.value.isNull()) << d.text;
        // A null variant converts to 0, so the number is compared only where one is expected; the
        // line above has already settled whether it is null.
        if (!d.value.isNull()) {
            EXPECT_DOUBLE_EQ(v.toDouble(), d.value.toDouble()) << d.text;
        }
    }
    EXPECT_THROW(DesimaltallAvTekst(QStringLiteral("1,2,3")), Exception);
}

// Sales of March in two concepts: a row per concept and a TOTALT row with their sums and
// its own ratio; a department without concept is not shown; without concepts a row per month.
// Sums and ratios are exact: 0.1 + 0.2 is 0.3 (its ratio 10, not 9.999...) and a ratio of 2.675 %
// shows as 2,68 (in floating point 2.67499... showed as 2,67).
TEST(VareStatistikkRules, FillingTheMonths)
{
    // Builds one row of sales as the query would deliver it, filled for the first of the years
    // only. PK is the concept's name followed directly by the month number, or the number alone
    // without a concept. The amounts are parsed from text, so 0.1 never passes through floating
    // point.
    const auto row = [](const char* pk, const char* oms, const char* db, const char* ant) {
        TStatistikkRad r;
        r.PK = QString::fromUtf8(pk);
        r.Oms[0] = TCurrency::Parse(QString::fromLatin1(oms));
        r.Db[0] = TCurrency::Parse(QString::fromLatin1(db));
        r.Ant[0] = TCurrency::Parse(QString::fromLatin1(ant));
        return r;
    };
    // The first name ends in a blank, yet the keys below read "Kjede A3": the blank must not get
    // into the key, or the sales would not find their row. Two concepts and TOTALT with twelve
    // months each give the 36 rows.
    QList<TStatistikkRad> rows = StatistikkSkjelett({{1, QStringLiteral("Kjede A ")}, {2, QStringLiteral("Kjede B")}});
    ASSERT_EQ(rows.size(), 36);
    // The row with key "3" has no concept. It matches no row of the skeleton and must not reach
    // the total either: TOTALT3 is 100 + 300 = 400, not 1400.
    FyllStatistikk(rows,
                   {row("Kjede A3", "100", "40", "2"), row("Kjede B3", "300", "60", "4"), row("3", "1000", "1000", "10"),
                    row("Kjede A5", "0.1", "0.01", "0.1"), row("Kjede B5", "0.2", "0.02", "0.2")},
                   true);
    // Returns a copy. For an unknown key it records a failure and hands back an empty row, because
    // a lambda with a return value cannot use ASSERT.
    const auto find = [&rows](const QString& pk) {
        for (const TStatistikkRad& r : rows)
            if (r.PK == pk)
                return r;
        ADD_FAILURE() << pk.toStdString();
        return TStatistikkRad();
    };
    // The ratio of a total is worked out from the summed amounts: (40 + 60) / 400 gives 25, where
    // the average of the two concepts' 40 and 20 would give 30. A month without sales has the
    // ratio 0, not an empty one.
    const struct {
        const char* pk;
        const char* oms;
        const char* ant;
        const char* dg; // null: none
    } cases[] = {{"Kjede A3", "100", "2", "40"},  {"Kjede B3", "300", "4", "20"}, {"TOTALT3", "400", "6", "25"},
                 {"TOTALT4", "0", "0", "0"},      {"Kjede A4", "0", "0", "0"},    {"TOTALT5", "0.3", "0.3", "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pk);
        const TStatistikkRad r = find(QString::fromLatin1(c.pk));
        EXPECT_EQ(r.Oms[0].ToPlainString(), QLatin1String(c.oms));
        EXPECT_EQ(r.Ant[0].ToPlainString(), QLatin1String(c.ant));
        // Must stop the test when the ratio is empty, because the next line dereferences it.
        ASSERT_TRUE(r.Dg[0].has_value());
        EXPECT_EQ(r.Dg[0]->ToPlainString(), QLatin1String(c.dg));
        EXPECT_EQ(r.Oms[1], TCurrency()) << "other years stay empty";
    }
    // Without concepts there is one row per month in calendar order, so index 2 is March. The
    // ratio is 5 of 50, which is 10 percent.
    QList<TStatistikkRad> plain = StatistikkSkjelett({});
    ASSERT_EQ(plain.size(), 12);
    FyllStatistikk(plain, {row("3", "50", "5", "1")}, false);
    EXPECT_EQ(plain[2].Oms[0], TCurrency(50));
    EXPECT_EQ(plain[2].Dg[0], TCurrency(10));
    // In the footer a turnover of zero gives the text N/A, unlike the rows of the table, where the
    // ratio is 0.
    EXPECT_EQ(FooterDekningsgrad(TCurrency(5), TCurrency()), QStringLiteral("N/A"));
    EXPECT_EQ(FooterDekningsgrad(TCurrency::Parse(QStringLiteral("2.675")), TCurrency(100)), QStringLiteral("2,68"));
}

// The statistics page of an article and, on the product page, of its product: the chosen
// year and the four before it, sums per concept and month with the totals, and the chart.
TEST_F(ArticlePagesTest, TheStatisticsPageShowsTheMonthsOfFiveYears)
{
    // Month names in Norwegian on a machine set up otherwise too.
    const QLocale saved;
    // An English default makes the Norwegian month names below a real check. The guard puts the
    // saved locale back even when an ASSERT leaves the test early, so later tests are not
    // affected.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    // Taken from the clock because the page opens on the current year; the sales are inserted
    // relative to it, so the test holds in any year.
    const int year = QDate::currentDate().year();
    // The shop's own concepts are removed so that just the two new ones and TOTALT make up the
    // rows. The sale five years back, with quantity 70, lies one year outside the page; the one
    // four years back, with 7, is the oldest that belongs.
    Sql(QStringLiteral(R"(
        delete from ButikKonsept;
        insert into ButikKonsept (Buk_Id, Buk_Navn, Buk_Sortering) values (91, 'Kjede A', 1), (92, 'Kjede B', 2);
        insert into Kunde (Ku_ID, Ku_Adresse1) values (991001, 'Avd A'), (991002, 'Avd B'), (991003, 'Avd uten');
        insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Buk_Id) values (991001, 971, 91), (991002, 972, 92), (991003, 973, null);
        insert into Varestatistikk2 (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd, V2_OmsEksMva, V2_Dekningsbidrag, V2_Antall) values
          ('AT1', 991001, :Y, 3, 100, 40, 2), ('AT1', 991002, :Y, 3, 300, 60, 4), ('AT1', 991003, :Y, 3, 999, 9, 9),
          ('AT2', 991001, :Y, 3, 50, 10, 1), ('AT1', 991001, :Y - 4, 3, 10, 1, 7), ('AT1', 991001, :Y - 5, 3, 10, 1, 70);)"),
        {{QStringLiteral("Y"), year}});
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    bottom->setCurrentWidget(Child<QWidget>(form, "StatistikkTabSheet"));
    auto* frame = Child<TfraVareStatistikk>(form, "fraVareStatistikk");
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->KonsepterIBruk());
    TGridView* view = Child<TGridView>(frame, "viewStatistikk");
    // The number in a column's name counts back from the chosen year: ant1 is that year and ant5
    // the one four years earlier.
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("ant1"))->Band(), QStringLiteral("År %1").arg(year));
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("ant5"))->Band(), QStringLiteral("År %1").arg(year - 4));
    EXPECT_FALSE(view->ColumnByFieldName(QStringLiteral("dg1"))->Visible()) << "the ratio is off at first";
    TDataSet* mem = view->DataSet();
    // Moves the data set to the row of the key and reads the field there. It reads what the data
    // set holds at the time of the call, so the same lambda serves again after the switch to the
    // product.
    const auto value = [mem](const char* pk, const char* field) {
        EXPECT_TRUE(mem->Locate(QStringLiteral("PK"), QString::fromLatin1(pk))) << pk;
        return mem->FieldByName(QString::fromLatin1(field))->AsFloat();
    };
    EXPECT_EQ(value("Kjede A3", "oms1"), 100);
    EXPECT_EQ(value("TOTALT3", "oms1"), 400) << "the department without concept is left out";
    // 40 + 60 of 400 is 25 percent. The column is hidden at first, but its value is filled all the
    // same.
    EXPECT_EQ(value("TOTALT3", "dg1"), 25);
    EXPECT_EQ(value("Kjede A3", "ant5"), 7);
    // A concept without sales in April still has its row, with zeros.
    EXPECT_EQ(value("Kjede A4", "oms1"), 0);
    const struct {
        const char* pk;
        const char* month;
    } months[] = {{"Kjede A3", "mar."}, {"TOTALT5", "mai"}, {"Kjede B12", "des."}};
    // The second and third rows had no sales, so their month name cannot come from the sales data.
    // The names must be Norwegian in spite of the English default locale.
    for (const auto& m : months) {
        ASSERT_TRUE(mem->Locate(QStringLiteral("PK"), QString::fromLatin1(m.pk))) << m.pk;
        EXPECT_EQ(mem->FieldByName(QStringLiteral("mnd"))->AsString(), QString::fromUtf8(m.month));
    }

    // The chart of one concept: the quantities of its months per year.
    auto* pages = Child<QTabWidget>(frame, "pcStatistikk");
    pages->setCurrentWidget(Child<QWidget>(frame, "tsGrafikk"));
    auto* chooser = Child<QComboBox>(frame, "cbButikkonsept");
    // The chart draws one concept at a time. The total is chosen here so that its March can be
    // checked against two concepts at once.
    chooser->setCurrentText(QStringLiteral("TOTALT"));
    auto* chartView = qobject_cast<QChartView*>(Child<ostrel::ui::TBarChart>(frame, "chvStatistikk")->View());
    ASSERT_TRUE(chartView); // the chart module's, drawn by Qt Charts
    auto* chart = chartView->chart();
    ASSERT_EQ(chart->series().size(), 1);
    const auto sets = static_cast<QBarSeries*>(chart->series().first())->barSets();
    // One bar set per year with the chosen year first, and twelve bars in each. Index 2 is March,
    // where the quantities 2 and 4 give 6; the 9 of the department without concept is left out
    // here too.
    ASSERT_EQ(sets.size(), 5);
    EXPECT_EQ(sets[0]->label(), QString::number(year));
    ASSERT_EQ(sets[0]->count(), 12);
    EXPECT_EQ(sets[0]->at(2), 6);
    auto* axis = qobject_cast<QBarCategoryAxis*>(chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->categories().value(2), QStringLiteral("mar."));
    pages->setCurrentWidget(Child<QWidget>(frame, "tsStatistikk"));

    // The product: every variant's sales.
    Child<QTabWidget>(form, "cxpcVareTop")->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    // The same frame serves both pages: turning to the product page switches it over and the same
    // data set is filled again. AT1's 100 and AT2's 50 in Kjede A then give 150.
    EXPECT_TRUE(frame->ProduktMode);
    EXPECT_EQ(value("Kjede A3", "oms1"), 150);

    // A year later than this one cannot be chosen.
    auto* yearBox = Child<QSpinBox>(frame, "seAar");
    // The spin box holds the value to its maximum, so asking for next year leaves this year
    // standing.
    yearBox->setValue(year + 1);
    EXPECT_EQ(yearBox->value(), year);
}

// The statistics in a window of their own: the article's months without moving the focus, the
// choices hidden on request, and the owner told when the window closes, which frees it.
TEST_F(ArticlePagesTest, TheStatisticsWindowShowsAnArticleAndTellsItsOwnerWhenClosed)
{
    const int year = QDate::currentDate().year();
    // With no concepts in the shop the rows are keyed by the month number alone, which is why May
    // is looked up as "5" below. The sale is booked on the lowest internal customer the shop
    // already has.
    Sql(QStringLiteral("delete from ButikKonsept;"
                       "insert into Varestatistikk2 (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd, V2_OmsEksMva, V2_Dekningsbidrag, V2_Antall)"
                       " values ('AT1', (select min(Ik_Ku_ID) from Internkunde), :Y, 5, 200, 50, 3)"),
        {{QStringLiteral("Y"), year}});
    // The window frees itself when closed, so the test must not own it. A QPointer turns null by
    // itself when the object goes, which the last check relies on.
    QPointer<TfrmBestillingStatistikk> window = CreateForm<TfrmBestillingStatistikk>();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Statistikk"));
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    // The choices are set before the article is loaded, so the first reading already follows them.
    window->SetKunButikksalg(true);
    window->HideUpperPanel();
    window->show();
    window->Execute(QStringLiteral("AT1"));
    EXPECT_TRUE(window->fraVareStatistikk->KunButikksalg);
    EXPECT_FALSE(Child<QGroupBox>(window, "gbVareStatistikk")->isVisible());
    EXPECT_EQ(window->fraVareStatistikk->CurrentVa_ID(), QStringLiteral("AT1"));
    TDataSet* mem = window->fraVareStatistikk->memStatistikk;
    ASSERT_TRUE(mem->Locate(QStringLiteral("PK"), QStringLiteral("5")));
    EXPECT_EQ(mem->FieldByName(QStringLiteral("ant1"))->AsFloat(), 3);
    // 50 of 200 is 25 percent.
    EXPECT_EQ(mem->FieldByName(QStringLiteral("dg1"))->AsFloat(), 25);
    TfrmBestillingStatistikk* told = nullptr;
    QObject::connect(window, &TfrmBestillingStatistikk::OnCloseWindow, [&told](TfrmBestillingStatistikk* w) { told = w; });
    // The plain address is kept for the comparison because the QPointer may be null by then. It is
    // compared but never followed, so it does no harm that the window is gone.
    TfrmBestillingStatistikk* shown = window;
    window->close();
    EXPECT_EQ(told, shown);
    Settle();
    EXPECT_TRUE(window.isNull()) << "the closed window is freed";
}

// The producer page: the purchase orders of the article, newest first, with their producer and
// supplier; a line status without a name reads "Ukjent".
TEST_F(ArticlePagesTest, TheProducerPageListsThePurchaseOrdersOfTheArticle)
{
    // The newer order has no producer and the older one has. The line of AT2 on the newer order
    // must not appear, so two rows are expected for AT1.
    Sql(QStringLiteral(R"(
        insert into Leverandor (Le_ID, Le_Navn) values (99001, 'Produsent AS'), (99002, 'Grossist AS');
        insert into Bestilling (Be_ID, Be_Dato, Be_Le_ID, Be_Produsent_Le_ID) values
          (98001, '2026-01-10', 99002, 99001), (98002, '2026-03-01', 99002, null);
        insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Status, Bl_ForventetInnDato) values
          (97001, 98001, 'AT1', 0, '2026-02-01'), (97002, 98002, 'AT1', 3, null), (97003, 98002, 'AT2', 1, null);)"));
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    Child<QTabWidget>(form, "BottomPageControl")->setCurrentWidget(Child<QWidget>(form, "tsProdusent"));
    auto* frame = Child<TfraProdusent>(form, "fraProdusent");
    ASSERT_TRUE(frame);
    TGridView* view = Child<TGridView>(frame, "viewProdusent");
    ASSERT_EQ(view->RecordCount(), 2);
    const auto cell = [view](int row, const char* field) {
        return view->RecordValue(row, view->ColumnByFieldName(QString::fromLatin1(field)));
    };
    const struct {
        int row;
        int order;
        const char* producer;
        const char* status;
    } rows[] = {{0, 98002, "", "Levert"}, {1, 98001, "Produsent AS", "Ukjent"}};
    // Order 98002 from March stands before 98001 from January. Its missing producer reads as empty
    // text and does not drop the order from the list. Status 3 has the name "Levert", status 0 has
    // none.
    for (const auto& r : rows) {
        SCOPED_TRACE(r.order);
        EXPECT_EQ(cell(r.row, "Be_ID").toInt(), r.order);
        EXPECT_EQ(cell(r.row, "ProdNavn").toString(), QString::fromLatin1(r.producer));
        EXPECT_EQ(cell(r.row, "LevNavn").toString(), QStringLiteral("Grossist AS"));
        EXPECT_EQ(cell(r.row, "Bl_Status").toString(), QString::fromLatin1(r.status));
    }
    // The same frame is given an article without order lines, and the rows of the former article
    // must go.
    frame->Execute(QStringLiteral("AT3"));
    EXPECT_EQ(view->RecordCount(), 0) << "an article never ordered";
}

// The delete dialog as a plain user: queued for the night, deleted at once with every row that
// refers to the article, refused by the installation's check, and a failure that leaves all.
TEST_F(ArticlePagesTest, DeletingAnArticle)
{
    // Gives AT2 two more references besides its attribute values: a price, and the place as
    // standard variant of its product. Deleting must deal with both.
    Sql(QStringLiteral(R"(
        insert into Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen) values ('AT2', 1, 99);
        update Produkt set P_Default_Va_Id = 'AT2' where P_Id = 'P1';)"));
    // The order of the cases matters. The first three must leave AT2 in place for the next one,
    // and the one that really deletes it comes last.
    struct Case {
        const char* name;
        bool night;
        const char* setup;
        const char* teardown;
        const char* box;
        bool gone;
        const char* logDeleted; // "null", "set" or "none"
    } cases[] = {
        {"queued for the night", true, "", "", "Vare er satt til sletting", false, "null"},
        {"refused by the check", false,
         "create function dbo.SlettVareSjekk(p citext) returns text language sql as $$ select 'Varen har åpne ordrer' $$;"
         "grant execute on function dbo.SlettVareSjekk(citext) to public",
         "drop function dbo.SlettVareSjekk(citext)", "Varen har åpne ordrer", false, "none"},
        {"a failure deletes nothing", false,
         "create function dbo.pg_refuse_price() returns trigger language plpgsql as $$ begin raise exception 'prisen er låst'; end $$;"
         "create trigger Pris_Refuse before delete on Pris for each row execute function dbo.pg_refuse_price()",
         "drop trigger Pris_Refuse on Pris; drop function dbo.pg_refuse_price()",
         "En feil oppstod under sletting. Ingen data er slettet.\n", false, "none"},
        {"deleted at once", false, "", "", "Varen er slettet.", true, "set"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty text means there is nothing to set up, so the first character is enough to
        // decide.
        if (*c.setup)
            Sql(QString::fromUtf8(c.setup));
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers.clear();
        (*Boxes)->DefaultAnswer = TModalResult::mrYes;
        std::unique_ptr<TSlettvareForm> dlg(CreateForm<TSlettvareForm>());
        ShowActive(dlg.get());
        Type(Child<QLineEdit>(dlg.get(), "VarenrEdit"), QStringLiteral("AT2"));
        // The name appears as soon as the number is typed, which shows that the dialog found the
        // article before anything is confirmed.
        EXPECT_EQ(Child<QLabel>(dlg.get(), "VarenavnLabel")->text(), QStringLiteral("Genser blå M"));
        Child<QCheckBox>(dlg.get(), "cbSlettNesteNatt")->setChecked(c.night);
        Child<QPushButton>(dlg.get(), "OKBtn")->click();
        const QString boxes = (*Boxes)->Texts().join(QLatin1Char('|'));
        EXPECT_TRUE(boxes.contains(QString::fromUtf8(c.box))) << boxes.toStdString();
        // This case is recognised by its name, so the text here must be kept the same as in the
        // table above.
        if (QString::fromLatin1(c.name) == QLatin1String("refused by the check")) {
            EXPECT_EQ((*Boxes)->Texts().size(), 1) << "nothing asked after the veto";
        }
        const bool exists = Value(QStringLiteral("select count(*) from Vare where Va_ID = 'AT2'")).toInt() == 1;
        // In the case of the failing price trigger the article, its price and its two attribute
        // values must all remain, so rows removed before the failure have to come back. After a
        // real deletion all three counts are zero.
        EXPECT_EQ(exists, !c.gone);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Pris where Ps_Va_ID = 'AT2'")).toInt(), c.gone ? 0 : 1);
        EXPECT_EQ(Value(QStringLiteral("select count(*) from VareAttributt where Vat_Va_Id = 'AT2'")).toInt(), c.gone ? 0 : 2);
        // Turns the deletion list into one of three words. No row for the article makes max() null
        // and gives "none"; a row without a deletion time gives "null", still waiting; a row with
        // one gives "set".
        const QVariant logged = Value(QStringLiteral("select coalesce(max(case when Vts_SlettetDatoTid is null then 'null' else 'set' end), 'none') "
                                                     "from VarerTilSletting where Vts_Va_Id = 'AT2'"));
        EXPECT_EQ(logged.toString(), QString::fromLatin1(c.logDeleted));
        if (c.gone) {
            // The product points at the deleted variant as its standard. That reference is
            // emptied, while the product itself is kept.
            EXPECT_TRUE(Value(QStringLiteral("select P_Default_Va_Id from Produkt where P_Id = 'P1'")).isNull())
                << "the product stays without its standard variant";
        }
        // "Ikke slett": a queued article comes off the list; a deleted one is refused.
        if (QString::fromLatin1(c.logDeleted) != QLatin1String("none")) {
            (*Boxes)->Shown.clear();
            // Also clears up for the cases that follow: taking the queued article off the list is
            // what lets the next case find "none" there.
            Child<QPushButton>(dlg.get(), "btnShowLog")->click();
            TGridView* log = Child<TGridView>(dlg.get(), "viewLogg");
            ASSERT_TRUE(log->DataSet()->Locate(QStringLiteral("Vts_Va_Id"), QStringLiteral("AT2")));
            Child<QPushButton>(dlg.get(), "sBtnOpphevSletting")->click();
            const int left = Value(QStringLiteral("select count(*) from VarerTilSletting where Vts_Va_Id = 'AT2'")).toInt();
            // For an article already deleted the entry stays as the record of it, and the user is
            // told so; an entry that is still waiting is removed.
            if (c.gone) {
                EXPECT_EQ(left, 1);
                EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Denne varen er allerede slettet")));
            } else {
                EXPECT_EQ(left, 0);
            }
        }
        if (*c.teardown)
            Sql(QString::fromUtf8(c.teardown));
    }
}

// "Er utgått" marks the article discontinued; the number reaches the server as a value, so a
// quote in it changes nothing else.
TEST_F(ArticlePagesTest, MarkingAnArticleAsDiscontinued)
{
    // Every article is first set to not discontinued, so the list read at the end holds just what
    // the button marked. The doubled quote is SQL's way of writing the number Q'1.
    Sql(QStringLiteral("insert into Vare (Va_ID, Va_Navn) values ('Q''1', 'Sitat'); update Vare set Va_Utgaatt = 0"));
    std::unique_ptr<TSlettvareForm> dlg(CreateForm<TSlettvareForm>());
    ShowActive(dlg.get());
    auto* button = Child<QPushButton>(dlg.get(), "btnIkkeAktiv");
    Type(Child<QLineEdit>(dlg.get(), "VarenrEdit"), QStringLiteral("FINNES-IKKE"));
    // With an unknown number neither deleting nor marking may be possible, so both buttons must be
    // off.
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(Child<QPushButton>(dlg.get(), "OKBtn")->isEnabled());
    Type(Child<QLineEdit>(dlg.get(), "VarenrEdit"), QStringLiteral("Q'1"));
    ASSERT_TRUE(button->isEnabled());
    (*Boxes)->Answers = {TModalResult::mrYes};
    button->click();
    EXPECT_TRUE((*Boxes)->Texts().contains(QStringLiteral("Varen er satt markert som utgått")));
    // Exactly one number is expected. Another one beside it would show that the update reached
    // more than the article typed.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Va_ID, ',') from Vare where Va_Utgaatt <> 0")).toString(), QStringLiteral("Q'1"));
}

// "Funksjoner" → "Fjern distribusjonsregler (faktorer) for denne vare": nothing to remove is
// said; the question counts the rules; only this article's rules go.
TEST_F(ArticlePagesTest, RemovingTheDistributionRulesOfAnArticle)
{
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    auto* remove = Child<QAction>(form, "btnFjernDistribusjonsregler");
    // Counts an article's rules straight from the database, so the result does not depend on what
    // the window shows.
    const auto rules = [this](const char* va) {
        return Value(QStringLiteral("select count(*) from Distribusjonsregel where Dr_Va_Id = :V"), {{QStringLiteral("V"), QString::fromLatin1(va)}})
            .toInt();
    };
    (*Boxes)->Shown.clear();
    remove->trigger();
    // The whole list of boxes is compared: with no rules there is the message and no question
    // before or after it.
    EXPECT_EQ((*Boxes)->Texts(), QStringList{QStringLiteral("Det er ingen distribusjonsregler på denne varen.")});

    // AT2 shares department 1 with AT1, so a removal that went by department would take its rule
    // as well.
    Sql(QStringLiteral("insert into Distribusjonsregel (Dr_Ik_Ku_Id, Dr_Va_Id, Dr_Faktor) values (1, 'AT1', 1), (2, 'AT1', 1), (3, 'AT1', 2), (1, 'AT2', 1)"));
    const struct {
        TModalResult answer;
        int left;
    } cases[] = {{TModalResult::mrNo, 3}, {TModalResult::mrYes, 0}};
    // No comes first and must leave the three rules, which is why the second question can name the
    // number 3 again.
    for (const auto& c : cases) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.answer};
        remove->trigger();
        EXPECT_EQ((*Boxes)->Texts().value(0), QStringLiteral("Er du sikker på at du vil fjerne alle (3) distribusjonsregler for denne varen?"));
        EXPECT_EQ(rules("AT1"), c.left);
        EXPECT_EQ(rules("AT2"), 1);
    }
}

// The commands that open windows not part of this program are hidden; the export mark stamps
// the article.
TEST_F(ArticlePagesTest, TheArticleCommandsOfTheWindow)
{
    // Emptied before the window reads the article, so a date found at the end can only have been
    // set during the test.
    Sql(QStringLiteral("update Vare set Va_UpdDato = null where Va_ID = 'AT1'"));
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    auto* menu = Child<QMenu>(form, "dxsiFunksjoner");
    // The signal a menu sends just before it opens, sent by hand so that the visibility of the
    // actions can be checked without a popup on the screen.
    emit menu->aboutToShow();
    EXPECT_FALSE(Child<QAction>(form, "dxBtnPrislapper")->isVisible()) << "no price-label window in this program";
    EXPECT_TRUE(Child<QAction>(form, "btnFjernDistribusjonsregler")->isVisible());
    EXPECT_FALSE(Child<QAction>(form, "Visleverandrer1")->isVisible()) << "no supplier window in this program";
    EXPECT_FALSE(Child<QAction>(form, "Visvaregrupper1")->isVisible()) << "the settings window is not registered here";
    Child<QPushButton>(form, "btnExportFlag")->click();
    EXPECT_FALSE(Value(QStringLiteral("select Va_UpdDato from Vare where Va_ID = 'AT1'")).isNull());
}

// "Slett katalog..." empties the catalogue page of every article, only after a Yes.
TEST_F(ArticlePagesTest, ClearingTheCataloguePagesOfAllArticles)
{
    Sql(QStringLiteral("update Vare set Va_Katalogside = 'K12' where Va_ID in ('AT1', 'AT2')"));
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    auto* button = Child<QPushButton>(form, "SpeedButton2");
    // Counts over every article and treats null and empty text alike as blank. The No case expects
    // 2, so no other article of the shop may carry a catalogue page.
    const auto pages = [this] { return Value(QStringLiteral("select count(*) from Vare where coalesce(Va_Katalogside, '') <> ''")).toInt(); };
    const struct {
        TModalResult answer;
        int left;
        QStringList shown;
    } cases[] = {{TModalResult::mrNo, 2, {QStringLiteral("Vil du sette katalogside til blank på alle varer?")}},
                 {TModalResult::mrYes, 0, {QStringLiteral("Vil du sette katalogside til blank på alle varer?"), QStringLiteral("Oppdatering fullført")}}};
    // No comes first, because after a Yes nothing would be left to show that a No changes nothing.
    // The lists of boxes are compared whole: the message of completion must not follow a No.
    for (const auto& c : cases) {
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.answer};
        button->click();
        EXPECT_EQ((*Boxes)->Texts(), c.shown);
        EXPECT_EQ(pages(), c.left);
    }
    EXPECT_TRUE(Child<QLineEdit>(form, "edtVa_Katalogside")->text().isEmpty()) << "the shown article is read again";
}

// The receipts and deliveries of an article: a receipt recorded both per line and by the
// warehouse system is listed once per source; deliveries to all departments or to one.
TEST_F(ArticlePagesTest, TheReceiptsAndDeliveriesOfAnArticle)
{
    Sql(QStringLiteral(R"(
        insert into Kunde (Ku_ID, Ku_Adresse1) values (992001, 'Lager Øst'), (992002, 'Butikk Vest');
        insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (992001, 81), (992002, 82);
        update Vare set Va_AntPrEnhet = 6 where Va_ID = 'AT1';
        insert into Bestilling (Be_ID, Be_Le_ID, Be_Ik_Ku_Id) values (98101, null, 992001);
        insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_AntPrEnhet) values (97101, 98101, 'AT1', null), (97102, 98101, 'AT2', 2);
        insert into Bestillingslinjedetalj (Bld_Bl_Id, Bld_Antall, Bld_Dato) values (97101, 10, '2026-03-01'), (97102, 99, '2026-03-02');
        insert into wms_PurchaseOrderGoodsReceipt (Gr_Id, Gr_Ik_Ku_Id, Gr_ReceivalCompletedDate) values (1, 992001, '2026-03-05');
        insert into wms_PurchaseOrderGoodsReceiptLine (Grl_Gr_Id, Grl_Bl_Id, Grl_ActualQuantity) values (1, 97101, 10);
        insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Fakturadato) values
          (96101, 992002, 992001, '2026-03-10'), (96102, 992001, 992001, '2026-03-11'), (96103, 992002, 992001, '2026-03-12');
        insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Levert) values
          (95101, 96101, 'AT1', 4), (95102, 96102, 'AT1', 1), (95103, 96103, 'AT1', 0), (95104, 96103, 'AT2', 5);)"));
    TfrmMottakUtleveringInfo dlg;
    dlg.FormCreate();
    ShowActive(&dlg);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Oversikt over varemottak og vareutlevering"));
    const struct {
        const char* name;
        // Without a value the deliveries to every department are listed. The orders share the
        // sender 992001, so a filter on 992002 that picked the sender instead of the receiver
        // would find nothing.
        std::optional<int> department;
        QStringList orders;
        double delivered;
    } cases[] = {{"all departments", std::nullopt, {"96102", "96101"}, 5}, {"one department", 992002, {"96101"}, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One dialog is loaded twice, so the second case also shows that the rows of the first are
        // replaced and not added to.
        dlg.Load(QStringLiteral("AT1"), c.department);
        TGridView* receipts = Child<TGridView>(&dlg, "viewMottak");
        // Two receipts are expected in both cases, although the purchase order is for 992001 and
        // the second case asks for 992002: the department narrows the deliveries but not the
        // receipts.
        ASSERT_EQ(receipts->RecordCount(), 2);
        QStringList sources;
        for (int r = 0; r < receipts->RecordCount(); ++r)
            sources << dlg.qryMottak->CellValue(r, dlg.qryMottak->FieldByName(QStringLiteral("Source"))->Index()).toString();
        EXPECT_EQ(sources, (QStringList{"WMS", "LEGACY"})) << "newest first, once per source";
        // Both sources list the same 10 pieces, so the footer reads 20.
        EXPECT_EQ(receipts->SummaryValue(receipts->ColumnByFieldName(QStringLiteral("Qty"))).value<TCurrency>(),
                  TCurrency::Parse(QStringLiteral("20")));
        EXPECT_EQ(receipts->RecordValue(0, receipts->ColumnByFieldName(QStringLiteral("AntPrEnhet"))).toDouble(), 6)
            << "the warehouse receipt takes the article's units when the line has none";
        EXPECT_EQ(receipts->RecordValue(0, receipts->ColumnByFieldName(QStringLiteral("Ku_Adresse1"))).toString(), QStringLiteral("Lager Øst"));
        TGridView* deliveries = Child<TGridView>(&dlg, "viewUtlevert");
        QStringList orders;
        for (int r = 0; r < dlg.qryUtlevert->RecordCount(); ++r)
            orders << dlg.qryUtlevert->CellValue(r, dlg.qryUtlevert->FieldByName(QStringLiteral("Or_ID"))->Index()).toString();
        EXPECT_EQ(orders, c.orders) << "by receiving department, lines without delivery left out";
        // The sum follows the rows shown: 4 + 1 = 5 for all departments and 4 for the one.
        EXPECT_EQ(deliveries->SummaryValue(deliveries->ColumnByFieldName(QStringLiteral("Ol_Levert"))).value<TCurrency>(),
                  TCurrency::Parse(QString::number(c.delivered)));
    }
    // Read after the last case, when just the delivery to 992002 is left: its department number 82
    // and its name from Ku_Adresse1.
    EXPECT_EQ(dlg.qryUtlevert->FieldByName(QStringLiteral("TilAvdNrOgNavn"))->AsString(), QStringLiteral("82 Butikk Vest"));
}

// "Ankomst:" shows the article's receipts and deliveries; the stock list's "Vis
// vareutleveringer..." those of the focused department.
TEST_F(ArticlePagesTest, TheReceiptsAndDeliveriesOpenFromTheArticleWindow)
{
    // Of the two deliveries of AT1 one goes to the new department 992003 and one to customer 1000.
    // The stock row puts 992003 into the article's stock list, where the test has to find it.
    Sql(QStringLiteral("insert into Kunde (Ku_ID, Ku_Adresse1) values (992003, 'Butikk Nord');"
                       "insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer, Ik_Sortering) values (992003, 83, -9);"
                       "insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) values ('AT1', 992003, 4);"
                       "insert into Ordre (Or_ID, Or_Ku_ID) values (96201, 992003), (96202, 1000);"
                       "insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Va_ID, Ol_Levert) values (95201, 96201, 'AT1', 2), (95202, 96202, 'AT1', 3)"));
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    const struct {
        const char* name;
        std::function<void()> open;
        // The button covers the article everywhere and finds both deliveries; the stock list's
        // command goes by department and finds one.
        int deliveries;
    } cases[] = {
        {"Ankomst:", [form] { Child<QPushButton>(form, "tbtnMottakUtlevInfo")->click(); }, 2},
        {"Vis vareutleveringer...",
         [form] {
             auto* stock = Child<QWidget>(form, "fraVarebeholdningFrame");
             TDataSet* list = Child<TGridView>(stock, "viewBeholdning")->DataSet();
             // The command takes the department of the row in focus, so the list must stand on
             // 992003 before it is triggered.
             ASSERT_TRUE(list->Locate(QStringLiteral("Bh_Ik_Ku_Id"), 992003));
             Child<QAction>(stock, "actiVisVareutleveringer")->trigger();
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at -1, so a dialog that never opened is told apart from one that opened with no
        // rows.
        int shown = -1;
        WhenModal([&shown](QWidget* modal) {
            auto* info = qobject_cast<TfrmMottakUtleveringInfo*>(modal);
            ASSERT_TRUE(info);
            shown = info->qryUtlevert->RecordCount();
            // The dialog is modal, so it has to be closed from inside the handler for c.open()
            // below to return.
            Child<QPushButton>(info, "btnLukk")->click();
        });
        c.open();
        EXPECT_EQ(shown, c.deliveries);
    }
}

// The attribute register as a plain user: a new attribute and value get their name in the main
// language once; renaming a value used by articles asks first and reports the articles
// stamped; deleting a value takes its names and links with it.
TEST_F(ArticlePagesTest, TheAttributeRegister)
{
    // The shop may have no main language set. The checks on the translated names are then skipped,
    // since there is no language to look them up under.
    const QString language = Module()->Hoved_Spr_Id;
    std::unique_ptr<TfrmAttributt> form(CreateForm<TfrmAttributt>());
    TDataSet* attributes = form->tblAttributt;
    attributes->Append();
    attributes->FieldByName(QStringLiteral("A_Navn"))->SetValue(QStringLiteral("Mønster"));
    attributes->Post();
    // Read after Post, when the new row has its key.
    const QVariant id = attributes->FieldByName(QStringLiteral("A_Id"))->Value();
    attributes->Edit();
    attributes->FieldByName(QStringLiteral("A_Navn"))->SetValue(QStringLiteral("Mønstre"));
    attributes->Post();
    // Reads the translations of one attribute or value as "language=name", joined by commas, so a
    // second row would show. The table name decides the columns: "AttributtSpraak" starts with
    // "AttributtS", while "AttributtverdiSpraak" goes on with a small v and takes the Avs columns.
    const auto names = [this](const char* table, const char* key, const QVariant& id) {
        return Value(QStringLiteral("select string_agg(%1, ',') from %2 where %3 = :Id")
                         .arg(QString::fromLatin1(table).startsWith(QLatin1String("AttributtS")) ? QStringLiteral("As_Spr_Id || '=' || As_Navn")
                                                                                                  : QStringLiteral("Avs_Spr_Id || '=' || Avs_Navn"),
                              QString::fromLatin1(table), QString::fromLatin1(key)),
                     {{QStringLiteral("Id"), id}})
            .toString();
    };
    if (!language.isEmpty()) {
        // The attribute has been renamed to "Mønstre" by now, but the translation must still read
        // "Mønster": a rename neither changes that row nor adds another.
        EXPECT_EQ(names("AttributtSpraak", "As_A_ID", id), language + QStringLiteral("=Mønster")) << "one row, made when it was new";
    }

    // A value name of 40 characters is kept whole, cut to 30 in the main language.
    ASSERT_TRUE(attributes->Locate(QStringLiteral("A_Id"), id));
    TDataSet* values = form->tblAttributtverdi;
    values->Append();
    const QString longName = QStringLiteral("Rutete med brede striper i tre farger og");
    values->FieldByName(QStringLiteral("Av_Navn"))->SetValue(longName);
    values->Post();
    const QVariant av = values->FieldByName(QStringLiteral("Av_Id"))->Value();
    EXPECT_EQ(Value(QStringLiteral("select Av_Navn from AttributtVerdi where Av_Id = :V"), {{QStringLiteral("V"), av}}).toString(), longName);
    if (!language.isEmpty()) {
        // The first 30 characters are "Rutete med brede striper i tre"; the value itself keeps all
        // 40.
        EXPECT_EQ(names("AttributtverdiSpraak", "Avs_Av_ID", av), language + QLatin1Char('=') + longName.left(30));
    }

    // Renaming a value three articles hold.
    Sql(QStringLiteral("insert into VareAttributt (Vat_Va_Id, Vat_Av_ID) values ('AT1', :V), ('AT2', :V), ('AT3', :V);"
                       "update Vare set Va_UpdBruker = null where Va_ID like 'AT_'"),
        {{QStringLiteral("V"), av}});
    // The cases work on the same value one after another. The first two must leave its name as it
    // was, so that the second still differs from the stored name by blanks alone and the third is
    // a real change.
    const struct {
        const char* name;
        const char* newName;
        TModalResult answer;
        const char* report;
        int stamped;
    } cases[] = {
        {"declined", "Prikket", TModalResult::mrNo, nullptr, 0},
        {"only spaces added", "  Rutete med brede striper i tre farger og ", TModalResult::mrYes, nullptr, 0},
        {"renamed", "Prikket", TModalResult::mrYes, "Det er oppdatert 3 varer som er koblet til denne attributtverdien", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        (*Boxes)->Shown.clear();
        (*Boxes)->Answers = {c.answer};
        ostrel::ui::RunGuarded([&] {
            values->Edit();
            values->FieldByName(QStringLiteral("Av_Navn"))->SetValue(QString::fromUtf8(c.newName));
            values->Post();
        });
        values->CheckBrowseMode();
        // The question comes on every attempt, even when only blanks were added; whether the name
        // really changes is decided after the answer.
        EXPECT_EQ((*Boxes)->Texts().value(0),
                  QStringLiteral("Det er 3 varer som er koblet til denne attributtverdien. Vil du likevel endre på den?"));
        // value(1) gives an empty text when there was no second box, which is what a case without
        // a report expects.
        EXPECT_EQ((*Boxes)->Texts().value(1), c.report ? QString::fromUtf8(c.report) : QString());
        // Va_UpdBruker was emptied for AT1 to AT3 above, so the count is the number of articles
        // this change has stamped: 0, 0 and then 3.
        EXPECT_EQ(Value(QStringLiteral("select count(*) from Vare where Va_ID like 'AT_' and Va_UpdBruker is not null")).toInt(), c.stamped);
    }

    // Deleting the value: its names and links go, the articles keep their other values.
    (*Boxes)->DefaultAnswer = TModalResult::mrYes;
    values->Delete();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from VareAttributt where Vat_Av_ID = :V"), {{QStringLiteral("V"), av}}).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from AttributtverdiSpraak where Avs_Av_ID = :V"), {{QStringLiteral("V"), av}}).toInt(), 0);
    // AT1 is back to the five values it began with, so the deletion took the link to the removed
    // value and no other.
    EXPECT_EQ(Values("AT1"), QStringLiteral("9011,9021,9041,9042,9051"));
}

// Opened for one group, only its attributes show and the group page cannot be chosen; the
// default value of a member offers its own attribute's values only.
TEST_F(ArticlePagesTest, TheAttributeRegisterForOneGroup)
{
    std::unique_ptr<TfrmAttributt> form(CreateForm<TfrmAttributt>());
    auto* pages = Child<QTabWidget>(form.get(), "pcMain");
    form->SetAttributtGruppe(90);
    QStringList shown;
    for (int r = 0; r < form->tblAttributt->RecordCount(); ++r)
        shown << form->tblAttributt->CellValue(r, form->tblAttributt->FieldByName(QStringLiteral("A_Id"))->Index()).toString();
    // The members of group 90 in order. 905 exists as an attribute but is not a member, so it is
    // filtered away.
    EXPECT_EQ(shown, (QStringList{"901", "902", "903", "904"}));
    EXPECT_FALSE(pages->isTabEnabled(pages->indexOf(Child<QWidget>(form.get(), "tsAttributtGruppe"))));
    // 0 lifts the restriction, and the group page can be chosen again.
    form->SetAttributtGruppe(0);
    EXPECT_TRUE(pages->isTabEnabled(pages->indexOf(Child<QWidget>(form.get(), "tsAttributtGruppe"))));

    ASSERT_TRUE(form->tblAttributtGruppe->Locate(QStringLiteral("Agr_ID"), 90));
    TGridView* members = Child<TGridView>(form.get(), "viewAttributtGruppeMedlem");
    TGridColumn* standard = members->ColumnByFieldName(QStringLiteral("Agm_Standard_Av_Id"));
    // Size is tried before colour, so the second round shows that the offered values change with
    // the member row in focus and are not left over from the first.
    for (const auto& [attribute, expected] : QList<std::pair<int, QStringList>>{{902, {"M", "L"}}, {901, {"Blå", "Rød"}}}) {
        ASSERT_TRUE(form->tblAttributtGruppeMedlem->Locate(QStringLiteral("Agm_A_Id"), attribute));
        QStringList offered;
        for (const auto& item : standard->LookupItems())
            offered << item.second;
        // Both lists are sorted the same way, so what is compared is which values are offered and
        // not their order.
        offered.sort();
        QStringList sorted = expected;
        sorted.sort();
        EXPECT_EQ(offered, sorted) << attribute;
    }
}

// The assortment-plan page: the article's plans, newest from-date first, with their status.
TEST_F(ArticlePagesTest, TheAssortmentPlansOfAnArticle)
{
    // The plan of December belongs to AT2 and must not be listed. Of AT1's two plans the one from
    // September has the later from-date and comes first. Status 0 reads "Ikke aktiv" and 1 reads
    // "Aktiv".
    Sql(QStringLiteral(R"(
        insert into Sortimentsplan (Sop_Id, Sop_Navn, Sop_FraDato, Sop_Status) values
          (9301, 'Vår', '2026-03-01', 1), (9302, 'Høst', '2026-09-01', 0), (9303, 'Vinter', '2026-12-01', 1);
        insert into Sortimentsplanlinje (Spl_Sop_Id, Spl_Va_Id) values (9301, 'AT1'), (9302, 'AT1'), (9303, 'AT2');)"));
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    bottom->setCurrentWidget(Child<QWidget>(form, "tsSortimentsplan"));
    auto* frame = Child<TfraVareSortimentsplan>(form, "fraVareSortimentsplan");
    ASSERT_TRUE(frame);
    TDataSet* plans = frame->aqrySortimentsplan;
    ASSERT_EQ(plans->RecordCount(), 2);
    EXPECT_EQ(plans->CellValue(0, plans->FieldByName(QStringLiteral("Sop_Navn"))->Index()).toString(), QStringLiteral("Høst"));
    EXPECT_EQ(plans->CellValue(0, plans->FieldByName(QStringLiteral("Status"))->Index()).toString(), QStringLiteral("Ikke aktiv"));
    EXPECT_EQ(plans->CellValue(1, plans->FieldByName(QStringLiteral("Status"))->Index()).toString(), QStringLiteral("Aktiv"));
    // Turning to another page must close the query, so a hidden page costs no reading when the
    // user moves between articles.
    bottom->setCurrentWidget(Child<QWidget>(form, "StatistikkTabSheet"));
    EXPECT_FALSE(plans->Active()) << "a page left reads nothing";
}

// "Regler" shows a frame of the customers area; a program without that area offers no such page.
TEST_F(ArticlePagesTest, WithoutTheCustomersAreaTheRulePageIsNotOffered)
{
    // The premise of the test. Should the customers area ever be linked into this program, the
    // test stops here with the reason, before the checks below fail without one.
    ASSERT_FALSE(TPartRegistry::Contains(QStringLiteral("TfraKundeVare"))) << "this program registers no customers area";
    TVareForm* form = LocateArticle(QStringLiteral("AT1"));
    ASSERT_TRUE(form);
    auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
    // The page must be absent and not just hidden, so it is searched for by object name as well as
    // by its caption below.
    EXPECT_FALSE(bottom->findChild<QWidget*>(QStringLiteral("tsSesongvarer")));
    QStringList captions;
    for (int i = 0; i < bottom->count(); ++i)
        captions << bottom->tabText(i);
    EXPECT_FALSE(captions.contains(QStringLiteral("Regler"))) << captions.join(QLatin1Char(',')).toStdString();
    // Guards against passing for the wrong reason: without any pages the check on "Regler" would
    // hold too.
    EXPECT_TRUE(captions.contains(QStringLiteral("Undervare"))) << "the other pages stay";
}

} // namespace
