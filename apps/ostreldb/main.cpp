// ostreldb: creates an ERP database and brings it up to date with the schema files that
// are built into this program; loads the demo data on request.
#include "core/dbupgrade.h"
#include "core/exception.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostreldb"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral(
        "Oppretter og oppgraderer en Ostrel ERP-database. Passord leses fra PGPASSWORD eller passordfilen."));
    cli.addHelpOption();
    const QCommandLineOption host({QStringLiteral("H"), QStringLiteral("host")}, QStringLiteral("Databaseserver eller socket-mappe."), QStringLiteral("host"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("Port."), QStringLiteral("port"));
    const QCommandLineOption user({QStringLiteral("U"), QStringLiteral("user")}, QStringLiteral("Brukernavn."), QStringLiteral("user"));
    const QCommandLineOption maintenance(QStringLiteral("maintenance-db"), QStringLiteral("Database for CREATE/DROP (postgres)."), QStringLiteral("db"), QStringLiteral("postgres"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Last demodata etter skjemaet."));
    const QCommandLineOption recreate(QStringLiteral("recreate"), QStringLiteral("Slett databasen først om den finnes."));
    const QCommandLineOption copyFrom(QStringLiteral("copy-from"), QStringLiteral("Opprett som kopi av denne databasen."), QStringLiteral("template"));
    const QCommandLineOption drop(QStringLiteral("drop"), QStringLiteral("Slett databasen og avslutt."));
    cli.addOptions({host, port, user, maintenance, demo, recreate, copyFrom, drop});
    cli.addPositionalArgument(QStringLiteral("database"), QStringLiteral("Databasens navn."));
    cli.process(app);
    if (cli.positionalArguments().size() != 1) {
        err << "Oppgi navnet på én database.\n";
        return 2;
    }
    const QString database = cli.positionalArguments().first();

    ostrel::db::ConnectionParams params = ostrel::db::FromEnvironment();
    if (cli.isSet(host))
        params.host = cli.value(host);
    if (cli.isSet(port))
        params.port = cli.value(port).toInt();
    if (cli.isSet(user))
        params.user = cli.value(user);
    params.database = cli.value(maintenance);

    try {
        ostrel::db::TDatabaseUpgrade upgrade(params);
        upgrade.SetProgress([&out](const QString& file) { out << "  " << file << "\n" << Qt::flush; });
        if (cli.isSet(drop)) {
            upgrade.Drop(database);
            out << "Slettet " << database << "\n";
            return 0;
        }
        if (cli.isSet(recreate))
            upgrade.Drop(database);
        if (cli.isSet(copyFrom)) {
            upgrade.Create(database, cli.value(copyFrom));
            out << "Opprettet " << database << " som kopi av " << cli.value(copyFrom) << "\n";
            return 0;
        }
        if (!upgrade.Exists(database)) {
            try {
                upgrade.Create(database);
                out << "Opprettet " << database << "\n";
            } catch (const Exception&) {
                // Another run created it at the same moment; its upgrade is waited for below.
                if (!upgrade.Exists(database))
                    throw;
            }
        }
        const QStringList schema = upgrade.Apply(database, QStringLiteral(":/db/erp"), QStringLiteral("erp"));
        out << schema.size() << " skjemafiler lagt inn i " << database << "\n";
        if (cli.isSet(demo)) {
            const QStringList data = upgrade.Apply(database, QStringLiteral(":/db/demo"), QStringLiteral("demo"));
            out << data.size() << " demofiler lagt inn\n";
        }
    } catch (const Exception& e) {
        err << e.Message() << "\n";
        return 1;
    }
    return 0;
}
