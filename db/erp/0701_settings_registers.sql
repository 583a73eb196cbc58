-- The registers kept on the settings window's own pages: the columns their grids and fields
-- edit. Other files may add the same columns; every addition is made only when missing.

ALTER TABLE Portotakst ADD COLUMN IF NOT EXISTS Pt_Takst numeric;

ALTER TABLE Poststed ADD COLUMN IF NOT EXISTS Po_Sperret smallint NOT NULL DEFAULT 0;

ALTER TABLE Ansatt ADD COLUMN IF NOT EXISTS An_Telefon citext;

ALTER TABLE Betalingsbetingelse
  ADD COLUMN IF NOT EXISTS Bb_FriMaaned smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bb_Oppkrav smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bb_Bits integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bb_Factoring smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bb_TidligRabatt numeric,
  ADD COLUMN IF NOT EXISTS Bb_TidligDager integer,
  ADD COLUMN IF NOT EXISTS Bb_Regnskap_Id citext,
  ADD COLUMN IF NOT EXISTS Bb_Btp_Id integer,
  ADD COLUMN IF NOT EXISTS Bb_Konto citext;

ALTER TABLE Leveringsbetingelse
  ADD COLUMN IF NOT EXISTS Lb_Prioritet integer,
  ADD COLUMN IF NOT EXISTS Lb_Fraktkode citext,
  ADD COLUMN IF NOT EXISTS Lb_Bits integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Lb_TVINN_Kode citext,
  ADD COLUMN IF NOT EXISTS Lb_Edp_ID citext,
  ADD COLUMN IF NOT EXISTS Lb_Eds_ID citext,
  ADD COLUMN IF NOT EXISTS Lb_FraktPaaslagVedKalkyle numeric,
  ADD COLUMN IF NOT EXISTS Lb_Tra_Id integer,
  ADD COLUMN IF NOT EXISTS Lb_Ss_ID_POL integer,
  ADD COLUMN IF NOT EXISTS Lb_Ss_ID_POD integer,
  ADD COLUMN IF NOT EXISTS Lb_Incoterm citext,
  ADD COLUMN IF NOT EXISTS Lb_FraktkodeRetur citext,
  ADD COLUMN IF NOT EXISTS Lb_KreverPOL smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Lb_Produkt citext,
  ADD COLUMN IF NOT EXISTS Lb_Pakning citext,
  ADD COLUMN IF NOT EXISTS Lb_Tjenester citext,
  ADD COLUMN IF NOT EXISTS Lb_Internett smallint NOT NULL DEFAULT 0;

ALTER TABLE Mvakode ADD COLUMN IF NOT EXISTS Mva_EksportID citext;

ALTER TABLE Varekategori
  ADD COLUMN IF NOT EXISTS Vk_InternettFraDato timestamp,
  ADD COLUMN IF NOT EXISTS Vk_InternettTilDato timestamp,
  ADD COLUMN IF NOT EXISTS Vk_AutoOrdre smallint NOT NULL DEFAULT 0;

ALTER TABLE Befrakter
  ADD COLUMN IF NOT EXISTS Bfr_Telefax citext,
  ADD COLUMN IF NOT EXISTS Bfr_www citext,
  ADD COLUMN IF NOT EXISTS Bfr_OrgNr citext,
  ADD COLUMN IF NOT EXISTS Bfr_Kontaktperson citext,
  ADD COLUMN IF NOT EXISTS Bfr_Tekst citext,
  ADD COLUMN IF NOT EXISTS Bfr_Eds_ID citext,
  ADD COLUMN IF NOT EXISTS Bfr_Lm_Id integer;
