// E-mail and SMS sent by the service's workers: a plain user queues the message with its
// attachments; the worker sends it to the e-mail profile's own server (or the settings'
// gateway) with the password only the service reads, and hands back the server's answer. A
// failing server fails the job with its Norwegian reason; a job taken over after its worker
// died in the middle of the session is not sent again.
#include "apiservice/apitasks.h"
#include "apiservice/outboundmail.h"
#include "apiservice/outboundwork.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/outboundjob.h"
#include "../fakes/fakehttpserver.h"
#include "../fakes/fakesmtpserver.h"
#include "../support/testdatabase.h"
#include "../support/testutil.h"
#include "../support/tlsfixture.h"
#include "servicelogin.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Name of the connection for the plain user's session. Jobs are queued and read back through it,
// while the connection named check sets up rows and makes changes the user could not make.
const QString kUser = QStringLiteral("kari");

// The database and logins are shared by the suite; certificates, SMTP server and queue are made
// anew for each test. SetUp leaves the queue unstarted, so that a test can first bring a job into
// the state it needs.
class OutboundMailTest : public ::testing::Test {
protected:
    static inline TTestDatabase* db = nullptr;
    static inline TPlainUser* kari = nullptr;
    static inline TPlainUser* serviceLogin = nullptr;

    static void SetUpTestSuite()
    {
        db = new TTestDatabase();
        db->Connection(QStringLiteral("check"));
        kari = new TPlainUser();
        // The login is made over the check connection, so that must be open first. release() hands
        // ownership to the static pointer, which TearDownTestSuite deletes.
        serviceLogin = NewServiceLogin({kari->Name()}, QStringLiteral("check")).release();
        ostrel::db::Open(kUser, kari->Params(db->Name()));
    }
    static void TearDownTestSuite()
    {
        // Taken down from the user inwards: first the session, then the database it was on, last
        // the logins.
        QSqlDatabase::removeDatabase(kUser);
        delete db;
        delete serviceLogin;
        delete kari;
    }
    void SetUp() override
    {
        // A global of the mail code: it lets the worker verify the fake server's certificate
        // against the test's own authority. TearDown clears it again.
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        // The profile row outlives a test, hence the upsert. A conflict renews only the port,
        // which belongs to this test's server, and the password; a test that changes
        // Epp_Mailserver must put it back itself.
        Check(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Mailserver, Epp_Port, Epp_Brukernavn)"
                             " values (61, 'Ordre', 'ordre@example.no', '127.0.0.1', :P, 'ordre')"
                             " on conflict (Epp_ID) do update set Epp_Port = excluded.Epp_Port;"
                             "insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (61, 'hemmelig')"
                             " on conflict (Epp_ID) do update set Epp_Passord = excluded.Epp_Passord"),
              {{QStringLiteral("P"), Smtp.Port()}});
        // The queue logs in as the service, not as kari. With one thread the jobs run one at a
        // time, and the short poll keeps the waits short.
        Queue = std::make_unique<TApiTaskQueue>(serviceLogin->Params(db->Name()),
                                                TApiTaskQueueOptions{.Threads = 1, .LeaseMs = 3000, .PollMs = 20});
        ostrel::apiservice::RegisterOutboundWork(*Queue);
    }
    void TearDown() override
    {
        // The queue goes before the CA file is cleared and the job rows are deleted, so that it
        // does not work on while they disappear.
        Queue.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        Check(QStringLiteral("delete from dbo.ApiOppgave"));
    }
    void Start()
    {
        // Run calls this for each job, and some tests call it themselves before or after preparing
        // jobs; the flag lets the queue be started once per test.
        if (!Started)
            Queue->Start();
        Started = true;
    }
    static void Check(const QString& sql, const QVariantHash& params = {}) { TDataSet::Exec(QStringLiteral("check"), sql, params); }

    // Queues the job as kari and waits for its outcome.
    TOutboundOutcome Run(const TOutboundJob& job)
    {
        Start();
        const QString id = QueueOutboundJob(kUser, job);
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. After a timeout
        // the failure is noted and the outcome is still asked for.
        EXPECT_TRUE(WaitFor([&] { return OutboundJobState(kUser, id, job.Kind).Ended; }, 15000));
        // Fetching the outcome also removes the job, so it is done once, after the job has ended.
        return OutboundJobOutcome(kUser, id, job.Kind);
    }
    // A complete request for profile 61 with one recipient and one copy. Vedlegg gives just the
    // type of the attachment; its name and bytes come from the job's Files.
    static QJsonObject Mail(const QJsonObject& extra = {})
    {
        QJsonObject m{{QStringLiteral("Profil"), 61},
                      {QStringLiteral("Fra"), QStringLiteral("Ostrel Ordre <ordre@example.no>")},
                      {QStringLiteral("Til"), QJsonArray{QStringLiteral("kari@example.no")}},
                      {QStringLiteral("Kopi"), QJsonArray{QStringLiteral("lager@example.no")}},
                      {QStringLiteral("Emne"), QStringLiteral("Ordre 7")},
                      {QStringLiteral("Tekst"), QStringLiteral("Vedlagt.")},
                      {QStringLiteral("MessageId"), QStringLiteral("<m1.x@example.no>")},
                      {QStringLiteral("Vedlegg"), QJsonArray{QJsonObject{{QStringLiteral("Type"), QStringLiteral("application/pdf")}}}}};
        // insert replaces a key that is there and adds one that is not: {Profil: 99} takes the
        // place of 61, while AvvisteUtenfor is added.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            m.insert(it.key(), it.value());
        return m;
    }

    // Members are built in this order and destroyed in the reverse: the SMTP server's initialiser
    // needs the certificates, and the queue goes before the server it sends to.
    TTestCertificates Certificates;
    // The login it accepts is the one SetUp writes to the profile, so a changed password in the
    // database makes the login fail.
    TFakeSmtpServer Smtp{Certificates.Server(), Certificates.ServerKey(), QStringLiteral("ordre"), QStringLiteral("hemmelig")};
    std::unique_ptr<TApiTaskQueue> Queue;
    bool Started = false;
};

// Follows one mail from the queue to the server and back to the user, then tries the ways by which
// the user might read the password.
TEST_F(OutboundMailTest, TheMailGoesToTheProfilesOwnServerLoggedInWithThePasswordTheUserCannotRead)
{
    // A request that names another server is not heard: there is no such field.
    TFakeSmtpServer elsewhere;
    const TOutboundOutcome outcome = Run(
        {.Kind = QStringLiteral("Epost"),
         .Request = Mail({{QStringLiteral("Server"), QStringLiteral("127.0.0.1")}, {QStringLiteral("Port"), int(elsewhere.Port())}}),
         .Files = {{QStringLiteral("Ordre 7.pdf"), QByteArray("%PDF-1.4 ordre")}}});
    ASSERT_TRUE(outcome.Succeeded) << outcome.Error.toStdString();
    // The request named this server and its port, yet the mail went to the one in the profile.
    EXPECT_TRUE(elsewhere.Mails().isEmpty());
    ASSERT_EQ(Smtp.Mails().size(), 1);
    const TFakeSmtpServer::Mail got = Smtp.Mails().first();
    EXPECT_TRUE(got.Encrypted);
    EXPECT_EQ(got.User, QStringLiteral("ordre")) << "the login went with the profile's password";
    // The envelope has the recipient from Til first and then the one from Kopi.
    EXPECT_EQ(got.To, (QStringList{"<kari@example.no>", "<lager@example.no>"}));
    // The line breaks on both sides show that this is a header line of its own, with the id from
    // the request unchanged.
    EXPECT_TRUE(got.Data.contains("\r\nMessage-ID: <m1.x@example.no>\r\n"));
    EXPECT_TRUE(got.Data.contains("Content-Type: application/pdf; name=\"Ordre 7.pdf\""));
    // The 14 bytes become 20 base64 characters, too few to be wrapped, so they can be searched for
    // as one piece.
    EXPECT_TRUE(got.Data.contains(QByteArray("%PDF-1.4 ordre").toBase64()));
    // The reference names the mail in the server's queue and by its id.
    EXPECT_EQ(outcome.Result.value(QStringLiteral("Svar")).toString(), QStringLiteral("250 OK: queued"));
    EXPECT_EQ(outcome.Result.value(QStringLiteral("MessageId")).toString(), QStringLiteral("<m1.x@example.no>"));
    EXPECT_TRUE(outcome.Log.contains(QStringLiteral("Logger inn"))) << outcome.Log.join('|').toStdString();
    // The lines are joined because contains on a list matches whole lines; here the password must
    // not be found inside one either.
    EXPECT_FALSE(outcome.Log.join(QLatin1Char('|')).contains(QStringLiteral("hemmelig")));

    // The user's session has no way to the password.
    EXPECT_THROW(TDataSet::SelectValue(kUser, QStringLiteral("select Epp_Passord from EpostProfilHemmelig where Epp_ID = 61")), Exception);
    EXPECT_THROW(TDataSet::SelectValue(kUser, QStringLiteral("select dbo.EpostPassord(dbo.EpostSending(61), 61)")), Exception);
    EXPECT_THROW(TDataSet::SelectValue(kUser, QStringLiteral("select dbo.SmsPassord(dbo.SmsSending())")), Exception);
    // The two calls above fail because these functions do not exist, not for want of a right. The
    // names are in lower case, as PostgreSQL folds unquoted names.
    EXPECT_EQ(TDataSet::SelectValue(QStringLiteral("check"),
                                    QStringLiteral("select count(*) from pg_proc where proname in ('epostpassord', 'epostsending', "
                                                   "'smspassord', 'smssending')"))
                  .toInt(),
              0);
}

TEST_F(OutboundMailTest, AFailingServerOrProfileFailsTheJobWithItsNorwegianReason)
{
    // setup is SQL run before the case, and error is the start of the expected text, since the
    // server's own words may follow it.
    const struct {
        const char* name;
        const char* setup;
        QJsonObject request;
        const char* error;
    } cases[] = {
        {"the password is refused", "update EpostProfilHemmelig set Epp_Passord = 'feil-passord' where Epp_ID = 61", Mail(),
         "Kunne ikke sende e-post: e-postserveren avviste brukernavn eller passord"},
        {"no such profile", "", Mail({{QStringLiteral("Profil"), 99}}), "Kunne ikke sende e-post: finner ikke e-postprofil 99"},
        {"the profile sends through Outlook", "update EpostProfil set Epp_Mailserver = 'Outlook' where Epp_ID = 61", Mail(),
         "E-post kan ikke sendes gjennom Outlook fra denne maskinen. Velg en utgående e-postserver (SMTP) i e-postprofilen."},
        {"a refused recipient, not left out", "select 1", Mail(), "Kunne ikke sende e-post: e-postserveren tok ikke imot mottakeren"},
    };
    // Holds for the whole test, but just the last case gets as far as the recipients: the others
    // end at the login, at the missing profile or at the Outlook check.
    Smtp.RefuseRecipient(QStringLiteral("lager@example.no"));
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (*c.setup)
            Check(QString::fromUtf8(c.setup));
        const QString id = QueueOutboundJob(kUser, {.Kind = QStringLiteral("Epost"), .Request = c.request});
        ASSERT_TRUE(WaitFor([&] { return OutboundJobState(kUser, id, QStringLiteral("Epost")).Ended; }, 15000));
        const TOutboundOutcome outcome = OutboundJobOutcome(kUser, id, QStringLiteral("Epost"));
        EXPECT_FALSE(outcome.Succeeded);
        EXPECT_TRUE(outcome.Error.startsWith(QString::fromUtf8(c.error))) << outcome.Error.toStdString();
        // The password that was tried and refused must not come back to the user in the reason.
        EXPECT_FALSE(outcome.Error.contains(QStringLiteral("feil-passord")));
        // Undoes whatever the case changed, so that the next one starts from a working profile.
        Check(QStringLiteral("update EpostProfilHemmelig set Epp_Passord = 'hemmelig' where Epp_ID = 61;"
                             "update EpostProfil set Epp_Mailserver = '127.0.0.1' where Epp_ID = 61"));
    }
    // Without AvvisteUtenfor one refused recipient stops the whole mail: kari's address is
    // accepted, but she gets nothing either.
    EXPECT_TRUE(Smtp.Mails().isEmpty());

    // Left out when asked: the mail goes to the others, and the refusal comes back.
    const TOutboundOutcome kept = Run({.Kind = QStringLiteral("Epost"), .Request = Mail({{QStringLiteral("AvvisteUtenfor"), true}})});
    ASSERT_TRUE(kept.Succeeded) << kept.Error.toStdString();
    ASSERT_EQ(Smtp.Mails().size(), 1);
    EXPECT_EQ(Smtp.Mails().first().To, QStringList{"<kari@example.no>"});
    // The job counts as done, so the refusals come back in the result, each with the address and
    // the server's reply code as a number.
    const QJsonArray refused = kept.Result.value(QStringLiteral("Avviste")).toArray();
    ASSERT_EQ(refused.size(), 1);
    EXPECT_EQ(refused.at(0)[QStringLiteral("Adresse")].toString(), QStringLiteral("lager@example.no"));
    EXPECT_EQ(refused.at(0)[QStringLiteral("Kode")].toInt(), 550);
}

// Plays the dead worker in SQL before the real one starts, so the two cannot compete for the job.
TEST_F(OutboundMailTest, AMailBegunByAWorkerThatDiedIsNotSentAgain)
{
    const QString id = QueueOutboundJob(kUser, {.Kind = QStringLiteral("Epost"), .Request = Mail()});
    // Claims the job for a minute under another worker's name. The returned id shows that it was
    // this job that was taken.
    ASSERT_EQ(TDataSet::SelectValue(QStringLiteral("check"), QStringLiteral("select ID from dbo.ApiOppgaveTa('død', '{Epost}', interval '1 minute')"))
                  .toString(),
              id);
    // Records that the SMTP step was begun, with no answer, and then moves the end of the lease
    // into the past so that the job can be taken over at once instead of after a minute.
    Check(QStringLiteral("select dbo.ApiOppgaveUtsending(:ID, 'død', 'Sendes', '{\"_begonnet\":\"smtp\"}');"
                         "update dbo.ApiOppgave set Ao_LeieTil = clock_timestamp() - interval '1 second' where Ao_ID = :ID"),
          {{QStringLiteral("ID"), id}});
    Start();
    ASSERT_TRUE(WaitFor([&] { return OutboundJobState(kUser, id, QStringLiteral("Epost")).Ended; }, 15000));
    const TOutboundOutcome outcome = OutboundJobOutcome(kUser, id, QStringLiteral("Epost"));
    EXPECT_FALSE(outcome.Succeeded);
    // Whether the first attempt got through cannot be known, so the job fails and says so rather
    // than risk a second copy.
    EXPECT_TRUE(outcome.Error.startsWith(QStringLiteral("Det er usikkert om e-posten til kari@example.no ble sendt")))
        << outcome.Error.toStdString();
    EXPECT_TRUE(Smtp.Mails().isEmpty());
    EXPECT_TRUE(Smtp.Commands().isEmpty()) << "the server was not even asked";
}

TEST_F(OutboundMailTest, AnSmsGoesToTheSettingsGatewayWithThePasswordOnlyTheServiceReads)
{
    TFakeHttpServer gateway;
    int status = 302;
    // status is captured by reference and read at each request, so setting it to 500 further down
    // changes the gateway's next answer.
    gateway.SetResponder([&](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{.status = status}; });
    // The password contains an ampersand on purpose: unescaped in the query it would end the
    // parameter and start another.
    Check(QStringLiteral("insert into Innstillinger (In_ID, IN_SMSUrl, IN_SMSKundenr) values (1, :U, 4711)"
                         " on conflict (In_ID) do update set IN_SMSUrl = excluded.IN_SMSUrl, IN_SMSKundenr = excluded.IN_SMSKundenr;"
                         "insert into InnstillingerHemmelig (Inh_ID, In_SMSPassord) values (1, 'gw&pass')"
                         " on conflict (Inh_ID) do update set In_SMSPassord = excluded.In_SMSPassord"),
          {{QStringLiteral("U"), gateway.BaseUrl() + QStringLiteral("/")}});
    const TOutboundJob job{.Kind = QStringLiteral("Sms"),
                           .Request = QJsonObject{{QStringLiteral("Til"), QStringLiteral("+47 900 11 222")},
                                                  {QStringLiteral("Tekst"), QStringLiteral("Hentes & takk")},
                                                  // not heard: the gateway is the settings'
                                                  {QStringLiteral("Url"), QStringLiteral("http://127.0.0.1:1/")}}};
    const TOutboundOutcome sent = Run(job);
    ASSERT_TRUE(sent.Succeeded) << sent.Error.toStdString();
    // A single request: the redirect is taken as the gateway's answer and is not followed.
    ASSERT_EQ(gateway.Requests().size(), 1);
    // The spaces in the number are dropped and its plus becomes %2B, giving %2B4790011222. In the
    // text a space becomes %20 and the ampersand %26.
    EXPECT_EQ(gateway.Requests().first().rawQuery, QStringLiteral("fct=1&cti=4711&pwd=gw%26pass&phn=%2B4790011222&msg=Hentes%20%26%20takk"));
    EXPECT_TRUE(sent.Result.value(QStringLiteral("Svar")).toString().startsWith(QStringLiteral("HTTP/1.1 302")));
    EXPECT_EQ(sent.Log.value(sent.Log.size() - 1), QStringLiteral("Sendt"));
    EXPECT_THROW(TDataSet::SelectValue(kUser, QStringLiteral("select In_SMSPassord from InnstillingerHemmelig")), Exception);

    status = 500;
    // The same description is queued again as a new job; this time the gateway's status makes it
    // fail.
    const TOutboundOutcome failed = Run(job);
    EXPECT_FALSE(failed.Succeeded);
    EXPECT_TRUE(failed.Error.startsWith(QStringLiteral("Kunne ikke sende SMS: HTTP/1.1 500"))) << failed.Error.toStdString();
    // Looks for just the start of the password, which is the same whether it is escaped or not.
    EXPECT_FALSE(failed.Error.contains(QStringLiteral("gw")));
}

} // namespace
