-- Departments: the rest of a department's row (store, till, invoicing, distribution and
-- accounting settings), its tills with the connection data of each till database, opening
-- status periods and the two store logos. The till's password is a secret: administrators
-- keep it in a table of its own that no one else reads; the till list only tells whether one
-- is set.

ALTER TABLE Internkunde
  ADD COLUMN IF NOT EXISTS Ik_KostnadPrDag integer,
  ADD COLUMN IF NOT EXISTS Ik_Kassepris_Pi_ID integer,
  ADD COLUMN IF NOT EXISTS Ik_Internet_Pi_ID integer,
  ADD COLUMN IF NOT EXISTS Ik_Internet_Pi_ID_Forh integer,
  ADD COLUMN IF NOT EXISTS Ik_Internet_Pi_ID_Normal integer,
  ADD COLUMN IF NOT EXISTS Ik_Vakt_Id integer,
  ADD COLUMN IF NOT EXISTS Ik_ButikksjefEpost citext CHECK (length(Ik_ButikksjefEpost) <= 255),
  ADD COLUMN IF NOT EXISTS Ik_Bemanningsplan smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_AutoStoreSupplering smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_PristilbudKandidat smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Ik_EksportKandidat smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_Visningsvare smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_ModemTelefon citext CHECK (length(Ik_ModemTelefon) <= 15),
  ADD COLUMN IF NOT EXISTS Ik_AntallKasser integer,
  ADD COLUMN IF NOT EXISTS Ik_Kt_Id integer,
  ADD COLUMN IF NOT EXISTS Ik_Kassebong4 citext,
  ADD COLUMN IF NOT EXISTS Ik_Pos_Ggrp_Id integer,
  ADD COLUMN IF NOT EXISTS Ik_Konto integer,
  ADD COLUMN IF NOT EXISTS Ik_Standardskriver citext CHECK (length(Ik_Standardskriver) <= 255),
  ADD COLUMN IF NOT EXISTS Ik_GLN citext,
  ADD COLUMN IF NOT EXISTS Ik_SisteSupplering timestamp,
  ADD COLUMN IF NOT EXISTS Ik_Avdelingsnummer_SAP citext CHECK (length(Ik_Avdelingsnummer_SAP) <= 50),
  ADD COLUMN IF NOT EXISTS Ik_Hdk_Id integer,
  ADD COLUMN IF NOT EXISTS Ik_Fakturaregel integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_EkskluderKontantsalgTilRegnskap smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_PlukkPrioritet integer,
  ADD COLUMN IF NOT EXISTS Ik_Vfpt_ID integer,
  ADD COLUMN IF NOT EXISTS Ik_NyeVarerStartDato timestamp,
  ADD COLUMN IF NOT EXISTS Ik_PakkestorrelseMask integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_Distribusjonsmodus integer,
  ADD COLUMN IF NOT EXISTS Ik_AutoVaremottakDager integer CHECK (Ik_AutoVaremottakDager BETWEEN 0 AND 365),
  ADD COLUMN IF NOT EXISTS Ik_Ss_Id integer,
  ADD COLUMN IF NOT EXISTS Ik_To_Id integer,
  ADD COLUMN IF NOT EXISTS Ik_InternflyttingKandidat smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_OpprettOrdreVedAnkomst smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_BrukBestillingTilButikk smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_KlikkOgHentAktivert smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_3PL smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_SpesialFrakt smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_Utlevering_I_Butikk smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_OverstyrFullHylle smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_PosKundeBestillingViaNettbutikk smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_KasseoppsettFil citext CHECK (length(Ik_KasseoppsettFil) <= 255),
  ADD COLUMN IF NOT EXISTS Ik_SendKasseoppsettFil smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_Brukerstedsnr integer,
  ADD COLUMN IF NOT EXISTS Ik_TimeimportType integer,
  ADD COLUMN IF NOT EXISTS Ik_3plLager integer,
  ADD COLUMN IF NOT EXISTS Ik_FraLagerTillatOverdistribusjon smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ik_LeveringsInstruksjon citext CHECK (length(Ik_LeveringsInstruksjon) <= 255),
  ADD COLUMN IF NOT EXISTS Ik_ReturSkjema_D_Id integer;

ALTER TABLE InternkundeKasse
  ADD COLUMN IF NOT EXISTS Ikk_Kt_Id integer,
  ADD COLUMN IF NOT EXISTS Ikk_Server citext CHECK (length(Ikk_Server) <= 50),
  ADD COLUMN IF NOT EXISTS Ikk_Database citext CHECK (length(Ikk_Database) <= 50),
  ADD COLUMN IF NOT EXISTS Ikk_Brukernavn citext CHECK (length(Ikk_Brukernavn) <= 20),
  ADD COLUMN IF NOT EXISTS Ikk_AutentiseringType smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ikk_Provider integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ikk_SynkVersjon integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Ikk_Bax citext CHECK (length(Ikk_Bax) <= 15),
  ADD COLUMN IF NOT EXISTS Ikk_Minne_Mb integer,
  ADD COLUMN IF NOT EXISTS Ikk_MacAdresse citext,
  ADD COLUMN IF NOT EXISTS Ikk_LinjeType citext,
  ADD COLUMN IF NOT EXISTS Ikk_Serienr citext,
  ADD COLUMN IF NOT EXISTS Ikk_TouchDriver citext,
  ADD COLUMN IF NOT EXISTS Ikk_ScannerType citext,
  ADD COLUMN IF NOT EXISTS Ikk_Monitor citext,
  ADD COLUMN IF NOT EXISTS Ikk_FaxType citext,
  ADD COLUMN IF NOT EXISTS Ikk_FaxInfo citext,
  ADD COLUMN IF NOT EXISTS Ikk_BankTerminalType citext,
  ADD COLUMN IF NOT EXISTS Ikk_InstDato timestamp,
  ADD COLUMN IF NOT EXISTS Ikk_Diverse citext;
ALTER TABLE InternkundeKasse
  ADD CONSTRAINT InternkundeKasse_Kassenummer CHECK (length(Ikk_Kassenummer) BETWEEN 1 AND 10);

-- The password of a till's login, for the synchronisation that connects with it. The key
-- follows the till when its number changes and goes with it.
CREATE TABLE InternkundeKasseHemmelig (
  Ikkh_Ik_Ku_ID integer NOT NULL,
  Ikkh_Kassenummer citext NOT NULL,
  Ikk_Passord citext NOT NULL CHECK (length(Ikk_Passord) BETWEEN 1 AND 20),
  PRIMARY KEY (Ikkh_Ik_Ku_ID, Ikkh_Kassenummer),
  FOREIGN KEY (Ikkh_Ik_Ku_ID, Ikkh_Kassenummer) REFERENCES InternkundeKasse (Ikk_Ik_Ku_ID, Ikk_Kassenummer)
    ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);

-- Whether the till has a password; what it is stays with the administrators.
CREATE FUNCTION dbo.InternkundeKasseHarPassord(p_Ik_Ku_ID integer, p_Kassenummer text) RETURNS smallint
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM dbo.InternkundeKasseHemmelig h
                            WHERE h.Ikkh_Ik_Ku_ID = p_Ik_Ku_ID AND h.Ikkh_Kassenummer = p_Kassenummer::citext)
              THEN 1 ELSE 0 END::smallint
$$;

-- Sets (or with an empty text removes) the till's password; administrators only.
CREATE FUNCTION dbo.InternkundeKasseSettPassord(p_Ik_Ku_ID integer, p_Kassenummer text, p_Passord text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF NOT dbo.ErAdministrator(dbo.LoginTicketBruker()) THEN
    RAISE EXCEPTION 'Bare administratorer kan endre passordet til en kasse.';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM dbo.InternkundeKasse k
                  WHERE k.Ikk_Ik_Ku_ID = p_Ik_Ku_ID AND k.Ikk_Kassenummer = p_Kassenummer::citext) THEN
    RAISE EXCEPTION 'Kasse % finnes ikke i avdelingen.', p_Kassenummer;
  END IF;
  IF length(coalesce(p_Passord, '')) > 20 THEN
    RAISE EXCEPTION 'Passordet kan ha høyst 20 tegn.';
  END IF;
  IF coalesce(p_Passord, '') = '' THEN
    DELETE FROM dbo.InternkundeKasseHemmelig WHERE Ikkh_Ik_Ku_ID = p_Ik_Ku_ID AND Ikkh_Kassenummer = p_Kassenummer::citext;
  ELSE
    INSERT INTO dbo.InternkundeKasseHemmelig (Ikkh_Ik_Ku_ID, Ikkh_Kassenummer, Ikk_Passord)
    VALUES (p_Ik_Ku_ID, p_Kassenummer, p_Passord)
    ON CONFLICT (Ikkh_Ik_Ku_ID, Ikkh_Kassenummer) DO UPDATE SET Ikk_Passord = EXCLUDED.Ikk_Passord;
  END IF;
END
$$;

-- Periods a department is open, closed or being (re)built.
CREATE TABLE InternkundeStatus (
  Iks_Id integer PRIMARY KEY,
  Iks_Ik_Ku_Id integer NOT NULL REFERENCES Internkunde ON DELETE CASCADE,
  Iks_FraDato timestamp NOT NULL,
  Iks_TilDato timestamp,
  Iks_Status smallint NOT NULL CHECK (Iks_Status BETWEEN 0 AND 3),
  Iks_Beskrivelse citext
);
CREATE INDEX InternkundeStatus_Ik ON InternkundeStatus (Iks_Ik_Ku_Id, Iks_FraDato);
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Iks_Id', 1 WHERE NOT EXISTS (SELECT 1 FROM LedigID WHERE LI_Attributt = 'Iks_Id');

-- The status in force now: of the periods that have begun and not ended, the one that began
-- last; "Ukjent" when there is none.
CREATE FUNCTION dbo.InternkundeStatusNaa(p_Ik_Ku_ID integer) RETURNS text
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT CASE s.Iks_Status WHEN 0 THEN 'Stengt' WHEN 1 THEN 'Åpen' WHEN 2 THEN 'Bygging/Ombygging'
                                            WHEN 3 THEN 'Åpen under ombygging' ELSE 'Ukjent' END
                     FROM dbo.InternkundeStatus s
                    WHERE s.Iks_Ik_Ku_Id = p_Ik_Ku_ID AND s.Iks_FraDato <= localtimestamp
                      AND (s.Iks_TilDato IS NULL OR s.Iks_TilDato >= localtimestamp)
                    ORDER BY s.Iks_FraDato DESC, s.Iks_Id DESC
                    LIMIT 1), 'Ukjent')
$$;

-- The small (1) and the large (2) logo of a department.
CREATE TABLE InternkundeLogo (
  Iklo_Ik_Ku_Id integer NOT NULL REFERENCES Internkunde ON DELETE CASCADE,
  Iklo_Iklt_Id smallint NOT NULL CHECK (Iklo_Iklt_Id IN (1, 2)),
  Iklo_Logo bytea,
  PRIMARY KEY (Iklo_Ik_Ku_Id, Iklo_Iklt_Id)
);

CREATE TABLE IF NOT EXISTS HelligdagKalender (
  Hdk_Id integer PRIMARY KEY,
  Hdk_Navn citext
);

-- A department's data moves with its number.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('internkundekassehemmelig', 'ikkh_ik_ku_id', 'avdeling', 'kasser'),
  ('internkundestatus', 'iks_ik_ku_id', 'avdeling', 'statusperioder'),
  ('internkundelogo', 'iklo_ik_ku_id', 'avdeling', 'logoer')
ON CONFLICT DO NOTHING;

-- Rights: the department's periods and logos are daily work; the tills stay the
-- administrators' (as before), their passwords are read by no one else.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['InternkundeStatus', 'InternkundeLogo']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'HelligdagKalender', r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('InternkundeKasseHemmelig', 'r_OstrelAdministrator', '{SELECT,INSERT,UPDATE,DELETE}');
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['InternkundeKasseHarPassord(integer,text)', 'InternkundeKasseSettPassord(integer,text,text)',
                    'InternkundeStatusNaa(integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
