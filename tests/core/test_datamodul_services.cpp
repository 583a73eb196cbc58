// Counters, statements with retry, the error log, the rights rows and the seeded queries.
#include "test_datamodul_fixture.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/rightsrows.h"
#include "core/transaction.h"

#include <QSet>
#include <atomic>
#include <thread>
#include <vector>

// Sixteen threads each draw a hundred numbers from one counter row over their own connections. The
// test then checks the whole set for duplicates and gaps.
TEST_F(DataModulTest, GetIdHandsOutDistinctNumbersToConcurrentSessions)
{
    Sql(QStringLiteral("insert into LedigID (LI_Attributt, LI_NesteLedigeID) values ('Test_ID', 1)"));
    constexpr int kClients = 16;
    constexpr int kEach = 100; // enough to collide on the counter row; each number is a commit
    // Sized before the threads start, and thread c appends only to taken[c], so the vectors need
    // no lock.
    std::vector<std::vector<int>> taken(kClients);
    std::atomic<int> failures = 0;
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // A Qt SQL connection may be used only from the thread that created it, so each client
            // opens one under its own name, getid_0 to getid_15.
            const QString name = QStringLiteral("getid_%1").arg(c);
            try {
                ostrel::db::Open(name, Params());
                for (int i = 0; i < kEach; ++i)
                    // Any case of the counter name finds it.
                    taken[size_t(c)].push_back(
                        TDataSet::SelectValue(name, QStringLiteral("select dbo.GetID(:A)"),
                                              {{QStringLiteral("A"), i % 2 ? QStringLiteral("test_id") : QStringLiteral("TEST_ID")}})
                            .toInt());
            } catch (const Exception&) {
                // An exception that left the thread function would end the whole test program, so
                // a failing client is only counted here and reported after the join.
                ++failures;
            }
            // The false keeps the lookup from opening the connection again after a failed Open.
            // The temporary handle is gone at the end of this statement, as removeDatabase
            // requires no handle still in use.
            QSqlDatabase::database(name, false).close();
            QSqlDatabase::removeDatabase(name);
        });
    }
    // The numbers may be read only after the join; until then the threads still write to taken.
    for (auto& t : clients)
        t.join();
    // Stops here on a failure, so that the minimum and maximum below are not taken of an empty
    // set.
    ASSERT_EQ(failures.load(), 0);
    QSet<int> all;
    for (const auto& numbers : taken)
        for (int n : numbers)
            all.insert(n);
    // 16 * 100 = 1600 distinct numbers with minimum 1 and maximum 1600 leave no room for a gap
    // either.
    EXPECT_EQ(all.size(), kClients * kEach);
    EXPECT_EQ(*std::min_element(all.begin(), all.end()), 1);
    EXPECT_EQ(*std::max_element(all.begin(), all.end()), kClients * kEach);
    // The row holds the next free number, not the last one used, hence 1601 after 1600 draws.
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Test_ID'")).toInt(),
              kClients * kEach + 1);
}

// The module gets its settings but is not connected by the test, so the first GetID has to log in
// by itself.
TEST_F(DataModulTest, GetIdConnectsWhenNeededAndRefusesUnknownCounters)
{
    TdmDataModul& m = Module();
    m.WindowsAuthentication = true;
    m.SetsDatabase(DatabaseName());
    const int first = m.GetID(QStringLiteral("fg_id")); // connects
    EXPECT_TRUE(m.Connected());
    // The other spelling continues the same series: it gives first + 1, not a number from a second
    // counter.
    EXPECT_EQ(m.GetID(QStringLiteral("FG_ID")), first + 1);
    EXPECT_THROW(m.GetID(QStringLiteral("Finnes_ikke_ID")), Exception);
}


// PerformSQL makes up to three attempts and returns the number of rows, or -1 once it gives up.
// The sequence counts the attempts, because nextval is not undone when the statement around it
// fails.
TEST_F(DataModulTest, PerformSqlRetriesThreeTimesAndReportsOnce)
{
    // Fails until it has been tried p_Fails times.
    Undo(QStringLiteral("drop function if exists dbo.Flaky(integer); drop sequence if exists dbo.flaky_seq"));
    // The function runs with its caller's rights, so the application role needs usage on the
    // sequence. Without the grant each attempt would fail for the wrong reason.
    Sql(QStringLiteral(R"(
create sequence dbo.flaky_seq;
create function dbo.Flaky(p_Fails integer) returns integer language plpgsql as $$
begin
  if nextval('dbo.flaky_seq') <= p_Fails then
    raise exception 'Midlertidig feil';
  end if;
  return 1;
end $$;
grant usage on sequence dbo.flaky_seq to "r_OstrelUser";)"));
    ConnectModule();
    TdmDataModul& m = Module();
    TDialogRecorderScope boxes;
    QList<int> waits;
    // Replaces the real pause, so the test records the requested milliseconds without sleeping.
    m.RetryWait = [&waits](int ms) { waits << ms; };

    // Flaky(2) draws 1 and 2, which are not above 2 and raise, then draws 3 and returns. The
    // result is one row, hence 1.
    EXPECT_EQ(m.PerformSQL(QStringLiteral("select dbo.Flaky(2) as Svar"), true), 1);
    EXPECT_EQ(waits, (QList<int>{1000, 1000}));
    // Failures that a later attempt makes good are not shown to the user.
    EXPECT_TRUE(boxes->Shown.isEmpty());
    ASSERT_TRUE(m.General->Active()); // left open for the caller
    EXPECT_EQ(m.General->FieldByName(QStringLiteral("Svar"))->AsInteger(), 1);

    // The next draw is 1 again, so the last_value read below counts the attempts of the following
    // call alone.
    Sql(QStringLiteral("alter sequence dbo.flaky_seq restart"));
    waits.clear();
    // With a limit of 1000 the draws 1, 2 and 3 all fail, which uses up the attempts and gives -1.
    EXPECT_EQ(m.PerformSQL(QStringLiteral("select dbo.Flaky(:Feil)"), false, {{QStringLiteral("Feil"), 1000}}), -1);
    EXPECT_EQ(waits, (QList<int>{1000, 1000})); // between attempts, not after the last
    ASSERT_EQ(boxes->Shown.size(), 1);
    EXPECT_EQ(boxes->Shown.first().type, TMsgDlgType::mtError);
    EXPECT_TRUE(boxes->Shown.first().text.contains(QStringLiteral("Midlertidig feil")));
    EXPECT_EQ(Value(QStringLiteral("select last_value from dbo.flaky_seq")).toInt(), 3);

    // A cursor without rows: 0, and General open and empty.
    EXPECT_EQ(m.PerformSQL(QStringLiteral("select 1 where false"), true), 0);
    EXPECT_TRUE(m.General->Active());
    EXPECT_TRUE(m.General->IsEmpty());
    // Inside an open transaction the first failure has aborted it: no retry, and the box
    // shows the real error rather than "current transaction is aborted".
    Sql(QStringLiteral("alter sequence dbo.flaky_seq restart"));
    boxes->Shown.clear();
    {
        // Never committed, so it rolls back at the end of the block.
        TScopedTransaction tx(ostrel::db::kMainConnection);
        EXPECT_EQ(m.PerformSQL(QStringLiteral("select dbo.Flaky(5)"), false), -1);
    }
    // The list was not cleared after the previous failure, so it still holds those two waits; a
    // retry here would have made it longer.
    EXPECT_EQ(waits.size(), 2);
    ASSERT_EQ(boxes->Shown.size(), 1);
    EXPECT_TRUE(boxes->Shown.first().text.contains(QStringLiteral("Midlertidig feil")));
    // A restarted sequence also reads 1 before its first draw. The error text above shows that the
    // statement ran, and this shows that it did not run twice.
    EXPECT_EQ(Value(QStringLiteral("select last_value from dbo.flaky_seq")).toInt(), 1);
}

// Logging must not raise, as it is used when something has already gone wrong. The test covers a
// normal entry, a missing table and a closed connection.
TEST_F(DataModulTest, ErrorLogKeepsTextsAndNeverRaises)
{
    ConnectModule();
    TdmDataModul& m = Module();
    // A name that is not the login's is replaced by the login's in the database.
    m.SetsUserName(QStringLiteral(" en_svaert_lang_brukerkode"));
    // Quotes, a semicolon and a comment mark in the text must come back unchanged, which they do
    // only if the text is not read as SQL.
    m.LogToErrorLog(QStringLiteral("Kan ikke lagre 'Ordre' (\"1\"); --"), QStringLiteral("TOrdreForm"));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from feillogg")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Fg_Tekst from feillogg")).toString(), QStringLiteral("Kan ikke lagre 'Ordre' (\"1\"); --"));
    // The stored user is the database login cut to 15 characters, not the name set on the module
    // above.
    EXPECT_EQ(Value(QStringLiteral("select Fg_BrukerId from feillogg")).toString(), PlainUser().Name().left(15));
    EXPECT_EQ(Value(QStringLiteral("select Fg_MaskinStatus from feillogg")).toString(), QStringLiteral("TOrdreForm"));
    EXPECT_EQ(Value(QStringLiteral("select Fg_MaskinNavn from feillogg")).toString(), m.WorkstationID());
    EXPECT_TRUE(Value(QStringLiteral("select Fg_DatoTid > localtimestamp - interval '1 minute' from feillogg")).toBool());

    // With "if exists" this statement also works when the rename below never took place.
    Undo(QStringLiteral("alter table if exists feillogg_borte rename to feillogg"));
    Sql(QStringLiteral("alter table feillogg rename to feillogg_borte"));
    EXPECT_NO_THROW(m.LogToErrorLog(QStringLiteral("tapt"), QString()));
    m.Disconnect();
    EXPECT_NO_THROW(m.LogToErrorLog(QStringLiteral("tapt"), QString()));
    EXPECT_FALSE(m.Connected()); // logging never logs in
}

// SjekkLedigID asks before it touches the counters. A No leaves them as they are, a Yes moves them
// past the numbers already used in the tables.
TEST_F(DataModulTest, NumberSeriesCheckAsksFirst)
{
    Sql(QStringLiteral("update LedigID set LI_NesteLedigeID = 1 where LI_Attributt in ('Pkt_ID', 'Fg_ID')"));
    // The counter says 1 while the table already uses 41, so a corrected counter must say 42.
    Sql(QStringLiteral("insert into feillogg (Fg_ID) values (41)"));
    ConnectModule();
    TdmDataModul& m = Module();
    TDialogRecorderScope boxes;
    // Answers are taken in order: the first check gets No, the second Yes.
    boxes->Answers = {TModalResult::mrNo, TModalResult::mrYes};
    m.SjekkLedigID();
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Fg_ID'")).toInt(), 1);
    EXPECT_EQ(boxes->Texts(), QStringList{QStringLiteral("Vil du sjekka aller nummerserier nå ?")});

    // Opened before the second check, so that the Locate below shows whether the check also brings
    // an open dataset up to date.
    m.LedigID->Open();
    m.SjekkLedigID();
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Fg_ID'")).toInt(), 42);
    EXPECT_EQ(Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'Pkt_ID'")).toInt(), 2);
    ASSERT_TRUE(m.LedigID->Locate(QStringLiteral("LI_Attributt"), QStringLiteral("Fg_ID")));
    EXPECT_EQ(m.LedigID->FieldByName(QStringLiteral("LI_NesteLedigeID"))->AsInteger(), 42);
    // One question for each of the two calls, and no further message.
    EXPECT_EQ(boxes->Shown.size(), 2);
}

// Rights are collected for the roles a user belongs to, directly or through another role. They are
// ordered so that applying them one after the other leaves the most permissive value.
TEST_F(DataModulTest, RightsRowsOfTheUsersRolesMostPermissiveLast)
{
    const QString hides = CreateRole(QStringLiteral("dm_skjul"));
    const QString shows = CreateRole(QStringLiteral("dm_vis"));
    const QString through = CreateRole(QStringLiteral("dm_via"));
    const QString other = CreateRole(QStringLiteral("dm_annen"));
    const QString user = CreateRole(QStringLiteral("dm_bruker"));
    const auto grant = [this](const QString& role, const QString& member) {
        Sql(QStringLiteral("grant %1 to %2").arg(ostrel::db::QuoteIdent(role), ostrel::db::QuoteIdent(member)));
    };
    grant(QStringLiteral("r_OstrelUser"), user);
    grant(hides, user);
    grant(through, user);
    grant(shows, through); // reached through another role
    const auto row = [this](const QString& role, const QString& object, int type, int usable, int visible) {
        Sql(QStringLiteral("insert into SysUserTilgang (Sutg_Navn, Sutg_ObjektEier, Sutg_ObjektNavn, Sutg_Type, "
                           "Sutg_Tilgjengelig, Sutg_Synlig) values (:R, 'TVareForm', :O, :T, :U, :V)"),
            {{QStringLiteral("R"), role}, {QStringLiteral("O"), object}, {QStringLiteral("T"), type},
             {QStringLiteral("U"), usable}, {QStringLiteral("V"), visible}});
    };
    row(hides, QStringLiteral("btnSlett"), 0, 0, 0);
    row(shows, QStringLiteral("btnSlett"), 0, 1, 1);
    row(hides, QStringLiteral("Pris"), 1, 0, 1);
    // This role is not granted to the user, so its row must be missing from the result: three of
    // the four rows remain.
    row(other, QStringLiteral("btnLagre"), 0, 0, 0);

    Module().RunAsUser = user;
    ConnectModuleAsOsUser(); // impersonating takes an administrator
    const QList<TRightsRow>& rows = TRightsRows::Current();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].ObjektNavn, QStringLiteral("btnSlett"));
    // Both rows for btnSlett are kept, not merged; their order alone decides the outcome.
    EXPECT_FALSE(rows[0].Synlig);
    EXPECT_EQ(rows[1].ObjektNavn, QStringLiteral("btnSlett"));
    EXPECT_TRUE(rows[1].Synlig); // applied after the hiding row, so the permissive role wins
    EXPECT_TRUE(rows[1].Tilgjengelig);
    EXPECT_EQ(rows[1].ObjektEier, QStringLiteral("TVareForm"));
    EXPECT_EQ(rows[2].ObjektNavn, QStringLiteral("Pris"));
    EXPECT_EQ(rows[2].Type, 1);
    EXPECT_FALSE(rows[2].Tilgjengelig);

    // Loaded once per login; a reload takes the new rows.
    row(shows, QStringLiteral("btnNy"), 0, 1, 0);
    EXPECT_EQ(TRightsRows::Current().size(), 3);
    Module().GetGrantedAccess();
    // The reload refreshes the dataset and the list together: the three rows from before and
    // btnNy.
    EXPECT_EQ(Module().memSysUserTilgang->RecordCount(), 4);
    EXPECT_EQ(TRightsRows::Current().size(), 4);
}

// Seeding adds what is missing by name and leaves existing queries alone, so it can be repeated.
TEST_F(DataModulTest, DefaultQuickButtonsAreSeededOnceAndRun)
{
    ConnectModuleAsOsUser(); // administrators seed them
    TdmDataModul& m = Module();
    m.LoadHurtigknappFromResource();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from sporringer")).toInt(), 6);
    // A link counts only when both the name and the main table match a query, so six means that
    // each seeded query is reachable for the role.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from sysusersporringer s join sporringer p on Sursp_Sp_Navn = Sp_Navn "
                                   "and Sursp_Sp_HovedTabell = Sp_HovedTabell where Sursp_Navn = 'r_OstrelUser'"))
                  .toInt(),
              6);
    EXPECT_EQ(Value(QStringLiteral("select Sp_HovedTabell from sporringer where Sp_Navn = 'Varer pr. leverandør'")).toString(),
              QStringLiteral("VA_"));
    EXPECT_TRUE(Value(QStringLiteral("select Sp_Sql from sporringer where Sp_Navn = 'Ordre pr. status'"))
                    .toString()
                    .startsWith(QStringLiteral("/*\r\nOR_\r\nOrdre pr. status\r\n*/\r\n")));

    // A query the administrator changed is left alone; nothing is added twice.
    Sql(QStringLiteral("update sporringer set Sp_Sql = 'select 1' where Sp_Navn = 'Ordre pr. status'"));
    m.LoadHurtigknappFromResource();
    EXPECT_EQ(Value(QStringLiteral("select count(*) from sporringer")).toInt(), 6);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from sysusersporringer")).toInt(), 6);
    EXPECT_EQ(Value(QStringLiteral("select Sp_Sql from sporringer where Sp_Navn = 'Ordre pr. status'")).toString(),
              QStringLiteral("select 1"));

    // Every seeded query runs on this database, with its parameters as typed text.
    Sql(QStringLiteral("delete from sporringer"));
    // The changed text went with the deleted rows, so the loop below runs the six seeded texts and
    // not the "select 1".
    m.LoadHurtigknappFromResource();
    TDataSet q(nullptr, QStringLiteral("qryHurtigknapp"));
    q.SetConnectionName(ostrel::db::kMainConnection);
    TDataSet list(nullptr, QStringLiteral("qrySporringer"));
    list.SetConnectionName(ostrel::db::kMainConnection);
    list.SetSQL(QStringLiteral("select Sp_Navn, Sp_Sql from sporringer order by Sp_Navn"));
    list.Open();
    ASSERT_EQ(list.RecordCount(), 6);
    int withRows = 0;
    for (list.First(); !list.Eof(); list.Next()) {
        // Names the query in a failure message, as the loop goes on after a failed expectation.
        SCOPED_TRACE(list.FieldByName(QStringLiteral("Sp_Navn"))->AsString().toStdString());
        q.SetSQL(list.FieldByName(QStringLiteral("Sp_Sql"))->AsString());
        // Read after SetSQL, since a new text brings its own parameters. The values are text even
        // where a number is meant, so the query has to convert them itself.
        for (TParam* p : q.Params())
            p->SetValue(p->Name() == QStringLiteral("Leverandør") ? QStringLiteral("Nordisk") : QStringLiteral("30"));
        EXPECT_NO_THROW(q.Open());
        withRows += q.RecordCount() > 0 ? 1 : 0;
        q.Close();
    }
    EXPECT_GE(withRows, 3); // the demo data has articles and an order
}
