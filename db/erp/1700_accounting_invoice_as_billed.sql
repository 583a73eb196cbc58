-- The accounting transfer reads an invoice as it was billed: its document, its e2b file and its
-- ledger item all take the order lines' sums of vOrdresum, so the lines that the writers post
-- carry the same VAT rate and the same rounding. A line's rate is the one vOrdresum counts:
-- its own, the order's when it has none, and 0 where the order or the line computes no VAT.
-- A line's amount is its net sum rounded to øre plus its VAT rounded to øre. Lines without an
-- article, an article group or a VAT code are billed all the same and so are posted too (on the
-- set-up's default accounts).
--
-- Each line carries the code of its rate: the article group's VAT code when that has the rate,
-- else the first VAT code of the register with the rate; its id in the accounting system when
-- one is set, else its code, else its number. No code (a rate the register does not know):
-- null, which the writers refuse.
--
-- The order's postage (Or_Porto) is the freight estimate of the order window: no invoice
-- document, e2b file or ledger item bills it, so the invoice's Porto is 0 and no writer posts
-- postage. The writers post Porto wherever the invoice bills it.

CREATE OR REPLACE VIEW vRegnskapFakturalinje AS
SELECT coalesce(o.Or_Or_Id, o.Or_ID) AS Faktura_Or_Id, o.Or_Ku_ID, l.Ol_ID, l.Ol_Or_ID, l.Ol_Va_ID, l.Ol_Levert,
       l.Ol_Pris, l.Ol_Rabatt, s.Sats AS Ol_MvaSats,
       coalesce(l.Ol_Kostpris, 0) AS Ol_Kostpris, l.Ol_MvaBeregnes,
       vg.Vg_SalgskontoPliktig, vg.Vg_SalgskontoFritt, vg.Vg_Varekostnadkonto, m.Mva_ID, m.Mva_Sats, m.Mva_EksportID,
       b.Netto + round(b.Netto * s.Sats / 100, 2) AS LinjesumInklMva,
       b.Netto AS LinjesumEksMva, k.MvaKode
  FROM Ordre o
  JOIN Ordrelinje l ON l.Ol_Or_ID = o.Or_ID
  CROSS JOIN LATERAL (SELECT CASE WHEN o.Or_MvaBeregnes = 1 AND l.Ol_MvaBeregnes = 1
                                  THEN coalesce(l.Ol_MvaSats, o.Or_MvaSats, 0) ELSE 0 END AS Sats) s
  CROSS JOIN LATERAL (SELECT round(l.Ol_Levert * l.Ol_Pris * (1 - l.Ol_Rabatt / 100), 2) AS Netto) b
  LEFT JOIN Vare v ON v.Va_ID = l.Ol_Va_ID
  LEFT JOIN Varegruppe vg ON vg.Vg_ID = v.Va_Vg_ID
  LEFT JOIN Mvakode m ON m.Mva_ID = vg.Vg_Mva_ID
  LEFT JOIN LATERAL (SELECT coalesce(nullif(btrim(c.Mva_EksportID), ''), nullif(btrim(c.Mva_Kode), ''),
                                     c.Mva_ID::text)::citext AS MvaKode
                       FROM Mvakode c
                      WHERE c.Mva_Sats = s.Sats
                      ORDER BY (c.Mva_ID IS NOT DISTINCT FROM vg.Vg_Mva_ID) DESC, c.Mva_ID
                      LIMIT 1) k ON true;

CREATE OR REPLACE VIEW vRegnskapFaktura AS
WITH sub AS (
  SELECT s.Or_ID AS Ordre_Or_Id, coalesce(s.Or_Or_Id, s.Or_ID) AS Faktura_Or_Id FROM Ordre s
), sums AS (
  SELECT l.Faktura_Or_Id,
         sum(CASE WHEN l.Ol_MvaSats <> 0 THEN l.LinjesumEksMva ELSE 0 END) AS Sum_Pliktig,
         sum(CASE WHEN l.Ol_MvaSats = 0 THEN l.LinjesumEksMva ELSE 0 END) AS Sum_Fritt,
         sum(l.Ol_Levert * l.Ol_Kostpris) AS SumKostpris
    FROM vRegnskapFakturalinje l
   GROUP BY l.Faktura_Or_Id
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
       0::numeric AS Porto,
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

-- An amount as a Norwegian reads it: a no-break space between thousands, a comma before øre
-- ("3 289,70"), as the program writes amounts.
CREATE FUNCTION dbo.RegnskapBelopTekst(p_Belop numeric) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(to_char(round(p_Belop, 2), 'FM999,999,999,990.00'), ',', chr(160)), '.', ',')
$$;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'RegnskapBelopTekst(numeric)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- The database's own postings of invoices, one voucher per invoice (header status 0): the
-- customer's receivable (debit, the invoice's total as billed), the sales per account and VAT
-- code (credit, including VAT) and the postage the invoice bills. A rate without a VAT code,
-- or a voucher whose sales do not add up to the invoice's total, refuses the whole call.
-- Returns the number of postings made.
CREATE OR REPLACE FUNCTION dbo.LagKonteringFaktura(p_Or_Ids integer[])
RETURNS TABLE (AntallPoster integer)
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bih integer;
  v_Antall integer := 0;
  f record;
  s record;
  v_Total numeric;
  v_Porto integer;
  v_PortoKode integer;
  v_Feil record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v_Porto := coalesce((SELECT nullif(regexp_replace(kp.Kp_Konto, '[^0-9]', '', 'g'), '')::integer
                         FROM Kontoplan kp WHERE kp.Kp_Id = 'or_porto'), 3050);
  SELECT v.Or_Fakturanummer, l.Ol_MvaSats INTO v_Feil
    FROM vRegnskapFaktura v JOIN vRegnskapFakturalinje l ON l.Faktura_Or_Id = v.Or_ID
   WHERE v.Or_ID = ANY(p_Or_Ids) AND l.MvaKode IS NULL
   ORDER BY v.Or_Fakturanummer LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Faktura %: momssatsen % %% har ingen momskode i momsregisteret. Ingenting er overført.',
      v_Feil.Or_Fakturanummer, dbo.RegnskapBelopTekst(v_Feil.Ol_MvaSats);
  END IF;
  FOR f IN SELECT * FROM vRegnskapFaktura v WHERE v.Or_ID = ANY(p_Or_Ids) ORDER BY v.Or_Fakturanummer LOOP
    v_Bih := GetID('Bih_ID');
    INSERT INTO Bilagshode (Bih_ID) VALUES (v_Bih);
    v_Total := 0;
    v_PortoKode := coalesce((SELECT nullif(regexp_replace(c.MvaKode, '[^0-9]', '', 'g'), '')::integer
                               FROM (SELECT coalesce(nullif(btrim(m.Mva_EksportID), ''), nullif(btrim(m.Mva_Kode), ''),
                                                     m.Mva_ID::text) AS MvaKode
                                       FROM Mvakode m
                                      WHERE m.Mva_Sats = CASE WHEN f.Or_MvaBeregnes = 1 THEN coalesce(f.Or_MvaSats, 0) ELSE 0 END
                                      ORDER BY m.Mva_ID LIMIT 1) c), 0);
    FOR s IN
      SELECT coalesce(nullif(regexp_replace(CASE WHEN l.Ol_MvaSats <> 0 THEN l.Vg_SalgskontoPliktig
                                                 ELSE l.Vg_SalgskontoFritt END, '[^0-9]', '', 'g'), '')::integer,
                      CASE WHEN l.Ol_MvaSats <> 0 THEN 3000 ELSE 3100 END) AS Konto,
             nullif(regexp_replace(l.MvaKode, '[^0-9]', '', 'g'), '')::integer AS Kode,
             sum(l.LinjesumInklMva) AS Belop
        FROM vRegnskapFakturalinje l
       WHERE l.Faktura_Or_Id = f.Or_ID
       GROUP BY 1, 2
      UNION ALL
      SELECT v_Porto, v_PortoKode, round(f.Porto, 2) WHERE f.Porto <> 0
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
    IF v_Total <> round(f.SumLevertInklMva + f.Porto, 2) THEN
      RAISE EXCEPTION 'Bilaget for faktura % går ikke i balanse: salget er % og fakturaen %. Ingenting er overført.',
        f.Or_Fakturanummer, dbo.RegnskapBelopTekst(v_Total), dbo.RegnskapBelopTekst(f.SumLevertInklMva + f.Porto);
    END IF;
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

