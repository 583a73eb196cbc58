/*
 * Checks the dataset layer against a real PostgreSQL server: opening, editing, master and detail,
 * calculated fields, batching, transactions and deadlocks. The fixture keeps one database for the
 * suite and builds its two small tables anew before each test, so tests may change the rows
 * freely. Results are usually checked twice, in the dataset and by a separate query on the same
 * connection, to tell what is shown from what is stored. Where speed matters a protocol trace
 * counts the round trips. The last test needs no server and covers only the splitting of SQL text.
 */
#include "core/dataset.h"
#include "core/datasetmodel.h"
#include "core/exception.h"
#include "core/pgquery.h"
#include "core/transaction.h"
#include "../support/testdatabase.h"
#include "../support/protocoltrace.h"
#include "../support/testutil.h"

#include <QAbstractItemModelTester>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QSqlDriver>
#include <QSqlQuery>
#include <cstdio>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <libpq-fe.h>
#include <optional>
#include <thread>

namespace {

// The database is created once, as that is the slow part, and the tables once for each test.
// Expected values in the tests are derived from the rows in SetUp.
class DataSetTest : public ::testing::Test {
protected:
    static inline TTestDatabase* db = nullptr;
    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        // Opens the connection under the name that the datasets and helper queries refer to.
        db->Connection(QStringLiteral("main"));
    }
    static void TearDownTestSuite()
    {
        delete db;
        db = nullptr;
    }
    void SetUp() override
    {
        // The key is citext, so 'b2' equals 'B2'. The name is char(20), which the server pads with
        // blanks. The serial gives the articles 1, 2 and 3. A1 has two lines (1 and 2), B2 has one
        // (5) and C3 none; the master and detail tests depend on that.
        TDataSet::Exec(QStringLiteral("main"), QStringLiteral(R"(
            drop table if exists dbo.TestVare, dbo.TestLinje;
            create table dbo.TestVare (Va_ID citext primary key, Va_Navn char(20), Va_Pris numeric(18,4),
                                       Va_Aktiv smallint not null default 1, Va_Nr serial);
            insert into dbo.TestVare (Va_ID, Va_Navn, Va_Pris) values ('A1', 'Eple', 0.1), ('B2', 'Banan', 0.2), ('C3', 'Citron', 12.3456);
            create table dbo.TestLinje (Tl_ID serial primary key, Tl_Va_ID citext, Tl_Antall int);
            insert into dbo.TestLinje (Tl_Va_ID, Tl_Antall) values ('A1', 1), ('A1', 2), ('B2', 5);)"));
    }
    // Articles from a minimum price upwards, sorted by key; the caller sets MinPris before
    // opening. The cast and the quoted ':ikke' are there to test the parameter scanner. No article
    // has that key, so the price alone selects. Table and key are named so that edits can be saved
    // without statements of their own.
    static TDataSet* vare(QObject* owner)
    {
        auto* d = new TDataSet(owner, QStringLiteral("qryVare"));
        d->SetConnectionName(QStringLiteral("main"));
        d->SetSQL(QStringLiteral("select * from TestVare where Va_Pris >= :MinPris::numeric or Va_ID = ':ikke' order by Va_ID"));
        d->UpdatingTable = QStringLiteral("dbo.TestVare");
        d->KeyFields = {QStringLiteral("Va_ID")};
        return d;
    }
    // The lines of the master's current article, writable through their key.
    static TDataSet* linjer(QObject* owner, TDataSet* master)
    {
        auto* d = new TDataSet(owner, QStringLiteral("qryLinje"));
        d->SetConnectionName(QStringLiteral("main"));
        d->SetSQL(QStringLiteral("select * from TestLinje where Tl_Va_ID = :Va_ID order by Tl_ID"));
        d->UpdatingTable = QStringLiteral("dbo.TestLinje");
        d->KeyFields = {QStringLiteral("Tl_ID")};
        // The parameter :Va_ID has the name of the master's field and takes its value from there.
        // Callers never open this dataset themselves: it opens, moves and closes with the master.
        d->SetMaster(master, {QStringLiteral("Va_ID")});
        return d;
    }
    // Asks the server, not a dataset, so it sees what was really saved. The condition is pasted
    // into the statement and must be complete SQL.
    int count(const QString& where)
    {
        return TDataSet::SelectValue(QStringLiteral("main"), QStringLiteral("select count(*) from TestVare where ") + where).toInt();
    }
};

TEST_F(DataSetTest, OpensWithParametersTrimmedTextAndExactNumbers)
{
    QObject owner;
    TDataSet* d = vare(&owner);
    ASSERT_EQ(d->Params().size(), 1); // neither the cast nor the quoted text is a parameter
    // Parameter names are found regardless of case, as are the field names below.
    d->ParamByName(QStringLiteral("minpris")).SetValue(0);
    d->Open();
    ASSERT_EQ(d->RecordCount(), 3);
    // The char(20) column arrives without its trailing blanks.
    EXPECT_EQ(d->FieldByName(QStringLiteral("VA_NAVN"))->AsString(), QStringLiteral("Eple"));
    TCurrency sum;
    for (d->First(); !d->Eof(); d->Next())
        sum += d->FieldByName(QStringLiteral("Va_Pris"))->AsCurrency();
    // 0.1 + 0.2 + 12.3456 must give exactly 12.6456. Sums in binary floating point could leave a
    // small remainder, which is why the amounts are read as TCurrency.
    EXPECT_EQ(sum.ToPlainString(), QStringLiteral("12.6456"));
    EXPECT_TRUE(d->Locate(QStringLiteral("Va_ID"), QStringLiteral("b2"), TDataSet::loCaseInsensitive));
    // Record numbers start at 1, so B2, the second article, is record 2.
    EXPECT_EQ(d->RecNo(), 2);
    EXPECT_FALSE(d->Locate(QStringLiteral("Va_ID"), QStringLiteral("Z9")));
    // A search without a match leaves the current record where it was.
    EXPECT_EQ(d->RecNo(), 2);
    EXPECT_THROW(d->FieldByName(QStringLiteral("finnes_ikke")), Exception);
    EXPECT_THROW(d->ParamByName(QStringLiteral("finnes_ikke")), Exception);
}

// A result shown again through the same text closes the dataset and keeps its parameters
// and their values; another text brings its own parameters.
TEST_F(DataSetTest, TheSameSqlAgainKeepsItsParametersAnotherTextHasItsOwn)
{
    QObject owner;
    TDataSet* d = vare(&owner);
    // Only C3, at 12.3456, costs at least 1, so a single row shows that the value was used.
    d->ParamByName(QStringLiteral("MinPris")).SetValue(1);
    d->Open();
    ASSERT_EQ(d->RecordCount(), 1);
    // Assigning the same text still closes the dataset, so the caller must open it again, but the
    // value 1 for MinPris survives.
    d->SetSQL(d->SQL());
    EXPECT_FALSE(d->Active());
    ASSERT_EQ(d->Params().size(), 1);
    EXPECT_EQ(d->ParamByName(QStringLiteral("MinPris")).Value().toInt(), 1);
    d->Open();
    EXPECT_EQ(d->RecordCount(), 1);
    d->SetSQL(QStringLiteral("select * from TestVare where Va_ID = :Id"));
    EXPECT_THROW(d->ParamByName(QStringLiteral("MinPris")), Exception);
    d->ParamByName(QStringLiteral("Id")).SetValue(QStringLiteral("B2"));
    d->Open();
    ASSERT_EQ(d->RecordCount(), 1);
    EXPECT_EQ(d->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Banan"));
}

// No insert, update or delete statement is given here. They are built from UpdatingTable and
// KeyFields.
TEST_F(DataSetTest, EditInsertDeleteThroughGeneratedStatements)
{
    QObject owner;
    TDataSet* d = vare(&owner);
    d->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    d->Open();
    d->Edit();
    d->FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("Grønt eple"));
    d->FieldByName(QStringLiteral("Va_ID"))->SetValue(QStringLiteral("A9")); // the key itself, found by its old value
    d->Post();
    // The unchanged price is part of the condition, to show that the update left the other columns
    // as they were.
    EXPECT_EQ(count(QStringLiteral("Va_ID = 'A9' and Va_Navn = 'Grønt eple' and Va_Pris = 0.1")), 1);

    d->Append();
    d->FieldByName(QStringLiteral("Va_ID"))->SetValue(QStringLiteral("D4"));
    // Parsed from text, so 9.95 is exact from the start.
    d->FieldByName(QStringLiteral("Va_Pris"))->SetAsCurrency(TCurrency::Parse(QStringLiteral("9.95")));
    d->Post();
    // Defaults and the serial come back from the database.
    EXPECT_EQ(d->FieldByName(QStringLiteral("Va_Aktiv"))->AsInteger(), 1);
    // The seeded rows used 1 to 3, so the new row's serial has to be higher. Reading it here
    // without a Refresh shows that Post fetched it.
    EXPECT_GT(d->FieldByName(QStringLiteral("Va_Nr"))->AsInteger(), 3);

    d->Locate(QStringLiteral("Va_ID"), QStringLiteral("B2"));
    d->Delete();
    // Three seeded rows, one added and one deleted leave three, in the table and in the dataset.
    EXPECT_EQ(count(QStringLiteral("true")), 3);
    EXPECT_EQ(count(QStringLiteral("Va_ID = 'B2'")), 0);
    EXPECT_EQ(d->RecordCount(), 3);
}

// Rows are read from the server's result when first used: a row inserted or removed before
// the later ones were read must not shift what they read.
TEST_F(DataSetTest, RowsReadLaterKeepTheirPlaceWhenRowsComeAndGo)
{
    QObject owner;
    TDataSet* d = vare(&owner);
    d->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    // CellValue reads by row number without moving the current record, so the later rows are
    // fetched only here, after the insert or the delete.
    const auto keys = [d] {
        QStringList k;
        for (int r = 0; r < d->RecordCount(); ++r)
            k << d->CellValue(r, d->FieldByName(QStringLiteral("Va_ID"))->Index()).toString();
        return k;
    };
    d->Open();
    d->Insert(); // before the first row, the only one read so far
    EXPECT_EQ(keys(), (QStringList{"", "A1", "B2", "C3"}));
    d->Cancel();
    // Closing and opening makes the rows unread again; the first call of keys had already read
    // them.
    d->Close();
    d->Open();
    d->Delete();
    EXPECT_EQ(keys(), (QStringList{"B2", "C3"}));
    // After the delete the next row, B2, has become the current one.
    EXPECT_EQ(d->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Banan"));
}

TEST_F(DataSetTest, CancelRestoresAndAbortInBeforeEventCancelsSilently)
{
    QObject owner;
    TDataSet* d = vare(&owner);
    d->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    // Three rows are seeded, so the limit is already reached and the first Insert is stopped.
    d->BeforeInsert = [](TDataSet& ds) {
        if (ds.RecordCount() >= 3)
            Abort();
    };
    d->Open();
    d->Edit();
    d->FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("Endret"));
    d->Cancel();
    EXPECT_EQ(d->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Eple"));
    // Abort raises EAbort, which reaches the caller of Insert. The checks below show that no
    // half-made record stays behind.
    EXPECT_THROW(d->Insert(), EAbort);
    EXPECT_EQ(d->State(), TDataSetState::dsBrowse);
    EXPECT_EQ(d->RecordCount(), 3);
    EXPECT_THROW(d->FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("x")), Exception); // not editing
}

// A failed save must not lose what the user typed: the record stays in edit mode with the new
// value, so it can be corrected or cancelled.
TEST_F(DataSetTest, FailedPostKeepsTheEditAndTheServersMessage)
{
    QObject owner;
    TDataSet* d = vare(&owner);
    d->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    d->Open();
    d->Edit();
    d->FieldByName(QStringLiteral("Va_ID"))->SetValue(QStringLiteral("b2")); // citext key: a duplicate
    try {
        d->Post();
        FAIL() << "duplicate key accepted";
    } catch (const EDatabaseError& e) {
        // 23505 is the SQLSTATE for a unique violation. Callers can test it without reading the
        // message text.
        EXPECT_EQ(e.SqlState(), QStringLiteral("23505"));
        EXPECT_TRUE(e.Detail().contains(QStringLiteral("duplicate key"))) << e.Detail().toStdString();
    }
    EXPECT_EQ(d->State(), TDataSetState::dsEdit);
    EXPECT_EQ(d->FieldByName(QStringLiteral("Va_ID"))->AsString(), QStringLiteral("b2"));
}

// With statements of its own the dataset takes :Va_Navn from the edited record, and :Old_Va_ID
// from the value before the edit, which finds the row even when the key changes.
TEST_F(DataSetTest, ExplicitStatementsWithOldParameters)
{
    QObject owner;
    TDataSet d(&owner, QStringLiteral("qryVareNavn"));
    d.SetConnectionName(QStringLiteral("main"));
    d.SetSQL(QStringLiteral("select Va_ID, Va_Navn from TestVare order by Va_ID"));
    d.UpdateSQL = QStringLiteral("update TestVare set Va_Navn = upper(:Va_Navn) where Va_ID = :Old_Va_ID");
    d.RefreshSQL = QStringLiteral("select Va_Navn from TestVare where Va_ID = :Va_ID");
    d.Open();
    d.Edit();
    d.FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("eple"));
    d.Post();
    // The user typed "eple" and the update stored it in capitals. Only the RefreshSQL that runs
    // after the update can bring "EPLE" into the record.
    EXPECT_EQ(d.FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("EPLE"));
}

// The detail is read again each time the master changes record: two lines for A1, then the single
// line of 5 for B2.
TEST_F(DataSetTest, DetailFollowsMaster)
{
    QObject owner;
    TDataSet* master = vare(&owner);
    master->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    TDataSet& detail = *linjer(&owner, master);
    master->Open();
    EXPECT_EQ(detail.RecordCount(), 2);
    master->Next();
    EXPECT_EQ(detail.RecordCount(), 1);
    EXPECT_EQ(detail.FieldByName(QStringLiteral("Tl_Antall"))->AsInteger(), 5);
    master->Close();
    EXPECT_FALSE(detail.Active());
}

// A delayed detail waits while the master moves on and then follows the record the master
// stopped at, reading once; a master that closes takes the detail with it at once.
TEST_F(DataSetTest, DelayedDetailFollowsOnlyWhereTheMasterStops)
{
    QObject owner;
    TDataSet* master = vare(&owner);
    master->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    TDataSet& detail = *linjer(&owner, master);
    // The test never waits for the 300 milliseconds. It calls FollowMasterNow where the delay
    // would have run out, so it does not depend on timing.
    detail.SetMasterDelay(300);
    int openings = 0;
    detail.AfterOpen = [&openings](TDataSet&) { ++openings; };
    master->Open();
    EXPECT_FALSE(detail.Active());
    ASSERT_TRUE(detail.MasterFollowPending());
    detail.FollowMasterNow();
    EXPECT_EQ(detail.RecordCount(), 2);
    // Two moves, A1 to B2 to C3, leave one follow pending, and that one is for C3.
    master->Next();
    master->Next();
    EXPECT_TRUE(detail.MasterFollowPending());
    EXPECT_EQ(detail.RecordCount(), 2) << "still the first article's lines";
    detail.FollowMasterNow();
    EXPECT_FALSE(detail.MasterFollowPending());
    EXPECT_EQ(detail.RecordCount(), 0) << "C3 has no lines";
    // One opening for A1 and one for C3. B2 was passed over without a read.
    EXPECT_EQ(openings, 2);
    master->Prior();
    ASSERT_TRUE(detail.MasterFollowPending());
    // Closing while a follow is pending must also drop it, or the detail would later try to follow
    // a closed master.
    master->Close();
    EXPECT_FALSE(detail.Active());
    EXPECT_FALSE(detail.MasterFollowPending());
}

// An edit in the detail belongs to the old master record, so it has to be saved before the detail
// is read for the new one.
TEST_F(DataSetTest, DetailEditIsSavedWhenTheMasterMoves)
{
    QObject owner;
    TDataSet* master = vare(&owner);
    master->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    TDataSet& detail = *linjer(&owner, master);
    master->Open();
    detail.Edit();
    detail.FieldByName(QStringLiteral("Tl_Antall"))->SetValue(9);
    master->Next();
    EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("main"), QStringLiteral("select count(*) from TestLinje where Tl_Antall = 9")).toInt(), 1);
    master->Prior();
    detail.Edit();
    detail.FieldByName(QStringLiteral("Tl_Antall"))->SetValue(7);
    // A refresh reads the details again too and would throw the edit away if it were not saved
    // first.
    master->Refresh();
    EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("main"), QStringLiteral("select count(*) from TestLinje where Tl_Antall = 7")).toInt(), 1);
}

// The details that follow a master at once are read in one round trip when it moves, and
// each still opens in its turn: its events, and a detail of its own, come as they did.
TEST_F(DataSetTest, DetailsOfAMasterAreReadTogetherAndOpenInTheirOrder)
{
    QObject owner;
    TDataSet* master = vare(&owner);
    master->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    master->Open();
    TDataSet* lines = linjer(&owner, master);
    auto* sum = new TDataSet(&owner, QStringLiteral("qrySum"));
    sum->SetConnectionName(QStringLiteral("main"));
    sum->SetSQL(QStringLiteral("select coalesce(sum(Tl_Antall), 0) as Antall from TestLinje where Tl_Va_ID = :Va_ID"));
    // Attached after the lines, so it takes its turn after them; the event order below depends on
    // this.
    sum->SetMaster(master, {QStringLiteral("Va_ID")});
    auto* nested = new TDataSet(&owner, QStringLiteral("qryEnLinje"));
    nested->SetConnectionName(QStringLiteral("main"));
    nested->SetSQL(QStringLiteral("select Tl_Antall * 10 as Ti from TestLinje where Tl_ID = :Tl_ID"));
    // Its parameter is a field of the lines, so it cannot be sent until they have been read. That
    // explains the second round trip below.
    nested->SetMaster(lines, {QStringLiteral("Tl_ID")});
    QStringList events;
    for (TDataSet* d : {lines, sum, nested}) {
        d->BeforeOpen = [&events](TDataSet& ds) { events << ds.objectName() + QStringLiteral(" før"); };
        d->AfterOpen = [&events](TDataSet& ds) { events << ds.objectName() + QStringLiteral(" åpen"); };
        d->AfterScroll = [&events](TDataSet& ds) { events << ds.objectName() + QStringLiteral(" rullet"); };
    }
    // Closing and opening gives the details attached to an open master a common start, and the
    // events of that opening are cleared before the measured move.
    master->Close();
    master->Open();
    events.clear();

    TProtocolTrace trace(QStringLiteral("main"));
    master->Next(); // B2: one line of 5
    EXPECT_EQ(trace.RoundTrips(), 2) << "the two details together, then the line's own detail";
    // The nested detail runs between "før" and "åpen" of its own master: the lines are positioned
    // on a record before their AfterOpen is called. The sum, although already read, gets its
    // events only afterwards.
    EXPECT_EQ(events, (QStringList{QStringLiteral("qryLinje før"), QStringLiteral("qryEnLinje før"),
                                   QStringLiteral("qryEnLinje åpen"), QStringLiteral("qryEnLinje rullet"),
                                   QStringLiteral("qryLinje åpen"), QStringLiteral("qryLinje rullet"),
                                   QStringLiteral("qrySum før"), QStringLiteral("qrySum åpen"),
                                   QStringLiteral("qrySum rullet")}));
    EXPECT_EQ(lines->RecordCount(), 1);
    EXPECT_EQ(sum->FieldByName(QStringLiteral("Antall"))->AsInteger(), 5);
    EXPECT_EQ(nested->FieldByName(QStringLiteral("Ti"))->AsInteger(), 50);

    // What a detail sends other than its follow, or after a write, it reads itself.
    sum->BeforeOpen = [](TDataSet& ds) { ds.ParamByName(QStringLiteral("Va_ID")).SetValue(QStringLiteral("A1")); };
    // A write between two details in the same move: what was read ahead for the sum is out of date
    // once this has run.
    lines->AfterOpen = [](TDataSet&) {
        TDataSet::Exec(QStringLiteral("main"), QStringLiteral("update TestLinje set Tl_Antall = Tl_Antall + 100"));
    };
    master->Next(); // C3, but the sum of A1 after the update
    EXPECT_EQ(lines->RecordCount(), 0);
    // The lines of A1 are 1 and 2, and the update adds 100 to each: 101 + 102 = 203.
    EXPECT_EQ(sum->FieldByName(QStringLiteral("Antall"))->AsInteger(), 203);
    // Lets the sum follow the master's article again, instead of always A1.
    sum->BeforeOpen = {};
    master->Prior(); // B2: the line's detail reads before the update, the sum after it
    // The first update made the line of B2 105. The nested detail reads 105 * 10 = 1050 before the
    // lines' AfterOpen adds another 100, and the sum, which comes after it, sees 205.
    EXPECT_EQ(nested->FieldByName(QStringLiteral("Ti"))->AsInteger(), 1050);
    EXPECT_EQ(sum->FieldByName(QStringLiteral("Antall"))->AsInteger(), 205);
}

// A detail's pending edit is saved before the others read, and a detail whose statement fails
// raises when its turn comes, after those before it have opened.
TEST_F(DataSetTest, DetailsReadTogetherSeeAnEditSavedAndRaiseTheirErrors)
{
    QObject owner;
    TDataSet* master = vare(&owner);
    master->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    TDataSet* lines = linjer(&owner, master);
    const auto detail = [&](const QString& name, const QString& sql) {
        auto* d = new TDataSet(&owner, name);
        d->SetConnectionName(QStringLiteral("main"));
        d->SetSQL(sql);
        d->SetMaster(master, {QStringLiteral("Va_ID")});
        return d;
    };
    // Sums the lines of all articles, so an edit under one article shows after a move to another.
    // The column Va tells which article the row was read for.
    TDataSet* total = detail(QStringLiteral("qryTotal"),
                             QStringLiteral("select sum(Tl_Antall) as Antall, :Va_ID::text as Va from TestLinje"));
    TDataSet* count = detail(QStringLiteral("qryAntall"),
                             QStringLiteral("select count(*) as N from TestLinje where Tl_Va_ID = :Va_ID"));
    master->Open();
    // 1 + 2 + 5 = 8.
    ASSERT_EQ(total->FieldByName(QStringLiteral("Antall"))->AsInteger(), 8);
    lines->Edit();
    lines->FieldByName(QStringLiteral("Tl_Antall"))->SetValue(101);
    master->Next();
    // The first line went from 1 to 101: 101 + 2 + 5 = 108. A read sent before the save would
    // still have given 8.
    EXPECT_EQ(total->FieldByName(QStringLiteral("Antall"))->AsInteger(), 108) << "read after the edit was saved";
    EXPECT_EQ(count->FieldByName(QStringLiteral("N"))->AsInteger(), 1);

    // The code of 'A' is 65, so on A1 this divides by -1 and works. 'B' is 66, so on B2 it divides
    // by zero, and the detail fails on exactly that move.
    TDataSet* broken = detail(QStringLiteral("qryFeil"), QStringLiteral("select 1 / (ascii(:Va_ID::text) - 66) as x"));
    master->First();
    EXPECT_THROW(master->Next(), Exception);
    EXPECT_EQ(lines->RecordCount(), 1);
    // The details before the failing one have opened on B2, so the error did not undo their turn.
    EXPECT_EQ(total->FieldByName(QStringLiteral("Va"))->AsString(), QStringLiteral("B2"));
    EXPECT_FALSE(broken->Active());
}

// The model hands rows to a view in portions and passes edits on to the dataset. The 1200 extra
// articles make more than one portion necessary.
TEST_F(DataSetTest, ModelShowsRowsInChunksAndWritesThrough)
{
    TDataSet::Exec(QStringLiteral("main"),
                   QStringLiteral("insert into TestVare (Va_ID, Va_Pris) select 'X' || g, g from generate_series(1, 1200) g"));
    QObject owner;
    TDataSet* d = vare(&owner);
    d->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    // Fields can be declared before the columns are known; the settings apply when the dataset
    // opens.
    d->DeclareField(QStringLiteral("Va_Nr"))->Visible = false;
    d->DeclareField(QStringLiteral("Va_Navn"))->DisplayLabel = QStringLiteral("Navn");
    d->Open();
    TDataSetModel model(d);
    // Five columns in the table less the hidden Va_Nr.
    EXPECT_EQ(model.columnCount(), 4);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Navn"));
    EXPECT_EQ(model.rowCount(), TDataSetModel::ChunkSize);
    // Checks the model's signals and indexes while rows are added, and stops the test at the first
    // broken rule. It is therefore created before the fetching starts.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    while (model.canFetchMore({}))
        model.fetchMore({});
    // 1200 generated articles and the 3 seeded ones.
    EXPECT_EQ(model.rowCount(), 1203);
    // Row 0 is A1, as the articles are sorted by key. Setting a cell only starts an edit in the
    // dataset; the Post below saves it.
    ASSERT_TRUE(model.setData(model.index(0, 1), QStringLiteral("Ny")));
    d->Post();
    EXPECT_EQ(count(QStringLiteral("Va_ID = 'A1' and Va_Navn = 'Ny'")), 1);
}

// Line sums calculated per record: after the query's columns, from each record's own values
// and a discount outside the records.
TEST_F(DataSetTest, CalculatedFieldsFollowTheirRecordAndAreNeverWritten)
{
    QObject owner;
    auto* d = new TDataSet(&owner, QStringLiteral("qryLinje"));
    d->SetConnectionName(QStringLiteral("main"));
    d->SetSQL(QStringLiteral("select l.*, v.Va_Pris from TestLinje l join TestVare v on v.Va_ID = l.Tl_Va_ID order by l.Tl_ID"));
    d->UpdatingTable = QStringLiteral("dbo.TestLinje");
    d->KeyFields = {QStringLiteral("Tl_ID")};
    d->DeclareCalcField(QStringLiteral("Linjesum"), TFieldType::ftBCD)->DisplayLabel = QStringLiteral("Sum");
    d->DeclareCalcField(QStringLiteral("Tekst"), TFieldType::ftString);
    // Captured by reference in the calculation below, so a later change counts at the next
    // calculation.
    TCurrency rabatt = 0;
    d->OnCalcFields = [&](TDataSet& ds) {
        const TCurrency antall = ds.FieldByName(QStringLiteral("Tl_Antall"))->AsCurrency();
        const TCurrency pris = ds.FieldByName(QStringLiteral("Va_Pris"))->AsCurrency();
        // Quantity times price less the discount in percent. With 5 pieces at 0.2 and no discount
        // it is 5 * 0.2 * 100 / 100 = 1.
        ds.FieldByName(QStringLiteral("Linjesum"))->SetAsCurrency(antall * pris * (TCurrency(100) - rabatt) / TCurrency(100));
        // Placed between the two results on purpose: Linjesum is already set when this raises,
        // Tekst is not.
        if (ds.FieldByName(QStringLiteral("Tl_Va_ID"))->AsString() == QStringLiteral("feil"))
            throw Exception(QStringLiteral("ukjent vare"));
        ds.FieldByName(QStringLiteral("Tekst"))->SetValue(ds.FieldByName(QStringLiteral("Tl_Va_ID"))->AsString() + QStringLiteral(" x ") +
                                                        antall.ToPlainString());
    };
    d->Open();
    TDataSetModel model(d);
    const int sumColumn = model.ColumnOfField(QStringLiteral("Linjesum"));
    // The two calculated fields come last in the order they were declared, so Linjesum is second
    // from the end.
    ASSERT_EQ(sumColumn, model.columnCount() - 2);
    EXPECT_EQ(model.headerData(sumColumn, Qt::Horizontal).toString(), QStringLiteral("Sum"));
    EXPECT_FALSE(model.flags(model.index(0, sumColumn)) & Qt::ItemIsEditable);
    // Shown in Norwegian, as grids show it.
    const auto shown = [&](int row, const QString& field) {
        return model.data(model.index(row, model.ColumnOfField(field))).toString();
    };
    EXPECT_EQ(shown(0, QStringLiteral("Linjesum")), QStringLiteral("0,10"));
    EXPECT_EQ(shown(1, QStringLiteral("Linjesum")), QStringLiteral("0,20"));
    // A whole amount is shown without decimals, where 0.1 and 0.2 above get two.
    EXPECT_EQ(shown(2, QStringLiteral("Linjesum")), QStringLiteral("1"));
    EXPECT_EQ(shown(2, QStringLiteral("Tekst")), QStringLiteral("B2 x 5"));

    // Read-only outside the calculation; a query field cannot be set inside it.
    TField* linjesum = d->FieldByName(QStringLiteral("Linjesum"));
    d->Edit();
    EXPECT_THROW(linjesum->SetValue(5), Exception);
    d->Cancel();

    // Changing an input shows the new sum at once, before the save; the save writes only the table's columns.
    d->SetRecNo(3);
    // Set up before the edit, to catch the signal that makes a grid paint the row again.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    d->Edit();
    d->FieldByName(QStringLiteral("Tl_Antall"))->SetValue(7);
    // 7 * 0.2 = 1.4, calculated as soon as the quantity is set.
    EXPECT_EQ(linjesum->AsCurrency(), TCurrency::Parse(QStringLiteral("1.4")));
    EXPECT_EQ(shown(2, QStringLiteral("Tekst")), QStringLiteral("B2 x 7"));
    EXPECT_FALSE(changed.isEmpty());
    d->Post();
    EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("main"), QStringLiteral("select Tl_Antall from TestLinje where Tl_Va_ID = 'B2'")).toInt(), 7);
    // The save must neither empty nor change a calculated field, although the table has no such
    // column.
    EXPECT_EQ(linjesum->AsCurrency(), TCurrency::Parse(QStringLiteral("1.4")));

    // A cancel brings the sum back with the quantity.
    d->Edit();
    d->FieldByName(QStringLiteral("Tl_Antall"))->SetValue(100);
    d->Cancel();
    // The last saved quantity is 7, so the cancel goes back to 1.40, not to the 1 from before the
    // save.
    EXPECT_EQ(shown(2, QStringLiteral("Linjesum")), QStringLiteral("1,40"));

    // An input outside the records: every record read is calculated again.
    rabatt = 50;
    // The dataset cannot know that the discount changed, so the caller has to ask. At 50 percent
    // 0.10 becomes 0.05 and 1.40 becomes 0.70.
    d->RecalcFields();
    EXPECT_EQ(shown(0, QStringLiteral("Linjesum")), QStringLiteral("0,05"));
    EXPECT_EQ(shown(2, QStringLiteral("Linjesum")), QStringLiteral("0,70"));

    // A new record is calculated and inserted without its calculated fields; a failing
    // calculation leaves the rest of that record's fields empty instead of breaking the grid.
    d->Append();
    d->FieldByName(QStringLiteral("Tl_Va_ID"))->SetValue(QStringLiteral("A1"));
    d->FieldByName(QStringLiteral("Tl_Antall"))->SetValue(3);
    d->Post();
    EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("main"), QStringLiteral("select count(*) from TestLinje where Tl_Antall = 3")).toInt(), 1);
    EXPECT_EQ(d->FieldByName(QStringLiteral("Tekst"))->AsString(), QStringLiteral("A1 x 3"));
    d->Edit();
    d->FieldByName(QStringLiteral("Tl_Va_ID"))->SetValue(QStringLiteral("feil"));
    EXPECT_EQ(linjesum->AsCurrency(), TCurrency()); // no price for that article
    // The calculation raised before it reached Tekst. The field is null and does not keep "A1 x 3"
    // from the previous calculation, which would look valid.
    EXPECT_TRUE(d->FieldByName(QStringLiteral("Tekst"))->IsNull());
    d->Cancel();

    // A calculated field may not hide a column of the query.
    auto* dobbel = new TDataSet(&owner, QStringLiteral("qryDobbel"));
    dobbel->SetConnectionName(QStringLiteral("main"));
    dobbel->SetSQL(QStringLiteral("select * from TestLinje"));
    // Differs from the query's Tl_Antall only in case, which counts as the same name. The clash is
    // reported on opening, when the query's columns are known.
    dobbel->DeclareCalcField(QStringLiteral("tl_antall"), TFieldType::ftInteger);
    EXPECT_THROW(dobbel->Open(), Exception);
}

// Each round trip costs the full network delay, so this guards against extra ones for preparing,
// describing or wrapping a statement in a transaction.
TEST_F(DataSetTest, EveryStatementIsOneRoundTrip)
{
    QObject owner;
    TDataSet* d = vare(&owner);
    d->ParamByName(QStringLiteral("MinPris")).SetValue(0);
    d->RefreshSQL = QStringLiteral("select Va_Navn from TestVare where Va_ID = :Va_ID");
    TProtocolTrace trace(QStringLiteral("main"));
    d->Open();
    EXPECT_EQ(trace.RoundTrips(), 1);
    d->Edit();
    d->FieldByName(QStringLiteral("Va_Navn"))->SetValue(QStringLiteral("Ny"));
    d->Post(); // the update and the refresh
    // The counter runs on from the opening: 1 before, and 2 for the save.
    EXPECT_EQ(trace.RoundTrips(), 3);
    TDataSet::Exec(QStringLiteral("main"), QStringLiteral("update TestVare set Va_Aktiv = 0"));
    EXPECT_EQ(trace.RoundTrips(), 4);
    EXPECT_EQ(d->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Ny"));
}

TEST_F(DataSetTest, ValuesKeepTheirTypesAndPrecisionBothWays)
{
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 5, 6, 78));
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end. The six bytes also include a quote, a backslash and a byte above 127.
    const QByteArray bytes("\0\1'\\x\xff", 6);
    // "in" is sent as a parameter and cast by the server, "out" is what must come back. A numeric
    // returns as text, so no digit is lost. 9007199254740993 is 2^53 + 1, the first whole number a
    // double cannot hold, so it exposes a detour through floating point.
    const struct {
        const char* cast;
        QVariant in;
        QVariant out;
    } cases[] = {
        {"numeric", QStringLiteral("12345678901234567890.123456789"), QStringLiteral("12345678901234567890.123456789")},
        {"numeric(18,4)", QVariant::fromValue(TCurrency::Parse(QStringLiteral("0.1"))), QStringLiteral("0.1000")},
        {"text", QStringLiteral(""), QStringLiteral("")},
        {"text", QString(), QVariant(QMetaType::fromType<QString>())},
        {"text", QStringLiteral("Blåbær 'søt'"), QStringLiteral("Blåbær 'søt'")},
        {"bytea", bytes, bytes},
        {"date", QDate(2024, 2, 29), QDate(2024, 2, 29)},
        {"timestamp", moment, moment},
        {"smallint", true, 1},
        {"bigint", qint64(9007199254740993), qint64(9007199254740993)},
        {"float8", 0.1, 0.1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cast);
        const QVariant got = TDataSet::SelectValue(
            QStringLiteral("main"), QStringLiteral("select :v::%1").arg(QLatin1String(c.cast)), {{QStringLiteral("v"), c.in}});
        // Qt treats a null string and an empty one as equal, so the two text cases would not be
        // told apart by the value alone.
        EXPECT_EQ(got.isNull(), c.out.isNull());
        EXPECT_EQ(got, c.out) << got.toString().toStdString();
    }
    // A question mark is an operator, not a placeholder.
    EXPECT_TRUE(TDataSet::SelectValue(QStringLiteral("main"), QStringLiteral("select '{\"a\": 1}'::jsonb ? :key"),
                                      {{QStringLiteral("key"), QStringLiteral("a")}})
                    .toBool());
}

// A script counts as one unit even without an explicit transaction: if one statement fails, the
// earlier ones are undone.
TEST_F(DataSetTest, ScriptsRunWholeOrNotAtAll)
{
    const QString main = QStringLiteral("main");
    // Without parameters and with them: the second statement fails, the first is undone.
    EXPECT_THROW(TDataSet::Exec(main, QStringLiteral("delete from TestVare; select 1 / 0")), Exception);
    EXPECT_THROW(TDataSet::Exec(main, QStringLiteral("delete from TestVare where Va_ID <> :Id; select 1 / :Zero"),
                                {{QStringLiteral("Id"), QStringLiteral("A1")}, {QStringLiteral("Zero"), 0}}),
                 Exception);
    // Both scripts deleted articles before they failed, and all three are still there.
    EXPECT_EQ(count(QStringLiteral("true")), 3);
    TProtocolTrace trace(main);
    // The semicolon in the value must not split the script, since values are sent apart from the
    // text. Both statements use :Id, which is given once.
    TDataSet::Exec(main, QStringLiteral("update TestVare set Va_Navn = :Navn where Va_ID = :Id; "
                                        "delete from TestLinje where Tl_Va_ID = :Id;"),
                   {{QStringLiteral("Id"), QStringLiteral("A1")}, {QStringLiteral("Navn"), QStringLiteral("Ny; ikke delt")}});
    EXPECT_EQ(trace.RoundTrips(), 1);
    EXPECT_EQ(count(QStringLiteral("Va_Navn = 'Ny; ikke delt'")), 1);
    // Two of the three lines belonged to A1.
    EXPECT_EQ(TDataSet::SelectValue(main, QStringLiteral("select count(*) from TestLinje")).toInt(), 1);
}

TEST_F(DataSetTest, OpenAllSendsTheDatasetsTogetherAndStillOpensThemInOrder)
{
    QObject owner;
    TDataSet* a = vare(&owner);
    // 0.15 leaves out A1 at 0.1, so B2 and C3 remain and B2 comes first.
    a->ParamByName(QStringLiteral("MinPris")).SetValue(0.15);
    auto* b = new TDataSet(&owner, QStringLiteral("qryLinjer"));
    b->SetConnectionName(QStringLiteral("main"));
    b->SetSQL(QStringLiteral("select * from TestLinje order by Tl_ID"));
    auto* broken = new TDataSet(&owner, QStringLiteral("qryFeil"));
    broken->SetConnectionName(QStringLiteral("main"));
    // Valid SQL that fails only when it runs, so the error comes from the server in the middle of
    // the batch.
    broken->SetSQL(QStringLiteral("select 1 / 0 as x"));
    QStringList opened;
    for (TDataSet* d : {a, b, broken})
        d->AfterOpen = [&opened](TDataSet& ds) { opened << ds.objectName(); };

    TProtocolTrace trace(QStringLiteral("main"));
    TDataSet::OpenAll({a, b});
    EXPECT_EQ(trace.RoundTrips(), 1);
    EXPECT_EQ(opened, (QStringList{QStringLiteral("qryVare"), QStringLiteral("qryLinjer")}));
    EXPECT_EQ(a->RecordCount(), 2);
    EXPECT_EQ(b->RecordCount(), 3);
    EXPECT_EQ(a->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Banan"));

    // A failing statement costs only itself: the others open, then its error is raised.
    a->Close();
    b->Close();
    opened.clear();
    // The failing dataset is first in the list, to show that those after it are still opened
    // before the error is raised.
    EXPECT_THROW(TDataSet::OpenAll({broken, a, b}), Exception);
    EXPECT_TRUE(a->Active());
    EXPECT_TRUE(b->Active());
    EXPECT_FALSE(broken->Active());
}

// Reading ahead of need: one round trip, and a statement that fails leaves its dataset
// closed without raising, the others open.
TEST_F(DataSetTest, SentTogetherLeavesAFailedOneClosedAndRaisesNothing)
{
    QObject owner;
    TDataSet* a = vare(&owner);
    a->ParamByName(QStringLiteral("MinPris")).SetValue(0.15);
    auto* broken = new TDataSet(&owner, QStringLiteral("qryFeil"));
    broken->SetConnectionName(QStringLiteral("main"));
    broken->SetSQL(QStringLiteral("select 1 / 0 as x"));
    auto* b = new TDataSet(&owner, QStringLiteral("qryLinjer"));
    b->SetConnectionName(QStringLiteral("main"));
    b->SetSQL(QStringLiteral("select * from TestLinje order by Tl_ID"));

    TProtocolTrace trace(QStringLiteral("main"));
    // Unlike OpenAll this swallows the error: a read that nobody has asked for yet should not
    // disturb the user.
    EXPECT_NO_THROW(TDataSet::TSentTogether({a, broken, b}).Open());
    EXPECT_EQ(trace.RoundTrips(), 1);
    EXPECT_EQ(a->RecordCount(), 2);
    EXPECT_EQ(b->RecordCount(), 3);
    EXPECT_FALSE(broken->Active());
    EXPECT_THROW(broken->Open(), Exception); // who needs it meets the error
}

// Rows read ahead where a connection was opened (ReadingsOf, KeepRowsRead) serve the first
// dataset that opens with the same statement and values, once; one with other values, one
// opening after they were dropped or after anything else was sent, reads for itself.
TEST_F(DataSetTest, RowsKeptAreTakenOnceByTheSameOpeningWhileOnlyReadingsWereSent)
{
    const QString main = QStringLiteral("main");
    QObject owner;
    TDataSet* d = vare(&owner);
    // Does by hand what happens when a connection is opened: collect the statements the dataset
    // would send, run them in one go, and store the rows under the connection's name. The dataset
    // itself stays closed.
    const auto keep = [&](const QVariant& minPris) {
        d->Close();
        d->ParamByName(QStringLiteral("MinPris")).SetValue(minPris);
        QList<TDataSet::TOpening> openings;
        QList<ostrel::db::TPgStatement> statements;
        TDataSet::ReadingsOf({d}, &openings, &statements);
        std::vector<ostrel::db::TPgOutcome> outcomes = ostrel::db::ExecuteEach(d->Database(), statements);
        TDataSet::KeepRowsRead(main, openings, outcomes);
    };
    // Zero means that the rows came from those kept earlier, one means that the dataset asked the
    // server.
    const auto roundTripsOpening = [&](const QVariant& minPris) {
        d->Close();
        d->ParamByName(QStringLiteral("MinPris")).SetValue(minPris);
        TProtocolTrace trace(main);
        d->Open();
        return trace.RoundTrips();
    };
    keep(0.15);
    EXPECT_EQ(roundTripsOpening(0.15), 0);
    EXPECT_EQ(d->RecordCount(), 2);
    EXPECT_EQ(roundTripsOpening(0.15), 1) << "taken once";

    keep(0.15);
    // Rows kept for 0.15 lack A1 and would be wrong for 0, so the values have to match as well as
    // the text.
    EXPECT_EQ(roundTripsOpening(0), 1) << "other values";
    EXPECT_EQ(d->RecordCount(), 3);
    // Rows that were kept but not used can be discarded explicitly, after which the same opening
    // has to read.
    TDataSet::DropKeptRows();
    EXPECT_EQ(roundTripsOpening(0.15), 1) << "dropped";

    keep(0.15);
    TDataSet::Exec(main, QStringLiteral("update TestVare set Va_Navn = 'Ny banan' where Va_ID = 'B2'"));
    EXPECT_EQ(roundTripsOpening(0.15), 1) << "a write was sent since";
    // With the kept rows the old name would have been shown; the new one proves a fresh read.
    EXPECT_EQ(d->FieldByName(QStringLiteral("Va_Navn"))->AsString(), QStringLiteral("Ny banan"));
}

TEST_F(DataSetTest, OpenAllDoesTheWaitingWorkOnceWhileTheServerRuns)
{
    QObject owner;
    const auto make = [&owner](const char* name, const QString& sql) {
        auto* d = new TDataSet(&owner, QString::fromLatin1(name));
        d->SetConnectionName(QStringLiteral("main"));
        d->SetSQL(sql);
        return d;
    };
    // Keeps the server busy for half a second, time in which the caller's own work can be done.
    TDataSet* slow = make("qrySakte", QStringLiteral("select pg_sleep(0.5) as pause, 1 as x"));
    TDataSet* lines = make("qryLinjer", QStringLiteral("select * from TestLinje order by Tl_ID"));
    int calls = 0;
    // Starts as true, so the false expected below can only come from the work having run and found
    // both datasets closed.
    bool openedBefore = true;
    const auto work = [&] {
        ++calls;
        openedBefore = slow->Active() || lines->Active();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    };
    TProtocolTrace trace(QStringLiteral("main"));
    QElapsedTimer clock;
    clock.start();
    TDataSet::OpenAll({slow, lines}, work);
    const qint64 ms = clock.elapsed();
    EXPECT_EQ(trace.RoundTrips(), 1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(openedBefore); // the results are read after it
    EXPECT_EQ(lines->RecordCount(), 3);
    // One after the other the two halves take at least 1000 milliseconds, side by side about 500.
    // The limit of 900 tells them apart with room for a slow machine.
    EXPECT_LT(ms, 900) << "the work waited for the server instead of running beside it";

    // With nothing to send together it still runs, once, before the lone dataset opens.
    slow->Close();
    calls = 0;
    // The lines are still open, so only the slow dataset is left to open and there is no batch in
    // which the work could run.
    TDataSet::OpenAll({lines, slow}, [&] { ++calls; openedBefore = slow->Active(); });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(openedBefore);
    EXPECT_TRUE(slow->Active());
}

// Scopes on the same connection share one transaction. The outermost decides, and leaving a scope
// without Commit counts as a failure.
TEST_F(DataSetTest, ScopedTransactions)
{
    const QString main = QStringLiteral("main");
    {
        TScopedTransaction tx(main);
        TDataSet::Exec(main, QStringLiteral("delete from TestVare where Va_ID = 'A1'"));
    } // no commit: rolled back
    EXPECT_EQ(count(QStringLiteral("Va_ID = 'A1'")), 1);
    {
        TScopedTransaction outer(main);
        TDataSet::Exec(main, QStringLiteral("delete from TestVare where Va_ID = 'A1'"));
        {
            TScopedTransaction inner(main);
            EXPECT_FALSE(inner.IsOuter());
            TDataSet::Exec(main, QStringLiteral("delete from TestVare where Va_ID = 'B2'"));
            // Only marks the inner part as successful; the outer Commit is what saves both
            // deletes.
            inner.Commit();
        }
        outer.Commit();
    }
    // A1 and B2 are gone and C3 is left.
    EXPECT_EQ(count(QStringLiteral("true")), 1);
    {
        TScopedTransaction outer(main);
        TDataSet::Exec(main, QStringLiteral("delete from TestVare"));
        { TScopedTransaction inner(main); } // failed part dooms the whole
        // Commit must raise here. If it returned quietly, the caller would believe that its own
        // delete had been saved.
        EXPECT_THROW(outer.Commit(), Exception);
    }
    EXPECT_EQ(count(QStringLiteral("true")), 1);
}

// Two sessions that wait for each other: the server undoes the work of one. A statement sent
// on its own is sent once more and goes through; in a transaction the user is told why, in
// Norwegian, and the SQLSTATE stays for callers that try again themselves.
TEST_F(DataSetTest, ADeadlockIsToldInNorwegianAndALoneStatementIsSentOnceMore)
{
    const QString main = QStringLiteral("main");
    // The first call of a case locks one article, waits for an advisory lock, then writes both
    // articles. A call sent once more takes the articles in the other session's order: the
    // other session may not yet have taken the row the deadlock freed, and must not be crossed
    // a second time. The counter is not undone by the deadlock's rollback.
    TDataSet::Exec(main, QStringLiteral("create sequence dbo.TestKryssKall"));
    // The first call takes p_Forste and then stops at the advisory lock, which gives the test
    // control over when it goes on to p_Andre. Both rows get 10 added, so the prices afterwards
    // show how many times the function took effect.
    TDataSet::Exec(main, QStringLiteral(R"(create function dbo.TestKryss(p_Forste citext, p_Andre citext) returns void
        language plpgsql as $$
        begin
          if nextval('dbo.TestKryssKall') = 1 then
            perform 1 from TestVare where Va_ID = p_Forste for update;
            perform pg_advisory_xact_lock(4711);
          else
            perform 1 from TestVare where Va_ID in (p_Forste, p_Andre) order by Va_ID for update;
          end if;
          update TestVare set Va_Pris = Va_Pris + 10 where Va_ID in (p_Forste, p_Andre);
        end $$)"));
    // Waits until the given number of sessions in this database are held up by a lock, whether on
    // a row or the advisory one. The steps below follow the server's actual state and not guessed
    // pauses.
    const auto venter = [&main](int antall) {
        return WaitFor([&] {
            return TDataSet::SelectValue(main, QStringLiteral("select count(*) from pg_stat_activity "
                                                              "where datname = current_database() and wait_event_type = 'Lock'"))
                       .toInt() == antall;
        });
    };
    const struct {
        bool alene;
        const char* svar;
        // The other session adds 1 and the function 10. On its own both take effect: 0.1 + 1 + 10
        // = 11.1. The second case starts from there and keeps only the other session's 1, giving
        // 12.1; B2 runs likewise from 0.2.
        const char* priser; // A1 and B2 afterwards
    } cases[] = {
        {true, "ok", "11.1000 11.2000"},
        {false, "Endringen ble ikke lagret fordi andre brukere endret de samme dataene samtidig. Prøv igjen. 40P01",
         "12.1000 12.2000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.alene ? "on its own" : "in a transaction");
        // The false makes the next nextval return 1 itself, so each case starts with a first call.
        TDataSet::Exec(main, QStringLiteral("select setval('dbo.TestKryssKall', 1, false)"));
        // Held by this session and not by a transaction, so it stays until the unlock below, which
        // has to come from the same connection.
        TDataSet::Exec(main, QStringLiteral("select pg_advisory_lock(4711)"));
        std::atomic<bool> laast = false;
        std::atomic<bool> videre = false;
        QString svar;
        // This one holds A1, then waits for B2; it never looks for a deadlock itself.
        std::thread holder([&] {
            db->Connection(QStringLiteral("holder"));
            // PostgreSQL looks for a deadlock only after a session has waited this long. A minute
            // here against 10 milliseconds in the other thread settles which session is chosen to
            // be undone.
            TDataSet::Exec(QStringLiteral("holder"), QStringLiteral("set deadlock_timeout = '1min'"));
            {
                TScopedTransaction tx(QStringLiteral("holder"));
                TDataSet::Exec(QStringLiteral("holder"), QStringLiteral("update TestVare set Va_Pris = Va_Pris + 1 where Va_ID = 'A1'"));
                // Tells the main thread that A1 is locked; the crossing session may not start
                // before that.
                laast = true;
                WaitFor([&] { return videre.load(); });
                // Waits here, as the crossing session holds B2 by now. It goes through when the
                // deadlock has undone that session's work.
                TDataSet::Exec(QStringLiteral("holder"), QStringLiteral("update TestVare set Va_Pris = Va_Pris + 1 where Va_ID = 'B2'"));
                tx.Commit();
            }
            // Removed in the thread that opened it, as Qt requires, and after the transaction
            // scope has ended.
            RemoveConnection(QStringLiteral("holder"));
        });
        EXPECT_TRUE(WaitFor([&] { return laast.load(); }));
        // This one holds B2, waits for the advisory lock, then for A1: it finds the deadlock.
        std::thread krysser([&] {
            db->Connection(QStringLiteral("krysser"));
            TDataSet::Exec(QStringLiteral("krysser"), QStringLiteral("set deadlock_timeout = '10ms'"));
            try {
                // Left empty in the first case, so that the statement is sent outside a
                // transaction and may be sent again. Inside one, the rollback has also undone
                // earlier work that a single statement could not repeat.
                std::optional<TScopedTransaction> tx;
                if (!c.alene)
                    tx.emplace(QStringLiteral("krysser"));
                TDataSet::Exec(QStringLiteral("krysser"), QStringLiteral("select dbo.TestKryss(:Forste, :Andre)"),
                               {{QStringLiteral("Forste"), QStringLiteral("B2")}, {QStringLiteral("Andre"), QStringLiteral("A1")}});
                if (tx)
                    tx->Commit();
                svar = QStringLiteral("ok");
            } catch (const EDatabaseError& e) {
                svar = e.Message() + QLatin1Char(' ') + e.SqlState();
            }
            RemoveConnection(QStringLiteral("krysser"));
        });
        // The crossing session has B2 and waits for the advisory lock. Only now may the holder go
        // on, or it could take B2 first and no deadlock would arise.
        EXPECT_TRUE(venter(1));
        videre = true;
        // Now the holder waits for B2 as well. Releasing the lock after this sends the crossing
        // session on to A1, which closes the circle.
        EXPECT_TRUE(venter(2));
        TDataSet::Exec(main, QStringLiteral("select pg_advisory_unlock(4711)"));
        krysser.join();
        holder.join();
        // Read only after the joins, since the thread writes svar without a lock.
        EXPECT_EQ(svar.toStdString(), c.svar);
        EXPECT_EQ(TDataSet::SelectValue(main, QStringLiteral("select string_agg(Va_Pris::text, ' ' order by Va_ID) from TestVare "
                                                             "where Va_ID in ('A1', 'B2')"))
                      .toString()
                      .toStdString(),
                  c.priser);
    }
    TDataSet::Exec(main, QStringLiteral("drop function dbo.TestKryss(citext, citext)"));
}

} // namespace

// The text the server gets: named parameters become $n per statement, and nothing inside
// literals, quoted names, comments or dollar quotes is taken for a parameter or a semicolon.
TEST(DataSetSql, NamedParametersBecomePositionalOutsideQuotedText)
{
    // One SQL text and what the splitter must make of it.
    struct Case {
        QString Sql;
        QStringList Texts;     // one per statement
        // For each statement the index into Names behind $1, $2 and so on. In the update and
        // insert case the insert has {1, 0}: its $1 is B and its $2 is A, because numbering starts
        // again in each statement.
        QList<QList<int>> Params;
        // In order of first appearance over the whole text, spelled as first met. In ":A, :b, :a"
        // the last is A again, so there are two names and $1 is used twice.
        QStringList Names;
    };
    // Edge cases beside the plain ones: empty statements between semicolons are dropped, letters
    // such as Æ may be part of a name, and a literal that is never closed runs to the end, so the
    // :A in it is no parameter.
    const QList<Case> cases = {
        {"select 1", {"select 1"}, {{}}, {}},
        {"select :A, :b, :a", {"select $1, $2, $1"}, {{0, 1}}, {"A", "b"}},
        {"select x::int, ':A', \"a:B\" from t where y = :Y",
         {"select x::int, ':A', \"a:B\" from t where y = $1"}, {{0}}, {"Y"}},
        {"select 'it''s ;:A' -- :B ;\n, :C /* :D ; */ ", {"select 'it''s ;:A' -- :B ;\n, $1 /* :D ; */ "}, {{0}}, {"C"}},
        {"do $x$ begin :A; end $x$; select $1, :B", {"do $x$ begin :A; end $x$", " select $1, $1"}, {{}, {0}}, {"B"}},
        {"update t set a = :A; ; insert into u values (:B, :A);", {"update t set a = $1", " insert into u values ($1, $2)"},
         {{0}, {1, 0}}, {"A", "B"}},
        {"select :Æøå_1, 'unclosed :A", {"select $1, 'unclosed :A"}, {{0}}, {"Æøå_1"}},
    };
    for (const Case& c : cases) {
        QStringList names;
        const QList<TSqlStatement> statements = TDataSet::SqlStatements(c.Sql, &names);
        // Stops the test when the number differs, because the loop below uses the same index in
        // the expected lists.
        ASSERT_EQ(statements.size(), c.Texts.size()) << qPrintable(c.Sql);
        for (qsizetype i = 0; i < statements.size(); ++i) {
            EXPECT_EQ(statements[i].Text, c.Texts[i]) << qPrintable(c.Sql);
            EXPECT_EQ(statements[i].Params, c.Params[i]) << qPrintable(c.Sql);
        }
        EXPECT_EQ(names, c.Names) << qPrintable(c.Sql);
    }
}
