// The purchasing, product, offer, campaign, payment and invoice-control panels: each
// criterion against the demo shop with a few rows of the test's own, searched as a plain user.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/searchenginerules.h"
#include "core/ui/checkpopup.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"
#include "core/ui/searchengineagent.h"
#include "core/ui/searchenginebestilling.h"
#include "core/ui/searchenginefakturakontroll.h"
#include "core/ui/searchenginehandelslisens.h"
#include "core/ui/searchengineinnbetaling.h"
#include "core/ui/searchenginekampanje.h"
#include "core/ui/searchengineleverandor.h"
#include "core/ui/searchenginepristilbud.h"
#include "core/ui/searchengineprodukt.h"
#include "core/ui/searchengineprosjekt.h"
#include "core/ui/searchenginesortimentsplan.h"
#include "core/ui/searchenginevare.h"
#include "../../support/testdatabase.h"
#include "searchpaneltest.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Names the connection that writes the test rows and reads tables back for checking. The panels
// search over `kMainConnection` instead, which the fixture opens with the parameters of a
// `TPlainUser`, so a search that needs more rights than that user has fails here.
const QString kSuper = QStringLiteral("search_panels_super");

// Rows of the test's own beside the demo shop (suppliers 1-2, agent 1, campaign 1, project 1,
// departments 1000-1001, articles 100001-200001, order 1 with lines 1-2).
const char* const kRows = R"(
delete from Bestillingslinje; delete from Bestilling; -- the purchase-order criteria are checked against the orders below
update Leverandor set Le_Let_ID = 1, Le_Email = 'post@nordisk.no' where Le_ID = 1;
insert into Leverandor (Le_ID, Le_Navn, Le_Email, Le_Let_ID, Le_Sperret) values
  (31, 'Nordlys Produksjon AS', 'ordre@nordlys.no', 2, 0), (32, 'Sperret Leverandør AS', 'post@sperret.no', 1, 1);
insert into Agent (Ag_ID, Ag_Navn, Ag_Email) values (11, 'Asia Sourcing Ltd', 'info@asiasourcing.com'), (12, 'Baltic Trade', null);
insert into Person (Pe_ID, Pe_Fk_ID, Pe_Tabell_ID, Pe_Navn, Pe_EMail) values
  (901, 2, 'LE', 'Sven Svensson', 'sven@design.se'), (902, 32, 'LE', 'Kari Sperre', 'kari@sperret.no'),
  (903, 12, 'AG', 'Jonas Berg', 'jonas@asiasourcing.com');
insert into Bestillingstype (Bet_Id, Bet_Navn) values (1, 'Innkjøp'), (2, 'Direktelevering') on conflict (Bet_Id) do update set Bet_Navn = excluded.Bet_Navn;
insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Ik_Ku_Id, Be_Bet_Id, Be_An_Id, Be_Ansvarlig_An_ID) values
  (501, 1, 1, 1000, 1, 'ADM', 'KN'), (502, 2, 3, 1001, null, 'ADM', null), (503, 31, 4, 1000, 2, 'ADM', null),
  (504, 1, 0, 1000, null, null, null);
insert into BestillingAlias (Beal_Be_Id, Beal_Id) values (503, 'LEV-7788');
insert into MottaksKontroll (Mk_Id, Mk_Be_ID, Mk_Status) values (1, 501, 2), (2, 501, 1);
insert into Handelslisens (Hl_Id, Hl_Le_Id, Hl_Kvantum, Hl_EksportlisensNr, Hl_ImportlisensNr) values
  (1, 1, 100, '123', '555'), (2, 2, 50, '777', '123'), (3, 1, 10, '999', null);
insert into BestillingHandelslisens (Bhl_Be_ID, Bhl_Hl_ID) values (501, 1), (502, 2);
insert into OrdrelinjeHandelslisens (Olh_Ol_ID, Olh_Hl_ID) values (2, 3);
insert into Sortimentsplan (Sop_Id, Sop_Navn, Sop_FraDato, Sop_TilDato) values
  (1, 'Vår 2025', '2025-02-01', '2025-05-31'), (2, 'Høst 2025', '2025-08-01', '2025-11-30'), (12, 'Jul', '2025-11-15', '2025-12-24');
insert into Prosjekt (Pkt_ID, Pkt_Kode, Pkt_Navn, Pkt_Beskrivelse) values
  (2, 'HØST', 'Høstkolleksjon', 'Nye varer til høsten'), (3, 'INT', 'Nettbutikk', 'Ny vår i nettbutikken');
update Kampanje set Ka_Beskrivelse = 'Sommersalg' where Ka_ID = 1;
insert into Kampanje (Ka_ID, Ka_Navn, Ka_Beskrivelse, Ka_Start) values (2, 'Vinter', 'Vintersalg 2025', '2025-01-02'),
  (10, 'BF', 'Black Friday', '2025-11-28');
insert into Innbetaling (Ib_Id, Ib_Status) values (1, 1), (2, 1), (3, 1), (11, 1);
insert into Innbetalinglinje (Il_Id, Il_Ib_Id, Il_KuFa_Id, Il_Belop) values (1, 1, 9001, 100), (2, 2, 9001, 50), (3, 3, 9002, 75);
-- Batches go on from registered with their lines; a journalled batch takes no new lines.
update Innbetaling set Ib_Status = 2 where Ib_Id = 2;
update Innbetaling set Ib_Status = 3 where Ib_Id = 3;
insert into Fakturakontrollhode (Fkh_Id, Fkh_Or_Id, Fkh_Fakturanr, Fkh_FakturaTotal, Fkh_SumMva, Fkh_LevertTotal, Fkh_Status, Fkh_Oppfolging) values
  (1, 501, 7001, 1250, 250, 1000, 2, 0),  -- no deviation once VAT is counted
  (2, 502, 7002, 1300, 250, 1000, 2, 0),  -- 50 too much
  (3, 503, 7003, 1250, 250, 1000, 10, 0), -- approved
  (4, 504, 7004, 1250, 250, 1000, 26, 0), -- approved and booked
  (5, 501, 7005, 1000, 0, 1000, 2, 1),    -- to be followed up
  (6, 502, 7006, 1250, 250, 1000, 0, 0),  -- not complete yet
  (7, 600, 8001, 1250, 250, 1000, 2, 0);  -- outside the searches below
insert into Produkt (P_Id, P_Navn, P_Default_Va_Id, P_Agr_Id) values ('P100', 'Pute lin', '100001', 1), ('P200', 'Pledd', '100010', 2);
update Vare set Va_P_ID = 'P100' where Va_ID in ('100001', '100002');
update Vare set Va_P_ID = 'P200' where Va_ID = '100010';
insert into Attributt (A_Id, A_Navn) values (1, 'Farge'), (2, 'Størrelse');
insert into AttributtVerdi (Av_Id, Av_A_Id, Av_Navn) values (11, 1, 'Rød'), (12, 1, 'Blå'), (21, 2, 'M');
insert into AttributtGruppeMedlem (Agm_Agr_Id, Agm_A_Id) values (1, 1), (2, 2);
insert into VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID) values (901, '100001', 11);
)";

// Sorts as text, so "10" comes before "2". The list is taken by value and the caller's copy keeps
// its order. Where only the result goes through this function, the expected keys must already be
// written in text order.
QStringList Sorted(QStringList keys)
{
    keys.sort();
    return keys;
}

// One search and the keys it should give. A null `Criterion` stands for a search with no radio
// button chosen, as in the "ostrel" case of the purchase orders.
struct Case {
    QString Text;
    QRadioButton* Criterion;
    QStringList Keys; // in any order
};

// Shares one copy of the demo database among all tests of the suite, since copying it for each
// would be slow work repeated. Tests may therefore change rows only over `kSuper`-visible tables
// that `TearDown` puts back; each test creates its own panel and so starts with fresh boxes and
// criteria.
class SearchPanels : public ::testing::Test {
protected:
    // The order matters: the database must exist before `kSuper` opens it, the rows go in before
    // `KeepTablesForRestore` so that the kept state includes them, and the plain user's connection
    // comes last, when everything the panels read is in place.
    static void SetUpTestSuite()
    {
        Dir = new QTemporaryDir;
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Dir->path());
        DbName = CopyTestDatabase(TDemoDatabase::Name());
        auto p = ostrel::db::FromEnvironment();
        p.database = DbName;
        ostrel::db::Open(kSuper, p);
        // ISO text, so that PostgreSQL reads `date '%1'` the same way under any date style. Adding
        // or subtracting an integer moves the date by days: offer 12 runs from ten days ago to ten
        // days ahead, whatever day the test runs.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        TDataSet::Exec(kSuper, QString::fromUtf8(kRows));
        // Offers 13 and 14 share group 7 and differ in name and department row, which lets the
        // price offer test see the group folded into one line. Offer 12 is marked for all
        // departments and has no row in `PristilbudInternkunde`.
        TDataSet::Exec(kSuper, QStringLiteral(R"(
          insert into Pristilbud (Pr_Id, Pr_Navn, Pr_Periode, Pr_FraDato, Pr_TilDato, Pr_Prg_ID, Pr_GjelderAlleAvd) values
            (11, 'Vårtilbud', 'V1', '2025-03-01', '2025-03-31', null, 0),
            (12, 'Sommertilbud', 'S1', date '%1' - 10, date '%1' + 10, null, 1),
            (13, 'Gruppetilbud A', 'G1', date '%1' - 1, date '%1' + 1, 7, 0),
            (14, 'Gruppetilbud B', 'G1', date '%1' - 1, date '%1' + 1, 7, 0),
            (15, 'Gammelt tilbud', 'O1', '2020-01-01', '2020-01-31', null, 0);
          insert into PristilbudInternkunde (Pb_Pr_ID, Pb_Ik_Ku_ID) values (11, 1000), (13, 1001);)").arg(today));
        KeepTablesForRestore(kSuper);
        User = new TPlainUser;
        ostrel::db::Open(ostrel::db::kMainConnection, User->Params(DbName));
    }
    // PostgreSQL refuses to drop a database that still has sessions, so both connections go before
    // `DropTestDatabase`. The user is deleted only after its connection is closed.
    static void TearDownTestSuite()
    {
        RemoveConnection(ostrel::db::kMainConnection);
        RemoveConnection(kSuper);
        delete User;
        DropTestDatabase(DbName);
        delete Dir;
    }
    // Runs after each test, also one that stopped at a failed `ASSERT`, so changes such as the
    // emptied stock table or the approved invoices don't reach the next test.
    void TearDown() override { RestoreKeptTables(kSuper); }

    // Runs the cases one after another on the same panel without touching its boxes, so what a
    // test ticked beforehand applies to all of them. Both sides are sorted; a test that cares
    // about row order compares `SearchKeys` directly. After the call the panel still holds the
    // result of the last case.
    template <class Panel>
    static void ExpectCases(Panel& panel, const QString& keyField, const QList<Case>& cases)
    {
        for (const Case& c : cases)
            EXPECT_EQ(Sorted(SearchKeys(panel, c.Text, c.Criterion, keyField)), Sorted(c.Keys)) << c.Text.toStdString();
    }
    // Reads over `kSuper`, so a check sees what is stored in the database and not what the panel
    // shows.
    static QVariant Value(const QString& sql) { return TDataSet::SelectValue(kSuper, sql); }

    // Static because gtest makes a new fixture object for each test, while these live from
    // `SetUpTestSuite` to `TearDownTestSuite`.
    static inline QTemporaryDir* Dir = nullptr;
    static inline QString DbName;
    static inline TPlainUser* User = nullptr;
};

// Checks the rules that build SQL text and read dates; it needs no database and so doesn't use the
// fixture.
TEST(SearchPanelRules, CheckedIdFilterAndNumbers)
{
    using namespace ostrel::search;
    // Nothing ticked means no condition at all. An id of -1 stands for rows without a value:
    // `COALESCE` turns null into -1, so ticking -1 and 2 finds both the orders with no type and
    // those of type 2.
    EXPECT_EQ(BuildCheckedIdFilter("Be_Bet_Id", {}), "");
    EXPECT_EQ(BuildCheckedIdFilter("Be_Bet_Id", {-1, 2}), " AND COALESCE(Be_Bet_Id, -1) in (-1, 2) ");
    struct NumberCase {
        QString Text, Sql;
        QVariant Value;
    };
    // A plain number is bound as an integer against the column itself. Other text is compared with
    // the column cast to text, so "12a" simply matches nothing, where a comparison with an integer
    // column would make the server report an error.
    const QList<NumberCase> cases = {
        {"123", "ib_id = :s1", 123},
        {"12a", "ib_id::text = :s1", "12a"},
        {"1234567890", "ib_id::text = :s1", "1234567890"}, // more than an integer holds
        {"", "ib_id::text = :s1", ""},
    };
    for (const NumberCase& c : cases) {
        TSqlBuilder sql;
        EXPECT_EQ(NumberEquals(sql, "ib_id", c.Text), c.Sql) << c.Text.toStdString();
        EXPECT_EQ(sql.Values.value("s1"), c.Value);
    }
    // Day comes before month, and a two-digit year falls in this century: "1.2.26" is 1 February
    // 2026. A day the month lacks, or a lone number, gives an invalid date; the price offer panel
    // then sets no date condition, as its "abc" case shows.
    EXPECT_EQ(PristilbudDate("17.12.2026"), QDate(2026, 12, 17));
    EXPECT_EQ(PristilbudDate("1.2.26"), QDate(2026, 2, 1));
    EXPECT_FALSE(PristilbudDate("31.02.2026").isValid());
    EXPECT_FALSE(PristilbudDate("7").isValid());
}

// The article panel's statement as it read the stock before its joins were rewritten for
// large results: the reference for which rows and values a search gives.
const char* const kVareStockBefore = R"(select va_id, va_navn, va_fritekst1 as PREVIEW, va_fritekst1, va_fritekst2, vg_navn, va_p_id as p_id, Vk_Navn as Sortiment, Beh.Hl_Antall as BeholdningHovedlager, Beh.As_Antall as BeholdningAutostore,
Beh.Dist_Antall as BeholdningDist,
Beh.Hl_Antall - coalesce(Beh.Hl_I_Ordre, 0) as DisponibeltHovedlager,
cast(coalesce(Beh.Hl_Antall, 0) + coalesce(Beh.As_Antall, 0) + coalesce(Beh.Dist_Antall, 0) as numeric(18,4)) as BeholdningHL_AS_Dist,
cast(Beh.Nett_Antall - coalesce(Beh.Nett_I_Ordre, 0) as numeric(18,4)) as DisponibeltNettlager,
cast(Beh.Dist_Antall - coalesce(Beh.Dist_I_Ordre, 0) as numeric(18,4)) as DisponibeltDist,
Ses_Navn as Sesong
from vare join varegruppe on va_vg_id = vg_id
 left outer join (select In_Hoved_Ik_Ku_Id, In_Autostore_Ik_Ku_Id, In_Postordre_Ik_Ku_Id, In_Distribusjon_Ik_Ku_Id from innstillinger limit 1) inst on true
 left outer join Varekategori on Vk_Id = Va_Vk_Id
 left outer join Sesong on Ses_Id = Va_Ses_Id
 left outer join lateral (select max(b.Bh_Antall) filter (where b.Bh_Ik_Ku_Id = In_Hoved_Ik_Ku_Id) as Hl_Antall, max(b.Bh_I_Ordre) filter (where b.Bh_Ik_Ku_Id = In_Hoved_Ik_Ku_Id) as Hl_I_Ordre, max(b.Bh_Antall) filter (where b.Bh_Ik_Ku_Id = In_Autostore_Ik_Ku_Id) as As_Antall, max(b.Bh_Antall) filter (where b.Bh_Ik_Ku_Id = In_Postordre_Ik_Ku_Id) as Nett_Antall, max(b.Bh_I_Ordre) filter (where b.Bh_Ik_Ku_Id = In_Postordre_Ik_Ku_Id) as Nett_I_Ordre, max(b.Bh_Antall) filter (where b.Bh_Ik_Ku_Id = In_Distribusjon_Ik_Ku_Id) as Dist_Antall, max(b.Bh_I_Ordre) filter (where b.Bh_Ik_Ku_Id = In_Distribusjon_Ik_Ku_Id) as Dist_I_Ordre from Beholdning b where lower(b.Bh_Va_Id::text) collate "C" = lower(Vare.Va_Id::text) collate "C") beh on true
)";

// Every row and value of a dataset, field names first.
QStringList RowsOf(TDataSet& data)
{
    // Null is written as "<null>" to keep it apart from an empty string, and names are lowered so
    // that only their spelling and order count. Rows keep the dataset's order. The loop leaves the
    // cursor past the last row, so a caller must position it again before reading fields.
    QStringList rows, names;
    for (TField* f : data.Fields())
        names << f->FieldName().toLower();
    rows << names.join('|');
    for (data.First(); !data.Eof(); data.Next()) {
        QStringList values;
        for (TField* f : data.Fields())
            values << (f->IsNull() ? QStringLiteral("<null>") : f->AsString());
        rows << values.join('|');
    }
    return rows;
}

// The article panel reads the stock of the four departments of the settings row in plain
// joins that large results can share among the server's workers: every criterion gives the
// same rows with the same values, in the same order, as the statement it replaced.
TEST_F(SearchPanels, ArticleStockJoinsGiveTheRowsAndValuesOfTheStatementTheyReplaced)
{
    // Two departments fill four roles: 1000 is main and mail-order stock, 1001 is autostore and
    // distribution, so one stock row has to show in two columns. Stock for 'AB-901' is stored as
    // 'ab-901' and the reverse for 'ab-902', to test matching without regard to case. Department
    // 1002 has no role, so its row for 200001 belongs in no column.
    TDataSet::Exec(kSuper, R"(update Innstillinger set In_Hoved_Ik_Ku_Id = 1000, In_Autostore_Ik_Ku_Id = 1001, In_Postordre_Ik_Ku_Id = 1000,
               In_Distribusjon_Ik_Ku_Id = 1001;
             insert into Vare (Va_ID, Va_Navn, Va_Vg_ID) values ('AB-901', 'Pute Test', 11), ('ab-902', 'pute liten', 11);
             delete from Beholdning;
             insert into Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall, Bh_I_Ordre) values
               ('100001', 1000, 7, 2), ('100001', 1001, 4, 0), ('100002', 1001, 2.5, 1), ('ab-901', 1000, 3, 1),
               ('AB-902', 1001, 9, 9), ('200001', 1002, 1, 0))");
    std::unique_ptr<TfrmSearchEngineVare> panel(CreateForm<TfrmSearchEngineVare>());
    const struct {
        const char* Text;
        QRadioButton* Criterion;
        bool Extended;
        int Rows; // at least, beside the field names
    } cases[] = {
        {"10", panel->VarenrRB, false, 3},   {"ab-90", panel->VarenrRB, false, 2}, {"pute", panel->VareNavnRB, false, 4},
        {"PUTE", panel->VareNavnRB, true, 4}, {"lin", panel->VareNavnRB, true, 2},  {"put", panel->VaregruppeRB, false, 4},
    };
    // The size includes the line of field names, so more than `Rows` lines means at least `Rows`
    // articles: with 3, four lines are needed. Without this, two empty results would count as
    // equal.
    for (const auto& c : cases) {
        // Set for every case, since the panel keeps the value and the last case is a plain search
        // after two extended ones.
        panel->ExtendedSearch = c.Extended;
        const QString text = QString::fromUtf8(c.Text);
        SearchKeys(*panel, text, c.Criterion, "va_id");
        ASSERT_TRUE(panel->qryResult->Active()) << c.Text;
        const QStringList shown = RowsOf(*panel->qryResult);
        EXPECT_GT(shown.size(), c.Rows) << c.Text;
        // The criterion's lines (from the first "where" line on) under the statement before.
        const QString sql = panel->qryResult->SQL();
        // Everything from this line on, criteria and sorting alike, is reused under the reference
        // statement. The assertion stops the test if the marker is absent: `indexOf` would give
        // -1, and `mid(0)` would append the whole statement.
        const qsizetype where = sql.indexOf(QStringLiteral("\n where "));
        ASSERT_GT(where, 0) << c.Text;
        TDataSet before(nullptr, QStringLiteral("before"));
        before.SetConnectionName(ostrel::db::kMainConnection);
        // Skipping one character leaves out the line break, as the reference text already ends
        // with one.
        before.SetSQL(QString::fromUtf8(kVareStockBefore) + sql.mid(where + 1));
        // The reused criteria carry the panel's named parameters, so the same values are bound
        // under the same names.
        for (auto it = panel->SearchValues().begin(); it != panel->SearchValues().end(); ++it)
            before.ParamByName(it.key()).SetValue(it.value());
        before.Open();
        // The lists aren't sorted here, so a difference in row order fails as well as one in a
        // value.
        EXPECT_EQ(shown, RowsOf(before)) << c.Text;
    }
    // The stock itself: the key in any case, each department in its own column.
    SearchKeys(*panel, "AB-90", panel->VarenrRB, "va_id");
    // `SearchKeys` gave a new result, and `Locate` moves to the article before its fields are
    // read. Article AB-901 has 3 in stock at department 1000 with 1 in orders: main stock shows 3,
    // and the mail-order stock, the same department, has 3 - 1 = 2 available.
    ASSERT_TRUE(panel->qryResult->Locate("va_id", "AB-901"));
    EXPECT_EQ(panel->qryResult->FieldByName("BeholdningHovedlager")->AsFloat(), 3);
    EXPECT_EQ(panel->qryResult->FieldByName("DisponibeltNettlager")->AsFloat(), 2);
    ASSERT_TRUE(panel->qryResult->Locate("va_id", "ab-902"));
    // The 9 pieces at department 1001 count once as autostore and once as distribution: 0 + 9 + 9
    // = 18. The missing main stock counts as zero in this sum but stays null in its own column.
    EXPECT_EQ(panel->qryResult->FieldByName("BeholdningHL_AS_Dist")->AsFloat(), 18);
    EXPECT_TRUE(panel->qryResult->FieldByName("BeholdningHovedlager")->IsNull());
}

TEST_F(SearchPanels, Suppliers)
{
    // Starts with blocked suppliers left out, which holds for their contact persons' addresses
    // too: 'kari@sperret' belongs to supplier 32 and finds nothing until the box below is ticked.
    std::unique_ptr<TfrmSearchEngineLeverandor> panel(CreateForm<TfrmSearchEngineLeverandor>());
    ExpectCases(*panel, "le_id", {
        {"31", panel->LeverandorNrRB, {"31"}},
        {"nord", panel->LeverandorNavnRB, {"1", "31"}},
        {"sven@", panel->LeverandorEMailRB, {"2"}},          // a contact person's address
        {"post@sperret", panel->LeverandorEMailRB, {}},     // blocked
        {"kari@sperret", panel->LeverandorEMailRB, {}},
    });
    panel->cbSokOgsaaSperret->setChecked(true);
    ExpectCases(*panel, "le_id", {
        {"post@sperret", panel->LeverandorEMailRB, {"32"}},
        {"kari@sperret", panel->LeverandorEMailRB, {"32"}},
    });
    // The two type boxes add to each other: suppliers alone gives 1, both give 1 and 31, producers
    // alone gives 31. With neither ticked, as in the first cases, the type sets no condition.
    panel->chSuppliers->setChecked(true);
    ExpectCases(*panel, "le_id", {{"nord", panel->LeverandorNavnRB, {"1"}}, {"svensk", panel->LeverandorNavnRB, {}}});
    panel->chProducers->setChecked(true);
    ExpectCases(*panel, "le_id", {{"nord", panel->LeverandorNavnRB, {"1", "31"}}, {"svensk", panel->LeverandorNavnRB, {"2"}}});
    panel->chSuppliers->setChecked(false);
    ExpectCases(*panel, "le_id", {{"nord", panel->LeverandorNavnRB, {"31"}}});
    // The label shows the current row; the last search left supplier 31 as the only one.
    EXPECT_EQ(panel->findChild<QLabel*>("lblLe_Navn")->text(), "Nordlys Produksjon AS");
    panel->edSearchText->setText("a");
    EXPECT_TRUE(panel->LeverandorNavnRB->isChecked());
    panel->edSearchText->setText("4");
    EXPECT_TRUE(panel->LeverandorNrRB->isChecked());
}

TEST_F(SearchPanels, OnlyTheRegistersWithALimitStopAtTheRowLimit)
{
    // A limit of 1 is set on both panels. The supplier search still gives its two rows, while the
    // plan search, whose pattern matches all three plans, stops after one.
    std::unique_ptr<TfrmSearchEngineLeverandor> suppliers(CreateForm<TfrmSearchEngineLeverandor>());
    suppliers->SetMaxSelectCount(1);
    EXPECT_EQ(Sorted(SearchKeys(*suppliers, "nord", suppliers->LeverandorNavnRB, "le_id")), QStringList({"1", "31"}));
    std::unique_ptr<TfrmSearchEngineSortimentsplan> plans(CreateForm<TfrmSearchEngineSortimentsplan>());
    plans->SetMaxSelectCount(1);
    EXPECT_EQ(SearchKeys(*plans, "%%", plans->NavnRB, "sop_id").size(), 1); // of three
}

TEST_F(SearchPanels, Agents)
{
    // A plain search matches from the start of a text: "asia" finds agent 11 by name but not agent
    // 12, whose contact's address has "asia" only after the @ sign. "jonas" finds agent 12 because
    // that address begins with it.
    std::unique_ptr<TfrmSearchEngineAgent> panel(CreateForm<TfrmSearchEngineAgent>());
    ExpectCases(*panel, "ag_id", {
        {"11", panel->AgentNrRB, {"11"}},
        {"asia", panel->AgentNavnRB, {"11"}},
        {"info@", panel->AgentNavnRB, {"11"}},    // the agent's e-mail
        {"jonas", panel->AgentNavnRB, {"12"}},    // a contact person's e-mail
    });
    panel->ExtendedSearch = true;
    EXPECT_EQ(SearchKeys(*panel, "sourcing", panel->AgentNavnRB, "ag_id"), QStringList({"11", "12"})); // by name
}

TEST_F(SearchPanels, PurchaseOrders)
{
    std::unique_ptr<TfrmSearchEngineBestilling> panel(CreateForm<TfrmSearchEngineBestilling>());
    // The number matches by its beginning, so "50" gives all four orders. Order 501 has two
    // `MottaksKontroll` rows and must still appear only once.
    EXPECT_EQ(SearchKeys(*panel, "50", panel->Be_IdRB, "be_id"), QStringList({"501", "502", "503", "504"}));
    ExpectCases(*panel, "be_id", {
        {"lev-7788", panel->Be_IdRB, {"503"}},                       // another number of the order
        {"nordisk", panel->LeverandorNavnRB, {"501", "504"}},
        {"ostrel o", panel->AvdelingRB, {"501", "503", "504"}},      // the department's name
        {"1001", panel->AvdelingRB, {"502"}},                        // its customer number
        {"ostrel", nullptr, {"501", "502", "503", "504"}},           // no criterion: the department
    });
    panel->Be_IdRB->setChecked(true);
    // Drops order 502, which has status 3; status 4 and the lower ones remain.
    panel->IkkeLeverteCheckBox->setChecked(true);
    ExpectCases(*panel, "be_id", {{"50", panel->Be_IdRB, {"501", "503", "504"}}});
    panel->IkkeLeverteCheckBox->setChecked(false);
    // Orders 502 and 504 have no type. The list's id -1 stands for that null, as in
    // `BuildCheckedIdFilter`.
    panel->pedBestillingstype->SetChecked(-1, true);                 // "Bestillinger uten type"
    ExpectCases(*panel, "be_id", {{"50", panel->Be_IdRB, {"502", "504"}}});
    panel->pedBestillingstype->SetChecked(-1, false);
    // Several ticked statuses widen the result: 502 has status 3 and 503 has status 4, and both
    // come.
    panel->pedStatus->SetChecked(3, true);
    panel->pedStatus->SetChecked(4, true);
    ExpectCases(*panel, "be_id", {{"50", panel->Be_IdRB, {"502", "503"}}});
    panel->pedStatus->SetChecked(4, false);
    // Conditions from different controls must all hold. Status 3 together with "not delivered"
    // excludes every order, so the empty list is the right answer.
    panel->IkkeLeverteCheckBox->setChecked(true);
    ExpectCases(*panel, "be_id", {{"50", panel->Be_IdRB, {}}});
    // Cleared before the next search, which would otherwise find nothing and leave no row for the
    // field checks.
    panel->IkkeLeverteCheckBox->setChecked(false);
    panel->pedStatus->SetChecked(3, false);
    SearchKeys(*panel, "501", panel->Be_IdRB, "be_id");
    EXPECT_EQ(panel->qryResult->FieldByName("Mottakstatus")->AsString(), "Klart for kontroll");
    EXPECT_EQ(panel->qryResult->FieldByName("Ansvarlig")->AsString(), "Kjell Nilsen");
    EXPECT_EQ(panel->qryResult->FieldByName("TilLager")->AsString(), "Ostrel Oslo");
    panel->pedStatus->SetChecked(1, true);
    // Ticking by code is followed by `UpdateText` before the caption is read, so the check covers
    // the text built from the ticked entries.
    panel->pedStatus->UpdateText();
    EXPECT_EQ(panel->pedStatus->text(), "I bestilling");
}

TEST_F(SearchPanels, TradeLicences)
{
    std::unique_ptr<TfrmSearchEngineHandelslisens> panel(CreateForm<TfrmSearchEngineHandelslisens>());
    ExpectCases(*panel, "hl_id", {
        {"123", panel->HandelslisensnrRB, {"1", "2"}},   // export or import number
        {"abc", panel->HandelslisensnrRB, {}},
        {"501", panel->BestnrRB, {"1"}},
        {"1", panel->OrdrenrRB, {"3"}},                  // one character suffices
        {"1", panel->LeverandorRB, {"1", "3"}},          // the supplier's licences
        {"svensk", panel->LeverandorRB, {"2"}},
    });
}

TEST_F(SearchPanels, AssortmentPlans)
{
    // The id must match as a whole: "1" gives plan 1 and not 12. Text that is no number gives an
    // empty result and no error.
    std::unique_ptr<TfrmSearchEngineSortimentsplan> panel(CreateForm<TfrmSearchEngineSortimentsplan>());
    ExpectCases(*panel, "sop_id", {
        {"1", panel->IdRB, {"1"}},
        {"12", panel->IdRB, {"12"}},
        {"h", panel->NavnRB, {"2"}},
        {"abc", panel->IdRB, {}},
    });
    SearchKeys(*panel, "12", panel->IdRB, "sop_id");
    QStringList shown;
    // Hidden columns are skipped, so the check covers what the user sees, in the grid's own column
    // order.
    for (TGridColumn* c : panel->dbgResView->Columns())
        if (c->Visible())
            shown << c->Caption();
    EXPECT_EQ(shown, QStringList({"Id", "Navn", "Fra dato", "Til dato"}));
    panel->edSearchText->setText("x");
    EXPECT_TRUE(panel->NavnRB->isChecked());
}

TEST_F(SearchPanels, Projects)
{
    // Project 3 has "vår" in the middle of its description, so the plain search for it finds only
    // project 1, and project 3 joins once the search is extended.
    std::unique_ptr<TfrmSearchEngineProsjekt> panel(CreateForm<TfrmSearchEngineProsjekt>());
    ExpectCases(*panel, "pkt_id", {
        {"hø", panel->rbProsjektNr, {"2"}},      // the code
        {"vår", panel->rbProsjektNavn, {"1"}},
        {"nye", panel->rbProsjektNavn, {"2"}},   // the description
    });
    panel->ExtendedSearch = true;
    ExpectCases(*panel, "pkt_id", {{"vår", panel->rbProsjektNavn, {"1", "3"}}});
}

TEST_F(SearchPanels, Campaigns)
{
    std::unique_ptr<TfrmSearchEngineKampanje> panel(CreateForm<TfrmSearchEngineKampanje>());
    // Here the id matches by its beginning, so "1" gives 1 and 10, unlike the assortment plans,
    // where the whole id must match.
    EXPECT_EQ(SearchKeys(*panel, "1", panel->Ka_IdRB, "ka_id"), QStringList({"1", "10"})); // by id
    ExpectCases(*panel, "ka_id", {{"v", panel->Ka_NavnRB, {"2"}}, {"b", panel->Ka_NavnRB, {"10"}}});
    panel->edSearchText->setText("s");
    EXPECT_TRUE(panel->Ka_NavnRB->isChecked());
}

TEST_F(SearchPanels, Payments)
{
    // At the start only registered batches are searched. Invoice 9001 has lines in batches 1 and
    // 2, but batch 2 has status 2 and appears only after its box is ticked.
    std::unique_ptr<TfrmSearchEngineInnbetaling> panel(CreateForm<TfrmSearchEngineInnbetaling>());
    EXPECT_EQ(SearchKeys(*panel, "1%", panel->BuntNrRB, "ib_id"), QStringList({"1", "11"})); // registered ones, by id
    ExpectCases(*panel, "ib_id", {
        {"11", panel->BuntNrRB, {"11"}},
        {"9001", panel->FakturaNrRB, {"1"}},
    });
    panel->cbStatusKlarForJournal->setChecked(true);
    panel->cbStatusJournalKjort->setChecked(true);
    ExpectCases(*panel, "ib_id", {{"9001", panel->FakturaNrRB, {"1", "2"}}, {"900%", panel->FakturaNrRB, {"1", "2", "3"}}});
    // The status boxes widen the result together, so with two of them cleared only batch 3, with
    // status 3, is left.
    panel->cbStatusRegistrert->setChecked(false);
    panel->cbStatusKlarForJournal->setChecked(false);
    ExpectCases(*panel, "ib_id", {{"900%", panel->FakturaNrRB, {"3"}}});
    // Letters are not taken.
    panel->edSearchText->clear();
    // `keyClicks` sends real key events, which is needed here because the check is on what the
    // field accepts while typing. The field is cleared first so that only the typed characters are
    // compared.
    QTest::keyClicks(panel->edSearchText, "a1b%.");
    EXPECT_EQ(panel->edSearchText->text(), "1%.");
}

TEST_F(SearchPanels, InvoiceControl)
{
    std::unique_ptr<TfrmSearchEngineFakturakontroll> panel(CreateForm<TfrmSearchEngineFakturakontroll>());
    QRadioButton* rb = panel->FlereFelterRB;
    // Invoices 3 and 4 are missing from "700%" although their numbers match, and the case with all
    // boxes off further down does give them: the panel starts with a narrower choice of statuses.
    // The "7002" case must stay last, as the field checks below read its single row.
    ExpectCases(*panel, "fkh_id", {{"700%", rb, {"1", "2", "5", "6"}}, {"501", rb, {"1", "5"}}, {"7002", rb, {"2"}}});
    EXPECT_EQ(panel->qryResult->FieldByName("Kontroll")->AsString(), "Avvik");
    // Total less VAT less delivered value: 1300 - 250 - 1000 = 50.
    EXPECT_DOUBLE_EQ(panel->qryResult->FieldByName("Avvik")->AsFloat(), 50.0);
    EXPECT_EQ(panel->qryResult->FieldByName("Status")->AsString(), "IGK");
    struct StatusCase {
        bool Approved, NotApproved, Booked, FollowUp;
        QStringList Keys;
    };
    // Approved, not approved and booked widen each other, and follow-up then cuts the result down
    // to flagged invoices. Only invoice 5 is flagged, so it's the answer even with all four
    // ticked. With none ticked there is no condition and all six come.
    const QList<StatusCase> cases = {
        {true, false, false, false, {"3"}},         // approved, not booked
        {true, false, true, false, {"3", "4"}},     // approved or booked
        {false, false, true, false, {"4"}},
        {false, true, false, true, {"5"}},          // follow-up narrows the rest
        {true, true, true, true, {"5"}},
        {false, false, false, true, {"5"}},
        {false, false, false, false, {"1", "2", "3", "4", "5", "6"}},
    };
    // All four boxes are set for every case, so nothing carries over from the one before. `c.Keys`
    // is compared as written and must be in text order.
    for (const StatusCase& c : cases) {
        panel->chApproved->setChecked(c.Approved);
        panel->chNotApproved->setChecked(c.NotApproved);
        panel->chTransferred->setChecked(c.Booked);
        panel->chFollowUp->setChecked(c.FollowUp);
        EXPECT_EQ(Sorted(SearchKeys(*panel, "700%", rb, "fkh_id")), c.Keys) << c.Approved << c.NotApproved << c.Booked << c.FollowUp;
    }
}

TEST_F(SearchPanels, ApprovingInvoicesAsksAndKeepsToTheResultAndTheControl)
{
    // Records the message boxes and answers them from `Answers`, so the test never waits for a
    // user. An answer has to be in place before the action that asks for it is triggered.
    TDialogRecorderScope boxes;
    std::unique_ptr<TfrmSearchEngineFakturakontroll> panel(CreateForm<TfrmSearchEngineFakturakontroll>());
    ASSERT_EQ(Sorted(SearchKeys(*panel, "700%", panel->FlereFelterRB, "fkh_id")), QStringList({"1", "2", "5", "6"}));
    // Joins all invoices into one text of id:status pairs in id order, so a single comparison
    // shows both the changes that should happen and any that shouldn't.
    const QString statuses = "select string_agg(Fkh_Id || ':' || Fkh_Status, ' ' order by Fkh_Id) from Fakturakontrollhode";
    const QString before = Value(statuses).toString();
    boxes->Answers = {TModalResult::mrNo};
    panel->actiGodkjenn->trigger();
    EXPECT_EQ(Value(statuses).toString(), before);
    // An `ASSERT`, since the next line reads element 0, which must exist.
    ASSERT_EQ(boxes->Shown.size(), 1);
    // Two of the four invoices shown can be approved: 1 with 1250 - 250 - 1000 = 0 and 5 with 1000
    // - 0 - 1000 = 0. Answering no above must leave every status as it was.
    EXPECT_TRUE(boxes->Shown[0].text.contains("2 faktura")) << boxes->Shown[0].text.toStdString();
    boxes->Answers = {TModalResult::mrYes};
    panel->actiGodkjenn->trigger();
    // 1 (no deviation once VAT counts) and 5 are approved; 2 deviates, 6 is not complete and
    // 7 is not in the result.
    EXPECT_EQ(Value(statuses).toString(), "1:10 2:2 3:10 4:26 5:10 6:0 7:2");
    // Walks the panel's own result without a new search: the approved invoices 1 and 5 have to be
    // gone from it already.
    QStringList keys;
    for (panel->qryResult->First(); !panel->qryResult->Eof(); panel->qryResult->Next())
        keys << panel->qryResult->FieldByName("fkh_id")->AsString();
    EXPECT_EQ(Sorted(keys), QStringList({"2", "6"})); // the result shown again
    // Invoices 2 and 6 remain but neither can be approved, so the action gives a plain notice
    // where it asked a question before.
    panel->actiGodkjenn->trigger();
    EXPECT_EQ(boxes->Shown.last().type, TMsgDlgType::mtInformation); // nothing left to approve
}

TEST_F(SearchPanels, PriceOffers)
{
    // Offer 14 never appears in these lists: it's valid today and its name and period match, but
    // it belongs to the same group as 13, which stands for both.
    std::unique_ptr<TfrmSearchEnginePristilbud> panel(CreateForm<TfrmSearchEnginePristilbud>());
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    ExpectCases(*panel, "pr_id", {
        {"hoved", panel->AvdelingsnavnRB, {"11", "12"}},   // the department's address, or all departments
        {"nett", panel->AvdelingsnavnRB, {"12", "13"}},
        {"V1", panel->PeriodeRB, {"11"}},
        {"G1", panel->PeriodeRB, {"13"}},                  // a group shows as its lowest offer
        {"11", panel->IdRB, {"11"}},
        {"gruppe", panel->NavnRB, {"13"}},
        {today, panel->DatoRB, {"12", "13"}},
        {"%.2020", panel->DatoRB, {"15"}},
        {"abc", panel->DatoRB, {"11", "12", "13", "15"}},  // no date: no condition
    });
    // Offers 11 and 15 ended in past years and drop out; 12 and 13 end ten days and one day from
    // today.
    panel->cbIkkeUtlopte->setChecked(true);
    ExpectCases(*panel, "pr_id", {{"abc", panel->DatoRB, {"12", "13"}}});
    // The text comes before the criterion because changing the text chooses a criterion by itself,
    // and letters would move the choice away from the id. With the id chosen, text that isn't a
    // number makes `DoSelect` throw, where the assortment plan panel gives an empty result.
    panel->edSearchText->setText("x1");
    panel->IdRB->setChecked(true);
    EXPECT_THROW(panel->DoSelect(panel.get()), Exception);
    struct ChoiceCase {
        QString Text;
        QRadioButton* Checked;
    };
    for (const ChoiceCase& c : QList<ChoiceCase>{{"5", panel->IdRB}, {"a", panel->AvdelingsnavnRB}}) {
        panel->edSearchText->setText(c.Text);
        EXPECT_TRUE(c.Checked->isChecked()) << c.Text.toStdString();
    }
}

TEST_F(SearchPanels, ProductsAndTheirStoredCriteria)
{
    {
        // Belongs to the inner block, so the panel is destroyed before the later run begins, and
        // what that run shows can't come from a panel still open.
        std::unique_ptr<TfrmSearchEngineProdukt> panel(CreateForm<TfrmSearchEngineProdukt>());
        ExpectCases(*panel, "p_id", {{"p1", panel->ProduktNrRB, {"P100"}}, {"pl", panel->ProduktNavnRB, {"P200"}}});
        struct LookupCase {
            QString Sortiment, Attributt, Verdi;
            QStringList Keys;
        };
        // An attribute finds products through their attribute group: P200 has no article with an
        // attribute value, yet "Størrelse" finds it. A value needs an article that carries it:
        // "Rød" is on article 100001 of P100, while "Blå" is on none.
        const QList<LookupCase> cases = {
            {"Basis", "", "", {"P100"}},
            {"Sesong", "", "", {"P200"}},
            {"", "Farge", "", {"P100"}},
            {"", "Størrelse", "", {"P200"}},
            {"", "Farge", "Rød", {"P100"}},
            {"", "Farge", "Blå", {}},
            {"", "", "Rød", {}},            // a value without an attribute: attribute -1
        };
        // All three lookups are written each time, so an empty text clears the one before. The
        // attribute is set ahead of the value because it decides which values the last list
        // offers.
        for (const LookupCase& c : cases) {
            panel->lcSortiment->setEditText(c.Sortiment);
            panel->lcAttributt->setEditText(c.Attributt);
            panel->lcAttributtverdi->setEditText(c.Verdi);
            EXPECT_EQ(Sorted(SearchKeys(*panel, "p%", panel->ProduktNrRB, "p_id")), c.Keys)
                << c.Sortiment.toStdString() << c.Attributt.toStdString() << c.Verdi.toStdString();
        }
        // A pasted text chooses no criterion: the lookups still narrow.
        std::unique_ptr<TfrmSearchEngineProdukt> pasted(CreateForm<TfrmSearchEngineProdukt>());
        // "zz" matches no product, but with no criterion chosen the text sets no condition, and
        // the assortment alone gives P200.
        pasted->lcSortiment->setEditText("Sesong");
        EXPECT_EQ(SearchKeys(*pasted, "zz", nullptr, "p_id"), QStringList({"P200"}));
        // Destroyed here so that `panel` is the last one closed before the later run, with the
        // criteria entered below.
        pasted.reset();
        panel->lcAttributt->setEditText("Farge");
        // Only "Rød" and "Blå" are listed; "M" belongs to the other attribute.
        EXPECT_EQ(panel->lcAttributtverdi->count(), 2); // the values of the chosen attribute
        panel->lcAttributtverdi->setEditText("Rød");
        panel->edSearchText->clear();
        // Typed key by key on an empty field, so the choice of criterion follows from the first
        // letter as it does for a user.
        QTest::keyClicks(panel->edSearchText, "pute"); // the first letter chooses "Navn"
        EXPECT_TRUE(panel->ProduktNavnRB->isChecked());
        EXPECT_EQ(panel->actiNew->text(), "Nytt Produkt");
    }
    // A later run: the criteria come back when the panel is shown, and search.
    std::unique_ptr<TfrmSearchEngineProdukt> again(CreateForm<TfrmSearchEngineProdukt>());
    // The stored criteria are filled in when the panel is shown, so the checks below need this
    // call.
    again->show();
    EXPECT_EQ(again->edSearchText->text(), "pute");
    EXPECT_EQ(again->lcAttributtverdi->currentText(), "Rød");
    EXPECT_TRUE(again->ProduktNavnRB->isChecked());
    again->DoSelect(again.get());
    // `DoSelect` may return before the rows have arrived, so the key is read only after waiting.
    // The restored name, attribute and value together give P100.
    again->WaitForSearch();
    EXPECT_EQ(again->KeyValue().toString(), "P100");
}

} // namespace
