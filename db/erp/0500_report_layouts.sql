-- Print layouts (print forms of the order print jobs) and stored reports. Layouts are the
-- program's own readable layout text; the program checks a layout before it stores it.
CREATE TABLE Formular (
  Fo_ID integer PRIMARY KEY,
  Fo_Fot_ID citext,
  Fo_Beskrivelse citext,
  Fo_Filnavn citext,
  Fo_TilFil smallint NOT NULL DEFAULT 0,
  Fo_SendEpost smallint NOT NULL DEFAULT 0,
  Fo_Formular text
);
CREATE INDEX Formular_Fot_ID ON Formular (Fo_Fot_ID);

-- Which payment terms, delivery terms, departments, profiles and order types a print form serves.
CREATE TABLE FormularBB (
  FoBB_Fo_ID integer NOT NULL REFERENCES Formular ON DELETE CASCADE,
  FoBB_Bb_ID integer NOT NULL REFERENCES Betalingsbetingelse ON DELETE CASCADE,
  PRIMARY KEY (FoBB_Fo_ID, FoBB_Bb_ID)
);
CREATE TABLE FormularLB (
  Folb_Fo_ID integer NOT NULL REFERENCES Formular ON DELETE CASCADE,
  Folb_Lb_ID integer NOT NULL REFERENCES Leveringsbetingelse ON DELETE CASCADE,
  PRIMARY KEY (Folb_Fo_ID, Folb_Lb_ID)
);
CREATE TABLE FormularInternkunde (
  Foik_Fo_ID integer NOT NULL REFERENCES Formular ON DELETE CASCADE,
  Foik_Ik_Ku_ID integer NOT NULL REFERENCES Internkunde ON DELETE CASCADE,
  PRIMARY KEY (Foik_Fo_ID, Foik_Ik_Ku_ID)
);
CREATE TABLE FormularProfil (
  Fop_Fo_ID integer NOT NULL REFERENCES Formular ON DELETE CASCADE,
  Fop_Pro_ID integer NOT NULL REFERENCES Profil ON DELETE CASCADE,
  PRIMARY KEY (Fop_Fo_ID, Fop_Pro_ID)
);
CREATE TABLE FormularOrdreprofil (
  FoOr_Fo_ID integer NOT NULL REFERENCES Formular ON DELETE CASCADE,
  FoOr_Os_ID integer NOT NULL DEFAULT 0,
  FoOr_Ort_ID integer NOT NULL REFERENCES Ordretype ON DELETE CASCADE,
  PRIMARY KEY (FoOr_Fo_ID, FoOr_Os_ID, FoOr_Ort_ID)
);

-- Stored reports by name; names are compared without trailing blanks.
CREATE TABLE Rapport (
  Ra_Navn citext PRIMARY KEY CHECK (char_length(Ra_Navn) <= 50 AND Ra_Navn = rtrim(Ra_Navn)),
  Ra_Kategori citext CHECK (char_length(Ra_Kategori) <= 50),
  Ra_Rapport text
);

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Fo_ID', 1) ON CONFLICT DO NOTHING;

-- Stored reports are designed by administrators; everybody runs them.
REVOKE INSERT, UPDATE, DELETE ON Rapport FROM "r_OstrelUser", "r_OstrelPersonalController";
