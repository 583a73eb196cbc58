-- Copies chosen data of one article to other articles (variants of its product) in one
-- transaction: columns of Vare, and whole groups of rows (prices, descriptions, web
-- categories, measures, pictures, tariff numbers, shelf places, web types, documents) and the
-- customer-article rules of the types given. A failure leaves every target as it was.
--   p_Kolonner: Vare columns; p_Grupper: 'Pris', 'ProduktVare', 'InternetVareKategori',
--   'VareDimensjoner', 'VareVarebilde', 'VareTollTariff', 'VareReol', 'InternetVareVaretype',
--   'DokumentVare'; p_Regler: KundeVareType ids.
CREATE FUNCTION dbo.KopierTilVarianter(p_Fra citext, p_Til citext[], p_Kolonner text[], p_Grupper text[], p_Regler text[])
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Fra citext := trim(p_Fra);
  v_Til citext[];
  v_Kolonne text;
  v_Sett text := '';
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = v_Fra) THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', v_Fra;
  END IF;
  v_Til := ARRAY(SELECT DISTINCT trim(t)::citext FROM unnest(coalesce(p_Til, '{}')) t WHERE trim(t)::citext <> v_Fra);
  IF cardinality(v_Til) = 0 THEN
    RETURN 0;
  END IF;

  -- Columns of Vare, each checked against the table before it is named in the statement.
  FOREACH v_Kolonne IN ARRAY coalesce(p_Kolonner, '{}') LOOP
    IF NOT EXISTS (SELECT 1 FROM information_schema.columns c
                    WHERE c.table_schema = 'dbo' AND c.table_name = 'vare' AND c.column_name = lower(v_Kolonne)) THEN
      RAISE EXCEPTION 'Varen har ingen kolonne %', v_Kolonne;
    END IF;
    v_Sett := v_Sett || CASE WHEN v_Sett = '' THEN '' ELSE ', ' END || format('%I = s.%I', lower(v_Kolonne), lower(v_Kolonne));
  END LOOP;
  IF v_Sett <> '' THEN
    EXECUTE format('UPDATE Vare t SET %s FROM Vare s WHERE s.Va_ID = $1 AND t.Va_ID = ANY ($2)', v_Sett) USING v_Fra, v_Til;
  END IF;

  IF 'Pris' = ANY (p_Grupper) THEN
    UPDATE Pris p SET Ps_Prisen = s.Ps_Prisen, Ps_ValutaPris = s.Ps_ValutaPris
      FROM Pris s WHERE s.Ps_Va_ID = v_Fra AND s.Ps_Pi_ID = p.Ps_Pi_ID AND p.Ps_Va_ID = ANY (v_Til);
  END IF;
  IF 'ProduktVare' = ANY (p_Grupper) THEN
    DELETE FROM ProduktVare WHERE Pv_Va_Id = ANY (v_Til);
    INSERT INTO ProduktVare (Pv_Va_Id, Pv_Pbs_Id, Pv_Pbs_Spr_Id)
    SELECT t, s.Pv_Pbs_Id, s.Pv_Pbs_Spr_Id FROM ProduktVare s CROSS JOIN unnest(v_Til) t WHERE s.Pv_Va_Id = v_Fra;
  END IF;
  IF 'InternetVareKategori' = ANY (p_Grupper) THEN
    DELETE FROM InternetVareKategori WHERE Ivk_Va_ID = ANY (v_Til);
    INSERT INTO InternetVareKategori (Ivk_Va_ID, Ivt_Ikat_Id)
    SELECT t, s.Ivt_Ikat_Id FROM InternetVareKategori s CROSS JOIN unnest(v_Til) t WHERE s.Ivk_Va_ID = v_Fra;
  END IF;
  IF 'VareDimensjoner' = ANY (p_Grupper) THEN
    DELETE FROM VareDimensjoner WHERE Vd_Va_ID = ANY (v_Til);
    INSERT INTO VareDimensjoner
    SELECT (jsonb_populate_record(NULL::VareDimensjoner, to_jsonb(s) || jsonb_build_object(
              'vd_va_id', t, 'vd_kontrollerttid', localtimestamp, 'vd_kontrollertavbruker', GetCurrentUser()))).*
      FROM VareDimensjoner s CROSS JOIN unnest(v_Til) t WHERE s.Vd_Va_ID = v_Fra;
  END IF;
  IF 'VareVarebilde' = ANY (p_Grupper) THEN
    DELETE FROM VareVarebilde WHERE Vv_Va_Id = ANY (v_Til);
    INSERT INTO VareVarebilde (Vv_Va_Id, Vv_Vbl_Id)
    SELECT t, s.Vv_Vbl_Id FROM VareVarebilde s CROSS JOIN unnest(v_Til) t WHERE s.Vv_Va_Id = v_Fra;
  END IF;
  IF 'VareTollTariff' = ANY (p_Grupper) THEN
    DELETE FROM VareTolltariff WHERE Vttn_Va_ID = ANY (v_Til);
    INSERT INTO VareTolltariff (Vttn_Va_ID, Vttn_Ttn_ID, Vttn_Ttn_La_Id)
    SELECT t, s.Vttn_Ttn_ID, s.Vttn_Ttn_La_Id FROM VareTolltariff s CROSS JOIN unnest(v_Til) t WHERE s.Vttn_Va_ID = v_Fra;
    DELETE FROM VareTolltariffKatalog WHERE Vttk_Va_Id = ANY (v_Til);
    INSERT INTO VareTolltariffKatalog (Vttk_Va_Id, Vttk_Ttk_Id, Vttk_KontrollertTid, Vttk_KontrollertAvBruker)
    SELECT t, s.Vttk_Ttk_Id, localtimestamp, GetCurrentUser() FROM VareTolltariffKatalog s CROSS JOIN unnest(v_Til) t
     WHERE s.Vttk_Va_Id = v_Fra;
    UPDATE Vare t SET Va_TolltariffNr = s.Va_TolltariffNr, Va_TolltariffNr2 = s.Va_TolltariffNr2
      FROM Vare s WHERE s.Va_ID = v_Fra AND t.Va_ID = ANY (v_Til);
  END IF;
  IF 'VareReol' = ANY (p_Grupper) THEN
    DELETE FROM VareReol WHERE Vr_Va_ID = ANY (v_Til);
    INSERT INTO VareReol (Vr_Va_ID, Vr_Ro_ID, Vr_Ro_Ik_Ku_Id)
    SELECT t, s.Vr_Ro_ID, s.Vr_Ro_Ik_Ku_Id FROM VareReol s CROSS JOIN unnest(v_Til) t WHERE s.Vr_Va_ID = v_Fra;
  END IF;
  IF 'InternetVareVaretype' = ANY (p_Grupper) THEN
    DELETE FROM InternetVareVaretype WHERE Ivvt_Va_Id = ANY (v_Til);
    INSERT INTO InternetVareVaretype (Ivvt_Va_Id, Ivvt_Ivt_Id)
    SELECT t, s.Ivvt_Ivt_Id FROM InternetVareVaretype s CROSS JOIN unnest(v_Til) t WHERE s.Ivvt_Va_Id = v_Fra;
  END IF;
  IF 'DokumentVare' = ANY (p_Grupper) THEN
    -- The targets' other documents stay.
    DELETE FROM DokumentVare d WHERE d.Dv_Va_Id = ANY (v_Til)
       AND EXISTS (SELECT 1 FROM DokumentVare s WHERE s.Dv_Va_Id = v_Fra AND s.Dv_D_Id = d.Dv_D_Id);
    INSERT INTO DokumentVare (Dv_D_Id, Dv_Va_Id)
    SELECT s.Dv_D_Id, t FROM DokumentVare s CROSS JOIN unnest(v_Til) t WHERE s.Dv_Va_Id = v_Fra;
  END IF;
  IF cardinality(coalesce(p_Regler, '{}')) > 0 THEN
    DELETE FROM KundeVare WHERE Kv_Va_ID = ANY (v_Til) AND Kv_Kvt_ID = ANY (p_Regler::citext[]);
    INSERT INTO KundeVare (Kv_Kvt_ID, Kv_Va_ID, Kv_Ik_Ku_ID, Kv_FraDato, Kv_TilDato, Kv_Faktor)
    SELECT s.Kv_Kvt_ID, t, s.Kv_Ik_Ku_ID, s.Kv_FraDato, s.Kv_TilDato, s.Kv_Faktor
      FROM KundeVare s CROSS JOIN unnest(v_Til) t WHERE s.Kv_Va_ID = v_Fra AND s.Kv_Kvt_ID = ANY (p_Regler::citext[]);
  END IF;
  UPDATE Vare t SET Va_UpdDato = localtimestamp, Va_UpdBruker = GetCurrentUser() WHERE t.Va_ID = ANY (v_Til);
  RETURN cardinality(v_Til);
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'KopierTilVarianter(citext,citext[],text[],text[],text[])', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
