-- Outbound jobs on the task queue: e-mail, SMS, FTP, shipping bookings, the web shop and the
-- directory service are reached by the REST service, which alone reads their passwords. A
-- desktop program queues the job with its files in one transaction, follows its state and
-- shows its outcome.
--
-- A job reaches its peer once: before its worker contacts the peer it records that it begins
-- ('Sendes'), and as soon as the peer has answered it records the answer ('Sendt' with the
-- peer's reference), each in a statement of its own that is committed at once. The job's marks
-- (sent, booked, uploaded) are written in the task's own transaction after that. A worker that
-- claims a job whose peer already answered only writes the marks; one that finds a job begun
-- without an answer checks the peer, or its own record, before it sends again.

ALTER TABLE dbo.ApiOppgave
  ADD COLUMN Ao_Utsending citext CHECK (Ao_Utsending IN ('Sendes', 'Sendt')),
  ADD COLUMN Ao_Referanse text,                 -- the peer's answer: message id, file name and size, booking number
  ADD COLUMN Ao_Transaksjon xid8 NOT NULL DEFAULT pg_current_xact_id(); -- the transaction that queued it

CREATE TABLE dbo.ApiOppgaveFil (
  Aof_ID bigserial PRIMARY KEY,
  Aof_Ao_ID text NOT NULL REFERENCES dbo.ApiOppgave (Ao_ID) ON DELETE CASCADE,
  Aof_Navn text NOT NULL CHECK (Aof_Navn <> '' AND length(Aof_Navn) <= 255),
  Aof_Data bytea NOT NULL
);
CREATE INDEX ApiOppgaveFil_Oppgave ON dbo.ApiOppgaveFil (Aof_Ao_ID, Aof_ID);

-- Queued tasks wake the workers of every instance at once.
CREATE OR REPLACE FUNCTION dbo.ApiOppgaveLegg(p_Art text, p_Foresporsel text) RETURNS text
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
  PERFORM pg_notify('ostrel_apioppgave', p_Art);
  RETURN v_ID;
END
$$;

-- A file of a job, added by its owner in the transaction that queued it (so no worker can
-- claim the job before all its files are there).
CREATE FUNCTION dbo.ApiOppgaveLeggFil(p_ID text, p_Navn text, p_Data bytea) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM ApiOppgave o
                  WHERE o.Ao_ID = p_ID AND o.Ao_Eier = GetCurrentUser() AND o.Ao_Status = 'Venter'
                    AND o.Ao_Transaksjon = pg_current_xact_id()) THEN
    RAISE EXCEPTION 'Filer legges bare til en oppgave i samme transaksjon som den legges i køen';
  END IF;
  INSERT INTO ApiOppgaveFil (Aof_Ao_ID, Aof_Navn, Aof_Data) VALUES (p_ID, p_Navn, coalesce(p_Data, ''));
END
$$;

-- The state of a task as its window shows it: waiting, running, ended; its last log line.
CREATE FUNCTION dbo.ApiOppgaveTilstand(p_ID text, p_Art text)
RETURNS TABLE (Status text, Fremdrift integer, Vellykket smallint, Feilmelding text, Melding text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Ao_Status::text, CASE WHEN o.Ao_Ferdig IS NOT NULL THEN 100 ELSE o.Ao_Fremdrift END, o.Ao_Vellykket,
         o.Ao_Feilmelding,
         (SELECT l.Aol_Melding FROM ApiOppgaveLogg l WHERE l.Aol_Ao_ID = o.Ao_ID ORDER BY l.Aol_ID DESC LIMIT 1)
    FROM ApiOppgave o
   WHERE o.Ao_ID = p_ID AND dbo.ApiOppgaveSynlig(p_ID, p_Art)
$$;

-- The workers' side: the files of a task the worker holds, in the order they were added.
CREATE FUNCTION dbo.ApiOppgaveFiler(p_ID text, p_Arbeider text) RETURNS TABLE (Navn text, Data bytea)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT f.Aof_Navn, f.Aof_Data
    FROM ApiOppgaveFil f JOIN ApiOppgave o ON o.Ao_ID = f.Aof_Ao_ID
   WHERE f.Aof_Ao_ID = p_ID AND o.Ao_Arbeider = p_Arbeider AND o.Ao_Status = 'Kjører'
   ORDER BY f.Aof_ID
$$;

-- What earlier runs of the task recorded of its peer.
CREATE FUNCTION dbo.ApiOppgaveUtsendt(p_ID text, p_Arbeider text, OUT Utsending text, OUT Referanse text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Ao_Utsending::text, o.Ao_Referanse FROM ApiOppgave o
   WHERE o.Ao_ID = p_ID AND o.Ao_Arbeider = p_Arbeider AND o.Ao_Status = 'Kjører'
$$;

-- Records that the worker begins to contact the peer ('Sendes') or that the peer answered
-- ('Sendt'), with what the worker keeps of the peers' answers (NULL keeps it). False when the
-- worker no longer holds the task: it must then not contact the peer.
CREATE FUNCTION dbo.ApiOppgaveUtsending(p_ID text, p_Arbeider text, p_Utsending text, p_Referanse text) RETURNS boolean
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  WITH u AS (
    UPDATE ApiOppgave SET Ao_Utsending = p_Utsending, Ao_Referanse = coalesce(p_Referanse, Ao_Referanse)
     WHERE Ao_ID = p_ID AND Ao_Arbeider = p_Arbeider AND Ao_Status = 'Kjører' AND Ao_LeieTil >= clock_timestamp()
    RETURNING 1)
  SELECT EXISTS (SELECT 1 FROM u)
$$;

-- The files are not needed once the task has ended.
CREATE FUNCTION dbo.ApiOppgaveFilerFjern() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM ApiOppgaveFil WHERE Aof_Ao_ID = NEW.Ao_ID;
  RETURN NULL;
END
$$;
CREATE TRIGGER ApiOppgave_FilerFjern AFTER UPDATE OF Ao_Ferdig ON dbo.ApiOppgave
  FOR EACH ROW WHEN (OLD.Ao_Ferdig IS NULL AND NEW.Ao_Ferdig IS NOT NULL) EXECUTE FUNCTION dbo.ApiOppgaveFilerFjern();

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('ApiOppgaveFil', 'r_OstrelAdministrator', '{}'),
  ('ApiOppgaveFil_Aof_ID_seq', 'r_OstrelAdministrator', '{}'),
  ('ApiOppgaveFilerFjern()', 'r_OstrelAdministrator', '{}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['ApiOppgaveLeggFil(text,text,bytea)', 'ApiOppgaveTilstand(text,text)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, 'r_OstrelApiService', '{EXECUTE}'
  FROM unnest(ARRAY['ApiOppgaveFiler(text,text)', 'ApiOppgaveUtsendt(text,text)',
                    'ApiOppgaveUtsending(text,text,text,text)']) o;

-- The service reads the passwords of the peers it reaches; no program role reads them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, 'r_OstrelApiService', '{SELECT}'
  FROM unnest(ARRAY['InnstillingerHemmelig', 'EdiServerHemmelig', 'EpostProfilHemmelig',
                    'InternetInnstillingerHemmelig']) o
ON CONFLICT DO NOTHING;

-- A log line keeps the progress: greatest() passes over a NULL, so a NULL percentage is kept
-- apart rather than clamped to 0.
CREATE OR REPLACE FUNCTION dbo.ApiOppgaveFremdrift(p_ID text, p_Arbeider text, p_Prosent integer, p_Melding text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  UPDATE ApiOppgave SET Ao_Fremdrift = CASE WHEN p_Prosent IS NULL THEN Ao_Fremdrift ELSE least(greatest(p_Prosent, 0), 100) END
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

-- Log lines of a task the worker holds, several in one statement (a JSON array of texts).
CREATE FUNCTION dbo.ApiOppgaveLoggLinjer(p_ID text, p_Arbeider text, p_Linjer text) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM ApiOppgave WHERE Ao_ID = p_ID AND Ao_Arbeider = p_Arbeider AND Ao_Status = 'Kjører') THEN
    RETURN false;
  END IF;
  INSERT INTO ApiOppgaveLogg (Aol_Ao_ID, Aol_Melding)
  SELECT p_ID, l.Linje FROM json_array_elements_text(p_Linjer::json) WITH ORDINALITY l(Linje, n) ORDER BY l.n;
  RETURN true;
END
$$;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
VALUES ('ApiOppgaveLoggLinjer(text,text,text)', 'r_OstrelApiService', '{EXECUTE}');
