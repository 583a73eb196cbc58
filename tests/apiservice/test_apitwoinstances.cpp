// Two ostrel-api processes on one database share its task queue: when one is killed in the
// middle of a task, the other finishes that task once the lease has run out, and no task runs
// to its end twice.
#include "api/models/distributionmodels.h"
#include "core/dataset.h"
#include "core/outboundjob.h"
#include "../fakes/fakeftpserver.h"
#include "../support/testdatabase.h"
#include "../support/testutil.h"
#include "../support/tlsfixture.h"
#include "servicelogin.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>

namespace {

constexpr int kDepartments = 1000; // steps of each task, one log line each

class ApiTwoInstancesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<TTestDatabase>();
        db->Connection(QStringLiteral("check"));
        plain = std::make_unique<TPlainUser>();
        serviceLogin = NewServiceLogin({plain->Name()}, QStringLiteral("check"));
        ostrel::db::Open(QStringLiteral("user"), plain->Params(db->Name()));
    }
    void TearDown() override
    {
        for (auto& instance : instances)
            if (instance->state() != QProcess::NotRunning) {
                instance->kill();
                instance->waitForFinished();
            }
        instances.clear();
        QSqlDatabase::removeDatabase(QStringLiteral("user"));
        db.reset();
        serviceLogin.reset();
        plain.reset();
    }

    void Sql(const QString& sql, const QVariantHash& params = {}) { TDataSet::Exec(QStringLiteral("check"), sql, params); }
    QVariant Value(const QString& sql, const QVariantHash& params = {})
    {
        return TDataSet::SelectValue(QStringLiteral("check"), sql, params);
    }

    // An instance in a folder of its own (its ini and log beside it), one task at a time and a
    // lease of a second.
    QProcess& StartInstance()
    {
        auto dir = std::make_unique<QTemporaryDir>();
        const QString exe = dir->filePath(QStringLiteral("ostrel-api"));
        EXPECT_TRUE(QFile::copy(ProgramDir() + QStringLiteral("/ostrel-api"), exe));
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const auto params = serviceLogin->Params(db->Name());
        WriteFile(dir->filePath(QStringLiteral("ostrel-api.ini")),
                  QStringLiteral("[Server]\nPort=0\nCertificateFile=%1\nKeyFile=%2\n"
                                 "[Database]\nHost=%3\nPort=%4\nDatabase=%5\nUser=%6\n"
                                 "[Tasks]\nThreads=1\nLeaseSeconds=1\nPollMilliseconds=20\n")
                      .arg(certs.ServerCertFile(), certs.ServerKeyFile(), params.host)
                      .arg(params.port)
                      .arg(params.database, params.user)
                      .toUtf8());
        auto process = std::make_unique<QProcess>();
        auto env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGPASSWORD"), serviceLogin->Password());
        process->setProcessEnvironment(env);
        process->setProgram(exe);
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        dirs.push_back(std::move(dir));
        instances.push_back(std::move(process));
        return *instances.back();
    }

    QString Enqueue()
    {
        QList<qint32> departments;
        for (int i = 1; i <= kDepartments; ++i)
            departments << i;
        TapiDistributionForecastRequest request;
        request.SetToDepartmentCustomerIds(departments);
        return TDataSet::SelectValue(QStringLiteral("user"), QStringLiteral("select dbo.ApiOppgaveLegg('Forecast', :Request)"),
                                     {{QStringLiteral("Request"), QString::fromUtf8(request.Serialize())}})
            .toString();
    }

    // The task the instance is running with a step done, when it has one.
    QString RunningTaskOf(const QProcess& instance)
    {
        return Value(QStringLiteral("select o.Ao_ID from dbo.ApiOppgave o where o.Ao_Status = 'Kjører' and o.Ao_Arbeider like :Pid "
                                    "and exists (select 1 from dbo.ApiOppgaveLogg l where l.Aol_Ao_ID = o.Ao_ID)"),
                     {{QStringLiteral("Pid"), QStringLiteral("%/%1/%").arg(instance.processId())}})
            .toString();
    }

    TTestCertificates certs;
    std::unique_ptr<TTestDatabase> db;
    std::unique_ptr<TPlainUser> plain, serviceLogin;
    std::vector<std::unique_ptr<QTemporaryDir>> dirs;
    std::vector<std::unique_ptr<QProcess>> instances;
};

TEST_F(ApiTwoInstancesTest, AKilledInstancesTaskIsFinishedByTheOtherOnce)
{
    QStringList ids;
    for (int i = 0; i < 3; ++i)
        ids << Enqueue();
    QProcess& first = StartInstance();
    QProcess& second = StartInstance();

    // Kill the first in the middle of a task: stopped first, so that what is seen of it holds.
    QString killed;
    ASSERT_TRUE(WaitPatiently([&] {
        if (RunningTaskOf(first).isEmpty())
            return false;
        ::kill(pid_t(first.processId()), SIGSTOP);
        killed = RunningTaskOf(first);
        if (killed.isEmpty()) {
            ::kill(pid_t(first.processId()), SIGCONT);
            return false;
        }
        ::kill(pid_t(first.processId()), SIGKILL);
        return true;
    }));
    first.waitForFinished();
    const QDateTime leaseEnd =
        Value(QStringLiteral("select Ao_LeieTil from dbo.ApiOppgave where Ao_ID = :Id"), {{QStringLiteral("Id"), killed}}).toDateTime();

    ASSERT_TRUE(WaitPatiently([&] {
        return Value(QStringLiteral("select count(*) from dbo.ApiOppgave where Ao_Ferdig is not null")).toInt() == ids.size();
    }));
    EXPECT_EQ(second.state(), QProcess::Running);
    for (const QString& id : std::as_const(ids)) {
        SCOPED_TRACE(id.toStdString());
        const QVariantHash key{{QStringLiteral("Id"), id}};
        EXPECT_EQ(Value(QStringLiteral("select Ao_Status from dbo.ApiOppgave where Ao_ID = :Id"), key).toString(), QStringLiteral("Ferdig"));
        // The log is one run's, each department once.
        EXPECT_EQ(Value(QStringLiteral("select count(distinct Aol_Melding) || '/' || count(*) from dbo.ApiOppgaveLogg where Aol_Ao_ID = :Id"), key)
                      .toString(),
                  QStringLiteral("%1/%1").arg(kDepartments));
        const int claims = Value(QStringLiteral("select Ao_Forsok from dbo.ApiOppgave where Ao_ID = :Id"), key).toInt();
        EXPECT_EQ(claims, id == killed ? 2 : 1);
    }
    // Claimed again only once the killed instance's lease had run out.
    EXPECT_GE(Value(QStringLiteral("select Ao_Startet from dbo.ApiOppgave where Ao_ID = :Id"), {{QStringLiteral("Id"), killed}}).toDateTime(),
              leaseEnd);
}

// An upload of accounting files killed with its instance in the middle of the transfer: the
// other instance asks the server for the file before it sends it again, and the server ends
// with each file once, whole; the job ends once, done.
TEST_F(ApiTwoInstancesTest, AKilledInstancesUploadIsFinishedByTheOtherWithEachFileOnceWhole)
{
    TFakeFtpServer ftp(QStringLiteral("regnskap"), QStringLiteral("hemmelig-regnskap"));
    QDir().mkpath(ftp.Root() + QStringLiteral("/inn"));
    const QString server = ftp.Server();
    Sql(QStringLiteral("insert into dbo.EdiServer (Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_Portnr, Eds_Passiv) "
                       "values ('REGNSKAP', :Host, 'regnskap', '/inn', :Port, 1)"),
        {{QStringLiteral("Host"), server.section(QLatin1Char(':'), 0, 0)}, {QStringLiteral("Port"), server.section(QLatin1Char(':'), 1).toInt()}});
    Sql(QStringLiteral("insert into dbo.EdiServerHemmelig (Eds_ID, Eds_Passord) values ('REGNSKAP', 'hemmelig-regnskap')"));
    Sql(QStringLiteral("insert into dbo.Regnskapsfil (Rf_Bruker, Rf_Format, Rf_Filnavn, Rf_Antall) values (:U, 'Visma', 'bilag.txt', 1)"),
        {{QStringLiteral("U"), plain->Name()}});

    // Files enough that the kill lands while one is on its way (the job is begun to a file most
    // of its time, between the answers it records).
    QList<TOutboundFile> files;
    for (int i = 1; i <= 12; ++i) {
        QByteArray data(8 * 1024 * 1024, Qt::Uninitialized);
        QRandomGenerator(i).fillRange(reinterpret_cast<quint32*>(data.data()), data.size() / 4);
        files << TOutboundFile{QStringLiteral("bilag%1.txt").arg(i), data};
    }
    const QString id = QueueOutboundJob(QStringLiteral("user"),
                                        TOutboundJob{.Kind = QStringLiteral("FtpOpplasting"),
                                                     .Request = QJsonObject{{QStringLiteral("Formaal"), QStringLiteral("Regnskap")},
                                                                            {QStringLiteral("Server"), QStringLiteral("REGNSKAP")}},
                                                     .Files = files});
    QProcess& first = StartInstance();
    const QVariantHash key{{QStringLiteral("Id"), id}};
    ASSERT_TRUE(WaitFor(
        [&] {
            return Value(QStringLiteral("select Ao_Utsending = 'Sendes' and Ao_Arbeider like :Pid from dbo.ApiOppgave where Ao_ID = :Id"),
                         {{QStringLiteral("Id"), id}, {QStringLiteral("Pid"), QStringLiteral("%/%1/%").arg(first.processId())}})
                .toBool();
        },
        30000))
        << "the first instance was not seen sending";
    ::kill(pid_t(first.processId()), SIGKILL);
    first.waitForFinished();
    StartInstance();

    ASSERT_TRUE(WaitPatiently([&] {
        return Value(QStringLiteral("select Ao_Ferdig is not null from dbo.ApiOppgave where Ao_ID = :Id"), key).toBool();
    }));
    EXPECT_EQ(Value(QStringLiteral("select Ao_Status || ' ' || Ao_Forsok || coalesce(' ' || Ao_Feilmelding, '') from dbo.ApiOppgave "
                                   "where Ao_ID = :Id"),
                    key)
                  .toString(),
              QStringLiteral("Ferdig 2"));
    for (const TOutboundFile& f : std::as_const(files)) {
        SCOPED_TRACE(f.Name.toStdString());
        EXPECT_TRUE(ReadFile(ftp.Root() + QStringLiteral("/inn/") + f.Name) == f.Data) << "on the server whole";
    }
    // A file the killed instance had finished is not sent again.
    int stored = 0;
    const QByteArray log = ftp.CommandLog();
    for (const TOutboundFile& f : std::as_const(files))
        stored += int(log.count("STOR " + f.Name.toUtf8()));
    EXPECT_LE(stored, files.size() + 1) << "only the file cut off by the kill is sent twice";
}

} // namespace
