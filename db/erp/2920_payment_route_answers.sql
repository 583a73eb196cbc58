-- The answers of the payment routes of ostrel-api by the caller's Idempotency-Key, so that a
-- request sent again (after a time-out, by a second session) gets the first answer and the
-- provider is not asked twice; and the payment users of the routes among the provider
-- instances. Only the service's role reaches them, through the functions below.

-- A key is unique per route: one operation of Trinnel's (one key) may call two routes, such as
-- a capture and the release of the rest.
CREATE TABLE BetalingRuteSvar (
  Brs_Nokkel text NOT NULL CHECK (length(Brs_Nokkel) BETWEEN 1 AND 200),
  Brs_Rute text NOT NULL,
  Brs_Foresporsel bytea NOT NULL, -- SHA-256 of method, route, query and body
  Brs_Status integer,             -- the HTTP status of the stored answer; null while it is being made
  Brs_Svar bytea,
  Brs_Opprettet timestamp NOT NULL DEFAULT localtimestamp,
  Brs_Besvart timestamp,
  PRIMARY KEY (Brs_Nokkel, Brs_Rute)
);

-- Takes the key for a request of a route. The first caller gets a row without status and makes
-- the answer in the same transaction; a second caller with the same key waits here until the
-- first has committed (or rolled back, and then takes the key itself) and gets the stored
-- answer. A key used for another request comes back with AnnenForesporsel set.
CREATE FUNCTION dbo.TaBetalingRuteNokkel(p_Nokkel text, p_Rute text, p_Foresporsel bytea)
RETURNS TABLE (Status integer, Svar bytea, AnnenForesporsel boolean)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO BetalingRuteSvar (Brs_Nokkel, Brs_Rute, Brs_Foresporsel)
  VALUES (p_Nokkel, p_Rute, p_Foresporsel)
  ON CONFLICT (Brs_Nokkel, Brs_Rute) DO NOTHING;
  IF FOUND THEN
    RETURN QUERY SELECT NULL::integer, NULL::bytea, false;
    RETURN;
  END IF;
  RETURN QUERY SELECT s.Brs_Status, s.Brs_Svar, s.Brs_Foresporsel IS DISTINCT FROM p_Foresporsel
                 FROM BetalingRuteSvar s WHERE s.Brs_Nokkel = p_Nokkel AND s.Brs_Rute = p_Rute;
END
$$;

-- Stores the answer of a key taken in this transaction.
CREATE FUNCTION dbo.LagreBetalingRuteSvar(p_Nokkel text, p_Rute text, p_Status integer, p_Svar bytea) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  UPDATE BetalingRuteSvar s SET Brs_Status = p_Status, Brs_Svar = p_Svar, Brs_Besvart = localtimestamp
   WHERE s.Brs_Nokkel = p_Nokkel AND s.Brs_Rute = p_Rute AND s.Brs_Status IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Svaret for denne Idempotency-Key er allerede lagret';
  END IF;
END
$$;

-- The SHA-256 of the password of the provider instance whose user name is p_Brukernavn, or
-- null: the service compares it with the digest of what a caller sent, in constant time, and
-- the password itself never leaves the database.
CREATE FUNCTION dbo.BetalingBrukerPassordDigest(p_Brukernavn text) RETURNS bytea
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT sha256(convert_to(h.Btf_Passord::text, 'UTF8'))
    FROM BetalingstilbyderForekomst f
    JOIN BetalingstilbyderForekomstHemmelig h ON h.Btf_Id = f.Btf_Id
   WHERE f.Btf_Brukernavn = p_Brukernavn AND coalesce(h.Btf_Passord, '') <> ''
   ORDER BY f.Btf_Id
   LIMIT 1
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('BetalingRuteSvar', 'r_OstrelAdministrator', '{}'),
  ('TaBetalingRuteNokkel(text,text,bytea)', 'r_OstrelApiService', '{EXECUTE}'),
  ('LagreBetalingRuteSvar(text,text,integer,bytea)', 'r_OstrelApiService', '{EXECUTE}'),
  ('BetalingBrukerPassordDigest(text)', 'r_OstrelApiService', '{EXECUTE}');
