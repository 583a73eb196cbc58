/*
 * Sets up and runs a real MariaDB server in a temporary folder. The constructor creates the data
 * files, starts the server, tries the command line client until it gets through, and then makes
 * the database and its user. Client carries both that set-up and the test's own Sql, over the
 * socket file in the same folder.
 */
#include "fakemariadb.h"

#include "core/exception.h"

#include <QDeadlineTimer>
#include <QTcpServer>
#include <QThread>
#include <pwd.h>
#include <unistd.h>

namespace {

int FreePort()
{
    // The probe lets go of the port when it is destroyed on return, which leaves it for the server
    // to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

QString Run(const QString& program, const QStringList& args, const QString& input = {})
{
    QProcess p;
    p.start(program, args);
    if (!input.isEmpty())
        p.write(input.toUtf8());
    // Ends the program's input; without it the client would go on waiting for more SQL and run
    // into the timeout.
    p.closeWriteChannel();
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Exception(program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The server runs as whoever runs the tests, in the test's own folder; as root it must be
// told that root is meant.
QString RunAsUser()
{
    const passwd* me = getpwuid(geteuid());
    return QStringLiteral("--user=") + (me ? QString::fromLocal8Bit(me->pw_name) : QStringLiteral("root"));
}

} // namespace

TFakeMariaDb::TFakeMariaDb(const QString& database, const QString& user, const QString& password) : FDatabase(database)
{
    const QString data = FDir.filePath(QStringLiteral("data"));
    // With the normal method root logs in by name without a password, so Client can use -uroot
    // whichever system user runs the tests.
    Run(QStringLiteral("mariadb-install-db"), {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data,
                                               RunAsUser(), QStringLiteral("--auth-root-authentication-method=normal"),
                                               QStringLiteral("--skip-test-db")});
    FPort = FreePort();
    FServer.setProcessChannelMode(QProcess::MergedChannels);
    FServer.setStandardOutputFile(FDir.filePath(QStringLiteral("server.log")));
    // The server is in /usr/sbin, which is not on a normal user's PATH.
    FServer.start(QStringLiteral("/usr/sbin/mariadbd"),
                  {QStringLiteral("--no-defaults"), QStringLiteral("--datadir=") + data, RunAsUser(),
                   QStringLiteral("--socket=") + FDir.filePath(QStringLiteral("sock")), QStringLiteral("--port=%1").arg(FPort),
                   QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--skip-name-resolve"),
                   QStringLiteral("--innodb-buffer-pool-size=16M"), QStringLiteral("--pid-file=") + FDir.filePath(QStringLiteral("pid"))});
    // Tries until the server accepts a connection. If this gives up and throws, the destructor
    // does not run, but FServer's own destructor kills the process.
    const QDeadlineTimer deadline(60000);
    for (;;) {
        try {
            Client({}, QStringLiteral("select 1;"));
            break;
        } catch (const Exception&) {
            if (deadline.hasExpired() || FServer.state() == QProcess::NotRunning)
                throw Exception(QStringLiteral("MariaDB startet ikke"));
            QThread::msleep(100);
        }
    }
    // arg() with three strings fills in all of them in one pass, so a %1 inside the password stays
    // as it is. The bare '%' is no place marker but SQL's any host: user anna becomes 'anna'@'%'.
    Client({}, QStringLiteral("create database %1; create user '%2'@'%' identified by '%3'; grant all on %1.* to '%2'@'%';")
                   .arg(database, user, password));
}

TFakeMariaDb::~TFakeMariaDb() { Stop(); }

void TFakeMariaDb::Stop()
{
    if (FServer.state() == QProcess::NotRunning)
        return;
    // Asks for an orderly shutdown first and kills only after 20 seconds. A second call, as from
    // the destructor after a test's own Stop(), returns above.
    FServer.terminate();
    if (!FServer.waitForFinished(20000)) {
        FServer.kill();
        FServer.waitForFinished(5000);
    }
}

QString TFakeMariaDb::Client(const QStringList& args, const QString& input) const
{
    // --no-defaults has to be the first option for MariaDB's programs to accept it, so args go
    // last.
    return Run(QStringLiteral("mariadb"), QStringList{QStringLiteral("--no-defaults"), QStringLiteral("-uroot"),
                                                      QStringLiteral("--socket=") + FDir.filePath(QStringLiteral("sock")),
                                                      QStringLiteral("--batch"), QStringLiteral("--skip-column-names")} +
                                              args,
               input);
}

QString TFakeMariaDb::Sql(const QString& sql) const
{
    return Client({QStringLiteral("--database=") + FDatabase}, sql);
}
