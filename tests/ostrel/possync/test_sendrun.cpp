// The send run over several tills (one turn each, a pause between them, a till that cannot be
// reached or is inside a transaction skipped with its message, the gift-card articles
// rewritten after a failed send), the threaded send whose workers send on connections of
// their own, and the commands a worker queues for a till.
#include "sendfixture.h"

#include "ostrel/possync/syncthread.h"

#include "core/exception.h"

#include <QCoreApplication>
#include <QDateTime>

using namespace ostrel::possync;
using ostrel::db::TPgConnection;

namespace {

// Sends run here against real test databases, with a host object that supplies the tills and
// collects status, log lines, errors and pauses for the assertions. ExecuteDTSToPos is called
// directly for the rules of a single run, and through ExecuteVareoppdatering for the split over
// worker threads. Worker results may be read only after wait(). Several tests change the settings
// row of the ERP database that the fixture's tests share, and put it back before they end.
TSendTill TillOf(const TTillDatabase& till)
{
    return TSendTill{till.IkKuId(), QStringLiteral("1"), till.KasseNr(), QStringLiteral("Demo")};
}

// Sets the selection alone; the other options keep their defaults.
TSendRunOptions AllArticles()
{
    TSendRunOptions options;
    options.Selection = TItemUpdateSelection::iusAll;
    return options;
}

} // namespace

TEST_F(SendTest, EachTillHasOneTurnAndATillThatCannotBeReachedIsSkipped)
{
    TTillDatabase& a = NewTill();
    TTillDatabase& b = NewTill();
    TTestSendHost host;
    // The host finds a till's database by its number. Till 99 is left out of the map, which is
    // what makes it unreachable.
    host.Tills = {{a.KasseNr(), &a}, {b.KasseNr(), &b}};
    const TSendTill missing{1000, QStringLiteral("1"), QStringLiteral("99"), QStringLiteral("Demo")};
    TPgConnection erp;
    erp.Open(ErpLogin());
    // The unreachable till stands in the middle, so b's success shows that the run went on after
    // it.
    ExecuteDTSToPos(host, erp, {TillOf(a), missing, TillOf(b)}, AllArticles());

    // Three tills have two gaps: the skipped till counts as a turn, and no pause follows the last
    // one.
    EXPECT_EQ(host.Pauses, 2);
    EXPECT_EQ(host.Status[a.KasseNr()], std::make_pair(true, QStringLiteral("Overføring OK")));
    EXPECT_EQ(host.Status[b.KasseNr()], std::make_pair(true, QStringLiteral("Overføring OK")));
    EXPECT_FALSE(host.Status[QStringLiteral("99")].first);
    EXPECT_EQ(host.Status[QStringLiteral("99")].second, QStringLiteral("Klarte ikke å koble til avdelingsnummer 1 kassenummer 99"));
    // A till that cannot be reached is told in its status and leaves the error list empty.
    EXPECT_TRUE(host.Errors.isEmpty()) << host.Errors.join('\n').toStdString();
    for (const TTillDatabase* till : {&a, &b})
        EXPECT_EQ(TillValue(*till, "SELECT count(*) FROM Vare WHERE Va_Id IN ('SND-1', 'SND-2')").toInt(), 2);
    EXPECT_TRUE(host.Log.contains(QStringLiteral("Antall kasser som skal behandles: 3")));
    EXPECT_TRUE(host.Log.contains(QStringLiteral("Overføring til Internkunde Id 1000 kasse %1 ble utført uten problem").arg(a.KasseNr())));
}

TEST_F(SendTest, ATillInsideATransactionGetsNothing)
{
    TTillDatabase& till = NewTill();
    TPgConnection busy;
    busy.Open(till.AdminLogin());
    // A second connection keeps this transaction open for the whole run, as a till in the middle
    // of its settlement would.
    busy.Begin();
    busy.Exec(QStringLiteral("INSERT INTO MersalgVare (Msv_Va_Id) VALUES ('X')"));
    TTestSendHost host;
    host.Tills = {{till.KasseNr(), &till}};
    TPgConnection erp;
    erp.Open(ErpLogin());
    ExecuteDTSToPos(host, erp, {TillOf(till)}, AllArticles());
    // Ended only after the run; an earlier rollback would leave the till free to receive the send.
    busy.Rollback();

    EXPECT_EQ(host.Status[till.KasseNr()].second,
              QStringLiteral("Sender ikke oppdatering til (avd. 1, kasse %1), fordi den er i en transaksjon. "
                             "Kanskje kasseoppgjøret ikke er avsluttet")
                  .arg(till.KasseNr()));
    EXPECT_EQ(TillValue(till, "SELECT count(*) FROM Vare").toInt(), 0);
}

TEST_F(SendTest, AFailedSendStillRewritesTheGiftCardArticles)
{
    Erp("UPDATE Innstillinger SET In_Gavekort_Va_ID = 'SND-1'");
    TTillDatabase& till = NewTill();
    TTestSendHost host;
    host.Tills = {{till.KasseNr(), &till}};
    TSendRunOptions options = AllArticles();
    options.SendCustomerAndPrice = true;
    // The hook gets the step number before the step runs. Step 36 comes after the articles of step
    // 32, so SND-1 is already on the till when the gift-card articles are rewritten.
    options.BeforeStep = [](int step) {
        if (step == 36)
            throw Exception(QStringLiteral("Innsatt feil"));
    };
    TPgConnection erp;
    erp.Open(ErpLogin());
    ExecuteDTSToPos(host, erp, {TillOf(till)}, options);
    // Put back before the assertions, because a failing ASSERT below returns at once and would
    // leave the setting for later tests.
    Erp("UPDATE Innstillinger SET In_Gavekort_Va_ID = NULL");

    EXPECT_EQ(Text(TillValue(till, "SELECT string_agg(Gav_Va_Id || ':' || Gav_Aktiv, ',') FROM GavekortVare")), "SND-1:1");
    EXPECT_FALSE(host.Status[till.KasseNr()].first);
    // The step's exception does not leave ExecuteDTSToPos: it becomes the till's status and one
    // entry in the error list.
    EXPECT_TRUE(host.Status[till.KasseNr()].second.startsWith(QStringLiteral("DTS feilet: OstrelToPOS failed: Rabattmatrise")));
    // Fatal on purpose, since first() below needs an element.
    ASSERT_EQ(host.Errors.size(), 1);
    EXPECT_TRUE(host.Errors.first().startsWith(
        QStringLiteral("Feil ved Execute prosedyren ved utsending til (Avd 1, kasse %1)(Rabattmatrise): OstrelToPOS failed:")
            .arg(till.KasseNr())))
        << host.Errors.first().toStdString();
}

TEST(SendThreads, EachWorkerTakesHalfTheTillsInOrder)
{
    // A share is half the tills rounded down, but at least one, and what is left over goes to a
    // further worker: 5 / 2 = 2 gives 2, 2 and 1, while 3 / 2 = 1 gives three workers with one
    // till each.
    const std::vector<std::pair<int, QList<int>>> cases{{0, {}}, {1, {1}}, {2, {1, 1}}, {3, {1, 1, 1}}, {4, {2, 2}}, {5, {2, 2, 1}}};
    for (const auto& [tills, shares] : cases)
        EXPECT_EQ(ThreadShares(tills), shares) << tills;
}

TEST_F(SendTest, TheThreadedSendSendsToEveryTillOnConnectionsOfItsOwn)
{
    TTillDatabase& a = NewTill();
    TTillDatabase& b = NewTill();
    TTestSendHost inner;
    inner.Tills = {{a.KasseNr(), &a}, {b.KasseNr(), &b}};
    // Both workers report into the same inner host, so they are given this wrapper around it. The
    // test reads inner directly only once the workers have ended.
    TSerialisedSendHost host(inner);
    TThreadList list;
    // A plain int is enough: the callback runs in this thread, from the event loop below, and not
    // in the workers.
    int done = 0;
    const auto workers = ExecuteVareoppdatering(list, host, {TillOf(a), TillOf(b)}, AllArticles(), ErpLogin(), nullptr,
                                                [&done](TVareoppdatering*) { ++done; });
    ASSERT_EQ(workers.size(), 2);
    // wait() blocks this thread without handling events, so done is still 0 after it and the loop
    // below has to deliver the notices.
    for (auto* w : workers)
        w->wait();
    // The end of each worker is told in this thread.
    while (done < 2)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 100);

    EXPECT_EQ(workers[0]->Description, QStringLiteral("Tråd nr. 1"));
    EXPECT_EQ(workers[1]->Description, QStringLiteral("Tråd nr. 2"));
    for (auto* w : workers)
        EXPECT_TRUE(w->ErrorList().isEmpty()) << w->ErrorList().join('\n').toStdString();
    for (const TTillDatabase* till : {&a, &b}) {
        EXPECT_EQ(TillValue(*till, "SELECT Va_Pris::text FROM Vare WHERE Va_Id = 'SND-1'").toString(), "100");
        EXPECT_EQ(inner.Status[till->KasseNr()].first, true);
    }
    EXPECT_TRUE(inner.Errors.isEmpty()) << inner.Errors.join('\n').toStdString();
}

TEST_F(SendTest, AWorkerQueuesTheCommandForItsTill)
{
    TTillDatabase& till = NewTill();
    TThreadList list;
    // The milliseconds are part of the check: the queued command must carry them as .250.
    const QDateTime since(QDate(2026, 3, 1), QTime(12, 30, 15, 250));
    auto* worker = new TSyncThread(list);
    // Logins, action and parameter are set before StartWorker, so the new thread finds them
    // complete. No customer or till number is passed, yet the queued row must hold both, so the
    // worker has to look them up itself.
    worker->POSLogin = till.TillLogin();
    worker->BackOfficeLogin = ErpLogin();
    worker->SetSyncAction(TSyncAction::saSendTilgodelapp);
    worker->ParamValue = since;
    worker->StartWorker();
    // The error list belongs to the running thread until it has ended, so it is read after this.
    worker->wait();
    EXPECT_TRUE(worker->ErrorList().isEmpty()) << worker->ErrorList().join('\n').toStdString();
    EXPECT_EQ(worker->ParamName(), QStringLiteral("GA_SYNKTIDSPUNKT"));
    EXPECT_EQ(Text(ErpValue("SELECT string_agg(Ikkk_Ikk_Ik_Ku_ID || ':' || Ikkk_Kommando || ':' || Ikkk_Id1, ',') "
                            "FROM InternkundeKasseKommando WHERE Ikkk_Ikk_Kassenummer = $1",
                            {till.KasseNr()})),
              "1000:HENT_TILGODELAPP:2026-03-01 12:30:15.250");

    // A till that cannot be reached: its error in the list, nothing queued.
    auto* lost = new TSyncThread(list);
    lost->POSLogin = till.TillLogin();
    // The login is valid but for the database name, so the connection is what fails, before a
    // command can be queued.
    lost->POSLogin.Database = QStringLiteral("finnes_ikke_kasse");
    lost->BackOfficeLogin = ErpLogin();
    lost->SetSyncAction(TSyncAction::saHentGavekort);
    lost->StartWorker();
    lost->wait();
    EXPECT_EQ(lost->ErrorList().size(), 1);
    // Counts over all tills, so a command queued under a wrong till number would be noticed too.
    EXPECT_EQ(ErpValue("SELECT count(*) FROM InternkundeKasseKommando WHERE Ikkk_Kommando = 'SEND_GAVEKORT'").toInt(), 0);
    // Both workers have finished and are still in the list; ending does not take them out.
    EXPECT_EQ(list.Count(), 2);
}

// The till program's API password reaches the till's settings row only through the logged
// hand-out, never a log line; a user who may not have it sends without it.
TEST_F(SendTest, TheApiPasswordGoesToTheTillThroughTheHandOutAndIntoNoLog)
{
    TTillDatabase& handed = NewTill(225, TTillAuth::StoredPassword);
    TTillDatabase& refused = NewTill();
    const struct {
        TTillDatabase* Till;
        ostrel::db::TPgLogin Erp;
        // The two cases differ in the ERP login: the administrator's gets the password handed out,
        // the plain user's does not, and the send must succeed for both.
        QString Password; // empty: none written
    } cases[] = {{&handed, AdminErpLogin(), FTillLogin->Password()}, {&refused, ErpLogin(), QString()}};
    for (const auto& c : cases) {
        TTestSendHost host;
        host.Tills = {{c.Till->KasseNr(), c.Till}};
        TPgConnection erp;
        erp.Open(c.Erp);
        // Default options are enough here, as the password does not depend on an article
        // selection.
        ExecuteDTSToPos(host, erp, {TillOf(*c.Till)}, TSendRunOptions{});
        EXPECT_EQ(Text(TillValue(*c.Till, "SELECT coalesce(In_ApiPassord, '') FROM Innstillinger")), c.Password);
        EXPECT_TRUE(host.Status[c.Till->KasseNr()].first) << host.Status[c.Till->KasseNr()].second.toStdString();
        // Log and errors are searched together, so the password may turn up in neither.
        const QString all = (host.Log + host.Errors).join('\n');
        EXPECT_FALSE(all.contains(FTillLogin->Password()));
        // The run says once that the password is not available, and only where none was written.
        EXPECT_EQ(host.Log.filter(QStringLiteral("API-passord er ikke tilgjengelig")).size(), c.Password.isEmpty() ? 1 : 0);
    }
    // The hand-out leaves one row for the till that got the password.
    EXPECT_EQ(ErpValue("SELECT count(*) FROM KassePassordUtlevering WHERE Kpu_Kassenummer = $1", {handed.KasseNr()}).toInt(), 1);
}

// A cancel noticed during a till's turn ends the run: that till is marked with the cancel,
// the next gets nothing.
TEST_F(SendTest, ACancelEndsTheRunAtTheNextCheck)
{
    TTillDatabase& first = NewTill();
    TTillDatabase& second = NewTill();
    TTestSendHost host;
    host.Tills = {{first.KasseNr(), &first}, {second.KasseNr(), &second}};
    host.CancelAtCheck = 1;
    TPgConnection erp;
    erp.Open(ErpLogin());
    // Unlike a failed step, a cancel leaves the run as EAbort, after the current till has been
    // given its status.
    EXPECT_THROW(ExecuteDTSToPos(host, erp, {TillOf(first), TillOf(second)}, AllArticles()), EAbort);
    EXPECT_EQ(host.Status[first.KasseNr()], std::make_pair(false, QStringLiteral("Avbrutt av bruker")));
    // Asked with count(), because reading through [] would itself insert an entry for the second
    // till.
    EXPECT_EQ(host.Status.count(second.KasseNr()), 0u);
    EXPECT_EQ(TillValue(second, "SELECT count(*) FROM Vare").toInt(), 0);
}

// The till's gift-card articles after a send: the settings' article when the till has it,
// none when it has not, unchanged when the settings name none.
TEST_F(SendTest, TheGiftCardArticlesFollowTheSettings)
{
    TTillDatabase& till = NewTill();
    Till(till, "INSERT INTO Vare (Va_Id) VALUES ('SND-1'); INSERT INTO GavekortVare (Gav_Va_Id) VALUES ('GAMMEL')");
    // The cases run in order on one till, and each starts from what the last one left: no setting
    // keeps GAMMEL, SND-1 replaces it, and an article the till lacks empties the table.
    const struct {
        QVariant Setting;
        const char* Articles;
    } cases[] = {{QVariant(), "GAMMEL"}, {QStringLiteral("SND-1"), "SND-1"}, {QStringLiteral("FINNES-IKKE"), ""}};
    TPgConnection erp;
    erp.Open(ErpLogin());
    TPgConnection tillDb;
    tillDb.Open(till.TillLogin());
    for (const auto& c : cases) {
        Erp("UPDATE Innstillinger SET In_Gavekort_Va_ID = $1", {c.Setting});
        SendGavekortVare(erp, tillDb);
        EXPECT_EQ(Text(TillValue(till, "SELECT coalesce(string_agg(Gav_Va_Id, ','), '') FROM GavekortVare")),
                  QString::fromLatin1(c.Articles))
            << c.Setting.toString().toStdString();
    }
    Erp("UPDATE Innstillinger SET In_Gavekort_Va_ID = NULL");
}

// A worker whose till cannot be reached logs it and goes on with its next till.
TEST_F(SendTest, AWorkerGoesOnAfterATillItCannotReach)
{
    TTillDatabase& a = NewTill();
    TTillDatabase& b = NewTill();
    TTillDatabase& c = NewTill();
    TTestSendHost inner;
    inner.Tills = {{a.KasseNr(), &a}, {b.KasseNr(), &b}, {c.KasseNr(), &c}};
    TSerialisedSendHost host(inner);
    TThreadList list;
    const TSendTill missing{1000, QStringLiteral("1"), QStringLiteral("98"), QStringLiteral("Demo")};
    const auto workers =
        ExecuteVareoppdatering(list, host, {missing, TillOf(a), TillOf(b), TillOf(c)}, AllArticles(), ErpLogin());
    ASSERT_EQ(workers.size(), 2);
    for (auto* w : workers)
        w->wait();
    EXPECT_EQ(workers[0]->Tills().size(), 2);
    // Comparing the whole list shows that the three reachable tills added no error.
    EXPECT_EQ(inner.Errors, QStringList{QStringLiteral("Feil ved Execute prosedyren i DTS objektet (Avd 1, kasse 98)")});
    for (const TTillDatabase* till : {&a, &b, &c})
        EXPECT_EQ(TillValue(*till, "SELECT count(*) FROM Vare WHERE Va_Id = 'SND-1'").toInt(), 1) << till->KasseNr().toStdString();
    // The unreachable till is reported through the host and not in the worker's own list, unlike
    // TSyncThread, which keeps that error itself.
    for (auto* w : workers)
        EXPECT_TRUE(w->ErrorList().isEmpty());
}
