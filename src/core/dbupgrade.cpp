#include "core/dbupgrade.h"
#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <libpq-fe.h>

namespace ostrel::db {

namespace {

QByteArray conninfoValue(const QString& v)
{
    QByteArray b = v.toUtf8();
    b.replace("\\", "\\\\");
    b.replace("'", "\\'");
    return "'" + b + "'";
}

// A new ERP database brings its own locale rather than the server's, which may well be C
// (initdb on a machine with no locale set): under C, lower(), citext and ILIKE leave æ, ø, å
// as they are, so searches for Norwegian words would be case-sensitive, and sorting would put
// å before æ. ICU's Norwegian collation orders and folds as users expect; C.UTF-8, which
// every Debian has, gives the C library's functions a UTF-8 character set.
const QByteArray kNewDatabaseLocale =
    " TEMPLATE template0 ENCODING 'UTF8' LOCALE 'C.UTF-8' LOCALE_PROVIDER icu ICU_LOCALE 'nb-NO'";

} // namespace

QByteArray ConnInfo(const ConnectionParams& params, const QString& database, const QString& applicationName)
{
    QByteArray info;
    auto add = [&info](const char* key, const QString& value) {
        if (!value.isEmpty())
            info += QByteArray(key) + "=" + conninfoValue(value) + " ";
    };
    add("host", params.host);
    if (params.port > 0)
        add("port", QString::number(params.port));
    add("user", params.user);
    add("password", params.password);
    add("dbname", database.isEmpty() ? QStringLiteral("postgres") : database);
    add("application_name", applicationName);
    return info;
}

class TDatabaseUpgrade::Connection {
public:
    explicit Connection(const QByteArray& conninfo) : FConn(PQconnectdb(conninfo.constData()))
    {
        try {
            if (PQstatus(FConn) != CONNECTION_OK)
                throw Exception(QStringLiteral("Kan ikke koble til databasen: ") +
                                QString::fromUtf8(PQerrorMessage(FConn)).trimmed());
            PQsetClientEncoding(FConn, "UTF8");
            Exec("SET client_min_messages = warning; SET search_path = dbo, public");
        } catch (...) {
            PQfinish(FConn); // a constructor that throws runs no destructor
            throw;
        }
    }
    ~Connection() { PQfinish(FConn); }

    // Runs text that may hold many statements; throws with the server's message.
    void Exec(const QByteArray& sql)
    {
        PGresult* r = PQexec(FConn, sql.constData());
        const auto status = PQresultStatus(r);
        const QString error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
        PQclear(r);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY)
            throw Exception(error);
    }

    QStringList Column(const QByteArray& sql, const QList<QByteArray>& params = {})
    {
        std::vector<const char*> values;
        for (const auto& p : params)
            values.push_back(p.constData());
        PGresult* r = PQexecParams(FConn, sql.constData(), int(values.size()), nullptr, values.data(), nullptr,
                                   nullptr, 0);
        if (PQresultStatus(r) != PGRES_TUPLES_OK && PQresultStatus(r) != PGRES_COMMAND_OK) {
            const QString error = QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
            PQclear(r);
            throw Exception(error);
        }
        QStringList out;
        for (int i = 0; i < PQntuples(r); ++i)
            out << QString::fromUtf8(PQgetvalue(r, i, 0));
        PQclear(r);
        return out;
    }

private:
    PGconn* FConn;
};

TDatabaseUpgrade::TDatabaseUpgrade(ConnectionParams params) : FParams(std::move(params)) {}
TDatabaseUpgrade::~TDatabaseUpgrade() = default;

std::unique_ptr<TDatabaseUpgrade::Connection> TDatabaseUpgrade::Connect(const QString& database)
{
    return std::make_unique<Connection>(ConnInfo(FParams, database, QStringLiteral("ostreldb")));
}

bool TDatabaseUpgrade::Exists(const QString& database)
{
    auto c = Connect(FParams.database);
    return !c->Column("SELECT 1 FROM pg_database WHERE datname = $1", {database.toUtf8()}).isEmpty();
}

void TDatabaseUpgrade::Create(const QString& database, const QString& templateDatabase)
{
    auto c = Connect(FParams.database);
    QByteArray sql = "CREATE DATABASE " + QuoteIdent(database).toUtf8();
    if (!templateDatabase.isEmpty())
        sql += " TEMPLATE " + QuoteIdent(templateDatabase).toUtf8();
    else
        sql += kNewDatabaseLocale;
    c->Exec(sql);
    if (!templateDatabase.isEmpty()) {
        // Settings per database are not copied with the template.
        c->Exec("ALTER DATABASE " + QuoteIdent(database).toUtf8() + " SET search_path = dbo, public");
    }
}

void TDatabaseUpgrade::Run(const QString& database, const QByteArray& script)
{
    Connect(database)->Exec(script);
}

void TDatabaseUpgrade::Drop(const QString& database)
{
    auto c = Connect(FParams.database);
    c->Exec("DROP DATABASE IF EXISTS " + QuoteIdent(database).toUtf8() + " WITH (FORCE)");
}

QStringList TDatabaseUpgrade::Applied(const QString& database, const QString& kind)
{
    auto c = Connect(database);
    if (c->Column("SELECT to_regclass('public.ostreldb_applied')::text").value(0).isEmpty())
        return {};
    return c->Column("SELECT filename FROM public.ostreldb_applied WHERE kind = $1 ORDER BY filename",
                     {kind.toUtf8()});
}

namespace {

// What the declared rights are applied from: the objects of schema dbo with their owners and
// rights, their columns with the columns' rights (a right declared on some columns covers a
// column added later), the programs' roles and the declaration itself, as one digest.
const QByteArray kRightsInputs = R"(
SELECT md5(concat_ws('|',
  (SELECT string_agg(c.oid::text || ':' || c.relowner::text || ':' || coalesce(c.relacl::text, ''), ',' ORDER BY c.oid)
     FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'dbo'),
  (SELECT md5(string_agg(a.attrelid::text || ':' || a.attname || ':' || coalesce(a.attacl::text, ''), ','
                         ORDER BY a.attrelid, a.attnum))
     FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace
    WHERE n.nspname = 'dbo' AND a.attnum > 0 AND NOT a.attisdropped),
  (SELECT string_agg(p.oid::text || ':' || p.proowner::text || ':' || coalesce(p.proacl::text, ''), ',' ORDER BY p.oid)
     FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE n.nspname = 'dbo'),
  (SELECT string_agg(oid::text || ':' || rolname, ',' ORDER BY oid) FROM pg_roles WHERE rolname LIKE 'r\_Ostrel%'),
  CASE WHEN to_regclass('dbo.dbrettighet') IS NOT NULL
       THEN md5(query_to_xml('SELECT * FROM dbo.DbRettighet ORDER BY 1, 2', false, false, '')::text) END,
  CASE WHEN to_regclass('dbo.dbkolonneunntak') IS NOT NULL
       THEN md5(query_to_xml('SELECT * FROM dbo.DbKolonneUnntak ORDER BY 1, 2, 3', false, false, '')::text) END))
)";

} // namespace

QStringList TDatabaseUpgrade::Apply(const QString& database, const QString& folder, const QString& kind)
{
    auto c = Connect(database);
    // One upgrade of a database at a time: a second run waits here for the first and then
    // finds its files applied. The lock goes with the connection.
    if (c->Column("SELECT pg_try_advisory_lock(hashtext('ostreldb'))").value(0) != QLatin1String("t")) {
        if (FProgress)
            FProgress(QStringLiteral("Venter på at en annen oppgradering av %1 blir ferdig").arg(database));
        c->Exec("SELECT pg_advisory_lock(hashtext('ostreldb'))");
    }
    c->Exec(R"(CREATE TABLE IF NOT EXISTS public.ostreldb_applied (
                 kind text NOT NULL,
                 filename text NOT NULL,
                 applied_at timestamptz NOT NULL DEFAULT now(),
                 PRIMARY KEY (kind, filename)))");
    const QStringList done =
        c->Column("SELECT filename FROM public.ostreldb_applied WHERE kind = $1", {kind.toUtf8()});
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList applied;
    for (const QString& name : files) {
        if (done.contains(name))
            continue;
        QFile f(QDir(folder).filePath(name));
        if (!f.open(QIODevice::ReadOnly))
            throw Exception(QStringLiteral("Kan ikke lese %1").arg(f.fileName()));
        if (FProgress)
            FProgress(name);
        c->Exec("BEGIN");
        try {
            const QString before = c->Column(kRightsInputs).value(0);
            c->Exec(f.readAll());
            // The declared database rights are applied after every file, so an object a
            // file adds has exactly its declared rights when the file is recorded. A file
            // that left the objects, their rights and the declaration as they were (rows of
            // demo data) has nothing to apply: the rights are as the last file left them.
            if (c->Column(kRightsInputs).value(0) != before)
                c->Exec(R"(DO $$ BEGIN
                             IF to_regprocedure('dbo.settdbrettigheter()') IS NOT NULL THEN
                               PERFORM dbo.SettDbRettigheter();
                             END IF;
                           END $$)");
            c->Column("INSERT INTO public.ostreldb_applied (kind, filename) VALUES ($1, $2)",
                      {kind.toUtf8(), name.toUtf8()});
            c->Exec("COMMIT");
        } catch (const Exception& e) {
            c->Exec("ROLLBACK");
            throw Exception(QStringLiteral("%1: %2").arg(name, e.Message()));
        }
        applied << name;
    }
    return applied;
}

} // namespace ostrel::db
