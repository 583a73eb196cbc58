/*
 * Tests the store of report and form layouts against a real PostgreSQL database, from the rows in
 * Rapport and Formular to prepared pages. The fixture gives each test its own copy of the demo
 * database and a session that acts as a newly created plain role. Tests that write switch that
 * session back to the login role first. Layouts are then saved, loaded, exported or imported
 * through the store, and the outcome is read back either through the store or by counting rows in
 * SQL. Refusals are checked by their exact Norwegian message and by the stored data staying as it
 * was.
 */
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/report/reportengine.h"
#include "core/report/reportlayoutformat.h"
#include "core/report/reportstore.h"
#include "../../support/testdatabase.h"
#include "../../support/testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::report;

namespace {

const QString kMain = ostrel::db::kMainConnection;

// The marker stands twice on purpose: QString::arg replaces every occurrence of the
// lowest-numbered marker, so one call fills both the report title and the label. Small("OBK")
// gives title="OBK" and text="OBK".
const char* const kSmall = "ostrel-rapport 1\nreport title=\"%1\"\nband kind=title height=5\n  label x=0 y=0 w=50 h=5 text=\"%1\"\nend\n";

QString Small(const QString& title)
{
    return QString::fromUtf8(kSmall).arg(title);
}

// The demo shop, worked on as a plain user of the programs.
class ReportStoreTest : public ::testing::Test {
protected:
    QString FDb;
    // Roles belong to the whole PostgreSQL server and not to one database, so the process id keeps
    // test programs running side by side apart, and dropping the copy does not remove the role.
    QString FUser;
    void SetUp() override
    {
        FDb = CopyTestDatabase(TDemoDatabase::Name());
        auto p = ostrel::db::FromEnvironment();
        // Only the database name is replaced; server and login stay those of the environment. This
        // must come before Open, or the tests would work on another database than the copy.
        p.database = FDb;
        ostrel::db::Open(kMain, p);
        FUser = QStringLiteral("rapport_bruker_%1").arg(QCoreApplication::applicationPid());
        // The quotes keep the capitals of the group name, which PostgreSQL would otherwise fold to
        // lower case. The login needs the right to create roles.
        TDataSet::Exec(kMain, QStringLiteral("create role %1 nologin in role \"r_OstrelUser\"").arg(FUser));
        // The session stays logged in as before, but rights are now checked against the plain
        // role. It has to follow the create, which the plain role itself could not do.
        TDataSet::Exec(kMain, QStringLiteral("set role %1").arg(FUser));
    }
    void TearDown() override
    {
        // The order matters: PostgreSQL refuses to drop a database with open sessions, and a role
        // that still owns objects or holds grants in one.
        RemoveConnection(kMain);
        DropTestDatabase(FDb);
        DropTestRoles({FUser});
    }
    // Returns to the login role for the rest of the test; nothing switches back to the plain role.
    static void AsAdministrator() { TDataSet::Exec(kMain, QStringLiteral("reset role")); }
    // Reads a single integer, so it also serves for fetching an ID. A null or non-numeric value
    // comes out as 0.
    static int Count(const QString& sql) { return TDataSet::SelectValue(kMain, sql).toInt(); }
};

TEST_F(ReportStoreTest, DemoReportsParseAndRunForAPlainUser)
{
    TDataSet q(nullptr, QStringLiteral("qryRapporter"));
    q.SetConnectionName(kMain);
    q.SetSQL(QStringLiteral("select Ra_Navn from Rapport order by Ra_Navn"));
    q.Open();
    // Without this an empty table would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_GE(q.RecordCount(), 2);
    for (q.First(); !q.Eof(); q.Next()) {
        const QString name = q.FieldByName(QStringLiteral("Ra_Navn"))->AsString();
        TReportEngine engine(CheckLayout(LoadRapport(name), name));
        const TReportDocument doc = engine.Prepare();
        // Fatal, because the next line reads page 0.
        ASSERT_GE(doc.PageCount(), 1) << name.toStdString();
        EXPECT_TRUE(doc.PageText(0).contains(name)) << doc.PageText(0).toStdString();
    }
}

TEST_F(ReportStoreTest, StoredReportsAreWrittenByAdministratorsOnly)
{
    EXPECT_THROW(SaveRapport(QStringLiteral("Min liste"), QStringLiteral("LISTER"), Small(QStringLiteral("Min liste"))), Exception);
    AsAdministrator();
    // The trailing blanks are part of the check: the report must be found as "Min liste", and the
    // next save must replace it.
    SaveRapport(QStringLiteral("Min liste  "), QStringLiteral("LISTER"), Small(QStringLiteral("Min liste")));
    EXPECT_EQ(LoadRapport(QStringLiteral("Min liste")), Small(QStringLiteral("Min liste")));
    SaveRapport(QStringLiteral("Min liste"), QStringLiteral("LISTER"), Small(QStringLiteral("Ny tittel")));
    EXPECT_EQ(LoadRapport(QStringLiteral("Min liste")), Small(QStringLiteral("Ny tittel")));
    try {
        LoadRapport(QStringLiteral("Borte"));
        // Reached only if nothing was thrown. It records the failure and leaves the test.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Finner ikke rapporten Borte"));
    }
}

TEST_F(ReportStoreTest, ALayoutThatDoesNotParseChangesNothing)
{
    AsAdministrator();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Vareliste.orl"));
    ExportRapportToFile(QStringLiteral("Vareliste"), file);
    const QString stored = LoadRapport(QStringLiteral("Vareliste"));
    EXPECT_EQ(QString::fromUtf8(ReadFile(file)), stored);

    QString broken = stored;
    // The height becomes a word, leaving the line count unchanged. If the text to replace were
    // absent, the import would get a valid layout and end in FAIL.
    broken.replace(QStringLiteral("band kind=summary height=8"), QStringLiteral("band kind=summary height=åtte"));
    WriteFile(file, broken.toUtf8());
    try {
        ImportRapportFromFile(QStringLiteral("Vareliste"), QStringLiteral("LISTER"), file);
        FAIL();
    } catch (const Exception& e) {
        const int line = int(stored.left(stored.indexOf(QStringLiteral("band kind=summary"))).count(u'\n')) + 1;
        EXPECT_EQ(e.Message(), QStringLiteral("Filen Vareliste.orl: Rapportoppsettet kan ikke leses, linje %1: "
                                              "«height» må være et tall (fikk «åtte»)")
                                   .arg(line));
    }
    EXPECT_EQ(LoadRapport(QStringLiteral("Vareliste")), stored);
    // Still as administrator, so the refusal comes from the layout and not from missing rights.
    EXPECT_THROW(SaveRapport(QStringLiteral("Vareliste"), QStringLiteral("LISTER"), broken), Exception);
    EXPECT_EQ(LoadRapport(QStringLiteral("Vareliste")), stored);
}

TEST_F(ReportStoreTest, ANewDatabaseHasTheStandardFormsAndEachServesEveryOrder)
{
    // Made by the database tool, not at an administrator's first login.
    EXPECT_EQ(TDataSet::SelectValue(kMain, QStringLiteral("select string_agg(Fo_Fot_ID, ',' order by Fo_Fot_ID) from Formular"))
                  .toString(),
              QStringLiteral("OBK,OEF,OIF,OPF,OPL,OPS"));
    TDataSet q(nullptr, QStringLiteral("qryFormular"));
    q.SetConnectionName(kMain);
    q.SetSQL(QStringLiteral("select Fo_ID, Fo_Beskrivelse from Formular order by Fo_ID"));
    q.Open();
    for (q.First(); !q.Eof(); q.Next())
        EXPECT_NO_THROW(CheckLayout(LoadFormular(q.FieldByName(QStringLiteral("Fo_ID"))->AsInteger()),
                                    q.FieldByName(QStringLiteral("Fo_Beskrivelse"))->AsString()));
    // Without links a form serves every order, also one of terms made later.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FormularBB")) + Count(QStringLiteral("select count(*) from FormularLB")), 0);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from vOrdreFormular f join Ordre o on o.Or_ID = f.Or_ID "
                                   "where f.Fo_Fot_ID = 'OEF' and o.Or_ID = (select min(Or_ID) from Ordre)")),
              1);
}

TEST_F(ReportStoreTest, StandardLayoutsComeFromTheFolderInOneStep)
{
    AsAdministrator();
    // From a database without print forms.
    TDataSet::Exec(kMain, QStringLiteral("delete from Formular"));
    QTemporaryDir dir;
    WriteFile(dir.filePath(QStringLiteral("Ordrebekreftelse.orl")), Small(QStringLiteral("OBK")).toUtf8());
    WriteFile(dir.filePath(QStringLiteral("Pakkseddel.orl")), Small(QStringLiteral("OPS")).toUtf8());
    WriteFile(dir.filePath(QStringLiteral("Åpne poster.orl")), Small(QStringLiteral("Åpne")).toUtf8());
    // Not a layout at all, yet the load below must succeed with it in the folder.
    WriteFile(dir.filePath(QStringLiteral("Ukjent.orl")), QByteArray("ikke et oppsett"));
    LoadPrintJobFormIntoDatabase(dir.path());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Formular where Fo_Fot_ID in ('OBK', 'OPS') and Fo_TilFil = 0")), 2);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Formular where Fo_Beskrivelse = 'Ordrebekreftelse'")), 1);
    const int terms = Count(QStringLiteral("select count(*) from Betalingsbetingelse"));
    // With no terms the link counts would compare 0 with 0 and prove nothing.
    ASSERT_GT(terms, 0);
    // Each of the two forms is linked to each term: 5 terms give 10 rows, and 20 after the second
    // run has made it four forms.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FormularBB")), 2 * terms);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FormularOrdreprofil where FoOr_Os_ID = 0")),
              2 * Count(QStringLiteral("select count(*) from Ordretype")));
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Rapport where Ra_Navn = 'Åpne poster' and Ra_Kategori = 'Åpne poster'")), 1);
    // Holds the form's ID, not a count. It is read before the second run, while there is just one
    // OBK row.
    const int forms = Count(QStringLiteral("select Fo_ID from Formular where Fo_Fot_ID = 'OBK'"));
    EXPECT_EQ(LoadFormular(forms), Small(QStringLiteral("OBK")));

    // A second run adds the forms again (and links them), the reports stay single.
    LoadPrintJobFormIntoDatabase(dir.path());
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Formular")), 4);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from FormularBB")), 4 * terms);
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Rapport where Ra_Navn = 'Åpne poster'")), 1);

    // One faulty layout: nothing of the run is stored.
    WriteFile(dir.filePath(QStringLiteral("Faktura.orl")), QByteArray("ostrel-rapport 1\nbånd\n"));
    try {
        LoadPrintJobFormIntoDatabase(dir.path());
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Filen Faktura.orl: Rapportoppsettet kan ikke leses, linje 2: ukjent setning «bånd»"));
    }
    // The folder still holds two valid forms; had they been stored before the fault was met, the
    // count would be 6.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Formular")), 4);
}

TEST_F(ReportStoreTest, TheEmployeeCardIsStoredOnceAndPrints)
{
    AsAdministrator();
    LoadReportsFromResourceIntoDatabase();
    LoadReportsFromResourceIntoDatabase();
    EXPECT_EQ(Count(QStringLiteral("select count(*) from Rapport where Ra_Navn = 'Ansatt kort' and Ra_Kategori = 'ANSATTKORT'")), 1);
    const QString anId = TDataSet::SelectValue(kMain, QStringLiteral("select min(An_ID) from Ansatt")).toString();
    // An empty ID would let the last check pass on the label alone.
    ASSERT_FALSE(anId.isEmpty());
    TReportEngine engine(CheckLayout(LoadRapport(QStringLiteral("Ansatt kort")), QStringLiteral("Ansatt kort")));
    ASSERT_EQ(engine.PromptParams().size(), 1);
    // Must be set before Prepare, which runs the report with it.
    engine.SetParamValue(QStringLiteral("An_ID"), anId);
    const QString text = engine.Prepare().PageText(0);
    EXPECT_TRUE(text.contains(QStringLiteral("Ansattnr.:\n") + anId)) << text.toStdString();
}

} // namespace
