-- Article groups: accounts, VAT, flags and links that the group gives its articles, and the
-- customs tariff groups they may belong to.

ALTER TABLE Varegruppe
  ADD COLUMN IF NOT EXISTS Vg_Bits integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vg_SalgskontoPliktig citext,
  ADD COLUMN IF NOT EXISTS Vg_SalgskontoFritt citext,
  ADD COLUMN IF NOT EXISTS Vg_Varekostnadkonto citext,
  ADD COLUMN IF NOT EXISTS Vg_TaMedHjem_Mva_Id integer,
  ADD COLUMN IF NOT EXISTS Vg_RapportFlagg integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vg_Bor_ID integer,
  ADD COLUMN IF NOT EXISTS Vg_Internett smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vg_Fargekode integer,
  ADD COLUMN IF NOT EXISTS Vg_Agr_Id integer,
  ADD COLUMN IF NOT EXISTS Vg_Varenavn citext,
  ADD COLUMN IF NOT EXISTS Vg_VareflyttFraKonto citext,
  ADD COLUMN IF NOT EXISTS Vg_VareflyttTilKonto citext,
  ADD COLUMN IF NOT EXISTS Vg_IkkeKonterVareflytt smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vg_Ba_id integer,
  ADD COLUMN IF NOT EXISTS Vg_MerkelappMalDokument citext,
  ADD COLUMN IF NOT EXISTS Vg_SynligSalgsbudsjett smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vg_IkkeSalgsvare smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vg_Ttg_Id integer,
  ADD COLUMN IF NOT EXISTS Vg_Miljogebyr smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Vg_Visningsvare smallint NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS TolltariffGruppe (
  Ttg_Id integer PRIMARY KEY,
  Ttg_Navn citext
);

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'TolltariffGruppe', r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
