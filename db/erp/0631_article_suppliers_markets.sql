-- An article's alternative suppliers with their cost prices, the markets it is kept out of,
-- its poster text, and the competitor price analyses read for it.

CREATE TABLE IF NOT EXISTS VareLeverandor (
  Val_Le_ID integer NOT NULL,
  Val_Va_ID citext NOT NULL,
  Val_Kostpris double precision,
  PRIMARY KEY (Val_Le_ID, Val_Va_ID)
);
CREATE INDEX IF NOT EXISTS VareLeverandor_Va ON VareLeverandor (Val_Va_ID);

-- A row keeps the article out of that market; an article without rows goes everywhere.
CREATE TABLE IF NOT EXISTS VareMarked (
  Vm_Ma_Id integer NOT NULL,
  Vm_Va_ID citext NOT NULL,
  PRIMARY KEY (Vm_Va_ID, Vm_Ma_Id)
);

ALTER TABLE Vare ADD COLUMN IF NOT EXISTS Va_Plakat citext;

CREATE TABLE IF NOT EXISTS KonkurrentAnalyseKilde (
  Koak_Id integer PRIMARY KEY,
  Koak_Navn citext
);

CREATE TABLE IF NOT EXISTS Konkurrent (
  Kon_Id integer PRIMARY KEY,
  Kon_Navn citext
);

CREATE TABLE IF NOT EXISTS KonkurrentAnalyseHode (
  Koah_Id integer PRIMARY KEY,
  Koah_Va_Id citext NOT NULL,
  Koah_Koak_Id integer,
  Koah_Tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  Koah_GlobalRangering integer,
  Koah_LokalRangering integer,
  Koah_Posisjon integer,
  Koah_Pris numeric,
  Koah_VaarPris numeric
);
CREATE INDEX IF NOT EXISTS KonkurrentAnalyseHode_Va ON KonkurrentAnalyseHode (Koah_Va_Id);

CREATE TABLE IF NOT EXISTS KonkurrentAnalyselinje (
  Koal_Koah_Id integer NOT NULL REFERENCES KonkurrentAnalyseHode ON DELETE CASCADE,
  Koal_Kon_Id integer NOT NULL,
  Koal_Pris numeric,
  Koal_PrisInklFrakt numeric,
  Koal_PaaLager citext
);
CREATE INDEX IF NOT EXISTS KonkurrentAnalyselinje_Koah ON KonkurrentAnalyselinje (Koal_Koah_Id);

-- Marks the article as changed by the current user now, for sub-records kept outside its row.
CREATE OR REPLACE FUNCTION dbo.VareEndringsstempel(p_Va_Id citext)
RETURNS void
LANGUAGE sql SET search_path = dbo, public, pg_temp AS $$
  UPDATE Vare SET Va_UpdDato = localtimestamp, Va_UpdBruker = dbo.GetCurrentUser() WHERE Va_ID = p_Va_Id
$$;

-- Keeps the article out of a market (p_Ut true) or lets it in again, with the change stamp.
CREATE FUNCTION dbo.VareMarkedSett(p_Va_Id citext, p_Ma_Id integer, p_Ut boolean)
RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF p_Ut THEN
    INSERT INTO VareMarked (Vm_Ma_Id, Vm_Va_ID) VALUES (p_Ma_Id, p_Va_Id) ON CONFLICT DO NOTHING;
  ELSE
    DELETE FROM VareMarked WHERE Vm_Va_ID = p_Va_Id AND Vm_Ma_Id = p_Ma_Id;
  END IF;
  PERFORM dbo.VareEndringsstempel(p_Va_Id);
END
$$;

-- The competitor lines of an article's analyses with the differences to the own price.
CREATE FUNCTION dbo.KonkurrentAnalyseLinjer(p_Va_Id citext)
RETURNS TABLE ("Koal_Koah_Id" integer, "Konkurrent" citext, "Pris" numeric, "PrisInklFrakt" numeric, "PaaLager" citext,
               "VaarPris" numeric, "Prisdifferanse" numeric, "PrisdifferanseInklFrakt" numeric, "Prosent" numeric,
               "ProsentInklFrakt" numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT l.Koal_Koah_Id, k.Kon_Navn, l.Koal_Pris, l.Koal_PrisInklFrakt, l.Koal_PaaLager, h.Koah_VaarPris,
         h.Koah_VaarPris - l.Koal_Pris, h.Koah_VaarPris - l.Koal_PrisInklFrakt,
         (h.Koah_VaarPris - l.Koal_Pris) * 100 / nullif(l.Koal_Pris, 0),
         (h.Koah_VaarPris - l.Koal_PrisInklFrakt) * 100 / nullif(l.Koal_PrisInklFrakt, 0)
    FROM KonkurrentAnalyselinje l
    JOIN KonkurrentAnalyseHode h ON h.Koah_Id = l.Koal_Koah_Id
    LEFT JOIN Konkurrent k ON k.Kon_Id = l.Koal_Kon_Id
   WHERE h.Koah_Va_Id = p_Va_Id
   ORDER BY l.Koal_Koah_Id, l.Koal_Pris
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o IN ('VareLeverandor', 'VareMarked') OR r = 'r_OstrelAdministrator'
                  THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['VareLeverandor', 'VareMarked', 'KonkurrentAnalyseKilde', 'Konkurrent', 'KonkurrentAnalyseHode',
                    'KonkurrentAnalyselinje']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['VareEndringsstempel(citext)', 'VareMarkedSett(citext,integer,boolean)',
                    'KonkurrentAnalyseLinjer(citext)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
