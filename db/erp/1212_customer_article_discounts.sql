-- Fixed discount percentages of a customer on single articles.
CREATE TABLE KundeVareRabatt (
  Kuvar_Ku_ID integer NOT NULL REFERENCES Kunde ON DELETE CASCADE,
  Kuvar_Va_ID citext NOT NULL REFERENCES Vare ON UPDATE CASCADE ON DELETE CASCADE,
  Kuvar_Rabatt numeric NOT NULL DEFAULT 0 CHECK (Kuvar_Rabatt BETWEEN 0 AND 100),
  PRIMARY KEY (Kuvar_Ku_ID, Kuvar_Va_ID)
);

-- The discounts move with the customer's number; in a merge the survivor's own discount of an
-- article stays.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('kundevarerabatt', 'kuvar_ku_id', 'flytt', 'vare-rabatter')
ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'KundeVareRabatt', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
