-- The article copy takes the symbols, the description values and the markets of the source
-- when they are ticked in the copy dialog (the wizard's copy leaves the markets as they are
-- not given). Otherwise as before.
CREATE OR REPLACE FUNCTION KopierVare(Va_ID citext, Ny_Va_Id citext, KopierDimensjoner boolean, KopierBeskrivelser boolean,
                           Farge integer, Storrelse integer, KopierAttributter text, KopierSymboler boolean,
                           Ny_P_ID citext, Ny_P_Navn citext, KopierTollinfo boolean, KopierVaremarked boolean)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_Fra citext := KopierVare.Va_ID;
  v_Til citext := trim(KopierVare.Ny_Va_Id);
  v_Bruker citext := GetCurrentUser();
BEGIN
  IF COALESCE(v_Til, '') = '' THEN
    RAISE EXCEPTION 'Du må oppgi et varenummer for den nye varen.';
  END IF;
  IF length(v_Til) > 15 THEN
    RAISE EXCEPTION 'Varenummeret % er lengre enn 15 tegn', v_Til;
  END IF;
  IF NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = v_Fra) THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', v_Fra;
  END IF;
  IF EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = v_Til) THEN
    RAISE EXCEPTION 'Varenummer % finnes fra før', v_Til;
  END IF;
  IF COALESCE(trim(KopierVare.Ny_P_ID), '') <> '' THEN
    INSERT INTO Produkt (P_Id, P_Navn, P_Default_Va_Id) VALUES (trim(KopierVare.Ny_P_ID), KopierVare.Ny_P_Navn, v_Til)
    ON CONFLICT (P_Id) DO NOTHING;
  END IF;
  INSERT INTO Vare
  SELECT (jsonb_populate_record(NULL::Vare, to_jsonb(v) || jsonb_build_object(
            'va_id', v_Til, 'va_insbruker', v_Bruker, 'va_insdato', localtimestamp,
            'va_updbruker', v_Bruker, 'va_upddato', localtimestamp, 'va_slettet', 0,
            'va_sisteankomst', NULL, 'va_forsteankomst', NULL, 'va_sistesalg', NULL,
            'va_forstedistribusjondato', NULL, 'va_sistedistribusjondato', NULL))).*
    FROM Vare v WHERE v.Va_ID = v_Fra;
  IF COALESCE(trim(KopierVare.Ny_P_ID), '') <> '' THEN
    UPDATE Vare v SET Va_P_ID = trim(KopierVare.Ny_P_ID) WHERE v.Va_ID = v_Til;
  END IF;
  IF NOT COALESCE(KopierTollinfo, true) THEN
    UPDATE Vare v SET Va_TolltariffNr = NULL, Va_TolltariffNr2 = NULL WHERE v.Va_ID = v_Til;
  END IF;
  IF COALESCE(KopierDimensjoner, false) THEN
    INSERT INTO VareDimensjoner (Vd_Va_ID, Vd_h, Vd_b, Vd_l, Vd_h_kartong, Vd_b_kartong, Vd_l_kartong)
    SELECT v_Til, Vd_h, Vd_b, Vd_l, Vd_h_kartong, Vd_b_kartong, Vd_l_kartong FROM VareDimensjoner WHERE Vd_Va_ID = v_Fra;
  END IF;
  INSERT INTO VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID)
  SELECT (SELECT COALESCE(max(Vat_id), 0) FROM VareAttributt) + row_number() OVER (), v_Til, av
    FROM unnest(ARRAY[NULLIF(Farge, -1), NULLIF(Storrelse, -1)]) av
   WHERE av IS NOT NULL;
  -- Descriptive attributes: the source's values of the listed attributes, where the
  -- attribute register is there to tell which attribute a value belongs to.
  IF COALESCE(KopierAttributter, '') <> '' AND to_regclass('AttributtVerdi') IS NOT NULL THEN
    EXECUTE 'INSERT INTO VareAttributt (Vat_id, Vat_Va_Id, Vat_Av_ID)
             SELECT (SELECT COALESCE(max(Vat_id), 0) FROM VareAttributt) + row_number() OVER (), $1, x.Vat_Av_ID
               FROM VareAttributt x JOIN AttributtVerdi a ON a.Av_Id = x.Vat_Av_ID
              WHERE x.Vat_Va_Id = $2 AND a.Av_A_Id = ANY (string_to_array($3, '','')::integer[])'
      USING v_Til, v_Fra, KopierAttributter;
  END IF;
  -- Symbols, description values and the markets the article is kept out of, as chosen.
  IF COALESCE(KopierSymboler, false) THEN
    INSERT INTO VareSymbol (Vas_Va_Id, Vas_Sym_Id)
    SELECT v_Til, s.Vas_Sym_Id FROM VareSymbol s WHERE s.Vas_Va_Id = v_Fra;
  END IF;
  IF COALESCE(KopierBeskrivelser, false) THEN
    INSERT INTO Varebeskrivelse (Vab_Va_ID, Vab_B_ID, Vab_Info, Vab_Gruppe)
    SELECT v_Til, b.Vab_B_ID, b.Vab_Info, b.Vab_Gruppe FROM Varebeskrivelse b WHERE b.Vab_Va_ID = v_Fra ORDER BY b.Vab_Id;
  END IF;
  IF COALESCE(KopierVaremarked, false) THEN
    INSERT INTO VareMarked (Vm_Ma_Id, Vm_Va_ID)
    SELECT m.Vm_Ma_Id, v_Til FROM VareMarked m WHERE m.Vm_Va_ID = v_Fra;
  END IF;
  RETURN 0;
END
$$;
