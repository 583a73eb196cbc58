// The article window's pages and dialogs for attributes, statistics, producers and deletion,
// driven offscreen through their named widgets as a plain user on the demo shop.
#include "articlesfixture.h"

#include "ostrel/articles/tfravareattributt.h"
#include "ostrel/articles/tfrmattributtendringdlg.h"
#include "ostrel/articles/tfravarestatistikk.h"
#include "ostrel/articles/tvareform.h"
#include "ostrel/articles/vareattributter.h"
#include "ostrel/articles/varestatistikk.h"

#include "core/dataset.h"
#include "core/exception.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>

using namespace ostrel::articles;

namespace {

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
    QString Values(const char* va)
    {
        return Value(QStringLiteral("select string_agg(Vat_Av_ID::text || coalesce('=' || Vat_DesimaltallVerdi, ''), ',' "
                                    "order by Vat_Av_ID) from VareAttributt where Vat_Va_Id = :V"),
                     {{QStringLiteral("V"), QString::fromLatin1(va)}})
            .toString();
    }
    TfraVareAttributt* ShowAttributePage(const QString& vaId)
    {
        TVareForm* form = LocateArticle(vaId);
        EXPECT_TRUE(form);
        auto* bottom = Child<QTabWidget>(form, "BottomPageControl");
        bottom->setCurrentWidget(Child<QWidget>(form, "tsAttributter"));
        return Child<TfraVareAttributt>(form, "fraVareAttributt");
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
    ASSERT_EQ(view->RecordCount(), 4);
    QHash<QString, QString> shown;
    for (int r = 0; r < view->RecordCount(); ++r)
        shown.insert(view->RecordValue(r, view->ColumnByFieldName(QStringLiteral("A_Navn"))).toString(),
                     view->RecordValue(r, view->ColumnByFieldName(QStringLiteral("Av_Navn"))).toString());
    EXPECT_EQ(shown.value(QStringLiteral("Farge")), QStringLiteral("Rød"));
    EXPECT_EQ(shown.value(QStringLiteral("Materiale")), QString());
    EXPECT_EQ(shown.value(QStringLiteral("Merker")), QString()) << "two values: the row shows none";

    TDataSet* list = view->DataSet();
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
    Child<QAction>(frame, "actiSlettUtenfor")->trigger();
    EXPECT_EQ(Values("AT1"), QStringLiteral("9011,9021,9041,9042")) << "only the value outside the group went";
    EXPECT_FALSE(grid->LevelTabs()->isVisibleTo(frame));
}

// "Lagre og lukk" with the article's values changed in the dialog: refusals leave the
// database as it was; a save writes the article or, for all variants, the descriptive values.
TEST_F(ArticlePagesTest, SavingTheAttributeValuesOfAnArticle)
{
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
             SetRow(d, 902, "Av_Id", 9022);
             SetRow(d, 903, "Av_Id", 9031);
             SetRow(d, 903, "Vat_DesimaltallVerdi", QStringLiteral("2,5"));
             ASSERT_TRUE(Child<TGridView>(d, "viewAttributt")->DataSet()->Locate(QStringLiteral("A_Id"), 904));
             TDataSet* multi = Child<TGridView>(d, "viewMulti")->DataSet();
             ASSERT_TRUE(multi->Locate(QStringLiteral("Vat_Av_Id"), 9042));
             Child<QPushButton>(d, "btnDelete")->click();
         },
         nullptr, "9011,9022,9031=2.5,9041,9051", "9012,9021", "9012,9022,9032"},
        {"a descriptive value for every variant",
         [](TfrmAttributtEndringDlg* d) {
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
        WhenModal([&](QWidget* modal) {
            auto* dlg = qobject_cast<TfrmAttributtEndringDlg*>(modal);
            ASSERT_TRUE(dlg);
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Redigering av attributter"));
            EXPECT_TRUE(Child<QGroupBox>(dlg, "gbUtenforAttributtGruppe")->isVisibleTo(dlg));
            c.edit(dlg);
            Child<QPushButton>(dlg, "OKBtn")->click();
            if (dlg->ModalResult() == TModalResult::mrNone)
                Child<QPushButton>(dlg, "btnCancel")->click();
        });
        saved = frame->btnAttributtEndringClick();
        EXPECT_EQ(saved, c.error == nullptr);
        const QString boxes = (*Boxes)->Texts().join(QLatin1Char('|'));
        if (c.error) {
            EXPECT_TRUE(boxes.contains(QString::fromUtf8(c.error))) << boxes.toStdString();
        } else {
            EXPECT_FALSE(Value(QStringLiteral("select Va_UpdBruker from Vare where Va_ID = 'AT1'")).isNull())
                << "the article is stamped as changed";
        }
        EXPECT_EQ(Values("AT1"), QString::fromLatin1(c.at1));
        if (c.at2) {
            EXPECT_EQ(Values("AT2"), QString::fromLatin1(c.at2));
        }
        if (c.at3) {
            EXPECT_EQ(Values("AT3"), QString::fromLatin1(c.at3));
        }
        CloseWindows();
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
    dlg.FormCreate();
    dlg.Load(QStringLiteral("AT1"), QStringLiteral("AT1"), QStringLiteral("P1"));
    auto* all = Child<QCheckBox>(&dlg, "cbApplyToAll");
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
    Sql(QStringLiteral("create function pg_temp_refuse() returns trigger language plpgsql as $$ begin "
                       "if new.Vat_Av_ID = 9041 then raise exception 'nektet'; end if; return new; end $$;"
                       "create trigger VareAttributt_Refuse before insert on VareAttributt for each row execute function pg_temp_refuse()"));
    QList<TAttributtRad> rows = {{.A_Id = 901, .Av_Id = 9011, .Agm_Type = 0}, {.A_Id = 903, .Av_Id = 9031, .Agm_Type = 2}};
    QList<TAttributtMultiRad> multi = {{.A_Id = 904, .Av_Id = 9041}};
    rows.append({.A_Id = 904, .FlereVerdier = true});
    EXPECT_THROW(LagreVareAttributter(ostrel::db::kMainConnection, QStringLiteral("AT1"), QStringLiteral("P1"), rows, multi, false),
                 std::exception);
    Sql(QStringLiteral("drop trigger VareAttributt_Refuse on VareAttributt; drop function pg_temp_refuse()"));
    EXPECT_EQ(Values("AT1"), QStringLiteral("9011,9021,9041,9042,9051"));
}

TEST(VareAttributterRules, RequiredAndPairs)
{
    const struct {
        const char* name;
        QList<TAttributtRad> rows;
        QList<TAttributtMultiRad> multi;
        bool missing;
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
        EXPECT_EQ(PaakrevdUtenVerdi(c.rows, c.multi), c.missing);
        EXPECT_EQ(FargeOgStorrelse(c.rows), c.pair);
    }
    const struct {
        const char* text;
        QVariant value;
    } decimals[] = {{"2,5", 2.5}, {" 2.25 ", 2.25}, {"", QVariant()}, {"-1", -1.0}};
    for (const auto& d : decimals) {
        const QVariant v = DesimaltallAvTekst(QString::fromLatin1(d.text));
        EXPECT_EQ(v.isNull(), d.value.isNull()) << d.text;
        if (!d.value.isNull()) {
            EXPECT_DOUBLE_EQ(v.toDouble(), d.value.toDouble()) << d.text;
        }
    }
    EXPECT_THROW(DesimaltallAvTekst(QStringLiteral("1,2,3")), Exception);
}

// Sales of March in two concepts: a row per concept and a TOTALT row with their sums and
// its own ratio; a department without concept is not shown; without concepts a row per month.
TEST(VareStatistikkRules, FillingTheMonths)
{
    const auto row = [](const char* pk, double oms, double db, double ant) {
        TStatistikkRad r;
        r.PK = QString::fromUtf8(pk);
        r.Oms[0] = oms;
        r.Db[0] = db;
        r.Ant[0] = ant;
        return r;
    };
    QList<TStatistikkRad> rows = StatistikkSkjelett({{1, QStringLiteral("Kjede A ")}, {2, QStringLiteral("Kjede B")}});
    ASSERT_EQ(rows.size(), 36);
    FyllStatistikk(rows, {row("Kjede A3", 100, 40, 2), row("Kjede B3", 300, 60, 4), row("3", 1000, 1000, 10)}, true);
    const auto find = [&rows](const QString& pk) {
        for (const TStatistikkRad& r : rows)
            if (r.PK == pk)
                return r;
        ADD_FAILURE() << pk.toStdString();
        return TStatistikkRad();
    };
    const struct {
        const char* pk;
        double oms, ant;
        QVariant dg;
    } cases[] = {{"Kjede A3", 100, 2, 40.0}, {"Kjede B3", 300, 4, 20.0}, {"TOTALT3", 400, 6, 25.0},
                 {"TOTALT4", 0, 0, 0.0}, {"Kjede A4", 0, 0, 0.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pk);
        const TStatistikkRad r = find(QString::fromLatin1(c.pk));
        EXPECT_EQ(r.Oms[0], c.oms);
        EXPECT_EQ(r.Ant[0], c.ant);
        EXPECT_EQ(r.Dg[0].isNull(), c.dg.isNull());
        if (!c.dg.isNull()) {
            EXPECT_DOUBLE_EQ(r.Dg[0].toDouble(), c.dg.toDouble());
        }
        EXPECT_EQ(r.Oms[1], 0) << "other years stay empty";
    }
    QList<TStatistikkRad> plain = StatistikkSkjelett({});
    ASSERT_EQ(plain.size(), 12);
    FyllStatistikk(plain, {row("3", 50, 5, 1)}, false);
    EXPECT_EQ(plain[2].Oms[0], 50);
    EXPECT_DOUBLE_EQ(plain[2].Dg[0].toDouble(), 10);
    EXPECT_EQ(FooterDekningsgrad(5, 0), QStringLiteral("N/A"));
    EXPECT_NE(FooterDekningsgrad(25, 100), QStringLiteral("N/A"));
}

// The statistics page of an article and, on the product page, of its product: the chosen
// year and the four before it, sums per concept and month with the totals, and the chart.
TEST_F(ArticlePagesTest, TheStatisticsPageShowsTheMonthsOfFiveYears)
{
    const int year = QDate::currentDate().year();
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
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("ant1"))->Band(), QStringLiteral("År %1").arg(year));
    EXPECT_EQ(view->ColumnByFieldName(QStringLiteral("ant5"))->Band(), QStringLiteral("År %1").arg(year - 4));
    EXPECT_FALSE(view->ColumnByFieldName(QStringLiteral("dg1"))->Visible()) << "the ratio is off at first";
    TDataSet* mem = view->DataSet();
    const auto value = [mem](const char* pk, const char* field) {
        EXPECT_TRUE(mem->Locate(QStringLiteral("PK"), QString::fromLatin1(pk))) << pk;
        return mem->FieldByName(QString::fromLatin1(field))->AsFloat();
    };
    EXPECT_EQ(value("Kjede A3", "oms1"), 100);
    EXPECT_EQ(value("TOTALT3", "oms1"), 400) << "the department without concept is left out";
    EXPECT_EQ(value("TOTALT3", "dg1"), 25);
    EXPECT_EQ(value("Kjede A3", "ant5"), 7);
    EXPECT_EQ(value("Kjede A4", "oms1"), 0);

    // The chart of one concept: the quantities of its months per year.
    auto* pages = Child<QTabWidget>(frame, "pcStatistikk");
    pages->setCurrentWidget(Child<QWidget>(frame, "tsGrafikk"));
    auto* chooser = Child<QComboBox>(frame, "cbButikkonsept");
    chooser->setCurrentText(QStringLiteral("TOTALT"));
    auto* chart = Child<QChartView>(frame, "chvStatistikk")->chart();
    ASSERT_EQ(chart->series().size(), 1);
    const auto sets = static_cast<QBarSeries*>(chart->series().first())->barSets();
    ASSERT_EQ(sets.size(), 5);
    EXPECT_EQ(sets[0]->label(), QString::number(year));
    ASSERT_EQ(sets[0]->count(), 12);
    EXPECT_EQ(sets[0]->at(2), 6);
    pages->setCurrentWidget(Child<QWidget>(frame, "tsStatistikk"));

    // The product: every variant's sales.
    Child<QTabWidget>(form, "cxpcVareTop")->setCurrentWidget(Child<QWidget>(form, "tsProdukt"));
    EXPECT_TRUE(frame->ProduktMode);
    EXPECT_EQ(value("Kjede A3", "oms1"), 150);

    // A year later than this one cannot be chosen.
    auto* yearBox = Child<QSpinBox>(frame, "seAar");
    yearBox->setValue(year + 1);
    EXPECT_EQ(yearBox->value(), year);
}

} // namespace
