-- An invoice is made only for an order its document can be printed for. The print job reads
-- the order with its customer, owning department, warehouse, their postcodes, the payment
-- terms and the customer's country; an order that lacks one of them is not found by it (the
-- delivery terms, employee, price category, currency and order type it prints when there).
-- FakturaMangler names what an order lacks, LagFaktura leaves such orders uninvoiced, and
-- FakturaHindringer tells the invoicing run which orders of its selection it left and why, so
-- that the run names them.
--
-- A credit note is a copy of its invoice's head, KID included: it gets a KID of its own when it
-- is invoiced, never the one its invoice is paid with.

-- An order written without a type is an ordinary order ("Ordre", type 1), not of a type the
-- register does not have, which no document could be printed for.
ALTER TABLE Ordre ALTER COLUMN Or_OrdreType SET DEFAULT 1;

-- What the order lacks for its document, as "mangler x, y"; null when nothing. An order
-- without a from-warehouse is invoiced from the warehouse its goods left (dbo.OrdreLager),
-- which the invoice then names.
CREATE FUNCTION dbo.FakturaMangler(p_Or_Id integer) RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT 'mangler ' || string_agg(m.Tekst, ', ' ORDER BY m.Nr)
    FROM Ordre o
    LEFT JOIN Kunde k ON k.Ku_ID = o.Or_Ku_ID
    LEFT JOIN Kunde eier ON eier.Ku_ID = o.Or_Eier_Ik_Ku_ID
    CROSS JOIN LATERAL (SELECT coalesce(o.Or_Fra_Ik_Ku_Id, dbo.OrdreLager(o.Or_ID)) AS Ik_Ku_ID) lager
    LEFT JOIN Kunde fra ON fra.Ku_ID = lager.Ik_Ku_ID
    CROSS JOIN LATERAL (VALUES
      (2, 'betalingsbetingelse', NOT EXISTS (SELECT 1 FROM Betalingsbetingelse b WHERE b.Bb_ID = o.Or_Bb_ID)),
      (5, 'lager', fra.Ku_ID IS NULL OR NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = lager.Ik_Ku_ID)),
      (6, 'eieravdeling', eier.Ku_ID IS NULL OR NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID)),
      (7, 'kunde', k.Ku_ID IS NULL),
      (10, 'kundens land', k.Ku_ID IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Land l WHERE l.La_Id = k.Ku_La_Id)),
      (11, 'kundens postnummer', k.Ku_ID IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_Id = k.Ku_Po_ID AND p.Po_La_Id = k.Ku_La_Id)),
      (12, 'eieravdelingens postnummer', eier.Ku_ID IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_Id = eier.Ku_Po_ID AND p.Po_La_Id = eier.Ku_La_Id)),
      (13, 'lagerets postnummer', fra.Ku_ID IS NOT NULL
            AND NOT EXISTS (SELECT 1 FROM Poststed p WHERE p.Po_Id = fra.Ku_Po_ID AND p.Po_La_Id = fra.Ku_La_Id))
    ) AS m(Nr, Tekst, Mangler)
   WHERE o.Or_ID = p_Or_Id AND m.Mangler
  HAVING count(*) > 0
$$;

-- The effectuated orders that an invoicing call with these arguments takes, each with the days
-- of credit of its terms and what it lacks for its document (null: nothing).
CREATE FUNCTION dbo.FakturaUtvalg(p_Ku_Id integer, p_Type integer, p_Ik_Ku_Id integer, p_An_Id citext,
                                  p_Fra integer, p_Til integer)
RETURNS TABLE (Or_ID integer, DagerKreditt integer, Mangler text)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Or_ID, coalesce(bb.Bb_DagerKreditt, 0), dbo.FakturaMangler(o.Or_ID)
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
$$;

-- The orders of the selection that LagFaktura leaves because their document cannot be printed.
CREATE FUNCTION dbo.FakturaHindringer(p_Ku_Id integer, p_Type integer, p_Ik_Ku_Id integer, p_An_Id citext,
                                      p_Fra integer, p_Til integer)
RETURNS TABLE (Or_ID integer, Mangler text)
LANGUAGE plpgsql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  RETURN QUERY SELECT u.Or_ID, u.Mangler FROM dbo.FakturaUtvalg(p_Ku_Id, p_Type, p_Ik_Ku_Id, p_An_Id, p_Fra, p_Til) u
                WHERE u.Mangler IS NOT NULL;
END
$$;

-- As before, over the orders of FakturaUtvalg that lack nothing. A credit note's KID is always
-- its own.
CREATE OR REPLACE FUNCTION dbo.LagFaktura(p_Ku_Id integer, p_Type integer, p_Ik_Ku_Id integer, p_An_Id citext,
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
    SELECT u.Or_ID, u.DagerKreditt FROM dbo.FakturaUtvalg(p_Ku_Id, p_Type, p_Ik_Ku_Id, p_An_Id, p_Fra, p_Til) u
     WHERE u.Mangler IS NULL
  LOOP
    PERFORM pg_advisory_xact_lock(hashtext('OrdreStatusendring'), v_Or);
    UPDATE Ordre o
       SET Or_Status = o.Or_Status + 8,
           Or_Fra_Ik_Ku_Id = coalesce(o.Or_Fra_Ik_Ku_Id, dbo.OrdreLager(o.Or_ID)),
           Or_Fakturanummer = v_Neste,
           Or_Fakturadato = localtimestamp,
           Or_Forfallsdato = (current_date + v_Dager)::timestamp,
           Or_ZOD = CASE WHEN EXISTS (SELECT 1 FROM KreditReferanse kr WHERE kr.Kr_KrOr_ID = o.Or_ID)
                         THEN dbo.FakturaKid(v_Neste)
                         ELSE coalesce(nullif(btrim(o.Or_ZOD), ''), dbo.FakturaKid(v_Neste)) END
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

-- FakturaUtvalg serves LagFaktura and FakturaHindringer alone.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('FakturaUtvalg(integer,integer,integer,citext,integer,integer)', 'r_OstrelAdministrator', '{}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['FakturaMangler(integer)',
                    'FakturaHindringer(integer,integer,integer,citext,integer,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
