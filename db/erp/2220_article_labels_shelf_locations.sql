-- Article labels and the shelf locations of articles.

-- ---------------------------------------------------------------------------------------
-- Labels to print: one row per label copy, per user. A label layout reads the rows of the
-- user who prints; rows are written and cleared only through the two functions below, which
-- act on the caller's own rows (and remove anybody's rows older than three days).
CREATE TABLE VareEtikett (
  Vet_User citext NOT NULL,
  Vet_Va_Id citext NOT NULL,
  Vet_Va_Pris numeric,
  Vet_Dato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX VareEtikett_User ON VareEtikett (Vet_User);

ALTER TABLE VareEtikett ENABLE ROW LEVEL SECURITY;
CREATE POLICY VareEtikett_Egne ON VareEtikett FOR SELECT USING (Vet_User = dbo.GetCurrentUser());

-- Removes the caller's rows and every row older than three days.
CREATE FUNCTION dbo.VareEtikettTom() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  DELETE FROM VareEtikett WHERE Vet_User = dbo.GetCurrentUser() OR Vet_Dato < localtimestamp - interval '3 days';
END
$$;

-- Replaces the caller's rows by the labels given: per article its price (null: the article's
-- own) and its number of copies (at least one). Returns the number of rows written.
CREATE FUNCTION dbo.VareEtikettSkriv(p_Va_Id citext[], p_Pris numeric[], p_Antall integer[]) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(array_length(p_Va_Id, 1), 0) <> coalesce(array_length(p_Pris, 1), 0)
     OR coalesce(array_length(p_Va_Id, 1), 0) <> coalesce(array_length(p_Antall, 1), 0) THEN
    RAISE EXCEPTION 'Etikettlisten er ufullstendig';
  END IF;
  PERFORM dbo.VareEtikettTom();
  INSERT INTO VareEtikett (Vet_User, Vet_Va_Id, Vet_Va_Pris, Vet_Dato)
  SELECT dbo.GetCurrentUser(), l.Va, round(l.Pris, 2), localtimestamp
    FROM unnest(p_Va_Id, p_Pris, p_Antall) WITH ORDINALITY AS l(Va, Pris, Antall, Nr)
    CROSS JOIN LATERAL generate_series(1, greatest(coalesce(l.Antall, 1), 1)) g
   WHERE trim(coalesce(l.Va, '')) <> ''
   ORDER BY l.Nr, g;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p::text[]
  FROM (VALUES ('VareEtikett', '{SELECT}'), ('VareEtikettTom()', '{EXECUTE}'),
               ('VareEtikettSkriv(citext[], numeric[], integer[])', '{EXECUTE}')) d(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- ---------------------------------------------------------------------------------------
-- Shelf locations: an optional sort order of a shelf (null: none), and the history of
-- articles placed on and taken off shelves, written by the database with user and time.
ALTER TABLE Reoler ADD COLUMN IF NOT EXISTS Re_Sortering integer;

CREATE TABLE VareReolEndring (
  Vre_ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Vre_Ro_ID citext NOT NULL,
  Vre_Ro_Ik_Ku_Id integer NOT NULL,
  Vre_Va_ID citext NOT NULL,
  Vre_Handling smallint NOT NULL CHECK (Vre_Handling IN (0, 1)), -- 0 placed, 1 removed
  Vre_Bruker citext NOT NULL,
  Vre_UpdDato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX VareReolEndring_Va ON VareReolEndring (Vre_Va_ID, Vre_Ro_Ik_Ku_Id, Vre_Ro_ID);

-- A change of the department's number alone (a customer-number change) moves no article.
CREATE FUNCTION dbo.VareReolEndringLogg() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP = 'UPDATE' AND (OLD.Vr_Ro_ID, OLD.Vr_Va_ID) IS NOT DISTINCT FROM (NEW.Vr_Ro_ID, NEW.Vr_Va_ID) THEN
    RETURN NULL;
  END IF;
  -- A removal (1) of the old placement, an assignment (0) of the new one.
  IF TG_OP <> 'INSERT' THEN
    INSERT INTO VareReolEndring (Vre_Ro_ID, Vre_Ro_Ik_Ku_Id, Vre_Va_ID, Vre_Handling, Vre_Bruker)
    VALUES (OLD.Vr_Ro_ID, OLD.Vr_Ro_Ik_Ku_Id, OLD.Vr_Va_ID, 1, dbo.GetCurrentUser());
  END IF;
  IF TG_OP <> 'DELETE' THEN
    INSERT INTO VareReolEndring (Vre_Ro_ID, Vre_Ro_Ik_Ku_Id, Vre_Va_ID, Vre_Handling, Vre_Bruker)
    VALUES (NEW.Vr_Ro_ID, NEW.Vr_Ro_Ik_Ku_Id, NEW.Vr_Va_ID, 0, dbo.GetCurrentUser());
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER VareReol_Endring AFTER INSERT OR UPDATE OR DELETE ON VareReol
  FOR EACH ROW EXECUTE FUNCTION dbo.VareReolEndringLogg();

-- The history follows its department when the department's number changes.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('varereolendring', 'vre_ro_ik_ku_id', 'avdeling', 'reoler');

-- Places the articles on the shelf of the department, those already on it skipped; nothing
-- when the department has no such shelf. Returns the number of articles placed.
CREATE FUNCTION dbo.VareReolKoble(p_Ro_ID citext, p_Ik_Ku_ID integer, p_Va_Ids citext[]) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ro citext := trim(p_Ro_ID);
  v_Antall integer;
BEGIN
  INSERT INTO VareReol (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID)
  SELECT r.Ro_ID, r.Ro_Ik_Ku_ID, v.Va
    FROM Reoler r
    CROSS JOIN (SELECT DISTINCT trim(x)::citext AS Va FROM unnest(p_Va_Ids) x WHERE trim(coalesce(x, '')) <> '') v
   WHERE r.Ro_ID = v_Ro AND r.Ro_Ik_Ku_ID = p_Ik_Ku_ID
   ORDER BY v.Va
  ON CONFLICT DO NOTHING;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Takes the articles off the shelf of the department. Returns the number taken off.
CREATE FUNCTION dbo.VareReolFrakoble(p_Ro_ID citext, p_Ik_Ku_ID integer, p_Va_Ids citext[]) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ro citext := trim(p_Ro_ID);
  v_Antall integer;
BEGIN
  DELETE FROM VareReol
   WHERE Vr_Ro_ID = v_Ro AND Vr_Ro_Ik_Ku_Id = p_Ik_Ku_ID
     AND Vr_Va_ID IN (SELECT trim(x)::citext FROM unnest(p_Va_Ids) x);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- A scanned shelf: when the article is on it, the article and the variants go off it; else
-- they go on it (when the department has the shelf). Returns the number of rows changed.
CREATE FUNCTION dbo.VareReolSkann(p_Ik_Ku_ID integer, p_Va_Id citext, p_Ro_ID citext, p_Varianter citext[]) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ro citext := trim(p_Ro_ID);
  v_Va citext := trim(p_Va_Id);
  v_Varer citext[] := array_prepend(v_Va, coalesce(p_Varianter, '{}'));
BEGIN
  -- Two scans of one shelf at once take turns, so the second sees the first's outcome.
  PERFORM 1 FROM Reoler WHERE Ro_ID = v_Ro AND Ro_Ik_Ku_ID = p_Ik_Ku_ID FOR UPDATE;
  IF EXISTS (SELECT 1 FROM VareReol WHERE Vr_Ro_ID = v_Ro AND Vr_Ro_Ik_Ku_Id = p_Ik_Ku_ID AND Vr_Va_ID = v_Va) THEN
    RETURN dbo.VareReolFrakoble(p_Ro_ID, p_Ik_Ku_ID, v_Varer);
  END IF;
  RETURN dbo.VareReolKoble(p_Ro_ID, p_Ik_Ku_ID, v_Varer);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p::text[]
  FROM (VALUES ('VareReolEndring', '{SELECT}'), ('VareReolEndringLogg()', '{}'),
               ('VareReolKoble(citext, integer, citext[])', '{EXECUTE}'),
               ('VareReolFrakoble(citext, integer, citext[])', '{EXECUTE}'),
               ('VareReolSkann(integer, citext, citext, citext[])', '{EXECUTE}')) d(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
