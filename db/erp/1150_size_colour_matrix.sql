-- The size and colour matrix of an order: its lines as one row per product and colour with a
-- cell per size. The read gives every article of the products on the order (or of one product)
-- with its colour, its position among its group's sizes, its stock in the main department and
-- the order's line; the save writes the matrix back to the order's lines in one transaction.

-- A free text per product and colour of an order.
CREATE TABLE IF NOT EXISTS OrdreProduktInfo (
  Opi_Or_ID integer NOT NULL REFERENCES Ordre ON DELETE CASCADE,
  Opi_P_Id citext NOT NULL,
  Opi_Av_Id integer NOT NULL,
  Opi_Tekst citext CHECK (length(Opi_Tekst) <= 50),
  PRIMARY KEY (Opi_Or_ID, Opi_P_Id, Opi_Av_Id)
);

-- The matrix cells: with p_P_Id null every article of every product that has a line on the
-- order (the miscellaneous article aside; discontinued articles only with a quantity), else the
-- articles of that product with their prices of the order's price category, net of VAT when the
-- category includes it. An article shows when it has a colour and a size of its product's group
-- and a stock row in the main department. Several lines of one article add up in its cell; the
-- cell names the last of them (Ol_Linjer lists all). Posisjon counts from 1 in the group's size
-- order.
CREATE FUNCTION dbo.Ordrematrise(p_Or_Id integer, p_P_Id citext DEFAULT NULL)
RETURNS TABLE (P_Id citext, P_Navn citext, Agr_Id integer, Agr_Navn citext, Farge_Av_Id integer, Farge_Av_Navn citext,
               Storrelse_Av_Id integer, Storrelse_Av_Navn citext, Posisjon integer, Va_Id citext, Ol_Navn citext,
               Bh_Antall numeric, Ol_Id integer, Ol_Linjer integer[], Ol_Bestilt numeric, Ol_Levert numeric, Ol_Pris numeric,
               Ol_ValutaPris numeric, Ol_Rabatt numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  WITH inn AS (SELECT i.In_Diverse_Va_ID, i.In_Hoved_Ik_Ku_ID FROM Innstillinger i LIMIT 1),
  ordre AS (SELECT o.Or_ID, o.Or_Pi_ID, o.Or_Ku_ID, coalesce(pk.Pi_InklMva, 0) <> 0 AS InklMva
              FROM Ordre o LEFT JOIN Priskategori pk ON pk.Pi_ID = o.Or_Pi_ID WHERE o.Or_ID = p_Or_Id),
  produkter AS (
    SELECT p.P_Id, p.P_Navn, p.P_Agr_Id FROM Produkt p
     WHERE (p_P_Id IS NULL AND p.P_Id IN (SELECT v.Va_P_ID FROM Ordrelinje l JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
                                           WHERE l.Ol_Or_ID = p_Or_Id
                                             AND l.Ol_Va_ID IS DISTINCT FROM (SELECT In_Diverse_Va_ID FROM inn)))
        OR p.P_Id = p_P_Id),
  storrelser AS (
    SELECT m.Agm_Agr_Id AS Agr, av.Av_Id, av.Av_Navn,
           row_number() OVER (PARTITION BY m.Agm_Agr_Id ORDER BY av.Av_Sortering NULLS LAST, av.Av_Id)::integer AS Pos
      FROM AttributtGruppeMedlem m JOIN AttributtVerdi av ON av.Av_A_Id = m.Agm_A_Id
     WHERE m.Agm_Type = 1 AND m.Agm_Agr_Id IN (SELECT P_Agr_Id FROM produkter)),
  farger AS (
    SELECT m.Agm_Agr_Id AS Agr, av.Av_Id, av.Av_Navn, av.Av_Sortering
      FROM AttributtGruppeMedlem m JOIN AttributtVerdi av ON av.Av_A_Id = m.Agm_A_Id
     WHERE m.Agm_Type = 0 AND m.Agm_Agr_Id IN (SELECT P_Agr_Id FROM produkter)),
  linjer AS (
    SELECT l.Ol_Va_ID, max(l.Ol_ID) AS Ol_Id, array_agg(l.Ol_ID ORDER BY l.Ol_ID) AS Linjer, sum(l.Ol_Bestilt) AS Bestilt,
           sum(l.Ol_Levert) AS Levert, sum(l.Ol_Rabatt) AS Rabatt,
           (array_agg(l.Ol_Pris ORDER BY l.Ol_ID DESC))[1] AS Pris,
           (array_agg(l.Ol_ValutaPris ORDER BY l.Ol_ID DESC))[1] AS ValutaPris,
           (array_agg(l.Ol_Navn ORDER BY l.Ol_ID DESC))[1] AS Navn
      FROM Ordrelinje l WHERE l.Ol_Or_ID = p_Or_Id GROUP BY l.Ol_Va_ID)
  SELECT p.P_Id, p.P_Navn, p.P_Agr_Id, g.Agr_Navn, f.Av_Id, f.Av_Navn, s.Av_Id, s.Av_Navn, s.Pos, v.Va_ID,
         coalesce(l.Navn, v.Va_Navn), b.Bh_Antall, coalesce(l.Ol_Id, -1), coalesce(l.Linjer, '{}'),
         coalesce(l.Bestilt, 0), coalesce(l.Levert, 0),
         coalesce(l.Pris, CASE WHEN o.InklMva THEN ps.Ps_Prisen / (1 + coalesce(GetMvaSats(v.Va_ID, o.Or_Ku_ID), 0) / 100)
                               ELSE ps.Ps_Prisen END, 0),
         coalesce(l.ValutaPris, CASE WHEN o.InklMva THEN ps.Ps_ValutaPris / (1 + coalesce(GetMvaSats(v.Va_ID, o.Or_Ku_ID), 0) / 100)
                                     ELSE ps.Ps_ValutaPris END),
         coalesce(l.Rabatt, 0)
    FROM produkter p
    CROSS JOIN ordre o
    CROSS JOIN inn
    JOIN AttributtGruppe g ON g.Agr_ID = p.P_Agr_Id
    JOIN Vare v ON v.Va_P_ID = p.P_Id
    JOIN VareAttributt fa ON fa.Vat_Va_Id = v.Va_ID
    JOIN farger f ON f.Agr = p.P_Agr_Id AND f.Av_Id = fa.Vat_Av_ID
    JOIN VareAttributt sa ON sa.Vat_Va_Id = v.Va_ID
    JOIN storrelser s ON s.Agr = p.P_Agr_Id AND s.Av_Id = sa.Vat_Av_ID
    JOIN Beholdning b ON b.Bh_Va_Id = v.Va_ID AND b.Bh_Ik_Ku_Id = inn.In_Hoved_Ik_Ku_ID
    LEFT JOIN linjer l ON l.Ol_Va_ID = v.Va_ID
    LEFT JOIN Pris ps ON ps.Ps_Va_ID = v.Va_ID AND ps.Ps_Pi_ID = o.Or_Pi_ID
   WHERE v.Va_ID IS DISTINCT FROM inn.In_Diverse_Va_ID
     AND (v.Va_Utgaatt = 0 OR coalesce(l.Bestilt, 0) <> 0 OR coalesce(l.Levert, 0) <> 0)
   ORDER BY p.P_Agr_Id, p.P_Id, f.Av_Sortering NULLS LAST, f.Av_Id, s.Pos
$$;

-- Writes the matrix to the order's lines. p_Celler holds the cells that have an article
-- ({"ol_id", "va_id", "ol_navn", "bestilt", "levert", "pris", "valutapris", "rabatt"}, decimals as
-- text; ol_id null or -1 without a line); p_Lastet the lines the matrix was loaded with, so a
-- line that the matrix never showed stays; p_Tekster the free texts ({"p_id", "av_id", "tekst"}).
-- A cell with a line and both quantities 0 deletes the line, a cell with a quantity updates or
-- inserts it, and loaded lines that no cell holds any more go while some cell still holds a
-- line (the miscellaneous article's lines stay). Refused while another session edits the order, and when the order's lines
-- changed since the matrix was loaded.
CREATE FUNCTION dbo.LagreOrdrematrise(p_Or_Id integer, p_Celler jsonb, p_Lastet integer[], p_Tekster jsonb)
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Melding text := dbo.OrdreLaastAvAnnen(p_Or_Id);
  o record;
  v_Diverse citext := (SELECT i.In_Diverse_Va_ID FROM Innstillinger i LIMIT 1);
  v_Ku_Type integer;
BEGIN
  IF v_Melding IS NOT NULL THEN
    RAISE EXCEPTION '%', v_Melding;
  END IF;
  -- Two saves of one order wait for each other; the second then finds the lines changed.
  PERFORM pg_advisory_xact_lock(hashtext('LagreOrdrematrise'), p_Or_Id);
  SELECT * INTO o FROM Ordre WHERE Or_ID = p_Or_Id;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke ordre %', p_Or_Id;
  END IF;
  PERFORM 1 FROM Ordrelinje l WHERE l.Ol_Or_ID = p_Or_Id ORDER BY l.Ol_ID FOR NO KEY UPDATE;

  CREATE TEMP TABLE IF NOT EXISTS pg_temp.matrisecelle (
    Ol_Id integer, Va_Id citext, Ol_Navn citext, Bestilt numeric, Levert numeric, Pris numeric, ValutaPris numeric,
    Rabatt numeric) ON COMMIT DROP;
  TRUNCATE pg_temp.matrisecelle;
  INSERT INTO pg_temp.matrisecelle
  SELECT nullif(c.Ol_Id, -1), nullif(trim(c.Va_Id), ''), c.Ol_Navn, coalesce(c.Bestilt, 0), coalesce(c.Levert, 0),
         coalesce(c.Pris, 0), c.ValutaPris, coalesce(c.Rabatt, 0)
    FROM jsonb_to_recordset(coalesce(p_Celler, '[]')) AS c(Ol_Id integer, Va_Id text, Ol_Navn text, Bestilt numeric,
                                                            Levert numeric, Pris numeric, ValutaPris numeric, Rabatt numeric)
   WHERE nullif(trim(c.Va_Id), '') IS NOT NULL;

  IF EXISTS (SELECT 1 FROM pg_temp.matrisecelle c WHERE c.Ol_Id IS NOT NULL AND c.Ol_Id <> ALL (coalesce(p_Lastet, '{}')))
     OR EXISTS (SELECT 1 FROM unnest(coalesce(p_Lastet, '{}')) x
                 WHERE NOT EXISTS (SELECT 1 FROM Ordrelinje l WHERE l.Ol_ID = x AND l.Ol_Or_ID = p_Or_Id))
     OR EXISTS (SELECT 1 FROM Ordrelinje l JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
                 WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_ID <> ALL (coalesce(p_Lastet, '{}'))
                   AND v.Va_ID IN (SELECT Va_Id FROM pg_temp.matrisecelle)) THEN
    RAISE EXCEPTION 'Ordrelinjene er endret av en annen bruker etter at matrisen ble hentet. Last ordren på nytt og prøv igjen.';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_temp.matrisecelle c WHERE NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = c.Va_Id)) THEN
    RAISE EXCEPTION 'Varen % finnes ikke',
      (SELECT c.Va_Id FROM pg_temp.matrisecelle c WHERE NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = c.Va_Id) LIMIT 1);
  END IF;

  -- The lines that go: cleared cells, and loaded lines no cell holds (merged or removed rows).
  CREATE TEMP TABLE IF NOT EXISTS pg_temp.matrisebort (Ol_Id integer PRIMARY KEY) ON COMMIT DROP;
  TRUNCATE pg_temp.matrisebort;
  INSERT INTO pg_temp.matrisebort
  SELECT l.Ol_ID FROM Ordrelinje l
   WHERE l.Ol_Or_ID = p_Or_Id AND l.Ol_ID = ANY (coalesce(p_Lastet, '{}'))
     AND (l.Ol_ID IN (SELECT c.Ol_Id FROM pg_temp.matrisecelle c WHERE c.Bestilt = 0 AND c.Levert = 0)
          OR (l.Ol_ID NOT IN (SELECT c.Ol_Id FROM pg_temp.matrisecelle c WHERE c.Ol_Id IS NOT NULL)
              AND l.Ol_Va_ID IS DISTINCT FROM v_Diverse
              AND EXISTS (SELECT 1 FROM pg_temp.matrisecelle c WHERE c.Ol_Id IS NOT NULL)));
  -- Delivered goes to 0 first, so the stock of the delivered quantity comes back.
  UPDATE Ordrelinje l SET Ol_Levert = 0 WHERE l.Ol_ID IN (SELECT Ol_Id FROM pg_temp.matrisebort) AND l.Ol_Levert <> 0;
  DELETE FROM Ordrelinje l WHERE l.Ol_ID IN (SELECT Ol_Id FROM pg_temp.matrisebort);

  SELECT Ku_Type INTO v_Ku_Type FROM Kunde WHERE Ku_ID = o.Or_Ku_ID;
  UPDATE Ordrelinje l
     SET Ol_Va_ID = c.Va_Id, Ol_Navn = c.Ol_Navn, Ol_Bestilt = c.Bestilt, Ol_Levert = c.Levert, Ol_Pris = c.Pris,
         Ol_ValutaPris = c.ValutaPris, Ol_Rabatt = c.Rabatt,
         Ol_Kostpris = CASE WHEN l.Ol_Va_ID = c.Va_Id THEN l.Ol_Kostpris ELSE coalesce(v.Va_KostPris, 0) END
    FROM pg_temp.matrisecelle c JOIN Vare v ON v.Va_ID = c.Va_Id
   WHERE l.Ol_ID = c.Ol_Id AND l.Ol_Or_ID = p_Or_Id AND (c.Bestilt <> 0 OR c.Levert <> 0)
     AND (l.Ol_Va_ID, l.Ol_Navn, l.Ol_Bestilt, l.Ol_Levert, l.Ol_Pris, l.Ol_ValutaPris, l.Ol_Rabatt)
         IS DISTINCT FROM (c.Va_Id, c.Ol_Navn, c.Bestilt, c.Levert, c.Pris, c.ValutaPris, c.Rabatt);

  INSERT INTO Ordrelinje (Ol_Or_ID, Ol_Va_ID, Ol_Navn, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_ValutaPris, Ol_Rabatt, Ol_Kostpris,
                          Ol_MvaBeregnes, Ol_Mvasats, Ol_InsBruker)
  SELECT p_Or_Id, c.Va_Id, coalesce(c.Ol_Navn, v.Va_Navn), c.Bestilt, c.Levert, c.Pris, c.ValutaPris, c.Rabatt,
         coalesce(v.Va_KostPris, 0), o.Or_MvaBeregnes,
         CASE WHEN o.Or_MvaBeregnes = 1 AND coalesce(v_Ku_Type, 1) <> 0
              THEN coalesce(GetMvaSats(v.Va_ID, o.Or_Ku_ID), 0) ELSE 0 END,
         GetCurrentUser()
    FROM pg_temp.matrisecelle c JOIN Vare v ON v.Va_ID = c.Va_Id
   WHERE c.Ol_Id IS NULL AND (c.Bestilt <> 0 OR c.Levert <> 0)
   ORDER BY c.Va_Id;

  DELETE FROM OrdreProduktInfo WHERE Opi_Or_ID = p_Or_Id;
  INSERT INTO OrdreProduktInfo (Opi_Or_ID, Opi_P_Id, Opi_Av_Id, Opi_Tekst)
  SELECT DISTINCT ON (t.P_Id, t.Av_Id) p_Or_Id, t.P_Id, t.Av_Id, t.Tekst
    FROM jsonb_to_recordset(coalesce(p_Tekster, '[]')) AS t(P_Id text, Av_Id integer, Tekst text)
   WHERE nullif(trim(t.Tekst), '') IS NOT NULL AND t.P_Id IS NOT NULL AND t.Av_Id IS NOT NULL;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'OrdreProduktInfo', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['Ordrematrise(integer,citext)', 'LagreOrdrematrise(integer,jsonb,integer[],jsonb)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
