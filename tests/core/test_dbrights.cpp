// The database rights of the system's roles against their declaration in dbo.DbRettighet
// (db/erp/0400_database_rights.sql), and what a plain user can and cannot do with them.
#include "dbrightsfixture.h"

namespace {

// Printed by the two tests that can fail for want of a row, so that whoever adds an object learns
// from the failure itself where its rights belong.
const char* const kHowToDeclare =
    "Every table, view, sequence and function of schema dbo needs rows in dbo.DbRettighet: add them in the "
    "schema file that creates the object (see the head of db/erp/0400_database_rights.sql).";

// One row that resolves to the object is enough here, whatever role or rights it names. Whether
// the rights agree with the server is settled by EveryRoleHasExactlyTheDeclaredRights, which
// reports an object with no rows only if somebody holds a right on it.
TEST_F(DbRightsTest, EveryObjectOfTheSchemaIsDeclared)
{
    // Objects and rows are matched by oid and not by text, so a row counts only when
    // DbRettighetOid resolves its name. A sequence is let off when Eier_Oid gives it an owning
    // table; a free-standing sequence without a row is listed like a table.
    const QStringList undeclared = Rows(kCheck, QStringLiteral(R"(
select o.Objekt_Art || ' ' || o.Objekt_Sql
  from dbo.DbRettighetObjekter() o
 where not exists (select 1 from dbo.DbRettighet d where o.Objekt_Oid = dbo.DbRettighetOid(d.Dbr_Objekt))
   -- an owned sequence may follow its table
   and not (o.Objekt_Art = 'SEQUENCE' and o.Eier_Oid is not null)
 order by 1)"));
    EXPECT_TRUE(undeclared.isEmpty()) << kHowToDeclare << "\nWithout rows:\n"
                                      << undeclared.join(QLatin1Char('\n')).toStdString();
}

// The other direction of the test above. A row whose name resolves to null equals no object's oid,
// so it declares nothing while it looks as if it did.
TEST_F(DbRightsTest, EveryDeclarationNamesAnObject)
{
    // A function's row carries its argument types, so changing a signature without changing the
    // row makes the old row turn up here, and the new function in the test above.
    const QStringList stray = Rows(kCheck, QStringLiteral("select Dbr_Objekt from dbo.DbRettighet "
                                                          "where dbo.DbRettighetOid(Dbr_Objekt) is null order by 1"));
    EXPECT_TRUE(stray.isEmpty()) << "Rows of dbo.DbRettighet that name no object of schema dbo (a misspelt name, "
                                    "or a function's argument types):\n"
                                 << stray.join(QLatin1Char('\n')).toStdString();
}

// Each managed role holds exactly the declared rights (its own and PUBLIC's), a right declared
// with column exceptions on exactly its other columns, and nothing of what the declaration
// cannot express: TRUNCATE, REFERENCES, TRIGGER or other column rights.
TEST_F(DbRightsTest, EveryRoleHasExactlyTheDeclaredRights)
{
    // Four lists, each empty when all agree. The first asks for effective rights, which include
    // PUBLIC's, hence the match on either name: a role that holds SELECT through PUBLIC alone is
    // right if PUBLIC has the row. A right with column exceptions is granted by column, so
    // has_table_privilege must be false for it, and the third list compares its columns instead.
    // The exceptions are matched on object and right, not on role, so they go for each role
    // declared with that right. The full joins leave null on the side that lacks the right, which
    // picks the wording.
    const QStringList mismatches = Rows(kCheck, QStringLiteral(R"(
with roller(rolle, rollenavn) as (
  values ('r_OstrelUser', 'r_OstrelUser'), ('r_OstrelPersonalController', 'r_OstrelPersonalController'),
         ('r_OstrelAdministrator', 'r_OstrelAdministrator'), ('r_OstrelApiService', 'r_OstrelApiService')),
rettigheter(art, rettighet) as (
  values ('TABLE', 'SELECT'), ('TABLE', 'INSERT'), ('TABLE', 'UPDATE'), ('TABLE', 'DELETE'), ('TABLE', 'TRUNCATE'),
         ('TABLE', 'REFERENCES'), ('TABLE', 'TRIGGER'), ('SEQUENCE', 'USAGE'), ('SEQUENCE', 'SELECT'),
         ('SEQUENCE', 'UPDATE'), ('FUNCTION', 'EXECUTE')),
faktisk as (
  select o.Objekt_Oid, o.Objekt_Art, o.Objekt_Sql, r.rolle, p.rettighet,
         case o.Objekt_Art
           when 'TABLE' then has_table_privilege(r.rollenavn, o.Objekt_Oid, p.rettighet)
           when 'SEQUENCE' then has_sequence_privilege(r.rollenavn, o.Objekt_Oid, p.rettighet)
           else has_function_privilege(r.rollenavn, o.Objekt_Oid, p.rettighet) end as har
    from dbo.DbRettighetObjekter() o
    join rettigheter p on p.art = o.Objekt_Art
    cross join roller r)
select f.rolle || ': ' || f.Objekt_Sql || ' ' || f.rettighet ||
       case when f.har then ' is granted but not declared' else ' is declared but not granted' end
  from faktisk f
 where f.har <> exists (select 1 from dbo.vDbRettighet v
                         where v.Objekt_Oid = f.Objekt_Oid and v.Rettighet = f.rettighet
                           and v.Dbr_Rolle in (f.rolle, 'PUBLIC')
                           and not exists (select 1 from dbo.vDbKolonneRettighet k
                                            where k.Objekt_Oid = v.Objekt_Oid and k.Rettighet = v.Rettighet))
union all
-- PUBLIC, the rights of every role, as the objects' lists hold them (a function without a
-- list may be executed by everybody).
select 'PUBLIC: ' || coalesce(a.Objekt_Sql, d.Objekt_Sql) || ' ' || coalesce(a.rettighet, d.Rettighet) ||
       case when d.Rettighet is null then ' is granted but not declared' else ' is declared but not granted' end
  from (select o.Objekt_Oid, o.Objekt_Sql, x.privilege_type as rettighet
          from dbo.DbRettighetObjekter() o
          left join pg_class c on c.oid = o.Objekt_Oid and o.Objekt_Art <> 'FUNCTION'
          left join pg_proc p on p.oid = o.Objekt_Oid and o.Objekt_Art = 'FUNCTION'
          cross join lateral aclexplode(coalesce(c.relacl, p.proacl, acldefault('f', p.proowner))) x
         where x.grantee = 0) a
  full join (select * from dbo.vDbRettighet where Dbr_Rolle = 'PUBLIC') d
    on d.Objekt_Oid = a.Objekt_Oid and d.Rettighet = a.rettighet
 where a.Objekt_Oid is null or d.Objekt_Oid is null
union all
select coalesce(g.rolle, d.rolle) || ': ' || coalesce(g.oid, d.oid)::regclass || '.' || coalesce(g.kolonne, d.kolonne) || ' ' ||
       coalesce(g.rettighet, d.rettighet) ||
       case when d.oid is null then ' is granted on the column but not declared' else ' is declared but not granted on the column' end
  from (select case when x.grantee = 0 then 'PUBLIC' else pg_get_userbyid(x.grantee)::text end as rolle, c.oid,
               a.attname::text as kolonne, x.privilege_type as rettighet
          from pg_attribute a
          join pg_class c on c.oid = a.attrelid and c.relnamespace = 'dbo'::regnamespace
          cross join lateral aclexplode(a.attacl) x) g
  full join (select v.Dbr_Rolle as rolle, v.Objekt_Oid as oid, k.Kolonne::text as kolonne, v.Rettighet as rettighet
               from dbo.vDbRettighet v
               join dbo.vDbKolonneRettighet k on k.Objekt_Oid = v.Objekt_Oid and k.Rettighet = v.Rettighet) d
    on d.oid = g.oid and d.kolonne = g.kolonne and d.rettighet = g.rettighet and d.rolle = g.rolle
 where g.oid is null or d.oid is null
union all
-- Nobody but the owner and the managed roles holds rights on the schema's objects.
select 'rights of ' || pg_get_userbyid(a.grantee) || ' on ' || o.Objekt_Sql
  from dbo.DbRettighetObjekter() o
  left join pg_class c on c.oid = o.Objekt_Oid and o.Objekt_Art <> 'FUNCTION'
  left join pg_proc p on p.oid = o.Objekt_Oid and o.Objekt_Art = 'FUNCTION'
  cross join lateral aclexplode(coalesce(c.relacl, p.proacl)) a
 where a.grantee <> 0 and a.grantee <> coalesce(c.relowner, p.proowner)
   and pg_get_userbyid(a.grantee) not in (select rollenavn from roller)
order by 1)"));
    // All differences come out in one run, and each line says which side lacks the right: the
    // declaration or the server.
    EXPECT_TRUE(mismatches.isEmpty()) << kHowToDeclare << "\n" << mismatches.join(QLatin1Char('\n')).toStdString();
}

// Three rules that no row of DbRettighet can express: default privileges, rights on the schemas
// themselves, and the settings of functions that run as their owner.
TEST_F(DbRightsTest, TheSchemaGrantsNothingByDefaultAndFunctionsAsOwnerHaveAFixedPath)
{
    // A default privilege would give each new object rights that no row declares. An entry with an
    // empty list grants nothing and is let through.
    EXPECT_EQ(Rows(kCheck, QStringLiteral("select defaclobjtype from pg_default_acl "
                                          "where defaclnamespace = 'dbo'::regnamespace and defaclacl <> '{}'")),
              QStringList());
    // CREATE is refused in public as well as in dbo, because the fixed path of the functions below
    // includes public: an object made there could be found by a function running with its owner's
    // rights. The entry 'public' among the roles is the pseudo-role of everybody; USAGE on dbo is
    // demanded of the four real roles only, which could not reach any object there without it.
    EXPECT_EQ(Rows(kCheck, QStringLiteral(R"(
select r from unnest(array['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator', 'r_OstrelApiService',
                           'public']) r
 where has_schema_privilege(r, 'dbo', 'CREATE') or has_schema_privilege(r, 'public', 'CREATE')
    or (r <> 'public' and not has_schema_privilege(r, 'dbo', 'USAGE')))")),
              QStringList());
    // prosecdef marks the functions that run as their owner. A function without any SET has a null
    // proconfig, which unnests to no rows, so it is listed too. The pattern wants pg_temp last:
    // left out of the path, the temporary schema is searched first for tables, and a session's own
    // temporary table could stand in for the real one.
    EXPECT_EQ(Rows(kCheck, QStringLiteral(R"(
select p.oid::regprocedure from pg_proc p
 where p.pronamespace = 'dbo'::regnamespace and p.prosecdef
   and not exists (select 1 from unnest(p.proconfig) c where c like 'search_path=%pg_temp'))")),
              QStringList())
        << "a function that runs as its owner needs SET search_path = dbo, public, pg_temp";
}

// Refusal gives the SQLSTATE the user's statement failed with, and an empty string when it went
// through, as the tests of allowed statements below rely on.
TEST_F(PlainUserRightsTest, TicketsSettingsCountersLogAndEmployeesAreOutOfReach)
{
    // No rows are prepared for these. PostgreSQL checks the rights on a table or function before
    // it touches a row, so a delete or update on an empty table is refused just the same.
    const char* const refused[] = {
        "select * from dbo.LoginTicket",
        "insert into dbo.LoginTicket (Alt_TokenHash, Alt_Bruker, Alt_Utloper) values ('\\x00', 'postgres', now())",
        "delete from dbo.LoginTicket",
        "select nextval('dbo.loginticket_alt_id_seq')",
        "select dbo.SjekkLoginTicketHash(sha256('x'))",
        "update dbo.Innstillinger set In_ApiUrl = 'https://elsewhere/'",
        "update dbo.LedigID set LI_NesteLedigeID = 1",
        "select * from dbo.feillogg",
        "update dbo.feillogg set Fg_Tekst = ''",
        "delete from dbo.feillogg",
        "update dbo.Ansatt set An_Bruker_ID = current_user",
        "insert into dbo.SysUserTilgang (Sutg_Navn, Sutg_ObjektEier, Sutg_ObjektNavn) values ('r_OstrelUser', 'T', 'x')",
        "select * from dbo.InnstillingerHemmelig",
        "delete from dbo.ApiVareSlettemerke",
        "update dbo.ApiVareSlettemerke set Avs_Bruker = 'en_annen'",
        "truncate dbo.Vare",
        // Stored reports' statements are data that administrators edit.
        "insert into dbo.Rapport (Ra_Navn, Ra_Rapport_Sdac) values ('Egen', 'ostrel-rapport 1')",
        "update dbo.Rapport set Ra_Rapport_Sdac = 'ostrel-rapport 1'",
        "delete from dbo.Rapport",
        "select dbo.SettDbRettigheter()",
        "create table dbo.Egen (x int)",
    };
    // 42501 is insufficient_privilege. The exact code matters: a misspelt table would fail with
    // 42P01 and a misspelt column with 42703, and neither may pass for a refusal.
    for (const char* sql : refused)
        EXPECT_EQ(Refusal(QString::fromUtf8(sql)), QStringLiteral("42501")) << sql;
}

// Order status, stock and the records of who did what: a plain user reads them and changes
// them only through the database's functions; history and log rows only grow, and name the
// user who wrote them.
TEST_F(PlainUserRightsTest, StatusStockAndWhoDidWhatChangeOnlyThroughTheDatabase)
{
    // No write a plain user holds on them.
    const QStringList held = Rows(kCheck, QStringLiteral(R"(
select g.objekt || coalesce('.' || g.kolonne, '') || ' ' || g.rett
  from (values ('Ordre', 'Or_Status', 'UPDATE'), ('OrdreEffektuert', null, 'INSERT'), ('OrdreEffektuert', null, 'UPDATE'),
               ('OrdreEffektuert', null, 'DELETE'), ('Beholdning', null, 'INSERT'), ('Beholdning', null, 'UPDATE'),
               ('Beholdning', null, 'DELETE'), ('Beholdningstransaksjon', null, 'INSERT'),
               ('Beholdningshistorikk', null, 'INSERT'), ('Lagerjustering', null, 'INSERT'),
               ('Lagerjustering', null, 'UPDATE'), ('Lagerjustering', null, 'DELETE'), ('LagerjusteringLinje', null, 'INSERT'),
               ('LagerjusteringLinje', null, 'UPDATE'), ('LagerjusteringLinje', null, 'DELETE'),
               ('OrdreHistorikk', null, 'UPDATE'), ('OrdreHistorikk', null, 'DELETE'), ('DokumentHistorikk', null, 'UPDATE'),
               ('DokumentHistorikk', null, 'DELETE'), ('Varegruppe', 'Vg_NesteVa_Id', 'INSERT'),
               ('Varegruppe', 'Vg_NesteVa_Id', 'UPDATE'), ('OrdreLaas', null, 'INSERT'), ('OrdreLaas', null, 'UPDATE'),
               ('OrdreLaas', null, 'DELETE'), ('feillogg', null, 'UPDATE'), ('feillogg', null, 'DELETE')) g(objekt, kolonne, rett)
 where case when g.kolonne is not null then has_column_privilege('r_OstrelUser', 'dbo.' || g.objekt, lower(g.kolonne), g.rett)
            when g.rett = 'DELETE' then has_table_privilege('r_OstrelUser', 'dbo.' || g.objekt, g.rett)
            else has_any_column_privilege('r_OstrelUser', 'dbo.' || g.objekt, g.rett) end
union all
select f from unnest(array['StartBeholdningstransaksjon(integer,text,integer)', 'OrdreLagerbevegelse(integer,integer)',
                           'LagRestordre(integer)', 'OrdreFakturagebyr(integer)']) f
 where has_function_privilege('r_OstrelUser', 'dbo.' || f, 'EXECUTE'))"));
    // Where the query names a column, that column alone is asked about; its name is lowered
    // because has_column_privilege compares it as stored, while the table name is folded like an
    // identifier. Otherwise INSERT and UPDATE are asked with has_any_column_privilege, so a right
    // on a single column already counts as held. DELETE has no column form and is asked of the
    // table. The functions are named with their argument types, so a changed signature must be
    // changed here too.
    EXPECT_TRUE(held.isEmpty()) << held.join(QLatin1Char('\n')).toStdString();

    // What the guards of the tables refuse beside the rights, and the rights seen from a session.
    TDataSet::Exec(kCheck, QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Status) values (78, 4), (79, 12) "
                                          "on conflict (Or_ID) do update set Or_Status = excluded.Or_Status"));
    // Orders 78 and 79 were put in over kCheck with status 4 and 12, so the statements on them
    // meet a real row: a guard that works row by row has nothing to refuse when no row matches.
    // The loop takes the same code from rights and guards, so a guard has to raise 42501 as well.
    const char* const refused[] = {
        "update dbo.Ordre set Or_Status = 4 where Or_ID = 77",
        "insert into dbo.Ordre (Or_ID, Or_Status) values (80, 4)",
        "delete from dbo.Ordre where Or_ID = 78",
        "delete from dbo.Ordre where Or_ID = 79",
        "update dbo.Ordre set Or_DeresRef = 'ny' where Or_ID = 79",
        "insert into dbo.OrdreEffektuert (Oe_Or_ID, Oe_Bruker) values (77, 'en_annen')",
        "update dbo.Beholdning set Bh_I_Ordre = 0",
        "insert into dbo.Lagerjustering (Lj_Bruker) values ('en_annen')",
        "delete from dbo.OrdreHistorikk",
        "update dbo.Varegruppe set Vg_NesteVa_Id = 1",
        "insert into dbo.OrdreLaas (Olaas_Or_ID, Olaas_Bruker, Olaas_Pid) values (77, 'en_annen', 1)",
        "select dbo.StartBeholdningstransaksjon(1, '77', null)",
    };
    for (const char* sql : refused)
        EXPECT_EQ(Refusal(QString::fromUtf8(sql)), QStringLiteral("42501")) << sql;

    // New history and log rows name the writer, whatever it sent.
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.OrdreHistorikk (Ok_Or_ID, Ok_Type, Ok_Bruker) values (77, 'X', 'en_annen')")),
              QString());
    // The text 'navnet' is the mark by which the row is found again below. The number comes from
    // GetID, as the user may not write the counter itself.
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.feillogg (Fg_ID, Fg_BrukerId, Fg_Tekst) "
                                     "values (dbo.GetID('Fg_ID'), 'en_annen', 'navnet')")),
              QString());
    // Read over kCheck, because the test must see what was stored and the user has no right to
    // read feillogg.
    EXPECT_EQ(TDataSet::SelectValue(kCheck, QStringLiteral("select Ok_Bruker from dbo.OrdreHistorikk where Ok_Or_ID = 77")).toString(),
              user->Name());
    // The log keeps the first 15 characters of the login name: a login of 18 characters is
    // expected without its last three. The history above is compared with the whole name.
    EXPECT_EQ(TDataSet::SelectValue(kCheck, QStringLiteral("select Fg_BrukerId from dbo.feillogg where Fg_Tekst = 'navnet'")).toString(),
              user->Name().left(15));
}

// The counterpart of the refusals: rights drawn too tightly would pass the tests above and stop
// the users' work, so the statements they depend on must go through.
TEST_F(PlainUserRightsTest, TheDailyWorkAndTheWaysInStillWork)
{
    // The counter is read first, and GetID must then hand the user that same number: with 12
    // stored as the next, it returns 12. Nothing may draw an Fg_ID between the two lines, or the
    // comparison fails.
    const int before = TDataSet::SelectValue(kCheck, QStringLiteral("select LI_NesteLedigeID from dbo.LedigID "
                                                                     "where LI_Attributt = 'Fg_ID'")).toInt();
    EXPECT_EQ(TDataSet::SelectValue(kUser, QStringLiteral("select dbo.GetID('Fg_ID')")).toInt(), before);
    // Several of these are the open side of something refused above: an order without a status
    // against one with status 4, reading LedigID against updating it, adding a deletion mark
    // against changing or removing one, and a ticket from LagNyLoginTicket against a row written
    // straight into LoginTicket.
    const char* const allowed[] = {
        "insert into dbo.feillogg (Fg_ID, Fg_BrukerId, Fg_Tekst) values (dbo.GetID('Fg_ID'), 'u', 'feil')",
        "update dbo.Vare set Va_Navn = 'Ny' where Va_ID = 'R-1'",
        "insert into dbo.Ordre (Or_ID) values (77)",
        "select In_ApiUrl from dbo.Innstillinger",
        "select * from dbo.LedigID",
        "select dbo.SjekkLedigID()",
        "insert into dbo.ApiVareSlettemerke (Avs_Va_ID, Avs_Bruker) values ('R-1', 'en_annen')",
        "select dbo.LagNyLoginTicket()",
    };
    for (const char* sql : allowed)
        EXPECT_EQ(Refusal(QString::fromUtf8(sql)), QString()) << sql;
    // A mark records who made it, whatever the writer sent.
    EXPECT_EQ(TDataSet::SelectValue(kCheck, QStringLiteral("select Avs_Bruker from dbo.ApiVareSlettemerke "
                                                           "where Avs_Va_ID = 'R-1'")).toString(),
              user->Name());
}

// The rule behind the lists above, read from the declaration itself: every column it keeps
// from the users (money, numbers, statuses, KIDs, history) refuses the plain user's write. A
// table added later is covered as it lands.
TEST_F(PlainUserRightsTest, NoDeclaredColumnIsWritten)
{
    // The kind decides whether a column is tried below. A null kind matches nothing in that list
    // and the column would be passed over in silence, so it is reported first. A new kind is tried
    // only once it is added to the list.
    const QStringList unclassified = Rows(kCheck, QStringLiteral(
        "select Dbk_Objekt || '.' || Dbk_Kolonne || ' ' || Dbk_Rettighet from dbo.DbKolonneUnntak where Dbk_Art is null"));
    EXPECT_TRUE(unclassified.isEmpty()) << "column exceptions without their kind (Dbk_Art):\n"
                                        << unclassified.join(QLatin1Char('\n')).toStdString();

    // One write per declared column, which the server checks before it looks for a row.
    const QStringList writes = Rows(kCheck, QStringLiteral(R"(
select case k.Dbk_Rettighet
         when 'UPDATE' then format('update %s set %I = %I where false', o.Objekt_Sql, a.attname, a.attname)
         else format('insert into %s (%I) select null where false', o.Objekt_Sql, a.attname) end
  from dbo.DbKolonneUnntak k
  join dbo.DbRettighetObjekter() o on o.Objekt_Oid = dbo.DbRettighetOid(k.Dbk_Objekt)
  join pg_attribute a on a.attrelid = o.Objekt_Oid and a.attname::citext = k.Dbk_Kolonne
 where k.Dbk_Art in ('beløp', 'nummer', 'status', 'KID', 'historikk')
 order by 1)"));
    // The loop below passes on an empty list, so a join that stops matching must fail here. Ten is
    // a floor and not the exact count, so that columns can be added freely.
    EXPECT_GE(writes.size(), 10) << "the declaration's columns were not found";
    // Each statement ends in where false: should the right be there after all, the statement
    // changes nothing, Refusal comes back empty and the column's own statement is shown. An UPDATE
    // exception sets the column to itself, for instance status = status; the others insert null.
    for (const QString& sql : writes)
        EXPECT_EQ(Refusal(sql), QStringLiteral("42501")) << sql.toStdString();

}

// No password of a peer reaches a user's session: the REST service alone reaches the peers,
// and reads their passwords. No user role reads a secrets table (…Hemmelig) or a view over
// one, and no function a user may run returns what it read from one. A table or function
// added later is covered as it lands.
TEST_F(PlainUserRightsTest, NoPasswordReachesAUsersSession)
{
    // Tables are found by the ending of their name, in any case, and partitioned ones are
    // included. A secrets table under another kind of name is not covered by this test.
    const QStringList tables = Rows(kCheck, QStringLiteral(
        "select relname::text from pg_class where relnamespace = 'dbo'::regnamespace and relkind in ('r', 'p') "
        "and relname ~* 'hemmelig$' order by 1"));
    // Without a floor, a changed naming rule would leave all the checks below with nothing to look
    // at, and passing.
    EXPECT_GE(tables.size(), 6) << "the secrets tables were not found";
    // A view reads its tables with its owner's rights by default, so it could show a secret whose
    // table is closed to the user. Views are therefore judged by their definition, where \M ends
    // the word after hemmelig. A right on a single column is enough to be listed.
    const QStringList readable = Rows(kCheck, QStringLiteral(R"(
select c.relname || ' ' || r
  from pg_class c, unnest(array['r_OstrelUser', 'r_OstrelPersonalController']) r
 where c.relnamespace = 'dbo'::regnamespace and c.relkind in ('r', 'p', 'v', 'm')
   and (c.relname ~* 'hemmelig$' or (c.relkind in ('v', 'm') and pg_get_viewdef(c.oid) ~* 'hemmelig\M'))
   and c.relname !~* '^vDbRettighet'
   and has_any_column_privilege(r, c.oid, 'SELECT')
 order by 1)"));
    EXPECT_TRUE(readable.isEmpty()) << "a user role reads secrets:\n" << readable.join(QLatin1Char('\n')).toStdString();
    // The same rule tried from the user's own session, and not only as the catalog tells it.
    for (const QString& table : tables)
        EXPECT_EQ(Refusal(QStringLiteral("select * from dbo.%1").arg(table)), QStringLiteral("42501")) << table.toStdString();

    // Only functions that run as their owner matter: any other meets the table's refusal as the
    // user would. The body is searched for a word ending in hemmelig, and functions returning
    // void, boolean or smallint are let through, since such a result cannot carry a password. A
    // function that returns text and names a secrets table is listed, even if the text is
    // harmless.
    const QStringList handOuts = Rows(kCheck, QStringLiteral(R"(
select p.oid::regprocedure::text
  from pg_proc p
 where p.pronamespace = 'dbo'::regnamespace and p.prosecdef
   and (has_function_privilege('r_OstrelUser', p.oid, 'EXECUTE')
        or has_function_privilege('r_OstrelPersonalController', p.oid, 'EXECUTE'))
   and p.prosrc ~* '\m\w+hemmelig\M'
   and p.prorettype not in ('void'::regtype, 'boolean'::regtype, 'smallint'::regtype)
 order by 1)"));
    EXPECT_TRUE(handOuts.isEmpty()) << "functions that hand a user what they read from a secrets table:\n"
                                    << handOuts.join(QLatin1Char('\n')).toStdString();

    // The service reads the passwords of the peers it reaches.
    for (const char* table : {"InnstillingerHemmelig", "EdiServerHemmelig", "EpostProfilHemmelig", "InternetInnstillingerHemmelig"})
        EXPECT_TRUE(TDataSet::SelectValue(kCheck, QStringLiteral("select has_table_privilege('r_OstrelApiService', :T, 'SELECT')"),
                                          {{QStringLiteral("T"), QStringLiteral("dbo.") + QString::fromLatin1(table)}})
                        .toBool())
            << table;
}

} // namespace
