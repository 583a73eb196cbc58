#include "testdatabase.h"
#include "core/dbupgrade.h"
#include "core/dataset.h"
#include "core/exception.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The run's dropper (tests/support/run-databases.sh) drops what the programs are done with:
// a drop makes the server wait for a checkpoint, which on a server busy with every program's
// copies takes many seconds, and no program waits for one. Its folder lists what is to drop,
// a file a name. A program run without it drops at once.
QString DropFolder()
{
    return qEnvironmentVariable("OSTREL_TEST_DROPS");
}

bool HandToDropper(const QString& entry)
{
    const QString folder = DropFolder();
    if (folder.isEmpty())
        return false;
    QFile file(folder + QLatin1Char('/') + entry);
    return file.open(QIODevice::WriteOnly);
}

void DropDatabase(const QString& name)
{
    if (!HandToDropper(QStringLiteral("db.") + name))
        ostrel::db::TDatabaseUpgrade(ostrel::db::FromEnvironment()).Drop(name);
}

} // namespace

namespace {

// A name no database of the program had before: the drop of that one may still be under way,
// and a copy of the name would wait for it (or a copy of a copy take its source's name). The
// server cuts names at 63 bytes, so the stem gives way to the process number and the count.
QString NewDatabaseName(const QString& stem)
{
    static int copies = 0;
    const QString unique = QStringLiteral("_%1_%2").arg(getpid()).arg(++copies);
    QString name = (stem.left(63 - unique.size()) + unique).toLower();
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    return name;
}

QString RunDatabase(const char* variable)
{
    const QString name = qEnvironmentVariable(variable);
    if (name.isEmpty())
        throw Exception(QStringLiteral("%1 er ikke satt; kjør testene med ctest").arg(QLatin1String(variable)));
    return name;
}

} // namespace

TTestDatabase::TTestDatabase(const QString& suffix, const char* sourceVariable)
{
    const QString tmpl = RunDatabase("OSTREL_TEST_TEMPLATE");
    const QString source = RunDatabase(sourceVariable);
    QString base = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    if (!suffix.isEmpty())
        base += QLatin1Char('_') + suffix;
    FName = NewDatabaseName(tmpl + QLatin1Char('_') + base);
    ostrel::db::TDatabaseUpgrade admin(ostrel::db::FromEnvironment());
    admin.Drop(FName); // one a killed program of the same process number left
    admin.Create(FName, source);
}

TTestDatabase::~TTestDatabase()
{
    for (const QString& name : QSqlDatabase::connectionNames()) {
        if (QSqlDatabase::database(name, false).databaseName() == FName)
            QSqlDatabase::removeDatabase(name);
    }
    DropDatabase(FName);
}

ostrel::db::ConnectionParams TTestDatabase::Params() const
{
    auto p = ostrel::db::FromEnvironment();
    p.database = FName;
    return p;
}

QSqlDatabase TTestDatabase::Connection(const QString& connectionName)
{
    if (QSqlDatabase::contains(connectionName))
        return QSqlDatabase::database(connectionName);
    return ostrel::db::Open(connectionName, Params());
}

namespace {

class TDemoEnvironment : public ::testing::Environment {
public:
    static inline TTestDatabase* Database = nullptr;
    void TearDown() override
    {
        delete Database;
        Database = nullptr;
    }
};

} // namespace

QString TDemoDatabase::Name(const std::function<void(const QString&)>& prepare)
{
    if (!TDemoEnvironment::Database) {
        ::testing::AddGlobalTestEnvironment(new TDemoEnvironment);
        TDemoEnvironment::Database = new TTestDatabase(QStringLiteral("demo"), "OSTREL_TEST_DEMO");
        const QString connection = QStringLiteral("demo_prepare");
        TDemoEnvironment::Database->Connection(connection);
        // The demo makes the login that loaded it an employee; the tests log in as that login
        // and give it an employee of their own where they want one.
        TDataSet::Exec(connection, QStringLiteral("update Ansatt set An_Bruker_ID = null where An_ID = 'DEMO'"));
        if (prepare)
            prepare(connection);
        RemoveConnection(connection);
    }
    return TDemoEnvironment::Database->Name();
}

QString CopyTestDatabase(const QString& source)
{
    const QString name = NewDatabaseName(source.left(40));
    ostrel::db::TDatabaseUpgrade admin(ostrel::db::FromEnvironment());
    admin.Drop(name);
    admin.Create(name, source);
    return name;
}

namespace {

// Keeps what a test changes so that it can be put back: of a table with a primary key each
// changed row as it was before its first change (null for a row the test added), in
// ostrel_test_keep.rows; of a table without one the whole table before its first change, in
// the schema ostrel_test_keep (listed in ostrel_test_keep.kept). Putting back rows, not
// whole tables, keeps a test of the demo shop from rewriting thousands of rows (and leaving
// them dead for the next test's scans) for the one order it touched.
const char* const kKeepSql = R"(
create schema ostrel_test_keep;
grant usage on schema ostrel_test_keep to public;
create table ostrel_test_keep.kept (tbl oid primary key, copy text not null);
create table ostrel_test_keep.rows (tbl oid not null, pk jsonb not null, old jsonb, primary key (tbl, pk));
create table ostrel_test_keep.seqs as
  select format('%I.%I', schemaname, sequencename) as seq, coalesce(last_value, start_value) as v,
         last_value is not null as called
  from pg_sequences;
create function ostrel_test_keep.keep() returns trigger language plpgsql security definer
  set search_path = pg_catalog as $$
begin
  perform pg_advisory_xact_lock(TG_RELID::bigint);
  if not exists (select 1 from ostrel_test_keep.kept where tbl = TG_RELID) then
    execute format('create table ostrel_test_keep.%I as table %I.%I', 't' || TG_RELID, TG_TABLE_SCHEMA, TG_TABLE_NAME);
    insert into ostrel_test_keep.kept values (TG_RELID, 't' || TG_RELID);
  end if;
  return null;
end $$;
-- After the row's change, so that a row an insert ... on conflict did not add is not taken
-- for a new one. The first state kept of a key is the one before the test.
create function ostrel_test_keep.keep_row() returns trigger language plpgsql security definer
  set search_path = pg_catalog as $$
declare
  r jsonb;
begin
  if TG_OP <> 'INSERT' then
    r := to_jsonb(OLD);
    insert into ostrel_test_keep.rows
      select TG_RELID, jsonb_object_agg(c, r -> c), r from unnest(TG_ARGV) c
      on conflict do nothing;
  end if;
  if TG_OP <> 'DELETE' then
    r := to_jsonb(NEW);
    insert into ostrel_test_keep.rows
      select TG_RELID, jsonb_object_agg(c, r -> c), null from unnest(TG_ARGV) c
      on conflict do nothing;
  end if;
  return null;
end $$;
create function ostrel_test_keep.keep_all_rows() returns trigger language plpgsql security definer
  set search_path = pg_catalog as $$
begin
  execute format('insert into ostrel_test_keep.rows
                    select $1, (select jsonb_object_agg(c, to_jsonb(t) -> c) from unnest($2) c), to_jsonb(t)
                    from %I.%I t on conflict do nothing', TG_TABLE_SCHEMA, TG_TABLE_NAME)
    using TG_RELID, TG_ARGV;
  return null;
end $$;
do $$
declare r record;
begin
  for r in select c.oid::regclass as t,
                  (select string_agg(quote_literal(a.attname), ', ' order by array_position(i.indkey, a.attnum))
                     from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)
                    where i.indrelid = c.oid and i.indisprimary) as keys
           from pg_class c join pg_namespace n on n.oid = c.relnamespace
           where c.relkind = 'r' and n.nspname not in ('information_schema', 'ostrel_test_keep')
             and n.nspname not like 'pg\_%'
  loop
    if r.keys is null then
      execute format('create trigger ostrel_test_keep before insert or update or delete or truncate on %s '
                     'for each statement execute function ostrel_test_keep.keep()', r.t);
    else
      execute format('create trigger ostrel_test_keep after insert or update or delete on %s '
                     'for each row execute function ostrel_test_keep.keep_row(%s)', r.t, r.keys);
      execute format('create trigger ostrel_test_keep_truncate before truncate on %s '
                     'for each statement execute function ostrel_test_keep.keep_all_rows(%s)', r.t, r.keys);
    end if;
  end loop;
end $$;
)";

const char* const kRestoreSql = R"(
do $$
declare
  r record;
  cols text;
  keys text;
  picked text;
begin
  set local session_replication_role = replica;
  for r in select k.tbl::regclass as t, k.copy from ostrel_test_keep.kept k
           where exists (select 1 from pg_class where oid = k.tbl) loop
    select string_agg(quote_ident(attname), ', ' order by attnum) into cols from pg_attribute
     where attrelid = r.t and attnum > 0 and not attisdropped and attgenerated = '';
    execute format('delete from %s', r.t);
    execute format('insert into %s (%s) overriding system value select %s from ostrel_test_keep.%I', r.t, cols, cols, r.copy);
  end loop;
  for r in select k.copy from ostrel_test_keep.kept k loop
    execute format('drop table ostrel_test_keep.%I', r.copy);
  end loop;
  delete from ostrel_test_keep.kept;
  for r in select distinct k.tbl, k.tbl::regclass as t from ostrel_test_keep.rows k
           where exists (select 1 from pg_class where oid = k.tbl) loop
    select string_agg(quote_ident(a.attname), ', ' order by array_position(i.indkey, a.attnum)),
           string_agg('p.' || quote_ident(a.attname), ', ' order by array_position(i.indkey, a.attnum))
      into keys, picked
      from pg_index i join pg_attribute a on a.attrelid = i.indrelid and a.attnum = any(i.indkey)
     where i.indrelid = r.tbl and i.indisprimary;
    execute format('delete from %1$s where (%2$s) in (select %3$s from ostrel_test_keep.rows k, '
                   'jsonb_populate_record(null::%1$s, k.pk) p where k.tbl = $1)', r.t, keys, picked)
      using r.tbl;
    select string_agg(quote_ident(attname), ', ' order by attnum),
           string_agg('p.' || quote_ident(attname), ', ' order by attnum)
      into cols, picked
      from pg_attribute
     where attrelid = r.tbl and attnum > 0 and not attisdropped and attgenerated = '';
    execute format('insert into %1$s (%2$s) overriding system value select %3$s from ostrel_test_keep.rows k, '
                   'jsonb_populate_record(null::%1$s, k.old) p where k.tbl = $1 and k.old is not null',
                   r.t, cols, picked)
      using r.tbl;
  end loop;
  delete from ostrel_test_keep.rows;
  perform setval(to_regclass(seq), v, called) from ostrel_test_keep.seqs where to_regclass(seq) is not null;
end $$;
)";

} // namespace

void KeepTablesForRestore(const QString& connection)
{
    TDataSet::Exec(connection, QString::fromUtf8(kKeepSql));
}

void RestoreKeptTables(const QString& connection)
{
    TDataSet::Exec(connection, QString::fromUtf8(kRestoreSql));
}

QString CopySharedTestDatabase(const QString& source)
{
    const QString name = CopyTestDatabase(source);
    const QString connection = QStringLiteral("test_keep_tables");
    auto p = ostrel::db::FromEnvironment();
    p.database = name;
    ostrel::db::Open(connection, p);
    KeepTablesForRestore(connection);
    RemoveConnection(connection);
    return name;
}

void DropTestDatabase(const QString& name)
{
    DropDatabase(name);
}

void CreateTestLogin(const QString& name, const QString& password, const QStringList& roles)
{
    const QString connection = QStringLiteral("test_login_role");
    auto p = ostrel::db::FromEnvironment();
    p.database = QStringLiteral("postgres");
    ostrel::db::Open(connection, p);
    try {
        // The statement is made by the server from bound values.
        TDataSet::Exec(connection,
                       TDataSet::SelectValue(connection,
                                             QStringLiteral("select format('create role %I login password %L', "
                                                            ":Navn::text, :Passord::text)"),
                                             {{QStringLiteral("Navn"), name}, {QStringLiteral("Passord"), password}})
                           .toString());
        for (const QString& role : roles)
            TDataSet::Exec(connection, QStringLiteral("grant %1 to %2")
                                           .arg(ostrel::db::QuoteIdent(role), ostrel::db::QuoteIdent(name)));
    } catch (...) {
        RemoveConnection(connection);
        DropTestRoles({name});
        throw;
    }
    RemoveConnection(connection);
}

TPlainUser::TPlainUser(const QStringList& extraRoles)
{
    static int users = 0;
    FName = QStringLiteral("ostrel_plain_%1_%2").arg(RoleTag()).arg(++users);
    FPassword = QString::number(QRandomGenerator::system()->generate64(), 36) +
                QString::number(QRandomGenerator::system()->generate64(), 36);
    CreateTestLogin(FName, FPassword, QStringList{QStringLiteral("r_OstrelUser")} + extraRoles);
}

TPlainUser::~TPlainUser()
{
    try {
        DropTestRoles({FName});
    } catch (...) {
    }
}

ostrel::db::ConnectionParams TPlainUser::Params(const QString& database) const
{
    auto p = ostrel::db::FromEnvironment();
    p.host = QStringLiteral("127.0.0.1");
    p.port = p.port > 0 ? p.port : 5432;
    p.user = FName;
    p.password = FPassword;
    p.database = database;
    return p;
}

QString TPlainUser::TcpServer()
{
    const int port = ostrel::db::FromEnvironment().port;
    return QStringLiteral("127.0.0.1:%1").arg(port > 0 ? port : 5432);
}

QString RoleTag()
{
    static const QString tag =
        QStringLiteral("%1x%2").arg(getpid()).arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return tag;
}

void DropTestRoles(const QStringList& roles)
{
    if (roles.isEmpty())
        return;
    const QString connection = QStringLiteral("test_roles");
    auto p = ostrel::db::FromEnvironment();
    p.database = QStringLiteral("postgres");
    ostrel::db::Open(connection, p);
    for (const QString& role : roles) {
        try {
            TDataSet::Exec(connection, QStringLiteral("drop role if exists ") + ostrel::db::QuoteIdent(role));
        } catch (...) {
            // Objects or grants of the role are still in a database handed to the dropper,
            // which drops the role after it; without the dropper the refusal stands.
            if (!HandToDropper(QStringLiteral("role.") + role)) {
                RemoveConnection(connection);
                throw;
            }
        }
    }
    RemoveConnection(connection);
}

void RemoveConnection(const QString& name)
{
    if (QSqlDatabase::contains(name)) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

std::array<QString, 2> RunAsTwoPlainUsers(const QString& database, const QString& prefix,
                                          const std::function<void(const QString& connection, int i)>& work)
{
    const TPlainUser a, b;
    const TPlainUser* users[] = {&a, &b};
    std::array<QString, 2> failed;
    std::vector<std::thread> clients;
    for (int i = 0; i < 2; ++i)
        clients.emplace_back([&, i] {
            const QString conn = prefix + QString::number(i);
            ostrel::db::Open(conn, users[i]->Params(database));
            try {
                work(conn, i);
            } catch (const Exception& e) {
                failed[i] = e.Message();
            }
            RemoveConnection(conn);
        });
    for (std::thread& t : clients)
        t.join();
    return failed;
}

QString RefusalOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

QVariant MainValue(const QString& sql, const QVariantHash& params)
{
    return TDataSet::SelectValue(ostrel::db::kMainConnection, sql, params);
}
