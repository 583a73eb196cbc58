-- The article import: the rows of a tab-separated article file, staged by the import window in
-- the session's own temporary table TempVareImport (all columns as the file's text), are checked
-- and, when every row is sound, create new articles and update existing ones. Missing article
-- groups and suppliers are created. Runs in the caller's transaction, with the caller's rights.
CREATE FUNCTION ImporterVarer(Filnavn text)
RETURNS TABLE (Varenr citext, Varenavn citext, Status text)
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
#variable_conflict use_column
DECLARE
  v_User citext := dbo.GetCurrentUser();
BEGIN
  IF coalesce(Filnavn, '') <> '' THEN
    RAISE EXCEPTION 'Databaseserveren leser ikke filer selv. Velg filen på denne maskinen og importer den derfra.';
  END IF;
  IF to_regclass('pg_temp.tempvareimport') IS NULL OR NOT EXISTS (SELECT 1 FROM pg_temp.TempVareImport) THEN
    RETURN QUERY SELECT NULL::citext, NULL::citext, 'Det er ingen data å importere'::text;
    RETURN;
  END IF;

  DROP TABLE IF EXISTS pg_temp.tmpVareImport, pg_temp.tmpVareImportFeil;
  -- The rows with their numbers read: commas become points and blanks go.
  CREATE TEMP TABLE tmpVareImport ON COMMIT DROP AS
  SELECT trim(t.Varenr)::citext AS Va, nullif(trim(t.LevVarenr), '')::citext AS LevNr,
         rtrim(left(trim(t.Varenavn), 50))::citext AS Navn, nullif(trim(t.Ean), '')::citext AS EanNr,
         trim(t.Varegruppe) AS VgText, trim(t.Kreditor) AS LeText, trim(t.InternettkategoriId) AS IkatText,
         t.*,
         replace(replace(coalesce(t.Innpris, ''), ',', '.'), ' ', '') AS InnprisText,
         replace(replace(coalesce(t.Pris1, ''), ',', '.'), ' ', '') AS Pris1Text,
         replace(replace(coalesce(t.AntPrEnhet, ''), ',', '.'), ' ', '') AS AntText,
         replace(replace(coalesce(t.Lengde, ''), ',', '.'), ' ', '') AS LText,
         replace(replace(coalesce(t.Bredde, ''), ',', '.'), ' ', '') AS BText,
         replace(replace(coalesce(t.Hogde, ''), ',', '.'), ' ', '') AS HText,
         replace(replace(coalesce(t.Vekt, ''), ',', '.'), ' ', '') AS VektText
    FROM pg_temp.TempVareImport t;

  CREATE TEMP TABLE tmpVareImportFeil (Varenr citext, Varenavn citext, Status text) ON COMMIT DROP;
  INSERT INTO tmpVareImportFeil
  SELECT Va, Navn, 'Varenummer er lenger enn 15 tegn' FROM tmpVareImport WHERE length(Va) > 15
  UNION ALL
  SELECT Va, min(Navn), 'Varenr er mer enn 1 gang i filen.' FROM tmpVareImport WHERE Va <> '' GROUP BY Va HAVING count(*) > 1
  UNION ALL
  SELECT EanNr, NULL, 'EAN er mer enn 1 gang i filen.' FROM tmpVareImport WHERE EanNr IS NOT NULL GROUP BY EanNr HAVING count(*) > 1
  UNION ALL
  SELECT Va, Navn, 'Varenummer mangler.' FROM tmpVareImport WHERE Va = ''
  UNION ALL
  SELECT Va, Navn, 'Varegruppe mangler.' FROM tmpVareImport WHERE VgText = ''
  UNION ALL
  SELECT Va, Navn, 'Leverandør mangler.' FROM tmpVareImport WHERE LeText = ''
  UNION ALL
  SELECT i.Va, i.Navn, 'EAN ' || i.EanNr || ' eksisterer allerede på annet varenummer'
    FROM tmpVareImport i
   WHERE i.EanNr IS NOT NULL
     AND (EXISTS (SELECT 1 FROM Varealias a WHERE a.Vr_ID = i.EanNr AND a.Vr_Va_ID <> i.Va)
          OR EXISTS (SELECT 1 FROM Vare v WHERE v.Va_Erstatningsnummer = i.EanNr AND v.Va_ID <> i.Va))
  UNION ALL
  SELECT i.Va, i.Navn, 'Internettkategori mangler i internettkategori.'
    FROM tmpVareImport i
   WHERE i.IkatText ~ '^-?[0-9]+$' AND NOT EXISTS (SELECT 1 FROM InternetKategori k WHERE k.Ikat_Id = i.IkatText::integer)
  UNION ALL
  -- Fields that must hold a whole number or a number.
  SELECT i.Va, i.Navn, f.Tittel || ' er ikke et gyldig tall: "' || f.Verdi || '"'
    FROM tmpVareImport i
   CROSS JOIN LATERAL (VALUES
          ('Varegruppe', i.VgText, true), ('Leverandør id', i.LeText, true), ('Momskode', trim(i.Momskode), true),
          ('Internett kategori id', i.IkatText, true), ('Prislapp', trim(i.Prislapp), true),
          ('Varetype id', trim(i.Varetype), true), ('Utgått', trim(i.Utgaatt), true), ('Internett vare', trim(i.Internett), true),
          ('Innpris', i.InnprisText, false), ('Utsalgspris', i.Pris1Text, false), ('Antall pr. enhet', i.AntText, false),
          ('Varens lengde', i.LText, false), ('Varens bredde', i.BText, false), ('Varens høyde', i.HText, false),
          ('Varens vekt', i.VektText, false)) f(Tittel, Verdi, Heltall)
   WHERE coalesce(f.Verdi, '') <> ''
     AND NOT (CASE WHEN f.Heltall THEN f.Verdi ~ '^-?[0-9]{1,9}$' ELSE f.Verdi ~ '^-?[0-9]{1,12}(\.[0-9]+)?$' END);

  IF EXISTS (SELECT 1 FROM tmpVareImportFeil) THEN
    RETURN QUERY SELECT f.Varenr, f.Varenavn, f.Status FROM tmpVareImportFeil f ORDER BY f.Varenr, f.Status;
    RETURN;
  END IF;

  INSERT INTO Varegruppe (Vg_ID, Vg_Navn, Vg_Mva_ID)
  SELECT DISTINCT i.VgText::integer, 'Varegruppe ' || i.VgText, 1
    FROM tmpVareImport i
   WHERE NOT EXISTS (SELECT 1 FROM Varegruppe g WHERE g.Vg_ID = i.VgText::integer);

  INSERT INTO Leverandor (Le_ID, Le_Navn, Le_Bb_ID, Le_Lb_ID, Le_Vu_ID)
  SELECT DISTINCT i.LeText::integer, 'Leverandør nummer ' || i.LeText, 1, 1, 'NOK'
    FROM tmpVareImport i
   WHERE NOT EXISTS (SELECT 1 FROM Leverandor l WHERE l.Le_ID = i.LeText::integer);

  INSERT INTO Vare (Va_ID, Va_Bb_ID, Va_Lb_ID, Va_Le_ID, Va_Vu_ID, Va_Vg_ID, Va_Navn, Va_Utgaatt, Va_Enhet, Va_Prislapp,
                    Va_PrisInn, Va_Toll, Va_KostPris, Va_SendTilButikkKasser, Va_MedPaaLister, Va_OppgiSerienr,
                    Va_EksternLager, Va_AntPrEnhet, Va_VektIGram, Va_Internettbutikk, Va_Kampanje, Va_DiverseKost,
                    Va_M3PrEnhet, Va_Varetype, Va_La_Id, Va_InsBruker, Va_InsDato)
  SELECT i.Va, 1, 1, i.LeText::integer, 'NOK', i.VgText::integer, i.Navn, coalesce(nullif(trim(i.Utgaatt), '')::integer, 0),
         'Stk', 0, 0, 0, 0, 0, 1, 0, 0, nullif(i.AntText, '')::numeric, 0, coalesce(nullif(trim(i.Internett), '')::integer, 0),
         0, 0, 0, coalesce(nullif(trim(i.Varetype), '')::integer, 0), 'NO', v_User, localtimestamp
    FROM tmpVareImport i
   WHERE NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = i.Va);

  INSERT INTO Varealias (Vr_ID, Vr_Va_ID, Vr_Navn)
  SELECT i.EanNr, i.Va, 'EAN13'
    FROM tmpVareImport i
   WHERE i.EanNr IS NOT NULL AND NOT EXISTS (SELECT 1 FROM Varealias a WHERE a.Vr_ID = i.EanNr);

  -- The supplier's number replaces the article's "LEVNR" alias.
  DELETE FROM Varealias a USING tmpVareImport i
   WHERE i.LevNr IS NOT NULL AND a.Vr_Va_ID = i.Va AND a.Vr_Navn = 'LEVNR';
  INSERT INTO Varealias (Vr_ID, Vr_Va_ID, Vr_Navn)
  SELECT i.LevNr, i.Va, 'LEVNR' FROM tmpVareImport i WHERE i.LevNr IS NOT NULL;

  -- Sales prices in the existing price rows: categories 2 and 3 the sales price, 1 the cost.
  UPDATE Pris p SET Ps_Prisen = CASE WHEN p.Ps_Pi_ID = 1 THEN round(nullif(i.InnprisText, '')::numeric, 2)
                                     ELSE nullif(i.Pris1Text, '')::numeric END,
                    Ps_UpdDato = localtimestamp
    FROM tmpVareImport i
   WHERE p.Ps_Va_ID = i.Va AND p.Ps_Pi_ID IN (1, 2, 3)
     AND (CASE WHEN p.Ps_Pi_ID = 1 THEN i.InnprisText ELSE i.Pris1Text END) <> '';

  UPDATE Vare v
     SET Va_Le_ID = i.LeText::integer, Va_Vg_ID = i.VgText::integer,
         Va_Navn = regexp_replace(replace(i.Navn, '''''', ''''), '^''|''$', '', 'g'),
         Va_Prislapp = coalesce(nullif(trim(i.Prislapp), '')::integer, v.Va_Prislapp),
         Va_AntPrEnhet = coalesce(nullif(i.AntText, '')::numeric, v.Va_AntPrEnhet),
         Va_Varetype = coalesce(nullif(trim(i.Varetype), '')::integer, v.Va_Varetype),
         Va_Utgaatt = coalesce(nullif(trim(i.Utgaatt), '')::integer, v.Va_Utgaatt),
         Va_Internettbutikk = coalesce(nullif(trim(i.Internett), '')::integer, v.Va_Internettbutikk),
         Va_PrisInn = coalesce(nullif(i.InnprisText, '')::numeric, v.Va_PrisInn),
         Va_KostPris = coalesce(nullif(i.InnprisText, '')::numeric, v.Va_KostPris),
         Va_UpdBruker = v_User, Va_UpdDato = localtimestamp
    FROM tmpVareImport i
   WHERE v.Va_ID = i.Va;

  -- Dimensions: a row when any measure is given and not 0; the weight is stored in grams.
  INSERT INTO VareDimensjoner (Vd_Va_ID, Vd_h, Vd_b, Vd_l, Vd_bruttovekt)
  SELECT i.Va, nullif(i.HText, '')::numeric, nullif(i.BText, '')::numeric, nullif(i.LText, '')::numeric,
         nullif(i.VektText, '')::numeric * 1000
    FROM tmpVareImport i
   WHERE EXISTS (SELECT 1 FROM unnest(ARRAY[i.HText, i.BText, i.LText, i.VektText]) m WHERE m <> '' AND m::numeric <> 0)
  ON CONFLICT (Vd_Va_ID) DO UPDATE
     SET Vd_h = EXCLUDED.Vd_h, Vd_b = EXCLUDED.Vd_b, Vd_l = EXCLUDED.Vd_l, Vd_bruttovekt = EXCLUDED.Vd_bruttovekt;
  UPDATE VareDimensjoner d
     SET Vd_BruttoDm3 = (d.Vd_h / 10) * (d.Vd_b / 10) * (d.Vd_l / 10)
    FROM tmpVareImport i
   WHERE d.Vd_Va_ID = i.Va AND coalesce(d.Vd_h, 0) <> 0 AND coalesce(d.Vd_b, 0) <> 0 AND coalesce(d.Vd_l, 0) <> 0;

  RETURN QUERY SELECT NULL::citext, NULL::citext, 'IMPORTEN ER UTFØRT.'::text;
END $$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'ImporterVarer(text)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
