-- Tickets in place of a provider instance's password. A user's session never reads the
-- password of a BetalingstilbyderForekomst: for a call of the payment routes it gets a ticket
-- that the REST service takes as the Basic password of the instance's user name. A ticket is
-- random, kept as its SHA-256 only, lives a minute, is taken once, and holds for the one
-- payment row it was made for: with an operation's key for that operation's requests (the
-- Idempotency-Key), without one for reads; the references of the row bound what it names.

CREATE TABLE BetalingForekomstBillett (
  Bfb_Id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Bfb_Btf_Id integer NOT NULL REFERENCES BetalingstilbyderForekomst ON DELETE CASCADE,
  Bfb_Orb_Id integer NOT NULL REFERENCES OrdreBetaling ON DELETE CASCADE,
  Bfb_Nokkel uuid,                  -- the open operation of the row; null: reads only
  Bfb_Digest bytea NOT NULL,        -- SHA-256 of the whole ticket text
  Bfb_Utloper timestamptz NOT NULL,
  Bfb_Brukt timestamptz,
  Bfb_Bruker citext NOT NULL
);
CREATE INDEX BetalingForekomstBillett_Utloper ON BetalingForekomstBillett (Bfb_Utloper);

-- The provider instance of the payment row p_Orb_Id when it has a user name and a password.
CREATE FUNCTION dbo.BetalingForekomstMedPassord(p_Orb_Id integer) RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT f.Btf_Id
    FROM OrdreBetaling b
    JOIN BetalingstilbyderForekomst f ON f.Btf_Id = b.Orb_Btf_Id
    JOIN BetalingstilbyderForekomstHemmelig h ON h.Btf_Id = f.Btf_Id
   WHERE b.Orb_Id = p_Orb_Id AND coalesce(h.Btf_Passord, '') <> '' AND coalesce(f.Btf_Brukernavn, '') <> ''
$$;

-- A ticket for the payment row p_Orb_Id of an order whose provider instance has a password:
-- "<id>.<64 hexadecimal digits>". With p_Nokkel the operation must be open on that row.
CREATE FUNCTION dbo.BetalingForekomstBillett(p_Orb_Id integer, p_Nokkel uuid) RETURNS text
LANGUAGE plpgsql VOLATILE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Btf_Id integer;
  v_Id integer;
  v_Tilfeldig text;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v_Btf_Id := dbo.BetalingForekomstMedPassord(p_Orb_Id);
  IF v_Btf_Id IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Betalingen har ingen betalingstilbyderkonto med passord';
  END IF;
  IF p_Nokkel IS NOT NULL AND NOT EXISTS (
       SELECT 1 FROM BetalingOperasjon o
        WHERE o.Bop_Nokkel = p_Nokkel AND o.Bop_Orb_Id = p_Orb_Id AND o.Bop_Status = 'OPEN') THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Betalingsoperasjonen er ikke åpen';
  END IF;
  DELETE FROM BetalingForekomstBillett t WHERE t.Bfb_Utloper < clock_timestamp() - interval '1 day';
  -- Two random UUIDs (the server's strong random source) hashed into 64 hexadecimal digits.
  v_Tilfeldig := encode(sha256(convert_to(gen_random_uuid()::text || gen_random_uuid()::text, 'UTF8')), 'hex');
  INSERT INTO BetalingForekomstBillett (Bfb_Btf_Id, Bfb_Orb_Id, Bfb_Nokkel, Bfb_Digest, Bfb_Utloper, Bfb_Bruker)
  VALUES (v_Btf_Id, p_Orb_Id, p_Nokkel, '\x'::bytea, clock_timestamp() + interval '60 seconds', dbo.GetCurrentUser())
  RETURNING Bfb_Id INTO v_Id;
  UPDATE BetalingForekomstBillett t SET Bfb_Digest = sha256(convert_to(v_Id || '.' || v_Tilfeldig, 'UTF8'))
   WHERE t.Bfb_Id = v_Id;
  RETURN v_Id || '.' || v_Tilfeldig;
END
$$;

-- What the service compares a ticket with (in constant time, on its side): the digest, the
-- instance's user name, the operation key and the row's references, and whether it may still
-- be taken. Nothing for an unknown id.
CREATE FUNCTION dbo.BetalingBillettSjekk(p_Id integer)
RETURNS TABLE (Digest bytea, Brukernavn text, Nokkel text, Referanser text[], Gyldig boolean)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT t.Bfb_Digest, f.Btf_Brukernavn::text, t.Bfb_Nokkel::text,
         array_remove(ARRAY[nullif(trim(b.Orb_Referanse1), ''), nullif(trim(b.Orb_Referanse2), ''),
                            nullif(trim(b.Orb_NetsEasy_BelastningReferanse), '')]::text[], NULL),
         t.Bfb_Brukt IS NULL AND t.Bfb_Utloper > clock_timestamp()
    FROM BetalingForekomstBillett t
    JOIN BetalingstilbyderForekomst f ON f.Btf_Id = t.Bfb_Btf_Id
    JOIN OrdreBetaling b ON b.Orb_Id = t.Bfb_Orb_Id
   WHERE t.Bfb_Id = p_Id
$$;

-- Takes the ticket: true once, for the first caller with its digest while it lives.
CREATE FUNCTION dbo.BrukBetalingBillett(p_Id integer, p_Digest bytea) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  UPDATE BetalingForekomstBillett t SET Bfb_Brukt = clock_timestamp()
   WHERE t.Bfb_Id = p_Id AND t.Bfb_Digest = p_Digest AND t.Bfb_Brukt IS NULL AND t.Bfb_Utloper > clock_timestamp();
  RETURN FOUND;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('BetalingForekomstBillett', 'r_OstrelAdministrator', '{}'),
  ('BetalingForekomstMedPassord(integer)', 'r_OstrelApiService', '{EXECUTE}'),
  ('BetalingBillettSjekk(integer)', 'r_OstrelApiService', '{EXECUTE}'),
  ('BrukBetalingBillett(integer,bytea)', 'r_OstrelApiService', '{EXECUTE}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'BetalingForekomstBillett(integer,uuid)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
