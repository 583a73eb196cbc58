-- The invoice control window: the purchase order's currency, rate and sales-contract number
-- that a purchase-order control is checked against, the supplier's environmental-fee flag,
-- the update of a control from its order or purchase order, the kind a re-read file gives a
-- control, the booking of an approved purchase-order control into its purchase order, and
-- the password of the server the invoice files are fetched from.

ALTER TABLE Bestilling
  ADD COLUMN IF NOT EXISTS Be_Vu_ID citext,
  ADD COLUMN IF NOT EXISTS Be_Vu_Kurs numeric,
  ADD COLUMN IF NOT EXISTS Be_SalgskontraktNr citext;
ALTER TABLE Leverandor ADD COLUMN IF NOT EXISTS Le_MiljogebyrInkludert smallint NOT NULL DEFAULT 0;

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Bl_ID', coalesce(max(Bl_Id), 0) + 1 FROM Bestillingslinje
ON CONFLICT DO NOTHING;
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Fkh_Id', coalesce(max(Fkh_Id), 0) + 1 FROM Fakturakontrollhode
ON CONFLICT DO NOTHING;

-- The lines of an order or a purchase order summed per article, as a control is checked
-- against them: ordered and delivered quantity, price (a purchase order's in local currency),
-- the lowest line, the name, the VAT rate and the article's first EAN alias.
CREATE FUNCTION dbo.FakturakontrollOrdreArtikler(p_Or_ID integer, p_ErBestilling boolean)
RETURNS TABLE (Va_ID citext, Ol_ID integer, Navn citext, Bestilt numeric, Levert numeric, Pris numeric,
               Mvasats numeric, Ean citext)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT a.Va_ID, a.Ol_ID, a.Navn, a.Bestilt, a.Levert, a.Pris, a.Mvasats,
         (SELECT min(r.Vr_ID) FROM Varealias r WHERE r.Vr_Va_ID = a.Va_ID AND replace(r.Vr_Navn, ' ', '') = 'EAN13')
    FROM (SELECT l.Ol_Va_ID AS Va_ID, min(l.Ol_ID) AS Ol_ID, min(l.Ol_Navn) AS Navn, sum(l.Ol_Bestilt) AS Bestilt,
                 sum(l.Ol_Levert) AS Levert, max(l.Ol_Pris) AS Pris, max(l.Ol_MvaSats) AS Mvasats
            FROM Ordrelinje l
           WHERE NOT p_ErBestilling AND l.Ol_Or_ID = p_Or_ID AND l.Ol_Va_ID IS NOT NULL
           GROUP BY l.Ol_Va_ID
          UNION ALL
          SELECT l.Bl_Va_Id, min(l.Bl_Id), min(v.Va_Navn), sum(l.Bl_Bestilt), sum(l.Bl_Levert),
                 max(coalesce(l.Bl_Pris, 0) * coalesce(b.Be_Vu_Kurs, 1) / coalesce(nullif(u.Vu_Forhold, 0), 1)),
                 max(m.Mva_Sats)
            FROM Bestillingslinje l
            JOIN Bestilling b ON b.Be_ID = l.Bl_Be_Id
            LEFT JOIN Valuta u ON u.Vu_ID = b.Be_Vu_ID
            LEFT JOIN Vare v ON v.Va_ID = l.Bl_Va_Id
            LEFT JOIN Varegruppe g ON g.Vg_ID = v.Va_Vg_ID
            LEFT JOIN Mvakode m ON m.Mva_ID = g.Vg_Mva_ID
           WHERE p_ErBestilling AND l.Bl_Be_Id = p_Or_ID AND l.Bl_Va_Id IS NOT NULL
           GROUP BY l.Bl_Va_Id) a
$$;

-- The head values of an order or purchase order under the order's names: ordered total and
-- delivered total without VAT, ordered total with VAT, customer, departments, VAT, references,
-- currency and delivery date. A purchase order carries the rate of VAT code 1.
CREATE FUNCTION dbo.FakturakontrollOrdreHode(p_Or_ID integer, p_ErBestilling boolean)
RETURNS TABLE (Or_ID integer, Or_Fakturanummer citext, SumEksMva numeric, SumBestiltEksMva numeric, SumLevertEksMva numeric,
               SumBestiltInklMva numeric, Or_Ku_ID integer, Or_Til_Ik_Ku_ID integer, Or_Eier_Ik_Ku_ID integer,
               Or_MvaBeregnes boolean, Or_MvaSats numeric, Or_VaarRef citext, Or_DeresRef citext, Or_Vu_ID citext,
               Or_LevDato timestamp, Or_Le_ID integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Or_ID, o.Or_Fakturanummer::citext, s.SumEksMva, s.SumBestiltEksMva, s.SumLevertEksMva, s.SumBestiltInklMva, o.Or_Ku_ID,
         o.Or_Til_Ik_Ku_ID, o.Or_Eier_Ik_Ku_ID, coalesce(o.Or_MvaBeregnes, 0) = 1, o.Or_MvaSats, o.Or_VaarRef::citext,
         o.Or_DeresRef::citext, o.Or_Vu_ID::citext, o.Or_LevDato, o.Or_Le_ID
    FROM Ordre o LEFT JOIN vOrdresum s ON s.vOl_Or_Id = o.Or_ID
   WHERE NOT p_ErBestilling AND o.Or_ID = p_Or_ID
  UNION ALL
  SELECT b.Be_ID, b.Be_SalgskontraktNr, t.Bestilt / ((100 + r.Sats) / 100), t.Bestilt / ((100 + r.Sats) / 100),
         t.Levert / ((100 + r.Sats) / 100), t.Bestilt,
         b.Be_Ik_Ku_Id, b.Be_Ik_Ku_Id, b.Be_Eier_Ik_Ku_Id, true, r.Sats, b.Be_SalgskontraktNr, NULL, b.Be_Vu_ID,
         localtimestamp, b.Be_Le_ID
    FROM Bestilling b
    CROSS JOIN LATERAL (SELECT coalesce((SELECT Mva_Sats FROM Mvakode WHERE Mva_ID = 1), 0) AS Sats) r
    LEFT JOIN Valuta u ON u.Vu_ID = b.Be_Vu_ID
    CROSS JOIN LATERAL (SELECT coalesce(sum(l.Bl_Bestilt * coalesce(l.Bl_Pris, 0)), 0) * coalesce(b.Be_Vu_Kurs, 1)
                                 / coalesce(nullif(u.Vu_Forhold, 0), 1) AS Bestilt,
                               coalesce(sum(l.Bl_Levert * coalesce(l.Bl_Pris, 0)), 0) * coalesce(b.Be_Vu_Kurs, 1)
                                 / coalesce(nullif(u.Vu_Forhold, 0), 1) AS Levert
                          FROM Bestillingslinje l WHERE l.Bl_Be_Id = b.Be_ID) t
   WHERE p_ErBestilling AND b.Be_ID = p_Or_ID
$$;

-- The controls with the ordered and delivered totals (without VAT) of their order or purchase
-- order, which the window sets against the control's own.
CREATE VIEW vFakturakontrollhode AS
SELECT h.*, o.SumBestiltEksMva AS OrdreBestiltEksMva, o.SumLevertEksMva AS OrdreLevertEksMva
  FROM Fakturakontrollhode h
  LEFT JOIN LATERAL (SELECT * FROM dbo.FakturakontrollOrdreHode(h.Fkh_Or_ID, h.Fkh_ErBestilling)) o ON true;

-- "Oppdater fra ordre" / "Oppdater fra bestilling": the head's empty values are filled from
-- the order, every line of an article on the order takes the ordered and received quantity
-- and the ordered price (less the article's miscellaneous cost), and the order's articles
-- missing from the control are added. The ordered price is set from the order each time, so
-- running the update again gives the same prices. The control is locked first: two users
-- updating one control add the missing lines once. Returns the lines added.
CREATE FUNCTION dbo.OppdaterFakturakontrollFraOrdre(p_Fkh_Id integer) RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Or integer;
  v_Best boolean;
  o record;
  v_Lagt integer;
BEGIN
  SELECT h.Fkh_Or_ID, h.Fkh_ErBestilling INTO v_Or, v_Best FROM Fakturakontrollhode h WHERE h.Fkh_Id = p_Fkh_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke fakturakontroll nr. %.', p_Fkh_Id USING ERRCODE = 'P0001';
  END IF;
  IF v_Or IS NULL THEN
    RETURN 0;
  END IF;
  SELECT * INTO o FROM dbo.FakturakontrollOrdreHode(v_Or, v_Best);
  IF NOT FOUND THEN
    RETURN 0;
  END IF;
  UPDATE Fakturakontrollhode h
     SET Fkh_BestiltTotal = coalesce(h.Fkh_BestiltTotal, o.SumEksMva),
         Fkh_LevertTotal = coalesce(h.Fkh_LevertTotal, round(o.SumLevertEksMva, 4)),
         Fkh_Ku_ID = coalesce(h.Fkh_Ku_ID, o.Or_Ku_ID),
         Fkh_Til_Ik_Ku_ID = coalesce(h.Fkh_Til_Ik_Ku_ID, o.Or_Til_Ik_Ku_ID),
         Fkh_Eier_Ik_Ku_ID = coalesce(h.Fkh_Eier_Ik_Ku_ID, o.Or_Eier_Ik_Ku_ID),
         Fkh_Mvasats = coalesce(h.Fkh_Mvasats, o.Or_MvaSats),
         Fkh_Mvaberegnes = CASE WHEN h.Fkh_Mvasats IS NULL THEN coalesce(o.Or_MvaBeregnes, h.Fkh_Mvaberegnes) ELSE h.Fkh_Mvaberegnes END,
         Fkh_VaarRef = coalesce(h.Fkh_VaarRef, o.Or_VaarRef),
         Fkh_DeresRef = coalesce(h.Fkh_DeresRef, o.Or_DeresRef),
         Fkh_Vu_ID = coalesce(h.Fkh_Vu_ID, o.Or_Vu_ID),
         Fkh_LevDato = coalesce(h.Fkh_LevDato, o.Or_LevDato),
         Fkh_UpdBruker = dbo.GetCurrentUser(), Fkh_UpdDato = localtimestamp
   WHERE h.Fkh_Id = p_Fkh_Id;

  CREATE TEMP TABLE IF NOT EXISTS tmpFkArtikler (Va_ID citext, Ol_ID integer, Navn citext, Bestilt numeric, Levert numeric,
                                                   Pris numeric, Mvasats numeric, Ean citext) ON COMMIT DROP;
  DELETE FROM tmpFkArtikler;
  INSERT INTO tmpFkArtikler SELECT * FROM dbo.FakturakontrollOrdreArtikler(v_Or, v_Best);

  -- A line is the order's article when its supplier number is one of the article's aliases,
  -- else when it has the article's number.
  UPDATE FakturaKontrollLinje l
     SET Fkl_BestAnt = a.Bestilt, Fkl_MottAnt = a.Levert, Fkl_Va_ID = a.Va_ID,
         Fkl_BestPris = a.Pris - coalesce(v.Va_DiverseKost, 0),
         Fkl_EdiVarenr = CASE WHEN a.ByAlias THEN l.Fkl_EdiVarenr ELSE coalesce(a.Ean, '') END
    FROM (SELECT DISTINCT ON (k.Fkl_Id) k.Fkl_Id AS Id, t.*, (r.Vr_ID IS NOT NULL) AS ByAlias
            FROM FakturaKontrollLinje k
            JOIN tmpFkArtikler t ON true
            LEFT JOIN Varealias r ON r.Vr_ID = k.Fkl_EdiVarenr AND r.Vr_Va_ID = t.Va_ID
           WHERE k.Fkl_Fkh_Id = p_Fkh_Id AND (r.Vr_ID IS NOT NULL OR k.Fkl_Va_ID = t.Va_ID)
           ORDER BY k.Fkl_Id, (r.Vr_ID IS NULL)) a
    LEFT JOIN Vare v ON v.Va_ID = a.Va_ID
   WHERE l.Fkl_Id = a.Id;

  INSERT INTO FakturaKontrollLinje (Fkl_Fkh_Id, Fkl_Ol_Or_ID, Fkl_OL_ID, Fkl_Bl_ID, Fkl_Bl_Be_ID, Fkl_Navn, Fkl_BestAnt,
                                    Fkl_MottAnt, Fkl_Va_ID, Fkl_EdiVarenr, Fkl_BestPris, Fkl_Status, Fkl_MvaSats)
  SELECT p_Fkh_Id, CASE WHEN v_Best THEN NULL ELSE v_Or END, CASE WHEN v_Best THEN NULL ELSE t.Ol_ID END,
         CASE WHEN v_Best THEN t.Ol_ID END, CASE WHEN v_Best THEN v_Or END, t.Navn, t.Bestilt, t.Levert, t.Va_ID,
         coalesce(t.Ean, ''), t.Pris - coalesce(v.Va_DiverseKost, 0), 0, t.Mvasats
    FROM tmpFkArtikler t LEFT JOIN Vare v ON v.Va_ID = t.Va_ID
   WHERE NOT EXISTS (SELECT 1 FROM FakturaKontrollLinje k
                      WHERE k.Fkl_Fkh_Id = p_Fkh_Id
                        AND (k.Fkl_Va_ID = t.Va_ID
                             OR EXISTS (SELECT 1 FROM Varealias r WHERE r.Vr_ID = k.Fkl_EdiVarenr AND r.Vr_Va_ID = t.Va_ID)))
   ORDER BY t.Ol_ID;
  GET DIAGNOSTICS v_Lagt = ROW_COUNT;
  UPDATE FakturaKontrollLinje SET Fkl_FaktSum = round(coalesce(Fkl_FaktAnt, 0) * coalesce(Fkl_FaktPris, 0), 4)
   WHERE Fkl_Fkh_Id = p_Fkh_Id;
  RETURN v_Lagt;
END
$$;

-- A control read again from a file takes the file's kind (0 order, 1 order response, 2 invoice)
-- and loses its approval; one posted to the accounts is refused.
CREATE FUNCTION dbo.SettFakturakontrollType(p_Fkh_Id integer, p_Type integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Type NOT IN (0, 1, 2) THEN
    RAISE EXCEPTION 'Ukjent type fakturakontroll: %.', p_Type USING ERRCODE = 'P0001';
  END IF;
  SELECT h.Fkh_Status INTO v_Status FROM Fakturakontrollhode h WHERE h.Fkh_Id = p_Fkh_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke fakturakontroll nr. %.', p_Fkh_Id USING ERRCODE = 'P0001';
  ELSIF v_Status >= 16 THEN
    RAISE EXCEPTION 'Fakturakontrollen er overført til regnskap, og status kan ikke endres.' USING ERRCODE = 'P0001';
  END IF;
  UPDATE Fakturakontrollhode SET Fkh_Status = p_Type, Fkh_UpdBruker = dbo.GetCurrentUser(), Fkh_UpdDato = localtimestamp
   WHERE Fkh_Id = p_Fkh_Id;
  RETURN p_Type;
END
$$;

-- "Vil du lagerføre bestillingen?": the approved purchase-order control books its invoiced
-- quantities as received into the purchase order. Its articles missing from the purchase
-- order are added as delivered lines (numbers from the counter Bl_ID, taken in one step), and
-- every line of the purchase order whose article is on the control takes the invoiced
-- quantity as delivered. The purchase order is locked first, so two bookings at once do not
-- add the same lines twice. Returns the lines added.
CREATE FUNCTION dbo.LagerforBestillingFraFakturakontroll(p_Fkh_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Be integer;
  v_Status integer;
  v_Best boolean;
  v_Antall integer;
  v_Seed integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT h.Fkh_Or_ID, h.Fkh_Status, h.Fkh_ErBestilling INTO v_Be, v_Status, v_Best
    FROM Fakturakontrollhode h WHERE h.Fkh_Id = p_Fkh_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke fakturakontroll nr. %.', p_Fkh_Id USING ERRCODE = 'P0001';
  ELSIF NOT v_Best OR v_Status & 8 = 0 OR v_Status >= 16 THEN
    RAISE EXCEPTION 'Bare en godkjent fakturakontroll mot en bestilling kan lagerføres.' USING ERRCODE = 'P0001';
  END IF;
  PERFORM 1 FROM Bestilling WHERE Be_ID = v_Be FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke bestilling nr. %.', v_Be USING ERRCODE = 'P0001';
  END IF;
  CREATE TEMP TABLE IF NOT EXISTS tmpFkNye (Nr integer, Va_ID citext, Bestilt numeric, Levert numeric, Pris numeric) ON COMMIT DROP;
  DELETE FROM tmpFkNye;
  INSERT INTO tmpFkNye
  SELECT row_number() OVER (ORDER BY min(k.Fkl_Id)) - 1, k.Fkl_Va_ID, sum(coalesce(k.Fkl_BestAnt, 0)),
         sum(coalesce(k.Fkl_FaktAnt, 0)), max(coalesce(k.Fkl_FaktPris, 0))
    FROM FakturaKontrollLinje k
   WHERE k.Fkl_Fkh_Id = p_Fkh_Id AND coalesce(k.Fkl_Va_ID, '') <> ''
     AND NOT EXISTS (SELECT 1 FROM Bestillingslinje l WHERE l.Bl_Be_Id = v_Be AND l.Bl_Va_Id = k.Fkl_Va_ID)
   GROUP BY k.Fkl_Va_ID;
  SELECT count(*) INTO v_Antall FROM tmpFkNye;
  IF v_Antall > 0 THEN
    UPDATE LedigID SET LI_NesteLedigeID = LI_NesteLedigeID + v_Antall WHERE LI_Attributt = 'Bl_ID'
    RETURNING LI_NesteLedigeID - v_Antall INTO v_Seed;
    IF v_Seed IS NULL THEN
      RAISE EXCEPTION 'Finner ikke nummerserien Bl_ID' USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Levert, Bl_Pris, Bl_Status)
    SELECT v_Seed + n.Nr, v_Be, n.Va_ID, n.Bestilt, n.Levert, n.Pris, 3 FROM tmpFkNye n;
  END IF;
  UPDATE Bestillingslinje l
     SET Bl_Levert = k.Levert, Bl_Status = 3
    FROM (SELECT Fkl_Va_ID, sum(coalesce(Fkl_FaktAnt, 0)) AS Levert FROM FakturaKontrollLinje
           WHERE Fkl_Fkh_Id = p_Fkh_Id GROUP BY Fkl_Va_ID) k
   WHERE l.Bl_Be_Id = v_Be AND l.Bl_Va_Id = k.Fkl_Va_ID
     AND NOT EXISTS (SELECT 1 FROM tmpFkNye n WHERE n.Va_ID = l.Bl_Va_Id);
  RETURN v_Antall;
END
$$;

-- The password of a server the invoice files are fetched from (one with an incoming folder),
-- handed to the fetch and never shown.
CREATE FUNCTION dbo.FakturakontrollFtpPassord(p_Eds_ID citext) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  RETURN (SELECT h.Eds_Passord::text FROM EdiServer s JOIN EdiServerHemmelig h ON h.Eds_ID = s.Eds_ID
           WHERE s.Eds_ID = p_Eds_ID AND coalesce(trim(s.Eds_KildeKatalog), '') <> '');
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'vFakturakontrollhode', r, '{SELECT}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['FakturakontrollOrdreArtikler(integer,boolean)', 'FakturakontrollOrdreHode(integer,boolean)',
                    'OppdaterFakturakontrollFraOrdre(integer)', 'SettFakturakontrollType(integer,integer)',
                    'LagerforBestillingFraFakturakontroll(integer)', 'FakturakontrollFtpPassord(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
