-- A new internet or mail-order customer made from the order window in one transaction: the
-- customer row with its number (drawn by the caller, kept across a failed attempt), its
-- mail-order row with the catalogue choice and, with a web-shop id, its web-shop number. The
-- owner is set afterwards by the caller. Runs as the user.
CREATE FUNCTION dbo.NyPostordreKunde(p_Ku_ID integer, p_Navn text, p_Adresse1 text, p_Adresse2 text, p_La_Id text,
                                     p_Po_ID text, p_LevAdresse1 text, p_LevAdresse2 text, p_LevAdresse3 text,
                                     p_Telefon text, p_Epost text, p_Lb_Id integer, p_Pro_ID integer, p_Pi_ID integer,
                                     p_Bb_ID integer, p_SendeKatalog integer, p_Eier integer, p_Iku_Id text)
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF coalesce(trim(p_Navn), '') = '' OR coalesce(trim(p_La_Id), '') = '' OR coalesce(trim(p_Po_ID), '') = ''
     OR p_Eier IS NULL THEN
    RAISE EXCEPTION 'Navn, land, postnummer og kundeeier må fylles ut';
  END IF;
  INSERT INTO Kunde (Ku_ID, Ku_Bb_ID, Ku_Pi_ID, Ku_Po_ID, Ku_Lb_Id, Ku_Pro_ID, Ku_La_ID, Ku_Navn, Ku_Adresse1,
                     Ku_Adresse2, Ku_Telefon, Ku_Telefax, Ku_Epost, Ku_Type, Ku_DivInfo, Ku_OverTilRegnskap, Ku_Sperret,
                     Ku_LevAdresse1, Ku_LevAdresse2, Ku_LevAdresse3, Ku_MvaBeregnes, Ku_InsBruker, Ku_InsDato,
                     Ku_UpdBruker, Ku_UpdDato)
  VALUES (p_Ku_ID, p_Bb_ID, p_Pi_ID, p_Po_ID, p_Lb_Id, p_Pro_ID, p_La_Id, p_Navn, p_Adresse1, p_Adresse2, p_Telefon,
          '', p_Epost, 2, '', 0, 0, p_LevAdresse1, p_LevAdresse2, p_LevAdresse3, 1, GetCurrentUser(), localtimestamp,
          GetCurrentUser(), localtimestamp);
  INSERT INTO PostordreKunde (Pk_Ku_Id, Pk_SendeKatalog) VALUES (p_Ku_ID, CASE WHEN p_SendeKatalog <> 0 THEN 1 ELSE 0 END)
  ON CONFLICT (Pk_Ku_Id) DO UPDATE SET Pk_SendeKatalog = EXCLUDED.Pk_SendeKatalog;
  IF coalesce(trim(p_Iku_Id), '') <> '' THEN
    INSERT INTO InternetKunde (Ink_Ku_ID, Ink_Ik_Ku_ID, Ink_Iku_Id) VALUES (p_Ku_ID, p_Eier, p_Iku_Id);
  END IF;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'NyPostordreKunde(integer,text,text,text,text,text,text,text,text,text,text,integer,integer,integer,integer,integer,integer,text)',
       r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
