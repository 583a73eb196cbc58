-- Accounting transfer: the account set-up keyed by role names, the VAT codes' ids in the
-- accounting system, the voucher tables, the record of every transfer file with the invoices
-- it carried, the invoice selection with its sums, the marking of what was transferred, the
-- database's own invoice postings and the VAT correction of one invoice.

-- The account set-up names each account by its role ("ku_type_1_debitor", "or_porto"), so
-- the key is text; the chart's earlier numeric keys keep their digits.
ALTER TABLE Kontoplan ALTER COLUMN Kp_Id TYPE citext USING Kp_Id::text;

ALTER TABLE Mvakode ADD COLUMN IF NOT EXISTS Mva_EksportID citext;

-- Vouchers of one run, made by the posting procedures and read by one writer.
CREATE TABLE IF NOT EXISTS Bilagshode (
  Bih_ID integer PRIMARY KEY,
  Bih_Posteringsdato timestamp NOT NULL DEFAULT localtimestamp,
  Bih_Status integer NOT NULL DEFAULT 0,
  Bih_InsDato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE TABLE IF NOT EXISTS Bilagslinje (
  Bil_ID integer PRIMARY KEY,
  Bil_Bih_ID integer NOT NULL REFERENCES Bilagshode ON DELETE CASCADE,
  Bil_RegDato timestamp,
  Bil_Dato timestamp,
  Bil_PostType integer,
  Bil_Bilagsart integer,
  Bil_Bilagsnummer integer,
  Bil_Fakturanummer citext,
  Bil_Tekst citext,
  Bil_Avd integer,
  Bil_Prosjekt citext,
  Bil_Konto integer,
  Bil_SubKonto citext,
  Bil_Belop numeric NOT NULL DEFAULT 0,
  Bil_BelopValuta numeric,
  Bil_Vu_Id citext,
  Bil_Avgiftskode integer,
  Bil_ZOD citext,
  Bil_Forfallsdato timestamp,
  Bil_Op_ID integer,
  Bil_Ik_Ku_ID integer,
  Bil_Kassenr citext
);
CREATE INDEX IF NOT EXISTS Bilagslinje_Bih_ID ON Bilagslinje (Bil_Bih_ID);
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT a, 1 FROM unnest(ARRAY['Bih_ID', 'Bil_ID', 'Visma_Buntnummer', 'XLedger_Buntnummer']) a
 WHERE NOT EXISTS (SELECT 1 FROM LedigID l WHERE l.LI_Attributt = a);

-- Every file a transfer of new invoices produced, with the invoices it carried: an invoice is
-- carried by one such file only.
CREATE TABLE IF NOT EXISTS Regnskapsfil (
  Rf_ID integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Rf_Tid timestamp NOT NULL DEFAULT localtimestamp,
  Rf_Bruker citext NOT NULL,
  Rf_Format citext NOT NULL,
  Rf_Filnavn citext NOT NULL,
  Rf_Antall integer NOT NULL
);
CREATE TABLE IF NOT EXISTS RegnskapsfilOrdre (
  Rfo_Or_ID integer PRIMARY KEY REFERENCES Ordre ON DELETE CASCADE,
  Rfo_Rf_ID integer NOT NULL REFERENCES Regnskapsfil ON DELETE CASCADE
);

-- The invoice orders of a transfer: those owned and sent by a department whose cash sales go
-- to accounting (or that gave credit days), either the new ones (status 8 to 31) up to a time,
-- or again by invoice-number and invoice-date interval (nulls: open). With p_Laas the new
-- invoices are locked for the caller's transaction and read again after the lock, so a second
-- transfer running at once waits and then finds them transferred.
CREATE FUNCTION dbo.RegnskapFakturaer(p_Nye boolean, p_Til timestamp, p_FraNr integer, p_TilNr integer,
                                      p_FraDato timestamp, p_TilDato timestamp, p_Laas boolean)
RETURNS TABLE (or_id integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Nye AND p_Laas THEN
    RETURN QUERY
    SELECT o.Or_ID FROM Ordre o
     WHERE o.Or_ID IN (SELECT s.Or_ID FROM dbo.RegnskapFakturaer(true, p_Til, NULL, NULL, NULL, NULL, false) s)
       AND o.Or_Status BETWEEN 8 AND 31
     ORDER BY o.Or_ID
       FOR UPDATE OF o;
    RETURN;
  END IF;
  RETURN QUERY
  SELECT o.Or_ID
    FROM Ordre o
    JOIN Internkunde fra ON fra.Ik_Ku_ID = o.Or_Fra_Ik_Ku_ID
    JOIN Internkunde eier ON eier.Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID
    LEFT JOIN Betalingsbetingelse bb ON bb.Bb_ID = o.Or_Bb_ID
   WHERE (coalesce(eier.Ik_EkskluderKontantsalgTilRegnskap, 0) = 0 OR coalesce(bb.Bb_DagerKreditt, 0) > 0)
     AND o.Or_Fakturanummer IS NOT NULL
     AND (o.Or_Or_Id IS NULL OR o.Or_Or_Id = o.Or_ID)
     AND CASE WHEN p_Nye THEN o.Or_Status BETWEEN 8 AND 31 AND o.Or_Fakturadato <= p_Til
              ELSE (p_FraNr IS NULL OR o.Or_Fakturanummer >= p_FraNr)
               AND (p_TilNr IS NULL OR o.Or_Fakturanummer <= p_TilNr)
               AND (p_FraDato IS NULL OR o.Or_Fakturadato >= p_FraDato)
               AND (p_TilDato IS NULL OR o.Or_Fakturadato <= p_TilDato) END
   ORDER BY o.Or_ID;
END
$$;

-- The invoices of the transfer with their sums: the lines of the invoice order and of every
-- order delivered under it. Money stays numeric; the customer is the order's, or its head
-- office when it has one.
CREATE VIEW vRegnskapFaktura AS
WITH sub AS (
  SELECT s.Or_ID AS Ordre_Or_Id, coalesce(s.Or_Or_Id, s.Or_ID) AS Faktura_Or_Id FROM Ordre s
), sums AS (
  SELECT sub.Faktura_Or_Id,
         sum(CASE WHEN coalesce(l.Ol_MvaSats, 0) <> 0 THEN l.Ol_Levert * l.Ol_Pris * (1 - coalesce(l.Ol_Rabatt, 0) / 100) ELSE 0 END) AS Sum_Pliktig,
         sum(CASE WHEN coalesce(l.Ol_MvaSats, 0) = 0 THEN l.Ol_Levert * l.Ol_Pris * (1 - coalesce(l.Ol_Rabatt, 0) / 100) ELSE 0 END) AS Sum_Fritt,
         sum(l.Ol_Levert * coalesce(l.Ol_Kostpris, 0)) AS SumKostpris
    FROM sub JOIN Ordrelinje l ON l.Ol_Or_ID = sub.Ordre_Or_Id
   GROUP BY sub.Faktura_Or_Id
), vsum AS (
  SELECT sub.Faktura_Or_Id, sum(v.SumLevertMva) AS SumLevertMva, sum(v.SumLevertInklMva) AS SumLevertInklMva
    FROM sub JOIN vOrdresum v ON v.vOl_Or_Id = sub.Ordre_Or_Id
   GROUP BY sub.Faktura_Or_Id
), valuta AS (
  SELECT sub.Faktura_Or_Id, sum(v.SumLevertInklMva) AS SumLevertInklMvaValuta
    FROM sub JOIN vOrdreSUMValuta v ON v.vOl_Or_Id = sub.Ordre_Or_Id
   GROUP BY sub.Faktura_Or_Id
)
SELECT o.Or_ID, o.Or_Fakturanummer, o.Or_Fakturadato, o.Or_Forfallsdato, o.Or_Ku_ID, o.Or_Eier_Ik_Ku_ID,
       o.Or_Bb_ID, o.Or_MvaBeregnes, o.Or_MvaSats, o.Or_ZOD, o.Or_Vu_ID, o.Or_DeresRef, o.Or_Status,
       CASE WHEN o.Or_MvaBeregnes = 1 THEN o.Or_Porto * (coalesce(o.Or_MvaSats, 0) + 100) / 100
            ELSE o.Or_Porto END AS Porto,
       fra.Ik_Avdelingsnummer,
       CASE WHEN o.Or_Til_Ik_Ku_ID = i.In_Transitt_Ik_Ku_Id
            THEN (SELECT t.Ik_Avdelingsnummer FROM Internkunde t WHERE t.Ik_Ku_ID = o.Or_Ku_ID)
            ELSE til.Ik_Avdelingsnummer END AS TilAvdelingsnummer,
       eier.Ik_Avdelingsnummer AS EierAvdelingsnummer,
       k.Ku_Type, k.Ku_ID, k.Ku_OrgNr, k.Ku_Navn, k.Ku_Adresse1, k.Ku_Adresse2, k.Ku_Po_ID, k.Ku_Telefon,
       k.Ku_Epost, k.Ku_DebitorKonto, k.Ku_Epost_Faktura, p.Po_Navn, la.La_Navn, pkt.Pkt_Kode,
       coalesce(sums.Sum_Pliktig, 0) AS Sum_Pliktig, coalesce(sums.Sum_Fritt, 0) AS Sum_Fritt,
       coalesce(sums.SumKostpris, 0) AS SumKostpris,
       vsum.SumLevertMva, vsum.SumLevertInklMva, valuta.SumLevertInklMvaValuta,
       (SELECT min(k2.Or_Fakturanummer) FROM KreditReferanse kr JOIN Ordre k2 ON k2.Or_ID = kr.Kr_Or_ID
         WHERE kr.Kr_KrOr_ID = o.Or_ID) AS Kreditert_Fakturanummer
  FROM Ordre o
  JOIN vsum ON vsum.Faktura_Or_Id = o.Or_ID
  LEFT JOIN sums ON sums.Faktura_Or_Id = o.Or_ID
  LEFT JOIN valuta ON valuta.Faktura_Or_Id = o.Or_ID
  JOIN Internkunde fra ON fra.Ik_Ku_ID = o.Or_Fra_Ik_Ku_ID
  JOIN Internkunde eier ON eier.Ik_Ku_ID = o.Or_Eier_Ik_Ku_ID
  LEFT JOIN Internkunde til ON til.Ik_Ku_ID = o.Or_Til_Ik_Ku_ID
  CROSS JOIN LATERAL (SELECT In_Transitt_Ik_Ku_Id FROM Innstillinger LIMIT 1) i
  JOIN Kunde k ON k.Ku_ID = coalesce((SELECT r.Krl_Til_Ku_ID FROM KundeRelasjon r
                                       WHERE r.Krl_Fra_Ku_ID = o.Or_Ku_ID AND r.Krl_Krt_ID = 'HQ' LIMIT 1), o.Or_Ku_ID)
  LEFT JOIN Poststed p ON p.Po_ID = k.Ku_Po_ID AND (p.Po_La_ID IS NULL OR p.Po_La_ID = k.Ku_La_ID)
  LEFT JOIN Land la ON la.La_ID = k.Ku_La_ID
  LEFT JOIN Prosjekt pkt ON pkt.Pkt_ID = o.Or_Pkt_ID;

-- The lines of an invoice order and its sub-orders with their article group's accounts and
-- VAT code; lines without article, group or group VAT code are left out.
CREATE VIEW vRegnskapFakturalinje AS
SELECT coalesce(o.Or_Or_Id, o.Or_ID) AS Faktura_Or_Id, o.Or_Ku_ID, l.Ol_ID, l.Ol_Or_ID, l.Ol_Va_ID, l.Ol_Levert,
       l.Ol_Pris, coalesce(l.Ol_Rabatt, 0) AS Ol_Rabatt, coalesce(l.Ol_MvaSats, 0) AS Ol_MvaSats,
       coalesce(l.Ol_Kostpris, 0) AS Ol_Kostpris, l.Ol_MvaBeregnes,
       vg.Vg_SalgskontoPliktig, vg.Vg_SalgskontoFritt, vg.Vg_Varekostnadkonto, m.Mva_ID, m.Mva_Sats, m.Mva_EksportID,
       round(l.Ol_Levert * l.Ol_Pris * (100 - coalesce(l.Ol_Rabatt, 0)) / 100 * (1 + coalesce(l.Ol_MvaSats, 0) / 100), 2)
         AS LinjesumInklMva
  FROM Ordre o
  JOIN Ordrelinje l ON l.Ol_Or_ID = o.Or_ID
  JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
  JOIN Varegruppe vg ON vg.Vg_ID = v.Va_Vg_ID
  JOIN Mvakode m ON m.Mva_ID = vg.Vg_Mva_ID;

-- Records a transfer file and marks the invoices it carried (bit 32), the customers it sent
-- and closes the vouchers it wrote (status 1, so no later run sends them again): all in the
-- caller's transaction. An invoice that another
-- transfer has marked meanwhile, or that is no longer a new invoice, fails the whole call, so
-- no invoice is ever carried by two recorded files. Returns the file's id.
CREATE FUNCTION dbo.RegnskapMarkerOverfort(p_Format text, p_Filnavn text, p_Or_Ids integer[], p_Ku_Ids integer[],
                                           p_Bih_Ids integer[])
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Rf integer;
  v_Antall integer;
  v_Feil integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM 1 FROM Ordre o WHERE o.Or_ID = ANY(p_Or_Ids) ORDER BY o.Or_ID FOR UPDATE;
  SELECT min(o.Or_Fakturanummer) INTO v_Feil FROM Ordre o
   WHERE o.Or_ID = ANY(p_Or_Ids) AND NOT (o.Or_Status BETWEEN 8 AND 31);
  IF v_Feil IS NOT NULL THEN
    RAISE EXCEPTION 'Faktura % er allerede overført til regnskap. Ingenting er merket; filen må ikke importeres.', v_Feil;
  END IF;
  INSERT INTO Regnskapsfil (Rf_Bruker, Rf_Format, Rf_Filnavn, Rf_Antall)
  VALUES (GetCurrentUser(), p_Format, p_Filnavn, coalesce(cardinality(p_Or_Ids), 0))
  RETURNING Rf_ID INTO v_Rf;
  INSERT INTO RegnskapsfilOrdre (Rfo_Or_ID, Rfo_Rf_ID) SELECT DISTINCT u, v_Rf FROM unnest(p_Or_Ids) u;
  UPDATE Ordre o SET Or_Status = o.Or_Status + 32 WHERE o.Or_ID = ANY(p_Or_Ids);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  IF v_Antall <> (SELECT count(DISTINCT u) FROM unnest(p_Or_Ids) u) THEN
    RAISE EXCEPTION 'En av fakturaene finnes ikke lenger. Ingenting er merket; filen må ikke importeres.';
  END IF;
  UPDATE Kunde k SET Ku_OverTilRegnskap = 0 WHERE k.Ku_ID = ANY(p_Ku_Ids) AND k.Ku_OverTilRegnskap = 1;
  UPDATE Bilagshode h SET Bih_Status = 1 WHERE h.Bih_ID = ANY(p_Bih_Ids) AND h.Bih_Status = 0;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  IF v_Antall <> (SELECT count(DISTINCT u) FROM unnest(p_Bih_Ids) u) THEN
    RAISE EXCEPTION 'Bilagene er allerede overført av en annen bruker. Ingenting er merket; filen må ikke importeres.';
  END IF;
  RETURN v_Rf;
END
$$;

-- The database's own postings of invoices, as one voucher per invoice in the voucher tables
-- (header status 0): the customer's receivable (debit, the invoice's total), the sales per
-- account and VAT code (credit, including VAT) and the postage. Each voucher balances.
-- Returns the number of postings made.
CREATE FUNCTION dbo.LagKonteringFaktura(p_Or_Ids integer[])
RETURNS TABLE (AntallPoster integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bih integer;
  v_Antall integer := 0;
  f record;
  s record;
  v_Total numeric;
  v_Porto integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v_Porto := coalesce((SELECT nullif(regexp_replace(kp.Kp_Konto, '[^0-9]', '', 'g'), '')::integer
                         FROM Kontoplan kp WHERE kp.Kp_Id = 'or_porto'), 3050);
  FOR f IN SELECT * FROM vRegnskapFaktura v WHERE v.Or_ID = ANY(p_Or_Ids) ORDER BY v.Or_Fakturanummer LOOP
    v_Bih := GetID('Bih_ID');
    INSERT INTO Bilagshode (Bih_ID) VALUES (v_Bih);
    v_Total := 0;
    FOR s IN
      SELECT coalesce(nullif(regexp_replace(CASE WHEN l.Ol_MvaSats <> 0 THEN l.Vg_SalgskontoPliktig
                                                 ELSE l.Vg_SalgskontoFritt END, '[^0-9]', '', 'g'), '')::integer,
                      CASE WHEN l.Ol_MvaSats <> 0 THEN 3000 ELSE 3100 END) AS Konto,
             coalesce(nullif(regexp_replace(coalesce(l.Mva_EksportID, ''), '[^0-9]', '', 'g'), '')::integer,
                      CASE WHEN l.Ol_MvaSats <> 0 THEN 3 ELSE 4 END) AS Kode,
             sum(l.LinjesumInklMva) AS Belop
        FROM vRegnskapFakturalinje l
       WHERE l.Faktura_Or_Id = f.Or_ID
       GROUP BY 1, 2
      UNION ALL
      SELECT v_Porto, CASE WHEN f.Or_MvaBeregnes = 1 THEN 3 ELSE 5 END, round(f.Porto, 2) WHERE f.Porto <> 0
    LOOP
      CONTINUE WHEN s.Belop = 0;
      INSERT INTO Bilagslinje (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                               Bil_Fakturanummer, Bil_Tekst, Bil_Avd, Bil_Prosjekt, Bil_Konto, Bil_Belop, Bil_Avgiftskode,
                               Bil_ZOD, Bil_Forfallsdato, Bil_Ik_Ku_ID)
      VALUES (GetID('Bil_ID'), v_Bih, f.Or_Fakturadato, f.Or_Fakturadato, 3, 1, f.Or_Fakturanummer,
              f.Or_Fakturanummer::text, 'Utgående faktura', f.EierAvdelingsnummer, f.Pkt_Kode, s.Konto, -s.Belop,
              s.Kode, f.Or_ZOD, f.Or_Forfallsdato, f.Or_Eier_Ik_Ku_ID);
      v_Total := v_Total + s.Belop;
      v_Antall := v_Antall + 1;
    END LOOP;
    IF v_Total <> 0 THEN
      INSERT INTO Bilagslinje (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                               Bil_Fakturanummer, Bil_Tekst, Bil_Avd, Bil_Prosjekt, Bil_Konto, Bil_SubKonto, Bil_Belop,
                               Bil_Avgiftskode, Bil_ZOD, Bil_Forfallsdato, Bil_Ik_Ku_ID)
      VALUES (GetID('Bil_ID'), v_Bih, f.Or_Fakturadato, f.Or_Fakturadato, 1, 1, f.Or_Fakturanummer,
              f.Or_Fakturanummer::text, 'Utgående faktura', f.EierAvdelingsnummer, f.Pkt_Kode,
              coalesce(nullif(regexp_replace(coalesce(f.Ku_DebitorKonto::text, ''), '[^0-9]', '', 'g'), '')::integer, 1500),
              f.Ku_ID::text, v_Total, 0, f.Or_ZOD, f.Or_Forfallsdato, f.Or_Eier_Ik_Ku_ID);
      v_Antall := v_Antall + 1;
    END IF;
  END LOOP;
  AntallPoster := v_Antall;
  RETURN NEXT;
END
$$;

-- Sets the VAT rate of every line of the invoice (and the orders under it) to the rate of its
-- article group's VAT code where the order calculates VAT. Returns the lines changed.
CREATE FUNCTION dbo.KorrigerMvaForFaktura(p_Fakturanummer integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE Ordrelinje l SET Ol_MvaSats = m.Mva_Sats
    FROM Ordre f, Ordre o, Vare v, Varegruppe vg, Mvakode m
   WHERE f.Or_Fakturanummer = p_Fakturanummer
     AND (o.Or_ID = f.Or_ID OR o.Or_Or_Id = f.Or_ID)
     AND l.Ol_Or_ID = o.Or_ID AND o.Or_MvaBeregnes = 1 AND coalesce(l.Ol_MvaBeregnes, 1) = 1
     AND v.Va_ID = l.Ol_Va_ID AND vg.Vg_ID = v.Va_Vg_ID AND m.Mva_ID = vg.Vg_Mva_ID
     AND l.Ol_MvaSats IS DISTINCT FROM m.Mva_Sats;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Everybody reads what was transferred; only the functions write it.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['Bilagshode', 'Bilagslinje', 'Regnskapsfil', 'RegnskapsfilOrdre', 'vRegnskapFaktura',
                    'vRegnskapFakturalinje']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['RegnskapFakturaer(boolean,timestamp without time zone,integer,integer,timestamp without time zone,timestamp without time zone,boolean)',
                    'RegnskapMarkerOverfort(text,text,integer[],integer[],integer[])', 'LagKonteringFaktura(integer[])',
                    'KorrigerMvaForFaktura(integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- The password of an EDI server, handed to the upload of the accounting files a user has just
-- produced (a transfer file recorded by that user within the last ten minutes), never read
-- directly.
CREATE FUNCTION dbo.RegnskapFtpPassord(p_Eds_ID citext) RETURNS text
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT EXISTS (SELECT 1 FROM Regnskapsfil f WHERE f.Rf_Bruker = GetCurrentUser()
                                              AND f.Rf_Tid > localtimestamp - interval '10 minutes') THEN
    RAISE EXCEPTION 'Passordet til FTP-serveren gis bare ut når regnskapsfiler nettopp er laget';
  END IF;
  RETURN (SELECT h.Eds_Passord::text FROM EdiServerHemmelig h WHERE h.Eds_ID = p_Eds_ID);
END
$$;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'RegnskapFtpPassord(citext)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
