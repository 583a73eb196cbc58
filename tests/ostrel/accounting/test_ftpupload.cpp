// The files of a transfer uploaded to the EDI server chosen in the dialog, against a loopback
// FTP server reached by the service's worker in-process: every file arrives in the upload
// folder, a file that cannot be read is reported and does not stop the others, a refused login
// says why and uploads nothing, a job that names a path or a server it may not use is refused,
// and a job taken over from a worker that died uploads a file only when the server lacks it.
#include "accountingfixture.h"

#include "ostrel/accounting/tfrmftpoverforing.h"

#include "core/exception.h"
#include "core/outboundjob.h"
#include "core/ui/outboundjobwait.h"
#include "../../fakes/fakeftpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/testutil.h"

#include <QJsonObject>
#include <QLabel>

using namespace ostrel::accounting;

namespace {

// The take-over test spells this kind out again in the list it gives ApiOppgaveTa, so the two must
// change together.
const QString kKind = QStringLiteral("FtpOpplasting");

// Starts no worker of its own: a test makes a TInProcessOutbound when it wants one, since the
// take-over test has to queue and claim its job before a worker is there to run it.
class FtpUploadTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        Ftp = std::make_unique<TFakeFtpServer>(QStringLiteral("regnskap"), QStringLiteral("hemmelig-regnskap"));
        // The server row's '/inn' is this folder under the fake server's root, which lets the
        // tests look at uploaded files straight on disk.
        QDir().mkpath(Ftp->Root() + QStringLiteral("/inn"));
        const QString server = Ftp->Server();
        // Server() gives host and port as one text, "host:port"; the part before the colon becomes
        // Eds_Servernavn and the part after it, as a number, Eds_Portnr.
        Sql(QStringLiteral("insert into EdiServer (Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_Portnr, Eds_Passiv) "
                           "values ('REGNSKAP', :Host, 'regnskap', '/inn', :Port, 1)"),
            {{QStringLiteral("Host"), server.section(QLatin1Char(':'), 0, 0)},
             {QStringLiteral("Port"), server.section(QLatin1Char(':'), 1).toInt()}});
        // The password has a table of its own under the same Eds_ID, so a test can spoil the login
        // by changing this row alone.
        Sql(QStringLiteral("insert into EdiServerHemmelig (Eds_ID, Eds_Passord) values ('REGNSKAP', 'hemmelig-regnskap')"));
    }
    // The request names only a purpose and a server row, not a host or a folder. File names and
    // contents pass through unchecked, which lets a test send a name that must be refused.
    static TOutboundJob Job(const QList<TOutboundFile>& files, const QString& server = QStringLiteral("REGNSKAP"))
    {
        return TOutboundJob{.Kind = kKind,
                            .Request = QJsonObject{{QStringLiteral("Formaal"), QStringLiteral("Regnskap")}, {QStringLiteral("Server"), server}},
                            .Files = files};
    }
    // Counts over the whole life of the fake server, so a test that uploads the same name
    // repeatedly must compare with a count taken before. Only a STOR with the bare name is found,
    // not one with a folder in front.
    int Stored(const QString& name) const { return int(Ftp->CommandLog().count(("STOR " + name).toUtf8())); }
    std::unique_ptr<TFakeFtpServer> Ftp;
};

TEST_F(FtpUploadTest, TheFilesOfATransferArriveAndAFailingFileDoesNotStopTheOthers)
{
    TInProcessOutbound outbound(FParams);
    // No upload before any file was produced.
    const TOutboundOutcome early = RunOutboundJob(nullptr, Job({{QStringLiteral("x.txt"), "x"}}), QString(), true);
    EXPECT_FALSE(early.Succeeded);
    EXPECT_EQ(early.Error, QStringLiteral("Regnskapsfiler lastes bare opp når de nettopp er laget"));
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/inn/x.txt")));

    // From here a transfer has been made, which is what the refused job above lacked.
    MakeInvoices();
    const TOverforingResultat r = Run(Valg(), false, QStringLiteral("vb.txt"));
    ASSERT_EQ(r.Filer.size(), 2);
    TfrmFTPOverforing window;
    window.NoGUI = true;
    QStringList files = r.Filer;
    // Placed between two files that exist: the last one arrives only if the upload goes on after
    // the failure.
    files.insert(1, File(QStringLiteral("finnes-ikke.txt")));
    window.ExecuteForServer(QStringLiteral("REGNSKAP"), files);
    EXPECT_EQ(window.lblStatus->text(), QStringLiteral("2 av 3 filer er overført."));
    for (const QString& f : r.Filer) {
        QFile sent(Ftp->Root() + QStringLiteral("/inn/") + QFileInfo(f).fileName());
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly)) << f.toStdString();
        QFile local(f);
        ASSERT_TRUE(local.open(QIODevice::ReadOnly));
        // Compared byte for byte, so a line end changed on the way would show.
        EXPECT_EQ(sent.readAll(), local.readAll());
    }
    EXPECT_FALSE(Ftp->CommandLog().contains("hemmelig-regnskap")) << "the password is never logged";
}

TEST_F(FtpUploadTest, TheServerRowOfTheDialogIsUsed)
{
    TInProcessOutbound outbound(FParams);
    MakeInvoices();
    const TOverforingResultat r = Run(Valg(), true, QStringLiteral("xl.csv"));
    TfrmFTPOverforing window;
    window.NoGUI = true;
    window.ExecuteForServer(QStringLiteral("REGNSKAP"), r.Filer);
    EXPECT_EQ(window.lblStatus->text(), QStringLiteral("1 av 1 filer er overført."));
    EXPECT_TRUE(QFile::exists(Ftp->Root() + QStringLiteral("/inn/xl.csv")));
    EXPECT_THROW(window.Get({}), Exception);
}

TEST_F(FtpUploadTest, ARefusedLoginSaysWhyAndUploadsNothing)
{
    TInProcessOutbound outbound(FParams);
    // The fake server keeps the password it was started with, so the connection is made and it is
    // the login that fails.
    Sql(QStringLiteral("update EdiServerHemmelig set Eds_Passord = 'feil' where Eds_ID = 'REGNSKAP'"));
    MakeInvoices();
    const TOverforingResultat r = Run(Valg(), true, QStringLiteral("xl.csv"));
    TfrmFTPOverforing window;
    window.NoGUI = true;
    window.ExecuteForServer(QStringLiteral("REGNSKAP"), r.Filer);
    EXPECT_EQ(window.lblStatus->text(), QStringLiteral("0 av 1 filer er overført."));
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/inn/xl.csv")));

    // The dialog's label gives only the count; the job's own outcome carries the reason, so the
    // job is run directly as well.
    const TOutboundOutcome outcome = RunOutboundJob(nullptr, Job({{QStringLiteral("xl.csv"), "1;2"}}), QString(), true);
    EXPECT_FALSE(outcome.Succeeded);
    EXPECT_EQ(outcome.Error, QStringLiteral("Klarte ikke å koble til FTP-serveren REGNSKAP: Tilkobling: brukernavnet eller passordet ble "
                                            "ikke godtatt av serveren"));
    EXPECT_EQ(Stored(QStringLiteral("xl.csv")), 0);
}

TEST_F(FtpUploadTest, AJobGoesOnlyToItsServerRowWithPlainFileNames)
{
    TInProcessOutbound outbound(FParams);
    MakeInvoices();
    // Without a file just made, a job could be refused for that reason and hide the one each case
    // expects.
    Run(Valg(), true, QStringLiteral("xl.csv"));
    Sql(QStringLiteral("insert into EdiServer (Eds_ID, Eds_Brukernavn) values ('TOM', 'regnskap')"));
    struct Case {
        const char* Name;
        QString Server, File, Error;
    } cases[] = {
        {"a way up", QStringLiteral("REGNSKAP"), QStringLiteral("../ut.txt"), QStringLiteral("Oppgaven har et ugyldig filnavn: ../ut.txt")},
        {"a folder", QStringLiteral("REGNSKAP"), QStringLiteral("inn/ut.txt"), QStringLiteral("Oppgaven har et ugyldig filnavn: inn/ut.txt")},
        {"a back slash", QStringLiteral("REGNSKAP"), QStringLiteral("inn\\ut.txt"), QStringLiteral("Oppgaven har et ugyldig filnavn: inn\\ut.txt")},
        {"no such row", QStringLiteral("ANNEN"), QStringLiteral("ut.txt"), QStringLiteral("Finner ikke FTP-serveren ANNEN")},
        {"a row without a host", QStringLiteral("TOM"), QStringLiteral("ut.txt"), QStringLiteral("FTP-serveren TOM har ikke noe servernavn")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TOutboundJob job = Job({{c.File, "x"}}, c.Server);
        // What the request says of a host is not read.
        job.Request.insert(QStringLiteral("Servernavn"), QStringLiteral("127.0.0.2"));
        const TOutboundOutcome outcome = RunOutboundJob(nullptr, job, QString(), true);
        EXPECT_FALSE(outcome.Succeeded);
        EXPECT_EQ(outcome.Error, c.Error);
    }
    EXPECT_FALSE(Ftp->CommandLog().contains("STOR"));

    // An order whose customer has another EDI server is no way to this one.
    const int order = Value(QStringLiteral("select min(Or_ID) from Ordre")).toInt();
    // REGNSKAP itself exists and has a host, so after this the refusal can only come from the
    // customer pointing to another server.
    Sql(QStringLiteral("update Kunde set Ku_Eds_ID = 'TOM' where Ku_ID = (select Or_Ku_ID from Ordre where Or_ID = :Or)"),
        {{QStringLiteral("Or"), order}});
    const TOutboundOutcome edi = RunOutboundJob(
        nullptr,
        TOutboundJob{.Kind = kKind,
                     .Request = QJsonObject{{QStringLiteral("Formaal"), QStringLiteral("Edi")},
                                            {QStringLiteral("Server"), QStringLiteral("REGNSKAP")},
                                            {QStringLiteral("Ordre"), order}},
                     .Files = {{QStringLiteral("ut.txt"), "x"}}},
        QString(), true);
    EXPECT_FALSE(edi.Succeeded);
    EXPECT_EQ(edi.Error, QStringLiteral("EDI-serveren REGNSKAP er ikke kundens på ordre %1").arg(order));
    EXPECT_FALSE(Ftp->CommandLog().contains("STOR"));
}

// A worker died after it had begun to upload the file; another takes the job over once the
// lease has run out and asks the server for the file's size first.
TEST_F(FtpUploadTest, AJobTakenOverFromADeadWorkerUploadsOnlyWhatTheServerLacks)
{
    MakeInvoices();
    Run(Valg(), true, QStringLiteral("xl.csv"));
    // Fourteen bytes, two lines of seven; left(5) below leaves "1;2;3" on the server, and 5
    // against 14 makes the new worker upload the file.
    const QByteArray content = "1;2;3\r\n4;5;6\r\n";
    struct Case {
        const char* Name;
        std::optional<QByteArray> OnServer; // what the dead worker left there
        int Uploads;
    } cases[] = {
        {"the server has the whole file", content, 0},
        {"the server has none of it", std::nullopt, 1},
        {"the server has a part of it", content.left(5), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString remote = Ftp->Root() + QStringLiteral("/inn/xl.csv");
        QFile::remove(remote);
        if (c.OnServer)
            WriteFile(remote, *c.OnServer);
        const int before = Stored(QStringLiteral("xl.csv"));
        const QString id = QueueOutboundJob(ostrel::db::kMainConnection, Job({{QStringLiteral("xl.csv"), content}}));
        const QVariantHash dead{{QStringLiteral("ID"), id}};
        // The worker 'død' claims the job by hand for a minute; the id must be ours, or 'død'
        // would hold some other job than the one prepared below.
        ASSERT_EQ(Value(QStringLiteral("select ID from dbo.ApiOppgaveTa('død', '{FtpOpplasting}', interval '1 minute')")).toString(), id);
        // Notes the upload of xl.csv as begun, so the next worker cannot take it for untouched. It
        // is done while 'død' still holds the lease, so before the next statement ends it.
        ASSERT_TRUE(Value(QStringLiteral("select dbo.ApiOppgaveUtsending(:ID, 'død', 'Sendes', '{\"_begonnet\":\"fil:xl.csv\"}')"), dead)
                        .toBool());
        // Ends the lease at once in place of a minute's wait; "returning 1" gives Value a row to
        // read.
        Value(QStringLiteral("update dbo.ApiOppgave set Ao_LeieTil = clock_timestamp() - interval '1 second' where Ao_ID = :ID returning 1"),
              dead);

        TOutboundJobState state;
        {
            // The worker lives only in this block: one left running could take the next case's job
            // before 'død' does.
            TInProcessOutbound outbound(FParams);
            ASSERT_TRUE(WaitFor([&] { return (state = OutboundJobState(ostrel::db::kMainConnection, id, kKind)).Ended; }));
        }
        EXPECT_EQ(state.Status, QStringLiteral("Ferdig")) << state.Error.toStdString();
        const TOutboundOutcome outcome = OutboundJobOutcome(ostrel::db::kMainConnection, id, kKind);
        // One file transferred in every case: a file the server already has whole counts too,
        // though nothing is sent.
        EXPECT_EQ(outcome.Result.value(QStringLiteral("Overfort")).toInt(), 1);
        EXPECT_EQ(Stored(QStringLiteral("xl.csv")) - before, c.Uploads);
        // A part is replaced, not added to: five bytes followed by the whole file would be
        // nineteen.
        EXPECT_EQ(ReadFile(remote), content);
    }
}

} // namespace
