// The search panels: the SQL a search builds, directives, the quick-button strip, the key
// list, pick mode and the cancelling of an older search by a newer one.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/searchenginerules.h"
#include "core/searchrunner.h"
#include "core/dialogs.h"
#include "core/ui/customsearchenginesqltemplate.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/grid.h"
#include "core/ui/gridcardview.h"
#include "core/ui/gridview.h"
#include "core/ui/rollesporringer.h"
#include "core/ui/searchengineparameters.h"
#include "core/ui/searchenginequery.h"
#include "core/ui/searchenginekunde.h"
#include "core/ui/searchenginevare.h"
#include "core/ui/windowregistry.h"
#include "../../support/testdatabase.h"
#include "../../support/windowfit.h"
#include "searchpaneltest.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QDialog>
#include <QGroupBox>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <functional>
#include <QSettings>
#include <QGuiApplication>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ostrel::search;

namespace {

TEST(SearchEngineRules, LikeConditionBindsTheTypedText)
{
    struct Case {
        QString Text;
        bool Extended;
        QString Sql;
        QVariantList Values;
    };
    const QList<Case> cases = {
        {"pute", false, "(va_navn ilike :s1)", {"pute%"}},
        {"o'neil", false, "(va_navn ilike :s1)", {"o'neil%"}},
        {"lin  grå\tpute", true, "(va_navn ilike :s1) and (va_navn ilike :s2) and (va_navn ilike :s3)", {"%lin%", "%grå%", "%pute%"}},
        {"   ", true, "", {}},
        {"50%_", false, "(va_navn ilike :s1)", {"50%_%"}},
    };
    for (const Case& c : cases) {
        TSqlBuilder sql;
        EXPECT_EQ(LikeCondition(sql, c.Text, "va_navn", c.Extended), c.Sql) << c.Text.toStdString();
        for (int i = 0; i < c.Values.size(); ++i)
            EXPECT_EQ(sql.Values.value(QStringLiteral("s%1").arg(i + 1)), c.Values[i]);
        EXPECT_EQ(sql.Values.size(), c.Values.size());
    }
}

// The first rows of a result: the bound goes into the WHERE before the last ORDER BY and the
// rows are limited; a text without an order of its own or with a limit of its own has none.
TEST(SearchEngineRules, FirstRowsStatement)
{
    const QStringList lines = {"select * from vare", " where (lower(va_navn::text) like lower(:s1))",
                               " and (va_slettet is null or va_slettet = 0)", " order by lower(va_navn::text), lower(va_id::text)"};
    EXPECT_EQ(FirstRowsText(lines, "lower(va_navn::text) >= lower(:s2)", 100),
              "select * from vare\n where (lower(va_navn::text) like lower(:s1))\n and (va_slettet is null or va_slettet = 0)\n"
              " and lower(va_navn::text) >= lower(:s2)\n order by lower(va_navn::text), lower(va_id::text)\nlimit 100");
    EXPECT_EQ(FirstRowsText(lines, "", 50), lines.join('\n') + "\nlimit 50");
    EXPECT_EQ(FirstRowsText({"select * from vare", "where true"}, "x > 1", 100), "");
    EXPECT_EQ(FirstRowsText({"select * from vare", "order by 1", "limit 10"}, "", 100), "");
    const struct {
        const char* Pattern;
        const char* Prefix;
    } prefixes[] = {{"lysestake%", "lysestake"}, {"gen_er%", "gen"}, {"%ull%", ""}, {"50\\%%", "50"}, {"grå", "grå"}};
    for (const auto& c : prefixes)
        EXPECT_EQ(LikePrefix(QString::fromUtf8(c.Pattern)), QString::fromUtf8(c.Prefix)) << c.Pattern;
}

TEST(SearchEngineRules, DirectivesStartTheLineAndIgnoreCase)
{
    const QString text = "select a, Status from t -- GROUP=a\n/*\ngroup= Status , b\nSORT=a\r\nVISIBLECOLUMNS=\n*/";
    EXPECT_EQ(DirectiveList(text, "GROUP"), QStringList({"Status", "b"}));
    EXPECT_EQ(Directive(text, "SORT"), "a");
    EXPECT_TRUE(HasDirective(text, "VISIBLECOLUMNS"));
    EXPECT_TRUE(DirectiveList(text, "VISIBLECOLUMNS").isEmpty());
    EXPECT_FALSE(HasDirective(text, "OPTIONS"));
    EXPECT_FALSE(HasDirective("select 1 -- SORT=a", "SORT"));
}

TEST(SearchEngineRules, ShowAllFieldsInBothForms)
{
    EXPECT_TRUE(OptionShowAllFields("select 1\n/*\nOPTIONS=ShowAllFields=YES\n*/"));
    EXPECT_TRUE(OptionShowAllFields("/*OPTIONS=\"ShowAllFields=YES\"*/\r\nselect 1"));
    EXPECT_FALSE(OptionShowAllFields("/*OPTIONS=\"ShowAllFields=NO\"*/\r\nselect 1"));
    EXPECT_FALSE(OptionShowAllFields("select 1"));
    const QString written = WithOptionShowAllFields("/*OPTIONS=\"ShowAllFields=NO\"*/\r\nselect 1", true);
    EXPECT_EQ(written, "/*OPTIONS=\"ShowAllFields=YES\"*/\r\nselect 1");
    EXPECT_TRUE(OptionShowAllFields(WithOptionShowAllFields("select 1", true)));
}

TEST(SearchEngineRules, WhereAndOrderByPlacement)
{
    QStringList lines = {"select * from t", "where 1=1", "order by a"};
    PlaceClause(lines, "WHERE", "where b = 2");
    PlaceClause(lines, "ORDER BY", "order by b");
    EXPECT_EQ(lines, QStringList({"select * from t", "where b = 2", "order by b"}));
    QStringList bare = {"select * from t"};
    PlaceClause(bare, "WHERE", "where b = 2");
    EXPECT_EQ(bare.last(), "where b = 2");
    EXPECT_EQ(WithRowLimit("select 1", 0), "select 1\nlimit 25000");
    EXPECT_EQ(WithRowLimit("select 1 limit 5", 100), "select 1 limit 5");
}

TEST(SearchEngineRules, QuickButtonStripHeight)
{
    struct Case {
        int Available, Bottom, Modal, Buttons, Height;
        bool ShowBottom;
    };
    const QList<Case> cases = {
        {600, 50, 0, 0, 0, true},     // no buttons, no strip
        {600, 50, 0, 3, 60, true},    // 20 per button, under 30 %
        {600, 50, 0, 20, 165, true},  // 30 % of 550
        {400, 50, 0, 20, 105, true},  // 30 % of 350 leaves 245 for the grid
        {280, 50, 0, 20, 80, false},  // 230 < 250: details hidden; 84 would leave under 200
        {280, 50, 30, 20, 50, false}, // the pick-mode buttons take their height
    };
    for (const Case& c : cases) {
        const TQuickButtonLayout l = ArrangeQuickButtons(c.Available, c.Bottom, c.Modal, c.Buttons);
        EXPECT_EQ(l.StripHeight, c.Height) << c.Available << " " << c.Buttons;
        if (c.Buttons) {
            EXPECT_EQ(l.ShowBottom, c.ShowBottom) << c.Available;
        }
    }
}

TEST(SearchEngineRules, KeyListsQuoteText)
{
    EXPECT_EQ(PKList({" 100001 ", "O'Neil"}, true), "'100001','O''Neil'");
    EXPECT_EQ(PKList({1, 2, 3}, false), "1,2,3");
    EXPECT_EQ(PKList({}, true), "");
    EXPECT_EQ(LayoutViewName("Ordre pr. status/uke & år"), "Ordre pr. status_uke _ år");
    EXPECT_EQ(LayoutViewName(""), "Default view");
}

TEST(SearchEngineRules, ArticleStatusBox)
{
    EXPECT_EQ(VareStatusBits(15 & ~4, 15), 10);  // "Utgått" unchecked: "Alle" goes too
    EXPECT_EQ(VareStatusBits(10 | 1, 10), 15);   // "Alle" checked again: all
    EXPECT_EQ(VareStatusBits(14, 0), 15);
    EXPECT_EQ(VareStatusBits(0, 15), 0);
}

class SearchEngineDb : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir->path());
        Db = new TTestDatabase;
        Db->Connection(ostrel::db::kMainConnection);
        // The article window stands in: a panel offers "Åpne" only where the program has its window.
        TWindowRegistry::Register(QStringLiteral("TVareForm"), [] { return CreateForm<TfrmGenericMDIForm>(); });
        TDataSet::Exec(ostrel::db::kMainConnection, R"(
          insert into Varegruppe (Vg_ID, Vg_Navn, Vg_Hoved_Vg_ID) values (910, 'Kjøkken', null), (911, 'Kopper', 910), (920, 'Kontor', null);
          insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Utgaatt, Va_Internettbutikk, Va_Erstatningsnummer) values
            ('900001', 'O''Neil kopp', 911, 0, 1, null), ('900002', 'Grå kopp', 910, 1, 0, null),
            ('900003', 'Kopp stor', 920, 0, 0, 'X-77'), ('AB-900', 'Lampe stål', 920, 0, 0, null);
          insert into Varealias (Vr_ID, Vr_Va_ID, Vr_Navn) values ('7071234500001', '900002', 'EAN');
          insert into Innstillinger (In_ID, In_Hoved_Ik_Ku_ID) values (1, 1000);
          insert into Poststed (Po_ID, Po_La_ID, Po_Navn) values ('0150', 'NO', 'OSLO'), ('5003', 'NO', 'BERGEN');
          insert into Kunde (Ku_ID, Ku_Navn, Ku_Adresse1, Ku_Po_ID, Ku_La_ID, Ku_Type, Ku_Sperret, Ku_Telefon, Ku_Epost) values
            (1000, 'Butikk Oslo', 'Karl Johans gate 1', '0150', 'NO', 0, 0, null, null),
            (1001, 'Butikk Bergen', 'Torgallmenningen 2', '5003', 'NO', 0, 1, null, null),
            (2001, 'Hansen AS', 'Storgata 5', '0150', 'NO', 1, 0, '22334455', 'post@hansen.no'),
            (3001, 'Ola O''Hara', 'Bryggen 7', '5003', 'NO', 2, 0, null, 'ola@epost.no');
          insert into Internkunde (Ik_Ku_ID, Ik_Avdelingsnummer) values (1000, 12), (1001, 13);
          insert into Person (Pe_ID, Pe_Fk_ID, Pe_Tabell_ID, Pe_Navn, Pe_EMail) values
            (2, 2001, 'ku', 'Kari Hansen', 'kari@hansen.no'), (1, 2001, 'ku', 'Uten epost', null);
          insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall, Bh_I_Ordre) values ('900001', 1000, 7, 2), ('ab-900', 1000, 3, 1);)");
    }
    static void TearDownTestSuite()
    {
        delete Db;
        RemoveConnection(ostrel::db::kMainConnection);
        delete Dir;
    }
    static QStringList Keys(TfrmSearchEngine& panel)
    {
        QStringList keys;
        for (panel.qryResult->First(); !panel.qryResult->Eof(); panel.qryResult->Next())
            keys << panel.qryResult->FieldByName("va_id")->AsString();
        return keys;
    }
    static QStringList Search(TfrmSearchEngineVare& panel, const QString& text, QRadioButton* criterion)
    {
        panel.edSearchText->setText(text);
        criterion->setChecked(true);
        panel.DoSelect(&panel);
        panel.WaitForSearch();
        return panel.qryResult->Active() ? Keys(panel) : QStringList{"<closed>"};
    }
    // The main connection as a fresh plain user while it lives, then back to the owner's.
    struct TAsPlainUser {
        TPlainUser User;
        TAsPlainUser()
        {
            RemoveConnection(ostrel::db::kMainConnection);
            ostrel::db::Open(ostrel::db::kMainConnection, User.Params(Db->Name()));
        }
        ~TAsPlainUser()
        {
            RemoveConnection(ostrel::db::kMainConnection);
            Db->Connection(ostrel::db::kMainConnection);
        }
    };
    static inline QTemporaryDir* Dir = nullptr;
    static inline TTestDatabase* Db = nullptr;
};

// On a register of a million articles a sequential scan takes a second: every article search
// must be able to use an index of the article register (and of the aliases).
TEST_F(SearchEngineDb, ArticleSearchesCanUseTheRegisterIndexes)
{
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    const struct {
        const char* Text;
        QRadioButton* Criterion;
        bool Extended;
    } cases[] = {
        {"9000", panel->VarenrRB, false}, {"x-7", panel->VarenrRB, false}, {"00", panel->VarenrRB, true},
        {"kopp", panel->VareNavnRB, false}, {"o'neil kopp", panel->VareNavnRB, true},
    };
    const QString connection = ostrel::db::kMainConnection;
    // The planner takes a table of three rows whole unless told not to.
    TDataSet::Exec(connection, "set enable_seqscan = off; set enable_indexscan = off");
    const auto reset = qScopeGuard([&] { TDataSet::Exec(connection, "reset enable_seqscan; reset enable_indexscan"); });
    for (const auto& c : cases) {
        panel->ExtendedSearch = c.Extended;
        Search(*panel, c.Text, c.Criterion);
        // The whole result and the first rows read before it.
        const std::pair<QString, QVariantHash> statements[] = {{panel->qryResult->SQL(), panel->SearchValues()},
                                                               {panel->FirstRowsSQL(), panel->FirstRowsValues()}};
        for (const auto& [sql, values] : statements) {
            if (sql.isEmpty())
                continue;
            TDataSet plan(nullptr, "plan");
            plan.SetConnectionName(connection);
            plan.SetSQL("explain (format json) " + sql);
            QStringList names;
            TDataSet::SqlStatements(sql, &names);
            for (const QString& name : names)
                plan.ParamByName(name).SetValue(values.value(name));
            plan.Open();
            const QString text = plan.Fields().first()->AsString();
            // Every read of the two tables goes through an index with a condition (a whole-index
            // scan is a sequential scan in disguise).
            QStringList unindexed;
            std::function<void(const QJsonObject&)> walk = [&](const QJsonObject& node) {
                const QString table = node.value("Relation Name").toString().toLower();
                const QString type = node.value("Node Type").toString();
                if ((table == "vare" || table == "varealias") && type != "Bitmap Heap Scan"
                    && !((type == "Index Scan" || type == "Index Only Scan") && node.contains("Index Cond")))
                    unindexed << type + " on " + table;
                for (const QJsonValue& child : node.value("Plans").toArray())
                    walk(child.toObject());
            };
            walk(QJsonDocument::fromJson(text.toUtf8()).array().first().toObject().value("Plan").toObject());
            EXPECT_TRUE(unindexed.isEmpty())
                << c.Text << (c.Extended ? " (extended)" : "") << ": " << unindexed.join(", ").toStdString();
        }
    }
}

TEST_F(SearchEngineDb, ArticlePanelCriteriaGiveTheRowsTheyMean)
{
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    EXPECT_EQ(Search(*panel, "9000", panel->VarenrRB), QStringList({"900001", "900002", "900003"}));
    EXPECT_EQ(Search(*panel, "kopp", panel->VareNavnRB), QStringList({"900003"}));         // starts with, any case
    panel->ExtendedSearch = true;
    EXPECT_EQ(Search(*panel, "KOPP", panel->VareNavnRB), QStringList({"900002", "900003", "900001"}));
    EXPECT_EQ(Search(*panel, "o'neil kopp", panel->VareNavnRB), QStringList({"900001"}));  // a quote is text
    panel->ExtendedSearch = false;
    EXPECT_EQ(Search(*panel, "9", panel->VarenrRB), QStringList({"<closed>"}));            // too short
    EXPECT_EQ(Search(*panel, "x-7", panel->VarenrRB), QStringList({"900003"}));            // replacement number
    EXPECT_EQ(Search(*panel, "70712345", panel->VarenrRB), QStringList({"900002"}));       // alias
    // Status: without "Utgått" the expired article goes; "Kun på Internet" narrows further.
    panel->ApplyVareStatus(VareStatusBits(15 & ~4, 15));
    EXPECT_EQ(Search(*panel, "9000", panel->VarenrRB), QStringList({"900001", "900003"}));
    panel->cbKunInternett->setChecked(true);
    EXPECT_EQ(Search(*panel, "9000", panel->VarenrRB), QStringList({"900001"}));
    panel->cbKunInternett->setChecked(false);
    panel->ApplyVareStatus(15);
    // Group tree: group 10 holds 11 below it; 20 is another tree.
    panel->ltwVaregruppe->setCurrentIndex(panel->ltwVaregruppe->findData(910));
    panel->ExtendedSearch = true;
    EXPECT_EQ(Search(*panel, "kopp", panel->VareNavnRB), QStringList({"900002", "900001"}));
    // The stock columns and titles.
    EXPECT_EQ(Search(*panel, "o'neil", panel->VareNavnRB), QStringList({"900001"}));
    EXPECT_EQ(panel->dbgResView->ColumnByFieldName("va_id")->Caption(), "Varenummer");
    EXPECT_FALSE(panel->dbgResView->ColumnByFieldName("va_fritekst1")->Visible());
    EXPECT_EQ(panel->KeyValue().toString(), "900001");
    EXPECT_EQ(panel->GetPKList("va_id", false), "'900001'");
    EXPECT_THROW(panel->GetPKList("finnes_ikke", false), Exception);
    EXPECT_TRUE(panel->actiOpen->isEnabled());
}

// The stock is found by the article key in any case, as the key compares; a search that
// brings the same fields again keeps the grid's columns and shows the old rows until the new
// ones replace them with one reset of the grid's model.
TEST_F(SearchEngineDb, ArticleStockAndTheResultGridBetweenSearches)
{
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    const auto stock = [&](const char* field) { return panel->qryResult->FieldByName(field)->AsFloat(); };
    ASSERT_EQ(Search(*panel, "lampe", panel->VareNavnRB), QStringList({"AB-900"}));
    EXPECT_EQ(stock("BeholdningHovedlager"), 3);
    EXPECT_EQ(stock("DisponibeltHovedlager"), 2);
    EXPECT_EQ(stock("BeholdningHL_AS_Dist"), 3);
    EXPECT_TRUE(panel->qryResult->FieldByName("DisponibeltNettlager")->IsNull()); // no web-shop department
    TGridColumn* name = panel->dbgResView->ColumnByFieldName("va_navn");
    ASSERT_TRUE(name);
    name->SetWidth(321);
    int resets = 0;
    QObject::connect(panel->dbgResView->model(), &QAbstractItemModel::modelReset, [&] { ++resets; });
    panel->edSearchText->setText("o'neil");
    panel->DoSelect(panel.get());
    EXPECT_EQ(Keys(*panel), QStringList({"AB-900"})); // still the last rows while the search runs
    panel->WaitForSearch();
    EXPECT_EQ(Keys(*panel), QStringList({"900001"}));
    EXPECT_EQ(stock("BeholdningHovedlager"), 7);
    EXPECT_EQ(stock("DisponibeltHovedlager"), 5);
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(panel->dbgResView->ColumnByFieldName("va_navn"), name);
    EXPECT_EQ(name->Width(), 321);
    EXPECT_EQ(panel->dbgResView->model()->rowCount(), 1);
    // Other fields make new columns.
    panel->PerformQuery({"select va_id, va_navn from vare where va_id = '900002'"});
    EXPECT_EQ(panel->dbgResView->Columns().size(), 2);
    EXPECT_EQ(panel->dbgResView->model()->rowCount(), 1);
}

// The result's filter row narrows the rows shown, and the keys taken from the result are
// those of the rows it lets through.
TEST_F(SearchEngineDb, TheResultsFilterRowNarrowsTheRowsAndTheKeys)
{
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    panel->resize(800, 600);
    panel->show();
    ASSERT_EQ(Search(*panel, "9000", panel->VarenrRB), QStringList({"900001", "900002", "900003"}));
    TGridView* view = panel->dbgResView;
    QWidget* row = view->FilterRow();
    ASSERT_TRUE(row && row->isVisible());
    EXPECT_EQ(view->FilterRowHint(), "Klikk her for å definere filter");
    QHeaderView* header = view->horizontalHeader();
    const int name = view->DataSet()->FindField("va_navn")->Index();
    ASSERT_FALSE(header->isSectionHidden(name));
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(header->sectionViewportPosition(name) + 5, row->height() / 2));
    auto* editor = row->findChild<QLineEdit*>("dbgResView_FilterRowEditor");
    ASSERT_TRUE(editor && editor->isVisible());
    QTest::keyClicks(editor, "GRÅ");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(view->VisibleRowCount(), 1);
    EXPECT_EQ(panel->GetPKList("va_id", false), "'900002'");
}

TEST_F(SearchEngineDb, CustomerPanelCriteriaGiveTheRowsTheyMean)
{
    std::unique_ptr<TfrmSearchEngineKunde> panel(CreateForm<TfrmSearchEngineKunde>());
    auto search = [&](const QString& text, QRadioButton* criterion) { return SearchKeys(*panel, text, criterion, "ku_id"); };
    struct Case {
        QString Text;
        QRadioButton* Criterion;
        QStringList Keys;
    };
    const QList<Case> cases = {
        {"2001", panel->KundeNrRB, {"2001"}},
        {"13", panel->KundeNrRB, {"1001"}},                     // the department number
        {"butikk", panel->KundeNavnRB, {"1001", "1000"}},       // by name, any case
        {"berg", panel->KundePoststedRB, {"1001", "3001"}},
        {"ola o'h", panel->KundeNavnRB, {"3001"}},              // a quote is text
        {"22334455", panel->KundeAnnetRB, {"2001"}},            // the telephone, exactly
        {"storgata", panel->KundeAnnetRB, {"2001"}},
        {"abc", panel->KundeNrRB, {}},                          // no number: nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(c.Text, c.Criterion), c.Keys) << c.Text.toStdString();
    // The contact person has a name and an e-mail.
    search("2001", panel->KundeNrRB);
    EXPECT_EQ(panel->qryResult->FieldByName("Kontaktperson")->AsString(), "Kari Hansen");
    EXPECT_EQ(panel->findChild<QLabel*>("lblAdresse")->text(), "Storgata 5 0150 OSLO NO"); // the details box
    // Blocked customers left out, also by their department number; types narrow.
    panel->cbUtelatSperrede->setChecked(true);
    EXPECT_EQ(search("13", panel->KundeNrRB), QStringList());
    panel->cbUtelatSperrede->setChecked(false);
    panel->KundeInternCheckBox->setChecked(false);
    EXPECT_EQ(search("butikk", panel->KundeNavnRB), QStringList());
    EXPECT_EQ(search("o", panel->KundeNavnRB), QStringList{"<closed>"}); // one character: no search
    // Digits typed while "Navn" is checked switch to "Nummer".
    panel->KundeNavnRB->setChecked(true);
    panel->edSearchText->setText("1234");
    EXPECT_TRUE(panel->KundeNrRB->isChecked());
    panel->edSearchText->setText("abc");
    EXPECT_TRUE(panel->KundeNavnRB->isChecked());
}

// Waits until the runner's newest search has reported, 20 seconds at most.
void AwaitRunner(const TSearchRunner& runner)
{
    QElapsedTimer clock;
    clock.start();
    while (runner.Busy() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

TEST_F(SearchEngineDb, TypingCancelsTheOlderSearch)
{
    TSearchRunner runner(ostrel::db::kMainConnection);
    QStringList answers;
    QObject::connect(&runner, &TSearchRunner::Finished, [&](int, std::shared_ptr<ostrel::db::TPgResult> r) {
        answers << r->Value(0, 0).toString();
    });
    const auto sleeping = [] {
        return TDataSet::SelectValue(ostrel::db::kMainConnection,
                                     "select count(*) from pg_stat_activity where state = 'active' and query like 'select ''gammel''%'")
            .toInt();
    };
    // The newer search shown when the panel's events come, and when a caller waits for it.
    for (const bool waited : {false, true}) {
        SCOPED_TRACE(waited);
        answers.clear();
        QElapsedTimer clock;
        clock.start();
        runner.Start("select 'gammel' from pg_sleep(30)", {});
        // Until the older statement runs on the server (round trips, no sleeping).
        while (sleeping() == 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents();
        ASSERT_EQ(sleeping(), 1);
        runner.Start("select :Svar", {{"Svar", "ny"}});
        if (waited)
            ASSERT_TRUE(runner.WaitForResult());
        else
            AwaitRunner(runner);
        EXPECT_EQ(answers, QStringList({"ny"}));
        // The sleeping statement was cancelled on the server, not left to sleep its 30 seconds.
        while (sleeping() > 0 && clock.elapsed() < 15000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(sleeping(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(answers, QStringList({"ny"}));
    }
    // The panel: a new keystroke drops the search under way.
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    panel->edSearchText->setText("9000");
    panel->DoSelect(panel.get());
    EXPECT_TRUE(panel->Searching());
    panel->edSearchText->setText("90001");
    EXPECT_FALSE(panel->Searching());
}

// The whole statement of a search that reads its first rows first is sent when they are in,
// so that the two do not share the server; a slow first statement holds it back only briefly.
TEST_F(SearchEngineDb, TheWholeStatementWaitsForTheFirstRowsOnlyBriefly)
{
    TSearchRunner runner(ostrel::db::kMainConnection);
    double firstEnded = 0, wholeStarted = 0;
    bool finished = false;
    QObject::connect(&runner, &TSearchRunner::FirstRows, [&](int, std::shared_ptr<ostrel::db::TPgResult> r) {
        firstEnded = r->Value(0, 0).toDouble();
    });
    QObject::connect(&runner, &TSearchRunner::Finished, [&](int, std::shared_ptr<ostrel::db::TPgResult> r) {
        wholeStarted = r->Value(0, 0).toDouble();
        finished = true;
    });
    const auto search = [&](const QString& firstRows) {
        firstEnded = wholeStarted = 0;
        finished = false;
        runner.Start("select extract(epoch from statement_timestamp())::float8", {}, firstRows, {});
        QElapsedTimer clock;
        clock.start();
        while (!finished && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return clock.elapsed();
    };
    const QString firstRows = "select extract(epoch from clock_timestamp())::float8 from pg_sleep(0.01)";
    search(firstRows); // both connections open
    search(firstRows);
    ASSERT_TRUE(finished);
    ASSERT_GT(firstEnded, 0);
    EXPECT_GE(wholeStarted, firstEnded);
    // First rows that take long: the whole result comes without them, long before they would.
    EXPECT_LT(search("select extract(epoch from clock_timestamp())::float8 from pg_sleep(8)"), 6000);
    EXPECT_TRUE(finished);
    EXPECT_EQ(firstEnded, 0);
}

// A newer search while the older one's first rows are still on their way: those are cancelled
// on the server and never shown; the newer search shows its own first rows, then its result.
TEST_F(SearchEngineDb, ANewerSearchCancelsTheFirstRowsOnTheirWay)
{
    TSearchRunner runner(ostrel::db::kMainConnection);
    QStringList first, whole;
    QObject::connect(&runner, &TSearchRunner::FirstRows,
                     [&](int, std::shared_ptr<ostrel::db::TPgResult> r) { first << r->Value(0, 0).toString(); });
    QObject::connect(&runner, &TSearchRunner::Finished,
                     [&](int, std::shared_ptr<ostrel::db::TPgResult> r) { whole << r->Value(0, 0).toString(); });
    const auto await = [&](const std::function<bool()>& done) {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return clock.elapsed();
    };
    runner.Start("select 'forrige'", {}, "select 'forrige først'", {}); // both connections open
    await([&] { return !runner.Busy(); });
    first.clear();
    whole.clear();
    QElapsedTimer clock;
    clock.start();
    runner.Start("select :Svar from pg_sleep(0.2)", {{"Svar", "gammel"}}, "select 'gammel først' from pg_sleep(30)", {});
    // Until the older first rows run on the server (round trips, no sleeping).
    while (TDataSet::SelectValue(ostrel::db::kMainConnection,
                                 "select count(*) from pg_stat_activity where state = 'active' and query like 'select ''gammel først''%'")
               .toInt() == 0
           && clock.elapsed() < 10000)
        QCoreApplication::processEvents();
    runner.Start("select :Svar from pg_sleep(0.2)", {{"Svar", "ny"}}, "select :Svar || ' først'", {{"Svar", "ny"}});
    await([&] { return !runner.Busy(); });
    EXPECT_EQ(first, QStringList({"ny først"}));
    EXPECT_EQ(whole, QStringList({"ny"}));
    EXPECT_LT(clock.elapsed(), 15000); // the sleeping first rows were cancelled on the server
}

// A caller that waits for the whole result (pick mode, the key lists) does not wait behind first
// rows still on their way (the whole statement would wait for them up to 150 ms): they are
// cancelled on the server and the whole statement goes at once.
TEST_F(SearchEngineDb, WaitingForTheWholeResultDropsTheFirstRowsOnTheirWay)
{
    TSearchRunner runner(ostrel::db::kMainConnection);
    int firstRows = 0;
    QObject::connect(&runner, &TSearchRunner::FirstRows, [&](int, std::shared_ptr<ostrel::db::TPgResult>) { ++firstRows; });
    std::shared_ptr<ostrel::db::TPgResult> whole;
    QObject::connect(&runner, &TSearchRunner::Finished,
                     [&](int, std::shared_ptr<ostrel::db::TPgResult> r) { whole = std::move(r); });
    const auto sleeping = [] {
        return TDataSet::SelectValue(ostrel::db::kMainConnection,
                                     "select count(*) from pg_stat_activity where state = 'active' and query like 'select ''søvnig''%'")
            .toInt();
    };
    // Both connections open, and the first rows' one read from.
    runner.Start("select 'forrige'", {}, "select 'forrige først'", {});
    QElapsedTimer opening;
    opening.start();
    while ((runner.Busy() || firstRows == 0) && opening.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(firstRows, 1);
    firstRows = 0;
    qint64 quickest = 1000000;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        whole.reset();
        runner.Start("select :Svar", {{"Svar", "hele"}}, "select 'søvnig' from pg_sleep(30)", {});
        QElapsedTimer clock;
        clock.start();
        while (sleeping() == 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents();
        ASSERT_EQ(sleeping(), 1);
        clock.restart();
        ASSERT_TRUE(runner.WaitForResult());
        quickest = std::min(quickest, clock.elapsed());
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole->Value(0, 0).toString(), "hele");
        clock.restart();
        while (sleeping() > 0 && clock.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(sleeping(), 0); // cancelled, not left to sleep its 30 seconds
    }
    EXPECT_LT(quickest, 100);
    QTest::qWait(100);
    EXPECT_EQ(firstRows, 0);
}

// The connection the first rows are read on lost (the server ended its session): a search
// after still shows its first rows, on a connection opened afresh, and every search its whole
// result.
TEST_F(SearchEngineDb, FirstRowsComeAgainAfterTheirConnectionWasLost)
{
    TSearchRunner runner(ostrel::db::kMainConnection);
    int pid = 0, results = 0;
    QObject::connect(&runner, &TSearchRunner::FirstRows,
                     [&](int, std::shared_ptr<ostrel::db::TPgResult> r) { pid = r->Value(0, 0).toInt(); });
    QObject::connect(&runner, &TSearchRunner::Finished, [&](int, std::shared_ptr<ostrel::db::TPgResult>) { ++results; });
    const auto search = [&] {
        pid = 0;
        runner.Start("select 1 from pg_sleep(0.2)", {}, "select pg_backend_pid()", {});
        AwaitRunner(runner);
    };
    search();
    const int lost = pid;
    ASSERT_GT(lost, 0);
    TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select pg_terminate_backend(%1)").arg(lost));
    QTest::qWait(200);
    for (int i = 0; i < 3 && (pid == 0 || pid == lost); ++i)
        search();
    EXPECT_GT(pid, 0);
    EXPECT_NE(pid, lost);
    EXPECT_GE(results, 2);
}

// First rows and the whole results of searches that read none first share the runner's own
// connection; each runs with the planner set for it, whichever came before.
TEST_F(SearchEngineDb, FirstRowsAndWholeResultsEachRunWithTheirOwnSettings)
{
    TSearchRunner runner(ostrel::db::kMainConnection);
    QStringList first, whole;
    QObject::connect(&runner, &TSearchRunner::FirstRows, [&](int, std::shared_ptr<ostrel::db::TPgResult> r) {
        first = r->Value(0, 0).toString().split(' ');
    });
    QObject::connect(&runner, &TSearchRunner::Finished, [&](int, std::shared_ptr<ostrel::db::TPgResult> r) {
        whole = r->Value(0, 0).toString().split(' ');
    });
    const QString settings = "select concat_ws(' ', current_setting('enable_sort'), "
                             "current_setting('max_parallel_workers_per_gather'), current_setting('work_mem'), pg_backend_pid())";
    const QStringList wholeSettings{"on", "4", "32MB"}, firstRowsSettings{"off", "0", "32MB"};
    QString ownConnection;
    for (const bool withFirstRows : {false, true, true, false, false, true, false}) {
        SCOPED_TRACE(withFirstRows);
        first.clear();
        whole.clear();
        runner.Start(settings, {}, withFirstRows ? settings : QString(), {});
        AwaitRunner(runner);
        ASSERT_EQ(whole.size(), 4);
        EXPECT_EQ(whole.mid(0, 3), wholeSettings);
        if (!withFirstRows) {
            if (ownConnection.isEmpty())
                ownConnection = whole.at(3);
            EXPECT_EQ(whole.at(3), ownConnection);
            continue;
        }
        ASSERT_EQ(first.size(), 4);
        EXPECT_EQ(first.mid(0, 3), firstRowsSettings);
        EXPECT_EQ(first.at(3), ownConnection);
        EXPECT_NE(whole.at(3), ownConnection); // the whole result behind first rows: the worker's
    }
}

// A whole result read on the panel's thread: a caller that waits gets it at once, once,
// whether its statement was sent yet or not; a failure tells in the user's words; a lost
// connection is opened afresh and the search still gives its result.
TEST_F(SearchEngineDb, AWholeResultReadOnThePanelsThreadWaitedForFailedOrItsConnectionLost)
{
    TSearchRunner runner(ostrel::db::kMainConnection);
    QStringList answers, failures;
    QObject::connect(&runner, &TSearchRunner::Finished,
                     [&](int, std::shared_ptr<ostrel::db::TPgResult> r) { answers << r->Value(0, 0).toString(); });
    QObject::connect(&runner, &TSearchRunner::Failed, [&](int, const QString& message) { failures << message; });
    runner.Start("select :Svar", {{"Svar", "før forbindelsen"}}); // the connection not open yet
    ASSERT_TRUE(runner.WaitForResult());
    EXPECT_EQ(answers, QStringList({"før forbindelsen"}));
    runner.Start("select 'åpen'", {});
    AwaitRunner(runner);
    runner.Start("select :Svar from pg_sleep(0.2)", {{"Svar", "sendt"}});
    ASSERT_TRUE(runner.WaitForResult());
    EXPECT_EQ(answers, QStringList({"før forbindelsen", "åpen", "sendt"}));
    QTest::qWait(300);
    EXPECT_EQ(answers.size(), 3); // nothing twice

    QString expected;
    try {
        ostrel::db::Execute(QSqlDatabase::database(ostrel::db::kMainConnection), "select 1 / (2 - $1)", {2});
    } catch (const Exception& e) {
        expected = QString::fromUtf8(e.what());
    }
    ASSERT_FALSE(expected.isEmpty());
    for (const bool waited : {false, true}) {
        SCOPED_TRACE(waited);
        failures.clear();
        runner.Start("select 1 / (2 - :To)", {{"To", 2}});
        if (waited)
            EXPECT_TRUE(runner.WaitForResult());
        else
            AwaitRunner(runner);
        EXPECT_EQ(failures, QStringList({expected}));
    }

    answers.clear();
    runner.Start("select pg_backend_pid()::text", {});
    AwaitRunner(runner);
    ASSERT_EQ(answers.size(), 1);
    TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select pg_terminate_backend(%1)").arg(answers.first()));
    QTest::qWait(200);
    for (const bool waited : {false, true}) {
        SCOPED_TRACE(waited);
        answers.clear();
        runner.Start("select 'etter'", {});
        if (waited)
            EXPECT_TRUE(runner.WaitForResult());
        else
            AwaitRunner(runner);
        EXPECT_EQ(answers, QStringList({"etter"}));
    }
}

// Articles named "Serie 1" to "Serie <count>" (keys S001 and on), deleted at the end.
struct TSeriesArticles {
    explicit TSeriesArticles(int count)
    {
        TDataSet::Exec(ostrel::db::kMainConnection, QStringLiteral(R"(
          insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Utgaatt)
            select 'S' || lpad(g::text, 3, '0'), 'Serie ' || g, 920, 0 from generate_series(1, %1) g;)")
                                                        .arg(count));
    }
    ~TSeriesArticles() { TDataSet::Exec(ostrel::db::kMainConnection, "delete from Vare where Va_ID like 'S%'"); }
};

// Waits until the panel's search has reported, 20 seconds at most.
void AwaitSearch(const TfrmSearchEngine& panel)
{
    QElapsedTimer clock;
    clock.start();
    while (panel.Searching() && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Searches the panel for a name as typed, at once, and waits for its result.
void SearchNameAndWait(TfrmSearchEngineVare& panel, const QString& text)
{
    panel.edSearchText->setText(text);
    panel.VareNavnRB->setChecked(true);
    panel.DoSelect(panel.timSearch);
    AwaitSearch(panel);
}

// The article panel with a template whose every row costs the server a pause, so that the
// first rows of a result of many rows are surely read before the whole result.
struct TSlowRowsPanel {
    std::unique_ptr<TfrmSearchEngineVare> Panel{CreateForm<TfrmSearchEngineVare>()};
    TSlowRowsPanel()
    {
        Panel->timSearch->stop(); // no search of its own after a keystroke
        Panel->SetCustomSQLTemplate("select va_id, va_navn, pg_sleep(0.003)::text as pause from vare");
    }
    ~TSlowRowsPanel() { Panel->SetCustomSQLTemplate(""); }
};

// A name search of many rows shows its first rows at once, then the whole result in the
// same order (the database's collation: æ, ø and å after z), under the row the user went to;
// the commands that take the whole result wait for it.
TEST_F(SearchEngineDb, TheFirstRowsComeFirstThenTheWholeResultInTheSameOrder)
{
    // 180 articles of one name start (in no order), a name ending in each of æ, ø, å and e, é.
    TDataSet::Exec(ostrel::db::kMainConnection, R"(
      insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Utgaatt)
        select 'S' || lpad(((g * 37) % 180)::text, 3, '0'), 'Serie ' || chr(97 + g % 26) || ' ' || (g % 7), 920, 0
        from generate_series(0, 175) g;
      insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Utgaatt) values
        ('S-AE', 'Serie æ', 920, 0), ('S-OE', 'Serie ø', 920, 0), ('S-AA', 'Serie å', 920, 0), ('S-E', 'Serie é', 920, 0);)");
    const auto drop = qScopeGuard([] { TDataSet::Exec(ostrel::db::kMainConnection, "delete from Vare where Va_ID like 'S%'"); });
    TDataSet byDatabase(nullptr, "byDatabase");
    byDatabase.SetConnectionName(ostrel::db::kMainConnection);
    byDatabase.SetSQL("select va_id from vare where va_id like 'S%' order by lower(va_navn::text), lower(va_id::text)");
    byDatabase.Open();
    QStringList inOrder;
    for (byDatabase.First(); !byDatabase.Eof(); byDatabase.Next())
        inOrder << byDatabase.Fields().first()->AsString();
    ASSERT_EQ(inOrder.size(), 180);
    ASSERT_LT(inOrder.indexOf("S-E"), inOrder.indexOf("S-AE")); // é beside e, æ after z
    ASSERT_LT(inOrder.indexOf("S-AE"), inOrder.indexOf("S-OE"));
    ASSERT_LT(inOrder.indexOf("S-OE"), inOrder.indexOf("S-AA"));

    TSlowRowsPanel slow;
    TfrmSearchEngineVare* panel = slow.Panel.get();
    panel->resize(900, 700);
    QStringList first, whole;
    QString title, chosen, keys, wholeKey;
    int wholeRow = -1;
    panel->AfterFirstRows = [&] {
        first = Keys(*panel);
        title = panel->gbRecordCount->title();
        panel->dbgResView->setCurrentIndex(panel->dbgResView->model()->index(42, 1));
        chosen = panel->KeyValue().toString();
    };
    panel->AfterSelect = [&] {
        wholeKey = panel->KeyValue().toString();
        wholeRow = panel->dbgResView->currentIndex().row();
        whole = Keys(*panel);
    };
    const auto searchFor = [&](const QString& text) {
        first.clear();
        whole.clear();
        SearchNameAndWait(*panel, text);
    };
    searchFor("serie");
    EXPECT_EQ(first, inOrder.mid(0, 100));
    EXPECT_EQ(title, "Antall poster (100, henter resten …)");
    EXPECT_EQ(whole, inOrder);
    EXPECT_EQ(panel->gbRecordCount->title(), "Antall poster (180)");
    EXPECT_EQ(wholeKey, chosen);
    EXPECT_EQ(chosen, inOrder.value(42));
    EXPECT_EQ(wholeRow, 42);

    // The keys of the whole result, asked for while only its first rows are in.
    panel->AfterFirstRows = [&] { keys = panel->GetPKList("va_id", false); };
    searchFor("serie");
    EXPECT_EQ(keys.count(','), 179);
    EXPECT_EQ(whole, inOrder);
}

// The count box's parts stay where they are while its warning comes with a whole result at
// the row limit and goes with the next search's first rows.
TEST_F(SearchEngineDb, TheCountBoxStaysInPlaceWhileItsWarningComesAndGoes)
{
    const TSeriesArticles series(180);
    TSlowRowsPanel slow;
    TfrmSearchEngineVare* panel = slow.Panel.get();
    panel->resize(900, 700);
    panel->show();
    const int limit = panel->MaxSelectCount(); // kept for the user: given back for the next tests
    const auto giveBack = qScopeGuard([&] { panel->SetMaxSelectCount(limit); });
    panel->SetMaxSelectCount(150);
    QList<QRect> atFirstRows, atWhole;
    bool warnedAtFirst = true, warnedAtWhole = false;
    const auto places = [&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return QList<QRect>{panel->lblMaxRecordCount->geometry(), panel->seMaxRecordCount->geometry(),
                            panel->btnCloseRecordCountPanel->geometry(), panel->gbRecordCount->geometry()};
    };
    panel->AfterFirstRows = [&] {
        atFirstRows = places();
        warnedAtFirst = panel->lblRecordCountWarning->isVisible();
    };
    panel->AfterSelect = [&] {
        atWhole = places();
        warnedAtWhole = panel->lblRecordCountWarning->isVisible();
    };
    for (int round = 0; round < 2; ++round) // the box shows itself at the first warning
        SearchNameAndWait(*panel, "serie");
    ASSERT_EQ(panel->qryResult->RecordCount(), 150);
    EXPECT_FALSE(warnedAtFirst);
    EXPECT_TRUE(warnedAtWhole);
    ASSERT_FALSE(atFirstRows.isEmpty());
    EXPECT_EQ(atFirstRows, atWhole);
}

// A search stopped or replaced after its first rows were shown leaves no half result: the
// stopped one's rows go, and the rows of the one replaced never come back over the new one's.
TEST_F(SearchEngineDb, AStoppedOrReplacedSearchLeavesNoHalfResult)
{
    const TSeriesArticles series(150);
    TSlowRowsPanel slow;
    TfrmSearchEngineVare* panel = slow.Panel.get();
    int firstRows = 0, results = 0;
    const auto wait = [&] {
        AwaitSearch(*panel);
        QTest::qWait(100); // what else was on its way has come
    };
    panel->AfterSelect = [&] { ++results; };
    const auto search = [&](const QString& text) {
        panel->edSearchText->setText(text);
        panel->VareNavnRB->setChecked(true);
        panel->DoSelect(panel->timSearch);
    };
    // Stopped: a keystroke after the first rows.
    panel->AfterFirstRows = [&] {
        ++firstRows;
        panel->edSearchText->setText("serie 1");
    };
    search("serie");
    wait();
    EXPECT_EQ(firstRows, 1);
    EXPECT_EQ(results, 0);
    EXPECT_FALSE(panel->qryResult->Active());
    EXPECT_EQ(panel->dbgResView->model()->rowCount(), 0);
    // Replaced: a new search after the first rows of the one before.
    panel->AfterFirstRows = [&] {
        if (++firstRows == 2)
            search("serie 12");
    };
    search("serie");
    wait();
    EXPECT_EQ(results, 1);
    EXPECT_EQ(Keys(*panel), QStringList({"S012", "S120", "S121", "S122", "S123", "S124", "S125", "S126", "S127", "S128",
                                         "S129"}));
}

// The row numbers keep the width of the result before while a search's first rows stand for
// its whole result (no second fitting of every column when the rest comes), and take the
// width the whole result needs once it is in.
TEST_F(SearchEngineDb, TheRowNumbersKeepTheirWidthUntilTheWholeResultIsIn)
{
    TDataSet::Exec(ostrel::db::kMainConnection, R"(
      insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Utgaatt)
        select 'T' || lpad(g::text, 5, '0'), 'Tall ' || g, 920, 0 from generate_series(1, 1200) g;
      insert into Vare (Va_ID, Va_Navn, Va_Vg_ID, Va_Utgaatt)
        select 'S' || lpad(g::text, 3, '0'), 'Serie ' || g, 920, 0 from generate_series(1, 150) g;)");
    const auto drop = qScopeGuard(
        [] { TDataSet::Exec(ostrel::db::kMainConnection, "delete from Vare where Va_ID like 'S%' or Va_ID like 'T%'"); });
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    panel->timSearch->stop();
    // Only the rows of the name search cost the server a pause: its first rows come first.
    panel->SetCustomSQLTemplate(
        "select va_id, va_navn, pg_sleep(case when va_id like 'S%' then 0.003 else 0 end)::text as pause from vare");
    const auto reset = qScopeGuard([&] { panel->SetCustomSQLTemplate(""); });
    panel->resize(900, 700);
    panel->show();
    QHeaderView* numbers = panel->dbgResView->verticalHeader();
    const auto wait = [&] {
        AwaitSearch(*panel);
        QCoreApplication::processEvents();
    };
    panel->edSearchText->setText("T0");
    panel->VarenrRB->setChecked(true);
    panel->DoSelect(panel->timSearch);
    wait();
    ASSERT_EQ(panel->qryResult->RecordCount(), 1200);
    const int wide = numbers->width();
    int whileFirst = -1, firstCount = 0;
    panel->AfterFirstRows = [&] {
        firstCount = panel->qryResult->RecordCount();
        whileFirst = numbers->sizeHint().width();
    };
    panel->edSearchText->setText("serie");
    panel->VareNavnRB->setChecked(true);
    panel->DoSelect(panel->timSearch);
    wait();
    EXPECT_EQ(firstCount, 100);
    EXPECT_EQ(whileFirst, wide);
    ASSERT_EQ(panel->qryResult->RecordCount(), 150);
    EXPECT_LT(numbers->width(), wide);
}

TEST_F(SearchEngineDb, PickModeHandsTheKeyToTheCallingControl)
{
    QLineEdit caller;
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>(&caller, nullptr));
    EXPECT_FALSE(panel->pnlModalButtons->isHidden());
    Search(*panel, "900003", panel->VarenrRB);
    ASSERT_TRUE(panel->btnModalOK->isEnabled());
    QTimer::singleShot(0, [&] { panel->btnModalOK->click(); });
    EXPECT_EQ(panel->ExecuteModal(), int(TModalResult::mrOk));
    EXPECT_EQ(caller.text(), "900003");
    // No rows: OK stays disabled.
    Search(*panel, "zz", panel->VareNavnRB);
    EXPECT_FALSE(panel->btnModalOK->isEnabled());
}

// A text handed to the picker is searched for as typed: letters search the names, digits the
// numbers, and the chosen article goes to the caller.
TEST_F(SearchEngineDb, PickModeSearchesTheTextItIsGivenAsTyped)
{
    const struct {
        const char* text;
        const char* picked;
    } cases[] = {{"kopp", "900003"}, {"900002", "900002"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QLineEdit caller;
        std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>(&caller, nullptr));
        QStringList keys;
        QTimer::singleShot(0, [&] {
            panel->WaitForSearch();
            keys = Keys(*panel);
            panel->btnModalOK->click();
        });
        EXPECT_EQ(panel->ExecuteModal(QString::fromLatin1(c.text)), int(TModalResult::mrOk));
        EXPECT_EQ(panel->edSearchText->text(), QString::fromLatin1(c.text));
        EXPECT_EQ(keys, QStringList{QString::fromLatin1(c.picked)});
        EXPECT_EQ(caller.text(), QString::fromLatin1(c.picked));
    }
}

// Opened from a control low on the screen, as from an order's lines below its header, the pick
// dialog still lies whole on the screen, and fits the screen the windows are drawn for.
TEST_F(SearchEngineDb, ThePickDialogOfAControlLowOnTheScreenLiesWhollyOnIt)
{
    QWidget holder;
    auto* caller = new QLineEdit(&holder);
    caller->move(10, 10);
    holder.resize(200, 60);
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    holder.move(free.right() - 250, free.bottom() - 100);
    holder.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&holder));
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>(caller, nullptr));
    EXPECT_TRUE(ostrel::test::FitsTheScreen(panel.get()));
    ::testing::AssertionResult placed = ::testing::AssertionFailure() << "not shown";
    QTimer::singleShot(0, [&] {
        placed = ostrel::test::WhollyOnItsScreen(panel.get());
        panel->btnModalCancel->click();
    });
    panel->ExecuteModal();
    EXPECT_TRUE(placed);
}

TEST_F(SearchEngineDb, QuickButtonsRunTheirQueryWithDirectives)
{
    TDataSet::Exec(ostrel::db::kMainConnection, R"(
      insert into sporringer (Sp_Navn, Sp_HovedTabell, Sp_Sql, Sp_Sortering) values
        ('Kopper', 'VA_', E'select va_id, va_navn, vg_navn from vare join varegruppe on va_vg_id = vg_id where va_navn ilike ''%kopp%''\n/*\nSORT=va_id\nVISIBLECOLUMNS=va_id\n*/', 1);
      insert into sporringer (Sp_Navn, Sp_HovedTabell, Sp_Sql) values ('Ikke gitt', 'VA_', 'select 1');
      insert into sporringer (Sp_Navn, Sp_HovedTabell, Sp_Sql) values ('Kopper', 'KU_', 'select 1');
      insert into sysusersporringer values ('Kopper', 'VA_', 'r_OstrelUser'), ('Kopper', 'VA_', 'r_OstrelAdministrator'),
        ('Kopper', 'KU_', 'r_OstrelUser');)");
    // As a plain user: the grants and the user's own rights decide.
    TAsPlainUser plain;
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    ASSERT_EQ(panel->QuickButtons().size(), 1);
    panel->LoadQuickButtons();
    ASSERT_EQ(panel->QuickButtons().size(), 1);
    QPushButton* button = panel->GetButtonByCaption("Kopper");
    ASSERT_TRUE(button);
    panel->edSearchText->blockSignals(true);
    panel->edSearchText->setText(""); // a quick button runs whatever the text is
    panel->edSearchText->blockSignals(false);
    button->click();
    EXPECT_EQ(panel->LastButtonNameUsed(), "Kopper");
    EXPECT_EQ(Keys(*panel), QStringList({"900001", "900002", "900003"}));
    EXPECT_EQ(panel->dbgResView->ColumnByFieldName("va_id")->Visible(), true);
    EXPECT_EQ(panel->dbgResView->ColumnByFieldName("va_navn")->Visible(), false);
}

TEST_F(SearchEngineDb, AQuickButtonsResultIsGroupedWithItsPreviewAndKeepsTheUsersLayout)
{
    TDataSet::Exec(ostrel::db::kMainConnection, R"(
      insert into sporringer (Sp_Navn, Sp_HovedTabell, Sp_Sql, Sp_Sortering) values
        ('Pr. gruppe', 'VA_', E'select va_id, va_navn, va_navn || '' i '' || vg_navn PREVIEW, vg_navn\n from vare join varegruppe on va_vg_id = vg_id where va_id like ''9000%''\n/*\nGROUP=vg_navn\nSORT=va_navn\n*/', 2);
      insert into sysusersporringer values ('Pr. gruppe', 'VA_', 'r_OstrelUser');)");
    const auto dropQuery = qScopeGuard([] {
        TDataSet::Exec(ostrel::db::kMainConnection, "delete from sysusersporringer where Sursp_Sp_Navn = 'Pr. gruppe';"
                                                    "delete from sporringer where Sp_Navn = 'Pr. gruppe'");
    });
    TAsPlainUser plain;
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    panel->resize(800, 600);
    panel->show();
    QPushButton* button = panel->GetButtonByCaption("Pr. gruppe");
    ASSERT_TRUE(button);
    TGridView* view = panel->dbgResView;
    const auto rows = [view] {
        QStringList out;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            out << (view->IsGroupRow(r) ? view->GroupRowText(r)
                                        : view->model()->index(r, view->DataSet()->FindField("va_navn")->Index()).data().toString());
        return out;
    };
    button->click();
    // GROUP= puts the rows under their article group, collapsed; SORT= orders them inside.
    EXPECT_EQ(rows(), (QStringList{"Varegruppe: Kjøkken (1)", "Varegruppe: Kontor (1)", "Varegruppe: Kopper (1)"}));
    ASSERT_EQ(view->GroupColumns().size(), 1);
    EXPECT_EQ(view->PreviewColumn(), view->ColumnByFieldName("PREVIEW"));
    EXPECT_TRUE(panel->actiPreview->isVisible());
    panel->actiPreview->setChecked(true);
    EXPECT_TRUE(view->PreviewVisible());
    EXPECT_TRUE(panel->actiFullExpand->isEnabled());

    // "Åpne" on a group row opens the group and goes to its first record.
    view->setCurrentIndex(view->model()->index(0, 0));
    panel->actiOpen->trigger();
    EXPECT_EQ(rows().mid(0, 2), (QStringList{"Varegruppe: Kjøkken (1)", "Grå kopp"}));
    EXPECT_EQ(view->currentIndex().row(), 1);
    EXPECT_EQ(panel->KeyValue().toString(), "900002");
    panel->actiFullExpand->trigger();
    EXPECT_EQ(rows().size(), 6);
    EXPECT_EQ(panel->GetPKList("va_id", false), "'900001','900002','900003'");

    // The user ungroups and widens a column: the next run of the button shows it so.
    view->SetGroupColumns({});
    view->horizontalHeader()->resizeSection(0, 211);
    const QString key = "Windows/TfrmSearchEngineVare/dbgResView/Pr. gruppe/";
    EXPECT_TRUE(QSettings().value(key + "GroupColumns").toStringList().isEmpty());
    button->click();
    EXPECT_TRUE(view->GroupColumns().isEmpty());
    EXPECT_EQ(view->ColumnByFieldName("va_id")->Width(), 211);
    EXPECT_EQ(rows(), (QStringList{"Grå kopp", "Kopp stor", "O'Neil kopp"}));
    // "Tilbakestill tilpassinger" forgets it and puts the query's own layout back.
    panel->pmiTilbakestill->trigger();
    EXPECT_FALSE(QSettings().contains(key + "Columns"));
    EXPECT_EQ(view->GroupColumns().size(), 1);

    // The card level shows the same rows, one card each.
    panel->dbgRes->LevelTabs()->setCurrentIndex(1);
    EXPECT_EQ(panel->dbgRes->ActiveLevel(), panel->dbgResCardView);
    EXPECT_EQ(panel->dbgResCardView->model()->rowCount(), 3);

    // A typed search afterwards is not grouped by the button's directive.
    EXPECT_EQ(Search(*panel, "kopp", panel->VareNavnRB), QStringList({"900003"}));
    EXPECT_TRUE(view->GroupColumns().isEmpty());
}

TEST_F(SearchEngineDb, PercentAloneAsksFirstAndParametersAreAskedFor)
{
    TDialogRecorderScope dialogs;
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    panel->SetMinSearchLength(1); // "%" alone passes the length
    dialogs->Answers = {TModalResult::mrNo};
    EXPECT_EQ(Search(*panel, "%", panel->VareNavnRB), QStringList{"<closed>"});
    EXPECT_EQ(dialogs->Texts(), QStringList{"Dette søket kan ta lang tid. Vil du fortsette ?"});
    const int articles = TDataSet::SelectValue(ostrel::db::kMainConnection, "select count(*) from vare").toInt();
    EXPECT_EQ(Search(*panel, "%%", panel->VareNavnRB).size(), articles); // no question
    EXPECT_EQ(dialogs->Texts().size(), 1);
    // A query with parameters asks for their values; Cancel stops the search.
    auto answer = [](const std::function<void(TfrmSearchEngineParameters*)>& fill) {
        QTimer::singleShot(0, [fill] {
            auto* dialog = qobject_cast<TfrmSearchEngineParameters*>(QApplication::activeModalWidget());
            ASSERT_TRUE(dialog);
            fill(dialog);
        });
    };
    const QStringList sql = {"select va_id from vare where va_id = :Varenr and (:Med = 1 or :Fra < localtimestamp)",
                             "/*", "PARAM=TEdit,TcxCheckBox,TcxDateEdit", "*/"};
    QString labels;
    answer([&](TfrmSearchEngineParameters* d) {
        ASSERT_EQ(d->Controls().size(), 3);
        EXPECT_TRUE(qobject_cast<QCheckBox*>(d->Controls()[1]));
        EXPECT_TRUE(qobject_cast<QDateTimeEdit*>(d->Controls()[2]));
        qobject_cast<QLineEdit*>(d->Controls()[0])->setText("900002");
        qobject_cast<QCheckBox*>(d->Controls()[1])->setChecked(true);
        d->btnOK->click();
    });
    panel->PerformQuery(sql);
    EXPECT_EQ(Keys(*panel), QStringList{"900002"});
    answer([](TfrmSearchEngineParameters* d) { d->btnAvbryt->click(); });
    panel->PerformQuery(sql);
    EXPECT_FALSE(panel->qryResult->Active());
    // A class name the program does not know stops the search before anything shows.
    EXPECT_THROW(panel->PerformQuery({"select :A", "/*", "PARAM=TUkjent", "*/"}), Exception);
    EXPECT_EQ(ostrel::search::ParamControlOf({"TcxLabel"}, 0), ostrel::search::TParamControl::Text);
    EXPECT_EQ(ostrel::search::ParamControlOf({}, 2), ostrel::search::TParamControl::Text);
    // A failing query raises the server's error to the caller.
    EXPECT_THROW(panel->PerformQuery({"select finnes_ikke from vare"}), Exception);
}

TEST_F(SearchEngineDb, ADateParameterShowsFourDigitYearsAndNeverStepsBackTo1752)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const auto restore = qScopeGuard([&] { QLocale::setDefault(saved); });
    TfrmSearchEngineParameters dialog;
    dialog.Prepare(QStringLiteral("select :Fra\n/*\nPARAM=TcxDateEdit\n*/"), {QStringLiteral("Fra")});
    auto* date = qobject_cast<QDateTimeEdit*>(dialog.Controls().value(0));
    ASSERT_TRUE(date);
    date->setDateTime(QDateTime(QDate(2025, 2, 1), QTime(14, 30)));
    EXPECT_EQ(date->text(), QStringLiteral("01.02.2025 14:30"));
    date->setDate(QDate(1900, 1, 1));
    date->setCurrentSection(QDateTimeEdit::YearSection);
    QTest::keyClick(date, Qt::Key_Down);
    QTest::keyClick(date, Qt::Key_PageDown);
    EXPECT_EQ(date->date(), QDate(1900, 1, 1));
}

TEST_F(SearchEngineDb, TheEditorRenamesAndDeletesAQueryWithItsGrants)
{
    TDialogRecorderScope dialogs;
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    std::unique_ptr<TfrmSearchEngineQuery> editor(CreateForm<TfrmSearchEngineQuery>());
    editor->OpenFor(panel.get());
    const int before = editor->qrySporringer->RecordCount();
    editor->btnNy->click();
    EXPECT_EQ(editor->wwDBEdit1->text(), "<Gi hurtigknappen et navn her>");
    EXPECT_TRUE(editor->dbmSQL->toPlainText().endsWith("/* Skriv inn resten av SQL setningen her */"));
    editor->wwDBEdit1->selectAll();
    QTest::keyClicks(editor->wwDBEdit1, "Kari's varer");
    editor->dbmSQL->setPlainText("select va_id, va_navn from vare order by va_id");
    editor->cbShowAllFields->click();
    editor->btnLagre->click();
    EXPECT_EQ(editor->qrySporringer->RecordCount(), before + 1);
    EXPECT_TRUE(TDataSet::SelectValue(ostrel::db::kMainConnection,
                                      "select Sp_Sql from sporringer where Sp_Navn = 'Kari''s varer'").toString()
                    .startsWith("/*OPTIONS=\"ShowAllFields=YES\"*/"));
    // Test setning runs the text in the panel.
    editor->btnTestSQL->click();
    EXPECT_EQ(dialogs->Texts().last(), "Setningen er OK");
    EXPECT_EQ(panel->qryResult->RecordCount(),
              TDataSet::SelectValue(ostrel::db::kMainConnection, "select count(*) from vare").toInt());
    editor->dbmSQL->setPlainText("select feil from");
    editor->btnTestSQL->click();
    EXPECT_TRUE(dialogs->Texts().last().startsWith("Setningen er feil: \r"));
    editor->btnAvbryt->click();
    // Grant it to a role, then rename: the grant follows the name.
    TfrmRolleSporringer grants;
    grants.OpenFor("Kari's varer", "VA_");
    ASSERT_TRUE(grants.qryRolle->Locate("name", "r_OstrelUser", TDataSet::loCaseInsensitive));
    grants.sBtnSelect->click();
    EXPECT_EQ(grants.qryRolleSporringer->RecordCount(), 1);
    EXPECT_FALSE(grants.qryRolle->Locate("name", "r_OstrelUser", TDataSet::loCaseInsensitive));
    editor->qrySporringer->Locate("Sp_Navn", "Kari's varer");
    editor->wwDBEdit1->selectAll();
    QTest::keyClicks(editor->wwDBEdit1, "Karis varer");
    editor->btnLagre->click();
    const QString grantsOf = "select count(*) from sysusersporringer where Sursp_Sp_Navn = :Navn and Sursp_Sp_HovedTabell = 'VA_'";
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, grantsOf, {{"Navn", "Karis varer"}}).toInt(), 1);
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, grantsOf, {{"Navn", "Kari's varer"}}).toInt(), 0);
    grants.OpenFor("Karis varer", "VA_");
    grants.sBtnDeSelect->click();
    EXPECT_EQ(grants.qryRolleSporringer->RecordCount(), 0);
    grants.sBtnSelect->click();
    // Deleting takes the grants along.
    dialogs->Answers = {TModalResult::mrYes};
    editor->btnSlett->click();
    EXPECT_EQ(TDataSet::SelectValue(ostrel::db::kMainConnection, grantsOf, {{"Navn", "Karis varer"}}).toInt(), 0);
    EXPECT_EQ(editor->qrySporringer->RecordCount(), before);
}

TEST_F(SearchEngineDb, ACustomTemplatePassesATestBeforeItIsSaved)
{
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    const QStringList standard = panel->SelectSQLTemplate();
    TDataSet::Exec(ostrel::db::kMainConnection, "select 1"); // the second connection is the test's own copy
    Db->Connection(ostrel::db::kSecondConnection);
    {
        std::unique_ptr<TfrmCustomSearchEngineSQLTemplate> dialog(CreateForm<TfrmCustomSearchEngineSQLTemplate>());
        dialog->Prepare(standard, {});
        dialog->btnKopier->click();
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        dialog->memCustomSQLTemplate->setPlainText(
            "select va_id, va_navn, vg_navn, va_fritekst1, va_fritekst2 from vare join varegruppe on va_vg_id = vg_id");
        dialog->btnTest->click();
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        EXPECT_EQ(dialog->btnTest->text(), "Lukk SQL resultat");
        EXPECT_GE(dialog->qryTest->RecordCount(), 3);
        dialog->memCustomSQLTemplate->setPlainText("select feil");
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        panel->SetCustomSQLTemplate(
            "select va_id, va_navn, vg_navn, va_fritekst1, va_fritekst2 from vare join varegruppe on va_vg_id = vg_id");
    }
    RemoveConnection(ostrel::db::kSecondConnection);
    // The next search runs on the custom template; removing it goes back to the standard one.
    EXPECT_EQ(Search(*panel, "o'neil", panel->VareNavnRB), QStringList{"900001"});
    EXPECT_FALSE(panel->qryResult->FindField("BeholdningHovedlager"));
    std::unique_ptr<TfrmSearchEngineVare> again(CreateForm<TfrmSearchEngineVare>());
    EXPECT_NE(again->SelectSQLTemplate(), standard); // kept per user
    again->SetCustomSQLTemplate("  ");
    EXPECT_EQ(again->SelectSQLTemplate(), standard);
    EXPECT_EQ(Search(*again, "o'neil", again->VareNavnRB), QStringList{"900001"});
    EXPECT_TRUE(again->qryResult->FindField("BeholdningHovedlager"));
    panel->SetCustomSQLTemplate("");
}

// The columns the user chose ("Tilpass kolonner...") and the automatic width come back with
// the panel.
TEST_F(SearchEngineDb, TheUsersColumnsAndWidthComeBackWithThePanel)
{
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    EXPECT_TRUE(panel->actiColumnAutoWidth->isChecked()); // on unless the user turned it off
    Search(*panel, "kopp", panel->VareNavnRB);
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<QDialog*>(w); d && d->objectName() == QStringLiteral("dlgGridColumns")) {
                auto* list = d->findChild<QListWidget*>(QStringLiteral("lbColumns"));
                for (int i = 0; i < list->count(); ++i)
                    if (list->item(i)->text() == QStringLiteral("Varegruppe"))
                        list->item(i)->setCheckState(Qt::Unchecked);
                d->findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            }
    });
    panel->actiTilpassKolonner->trigger();
    EXPECT_FALSE(panel->dbgResView->ColumnByFieldName("vg_navn")->Visible());
    panel->actiColumnAutoWidth->setChecked(false);
    panel.reset();

    std::unique_ptr<TfrmSearchEngineVare> again(CreateForm<TfrmSearchEngineVare>());
    EXPECT_FALSE(again->actiColumnAutoWidth->isChecked());
    EXPECT_FALSE(again->dbgResView->ColumnAutoWidth());
    Search(*again, "kopp", again->VareNavnRB);
    EXPECT_FALSE(again->dbgResView->ColumnByFieldName("vg_navn")->Visible());
    EXPECT_TRUE(again->dbgResView->ColumnByFieldName("va_navn")->Visible());
    // The other tests see the panel as it comes.
    again->actiColumnAutoWidth->setChecked(true);
    again->pmiTilbakestill->trigger();
    EXPECT_TRUE(again->dbgResView->ColumnByFieldName("vg_navn")->Visible());
}

} // namespace
