-- The article window's page "Alternativ Forpakning": per article the packaging types in use,
-- with quantities, distribution-packaging and export-carton measures (centimetres, grams), the
-- full-shelf quantity, an alternative assortment category and the last check of the measures.
CREATE TABLE IF NOT EXISTS Vareforpakning (
  Vfpk_Vfpt_ID integer NOT NULL REFERENCES Vareforpakningtype (Vfpt_ID),
  Vfpk_Va_ID citext NOT NULL,
  Vfpk_MengdePrEnhet numeric,
  Vfpk_MengdePrKartong numeric,
  Vfpk_h_kartong numeric,
  Vfpk_b_kartong numeric,
  Vfpk_l_kartong numeric,
  Vfpk_Dpak_H numeric,
  Vfpk_Dpak_B numeric,
  Vfpk_Dpak_L numeric,
  Vfpk_Dpak_Vekt numeric,
  Vfpk_Dpak_Diameter numeric,
  Vfpk_FullBehIButikk numeric,
  Vfpk_KontrollertTid timestamp,
  Vfpk_KontrollertAvBruker varchar(50),
  Vfpk_Vk_Id integer,
  PRIMARY KEY (Vfpk_Vfpt_ID, Vfpk_Va_ID)
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'Vareforpakning', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
