-- The web-shop categories an article is shown in, and its main category.

CREATE TABLE IF NOT EXISTS InternetVareKategori (
  Ivt_Ikat_Id integer NOT NULL,
  Ivk_Va_ID citext NOT NULL,
  PRIMARY KEY (Ivk_Va_ID, Ivt_Ikat_Id)
);
CREATE INDEX IF NOT EXISTS InternetVareKategori_Ikat ON InternetVareKategori (Ivt_Ikat_Id);

ALTER TABLE Vare ADD COLUMN IF NOT EXISTS Va_Hoved_Ikat_Id integer;

-- Replaces the article's categories by the ids given, in their order, with p_Hoved as its main
-- category (null: none, or one not among the ids).
CREATE FUNCTION dbo.LagreVareInternettKategorier(p_Va_Id citext, p_Ids integer[], p_Hoved integer)
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  DELETE FROM InternetVareKategori WHERE Ivk_Va_ID = p_Va_Id;
  INSERT INTO InternetVareKategori (Ivt_Ikat_Id, Ivk_Va_ID)
  SELECT DISTINCT u.id, p_Va_Id FROM unnest(coalesce(p_Ids, '{}')) AS u(id);
  UPDATE Vare SET Va_Hoved_Ikat_Id = CASE WHEN p_Hoved = ANY (coalesce(p_Ids, '{}')) THEN p_Hoved END,
                  Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser()
   WHERE Va_ID = p_Va_Id;
END
$$;

-- Gives every other article of the product the article's stored categories (not its main one).
CREATE FUNCTION dbo.SynkroniserVareInternettKategorier(p_Va_Id citext)
RETURNS void
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  DELETE FROM InternetVareKategori k USING Vare v, Vare a
   WHERE a.Va_ID = p_Va_Id AND v.Va_P_ID = a.Va_P_ID AND v.Va_ID <> a.Va_ID AND k.Ivk_Va_ID = v.Va_ID;
  INSERT INTO InternetVareKategori (Ivt_Ikat_Id, Ivk_Va_ID)
  SELECT k.Ivt_Ikat_Id, v.Va_ID FROM InternetVareKategori k JOIN Vare a ON a.Va_ID = k.Ivk_Va_ID
    JOIN Vare v ON v.Va_P_ID = a.Va_P_ID AND v.Va_ID <> a.Va_ID
   WHERE k.Ivk_Va_ID = p_Va_Id;
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'InternetVareKategori', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['LagreVareInternettKategorier(citext,integer[],integer)', 'SynkroniserVareInternettKategorier(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
