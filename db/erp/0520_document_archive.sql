-- The document archive: files on the document folder, recorded by name, linked to owner
-- records of any kind (customers, suppliers, orders, purchase orders, price offers through
-- DokumentEier; articles and products through tables of their own, as their keys are text).

-- One row per owner kind: the name of the owner's id column and the link table.
CREATE TABLE Objekt (
  Ob_ID integer PRIMARY KEY,
  Ob_Idnavn citext CHECK (length(Ob_Idnavn) <= 50),
  Ob_Navn citext NOT NULL UNIQUE,
  Ob_Koblingstabell citext
);

-- The storage folder of an owner kind; without one the settings row's In_DokumentSti holds.
CREATE TABLE DokumentKatalog (
  Dka_ID integer PRIMARY KEY,
  Dka_Ob_ID integer REFERENCES Objekt (Ob_ID),
  Dka_Sti citext CHECK (length(Dka_Sti) <= 255)
);

CREATE TABLE DokumentKategori (
  DK_Id integer PRIMARY KEY,
  DK_Navn citext NOT NULL UNIQUE CHECK (length(DK_Navn) <= 50),
  DK_TilInternett smallint NOT NULL DEFAULT 0,
  dk_sortering integer
);

CREATE TABLE DokumentStatus (
  Ds_ID integer PRIMARY KEY,
  Ds_Tekst citext NOT NULL UNIQUE
);

-- One picture per file extension, shown in the document lists.
CREATE TABLE Ikon (
  Iko_ID integer PRIMARY KEY,
  Iko_Bilde bytea,
  Iko_Suffix citext UNIQUE CHECK (length(Iko_Suffix) <= 10)
);

CREATE TABLE Dokument (
  D_Id integer PRIMARY KEY,
  D_Sti citext NOT NULL CHECK (length(D_Sti) <= 255),
  D_Beskrivelse citext CHECK (length(D_Beskrivelse) <= 255),
  D_Dk_ID integer REFERENCES DokumentKategori (DK_Id),
  D_Iko_ID integer REFERENCES Ikon (Iko_ID),
  D_Dka_ID integer REFERENCES DokumentKatalog (Dka_ID)
);

-- De_Id is the owner record's id, not a row key: a document may belong to many owners.
CREATE TABLE DokumentEier (
  De_Id integer NOT NULL,
  De_Ob_ID integer NOT NULL REFERENCES Objekt (Ob_ID),
  De_D_ID integer NOT NULL REFERENCES Dokument (D_Id),
  De_InsBruker citext NOT NULL DEFAULT GetCurrentUser(),
  De_InsDato timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (De_Ob_ID, De_Id, De_D_ID)
);
CREATE INDEX DokumentEier_Dokument ON DokumentEier (De_D_ID);

CREATE TABLE DokumentEierVare (
  De_Va_Id citext NOT NULL,
  De_D_Id integer NOT NULL REFERENCES Dokument (D_Id),
  De_InsBruker citext NOT NULL DEFAULT GetCurrentUser(),
  De_InsDato timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (De_Va_Id, De_D_Id)
);
CREATE INDEX DokumentEierVare_Dokument ON DokumentEierVare (De_D_Id);

CREATE TABLE DokumentEierProdukt (
  De_P_Id citext NOT NULL,
  De_D_Id integer NOT NULL REFERENCES Dokument (D_Id),
  De_InsBruker citext NOT NULL DEFAULT GetCurrentUser(),
  De_InsDato timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (De_P_Id, De_D_Id)
);
CREATE INDEX DokumentEierProdukt_Dokument ON DokumentEierProdukt (De_D_Id);

-- A further link of documents that other parts write; the archive clears it on deletion.
CREATE TABLE DokumentVare (
  Dv_D_Id integer NOT NULL REFERENCES Dokument (D_Id),
  Dv_Va_Id citext NOT NULL,
  PRIMARY KEY (Dv_D_Id, Dv_Va_Id)
);

CREATE TABLE DokumentHistorikk (
  Dh_ID integer PRIMARY KEY,
  Dh_D_ID integer NOT NULL REFERENCES Dokument (D_Id),
  Dh_Ds_ID integer NOT NULL,
  Dh_InsBruker citext NOT NULL DEFAULT GetCurrentUser(),
  Dh_InsDato timestamp NOT NULL DEFAULT localtimestamp
);
CREATE INDEX DokumentHistorikk_Dokument ON DokumentHistorikk (Dh_D_ID);

CREATE TABLE Tag (
  Ta_ID integer PRIMARY KEY,
  Ta_Navn citext NOT NULL UNIQUE CHECK (length(Ta_Navn) <= 50)
);

CREATE TABLE DokumentTag (
  Dt_Ta_ID integer NOT NULL REFERENCES Tag (Ta_ID),
  Dt_D_ID integer NOT NULL REFERENCES Dokument (D_Id),
  PRIMARY KEY (Dt_D_ID, Dt_Ta_ID)
);

INSERT INTO DokumentStatus (Ds_ID, Ds_Tekst) VALUES (1, 'Opprettet'), (2, 'Endret'), (3, 'Åpnet');

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES
  ('D_Id', 1), ('DK_ID', 1), ('Iko_ID', 1), ('Ta_ID', 1), ('Ob_ID', 1), ('Dh_ID', 1), ('D_Filnavn_Id', 1),
  ('Dka_ID', 1)
ON CONFLICT DO NOTHING;
