-- Invoicing: the number series of invoices, the invoicing of effectuated orders (LagFaktura),
-- the KID of an invoice, the notices of finished orders for the REST API service, and the
-- invoice journal's status step.

-- One counter row per series: row 0 is the common series, a department with a row of its own
-- numbers the invoices of the orders it owns from it. The row is locked and moved by the
-- invoicing run's own transaction, so a number is used only when the run commits.
CREATE TABLE IF NOT EXISTS Fakturanummerserie (
  Fns_Ik_Ku_ID integer PRIMARY KEY,
  Fns_NesteNummer integer NOT NULL CHECK (Fns_NesteNummer > 0)
);
INSERT INTO Fakturanummerserie (Fns_Ik_Ku_ID, Fns_NesteNummer)
SELECT 0, coalesce(max(Or_Fakturanummer), 0) + 1 FROM Ordre
ON CONFLICT DO NOTHING;
CREATE INDEX IF NOT EXISTS Ordre_Fakturanummer ON Ordre (Or_Fakturanummer);
-- A department's own series moves with the department's number.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('fakturanummerserie', 'fns_ik_ku_id', 'avdeling', 'fakturanummerserie');

-- Finished (invoiced) orders the REST API service has been told of, for the outside systems
-- that collect them.
CREATE TABLE IF NOT EXISTS OrdreFerdigmelding (
  Ofm_Or_ID integer PRIMARY KEY REFERENCES Ordre ON DELETE CASCADE,
  Ofm_Fakturanummer integer NOT NULL,
  Ofm_Tid timestamp NOT NULL DEFAULT localtimestamp,
  Ofm_Bruker citext NOT NULL,
  Ofm_Antall integer NOT NULL DEFAULT 1
);

-- The KID of an invoice: the invoice number, left-padded with zeros to the settings' length
-- less one when that is longer, and its MOD10 check digit.
CREATE FUNCTION dbo.FakturaKid(p_Fakturanummer integer) RETURNS citext
LANGUAGE plpgsql STABLE SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Tall text := p_Fakturanummer::text;
  v_Lengde integer := (SELECT i.In_OCRLengdeInklSjekk FROM Innstillinger i LIMIT 1);
  v_Sum integer := 0;
  v_Siffer integer;
  v_Dobbel boolean := true;
BEGIN
  IF p_Fakturanummer IS NULL OR p_Fakturanummer < 0 THEN
    RETURN NULL;
  END IF;
  IF coalesce(v_Lengde, 0) - 1 > length(v_Tall) THEN
    v_Tall := lpad(v_Tall, v_Lengde - 1, '0');
  END IF;
  FOR i IN REVERSE length(v_Tall)..1 LOOP
    v_Siffer := substr(v_Tall, i, 1)::integer;
    IF v_Dobbel THEN
      v_Siffer := v_Siffer * 2;
      IF v_Siffer >= 10 THEN
        v_Siffer := v_Siffer - 9;
      END IF;
    END IF;
    v_Sum := v_Sum + v_Siffer;
    v_Dobbel := NOT v_Dobbel;
  END LOOP;
  RETURN (v_Tall || ((10 - v_Sum % 10) % 10)::text)::citext;
END
$$;

-- Invoices the effectuated orders (status 4 to 7) of a department (the owner) whose customers
-- are of the invoice kind, limited to one customer (0: all), one employee (null: all) and an
-- order-number range (nulls: open). Each order gets the next number of its series, the
-- invoice date, the due date of its payment terms, its KID unless it has one, bit 8 and a
-- history row; the ids of the orders invoiced are returned. Orders collected under another
-- order are billed on that order's invoice and get none of their own.
-- The series row is locked before anything is read: a second run over the same series waits
-- until the first has ended and then finds its orders invoiced. The status change itself takes
-- only an order without bit 8, under the lock that effectuation and its undoing take, so an
-- order is invoiced once. Everything belongs to the caller's transaction: a run that fails
-- leaves no order invoiced and no number used.
CREATE FUNCTION dbo.LagFaktura(p_Ku_Id integer, p_Type integer, p_Ik_Ku_Id integer, p_An_Id citext,
                               p_Fra integer, p_Til integer)
RETURNS TABLE (ordrenummer integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Serie integer;
  v_Neste integer;
  v_Or integer;
  v_Dager integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v_Serie := CASE WHEN EXISTS (SELECT 1 FROM Fakturanummerserie s WHERE s.Fns_Ik_Ku_ID = p_Ik_Ku_Id)
                  THEN p_Ik_Ku_Id ELSE 0 END;
  SELECT s.Fns_NesteNummer INTO v_Neste FROM Fakturanummerserie s WHERE s.Fns_Ik_Ku_ID = v_Serie FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Nummerserien for fakturaer mangler. Kontakt systemansvarlig.';
  END IF;
  -- Numbers given outside the series (imported invoices) are never given again.
  v_Neste := greatest(v_Neste, 1 + coalesce((
    SELECT max(o.Or_Fakturanummer) FROM Ordre o
     WHERE CASE WHEN v_Serie = 0
                THEN NOT EXISTS (SELECT 1 FROM Fakturanummerserie s WHERE s.Fns_Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID)
                ELSE o.Or_Eier_Ik_Ku_ID = v_Serie END), 0));
  FOR v_Or, v_Dager IN
    SELECT o.Or_ID, coalesce(bb.Bb_DagerKreditt, 0)
      FROM Ordre o
      JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
      LEFT JOIN Betalingsbetingelse bb ON bb.Bb_ID = o.Or_Bb_ID
     WHERE o.Or_Status BETWEEN 4 AND 7
       AND o.Or_Eier_Ik_Ku_ID = p_Ik_Ku_Id
       AND k.Ku_Type = p_Type
       AND (coalesce(p_Ku_Id, 0) = 0 OR o.Or_Ku_ID = p_Ku_Id)
       AND (p_An_Id IS NULL OR o.Or_An_ID = p_An_Id)
       AND (p_Fra IS NULL OR o.Or_ID >= p_Fra)
       AND (p_Til IS NULL OR o.Or_ID <= p_Til)
       AND (o.Or_Or_Id IS NULL OR o.Or_Or_Id = o.Or_ID)
     ORDER BY o.Or_ID
  LOOP
    PERFORM pg_advisory_xact_lock(hashtext('OrdreStatusendring'), v_Or);
    UPDATE Ordre o
       SET Or_Status = o.Or_Status + 8,
           Or_Fakturanummer = v_Neste,
           Or_Fakturadato = localtimestamp,
           Or_Forfallsdato = (current_date + v_Dager)::timestamp,
           Or_ZOD = coalesce(nullif(btrim(o.Or_ZOD), ''), dbo.FakturaKid(v_Neste))
     WHERE o.Or_ID = v_Or AND (o.Or_Status & 8) = 0 AND o.Or_Status BETWEEN 4 AND 7;
    IF FOUND THEN
      INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
      VALUES (v_Or, localtimestamp, 'FAKTURERT', GetCurrentUser(), 'Fakturanr. ' || v_Neste);
      v_Neste := v_Neste + 1;
      ordrenummer := v_Or;
      RETURN NEXT;
    END IF;
  END LOOP;
  UPDATE Fakturanummerserie s SET Fns_NesteNummer = v_Neste WHERE s.Fns_Ik_Ku_ID = v_Serie;
END
$$;

-- The REST API service's notice of a finished order: kept for an invoiced order (true), refused
-- for any other (false). A notice sent again counts up.
CREATE FUNCTION dbo.MeldOrdreFerdig(p_Or_Id integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Fakturanummer integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT o.Or_Fakturanummer INTO v_Fakturanummer FROM Ordre o
   WHERE o.Or_ID = p_Or_Id AND (o.Or_Status & 8) = 8 AND o.Or_Fakturanummer IS NOT NULL;
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  INSERT INTO OrdreFerdigmelding (Ofm_Or_ID, Ofm_Fakturanummer, Ofm_Bruker)
  VALUES (p_Or_Id, v_Fakturanummer, GetCurrentUser())
  ON CONFLICT (Ofm_Or_ID) DO UPDATE
    SET Ofm_Antall = OrdreFerdigmelding.Ofm_Antall + 1, Ofm_Tid = localtimestamp,
        Ofm_Fakturanummer = excluded.Ofm_Fakturanummer, Ofm_Bruker = excluded.Ofm_Bruker;
  RETURN true;
END
$$;

-- The confirmed invoice journal: bit 16 for the listed invoices that are invoiced (status 8 to
-- 63) and not journalled yet, so a journal covers each invoice once and an invoice made after
-- the journal was printed waits for the next one. Returns how many were marked.
CREATE FUNCTION dbo.Fakturajournalfor(p_Or_Ids integer[]) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE Ordre o SET Or_Status = o.Or_Status + 16
   WHERE o.Or_ID = ANY(p_Or_Ids) AND o.Or_Status >= 8 AND o.Or_Status < 64 AND (o.Or_Status & 16) = 0
     AND o.Or_Fakturanummer IS NOT NULL;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'Fakturanummerserie' AND r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE}'::text[]
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['Fakturanummerserie', 'OrdreFerdigmelding']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['FakturaKid(integer)', 'LagFaktura(integer,integer,integer,citext,integer,integer)',
                    'MeldOrdreFerdig(integer)', 'Fakturajournalfor(integer[])']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
