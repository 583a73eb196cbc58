-- The supplier register as the supplier card keeps it: profile, terms, agent, lead times,
-- addresses, bank, freight, EDI expectations and limits, audit columns; the supplier types;
-- the terms of a supplier towards one department; and the supplier's number from its counter,
-- with the department part when the installation numbers suppliers per department.

ALTER TABLE Leverandor
  ADD COLUMN IF NOT EXISTS Le_Pro_ID integer,
  ADD COLUMN IF NOT EXISTS Le_Ag_ID integer,
  ADD COLUMN IF NOT EXISTS Le_Produksjonstid integer,
  ADD COLUMN IF NOT EXISTS Le_Frakttid integer,
  ADD COLUMN IF NOT EXISTS Le_GratisFraktTerskel integer,
  ADD COLUMN IF NOT EXISTS Le_EgenProdusent smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_TillatRestordre smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_Ansvarlig_An_ID citext,
  ADD COLUMN IF NOT EXISTS Le_PostAdr citext,
  ADD COLUMN IF NOT EXISTS Le_PostAdr2 citext,
  ADD COLUMN IF NOT EXISTS Le_PostSted citext,
  ADD COLUMN IF NOT EXISTS Le_PostPostNr citext,
  ADD COLUMN IF NOT EXISTS Le_GlobalLocationNumber citext,
  ADD COLUMN IF NOT EXISTS Le_BesokAdr citext,
  ADD COLUMN IF NOT EXISTS Le_BesokAdr2 citext,
  ADD COLUMN IF NOT EXISTS Le_BesokSted citext,
  ADD COLUMN IF NOT EXISTS Le_BesokPostNr citext,
  ADD COLUMN IF NOT EXISTS Le_Notater text,
  ADD COLUMN IF NOT EXISTS Le_OrgNr citext,
  ADD COLUMN IF NOT EXISTS Le_Mid citext,
  ADD COLUMN IF NOT EXISTS Le_Bankkontonr citext,
  ADD COLUMN IF NOT EXISTS Le_Iban citext,
  ADD COLUMN IF NOT EXISTS Le_Ban_Id integer,
  ADD COLUMN IF NOT EXISTS Le_Banknavn citext,
  ADD COLUMN IF NOT EXISTS Le_Bankadr1 citext,
  ADD COLUMN IF NOT EXISTS Le_Bankadr2 citext,
  ADD COLUMN IF NOT EXISTS Le_Bankadr3 citext,
  ADD COLUMN IF NOT EXISTS Le_Bankadr4 citext,
  ADD COLUMN IF NOT EXISTS Le_SwiftAdresse citext,
  ADD COLUMN IF NOT EXISTS Le_Adr1_2 citext,
  ADD COLUMN IF NOT EXISTS Le_Adr1_3 citext,
  ADD COLUMN IF NOT EXISTS Le_Adr2_1 citext,
  ADD COLUMN IF NOT EXISTS Le_Adr2_2 citext,
  ADD COLUMN IF NOT EXISTS Le_Adr2_3 citext,
  ADD COLUMN IF NOT EXISTS Le_Bfr_ID integer,
  ADD COLUMN IF NOT EXISTS Le_Ss_ID integer,
  ADD COLUMN IF NOT EXISTS Le_Ss_ID2 integer,
  ADD COLUMN IF NOT EXISTS Le_FraktInfo text,
  ADD COLUMN IF NOT EXISTS Le_BrukMva smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_Eds_ID citext,
  ADD COLUMN IF NOT EXISTS Le_OrdrebekreftelseTid integer,
  ADD COLUMN IF NOT EXISTS Le_MaksAvvikDagerSendingsDatoUnder integer,
  ADD COLUMN IF NOT EXISTS Le_MaksAvvikDagerSendingsDatoOver integer,
  ADD COLUMN IF NOT EXISTS Le_MaksAvvikProsentPrisUnder numeric,
  ADD COLUMN IF NOT EXISTS Le_MaksAvvikProsentPrisOver numeric,
  ADD COLUMN IF NOT EXISTS Le_MaksAvvikProsentAntallUnder numeric,
  ADD COLUMN IF NOT EXISTS Le_MaksAvvikProsentAntallOver numeric,
  ADD COLUMN IF NOT EXISTS Le_BrukBestillingTilButikk smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_EdiForventOrdrebekreftelse smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_EdiForventPakkseddel smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_EdiLagMiljogebyrBestillingslinje smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_EdiLagFraktBestillingslinje smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_EdiFakturaMaksMiljogebyrProsent numeric,
  ADD COLUMN IF NOT EXISTS Le_EdiFakturaMaksFraktProsent numeric,
  ADD COLUMN IF NOT EXISTS Le_EdiFakturaMaksFraktValutaVerdi numeric,
  ADD COLUMN IF NOT EXISTS Le_EdiAutomatiskFakturaGodkjenning smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_LagOrdreTilButikkAutoSend smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Le_Klu_ID integer,
  ADD COLUMN IF NOT EXISTS Le_InsDato timestamp,
  ADD COLUMN IF NOT EXISTS Le_InsBruker citext,
  ADD COLUMN IF NOT EXISTS Le_UpdDato timestamp,
  ADD COLUMN IF NOT EXISTS Le_UpdBruker citext;

-- 0 supplier and producer, 1 supplier, 2 producer; a supplier without a type counts as 0.
CREATE TABLE LeverandorType (
  Let_Id integer PRIMARY KEY,
  Let_Navn citext NOT NULL
);
INSERT INTO LeverandorType (Let_Id, Let_Navn) VALUES
  (0, 'Leverandør og produsent'), (1, 'Leverandør'), (2, 'Produsent');

-- Terms of one supplier towards one department; a row exists only where something was entered.
CREATE TABLE InternkundeLeverandor (
  Ikl_Le_Id integer NOT NULL REFERENCES Leverandor ON DELETE CASCADE,
  Ikl_Ik_Ku_Id integer NOT NULL,
  Ikl_FraktTid integer,
  Ikl_GratisFraktTerskel numeric,
  Ikl_LeverandorKundenummer citext,
  PRIMARY KEY (Ikl_Le_Id, Ikl_Ik_Ku_Id)
);

-- Who registered and last changed a supplier, whatever the writer sends.
CREATE FUNCTION dbo.LeverandorRevisjon() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    NEW.Le_InsDato := localtimestamp;
    NEW.Le_InsBruker := dbo.GetCurrentUser();
  ELSE
    NEW.Le_InsDato := OLD.Le_InsDato;
    NEW.Le_InsBruker := OLD.Le_InsBruker;
  END IF;
  NEW.Le_UpdDato := localtimestamp;
  NEW.Le_UpdBruker := dbo.GetCurrentUser();
  -- A blank IBAN is no IBAN.
  IF btrim(coalesce(NEW.Le_Iban, '')) = '' THEN
    NEW.Le_Iban := NULL;
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Leverandor_Revisjon BEFORE INSERT OR UPDATE ON Leverandor
  FOR EACH ROW EXECUTE FUNCTION dbo.LeverandorRevisjon();

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Le_ID', coalesce(max(Le_ID), 0) + 1 FROM Leverandor
ON CONFLICT DO NOTHING;

-- The number of a new supplier: the next value n of the counter; when the installation
-- numbers suppliers per department (In_AutoLe_Id) n + d x (digits of n) x 10, d the main
-- department's number. Without p_MedAvdeling the counter's value alone. A number that is
-- taken already is passed over, so two users never get the same one.
CREATE FUNCTION dbo.NyttLeverandorNummer(p_MedAvdeling boolean) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_N integer;
  v_D integer;
  v_Auto boolean;
  v_Nr integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT coalesce(i.In_AutoLe_Id, 0) <> 0, coalesce(ik.Ik_Avdelingsnummer, 0)
    INTO v_Auto, v_D
    FROM Innstillinger i
    LEFT JOIN Internkunde ik ON ik.Ik_Ku_ID = i.In_Hoved_Ik_Ku_ID
   LIMIT 1;
  LOOP
    v_N := GetID('Le_ID');
    v_Nr := CASE WHEN p_MedAvdeling AND v_Auto THEN v_N + v_D * length(v_N::text) * 10 ELSE v_N END;
    EXIT WHEN NOT EXISTS (SELECT 1 FROM Leverandor WHERE Le_ID = v_Nr);
  END LOOP;
  RETURN v_Nr;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'LeverandorType', r, CASE WHEN r = 'r_OstrelAdministrator' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}'::text[] END
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
UNION ALL
SELECT 'InternkundeLeverandor', r, '{SELECT,INSERT,UPDATE,DELETE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
UNION ALL
SELECT 'NyttLeverandorNummer(boolean)', r, '{EXECUTE}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
UNION ALL
SELECT 'LeverandorRevisjon()', 'r_OstrelAdministrator', '{}';

-- A department's terms at its suppliers go with a new number of the department.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn)
VALUES ('internkundeleverandor', 'ikl_ik_ku_id', 'avdeling', 'leverandørvilkår')
ON CONFLICT DO NOTHING;
