// ostreldb: creates an ERP database and brings it up to date with the schema files that
// are built into this program; loads the demo data on request. With --till it does the same
// for the database of one till (db/till).
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dbupgrade.h"
#include "core/exception.h"
#include "core/pgconnection.h"
#include "core/programoptions.h"
#include "core/standardlayouts.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QTextStream>

namespace {

// Adds count generated articles to a database that holds the demo data (db/generate), all
// or nothing, and vacuums the tables they went into.
void GenerateArticles(ostrel::db::ConnectionParams params, const QString& database, int count)
{
    QFile file(QStringLiteral(":/db/generate/articles.sql"));
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Finner ikke varegeneratoren i programmet"));
    const QString script = QString::fromUtf8(file.readAll());
    params.database = database;
    const QString connection = QStringLiteral("ostreldb_generate");
    {
        ostrel::db::Open(connection, params);
        TDataSet::Exec(connection, script, {{QStringLiteral("antall"), count}});
        // After a bulk load: the rows' visibility is settled once (the first searches would
        // otherwise write every page they read) and index-only reads can skip the tables.
        TDataSet::Exec(connection, QStringLiteral("VACUUM (ANALYZE) Vare, Produkt, Pris, Varealias, Beholdning"));
        QSqlDatabase::database(connection, false).close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// Gives a new database the standard print forms that the program carries (the invoice kinds
// share the standard invoice form), unless it has print forms already. The forms have no
// links, so each serves every order. The stored reports of the forms' folder print from the
// windows that open them and come with an administrator's first login.
void StoreStandardForms(ostrel::db::ConnectionParams params, const QString& database)
{
    params.database = database;
    const QString connection = QStringLiteral("ostreldb_layouts");
    {
        ostrel::db::Open(connection, params);
        if (TDataSet::SelectValue(connection, QStringLiteral("select count(*) from Formular")).toInt() == 0)
            ostrel::report::StoreStandardLayouts(
                [](const ostrel::report::TStandardLayout& l, bool isForm) {
                    if (!isForm)
                        return QString();
                    const QString name = ostrel::report::IsInvoiceFormType(QString::fromUtf8(l.Code))
                                             ? QStringLiteral(":/src/core/report/layouts/Faktura.orl")
                                             : QStringLiteral(":/src/ostrel/documents/Formular/%1.orl").arg(QString::fromUtf8(l.File));
                    QFile f(name);
                    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
                },
                false, connection);
        QSqlDatabase::database(connection, false).close();
    }
    QSqlDatabase::removeDatabase(connection);
}

// What the till's login (a member of r_OstrelKasse) may do in a till database: read and
// write every table, use every sequence and function of dbo. Granted after every upgrade, so
// objects of new files are covered whoever made them.
const QByteArray kTillGrants = R"(
GRANT USAGE ON SCHEMA dbo TO "r_OstrelKasse";
GRANT SELECT, INSERT, UPDATE, DELETE, TRUNCATE ON ALL TABLES IN SCHEMA dbo TO "r_OstrelKasse";
GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA dbo TO "r_OstrelKasse";
GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA dbo TO "r_OstrelKasse";
)";

// Creates the till database when missing and applies the till schema's new files.
void UpgradeTill(ostrel::db::TDatabaseUpgrade& upgrade, const QString& database, QTextStream& out)
{
    if (!upgrade.Exists(database)) {
        try {
            upgrade.Create(database);
            out << "Opprettet " << database << "\n";
        } catch (const Exception&) {
            if (!upgrade.Exists(database)) // else another run created it at the same moment
                throw;
        }
    }
    const QStringList schema = upgrade.Apply(database, QStringLiteral(":/db/till"), QStringLiteral("till"));
    upgrade.Run(database, kTillGrants);
    out << schema.size() << " skjemafiler lagt inn i kassedatabasen " << database << "\n";
}

// The demo shop's tills (db/demo/2400): their databases, on the shop's own server and named
// after the shop's database, are made and brought up to date as --till does, their settings
// rows given the department and till numbers, and the server written into each till's row
// (Ikk_Server; "(local)" for the local socket of libpq's default).
void CreateDemoTills(ostrel::db::TDatabaseUpgrade& upgrade, const ostrel::db::ConnectionParams& params,
                     const QString& database, QTextStream& out)
{
    ostrel::db::TPgLogin login = ostrel::db::LoginOf(params);
    login.Database = database;
    login.ApplicationName = QStringLiteral("ostreldb");
    ostrel::db::TPgConnection erp;
    erp.Open(login);
    const auto tills = erp.Rows(QStringLiteral(R"(
        select k.Ikk_Database::text, i.Ik_Avdelingsnummer::text, k.Ikk_Kassenummer::text, k.Ikk_Ik_Ku_ID
          from InternkundeKasse k join Internkunde i on i.Ik_Ku_ID = k.Ikk_Ik_Ku_ID
         where k.Ikk_Database like left(current_database(), 40) || '\_kasse%'
         order by 1)"));
    QString server = params.host.isEmpty() ? QStringLiteral("(local)") : params.host;
    if (params.port > 0)
        server += QLatin1Char(':') + QString::number(params.port);
    for (const QVariantList& till : tills) {
        const QString name = till[0].toString();
        UpgradeTill(upgrade, name, out);
        ostrel::db::TPgConnection t;
        login.Database = name;
        t.Open(login);
        t.Exec(QStringLiteral("update Innstillinger set In_AvdNr = $1, In_KasseNr = $2, In_Hoved_Ik_Ku_ID = $3 "
                              "where In_Id = 1"),
               {till[1], till[2], till[3]});
        erp.Exec(QStringLiteral("update InternkundeKasse set Ikk_Server = $1 where Ikk_Database = $2"), {server, name});
    }
}

} // namespace

int main(int argc, char* argv[])
{
    const QCommandLineOption host({QStringLiteral("H"), QStringLiteral("host")}, QStringLiteral("Databaseserver eller socket-mappe."), QStringLiteral("host"));
    const QCommandLineOption port({QStringLiteral("p"), QStringLiteral("port")}, QStringLiteral("Port."), QStringLiteral("port"));
    const QCommandLineOption user({QStringLiteral("U"), QStringLiteral("user")}, QStringLiteral("Brukernavn."), QStringLiteral("user"));
    const QCommandLineOption maintenance(QStringLiteral("maintenance-db"), QStringLiteral("Database for CREATE/DROP (postgres)."), QStringLiteral("db"), QStringLiteral("postgres"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("Last demodata etter skjemaet."));
    const QCommandLineOption recreate(QStringLiteral("recreate"), QStringLiteral("Slett databasen først om den finnes."));
    const QCommandLineOption copyFrom(QStringLiteral("copy-from"), QStringLiteral("Opprett som kopi av denne databasen."), QStringLiteral("template"));
    const QCommandLineOption drop(QStringLiteral("drop"), QStringLiteral("Slett databasen og avslutt."));
    const QCommandLineOption till(QStringLiteral("till"),
                                  QStringLiteral("Databasen er en kasses database: opprett eller oppgrader den med "
                                                 "kasseskjemaet (sammen med --recreate, --copy-from og --drop)."));
    const QCommandLineOption articles(QStringLiteral("articles"),
                                      QStringLiteral("Legg inn så mange genererte varer med priser, EAN og beholdning "
                                                     "(store databaser for ytelsesmåling; med --demo)."),
                                      QStringLiteral("antall"));
    const TProgramUsage usage{
        .Program = QStringLiteral("ostreldb"),
        .Description = QStringLiteral("Oppretter og oppgraderer en Ostrel ERP-database, eller med --till en kasses "
                                       "database. Passord leses fra PGPASSWORD eller passordfilen."),
        .Options = {host, port, user, maintenance, demo, recreate, copyFrom, drop, till, articles},
        .Arguments = {{QStringLiteral("database"), QStringLiteral("Databasens navn.")}}};
    if (const auto exitCode = AnswerHelpOrVersion(argc, argv, usage))
        return *exitCode;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostreldb"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser cli;
    cli.addOptions(usage.Options);
    cli.addPositionalArgument(usage.Arguments.first().first, usage.Arguments.first().second);
    cli.process(app);
    if (cli.positionalArguments().size() != 1) {
        err << "Oppgi navnet på én database.\n";
        return 2;
    }
    const QString database = cli.positionalArguments().first();
    if (cli.isSet(till) && (cli.isSet(demo) || cli.isSet(articles))) {
        err << "--till kan ikke brukes sammen med --demo eller --articles.\n";
        return 2;
    }
    int articleCount = 0;
    if (cli.isSet(articles)) {
        bool ok = false;
        articleCount = cli.value(articles).toInt(&ok);
        if (!ok || articleCount < 1 || articleCount > 9999999 || !cli.isSet(demo)) {
            err << "--articles tar et antall fra 1 til 9999999 og brukes sammen med --demo.\n";
            return 2;
        }
    }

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
        if (cli.isSet(till)) {
            UpgradeTill(upgrade, database, out);
            return 0;
        }
        bool created = false;
        if (!upgrade.Exists(database)) {
            try {
                upgrade.Create(database);
                created = true;
                out << "Opprettet " << database << "\n";
            } catch (const Exception&) {
                // Another run created it at the same moment; its upgrade is waited for below.
                if (!upgrade.Exists(database))
                    throw;
            }
        }
        const QStringList schema = upgrade.Apply(database, QStringLiteral(":/db/erp"), QStringLiteral("erp"));
        out << schema.size() << " skjemafiler lagt inn i " << database << "\n";
        if (created) {
            StoreStandardForms(params, database);
            out << "Standardformularer lagt inn\n";
        }
        if (cli.isSet(demo)) {
            const QStringList data = upgrade.Apply(database, QStringLiteral(":/db/demo"), QStringLiteral("demo"));
            out << data.size() << " demofiler lagt inn\n";
            CreateDemoTills(upgrade, params, database, out);
        }
        if (articleCount > 0) {
            QElapsedTimer clock;
            clock.start();
            GenerateArticles(params, database, articleCount);
            out << articleCount << " genererte varer lagt inn på " << clock.elapsed() / 1000.0 << " s\n";
        }
    } catch (const Exception& e) {
        err << e.Message() << "\n";
        return 1;
    }
    return 0;
}
