-- The task queue of the REST service: long-running work that a user starts and a worker of any
-- ostrel-api instance carries out. A task waits ('Venter') until a worker claims it, runs
-- ('Kjører') while its worker holds the lease and renews it, and ends as 'Ferdig', 'Feilet' or
-- 'Avbrutt'. A task whose worker died is claimed again once its lease has run out; the worker
-- writes its work and the end of the task in one transaction, and only while it still holds
-- the task, so a task's work is committed once.
--
-- Users reach their own tasks (an administrator every task) only through the functions; the
-- workers' functions are the service role's.

CREATE TABLE dbo.ApiOppgave (
  Ao_ID text PRIMARY KEY DEFAULT encode(gen_random_bytes(16), 'hex'), -- 128 random bits
  Ao_Art citext NOT NULL CHECK (Ao_Art ~ '^[A-Za-z0-9]{1,40}$'),
  Ao_Foresporsel text NOT NULL,           -- the request model as JSON
  Ao_Eier citext NOT NULL,
  Ao_Status citext NOT NULL DEFAULT 'Venter'
    CHECK (Ao_Status IN ('Venter', 'Kjører', 'Ferdig', 'Feilet', 'Avbrutt')),
  Ao_Fremdrift integer NOT NULL DEFAULT 0 CHECK (Ao_Fremdrift BETWEEN 0 AND 100),
  Ao_Avbryt smallint NOT NULL DEFAULT 0,
  Ao_Vellykket smallint,                  -- 1 done, 0 failed or cancelled, NULL while open
  Ao_Feilmelding text,
  Ao_Resultat text,                       -- the result model as JSON
  Ao_Fil bytea,
  Ao_Filnavn text,
  Ao_Filtype text,
  Ao_Arbeider text,                       -- the worker holding the task
  Ao_LeieTil timestamp,
  Ao_Forsok integer NOT NULL DEFAULT 0,   -- how often a worker has claimed it
  Ao_Opprettet timestamp NOT NULL DEFAULT clock_timestamp()::timestamp,
  Ao_Startet timestamp,
  Ao_Ferdig timestamp,
  Ao_Hentet timestamp                     -- when its owner first fetched the result
);
CREATE INDEX ApiOppgave_Apne ON dbo.ApiOppgave (Ao_Opprettet) WHERE Ao_Status IN ('Venter', 'Kjører');
CREATE INDEX ApiOppgave_Eier ON dbo.ApiOppgave (Ao_Eier) WHERE Ao_Hentet IS NULL;
CREATE INDEX ApiOppgave_Ferdig ON dbo.ApiOppgave (Ao_Ferdig);

CREATE TABLE dbo.ApiOppgaveLogg (
  Aol_ID bigserial PRIMARY KEY,
  Aol_Ao_ID text NOT NULL REFERENCES dbo.ApiOppgave (Ao_ID) ON DELETE CASCADE,
  Aol_Tid timestamp NOT NULL DEFAULT clock_timestamp()::timestamp,
  Aol_Melding text NOT NULL
);
CREATE INDEX ApiOppgaveLogg_Oppgave ON dbo.ApiOppgaveLogg (Aol_Ao_ID, Aol_ID);

-- ---------------------------------------------------------------- the users' side

-- The task of that id and kind when the calling user owns it or is an administrator.
CREATE FUNCTION dbo.ApiOppgaveSynlig(p_ID text, p_Art text) RETURNS boolean
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT EXISTS (SELECT 1 FROM ApiOppgave o
                  WHERE o.Ao_ID = p_ID AND o.Ao_Art = p_Art
                    AND (o.Ao_Eier = GetCurrentUser() OR dbo.ErAdministrator(GetCurrentUser())))
$$;

-- Queues a task of the calling user; NULL when the user already has 100 tasks whose result
-- has not been fetched. Tasks that ended more than a day ago go.
CREATE FUNCTION dbo.ApiOppgaveLegg(p_Art text, p_Foresporsel text) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Eier citext := GetCurrentUser();
  v_ID text;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  DELETE FROM ApiOppgave WHERE Ao_Ferdig < clock_timestamp() - interval '1 day';
  PERFORM pg_advisory_xact_lock(hashtext('ApiOppgave ' || lower(v_Eier)));
  IF (SELECT count(*) FROM ApiOppgave WHERE Ao_Eier = v_Eier AND Ao_Hentet IS NULL) >= 100 THEN
    RETURN NULL;
  END IF;
  INSERT INTO ApiOppgave (Ao_Art, Ao_Foresporsel, Ao_Eier) VALUES (p_Art, coalesce(p_Foresporsel, '{}'), v_Eier)
  RETURNING Ao_ID INTO v_ID;
  RETURN v_ID;
END
$$;

-- The state of a task; no row when the caller may not see it.
CREATE FUNCTION dbo.ApiOppgaveStatus(p_ID text, p_Art text)
RETURNS TABLE (Fremdrift integer, Ferdig boolean, Vellykket smallint, Feilmelding text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN o.Ao_Ferdig IS NOT NULL THEN 100 ELSE o.Ao_Fremdrift END,
         o.Ao_Ferdig IS NOT NULL, o.Ao_Vellykket, o.Ao_Feilmelding
    FROM ApiOppgave o
   WHERE o.Ao_ID = p_ID AND dbo.ApiOppgaveSynlig(p_ID, p_Art)
$$;

CREATE FUNCTION dbo.ApiOppgaveLoggen(p_ID text, p_Art text) RETURNS TABLE (Tid timestamp, Melding text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT l.Aol_Tid, l.Aol_Melding FROM ApiOppgaveLogg l
   WHERE l.Aol_Ao_ID = p_ID AND dbo.ApiOppgaveSynlig(p_ID, p_Art)
   ORDER BY l.Aol_ID
$$;

-- The result of a task: marks it fetched and, when asked and the task has ended, removes it.
-- No row when the caller may not see it; the result only of a task that succeeded.
CREATE FUNCTION dbo.ApiOppgaveResultat(p_ID text, p_Art text, p_Fjern boolean)
RETURNS TABLE (Ferdig boolean, Resultat text, Fil bytea, Filnavn text, Filtype text)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o ApiOppgave;
BEGIN
  IF NOT dbo.ApiOppgaveSynlig(p_ID, p_Art) THEN
    RETURN;
  END IF;
  SELECT * INTO o FROM ApiOppgave WHERE Ao_ID = p_ID FOR UPDATE;
  IF o.Ao_Ferdig IS NOT NULL THEN
    IF p_Fjern THEN
      DELETE FROM ApiOppgave WHERE Ao_ID = p_ID;
    ELSE
      UPDATE ApiOppgave SET Ao_Hentet = coalesce(Ao_Hentet, clock_timestamp()::timestamp) WHERE Ao_ID = p_ID;
    END IF;
  END IF;
  RETURN QUERY SELECT o.Ao_Ferdig IS NOT NULL,
                      CASE WHEN o.Ao_Vellykket = 1 THEN o.Ao_Resultat END,
                      CASE WHEN o.Ao_Vellykket = 1 THEN o.Ao_Fil END,
                      CASE WHEN o.Ao_Vellykket = 1 THEN o.Ao_Filnavn END,
                      CASE WHEN o.Ao_Vellykket = 1 THEN o.Ao_Filtype END;
END
$$;

-- Cancels a task: one still waiting ends at once, a running one is asked to stop between its
-- steps. False once it has ended; NULL when the caller may not see it.
CREATE FUNCTION dbo.ApiOppgaveAvbryt(p_ID text, p_Art text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status citext;
BEGIN
  IF NOT dbo.ApiOppgaveSynlig(p_ID, p_Art) THEN
    RETURN NULL;
  END IF;
  SELECT Ao_Status INTO v_Status FROM ApiOppgave WHERE Ao_ID = p_ID FOR UPDATE;
  IF v_Status = 'Venter' THEN
    UPDATE ApiOppgave SET Ao_Avbryt = 1, Ao_Status = 'Avbrutt', Ao_Vellykket = 0,
                          Ao_Feilmelding = 'Oppgaven ble avbrutt', Ao_Ferdig = clock_timestamp()::timestamp
     WHERE Ao_ID = p_ID;
  ELSIF v_Status = 'Kjører' THEN
    UPDATE ApiOppgave SET Ao_Avbryt = 1 WHERE Ao_ID = p_ID;
  ELSE
    RETURN false;
  END IF;
  RETURN true;
END
$$;

-- ---------------------------------------------------------------- the workers' side

-- Claims the oldest task of the kinds for the worker with a lease: a waiting one, or a running
-- one whose lease has run out. A task cancelled while no worker held it ends as cancelled, and
-- one that three workers have claimed without ending fails, rather than being claimed again.
CREATE FUNCTION dbo.ApiOppgaveTa(p_Arbeider text, p_Arter text[], p_Leie interval)
RETURNS TABLE (ID text, Art citext, Eier citext, Foresporsel text, Forsok integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  o ApiOppgave;
BEGIN
  LOOP
    SELECT * INTO o FROM ApiOppgave t
     WHERE t.Ao_Status IN ('Venter', 'Kjører') AND t.Ao_Art = ANY (p_Arter::citext[])
       AND (t.Ao_Status = 'Venter' OR t.Ao_LeieTil < clock_timestamp())
     ORDER BY t.Ao_Opprettet
     LIMIT 1 FOR UPDATE SKIP LOCKED;
    IF NOT FOUND THEN
      RETURN;
    END IF;
    IF o.Ao_Avbryt = 1 OR o.Ao_Forsok >= 3 THEN
      UPDATE ApiOppgave
         SET Ao_Status = CASE WHEN o.Ao_Avbryt = 1 THEN 'Avbrutt' ELSE 'Feilet' END, Ao_Vellykket = 0,
             Ao_Feilmelding = CASE WHEN o.Ao_Avbryt = 1 THEN 'Oppgaven ble avbrutt'
                                   ELSE 'Oppgaven ble stanset tre ganger før den ble ferdig, og er gitt opp' END,
             Ao_Arbeider = NULL, Ao_LeieTil = NULL, Ao_Ferdig = clock_timestamp()::timestamp
       WHERE Ao_ID = o.Ao_ID;
      CONTINUE;
    END IF;
    -- A new run writes its own log and progress.
    DELETE FROM ApiOppgaveLogg WHERE Aol_Ao_ID = o.Ao_ID;
    UPDATE ApiOppgave
       SET Ao_Status = 'Kjører', Ao_Arbeider = p_Arbeider, Ao_LeieTil = clock_timestamp() + p_Leie,
           Ao_Forsok = Ao_Forsok + 1, Ao_Fremdrift = 0, Ao_Startet = clock_timestamp()::timestamp
     WHERE Ao_ID = o.Ao_ID;
    RETURN QUERY SELECT o.Ao_ID, o.Ao_Art, o.Ao_Eier, o.Ao_Foresporsel, o.Ao_Forsok + 1;
    RETURN;
  END LOOP;
END
$$;

-- Renews the worker's leases of the tasks; answers the tasks it still holds and whether each
-- is asked to stop.
CREATE FUNCTION dbo.ApiOppgaveForny(p_Arbeider text, p_IDer text[], p_Leie interval)
RETURNS TABLE (ID text, Avbryt boolean)
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  UPDATE ApiOppgave SET Ao_LeieTil = clock_timestamp() + p_Leie
   WHERE Ao_ID = ANY (p_IDer) AND Ao_Arbeider = p_Arbeider AND Ao_Status = 'Kjører'
  RETURNING Ao_ID, Ao_Avbryt = 1
$$;

-- The progress (0-100, NULL to keep it) and a log line (NULL for none) of a task the worker
-- holds; false when it no longer holds it.
CREATE FUNCTION dbo.ApiOppgaveFremdrift(p_ID text, p_Arbeider text, p_Prosent integer, p_Melding text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  UPDATE ApiOppgave SET Ao_Fremdrift = coalesce(least(greatest(p_Prosent, 0), 100), Ao_Fremdrift)
   WHERE Ao_ID = p_ID AND Ao_Arbeider = p_Arbeider AND Ao_Status = 'Kjører';
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  IF p_Melding IS NOT NULL THEN
    INSERT INTO ApiOppgaveLogg (Aol_Ao_ID, Aol_Melding) VALUES (p_ID, p_Melding);
  END IF;
  RETURN true;
END
$$;

-- Ends a task the worker holds, in the transaction of its work: with its result, or as
-- cancelled when it was asked to stop. False when the worker no longer holds it: the work
-- must then be rolled back.
CREATE FUNCTION dbo.ApiOppgaveFullfor(p_ID text, p_Arbeider text, p_Resultat text, p_Fil bytea, p_Filnavn text,
                                      p_Filtype text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Avbryt smallint;
BEGIN
  SELECT Ao_Avbryt INTO v_Avbryt FROM ApiOppgave
   WHERE Ao_ID = p_ID AND Ao_Arbeider = p_Arbeider AND Ao_Status = 'Kjører' FOR UPDATE;
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  IF v_Avbryt = 1 THEN
    UPDATE ApiOppgave SET Ao_Status = 'Avbrutt', Ao_Vellykket = 0, Ao_Feilmelding = 'Oppgaven ble avbrutt'
     WHERE Ao_ID = p_ID;
  ELSE
    UPDATE ApiOppgave SET Ao_Status = 'Ferdig', Ao_Vellykket = 1, Ao_Fremdrift = 100, Ao_Resultat = p_Resultat,
                          Ao_Fil = p_Fil, Ao_Filnavn = p_Filnavn, Ao_Filtype = p_Filtype
     WHERE Ao_ID = p_ID;
  END IF;
  UPDATE ApiOppgave SET Ao_Arbeider = NULL, Ao_LeieTil = NULL, Ao_Ferdig = clock_timestamp()::timestamp
   WHERE Ao_ID = p_ID;
  RETURN true;
END
$$;

-- Ends a task the worker holds as failed, with the reason the user is shown.
CREATE FUNCTION dbo.ApiOppgaveFeil(p_ID text, p_Arbeider text, p_Feil text) RETURNS boolean
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  WITH f AS (
    UPDATE ApiOppgave SET Ao_Status = 'Feilet', Ao_Vellykket = 0, Ao_Feilmelding = p_Feil, Ao_Arbeider = NULL,
                          Ao_LeieTil = NULL, Ao_Ferdig = clock_timestamp()::timestamp
     WHERE Ao_ID = p_ID AND Ao_Arbeider = p_Arbeider AND Ao_Status = 'Kjører'
    RETURNING 1)
  SELECT EXISTS (SELECT 1 FROM f)
$$;

-- Gives a task back when its worker stops before the task ends: another worker claims it at
-- once, and this run does not count.
CREATE FUNCTION dbo.ApiOppgaveSlipp(p_ID text, p_Arbeider text) RETURNS boolean
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  WITH s AS (
    UPDATE ApiOppgave SET Ao_Status = 'Venter', Ao_Arbeider = NULL, Ao_LeieTil = NULL, Ao_Forsok = Ao_Forsok - 1
     WHERE Ao_ID = p_ID AND Ao_Arbeider = p_Arbeider AND Ao_Status = 'Kjører'
    RETURNING 1)
  SELECT EXISTS (SELECT 1 FROM s)
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('ApiOppgave', 'r_OstrelAdministrator', '{}'),
  ('ApiOppgaveLogg', 'r_OstrelAdministrator', '{}'),
  ('ApiOppgaveLogg_Aol_ID_seq', 'r_OstrelAdministrator', '{}'),
  ('ApiOppgaveSynlig(text,text)', 'r_OstrelAdministrator', '{}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['ApiOppgaveLegg(text,text)', 'ApiOppgaveStatus(text,text)', 'ApiOppgaveLoggen(text,text)',
                    'ApiOppgaveResultat(text,text,boolean)', 'ApiOppgaveAvbryt(text,text)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, 'r_OstrelApiService', '{EXECUTE}'
  FROM unnest(ARRAY['ApiOppgaveTa(text,text[],interval)', 'ApiOppgaveForny(text,text[],interval)',
                    'ApiOppgaveFremdrift(text,text,integer,text)',
                    'ApiOppgaveFullfor(text,text,text,bytea,text,text)', 'ApiOppgaveFeil(text,text,text)',
                    'ApiOppgaveSlipp(text,text)']) o;
