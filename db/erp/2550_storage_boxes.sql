-- Storage boxes of the main warehouse: a box holds articles and stands on at most one shelf
-- location. Boxes are registered elsewhere; the storage-box window links articles to boxes
-- and boxes to shelves, like the shelf placements of articles (VareReol).
CREATE TABLE LagerKasse (
  Lak_Id citext PRIMARY KEY CHECK (char_length(Lak_Id) BETWEEN 1 AND 50),
  Lak_Ro_Id citext,
  Lak_Ro_Ik_Ku_Id integer,
  -- Shelf and department together or neither. Like VareReol there is no foreign key to
  -- Reoler, so a department's new number moves its shelves and boxes in any order; the
  -- window links a box only to a shelf that exists.
  CHECK ((Lak_Ro_Id IS NULL) = (Lak_Ro_Ik_Ku_Id IS NULL))
);
CREATE INDEX LagerKasse_Reol ON LagerKasse (Lak_Ro_Ik_Ku_Id, Lak_Ro_Id);

CREATE TABLE VareLagerKasse (
  Valak_Lak_Id citext NOT NULL REFERENCES LagerKasse (Lak_Id) ON UPDATE CASCADE ON DELETE CASCADE,
  Valak_Va_Id citext NOT NULL REFERENCES Vare (Va_ID) ON UPDATE CASCADE ON DELETE CASCADE,
  PRIMARY KEY (Valak_Lak_Id, Valak_Va_Id)
);
CREATE INDEX VareLagerKasse_Va ON VareLagerKasse (Valak_Va_Id);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['LagerKasse', 'VareLagerKasse']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

-- A department's boxes follow its new number.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('lagerkasse', 'lak_ro_ik_ku_id', 'avdeling', 'lagerkasser');
