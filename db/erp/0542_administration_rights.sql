-- Rights of the administration's objects (0540, 0541).

-- Messages: everybody sends, reads and removes their own; the row-level security of the table
-- decides which rows.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p::text[]
  FROM (VALUES ('melding', '{SELECT,INSERT,DELETE}'),
               ('MineAnsattIder()', '{EXECUTE}'),
               ('BrukereLoggetInn()', '{EXECUTE}'),
               ('EndreEgetPassord(text)', '{EXECUTE}')) AS d(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- Users, roles and logins, and the first-run setup: administrators only. The checks the
-- changing functions make run as their owner and are nobody else's to call.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, 'r_OstrelAdministrator', p::text[]
  FROM (VALUES ('vDatabaseRoller', '{SELECT}'),
               ('vLogins', '{SELECT}'),
               ('vDatabaseBrukere', '{SELECT}'),
               ('vRollemedlemmer', '{SELECT}'),
               ('ErAdministrator(text)', '{EXECUTE}'),
               ('KrevAdministrator()', '{EXECUTE}'),
               ('GiDatabasetilgang(text)', '{EXECUTE}'),
               ('FjernDatabasetilgang(text)', '{EXECUTE}'),
               ('OpprettLogin(text, text)', '{EXECUTE}'),
               ('SlettLogin(text)', '{EXECUTE}'),
               ('LeggTilRollemedlem(text, text)', '{EXECUTE}'),
               ('FjernRollemedlem(text, text)', '{EXECUTE}'),
               ('OnlineBrukere()', '{EXECUTE}'),
               ('FullforOppsett(citext, citext)', '{EXECUTE}'),
               ('KontrollerLoginNavn(text)', '{}'),
               ('KontrollerEndreLogin(text)', '{}'),
               ('KontrollerVerifier(text)', '{}'),
               ('KontrollerRollemedlem(text, text)', '{}')) AS d(o, p);
