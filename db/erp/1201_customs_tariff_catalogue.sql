-- The customs tariff catalogue: a tree of chapters and tariff numbers per country with the
-- catalogue's duty rate; an article's numbers are chosen from it (VareTolltariffKatalog) and
-- confirmed by a user, and their rates reach the article's duty and cost prices.

CREATE TABLE IF NOT EXISTS TolltariffKatalog (
  ttk_id integer PRIMARY KEY,
  ttk_hoved_ttk_id integer REFERENCES TolltariffKatalog,
  ttk_nummer citext,
  ttk_hsnummer citext,
  ttk_navn citext CHECK (length(ttk_navn) <= 1024),
  Ttk_AltNavn citext CHECK (length(Ttk_AltNavn) <= 1024),
  ttk_tollsats numeric,
  ttk_enhetBeskrivelse citext,
  ttk_mengdeEnhet citext,
  ttk_bearbeidedeLandbruksvarer smallint NOT NULL DEFAULT 0,
  ttk_fomdato timestamp,
  ttk_tomdato timestamp,
  ttk_la_id citext CHECK (length(ttk_la_id) <= 5),
  ttk_type integer,
  Ttk_Kvk_ID integer,
  Ttk_Ttg_Id integer
);
CREATE INDEX IF NOT EXISTS TolltariffKatalog_Hoved ON TolltariffKatalog (ttk_hoved_ttk_id);
CREATE INDEX IF NOT EXISTS VareTolltariffKatalog_Ttk ON VareTolltariffKatalog (Vttk_Ttk_Id);

-- The duty rate of each of an article's numbers.
CREATE VIEW dbo.vVareTolltariffSats AS
SELECT v.Vttk_Va_Id AS vVa_id, k.ttk_id AS vTtk_Id, coalesce(k.ttk_tollsats, 0) AS vTollsats, k.ttk_la_id AS vLa_Id
  FROM VareTolltariffKatalog v JOIN TolltariffKatalog k ON k.ttk_id = v.Vttk_Ttk_Id;

-- The duty rate in per cent of an article for a country: of the tariff number given, else of
-- the article's first number of that country; 0 without one. This installation keeps no
-- rates by customs agreement, so the catalogue's rate is the rate for every origin.
CREATE FUNCTION dbo.GetCustomsTariff(p_Va_Id citext, p_La_Id citext, p_Ttk_Id integer DEFAULT NULL, p_Origin citext DEFAULT NULL)
RETURNS numeric
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((
    SELECT coalesce(k.ttk_tollsats, 0) FROM TolltariffKatalog k
     WHERE k.ttk_la_id = p_La_Id
       AND CASE WHEN p_Ttk_Id IS NOT NULL THEN k.ttk_id = p_Ttk_Id
                ELSE EXISTS (SELECT 1 FROM VareTolltariffKatalog v WHERE v.Vttk_Va_Id = p_Va_Id AND v.Vttk_Ttk_Id = k.ttk_id) END
     ORDER BY k.ttk_id LIMIT 1), 0)
$$;

-- The rates that apply to a tariff number: here the catalogue's general rate.
CREATE FUNCTION dbo.GetCustomsAgreementInfo(p_Va_Id citext, p_La_Id citext, p_Ttk_Id integer, p_Origin citext)
RETURNS TABLE (Navn citext, Kode citext, Opprinnelse citext, Tollsats numeric, Fra timestamp, Til timestamp, Land citext)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT 'Generell sats'::citext, 'TALL'::citext, p_Origin, coalesce(k.ttk_tollsats, 0), k.ttk_fomdato, k.ttk_tomdato, k.ttk_la_id
    FROM TolltariffKatalog k WHERE k.ttk_id = p_Ttk_Id AND (p_La_Id IS NULL OR k.ttk_la_id = p_La_Id)
$$;

-- Stores an article's chosen numbers ([{ttk_id, la_id, sats}], in country order), each
-- confirmed now by the current user, and lets their rates reach the article: the home
-- country's as its duty and the duty of its pending calculation, another country's as the
-- duty of its cost prices and of the calculation's cost rows; cost-price rows the article
-- lacks are made for the types whose currency it has a rate to. One transaction.
CREATE FUNCTION dbo.LagreVareTolltariff(p_Va_Id citext, p_Valgte jsonb) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Hjemland citext := (SELECT k.Ku_La_ID FROM Innstillinger i JOIN Kunde k ON k.Ku_ID = i.In_Hoved_Ik_Ku_ID LIMIT 1);
  r record;
  v_Sats numeric;
BEGIN
  IF NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = p_Va_Id) THEN
    RAISE EXCEPTION 'Finner ikke varenummer %', p_Va_Id;
  END IF;
  FOR r IN SELECT (x->>'ttk_id')::integer AS Ttk, x->>'la_id' AS La, x->>'sats' AS Sats
             FROM jsonb_array_elements(coalesce(p_Valgte, '[]')) x LOOP
    INSERT INTO VareTolltariffKatalog (Vttk_Va_Id, Vttk_Ttk_Id, Vttk_KontrollertTid, Vttk_KontrollertAvBruker)
    VALUES (p_Va_Id, r.Ttk, localtimestamp, GetCurrentUser())
    ON CONFLICT (Vttk_Va_Id, Vttk_Ttk_Id) DO UPDATE SET Vttk_KontrollertTid = excluded.Vttk_KontrollertTid,
                                                        Vttk_KontrollertAvBruker = excluded.Vttk_KontrollertAvBruker;
    v_Sats := round(coalesce(nullif(r.Sats, '')::numeric, 0), 4);
    IF r.La = v_Hjemland THEN
      UPDATE Vare v SET Va_Toll = v_Sats WHERE v.Va_ID = p_Va_Id AND coalesce(v.Va_Toll, 0) <> v_Sats;
    END IF;
    INSERT INTO Varekostpris (Vak_Va_Id, Vak_Vakt_id, Vak_Kurs, Vak_Toll, Vak_Diversekost, Vak_SalgsprisPaaslag, Vak_Prisinn)
    SELECT v.Va_ID, t.Vakt_ID, f.Vaf_Kurs, v_Sats, 0, 0, v.Va_PrisInn
      FROM Vare v
      JOIN Leveringsbetingelse l ON l.Lb_ID = v.Va_Lb_ID
      CROSS JOIN Varekostpristype t
      JOIN ValutaForhold f ON f.Vaf_Fra_Vu_ID = v.Va_Vu_ID AND f.Vaf_Til_Vu_ID = t.Vakt_Vu_ID
     WHERE v.Va_ID = p_Va_Id
       AND NOT EXISTS (SELECT 1 FROM Varekostpris k WHERE k.Vak_Va_Id = v.Va_ID AND k.Vak_Vakt_id = t.Vakt_ID);
    IF r.La IS DISTINCT FROM v_Hjemland THEN
      UPDATE Varekostpris k SET Vak_Toll = v_Sats WHERE k.Vak_Va_Id = p_Va_Id AND k.Vak_Toll IS DISTINCT FROM v_Sats;
      UPDATE VarekostprisKalkyle c SET Vkk_Toll = v_Sats
        FROM VarePrisKalkyle2 p WHERE p.Vpk_Va_ID = p_Va_Id AND p.Vpk_AktivertDato IS NULL AND c.Vkk_Vpk_Id = p.Vpk_Id;
    ELSE
      UPDATE VarePrisKalkyle2 p SET Vpk_Toll = v_Sats
       WHERE p.Vpk_Va_ID = p_Va_Id AND p.Vpk_AktivertDato IS NULL AND p.Vpk_Toll IS DISTINCT FROM v_Sats;
    END IF;
  END LOOP;
  UPDATE Vare v SET Va_UpdDato = localtimestamp, Va_UpdBruker = GetCurrentUser() WHERE v.Va_ID = p_Va_Id;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['TolltariffKatalog']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'vVareTolltariffSats', r, '{SELECT}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['GetCustomsTariff(citext,citext,integer,citext)', 'GetCustomsAgreementInfo(citext,citext,integer,citext)',
                    'LagreVareTolltariff(citext,jsonb)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
