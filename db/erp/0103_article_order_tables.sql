-- Articles with their groups, prices, pictures and descriptions; orders and order lines; the
-- few purchasing tables the default quick-button queries read.

CREATE TABLE Varegruppe (
  Vg_ID integer PRIMARY KEY,
  Vg_Navn citext,
  Vg_Hoved_Vg_ID integer,
  Vg_Mva_ID integer,
  -- next running number for new article numbers of the group (GetNesteEan)
  Vg_NesteVa_Id integer
);

CREATE TABLE VaregruppeTekst (
  Vgt_Vg_ID integer NOT NULL,
  Vgt_Spr_ID citext NOT NULL,
  Vgt_Tekst citext,
  PRIMARY KEY (Vgt_Vg_ID, Vgt_Spr_ID)
);

-- VAT code of an article group for sales to one country, in place of the group's own code.
CREATE TABLE VaregruppeLandMva (
  Vgla_Vg_Id integer NOT NULL,
  Vgla_La_Id citext NOT NULL,
  Vgla_Mva_Id integer NOT NULL,
  PRIMARY KEY (Vgla_Vg_Id, Vgla_La_Id)
);

CREATE TABLE Varekategori (
  Vk_Id integer PRIMARY KEY,
  Vk_Navn citext,
  Vk_Hoved_Vk_Id integer,
  Vk_SikkerLagerDager integer,
  Vk_Servicegrad numeric,
  Vk_Beskrivelse citext,
  Vk_DistribusjonFraDato timestamp,
  Vk_DistribusjonTilDato timestamp,
  Vk_UpspacingStartMnd smallint,
  Vk_UpspacingSluttMnd smallint
);

CREATE TABLE Varemerke (
  Vme_ID integer PRIMARY KEY,
  Vme_Navn citext,
  Vme_Le_ID integer
);

CREATE TABLE Varekostpristype (
  Vakt_ID integer PRIMARY KEY,
  Vakt_Navn citext,
  Vakt_Vu_ID citext,
  Vakt_To_ID integer,
  Vakt_Lb_ID integer
);

CREATE TABLE Vareforpakningtype (
  Vfpt_ID integer PRIMARY KEY,
  Vfpt_Navn citext,
  Vfpt_Vk_ID integer
);

CREATE TABLE Vare (
  Va_ID citext PRIMARY KEY,
  Va_Bb_ID integer,
  Va_Le_ID integer,
  Va_Lb_ID integer,
  Va_Vu_ID citext,
  Va_Vg_ID integer,
  Va_Erstatningsnummer citext,
  Va_AlternativEAN citext,
  Va_Navn citext,
  Va_Fritekst1 citext,
  Va_Fritekst2 citext,
  Va_Utgaatt smallint NOT NULL DEFAULT 0,
  Va_Enhet citext,
  Va_Prislapp smallint NOT NULL DEFAULT 0,
  Va_Katalogside citext,
  Va_MinLager numeric,
  Va_MaksLager numeric,
  Va_MaksHovedlager numeric,
  Va_MinHovedlager numeric,
  Va_PrisInn numeric,
  Va_SisteAnkomst timestamp,
  Va_SisteSalg timestamp,
  Va_Toll numeric,
  Va_KostPris numeric,
  Va_SendTilButikkKasser smallint NOT NULL DEFAULT 0,
  Va_MedPaaLister smallint NOT NULL DEFAULT 1,
  Va_ProsessLeverandor integer,
  Va_ProsessPris numeric,
  Va_InsBruker citext,
  Va_InsDato timestamp,
  Va_UpdBruker citext,
  Va_UpdDato timestamp,
  Va_ForsteAnkomst timestamp,
  Va_OppgiSerienr smallint NOT NULL DEFAULT 0,
  Va_EksternLager smallint NOT NULL DEFAULT 0,
  Va_AntPrEnhet numeric,
  Va_VektIGram numeric,
  Va_Internettbutikk smallint NOT NULL DEFAULT 0,
  Va_Kampanje smallint NOT NULL DEFAULT 0,
  Va_DiverseKost numeric,
  Va_M3PrEnhet numeric,
  Va_Samlenavn citext,
  Va_Varetype integer,
  Va_TolltariffNr citext,
  Va_FastDekningsgrad numeric,
  Va_P_ID integer,
  Va_La_Id citext,
  Va_TolltariffNr2 citext,
  Va_Kvotekostnad numeric,
  Va_KostprisFaktor numeric,
  Va_Vag_ID integer,
  Va_Vk_Id integer,
  Va_Pg_ID integer,
  Va_Produsent_Le_ID integer,
  Va_Fritekst3 citext,
  Va_Ledetid integer,
  Va_FullBehIButikk smallint NOT NULL DEFAULT 0,
  Va_MinBestKvantum numeric,
  Va_Utgaaende smallint NOT NULL DEFAULT 0,
  Va_TaMedHjem smallint NOT NULL DEFAULT 0,
  Va_DistribueresFraDato timestamp,
  Va_ForsteDistribusjonDato timestamp,
  Va_SisteDistribusjonDato timestamp,
  Va_Vme_ID integer,
  Va_MengdePrKartong numeric,
  Va_VisSomTilbudFraDato timestamp,
  Va_InfoTilLeverandor citext
);
CREATE INDEX Vare_Vg_ID ON Vare (Va_Vg_ID);
CREATE INDEX Vare_Le_ID ON Vare (Va_Le_ID);

CREATE TABLE VareDimensjoner (
  Vd_Va_ID citext PRIMARY KEY,
  Vd_h numeric,
  Vd_b numeric,
  Vd_l numeric,
  Vd_h_kartong numeric,
  Vd_b_kartong numeric,
  Vd_l_kartong numeric
);

-- Alternative numbers of an article (supplier numbers, barcodes).
CREATE TABLE Varealias (
  Vr_ID citext PRIMARY KEY,
  Vr_Va_ID citext NOT NULL,
  Vr_Navn citext
);
CREATE INDEX Varealias_Va_ID ON Varealias (Vr_Va_ID);

-- Shelf places of articles.
CREATE TABLE VareReol (
  Vr_Ro_ID citext NOT NULL,
  Vr_Ro_Ik_Ku_Id integer NOT NULL,
  Vr_Va_ID citext NOT NULL,
  PRIMARY KEY (Vr_Ro_ID, Vr_Ro_Ik_Ku_Id, Vr_Va_ID)
);

CREATE TABLE Varerelasjon (
  Vrl_Fra_Va_ID citext NOT NULL,
  Vrl_Til_Va_ID citext NOT NULL,
  Vrl_Vrt_ID integer NOT NULL DEFAULT 0,
  Vrl_Faktor numeric,
  PRIMARY KEY (Vrl_Fra_Va_ID, Vrl_Til_Va_ID, Vrl_Vrt_ID)
);

CREATE TABLE VareAttributt (
  Vat_id integer PRIMARY KEY,
  Vat_Va_Id citext,
  Vat_Av_ID integer
);

CREATE TABLE VarebildeMeny (
  Vbm_Id integer PRIMARY KEY,
  Vbm_Hoved_Id integer,
  Vbm_Navn citext
);

CREATE TABLE Varebilde (
  Vbl_Id integer PRIMARY KEY,
  Vbl_Vbm_Id integer,
  Vbl_FilNavn citext
);
CREATE INDEX Varebilde_Vbm_Id ON Varebilde (Vbl_Vbm_Id);

CREATE TABLE Produktbeskrivelse (
  Pbs_ID integer PRIMARY KEY,
  Pbs_Navn citext,
  Pbs_Type smallint NOT NULL DEFAULT 0,
  Pbs_Spr_ID citext,
  Pbs_Tekst citext
);

CREATE TABLE ProduktAvvik (
  Pav_ID integer PRIMARY KEY,
  Pav_Navn citext
);

CREATE TABLE ProduktAvvikHandling (
  Pavh_ID integer PRIMARY KEY,
  Pavh_Navn citext
);

-- Sales prices per price category; Ps_ValutaPris in the category's own currency.
CREATE TABLE Pris (
  Ps_Va_ID citext NOT NULL,
  Ps_Pi_ID integer NOT NULL,
  Ps_Prisen numeric,
  Ps_ValutaPris numeric,
  Ps_UpdDato timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (Ps_Va_ID, Ps_Pi_ID)
);

-- Discount per article group and customer group for a quantity range.
CREATE TABLE Rabattmatrise (
  Rm_Vg_ID integer NOT NULL,
  Rm_Kg_Id integer NOT NULL,
  Rm_Fra numeric NOT NULL DEFAULT 0,
  Rm_Til numeric NOT NULL DEFAULT 999999999,
  Rm_Rabatt numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Rm_Vg_ID, Rm_Kg_Id, Rm_Fra)
);

CREATE TABLE Ordre (
  Or_ID integer PRIMARY KEY,
  Or_Dato timestamp NOT NULL DEFAULT localtimestamp,
  Or_Ku_ID integer,
  Or_Eier_Ik_Ku_ID integer,
  Or_Pi_ID integer,
  Or_Kav_Id integer,
  Or_Vu_ID citext,
  Or_Vu_Kurs numeric NOT NULL DEFAULT 1,
  Or_Status integer NOT NULL DEFAULT 0,
  Or_MvaSats numeric,
  Or_Fakturanummer integer,
  Or_DeresRef citext
);
CREATE INDEX Ordre_Ku_ID ON Ordre (Or_Ku_ID);

CREATE TABLE Ordrelinje (
  Ol_ID integer PRIMARY KEY,
  Ol_Or_ID integer NOT NULL REFERENCES Ordre ON DELETE CASCADE,
  Ol_Va_ID citext,
  Ol_Bestilt numeric NOT NULL DEFAULT 0,
  Ol_Levert numeric NOT NULL DEFAULT 0,
  Ol_Pris numeric NOT NULL DEFAULT 0,
  Ol_ValutaPris numeric,
  Ol_Rabatt numeric NOT NULL DEFAULT 0,
  Ol_MvaBeregnes smallint NOT NULL DEFAULT 1
);
CREATE INDEX Ordrelinje_Or_ID ON Ordrelinje (Ol_Or_ID);

CREATE TABLE Restordre (
  Reo_Or_ID integer NOT NULL,
  Reo_Rest_Or_ID integer NOT NULL,
  PRIMARY KEY (Reo_Or_ID, Reo_Rest_Or_ID)
);

CREATE TABLE Bestilling (
  Be_ID integer PRIMARY KEY,
  Be_Dato timestamp NOT NULL DEFAULT localtimestamp,
  Be_Le_ID integer,
  Be_Status smallint NOT NULL DEFAULT 1
);
