-- The till's master data that the send from the ERP database keeps up to date: articles,
-- groups, suppliers, components, aliases, customers, prices, discounts, staff, offers, cards,
-- payment forms, reasons and currencies, and the tables the deletion of articles cleans.
-- Tables that the fetch also reads may be made by its files first; here they get the columns
-- the send writes.

ALTER TABLE Innstillinger
  ADD COLUMN IF NOT EXISTS In_Navn citext,
  ADD COLUMN IF NOT EXISTS In_Adr1 citext,
  ADD COLUMN IF NOT EXISTS In_Adr2 citext,
  ADD COLUMN IF NOT EXISTS In_Adr3 citext,
  ADD COLUMN IF NOT EXISTS In_Telefon citext,
  ADD COLUMN IF NOT EXISTS In_Telefax citext,
  ADD COLUMN IF NOT EXISTS In_Orgnr citext,
  ADD COLUMN IF NOT EXISTS In_Avdnr citext,
  ADD COLUMN IF NOT EXISTS In_Kassenr citext,
  -- The till program's own login to its API; written by the send, read by the till program.
  ADD COLUMN IF NOT EXISTS In_ApiPassord citext;

CREATE TABLE IF NOT EXISTS VareGrp (Vgr_Id citext PRIMARY KEY);
ALTER TABLE VareGrp
  ADD COLUMN IF NOT EXISTS Vgr_Navn citext,
  ADD COLUMN IF NOT EXISTS Vgr_Hoved_Vgr_Id citext,
  ADD COLUMN IF NOT EXISTS Vgr_Root_Vgr_Id citext;

CREATE TABLE IF NOT EXISTS Leverandor (Le_Id integer PRIMARY KEY);
ALTER TABLE Leverandor
  ADD COLUMN IF NOT EXISTS Le_Navn citext,
  ADD COLUMN IF NOT EXISTS Le_Adresse citext,
  ADD COLUMN IF NOT EXISTS Le_Postnr citext,
  ADD COLUMN IF NOT EXISTS Le_Poststed citext,
  ADD COLUMN IF NOT EXISTS Le_Land citext,
  ADD COLUMN IF NOT EXISTS Le_Telefon citext,
  ADD COLUMN IF NOT EXISTS Le_Telefax citext,
  ADD COLUMN IF NOT EXISTS Le_Epost citext;

CREATE TABLE IF NOT EXISTS Vare (Va_Id citext PRIMARY KEY);
ALTER TABLE Vare
  ADD COLUMN IF NOT EXISTS Va_Navn citext,
  ADD COLUMN IF NOT EXISTS Va_Pris numeric,
  ADD COLUMN IF NOT EXISTS Va_Utgaatt smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Va_Kategori citext,
  ADD COLUMN IF NOT EXISTS Va_VeilPris numeric,
  ADD COLUMN IF NOT EXISTS Va_Mvasats numeric,
  ADD COLUMN IF NOT EXISTS Va_Le_Id integer,
  ADD COLUMN IF NOT EXISTS Va_Kostpris numeric,
  ADD COLUMN IF NOT EXISTS Va_MinLager numeric,
  ADD COLUMN IF NOT EXISTS Va_MaksLager numeric,
  ADD COLUMN IF NOT EXISTS Va_Vgr_Id citext,
  ADD COLUMN IF NOT EXISTS Va_Prislapp integer,
  ADD COLUMN IF NOT EXISTS Va_MaksRabatt integer,
  ADD COLUMN IF NOT EXISTS Va_InfoEkstern citext,
  ADD COLUMN IF NOT EXISTS Va_InfoIntern citext,
  ADD COLUMN IF NOT EXISTS Va_InfoRegel smallint,
  ADD COLUMN IF NOT EXISTS Va_P_Navn citext,
  ADD COLUMN IF NOT EXISTS Va_Fargenavn citext,
  ADD COLUMN IF NOT EXISTS Va_Storrelsenavn citext,
  ADD COLUMN IF NOT EXISTS Va_Slettet smallint NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS Delvare (
  Dv_Hoved_Va_Id citext NOT NULL,
  Dv_Delvare_Va_Id citext NOT NULL,
  PRIMARY KEY (Dv_Hoved_Va_Id, Dv_Delvare_Va_Id)
);
ALTER TABLE Delvare
  ADD COLUMN IF NOT EXISTS Dv_Antall numeric,
  ADD COLUMN IF NOT EXISTS Dv_Pris numeric,
  ADD COLUMN IF NOT EXISTS Dv_Utskriftsregel integer;

CREATE TABLE IF NOT EXISTS VareAlias (
  Vr_Va_Id citext NOT NULL,
  Vr_Id citext NOT NULL,
  PRIMARY KEY (Vr_Va_Id, Vr_Id)
);
ALTER TABLE VareAlias ADD COLUMN IF NOT EXISTS Vr_Navn citext;

CREATE TABLE IF NOT EXISTS KundeGruppe (Kg_Id integer PRIMARY KEY);
ALTER TABLE KundeGruppe ADD COLUMN IF NOT EXISTS Kg_Navn citext;

CREATE TABLE IF NOT EXISTS Priskategori (Pi_Id integer PRIMARY KEY);
ALTER TABLE Priskategori
  ADD COLUMN IF NOT EXISTS Pi_Navn citext,
  ADD COLUMN IF NOT EXISTS Pi_InklMva smallint NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS Pris (
  Ps_Va_Id citext NOT NULL,
  Ps_Pi_Id integer NOT NULL,
  PRIMARY KEY (Ps_Va_Id, Ps_Pi_Id)
);
ALTER TABLE Pris ADD COLUMN IF NOT EXISTS Ps_Prisen numeric;

CREATE TABLE IF NOT EXISTS Kunde (Ku_Id integer PRIMARY KEY);
ALTER TABLE Kunde
  ADD COLUMN IF NOT EXISTS Ku_Navn citext,
  ADD COLUMN IF NOT EXISTS Ku_Adresse1 citext,
  ADD COLUMN IF NOT EXISTS Ku_Adresse2 citext,
  ADD COLUMN IF NOT EXISTS Ku_Po_Id citext,
  ADD COLUMN IF NOT EXISTS Ku_Po_Navn citext,
  ADD COLUMN IF NOT EXISTS Ku_Kg_Id integer,
  ADD COLUMN IF NOT EXISTS Ku_Sperret smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ku_Pi_Id integer;

CREATE TABLE IF NOT EXISTS RabattMatrise (
  Rm_Kg_Id integer NOT NULL,
  Rm_Vgr_Id citext NOT NULL,
  Rm_Fra numeric NOT NULL,
  Rm_Til numeric NOT NULL
);
ALTER TABLE RabattMatrise
  ADD COLUMN IF NOT EXISTS Rm_Rabatt numeric,
  ADD COLUMN IF NOT EXISTS Rm_KunPaaOrdPris smallint NOT NULL DEFAULT 1;

CREATE TABLE IF NOT EXISTS Rabattkort (Ra_Id citext PRIMARY KEY);
ALTER TABLE Rabattkort
  ADD COLUMN IF NOT EXISTS Ra_Navn citext,
  ADD COLUMN IF NOT EXISTS Ra_GyldigTil timestamp,
  ADD COLUMN IF NOT EXISTS Ra_Rabatt numeric,
  ADD COLUMN IF NOT EXISTS Ra_Aktiv smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Ra_KunPaaOrdPris smallint NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS RabattkortKunde (
  Raku_Ra_Id citext NOT NULL,
  Raku_Ku_Id integer NOT NULL,
  PRIMARY KEY (Raku_Ra_Id, Raku_Ku_Id)
);
ALTER TABLE RabattkortKunde ADD COLUMN IF NOT EXISTS Raku_Kreditt_Prosent numeric;

CREATE TABLE IF NOT EXISTS Timeprofil (Tp_Id integer PRIMARY KEY);
ALTER TABLE Timeprofil
  ADD COLUMN IF NOT EXISTS Tp_Navn citext,
  ADD COLUMN IF NOT EXISTS Tp_Stemplingsregel integer;

CREATE TABLE IF NOT EXISTS Ansatt (An_Id citext PRIMARY KEY);
ALTER TABLE Ansatt
  ADD COLUMN IF NOT EXISTS An_Navn citext,
  ADD COLUMN IF NOT EXISTS An_Aktiv smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS An_Rabatt numeric,
  ADD COLUMN IF NOT EXISTS An_RabKunPaaOrdPris smallint,
  ADD COLUMN IF NOT EXISTS An_Nivaa smallint,
  ADD COLUMN IF NOT EXISTS An_AvdNr citext,
  ADD COLUMN IF NOT EXISTS An_AnsattDato timestamp,
  ADD COLUMN IF NOT EXISTS An_LonnsKonto citext,
  ADD COLUMN IF NOT EXISTS An_Personnr citext,
  ADD COLUMN IF NOT EXISTS An_Tp_Id integer,
  ADD COLUMN IF NOT EXISTS An_Maks_Rabatt numeric,
  ADD COLUMN IF NOT EXISTS An_Pi_Id integer;

-- Access cards of the staff: card number, employee, active.
CREATE TABLE IF NOT EXISTS Adgangskort (
  Ak_Id citext NOT NULL,
  Ak_An_Id citext NOT NULL,
  Ak_Aktiv smallint NOT NULL DEFAULT 1
);

CREATE TABLE IF NOT EXISTS Gavekort (
  Ga_Id citext NOT NULL,
  Ga_AvdNr citext NOT NULL,
  Ga_KasseNr citext NOT NULL,
  PRIMARY KEY (Ga_Id, Ga_AvdNr, Ga_KasseNr)
);
ALTER TABLE Gavekort
  ADD COLUMN IF NOT EXISTS Ga_An_Id citext,
  ADD COLUMN IF NOT EXISTS Ga_Ol_Id integer,
  ADD COLUMN IF NOT EXISTS Ga_Belop numeric,
  ADD COLUMN IF NOT EXISTS Ga_GyldigTil timestamp,
  ADD COLUMN IF NOT EXISTS Ga_Bet_AvdNr citext,
  ADD COLUMN IF NOT EXISTS Ga_Bet_KasseNr citext,
  ADD COLUMN IF NOT EXISTS Ga_Bet_An_Id citext,
  ADD COLUMN IF NOT EXISTS Ga_Bt_Id integer,
  ADD COLUMN IF NOT EXISTS Ga_SynkTidspunkt timestamp;

CREATE TABLE IF NOT EXISTS Tilgodelapp (
  Tg_Id citext NOT NULL,
  Tg_AvdNr citext NOT NULL,
  Tg_KasseNr citext NOT NULL,
  PRIMARY KEY (Tg_Id, Tg_AvdNr, Tg_KasseNr)
);
ALTER TABLE Tilgodelapp
  ADD COLUMN IF NOT EXISTS Tg_An_Id citext,
  ADD COLUMN IF NOT EXISTS Tg_Or_Id integer,
  ADD COLUMN IF NOT EXISTS Tg_Belop numeric,
  ADD COLUMN IF NOT EXISTS Tg_GyldigTil timestamp,
  ADD COLUMN IF NOT EXISTS Tg_Bet_AvdNr citext,
  ADD COLUMN IF NOT EXISTS Tg_Bet_KasseNr citext,
  ADD COLUMN IF NOT EXISTS Tg_Bet_An_Id citext,
  ADD COLUMN IF NOT EXISTS Tg_Bt_Id integer,
  ADD COLUMN IF NOT EXISTS Tg_SynkTidspunkt timestamp;

-- The articles that sell a gift card.
CREATE TABLE IF NOT EXISTS GavekortVare (Gav_Va_Id citext NOT NULL);
ALTER TABLE GavekortVare ADD COLUMN IF NOT EXISTS Gav_Aktiv smallint NOT NULL DEFAULT 1;

CREATE TABLE IF NOT EXISTS Pristilbud (Pr_Id integer PRIMARY KEY);
ALTER TABLE Pristilbud
  ADD COLUMN IF NOT EXISTS Pr_FraDato timestamp,
  ADD COLUMN IF NOT EXISTS Pr_TilDato timestamp,
  ADD COLUMN IF NOT EXISTS Pr_Type integer,
  ADD COLUMN IF NOT EXISTS Pr_Beregningsmetode integer,
  ADD COLUMN IF NOT EXISTS Pr_Fast_Rabatt numeric;

CREATE TABLE IF NOT EXISTS Pristilbudlinje (
  Pl_Pr_Id integer NOT NULL,
  Pl_Va_Id citext NOT NULL,
  PRIMARY KEY (Pl_Pr_Id, Pl_Va_Id)
);
ALTER TABLE Pristilbudlinje ADD COLUMN IF NOT EXISTS Pl_Pris numeric;

CREATE TABLE IF NOT EXISTS BetalingForm (Bf_Id integer PRIMARY KEY);
ALTER TABLE BetalingForm
  ADD COLUMN IF NOT EXISTS Bf_Navn citext,
  ADD COLUMN IF NOT EXISTS Bf_Min_Belop numeric,
  ADD COLUMN IF NOT EXISTS Bf_Maks_Belop numeric,
  ADD COLUMN IF NOT EXISTS Bf_Er_Kontant smallint;

CREATE TABLE IF NOT EXISTS Grunn (Gr_Id integer PRIMARY KEY);
ALTER TABLE Grunn
  ADD COLUMN IF NOT EXISTS Gr_Gt_Id integer,
  ADD COLUMN IF NOT EXISTS Gr_Navn citext,
  ADD COLUMN IF NOT EXISTS Gr_Utskriftsflagg smallint,
  ADD COLUMN IF NOT EXISTS Gr_Aktiv smallint;

CREATE TABLE IF NOT EXISTS Valuta (Vu_Id citext PRIMARY KEY);
ALTER TABLE Valuta
  ADD COLUMN IF NOT EXISTS Vu_Navn citext,
  ADD COLUMN IF NOT EXISTS Vu_Kurs numeric,
  ADD COLUMN IF NOT EXISTS Vu_Enhet integer;

-- Articles the till offers beside a sale.
CREATE TABLE IF NOT EXISTS MersalgVare (Msv_Va_Id citext NOT NULL);

-- Tables whose article numbers the deletion of articles replaces or removes.
CREATE TABLE IF NOT EXISTS Internflyttinglinje (Ifl_Id integer);
ALTER TABLE Internflyttinglinje ADD COLUMN IF NOT EXISTS Ifl_Va_Id citext;
CREATE TABLE IF NOT EXISTS Ordrelinje (Ol_Id integer);
ALTER TABLE Ordrelinje ADD COLUMN IF NOT EXISTS Ol_Va_Id citext;
CREATE TABLE IF NOT EXISTS Varebestillinglinje (Vbl_Id integer);
ALTER TABLE Varebestillinglinje ADD COLUMN IF NOT EXISTS Vbl_Va_Id citext;
CREATE TABLE IF NOT EXISTS Varemottaklinje (Vml_Id integer);
ALTER TABLE Varemottaklinje ADD COLUMN IF NOT EXISTS Vml_Va_Id citext;
CREATE TABLE IF NOT EXISTS Varetellinglinje (Vl_Id integer);
ALTER TABLE Varetellinglinje ADD COLUMN IF NOT EXISTS Vl_Va_Id citext;
CREATE TABLE IF NOT EXISTS Beholdningstransaksjoner (Bht_Id integer);
ALTER TABLE Beholdningstransaksjoner ADD COLUMN IF NOT EXISTS Bht_Va_Id citext;
CREATE TABLE IF NOT EXISTS Plumedlem (Plm_Va_Id citext);
CREATE TABLE IF NOT EXISTS Varegruppe (Vg_Va_Id citext);
ALTER TABLE Varegruppe ADD COLUMN IF NOT EXISTS Vg_Hoved_Vg_Va_Id citext;
CREATE TABLE IF NOT EXISTS Reklamasjonlinje (Rekl_Id integer);
ALTER TABLE Reklamasjonlinje ADD COLUMN IF NOT EXISTS Rekl_Va_Id citext;

-- What the deletion of articles changed: the gone number, the code of the table, the row's
-- reference and the time.
CREATE TABLE IF NOT EXISTS VareDeleteLogg (
  Vdl_Va_Id citext,
  Vdl_Vdlt_Id integer,
  Vdl_Reference citext,
  Vdl_Time timestamp
);
