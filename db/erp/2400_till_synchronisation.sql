-- What the synchronisation with the tills' databases needs of the ERP database.
--
-- Connecting to a till: InternkundeKasse holds the till's server, database and login
-- (Ikk_Server, Ikk_Database, Ikk_Brukernavn; Ikk_AutentiseringType 1 = trusted login, that is a
-- connection without a password: peer, GSSAPI or the password file decide). The port is
-- written in Ikk_Server after the host as users write servers elsewhere ("kasse11:5433",
-- "10.0.0.5,5433", "[::1]:5433"); without one the server's standard port is used. Ikk_Provider
-- has no meaning for these databases and is ignored. Ikk_ServerSertifikat 1 says the till's
-- server has a certificate: the connection is then encrypted and the certificate verified.
ALTER TABLE InternkundeKasse
  ADD COLUMN IF NOT EXISTS Ikk_ServerSertifikat smallint NOT NULL DEFAULT 0 CHECK (Ikk_ServerSertifikat IN (0, 1)),
  ADD COLUMN IF NOT EXISTS Ikk_SistHentetOppgjor timestamp,
  ADD COLUMN IF NOT EXISTS Ikk_AntIkkeOppgjorteSalg integer;

ALTER TABLE Innstillinger ADD COLUMN IF NOT EXISTS In_DagligJobbFlagg smallint;

-- The till's password (InternkundeKasseHemmelig) is read by no role with a SELECT:
-- administrators set it through InternkundeKasseSettPassord, and it is handed out for one
-- connection at a time by KassePassord, which records every hand-out. As with every other
-- peer's password, none reaches a plain user's session: KassePassord is the REST service's
-- (whose workers synchronise the tills they take from the task queue) and the
-- administrators'. A plain user's synchronisation reaches a till with the trusted login
-- (Ikk_AutentiseringType 1: the password file of the user's account, or GSSAPI).
UPDATE dbo.DbRettighet SET Dbr_Rettigheter = '{}'
 WHERE Dbr_Objekt = 'InternkundeKasseHemmelig';

-- Who was handed which till's password, and when (never the password itself).
CREATE TABLE dbo.KassePassordUtlevering (
  Kpu_Id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Kpu_Tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  Kpu_Bruker citext NOT NULL,
  Kpu_Sesjon integer NOT NULL,
  Kpu_Klient inet,
  Kpu_Ik_Ku_ID integer NOT NULL,
  Kpu_Kassenummer citext NOT NULL
);
CREATE INDEX KassePassordUtlevering_Kasse ON dbo.KassePassordUtlevering (Kpu_Ik_Ku_ID, Kpu_Kassenummer);

-- The password of one till, for the one connection the caller is about to open to it; null
-- when the till has none. The hand-out is recorded with the user, the session and the client.
CREATE FUNCTION dbo.KassePassord(p_Ik_Ku_ID integer, p_Kassenummer text) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Passord text;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM dbo.InternkundeKasse k
                  WHERE k.Ikk_Ik_Ku_ID = p_Ik_Ku_ID AND k.Ikk_Kassenummer = trim(p_Kassenummer)::citext) THEN
    RAISE EXCEPTION 'Kasse % finnes ikke i avdelingen.', trim(p_Kassenummer);
  END IF;
  SELECT h.Ikk_Passord INTO v_Passord FROM dbo.InternkundeKasseHemmelig h
   WHERE h.Ikkh_Ik_Ku_ID = p_Ik_Ku_ID AND h.Ikkh_Kassenummer = trim(p_Kassenummer)::citext;
  INSERT INTO dbo.KassePassordUtlevering (Kpu_Bruker, Kpu_Sesjon, Kpu_Klient, Kpu_Ik_Ku_ID, Kpu_Kassenummer)
  VALUES (dbo.GetCurrentUser(), pg_backend_pid(), inet_client_addr(), p_Ik_Ku_ID, trim(p_Kassenummer));
  RETURN v_Passord;
END
$$;

-- The fetch of one till holds this lock in its ERP transaction: a second engine that tries
-- the same till at the same time is told so and skips it. True when the lock was had.
CREATE FUNCTION dbo.LaasKasseHenting(p_Ik_Ku_ID integer, p_Kassenummer text) RETURNS boolean
LANGUAGE sql VOLATILE SET search_path = dbo, public, pg_temp AS $$
  SELECT pg_try_advisory_xact_lock(
           hashtextextended('Kassehenting:' || p_Ik_Ku_ID::text || ':' || lower(trim(p_Kassenummer)), 0))
$$;

-- The daily-job flag coordinates the scheduled synchronisation with the nightly database
-- job: 0 run started, 1 fetch done, 2 nightly job done (written by that job), 3 send done.
-- Set only through SettDagligJobbFlagg, which gives the value it replaced.
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art) VALUES
  ('Innstillinger', 'UPDATE', 'In_DagligJobbFlagg', 'status');

CREATE FUNCTION dbo.SettDagligJobbFlagg(p_Verdi integer) RETURNS integer
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Gammel integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Verdi IS NULL OR p_Verdi NOT BETWEEN 0 AND 3 THEN
    RAISE EXCEPTION 'Neste steg i synkron kjøring må være 0, 1, 2 eller 3.';
  END IF;
  SELECT In_DagligJobbFlagg INTO v_Gammel FROM dbo.Innstillinger FOR UPDATE;
  UPDATE dbo.Innstillinger SET In_DagligJobbFlagg = p_Verdi;
  RETURN v_Gammel;
END
$$;

-- A scheduled synchronisation runs once for its date and time: the first engine to claim
-- the planned moment runs it, any other (or the same one at its next tick) finds it taken.
CREATE TABLE dbo.PosSynkPlanlagtKjoring (
  Pspk_Planlagt timestamp PRIMARY KEY,
  Pspk_Startet timestamp NOT NULL DEFAULT localtimestamp,
  Pspk_Bruker citext NOT NULL
);

-- True when the caller now holds the scheduled run of that date and time.
CREATE FUNCTION dbo.KrevPlanlagtSynk(p_Planlagt timestamp) RETURNS boolean
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Rader integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  INSERT INTO dbo.PosSynkPlanlagtKjoring (Pspk_Planlagt, Pspk_Bruker)
  VALUES (date_trunc('minute', p_Planlagt), dbo.GetCurrentUser())
  ON CONFLICT (Pspk_Planlagt) DO NOTHING;
  GET DIAGNOSTICS v_Rader = ROW_COUNT;
  RETURN v_Rader = 1;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('KassePassordUtlevering', 'r_OstrelAdministrator', '{SELECT}'),
  ('KassePassordUtlevering_Kpu_Id_seq', 'r_OstrelAdministrator', '{}'),
  ('PosSynkPlanlagtKjoring', 'r_OstrelUser', '{SELECT}'),
  ('PosSynkPlanlagtKjoring', 'r_OstrelPersonalController', '{SELECT}'),
  ('PosSynkPlanlagtKjoring', 'r_OstrelAdministrator', '{SELECT}'),
  ('KassePassord(integer,text)', 'r_OstrelAdministrator', '{EXECUTE}'),
  ('KassePassord(integer,text)', 'r_OstrelApiService', '{EXECUTE}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['LaasKasseHenting(integer,text)', 'SettDagligJobbFlagg(integer)',
                    'KrevPlanlagtSynk(timestamp without time zone)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
