-- Contact persons of business partners (customers "ku", suppliers "le", agents "ag",
-- carriers "bf") in one table, told apart by the partner code; their roles and consents;
-- and the partners' correspondence documents.

CREATE TABLE Person (
  Pe_ID integer PRIMARY KEY,
  Pe_Fk_ID integer NOT NULL,
  Pe_Tabell_ID citext NOT NULL CHECK (length(Pe_Tabell_ID) <= 2),
  Pe_Navn citext CHECK (length(Pe_Navn) <= 50),
  Pe_Stilling citext CHECK (length(Pe_Stilling) <= 20),
  Pe_TelefonArbeid citext CHECK (length(Pe_TelefonArbeid) <= 15),
  Pe_TelefonPrivat citext CHECK (length(Pe_TelefonPrivat) <= 15),
  Pe_Mobil citext CHECK (length(Pe_Mobil) <= 15),
  Pe_EMail citext CHECK (length(Pe_EMail) <= 50)
);
CREATE INDEX Person_Partner ON Person (Pe_Tabell_ID, Pe_Fk_ID);

-- Roles below 100 are built in and cannot be deleted.
CREATE TABLE Rolle (
  R_ID integer PRIMARY KEY,
  R_Navn citext NOT NULL CHECK (length(R_Navn) <= 50),
  R_Reservert smallint NOT NULL DEFAULT 0
);

CREATE TABLE PersonRolle (
  Pro_Pe_ID integer NOT NULL REFERENCES Person (Pe_ID) ON DELETE CASCADE,
  Pro_R_ID integer NOT NULL REFERENCES Rolle (R_ID) ON DELETE CASCADE,
  PRIMARY KEY (Pro_Pe_ID, Pro_R_ID)
);

CREATE TABLE SamtykkeType (
  Stt_ID integer PRIMARY KEY,
  Stt_Navn citext NOT NULL
);

CREATE TABLE PersonSamtykke (
  Pst_Pe_id integer NOT NULL REFERENCES Person (Pe_ID) ON DELETE CASCADE,
  Pst_stt_id integer NOT NULL REFERENCES SamtykkeType (Stt_ID),
  PRIMARY KEY (Pst_Pe_id, Pst_stt_id)
);

-- Letters written to a partner from a template, kept as files under the document folder.
-- (The archive's Dokument table holds the archive's own documents.)
CREATE TABLE Korrespondanse (
  Do_Id integer PRIMARY KEY,
  Do_Eier_ID integer,
  Do_Maldokument citext CHECK (length(Do_Maldokument) <= 40),
  Do_Dato timestamp NOT NULL DEFAULT localtimestamp,
  Do_An_Id citext CHECK (length(Do_An_Id) <= 3),
  Do_Emne citext CHECK (length(Do_Emne) <= 50)
);

INSERT INTO Rolle (R_ID, R_Navn, R_Reservert) VALUES
  (1, 'Kontaktperson', 1), (2, 'Faktura', 1), (3, 'Innkjøp', 1), (4, 'Salg', 1), (5, 'Ledelse', 1);
INSERT INTO SamtykkeType (Stt_ID, Stt_Navn) VALUES
  (1, 'Nyhetsbrev på e-post'), (2, 'SMS-varsler'), (3, 'Lagring av kontaktopplysninger');

-- Supplier e-mail, for the recipients of new e-mail documents.
ALTER TABLE Leverandor ADD COLUMN IF NOT EXISTS Le_Email citext;

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Pe_ID', 1), ('R_ID', 100), ('Do_Id', 1)
ON CONFLICT DO NOTHING;
