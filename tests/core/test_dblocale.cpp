// A new ERP database folds and sorts Norwegian letters whatever locale the server was set up
// with: a throwaway cluster made by initdb under C, as on a machine with no locale set.
#include "core/dataset.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "core/searchenginerules.h"
#include "testdatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <pwd.h>
#include <unistd.h>

namespace {

const QString kPgBin = QStringLiteral("/usr/lib/postgresql/15/bin/");

// A PostgreSQL cluster of the test's own, initialised with --locale=C, reached through a
// socket in its folder. initdb will not run as root: root runs it as the postgres account.
class TCLocaleCluster {
public:
    TCLocaleCluster()
    {
        if (!FDir.isValid())
            throw Exception(QStringLiteral("Ingen midlertidig mappe"));
        if (geteuid() == 0) {
            const passwd* pg = getpwnam("postgres");
            if (!pg || chown(qPrintable(FDir.path()), pg->pw_uid, pg->pw_gid) != 0)
                throw Exception(QStringLiteral("Kan ikke gi mappen til postgres"));
            FSuperuser = QStringLiteral("postgres");
        } else {
            FSuperuser = QString::fromLocal8Bit(getpwuid(geteuid())->pw_name);
        }
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        FPort = probe.serverPort();
        probe.close();
        Run(QStringLiteral("initdb"), {QStringLiteral("-D"), Data(), QStringLiteral("--locale=C"), QStringLiteral("-E"),
                                       QStringLiteral("UTF8"), QStringLiteral("-A"), QStringLiteral("trust"),
                                       QStringLiteral("-U"), FSuperuser, QStringLiteral("--no-sync")});
        Run(QStringLiteral("pg_ctl"),
            {QStringLiteral("-D"), Data(), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("40"),
             QStringLiteral("-l"), FDir.filePath(QStringLiteral("server.log")), QStringLiteral("-o"),
             QStringLiteral("-k %1 -p %2 -c listen_addresses='' -c fsync=off").arg(FDir.path()).arg(FPort),
             QStringLiteral("start")});
        FStarted = true;
    }
    ~TCLocaleCluster()
    {
        if (FStarted) {
            try {
                Run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), Data(), QStringLiteral("-m"), QStringLiteral("immediate"),
                                               QStringLiteral("-t"), QStringLiteral("20"), QStringLiteral("stop")});
            } catch (const Exception&) {
            }
        }
    }

    ostrel::db::ConnectionParams Params(const QString& database) const
    {
        ostrel::db::ConnectionParams p;
        p.host = FDir.path();
        p.port = FPort;
        p.user = FSuperuser;
        p.database = database;
        return p;
    }

private:
    QString Data() const { return FDir.filePath(QStringLiteral("data")); }
    void Run(const QString& tool, const QStringList& args) const
    {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        if (geteuid() == 0)
            p.start(QStringLiteral("runuser"), QStringList{QStringLiteral("-u"), FSuperuser, QStringLiteral("--"), kPgBin + tool} + args);
        else
            p.start(kPgBin + tool, args);
        if (!p.waitForFinished(50000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
            throw Exception(tool + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAll()));
    }

    QTemporaryDir FDir;
    QString FSuperuser;
    int FPort = 0;
    bool FStarted = false;
};

struct TProject {
    QString Code;
    QString Name;
};

// Makes a project register like the ERP's (case-blind text) in database, with the rows.
void MakeProjects(const QString& connection, const QList<TProject>& rows)
{
    TDataSet::Exec(connection, QStringLiteral("create extension if not exists citext; "
                                              "create table Prosjekt (Pkt_id serial primary key, Pkt_Kode citext, Pkt_Navn citext)"));
    for (const TProject& r : rows)
        TDataSet::Exec(connection, QStringLiteral("insert into Prosjekt (Pkt_Kode, Pkt_Navn) values (:k, :n)"),
                       {{QStringLiteral("k"), r.Code}, {QStringLiteral("n"), r.Name}});
}

// The codes a search panel's condition finds for text, in the database's order of names.
QStringList Find(const QString& connection, const QString& text,
                 QString (*condition)(ostrel::search::TSqlBuilder&, const QString&, const QString&, bool))
{
    ostrel::search::TSqlBuilder sql;
    sql.Add(QStringLiteral("select string_agg(Pkt_Kode::text, ',' order by Pkt_Navn) from Prosjekt where ") +
            condition(sql, text, QStringLiteral("Pkt_Kode"), false));
    const QString found = TDataSet::SelectValue(connection, sql.Text(), sql.Values).toString();
    return found.isEmpty() ? QStringList() : found.split(QLatin1Char(','));
}

} // namespace

TEST(DatabaseLocale, ANewDatabaseOnACLocaleServerFoldsAndSortsNorwegianLetters)
{
    TCLocaleCluster cluster;
    const QList<TProject> rows = {{QStringLiteral("HØVIK"), QStringLiteral("Øvre")},
                                  {QStringLiteral("Høvik2"), QStringLiteral("Åsen")},
                                  {QStringLiteral("HAVIK"), QStringLiteral("Ærlig")},
                                  {QStringLiteral("ZETA"), QStringLiteral("zeta")}};

    // What the server gives a database it is not told otherwise: the search finds only the
    // code typed in the same case, so the cluster is really one that does not fold.
    {
        const QString connection = QStringLiteral("plain");
        ostrel::db::Open(QStringLiteral("admin"), cluster.Params(QStringLiteral("postgres")));
        TDataSet::Exec(QStringLiteral("admin"), QStringLiteral("create database plain template template0"));
        RemoveConnection(QStringLiteral("admin"));
        ostrel::db::Open(connection, cluster.Params(QStringLiteral("plain")));
        MakeProjects(connection, rows);
        EXPECT_EQ(Find(connection, QStringLiteral("hø"), &ostrel::search::LikeCondition), QStringList({"Høvik2"}));
        RemoveConnection(connection);
    }

    // The ERP database as ostreldb makes it.
    ostrel::db::TDatabaseUpgrade(cluster.Params(QStringLiteral("postgres"))).Create(QStringLiteral("erp"));
    const QString connection = QStringLiteral("erp");
    ostrel::db::Open(connection, cluster.Params(QStringLiteral("erp")));
    MakeProjects(connection, rows);
    for (const QString& typed : {QStringLiteral("hø"), QStringLiteral("HØ"), QStringLiteral("Hø")}) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(Find(connection, typed, &ostrel::search::LikeCondition), QStringList({"HØVIK", "Høvik2"}));
        EXPECT_EQ(Find(connection, typed, &ostrel::search::LowerLikeCondition), QStringList({"HØVIK", "Høvik2"}));
    }
    EXPECT_EQ(TDataSet::SelectValue(connection, QStringLiteral("select count(*) from Prosjekt where Pkt_Kode = 'høvik'")).toInt(), 1);
    EXPECT_EQ(TDataSet::SelectValue(connection, QStringLiteral("select upper('blåbær og øl')")).toString(), "BLÅBÆR OG ØL");
    // Z before Æ, Ø, Å, in that order, whatever the case.
    EXPECT_EQ(TDataSet::SelectValue(connection, QStringLiteral("select string_agg(Pkt_Navn::text, ',' order by Pkt_Navn) from Prosjekt"))
                  .toString(),
              "zeta,Ærlig,Øvre,Åsen");
    RemoveConnection(connection);
}
