-- The picture archive: picture types, the archive menus' search words and the pictures linked
-- to articles.

CREATE TABLE IF NOT EXISTS VarebildeType (
  Vbt_Id integer PRIMARY KEY,
  Vbt_Navn citext CHECK (length(Vbt_Navn) <= 50)
);

ALTER TABLE Varebilde ADD COLUMN IF NOT EXISTS Vbl_Vbt_Id integer;
ALTER TABLE VarebildeMeny ADD COLUMN IF NOT EXISTS Vbm_IndeksOrd citext CHECK (length(Vbm_IndeksOrd) <= 50);

CREATE TABLE IF NOT EXISTS VareVarebilde (
  Vv_Va_Id citext NOT NULL,
  Vv_Vbl_Id integer NOT NULL REFERENCES Varebilde ON DELETE CASCADE,
  PRIMARY KEY (Vv_Va_Id, Vv_Vbl_Id)
);
CREATE INDEX IF NOT EXISTS VareVarebilde_Vbl ON VareVarebilde (Vv_Vbl_Id);

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Vbl_Id', 1), ('Vbm_Id', 1) ON CONFLICT DO NOTHING;

-- Removes the picture rows no article uses and no web-shop category shows; the files stay.
-- Returns how many went.
CREATE FUNCTION dbo.SlettBildereferanserUtenVare()
RETURNS integer
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  DELETE FROM Varebilde b
   WHERE NOT EXISTS (SELECT 1 FROM VareVarebilde v WHERE v.Vv_Vbl_Id = b.Vbl_Id)
     AND NOT EXISTS (SELECT 1 FROM InternetKategori k WHERE k.Ikat_Vbl_Id = b.Vbl_Id);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'VareVarebilde' OR r = 'r_OstrelAdministrator' OR o = 'VarebildeType'
                  THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['VarebildeType', 'VareVarebilde']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'SlettBildereferanserUtenVare()', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
