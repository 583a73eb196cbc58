-- The web shops of the departments: where a shop's database and its file folder are, and
-- whether the shop takes part. The passwords are kept apart, readable by administrators
-- only; the document transfer of a plain user reads them through InternetButikkPassord, so
-- they never show in a list or a search.

CREATE TABLE InternetInnstillinger (
  Ii_Ik_Ku_ID integer PRIMARY KEY REFERENCES Internkunde (Ik_Ku_ID) ON DELETE CASCADE,
  Ii_Aktiv smallint NOT NULL DEFAULT 0,
  Ii_Http_Server citext,
  Ii_Database citext,
  Ii_Http_UserName citext,
  Ii_Ftp_Server citext,
  Ii_Ftp_UserName citext,
  Ii_Ftp_PassiveMode smallint NOT NULL DEFAULT 1,
  Ii_FtpRootDir citext
);

CREATE TABLE InternetInnstillingerHemmelig (
  Iih_Ik_Ku_ID integer PRIMARY KEY REFERENCES InternetInnstillinger (Ii_Ik_Ku_ID) ON DELETE CASCADE,
  Ii_Http_Password citext,
  Ii_Ftp_Password citext
);

CREATE VIEW vInternetButikk AS
  SELECT i.Ii_Ik_Ku_ID, k.Ik_Butikknavn, i.Ii_Aktiv, i.Ii_Http_Server, i.Ii_Database, i.Ii_Http_UserName,
         i.Ii_Ftp_Server, i.Ii_Ftp_UserName, i.Ii_Ftp_PassiveMode, i.Ii_FtpRootDir
    FROM InternetInnstillinger i
    JOIN Internkunde k ON k.Ik_Ku_ID = i.Ii_Ik_Ku_ID;

CREATE FUNCTION dbo.InternetButikkPassord(p_Ik_Ku_ID integer, OUT Ii_Http_Password text, OUT Ii_Ftp_Password text)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT h.Ii_Http_Password::text, h.Ii_Ftp_Password::text
    FROM dbo.InternetInnstillingerHemmelig h
   WHERE h.Iih_Ik_Ku_ID = p_Ik_Ku_ID
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'vInternetButikk', r, '{SELECT}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'InternetButikkPassord(integer)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['InternetInnstillinger', 'InternetInnstillingerHemmelig']) o;
