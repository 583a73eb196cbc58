-- The invoicing run grows with the orders it invoices, not with the invoices made before:
-- LagFaktura locks its orders as rows, and numbers, dates, KIDs, status bits, history rows and
-- ledger rows are each written by one statement, every sum read by the order's key.
--
-- Locks: the orders are locked as rows (FOR NO KEY UPDATE, in order of their ids), the lock
-- that effectuation and its undoing take on the order row, so the two exclude each other
-- without an entry in the server's lock table per order. The series row is locked first, as
-- before: a run over the same series waits for the one before it, so numbers stay gapless and
-- unique; a run over another series takes no lock this one holds.

-- The effectuated orders waiting for their invoice, by owner: what a run selects, however many
-- invoiced orders the database holds.
CREATE INDEX IF NOT EXISTS Ordre_Fakturerbar ON Ordre (Or_Eier_Ik_Ku_ID, Or_ID) WHERE Or_Status BETWEEN 4 AND 7;
-- The highest number of a department's invoices, read where a run starts its series.
CREATE INDEX IF NOT EXISTS Ordre_Eier_Fakturanummer ON Ordre (Or_Eier_Ik_Ku_ID, Or_Fakturanummer)
  WHERE Or_Fakturanummer IS NOT NULL;

-- The ledger rows of the invoices and credit notes an update numbered, in one statement: each
-- its own item, the sum delivered with VAT of the order and the orders collected under it,
-- read by their keys, due as the order is.
CREATE OR REPLACE FUNCTION dbo.FakturaTilReskontro() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  INSERT INTO Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Forfallsdato, Re_Tekst,
                         Re_Kobling_Re_ID, Re_Eier_Ik_Ku_ID)
  SELECT n.Or_Fakturanummer, n.Or_Ku_ID, 0, coalesce(n.Or_Fakturadato, localtimestamp), s.Belop,
         n.Or_Forfallsdato, CASE WHEN s.Belop < 0 THEN 'Kreditnota ' ELSE 'Faktura ' END || n.Or_Fakturanummer,
         n.Or_Fakturanummer, n.Or_Eier_Ik_Ku_ID
    FROM nye n
    JOIN gamle g ON g.Or_ID = n.Or_ID
   CROSS JOIN LATERAL (
     SELECT round(coalesce(sum(v.SumLevertInklMva), 0), 2) AS Belop
       FROM vOrdresum v
      WHERE v.vOl_Or_Id = ANY(ARRAY(SELECT o.Or_ID FROM Ordre o WHERE o.Or_ID = n.Or_ID OR o.Or_Or_Id = n.Or_ID))) s
   WHERE g.Or_Fakturanummer IS NULL AND n.Or_Fakturanummer IS NOT NULL AND n.Or_Ku_ID IS NOT NULL
   ORDER BY n.Or_Fakturanummer
  ON CONFLICT (Re_ID) DO NOTHING;
  RETURN NULL;
END
$$;
DROP TRIGGER Ordre_FakturaTilReskontro ON Ordre;
CREATE TRIGGER Ordre_FakturaTilReskontro AFTER UPDATE ON Ordre
  REFERENCING OLD TABLE AS gamle NEW TABLE AS nye
  FOR EACH STATEMENT EXECUTE FUNCTION dbo.FakturaTilReskontro();

-- As before: the effectuated orders of FakturaUtvalg that lack nothing for their document,
-- each given the next number of its series, the invoice date, the due date of its terms, its
-- KID (a credit note always its own), bit 8 and a history row; the ids invoiced are returned.
CREATE OR REPLACE FUNCTION dbo.LagFaktura(p_Ku_Id integer, p_Type integer, p_Ik_Ku_Id integer, p_An_Id citext,
                                          p_Fra integer, p_Til integer)
RETURNS TABLE (ordrenummer integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Serie integer;
  v_Neste integer;
  v_Ordrer integer[];
  v_Fakturert integer[];
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v_Serie := CASE WHEN EXISTS (SELECT 1 FROM Fakturanummerserie s WHERE s.Fns_Ik_Ku_ID = p_Ik_Ku_Id)
                  THEN p_Ik_Ku_Id ELSE 0 END;
  SELECT s.Fns_NesteNummer INTO v_Neste FROM Fakturanummerserie s WHERE s.Fns_Ik_Ku_ID = v_Serie FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Nummerserien for fakturaer mangler. Kontakt systemansvarlig.';
  END IF;
  -- Numbers given outside the series (imported invoices) are never given again: those of the
  -- series, and a department's own series starts above the numbers its orders already carry.
  v_Neste := greatest(v_Neste,
                      1 + coalesce((SELECT max(o.Or_Fakturanummer) FROM Ordre o WHERE o.Or_Fakturaserie = v_Serie), 0),
                      1 + coalesce((SELECT max(o.Or_Fakturanummer) FROM Ordre o
                                     WHERE v_Serie <> 0 AND o.Or_Eier_Ik_Ku_ID = v_Serie
                                       AND o.Or_Fakturanummer IS NOT NULL), 0));
  SELECT coalesce(array_agg(x.Or_ID ORDER BY x.Or_ID), '{}') INTO v_Ordrer
    FROM (SELECT o.Or_ID FROM Ordre o
           WHERE o.Or_ID IN (SELECT u.Or_ID FROM dbo.FakturaUtvalg(p_Ku_Id, p_Type, p_Ik_Ku_Id, p_An_Id, p_Fra, p_Til) u
                              WHERE u.Mangler IS NULL)
           ORDER BY o.Or_ID
             FOR NO KEY UPDATE OF o) x;
  -- Read again under the locks: an order effectuation took back, or another run invoiced, while
  -- this one waited is left.
  WITH n AS (
    SELECT o.Or_ID, (v_Neste - 1 + row_number() OVER (ORDER BY o.Or_ID))::integer AS Nr,
           coalesce(bb.Bb_DagerKreditt, 0) AS Dager,
           EXISTS (SELECT 1 FROM KreditReferanse kr WHERE kr.Kr_KrOr_ID = o.Or_ID) AS Kreditnota
      FROM Ordre o
      LEFT JOIN Betalingsbetingelse bb ON bb.Bb_ID = o.Or_Bb_ID
     WHERE o.Or_ID = ANY(v_Ordrer) AND (o.Or_Status & 8) = 0 AND o.Or_Status BETWEEN 4 AND 7),
  f AS (
    UPDATE Ordre o
       SET Or_Status = o.Or_Status + 8,
           Or_Fra_Ik_Ku_Id = coalesce(o.Or_Fra_Ik_Ku_Id, dbo.OrdreLager(o.Or_ID)),
           Or_Fakturanummer = n.Nr,
           Or_Fakturadato = localtimestamp,
           Or_Forfallsdato = (current_date + n.Dager)::timestamp,
           Or_ZOD = CASE WHEN n.Kreditnota THEN dbo.FakturaKid(n.Nr)
                         ELSE coalesce(nullif(btrim(o.Or_ZOD), ''), dbo.FakturaKid(n.Nr)) END
      FROM n
     WHERE o.Or_ID = n.Or_ID
    RETURNING o.Or_ID, o.Or_Fakturanummer),
  h AS (
    INSERT INTO OrdreHistorikk (Ok_Or_ID, Ok_Tid, Ok_Type, Ok_Bruker, Ok_Beskrivelse)
    SELECT f.Or_ID, localtimestamp, 'FAKTURERT', GetCurrentUser(), 'Fakturanr. ' || f.Or_Fakturanummer
      FROM f ORDER BY f.Or_ID)
  SELECT coalesce(array_agg(f.Or_ID ORDER BY f.Or_ID), '{}') INTO v_Fakturert FROM f;
  UPDATE Fakturanummerserie s SET Fns_NesteNummer = v_Neste + cardinality(v_Fakturert) WHERE s.Fns_Ik_Ku_ID = v_Serie;
  RETURN QUERY SELECT x FROM unnest(v_Fakturert) x;
END
$$;
