-- A purchase order and its lines as the purchasing windows keep them: the header's follow-up
-- dates, freight, letter-of-credit and EDI columns, the lines' dates, packaging, VAT, cost and
-- the values the supplier confirmed or first got, and the small tables hung on an order: its
-- exports to outside systems, its change log, its tags, its numbers in outside systems and
-- its links to letters of credit.
--
-- Status of an order and of a line: 0 being registered, 1 ordered, 2 back order, 3 delivered,
-- 4 cancelled. An order is open while its status is below 3; a cancelled line counts nowhere.

-- A new order is being registered and has not been sent: no sent date until it is printed or
-- handed to EDI.
ALTER TABLE Bestilling ALTER COLUMN Be_Dato DROP NOT NULL;
ALTER TABLE Bestilling ALTER COLUMN Be_Dato DROP DEFAULT;
ALTER TABLE Bestilling ALTER COLUMN Be_Status SET DEFAULT 0;

ALTER TABLE Bestilling
  ADD COLUMN IF NOT EXISTS Be_ViaAgent smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS Be_InsBruker citext,
  ADD COLUMN IF NOT EXISTS Be_UpdDato timestamp,
  ADD COLUMN IF NOT EXISTS Be_UpdBruker citext,
  ADD COLUMN IF NOT EXISTS Be_Lb_ID integer,
  ADD COLUMN IF NOT EXISTS Be_Bb_ID integer,
  ADD COLUMN IF NOT EXISTS Be_Tilleggsinfo text,
  ADD COLUMN IF NOT EXISTS Be_Brevtekst text,
  ADD COLUMN IF NOT EXISTS Be_InfoInnkjop text,
  ADD COLUMN IF NOT EXISTS Be_InfoInbound text,
  ADD COLUMN IF NOT EXISTS Be_PrislappInfo citext,
  ADD COLUMN IF NOT EXISTS Be_PrislapperSendtDato timestamp,
  ADD COLUMN IF NOT EXISTS Be_OrdrebekreftelseDato timestamp,
  ADD COLUMN IF NOT EXISTS Be_OrdrebekreftelseDato_Rev1 timestamp,
  ADD COLUMN IF NOT EXISTS Be_OrdrebekreftelseDato_Rev2 timestamp,
  ADD COLUMN IF NOT EXISTS Be_SendtDato timestamp,
  ADD COLUMN IF NOT EXISTS Be_SendtDato2 timestamp,
  ADD COLUMN IF NOT EXISTS Be_SendtDato3 timestamp,
  ADD COLUMN IF NOT EXISTS Be_Skipningsdato timestamp,
  ADD COLUMN IF NOT EXISTS Be_Skipningsdato2 timestamp,
  ADD COLUMN IF NOT EXISTS Be_Skipningsdato3 timestamp,
  ADD COLUMN IF NOT EXISTS Be_OriginalDokumentMottatt timestamp,
  ADD COLUMN IF NOT EXISTS Be_OriginalDokumentMottatt2 timestamp,
  ADD COLUMN IF NOT EXISTS Be_OriginalDokumentMottatt3 timestamp,
  ADD COLUMN IF NOT EXISTS Be_FakturaForfallsdato timestamp,
  ADD COLUMN IF NOT EXISTS Be_FakturaForfallsdato2 timestamp,
  ADD COLUMN IF NOT EXISTS Be_FakturaForfallsdato3 timestamp,
  ADD COLUMN IF NOT EXISTS Be_BL_SendtSpeditoer timestamp,
  ADD COLUMN IF NOT EXISTS Be_BL_SendtSpeditoer2 timestamp,
  ADD COLUMN IF NOT EXISTS Be_BL_SendtSpeditoer3 timestamp,
  ADD COLUMN IF NOT EXISTS Be_Bfr_ID integer,
  ADD COLUMN IF NOT EXISTS Be_Ss_ID integer,
  ADD COLUMN IF NOT EXISTS Be_POD_Ss_ID integer,
  ADD COLUMN IF NOT EXISTS Be_M3 numeric,
  ADD COLUMN IF NOT EXISTS Be_Avvik integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Be_Avvik_Comment citext,
  ADD COLUMN IF NOT EXISTS Be_Klu_ID integer,
  ADD COLUMN IF NOT EXISTS Be_Pkt_id integer,
  ADD COLUMN IF NOT EXISTS Be_BetaltBelopIValuta numeric,
  ADD COLUMN IF NOT EXISTS Be_FerdigRegistrertDato timestamp,
  ADD COLUMN IF NOT EXISTS Be_EdiSendtDato timestamp,
  ADD COLUMN IF NOT EXISTS Be_EdiFeilmeldingDato timestamp,
  ADD COLUMN IF NOT EXISTS Be_EdiFeilmelding text,
  ADD COLUMN IF NOT EXISTS Be_Ekstern_Id citext,
  ADD COLUMN IF NOT EXISTS Be_Rembursnummer citext,
  ADD COLUMN IF NOT EXISTS Be_Rembursbelop numeric;
CREATE INDEX IF NOT EXISTS Bestilling_Status ON Bestilling (Be_Status) WHERE Be_Status < 3;

-- Ordered and delivered start at 0; the delivered quantity of a new line is always 0.
UPDATE Bestillingslinje SET Bl_Bestilt = coalesce(Bl_Bestilt, Bl_Antall, 0) WHERE Bl_Bestilt IS NULL;
UPDATE Bestillingslinje SET Bl_Levert = 0 WHERE Bl_Levert IS NULL;
ALTER TABLE Bestillingslinje ALTER COLUMN Bl_Bestilt SET DEFAULT 0;
ALTER TABLE Bestillingslinje ALTER COLUMN Bl_Levert SET DEFAULT 0;
ALTER TABLE Bestillingslinje ALTER COLUMN Bl_Levert SET NOT NULL;

ALTER TABLE Bestillingslinje
  ADD COLUMN IF NOT EXISTS Bl_RabattSats numeric,
  ADD COLUMN IF NOT EXISTS Bl_SendesDato timestamp,
  ADD COLUMN IF NOT EXISTS Bl_ForventetInnDatoStatus smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bl_BekreftetETA timestamp,
  ADD COLUMN IF NOT EXISTS Bl_Tilleggsinfo citext,
  ADD COLUMN IF NOT EXISTS Bl_Volum_kartong numeric,
  ADD COLUMN IF NOT EXISTS Bl_MvaSats numeric,
  ADD COLUMN IF NOT EXISTS Bl_Kostpris numeric,
  ADD COLUMN IF NOT EXISTS Bl_EdiLinjeNummer integer,
  ADD COLUMN IF NOT EXISTS Bl_EdiBekreftetLinjeNummer integer,
  ADD COLUMN IF NOT EXISTS Bl_BekreftetAntall numeric,
  ADD COLUMN IF NOT EXISTS Bl_BekreftetPris numeric,
  ADD COLUMN IF NOT EXISTS Bl_BekreftetRabattSats numeric,
  ADD COLUMN IF NOT EXISTS Bl_BekreftetSendesDato timestamp,
  ADD COLUMN IF NOT EXISTS Bl_OriginalAntall numeric,
  ADD COLUMN IF NOT EXISTS Bl_OriginalPris numeric,
  ADD COLUMN IF NOT EXISTS Bl_OriginalRabattSats numeric,
  ADD COLUMN IF NOT EXISTS Bl_OriginalSendesDato timestamp,
  ADD COLUMN IF NOT EXISTS Bl_InsDato timestamp DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS Bl_InsBruker citext,
  ADD COLUMN IF NOT EXISTS Bl_UpdDato timestamp,
  ADD COLUMN IF NOT EXISTS Bl_UpdBruker citext;
CREATE INDEX IF NOT EXISTS Bestillingslinje_Be_ID ON Bestillingslinje (Bl_Be_ID);
CREATE INDEX IF NOT EXISTS Bestillingslinje_Ol_Id ON Bestillingslinje (Bl_Ol_Id) WHERE Bl_Ol_Id IS NOT NULL;

-- Exports of an order to outside systems, written by the exporting systems; status 1 = sent.
CREATE TABLE BestillingEksportLogg (
  Beel_ID integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  Beel_Be_ID integer NOT NULL REFERENCES Bestilling ON DELETE CASCADE,
  Beel_EksportStatus smallint NOT NULL DEFAULT 0,
  Beel_Tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  Beel_MaalSystem citext,
  Beel_Melding text
);
CREATE INDEX BestillingEksportLogg_Be ON BestillingEksportLogg (Beel_Be_ID, Beel_EksportStatus);

-- Whether an order has been sent to an outside system, as every read of an order shows it.
CREATE FUNCTION dbo.BestillingErSendtTilEksterntSystem(p_Be_ID integer) RETURNS smallint
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT CASE WHEN EXISTS (SELECT 1 FROM BestillingEksportLogg l
                            WHERE l.Beel_Be_ID = p_Be_ID AND l.Beel_EksportStatus = 1)
              THEN 1::smallint ELSE 0::smallint END
$$;

-- Change log of the header's fields. The rows come from the database (a trigger on the
-- order), never from the programs.
CREATE TABLE BestillingEndring (
  Bee_Id integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY,
  Bee_Be_Id integer NOT NULL REFERENCES Bestilling ON DELETE CASCADE,
  Bee_Feltnavn citext NOT NULL,
  Bee_Tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  Bee_Bruker citext,
  Bee_Nyverdi citext
);
CREATE INDEX BestillingEndring_Be ON BestillingEndring (Bee_Be_Id);

-- Logs the changed header fields of an order with the new value, the user and the time.
CREATE FUNCTION dbo.BestillingLoggEndring() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ny jsonb := to_jsonb(NEW);
  v_Gml jsonb := to_jsonb(OLD);
  v_Felt text;
BEGIN
  FOREACH v_Felt IN ARRAY ARRAY['Be_Vu_ID', 'Be_Lb_ID', 'Be_Bb_ID', 'Be_Le_ID', 'Be_An_ID', 'Be_Dato', 'Be_Status',
                                'Be_Vu_Kurs', 'Be_OrdrebekreftelseDato', 'Be_SendtDato', 'Be_SendtDato2',
                                'Be_SendtDato3', 'Be_PrislapperSendtDato', 'Be_Skipningsdato', 'Be_Skipningsdato2',
                                'Be_Skipningsdato3', 'Be_M3'] LOOP
    IF (v_Ny -> lower(v_Felt)) IS DISTINCT FROM (v_Gml -> lower(v_Felt)) THEN
      INSERT INTO BestillingEndring (Bee_Be_Id, Bee_Feltnavn, Bee_Tidspunkt, Bee_Bruker, Bee_Nyverdi)
      VALUES (NEW.Be_ID, v_Felt, localtimestamp, dbo.GetCurrentUser(), left(v_Ny ->> lower(v_Felt), 255));
    END IF;
  END LOOP;
  RETURN NEW;
END
$$;
CREATE TRIGGER Bestilling_LoggEndring AFTER UPDATE ON Bestilling
  FOR EACH ROW EXECUTE FUNCTION dbo.BestillingLoggEndring();

-- Tags of an order: Tag rows of kind 1.
ALTER TABLE Tag ADD COLUMN IF NOT EXISTS Ta_Tat_ID integer;
CREATE TABLE BestillingTag (
  Bet_Be_ID integer NOT NULL REFERENCES Bestilling ON DELETE CASCADE,
  Bet_Ta_ID integer NOT NULL REFERENCES Tag (Ta_ID) ON DELETE CASCADE,
  PRIMARY KEY (Bet_Be_ID, Bet_Ta_ID)
);

-- The kinds of outside numbers an order is known by.
CREATE TABLE BestillingAliasType (
  Bealt_Id integer PRIMARY KEY,
  Bealt_Navn citext NOT NULL
);
ALTER TABLE BestillingAlias
  ADD COLUMN IF NOT EXISTS Beal_Bealt_Id integer REFERENCES BestillingAliasType,
  ADD COLUMN IF NOT EXISTS Beal_UpdBruker citext,
  ADD COLUMN IF NOT EXISTS Beal_UpdDato timestamp;

-- Letters of credit and their link to the orders they pay.
CREATE TABLE Remburs (
  Rem_ID integer PRIMARY KEY,
  Rem_Nummer citext,
  Rem_Belop numeric,
  Rem_Vu_ID citext,
  Rem_Lb_ID integer,
  Rem_Ik_Ku_ID integer,
  Rem_BevilgetDato timestamp,
  Rem_Skipningsfirst timestamp,
  Rem_GyldigTil timestamp,
  Rem_Levsted citext,
  Rem_BetalbarVed smallint NOT NULL DEFAULT 0,
  Rem_BetalbarDager integer NOT NULL DEFAULT 0
);
CREATE TABLE RembursBestilling (
  Rb_Rem_ID integer NOT NULL REFERENCES Remburs ON DELETE CASCADE,
  Rb_Be_ID integer NOT NULL REFERENCES Bestilling ON DELETE CASCADE,
  PRIMARY KEY (Rb_Rem_ID, Rb_Be_ID)
);
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('Rem_ID', 1) ON CONFLICT DO NOTHING;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o IN ('BestillingTag', 'Remburs', 'RembursBestilling') OR r = 'r_OstrelAdministrator'
                  THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}'::text[] END
  FROM unnest(ARRAY['BestillingTag', 'BestillingAliasType', 'Remburs', 'RembursBestilling']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
-- The export log is written by the exporting systems, the change log only by the database.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['BestillingEksportLogg', 'BestillingEndring']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT f, r, '{EXECUTE}'
  FROM unnest(ARRAY['BestillingErSendtTilEksterntSystem(integer)']) f,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
VALUES ('BestillingLoggEndring()', 'r_OstrelAdministrator', '{}');
