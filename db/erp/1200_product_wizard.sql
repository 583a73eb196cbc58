-- The product wizard: product numbers held for a wizard until it saves or lets them go, the
-- save of a product with its variant matrix in one transaction, and the EAN-13 codes of the
-- product's articles from the company's own series.

-- The code texts of an article's colour and size, as the variant matrix composed its number.
ALTER TABLE Vare
  ADD COLUMN IF NOT EXISTS Va_VarenrTekst_Farge citext,
  ADD COLUMN IF NOT EXISTS Va_VarenrTekst_Storrelse citext;

-- Customs tariff numbers of an article: from the integrated catalogue, or per country.
CREATE TABLE IF NOT EXISTS VareTolltariffKatalog (
  Vttk_Va_Id citext NOT NULL,
  Vttk_Ttk_Id integer NOT NULL,
  Vttk_KontrollertTid timestamp,
  Vttk_KontrollertAvBruker citext CHECK (length(Vttk_KontrollertAvBruker) <= 50),
  PRIMARY KEY (Vttk_Va_Id, Vttk_Ttk_Id)
);
CREATE TABLE IF NOT EXISTS VareTolltariff (
  Vttn_Va_ID citext NOT NULL,
  Vttn_Ttn_ID citext NOT NULL,
  Vttn_Ttn_La_Id citext NOT NULL,
  Vttn_KontrollertTid timestamp,
  Vttn_KontrollertAvBruker citext CHECK (length(Vttn_KontrollertAvBruker) <= 50),
  PRIMARY KEY (Vttn_Va_ID, Vttn_Ttn_ID, Vttn_Ttn_La_Id)
);

-- A free product number drawn for a wizard stays its own until the product is saved or the
-- wizard lets it go; a number left behind by a program that ended is free again after a day.
CREATE TABLE IF NOT EXISTS ProduktnummerReservasjon (
  Pnr_P_Id citext PRIMARY KEY,
  Pnr_Bruker citext NOT NULL DEFAULT GetCurrentUser(),
  Pnr_Tid timestamp NOT NULL DEFAULT localtimestamp
);

-- The free-number search of before, which also passes over numbers held for a wizard.
CREATE OR REPLACE FUNCTION sp_GetNextProductNumber(Start integer, Length integer) RETURNS TABLE (P_Id text)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  v_Fra numeric := GREATEST(COALESCE(Start, 0), 1);
  v_Til numeric := 10::numeric ^ LEAST(Length, 15) - 1;
  v_Nr numeric;
BEGIN
  IF COALESCE(Length, 0) > 0 THEN
    SELECT min(c.Nr) INTO v_Nr
      FROM (SELECT v_Fra AS Nr
            UNION ALL
            SELECT p.Nr::text::numeric + 1
              FROM (SELECT Produkt.P_Id AS Nr FROM Produkt
                    UNION ALL
                    SELECT r.Pnr_P_Id FROM ProduktnummerReservasjon r WHERE r.Pnr_Tid > localtimestamp - interval '1 day') p
             WHERE length(p.Nr) = Length AND p.Nr ~ '^[0-9]+$') c
     WHERE c.Nr BETWEEN v_Fra AND v_Til
       AND NOT EXISTS (SELECT 1 FROM Produkt p WHERE p.P_Id = lpad(c.Nr::text, Length, '0'))
       AND NOT EXISTS (SELECT 1 FROM ProduktnummerReservasjon r
                        WHERE r.Pnr_P_Id = lpad(c.Nr::text, Length, '0') AND r.Pnr_Tid > localtimestamp - interval '1 day');
    IF v_Nr IS NULL THEN
      RAISE EXCEPTION 'Det finnes ingen ledige produktnummer med % siffer', Length;
    END IF;
    RETURN QUERY SELECT lpad(v_Nr::text, Length, '0');
  ELSE
    RETURN QUERY SELECT (GREATEST(COALESCE(max(x.Nr::text::bigint), 0), COALESCE(Start, 0)) + 1)::text
                   FROM (SELECT Produkt.P_Id AS Nr FROM Produkt
                         UNION ALL
                         SELECT r.Pnr_P_Id FROM ProduktnummerReservasjon r WHERE r.Pnr_Tid > localtimestamp - interval '1 day') x
                  WHERE x.Nr ~ '^[0-9]{1,15}$';
  END IF;
END
$$;

-- Draws the next free number and holds it. Draws are taken one at a time (a lock for the
-- transaction), so two wizards opened at the same moment get different numbers.
CREATE FUNCTION dbo.ReserverProduktnummer(p_Start integer, p_Length integer) RETURNS citext
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Nr citext;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM pg_advisory_xact_lock(hashtext('dbo.ReserverProduktnummer'));
  DELETE FROM ProduktnummerReservasjon WHERE Pnr_Tid <= localtimestamp - interval '1 day';
  SELECT n.P_Id INTO v_Nr FROM sp_GetNextProductNumber(p_Start, p_Length) n;
  INSERT INTO ProduktnummerReservasjon (Pnr_P_Id) VALUES (v_Nr);
  RETURN v_Nr;
END
$$;

-- Lets a held number go (the wizard was cancelled or took another number).
CREATE FUNCTION dbo.FrigiProduktnummer(p_P_Id citext) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT dbo.KrevOstrelBruker();
  DELETE FROM ProduktnummerReservasjon WHERE Pnr_P_Id = p_P_Id AND Pnr_Bruker = GetCurrentUser();
$$;

-- Saves a product and its variant matrix in one transaction.
--   p_Produkt: {p_id, p_navn, p_agr_id, p_sortering, p_pl_id, ny (a new product), mal_va_id (the
--     template article, or null), kopier_va_id (the article new variants of an existing product
--     copy, or null), forste ({va_vg_id, va_vu_id, va_le_id, va_bb_id, va_lb_id, va_la_id}: the
--     first article of a new product)}
--   p_Rader: the matrix in its order, [{va_id, va_navn, standard, verdier: [av_id, ...]}]
--   p_Info: the descriptive values given to the new variants
--   p_Valg: {priser, symboler, dimensjoner, beskrivelser, toll, tilleggsattributter, marked}
-- Returns the articles it made, in matrix order. Fails with the Norwegian message of what failed;
-- then nothing of the save is left.
CREATE FUNCTION dbo.LagreProduktVarianter(p_Produkt jsonb, p_Rader jsonb, p_Info integer[], p_Valg jsonb)
RETURNS TABLE (Va_Id citext)
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_P citext := trim(p_Produkt->>'p_id');
  v_Ny boolean := coalesce((p_Produkt->>'ny')::boolean, false);
  v_Mal citext := nullif(trim(p_Produkt->>'mal_va_id'), '');
  v_Kopier citext := nullif(trim(p_Produkt->>'kopier_va_id'), '');
  v_Forste citext;
  v_Kilde citext;
  v_Eksisterende citext[];
  v_Nye citext[] := '{}';
  v_Mottakere citext[];
  v_Navn citext;
  v_Brukt text;
  v_Standard citext;
  v_Agr integer;
  r record;
BEGIN
  IF coalesce(v_P, '') = '' THEN
    RAISE EXCEPTION 'Du må gi produktet et nummer';
  END IF;
  IF jsonb_array_length(coalesce(p_Rader, '[]')) = 0 THEN
    RAISE EXCEPTION 'Produktet har ingen varianter';
  END IF;

  -- The rows of the matrix, each with its place.
  CREATE TEMP TABLE IF NOT EXISTS wizard_rad (Nr integer, Va_Id citext, Va_Navn citext, Standard boolean,
                                              Verdier integer[], Ny boolean) ON COMMIT DROP;
  DELETE FROM wizard_rad;
  INSERT INTO wizard_rad
  SELECT x.n, trim(x.r->>'va_id'), x.r->>'va_navn', coalesce((x.r->>'standard')::boolean, false),
         coalesce(ARRAY(SELECT jsonb_array_elements_text(x.r->'verdier'))::integer[], '{}'), true
    FROM jsonb_array_elements(p_Rader) WITH ORDINALITY AS x(r, n);

  -- The product row.
  IF v_Ny THEN
    SELECT p.P_Navn INTO v_Navn FROM Produkt p WHERE p.P_Id = v_P;
    IF FOUND THEN
      RAISE EXCEPTION 'Produktnummer % er allerede brukt (%).', v_P, v_Navn;
    END IF;
    INSERT INTO Produkt (P_Id, P_Navn, P_Agr_Id, P_Sortering, P_Pl_Id, P_Mva_Id, P_Aktiv)
    VALUES (v_P, p_Produkt->>'p_navn', (p_Produkt->>'p_agr_id')::integer, (p_Produkt->>'p_sortering')::integer,
            (p_Produkt->>'p_pl_id')::integer, 1, 1);
  ELSE
    UPDATE Produkt p SET P_Sortering = (p_Produkt->>'p_sortering')::integer, P_Pl_Id = (p_Produkt->>'p_pl_id')::integer,
                         P_Mva_Id = 1, P_Aktiv = 1, P_UpdBruker = GetCurrentUser(), P_UpdDato = localtimestamp
     WHERE p.P_Id = v_P;
    IF NOT FOUND THEN
      RAISE EXCEPTION 'Finner ikke produktnummer %', v_P;
    END IF;
  END IF;
  PERFORM dbo.FrigiProduktnummer(v_P);
  SELECT p.P_Agr_Id INTO v_Agr FROM Produkt p WHERE p.P_Id = v_P;

  v_Eksisterende := ARRAY(SELECT v.Va_ID FROM Vare v WHERE v.Va_P_ID = v_P ORDER BY v.Va_ID);
  UPDATE wizard_rad w SET Ny = NOT (w.Va_Id = ANY (v_Eksisterende));

  IF EXISTS (SELECT 1 FROM wizard_rad w WHERE coalesce(w.Va_Id, '') = '') THEN
    RAISE EXCEPTION 'Alle varer må ha et varenummer';
  END IF;
  SELECT string_agg(w.Va_Id, ',' ORDER BY w.Nr) INTO v_Brukt
    FROM wizard_rad w JOIN Vare v ON v.Va_ID = w.Va_Id
   WHERE w.Ny AND v.Va_P_ID IS NOT NULL AND v.Va_P_ID <> v_P;
  IF v_Brukt IS NOT NULL THEN
    RAISE EXCEPTION 'Varenummer(ene) % er allerede brukt.', v_Brukt;
  END IF;
  SELECT w.Va_Id INTO v_Brukt FROM wizard_rad w GROUP BY w.Va_Id HAVING count(*) > 1 LIMIT 1;
  IF v_Brukt IS NOT NULL THEN
    RAISE EXCEPTION 'Varenummer % kan ikke brukes på to forskjellige varianter', v_Brukt;
  END IF;

  -- First and source article.
  v_Forste := coalesce(v_Eksisterende[1], (SELECT w.Va_Id FROM wizard_rad w ORDER BY w.Nr LIMIT 1));
  v_Kilde := coalesce(v_Mal, v_Forste);

  -- A new product's first article: the template's fields, or the defaults of a new article,
  -- with what the wizard's first page chose.
  IF v_Ny AND NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = v_Forste) THEN
    IF v_Mal IS NOT NULL THEN
      BEGIN
        PERFORM KopierVare(v_Mal, v_Forste, false, false, -1, -1, NULL, false, NULL, NULL, true, false);
      EXCEPTION WHEN OTHERS THEN
        RAISE EXCEPTION 'Klarte ikke kopiere vare: %', SQLERRM;
      END;
      UPDATE Vare v SET Va_SisteVaremottakKurs = NULL, Va_VektetKostpris = NULL WHERE v.Va_ID = v_Forste;
    ELSE
      INSERT INTO Vare (Va_ID, Va_Utgaatt, Va_Utgaaende, Va_MedPaaLister, Va_MaksLager, Va_MinLager, Va_MaksHovedlager,
                        Va_MinHovedlager, Va_Prislapp, Va_EksternLager, Va_SendTilButikkKasser, Va_OppgiSerienr,
                        Va_ProsessPris, Va_PrisInn, Va_Toll, Va_Kampanje, Va_Varetype, Va_DiverseKost, Va_VektIGram,
                        Va_M3PrEnhet, Va_Kvotekostnad, Va_Internettbutikk, Va_Slettet, Va_AntPrEnhet, Va_KostprisFaktor,
                        Va_InsBruker, Va_InsDato)
      VALUES (v_Forste, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, GetCurrentUser(), localtimestamp);
    END IF;
    UPDATE Vare v
       SET Va_Navn = (SELECT w.Va_Navn FROM wizard_rad w ORDER BY w.Nr LIMIT 1), Va_P_ID = v_P,
           Va_Vg_ID = coalesce((p_Produkt->'forste'->>'va_vg_id')::integer, v.Va_Vg_ID),
           Va_Vu_ID = coalesce(p_Produkt->'forste'->>'va_vu_id', v.Va_Vu_ID),
           Va_Le_ID = coalesce((p_Produkt->'forste'->>'va_le_id')::integer, v.Va_Le_ID),
           Va_Bb_ID = coalesce((p_Produkt->'forste'->>'va_bb_id')::integer, v.Va_Bb_ID),
           Va_Lb_ID = coalesce((p_Produkt->'forste'->>'va_lb_id')::integer, v.Va_Lb_ID),
           Va_La_Id = coalesce(p_Produkt->'forste'->>'va_la_id', v.Va_La_Id),
           Va_UpdBruker = GetCurrentUser(), Va_UpdDato = localtimestamp
     WHERE v.Va_ID = v_Forste;
  END IF;

  -- The other new variants, copies of the article the window showed or of the first article.
  FOR r IN SELECT w.Va_Id, w.Va_Navn FROM wizard_rad w
            WHERE w.Ny AND w.Va_Id <> v_Forste AND NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = w.Va_Id)
            ORDER BY w.Nr LOOP
    BEGIN
      PERFORM KopierVare(coalesce(v_Kopier, v_Forste), r.Va_Id, coalesce((p_Valg->>'dimensjoner')::boolean, false),
                         coalesce((p_Valg->>'beskrivelser')::boolean, false), -1, -1, NULL,
                         coalesce((p_Valg->>'symboler')::boolean, false), NULL, r.Va_Navn, true, false);
    EXCEPTION WHEN OTHERS THEN
      RAISE EXCEPTION 'Klarte ikke kopiere vare: %', SQLERRM;
    END;
    v_Nye := v_Nye || r.Va_Id;
  END LOOP;
  UPDATE Vare v SET Va_Navn = w.Va_Navn FROM wizard_rad w WHERE w.Ny AND v.Va_ID = w.Va_Id;

  -- Into the product, with the attribute values of their place in the matrix.
  UPDATE Vare v SET Va_P_ID = v_P FROM wizard_rad w WHERE w.Ny AND v.Va_ID = w.Va_Id AND v.Va_P_ID IS NULL;
  DELETE FROM VareAttributt a USING wizard_rad w WHERE w.Ny AND a.Vat_Va_Id = w.Va_Id;
  INSERT INTO VareAttributt (Vat_Va_Id, Vat_Av_ID)
  SELECT w.Va_Id, av FROM wizard_rad w CROSS JOIN LATERAL unnest(w.Verdier) av WHERE w.Ny AND av IS NOT NULL ORDER BY w.Nr;
  INSERT INTO VareAttributt (Vat_Va_Id, Vat_Av_ID)
  SELECT w.Va_Id, av FROM wizard_rad w CROSS JOIN unnest(coalesce(p_Info, '{}')) av
   WHERE w.Ny AND av IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM VareAttributt a WHERE a.Vat_Va_Id = w.Va_Id AND a.Vat_Av_ID = av)
   ORDER BY w.Nr;
  UPDATE Vare v
     SET Va_VarenrTekst_Farge = coalesce(v.Va_VarenrTekst_Farge, (
           SELECT av.Av_VarenrTekst FROM VareAttributt a JOIN AttributtVerdi av ON av.Av_Id = a.Vat_Av_ID
             JOIN AttributtGruppeMedlem m ON m.Agm_A_Id = av.Av_A_Id AND m.Agm_Agr_Id = v_Agr AND m.Agm_Type = 0
            WHERE a.Vat_Va_Id = v.Va_ID LIMIT 1)),
         Va_VarenrTekst_Storrelse = coalesce(v.Va_VarenrTekst_Storrelse, (
           SELECT av.Av_VarenrTekst FROM VareAttributt a JOIN AttributtVerdi av ON av.Av_Id = a.Vat_Av_ID
             JOIN AttributtGruppeMedlem m ON m.Agm_A_Id = av.Av_A_Id AND m.Agm_Agr_Id = v_Agr AND m.Agm_Type = 1
            WHERE a.Vat_Va_Id = v.Va_ID LIMIT 1))
    FROM wizard_rad w WHERE w.Ny AND v.Va_ID = w.Va_Id;

  -- The source article's prices, tariff numbers, descriptive values and markets. With the prices
  -- the first article takes them too.
  v_Mottakere := v_Nye;
  IF coalesce((p_Valg->>'priser')::boolean, false) THEN
    v_Mottakere := v_Mottakere || v_Forste;
    INSERT INTO Varekostpris (Vak_Va_Id, Vak_Vakt_id, Vak_Prisinn, Vak_Kurs, Vak_Toll, Vak_Diversekost, Vak_SalgsprisPaaslag)
    SELECT t.m, k.Vak_Vakt_id, k.Vak_Prisinn, k.Vak_Kurs, k.Vak_Toll, k.Vak_Diversekost, k.Vak_SalgsprisPaaslag
      FROM unnest(v_Mottakere) t(m) JOIN Varekostpris k ON k.Vak_Va_Id = v_Kilde
     WHERE t.m <> v_Kilde
       AND NOT EXISTS (SELECT 1 FROM Varekostpris x WHERE x.Vak_Va_Id = t.m AND x.Vak_Vakt_id = k.Vak_Vakt_id);
    INSERT INTO Pris (Ps_Va_ID, Ps_Pi_ID, Ps_Prisen, Ps_ValutaPris)
    SELECT t.m, s.Ps_Pi_ID, s.Ps_Prisen, s.Ps_ValutaPris
      FROM unnest(v_Mottakere) t(m) JOIN Pris s ON s.Ps_Va_ID = v_Kilde
     WHERE t.m <> v_Kilde
       AND NOT EXISTS (SELECT 1 FROM Pris x WHERE x.Ps_Va_ID = t.m AND x.Ps_Pi_ID = s.Ps_Pi_ID);
    UPDATE Pris p
       SET Ps_Prisen = s.Ps_Prisen, PS_KalkylePris = s.PS_KalkylePris, PS_Kalkylepris2 = s.PS_Kalkylepris2,
           PS_Kalkylepris3 = s.PS_Kalkylepris3, Ps_ValutaPris = nullif(s.Ps_ValutaPris, 0),
           PS_KalkyleValutaPris = s.PS_KalkyleValutaPris, PS_KalkyleValutaPris2 = s.PS_KalkyleValutaPris2,
           PS_KalkyleValutaPris3 = s.PS_KalkyleValutaPris3
      FROM Pris s
     WHERE p.Ps_Va_ID = ANY (v_Mottakere) AND p.Ps_Va_ID <> v_Kilde AND s.Ps_Va_ID = v_Kilde AND s.Ps_Pi_ID = p.Ps_Pi_ID;
  END IF;
  IF coalesce((p_Valg->>'toll')::boolean, false) THEN
    IF EXISTS (SELECT 1 FROM SpesialInnstillinger s WHERE s.Sin_IntegratedCustomsTariff <> 0) THEN
      INSERT INTO VareTolltariffKatalog (Vttk_Va_Id, Vttk_Ttk_Id, Vttk_KontrollertTid, Vttk_KontrollertAvBruker)
      SELECT t.m, k.Vttk_Ttk_Id, localtimestamp, GetCurrentUser()
        FROM unnest(v_Mottakere) t(m) JOIN VareTolltariffKatalog k ON k.Vttk_Va_Id = v_Kilde
       WHERE t.m <> v_Kilde
      ON CONFLICT DO NOTHING;
    ELSE
      INSERT INTO VareTolltariff (Vttn_Va_ID, Vttn_Ttn_ID, Vttn_Ttn_La_Id, Vttn_KontrollertTid, Vttn_KontrollertAvBruker)
      SELECT t.m, k.Vttn_Ttn_ID, k.Vttn_Ttn_La_Id, localtimestamp, GetCurrentUser()
        FROM unnest(v_Mottakere) t(m) JOIN VareTolltariff k ON k.Vttn_Va_ID = v_Kilde
       WHERE t.m <> v_Kilde
      ON CONFLICT DO NOTHING;
    END IF;
  END IF;
  IF coalesce((p_Valg->>'tilleggsattributter')::boolean, false) THEN
    CREATE TEMP TABLE IF NOT EXISTS wizard_tillegg (Av_Id integer, Verdi double precision) ON COMMIT DROP;
    DELETE FROM wizard_tillegg;
    INSERT INTO wizard_tillegg
    SELECT a.Vat_Av_ID, a.Vat_DesimaltallVerdi
      FROM VareAttributt a
      JOIN AttributtVerdi av ON av.Av_Id = a.Vat_Av_ID
      JOIN Vare kv ON kv.Va_ID = v_Kilde
      JOIN Produkt kp ON kp.P_Id = kv.Va_P_ID
      JOIN AttributtGruppeMedlem m ON m.Agm_Agr_Id = kp.P_Agr_Id AND m.Agm_A_Id = av.Av_A_Id
                                  AND (m.Agm_Type IS NULL OR m.Agm_Type > 1)
     WHERE a.Vat_Va_Id = v_Kilde;
    INSERT INTO VareAttributt (Vat_Va_Id, Vat_Av_ID, Vat_DesimaltallVerdi)
    SELECT t.m, x.Av_Id, x.Verdi FROM unnest(v_Mottakere) t(m) CROSS JOIN wizard_tillegg x
     WHERE t.m <> v_Kilde
       AND NOT EXISTS (SELECT 1 FROM VareAttributt a WHERE a.Vat_Va_Id = t.m AND a.Vat_Av_ID = x.Av_Id);
    UPDATE VareAttributt a SET Vat_DesimaltallVerdi = x.Verdi
      FROM wizard_tillegg x
     WHERE a.Vat_Va_Id = ANY (v_Mottakere) AND a.Vat_Va_Id <> v_Kilde AND a.Vat_Av_ID = x.Av_Id
       AND a.Vat_DesimaltallVerdi IS DISTINCT FROM x.Verdi;
  END IF;
  IF coalesce((p_Valg->>'marked')::boolean, false) THEN
    INSERT INTO VareMarked (Vm_Ma_Id, Vm_Va_ID)
    SELECT m.Vm_Ma_Id, t.m FROM unnest(v_Mottakere) t(m) JOIN VareMarked m ON m.Vm_Va_ID = v_Kilde
     WHERE t.m <> v_Kilde
    ON CONFLICT DO NOTHING;
  END IF;

  -- The standard variant.
  SELECT w.Va_Id INTO v_Standard FROM wizard_rad w WHERE w.Standard ORDER BY w.Nr LIMIT 1;
  IF v_Standard IS NULL THEN
    RAISE EXCEPTION 'En feil oppstod  når standard vare skulle identifiseres';
  END IF;
  UPDATE Produkt p SET P_Default_Va_Id = v_Standard WHERE p.P_Id = v_P;

  RETURN QUERY SELECT unnest(v_Nye);
END
$$;

-- The EAN-13 code of an article from the company's series: the stem (In_EanStamme) padded
-- with zeros to twelve digits before the series' next number, then the check digit. A stem
-- that leaves no room is not cut, and such a code has no check digit: the draw fails.
CREATE FUNCTION dbo.OpprettEan13(p_Va_Id citext) RETURNS citext
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_n integer := GetID('EAN13');
  v_Stamme text := coalesce((SELECT i.In_EanStamme FROM Innstillinger i LIMIT 1), '');
  v_Kode text;
  v_Siffer integer;
BEGIN
  v_Kode := v_Stamme || repeat('0', greatest(12 - length(v_n::text) - length(v_Stamme), 0)) || v_n::text;
  v_Siffer := GetEAN13CheckDigit(v_Kode);
  IF v_Siffer IS NULL THEN
    RAISE EXCEPTION 'Strekkoden % har ikke tolv siffer og får ikke kontrollsiffer', v_Kode;
  END IF;
  v_Kode := v_Kode || v_Siffer::text;
  INSERT INTO Varealias (Vr_ID, Vr_Va_ID, Vr_Navn, Vr_UpdBruker, Vr_UpdDato)
  VALUES (v_Kode, p_Va_Id, 'EAN13', GetCurrentUser(), localtimestamp);
  RETURN v_Kode;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['VareTolltariffKatalog', 'VareTolltariff']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'ProduktnummerReservasjon', r, '{SELECT}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['ReserverProduktnummer(integer,integer)', 'FrigiProduktnummer(citext)',
                    'LagreProduktVarianter(jsonb,jsonb,integer[],jsonb)', 'OpprettEan13(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
