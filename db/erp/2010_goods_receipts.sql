-- Goods receipts of a purchase order and the stock that follows the delivered quantities.
--
-- A receipt (MottaksKontroll) holds one line per purchase-order line (Bestillingslinjedetalj
-- with Bld_Mk_ID): the quantity registered as received and, after control, the quantity
-- counted. It passes 0 "Under registrering", 1 "Klart for kontroll", 2 "Kontrollert". The
-- status is written only by dbo.SettVaremottakStatus: setting 2 stamps who controlled it and
-- when, and adds the counted quantities to the lines' delivered quantity (BL_Levert), so the
-- goods of one receipt reach the stock once. A controlled receipt stays controlled: its status,
-- its lines and the receipt itself can no longer be changed or deleted, so what it put into
-- stock is never taken back behind the stock's back nor posted a second time.
--
-- Stock follows BL_Levert: every change of a line's delivered quantity moves the difference
-- into (or out of) the stock of the order's receiving warehouse (Be_Ik_Ku_ID), in the writer's
-- transaction, whoever writes it. Plain users change BL_Levert only through
-- dbo.BestillingslinjeSettLevert, which refuses a lost update. A line inserted with a
-- delivered quantity (loads of old orders, done by the database's own writers) is taken as
-- already in stock, and a deleted line leaves the stock as it is: the goods are in the
-- warehouse either way.

-- ---------------------------------------------------------------------------------------
-- Receipts

ALTER TABLE MottaksKontroll
  ADD COLUMN IF NOT EXISTS Mk_InsBruker citext,
  ADD COLUMN IF NOT EXISTS Mk_InsDato timestamp,
  ADD COLUMN IF NOT EXISTS Mk_KontrollBruker citext,
  ADD COLUMN IF NOT EXISTS Mk_KontrollDato timestamp,
  ADD COLUMN IF NOT EXISTS Mk_Avvik bigint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Mk_AvvikKontrollert smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Mk_merknad citext CHECK (length(Mk_merknad) <= 255),
  ADD COLUMN IF NOT EXISTS Mk_Timeforbruk numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Mk_ContainerNr citext CHECK (length(Mk_ContainerNr) <= 25),
  ADD COLUMN IF NOT EXISTS Mk_FraktFakturaNr citext CHECK (length(Mk_FraktFakturaNr) <= 15),
  ADD COLUMN IF NOT EXISTS Mk_PakkseddelNummer citext CHECK (length(Mk_PakkseddelNummer) <= 255),
  ADD COLUMN IF NOT EXISTS Mk_Vu_ID citext,
  ADD COLUMN IF NOT EXISTS Mk_Vu_Kurs numeric,
  ADD COLUMN IF NOT EXISTS Mk_Vu_Forhold numeric,
  ADD COLUMN IF NOT EXISTS Mk_PakkseddelDato timestamp,
  ADD COLUMN IF NOT EXISTS Mk_ForventetLevDato timestamp;
ALTER TABLE MottaksKontroll ADD CONSTRAINT MottaksKontroll_Status CHECK (Mk_Status IN (0, 1, 2));

-- Receipt lines: the older rows (one per receipt of a line, without a receipt) keep their
-- counted quantity; a line of a receipt has no counted quantity until it is controlled.
ALTER TABLE Bestillingslinjedetalj
  ADD COLUMN IF NOT EXISTS Bld_Mk_ID integer REFERENCES MottaksKontroll (Mk_Id) ON DELETE CASCADE,
  ADD COLUMN IF NOT EXISTS Bld_MottattAntall numeric,
  ADD COLUMN IF NOT EXISTS Bld_Avvik smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Bld_Kurs numeric,
  ADD COLUMN IF NOT EXISTS Bld_Kostpris numeric,
  ADD COLUMN IF NOT EXISTS Bld_Toll numeric;
ALTER TABLE Bestillingslinjedetalj ALTER COLUMN Bld_Antall DROP NOT NULL, ALTER COLUMN Bld_Antall DROP DEFAULT;
CREATE INDEX IF NOT EXISTS Bestillingslinjedetalj_Mk ON Bestillingslinjedetalj (Bld_Mk_ID) WHERE Bld_Mk_ID IS NOT NULL;

-- Both keys come from the counters, also where a writer leaves them out, so the program's
-- GetID and any other writer never meet on one number.
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Mk_ID', coalesce(max(Mk_Id), 0) + 1 FROM MottaksKontroll
ON CONFLICT DO NOTHING;
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT 'Bld_ID', coalesce(max(Bld_Id), 0) + 1 FROM Bestillingslinjedetalj
ON CONFLICT DO NOTHING;
UPDATE LedigID SET LI_NesteLedigeID = greatest(LI_NesteLedigeID, (SELECT coalesce(max(Bld_Id), 0) + 1 FROM Bestillingslinjedetalj))
 WHERE LI_Attributt = 'Bld_ID';
ALTER TABLE Bestillingslinjedetalj ALTER COLUMN Bld_Id DROP IDENTITY IF EXISTS;
ALTER TABLE Bestillingslinjedetalj ALTER COLUMN Bld_Id SET DEFAULT dbo.GetID('Bld_ID');
ALTER TABLE MottaksKontroll ALTER COLUMN Mk_Id SET DEFAULT dbo.GetID('Mk_ID');

-- Plain users write neither the status nor who controlled the receipt and when, nor the
-- delivered quantity of a purchase-order line.
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art) VALUES
  ('MottaksKontroll', 'UPDATE', 'Mk_Status', 'status'),
  ('MottaksKontroll', 'UPDATE', 'Mk_KontrollBruker', 'historikk'),
  ('MottaksKontroll', 'UPDATE', 'Mk_KontrollDato', 'historikk'),
  ('Bestillingslinje', 'UPDATE', 'BL_Levert', 'nummer')
ON CONFLICT DO NOTHING;

-- A new receipt starts uncontrolled and names who registered it and when; a controlled one
-- is not deleted. The database's own writers pass.
CREATE FUNCTION dbo.MottaksKontrollVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF TG_OP = 'INSERT' THEN
    NEW.Mk_InsBruker := dbo.GetCurrentUser();
    NEW.Mk_InsDato := localtimestamp;
    IF NOT dbo.SkrevetAvSystemet()
       AND (coalesce(NEW.Mk_Status, 0) <> 0 OR NEW.Mk_KontrollBruker IS NOT NULL OR NEW.Mk_KontrollDato IS NOT NULL) THEN
      RAISE EXCEPTION USING ERRCODE = '42501',
        MESSAGE = 'Et nytt varemottak registreres med status "Under registrering"';
    END IF;
    NEW.Mk_Status := coalesce(NEW.Mk_Status, 0);
    RETURN NEW;
  END IF;
  IF OLD.Mk_Status = 2 AND NOT dbo.SkrevetAvSystemet() THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Et kontrollert varemottak kan ikke slettes.';
  END IF;
  RETURN OLD;
END
$$;
CREATE TRIGGER MottaksKontroll_Vakt BEFORE INSERT OR DELETE ON MottaksKontroll
  FOR EACH ROW EXECUTE FUNCTION dbo.MottaksKontrollVakt();

-- The lines of a controlled receipt are frozen: their quantities are in stock.
CREATE FUNCTION dbo.MottakslinjeVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Mottak integer[] := '{}';
BEGIN
  IF dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF TG_OP <> 'INSERT' THEN
    v_Mottak := v_Mottak || OLD.Bld_Mk_ID;
  END IF;
  IF TG_OP <> 'DELETE' THEN
    v_Mottak := v_Mottak || NEW.Bld_Mk_ID;
  END IF;
  IF EXISTS (SELECT 1 FROM MottaksKontroll k WHERE k.Mk_Status = 2 AND k.Mk_Id = ANY (v_Mottak)) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Kan ikke endre et mottak som er kontrollert.';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER Bestillingslinjedetalj_Vakt BEFORE INSERT OR UPDATE OR DELETE ON Bestillingslinjedetalj
  FOR EACH ROW EXECUTE FUNCTION dbo.MottakslinjeVakt();

-- ---------------------------------------------------------------------------------------
-- Stock that follows the delivered quantity

-- Moves p_Antall of an article into the stock of the purchase order's receiving warehouse
-- (out when negative), under a stock transaction of the purchase order. Nothing for orders
-- without a warehouse and for articles that are not in the register.
CREATE FUNCTION dbo.BestillingLagerbevegelse(p_Be_ID integer, p_Va_ID citext, p_Antall numeric) RETURNS void
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Lager integer;
  v_Tidligere text;
BEGIN
  IF p_Va_ID IS NULL OR coalesce(p_Antall, 0) = 0 THEN
    RETURN;
  END IF;
  SELECT b.Be_Ik_Ku_ID INTO v_Lager FROM Bestilling b WHERE b.Be_ID = p_Be_ID;
  IF v_Lager IS NULL OR NOT EXISTS (SELECT 1 FROM Vare v WHERE v.Va_ID = rtrim(p_Va_ID)) THEN
    RETURN;
  END IF;
  v_Tidligere := current_setting('ostrel.beholdningstransaksjon', true);
  PERFORM dbo.StartBeholdningstransaksjon(3, p_Be_ID::text, NULL);
  INSERT INTO Beholdning (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall)
  SELECT v.Va_ID, v_Lager, p_Antall FROM Vare v WHERE v.Va_ID = rtrim(p_Va_ID)
  ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = Beholdning.Bh_Antall + EXCLUDED.Bh_Antall;
  PERFORM set_config('ostrel.beholdningstransaksjon', coalesce(v_Tidligere, ''), true);
END
$$;

-- A changed delivered quantity moves the difference; a line moved to another article or
-- order takes its delivered quantity along.
CREATE FUNCTION dbo.BestillingslinjeLagerTrigger() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF OLD.BL_Be_ID = NEW.BL_Be_ID AND OLD.BL_Va_ID = NEW.BL_Va_ID THEN
    PERFORM dbo.BestillingLagerbevegelse(NEW.BL_Be_ID, NEW.BL_Va_ID, coalesce(NEW.BL_Levert, 0) - coalesce(OLD.BL_Levert, 0));
  ELSE
    PERFORM dbo.BestillingLagerbevegelse(OLD.BL_Be_ID, OLD.BL_Va_ID, -coalesce(OLD.BL_Levert, 0));
    PERFORM dbo.BestillingLagerbevegelse(NEW.BL_Be_ID, NEW.BL_Va_ID, coalesce(NEW.BL_Levert, 0));
  END IF;
  RETURN NULL;
END
$$;
CREATE TRIGGER Bestillingslinje_Lager AFTER UPDATE OF BL_Levert, BL_Va_ID, BL_Be_ID ON Bestillingslinje
  FOR EACH ROW EXECUTE FUNCTION dbo.BestillingslinjeLagerTrigger();

-- A plain user's new line has nothing delivered yet: a delivered quantity comes through the
-- functions below, which move the stock with it.
CREATE FUNCTION dbo.BestillingslinjeLevertVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF coalesce(NEW.BL_Levert, 0) <> 0 AND NOT dbo.SkrevetAvSystemet() THEN
    RAISE EXCEPTION USING ERRCODE = '42501',
      MESSAGE = 'En ny bestillingslinje registreres uten levert antall';
  END IF;
  RETURN NEW;
END
$$;
CREATE TRIGGER Bestillingslinje_LevertVakt BEFORE INSERT ON Bestillingslinje
  FOR EACH ROW EXECUTE FUNCTION dbo.BestillingslinjeLevertVakt();

-- Sets the delivered quantity of one line from the value the user saw (p_Old) to p_New. When
-- the stored value is no longer p_Old, someone else changed it meanwhile: refused, nothing
-- written. Returns the new value.
CREATE FUNCTION dbo.BestillingslinjeSettLevert(p_BL_ID integer, p_Old numeric, p_New numeric) RETURNS numeric
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Levert numeric;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_New IS NULL THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Levert antall må fylles ut.';
  END IF;
  UPDATE Bestillingslinje l SET BL_Levert = p_New
   WHERE l.BL_ID = p_BL_ID AND coalesce(l.BL_Levert, 0) = coalesce(p_Old, 0)
  RETURNING l.BL_Levert INTO v_Levert;
  IF FOUND THEN
    RETURN v_Levert;
  END IF;
  SELECT l.BL_Levert INTO v_Levert FROM Bestillingslinje l WHERE l.BL_ID = p_BL_ID;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format('Finner ikke bestillingslinje nr. %s.', p_BL_ID);
  END IF;
  RAISE EXCEPTION USING ERRCODE = 'P0001',
    MESSAGE = format('Levert antall på linjen er endret av en annen bruker (nå %s). Hent bestillingen på nytt.',
                     replace(trim_scale(coalesce(v_Levert, 0))::text, '.', ','));
END
$$;

-- ---------------------------------------------------------------------------------------
-- Receipt functions

-- A new receipt of a purchase order with one line per purchase-order line, in line order.
-- Returns its id.
CREATE FUNCTION dbo.NyttVaremottak(p_Be_ID integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Mk integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM 1 FROM Bestilling b WHERE b.Be_ID = p_Be_ID FOR SHARE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format('Finner ikke bestilling nr. %s.', p_Be_ID);
  END IF;
  v_Mk := dbo.GetID('Mk_ID');
  INSERT INTO MottaksKontroll (Mk_Id, Mk_Be_ID, Mk_Status, Mk_Avvik, Mk_Timeforbruk) VALUES (v_Mk, p_Be_ID, 0, 0, 0);
  INSERT INTO Bestillingslinjedetalj (Bld_Id, Bld_Bl_Id, Bld_Mk_ID, Bld_Avvik, Bld_Antall)
  SELECT dbo.GetID('Bld_ID'), l.BL_ID, v_Mk, 0, NULL
    FROM (SELECT l.BL_ID FROM Bestillingslinje l WHERE l.BL_Be_ID = p_Be_ID ORDER BY l.BL_ID) l;
  RETURN v_Mk;
END
$$;

-- Moves a receipt from the status the user saw (p_Old) to p_New. Setting 2 "Kontrollert"
-- names the controlling user and time and adds the counted quantities to the delivered
-- quantities of the purchase-order lines (the stock follows). A controlled receipt is not
-- moved back. Returns the new status.
CREATE FUNCTION dbo.SettVaremottakStatus(p_Mk_ID integer, p_Old integer, p_New integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT k.Mk_Status INTO v_Status FROM MottaksKontroll k WHERE k.Mk_Id = p_Mk_ID FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format('Finner ikke varemottak nr. %s.', p_Mk_ID);
  ELSIF p_New IS NULL OR p_New NOT IN (0, 1, 2) THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Ukjent status for varemottaket.';
  ELSIF v_Status IS DISTINCT FROM p_Old THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'Statusen på varemottaket er endret av en annen bruker. Hent varemottaket på nytt.';
  ELSIF v_Status = 2 THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'Varemottaket er kontrollert, og de kontrollerte antallene er lagt inn i bestillingen. Statusen kan ikke endres.';
  ELSIF v_Status = p_New THEN
    RETURN v_Status;
  END IF;
  IF p_New = 2 THEN
    UPDATE MottaksKontroll SET Mk_Status = 2, Mk_KontrollBruker = dbo.GetCurrentUser(), Mk_KontrollDato = localtimestamp
     WHERE Mk_Id = p_Mk_ID;
    UPDATE Bestillingslinje l SET BL_Levert = coalesce(l.BL_Levert, 0) + d.Antall
      FROM (SELECT d.Bld_Bl_Id, sum(d.Bld_Antall) AS Antall FROM Bestillingslinjedetalj d
             WHERE d.Bld_Mk_ID = p_Mk_ID AND coalesce(d.Bld_Antall, 0) <> 0
             GROUP BY d.Bld_Bl_Id) d
     WHERE l.BL_ID = d.Bld_Bl_Id;
  ELSE
    UPDATE MottaksKontroll SET Mk_Status = p_New WHERE Mk_Id = p_Mk_ID;
  END IF;
  RETURN p_New;
END
$$;

-- The exchange rate confirmed at control: the purchase order takes it (from the rate the
-- user saw, p_Old_Kurs; a rate changed meanwhile is refused) and every line of the receipt is
-- stamped with it, in one transaction.
CREATE FUNCTION dbo.BekreftVaremottakKurs(p_Mk_ID integer, p_Old_Kurs numeric, p_Kurs numeric) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Be integer;
  v_Status integer;
  v_Kurs numeric;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF coalesce(p_Kurs, 0) <= 0 THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = 'Ingen valutakurs oppgitt';
  END IF;
  SELECT k.Mk_Be_ID, k.Mk_Status INTO v_Be, v_Status FROM MottaksKontroll k WHERE k.Mk_Id = p_Mk_ID FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001', MESSAGE = format('Finner ikke varemottak nr. %s.', p_Mk_ID);
  ELSIF v_Status <> 1 THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'Valutakursen kan bare bekreftes på et mottak som er klart for kontroll.';
  END IF;
  SELECT b.Be_Vu_Kurs INTO v_Kurs FROM Bestilling b WHERE b.Be_ID = v_Be FOR UPDATE;
  IF v_Kurs IS DISTINCT FROM p_Old_Kurs THEN
    RAISE EXCEPTION USING ERRCODE = 'P0001',
      MESSAGE = 'Valutakursen på bestillingen er endret av en annen bruker. Hent bestillingen på nytt.';
  END IF;
  IF v_Kurs IS DISTINCT FROM p_Kurs THEN
    UPDATE Bestilling SET Be_Vu_Kurs = p_Kurs WHERE Be_ID = v_Be;
  END IF;
  UPDATE Bestillingslinjedetalj SET Bld_Kurs = p_Kurs WHERE Bld_Mk_ID = p_Mk_ID;
END
$$;

-- The currency the receiving department keeps its accounts in: of its accounting unit, else
-- the local currency of the installation, else NOK.
CREATE FUNCTION dbo.BestillingMottakerValuta(p_Be_ID integer) RETURNS text
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT r.Ren_Vu_Id FROM Bestilling b
                     JOIN Internkunde ik ON ik.Ik_Ku_ID = b.Be_Ik_Ku_ID
                     JOIN Regnskapsenhet r ON r.Ren_ID = ik.Ik_Ren_Id
                    WHERE b.Be_ID = p_Be_ID),
                  (SELECT i.In_Lokal_Vu_ID FROM Innstillinger i LIMIT 1), 'NOK')::text
$$;

-- Whether the article's measures are known and agree with the line's packaging: the
-- packaging of the warehouse's packaging type, else the article and its dimensions, give the
-- quantities per unit and per carton, the packed height, width and length and the time they
-- were controlled. 1 when the quantities agree (missing as 0), all three measures are set and
-- a control time is known; else 0.
CREATE FUNCTION dbo.MaalErKontrollert(p_Va_ID citext, p_Ik_Ku_ID integer, p_AntPrEnhet numeric, p_MengdePrKartong numeric)
RETURNS smallint
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce(min(CASE WHEN coalesce(m.PrEnhet, 0) = coalesce(p_AntPrEnhet, 0)
                            AND coalesce(m.PrKartong, 0) = coalesce(p_MengdePrKartong, 0)
                            AND m.H IS NOT NULL AND m.B IS NOT NULL AND m.L IS NOT NULL
                            AND m.Kontrollert IS NOT NULL THEN 1 ELSE 0 END), 0)::smallint
    FROM (SELECT coalesce(p.Vfpk_MengdePrEnhet, v.Va_AntPrEnhet) AS PrEnhet,
                 coalesce(p.Vfpk_MengdePrKartong, v.Va_MengdePrKartong) AS PrKartong,
                 p.Vfpk_Dpak_H AS H, p.Vfpk_Dpak_B AS B, p.Vfpk_Dpak_L AS L, p.Vfpk_KontrollertTid AS Kontrollert
            FROM Vare v
            JOIN Internkunde ik ON ik.Ik_Ku_ID = p_Ik_Ku_ID
            JOIN Vareforpakning p ON p.Vfpk_Va_ID = v.Va_ID AND p.Vfpk_Vfpt_ID = ik.Ik_Vfpt_ID
           WHERE v.Va_ID = p_Va_ID
          UNION ALL
          SELECT v.Va_AntPrEnhet, v.Va_MengdePrKartong, d.Vd_Dpak_H, d.Vd_Dpak_B, d.Vd_Dpak_L, d.Vd_KontrollertTid
            FROM Vare v
            LEFT JOIN VareDimensjoner d ON d.Vd_Va_ID = v.Va_ID
           WHERE v.Va_ID = p_Va_ID
             AND NOT EXISTS (SELECT 1 FROM Internkunde ik
                               JOIN Vareforpakning p ON p.Vfpk_Va_ID = v.Va_ID AND p.Vfpk_Vfpt_ID = ik.Ik_Vfpt_ID
                              WHERE ik.Ik_Ku_ID = p_Ik_Ku_ID)) m
$$;

-- The lines of the receipts as the receipt frame shows them, with the purchase-order line,
-- the article and the receiving country's duty.
CREATE VIEW dbo.vVaremottakslinje AS
SELECT d.Bld_Id, d.Bld_Bl_Id, d.Bld_Mk_ID, d.Bld_MottattAntall, d.Bld_Antall, d.Bld_Avvik, d.Bld_Kurs,
       l.BL_Va_ID::text AS Bl_Va_ID, v.Va_Navn::text AS Va_Navn, v.Va_Fritekst2::text AS Va_Fritekst2,
       l.BL_Bestilt AS Bl_Bestilt, l.BL_Levert AS Bl_Levert, l.BL_Pris AS Bl_Pris, l.BL_Status AS Bl_Status,
       l.Bl_BekreftetRabattSats, l.Bl_OriginalRabattSats, l.BL_Tilleggsinfo::text AS BL_Tilleggsinfo,
       v.Va_Erstatningsnummer::text AS Varenummer2,
       (SELECT min(r.Vr_ID)::text FROM Varealias r WHERE r.Vr_Va_ID = l.BL_Va_ID AND replace(r.Vr_Navn, ' ', '') = 'EAN13') AS EAN13,
       (SELECT min(r.Vr_ID)::text FROM Varealias r WHERE r.Vr_Va_ID = l.BL_Va_ID AND replace(r.Vr_Navn, ' ', '') = 'LEVNR') AS LevVarenr,
       coalesce(d.Bld_Toll, CASE WHEN k.Ku_La_ID = 'NO' THEN v.Va_Toll END) AS Toll,
       coalesce((SELECT min(t.vTollsats) FROM dbo.vVareTolltariffSats t
                  WHERE t.vVa_id = l.BL_Va_ID AND t.vLa_Id = k.Ku_La_ID), 0) AS vTollsats,
       dbo.MaalErKontrollert(l.BL_Va_ID, b.Be_Ik_Ku_ID, l.Bl_AntPrEnhet, l.Bl_MengdePrKartong) AS MaalErKontrollert,
       l.BL_Pris * d.Bld_MottattAntall
         * (100 - coalesce(l.Bl_BekreftetRabattSats, l.Bl_OriginalRabattSats, 0)) / 100 AS Bld_MottattVerdi
  FROM Bestillingslinjedetalj d
  JOIN Bestillingslinje l ON l.BL_ID = d.Bld_Bl_Id
  JOIN Bestilling b ON b.Be_ID = l.BL_Be_ID
  LEFT JOIN Vare v ON v.Va_ID = l.BL_Va_ID
  LEFT JOIN Kunde k ON k.Ku_ID = b.Be_Ik_Ku_ID
 WHERE d.Bld_Mk_ID IS NOT NULL;

-- ---------------------------------------------------------------------------------------
-- The invoice control's booking: new lines come in without a delivered quantity and then
-- take it with the others, so the stock follows each line once.
CREATE OR REPLACE FUNCTION dbo.LagerforBestillingFraFakturakontroll(p_Fkh_Id integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Be integer;
  v_Status integer;
  v_Best boolean;
  v_Antall integer;
  v_Seed integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT h.Fkh_Or_ID, h.Fkh_Status, h.Fkh_ErBestilling INTO v_Be, v_Status, v_Best
    FROM Fakturakontrollhode h WHERE h.Fkh_Id = p_Fkh_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke fakturakontroll nr. %.', p_Fkh_Id USING ERRCODE = 'P0001';
  ELSIF NOT v_Best OR v_Status & 8 = 0 OR v_Status >= 16 THEN
    RAISE EXCEPTION 'Bare en godkjent fakturakontroll mot en bestilling kan lagerføres.' USING ERRCODE = 'P0001';
  END IF;
  PERFORM 1 FROM Bestilling WHERE Be_ID = v_Be FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke bestilling nr. %.', v_Be USING ERRCODE = 'P0001';
  END IF;
  CREATE TEMP TABLE IF NOT EXISTS tmpFkNye (Nr integer, Va_ID citext, Bestilt numeric, Levert numeric, Pris numeric) ON COMMIT DROP;
  DELETE FROM tmpFkNye;
  INSERT INTO tmpFkNye
  SELECT row_number() OVER (ORDER BY min(k.Fkl_Id)) - 1, k.Fkl_Va_ID, sum(coalesce(k.Fkl_BestAnt, 0)),
         sum(coalesce(k.Fkl_FaktAnt, 0)), max(coalesce(k.Fkl_FaktPris, 0))
    FROM FakturaKontrollLinje k
   WHERE k.Fkl_Fkh_Id = p_Fkh_Id AND coalesce(k.Fkl_Va_ID, '') <> ''
     AND NOT EXISTS (SELECT 1 FROM Bestillingslinje l WHERE l.Bl_Be_Id = v_Be AND l.Bl_Va_Id = k.Fkl_Va_ID)
   GROUP BY k.Fkl_Va_ID;
  SELECT count(*) INTO v_Antall FROM tmpFkNye;
  IF v_Antall > 0 THEN
    UPDATE LedigID SET LI_NesteLedigeID = LI_NesteLedigeID + v_Antall WHERE LI_Attributt = 'Bl_ID'
    RETURNING LI_NesteLedigeID - v_Antall INTO v_Seed;
    IF v_Seed IS NULL THEN
      RAISE EXCEPTION 'Finner ikke nummerserien Bl_ID' USING ERRCODE = 'P0001';
    END IF;
    INSERT INTO Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert, Bl_Pris, Bl_Status)
    SELECT v_Seed + n.Nr, v_Be, n.Va_ID, n.Bestilt, n.Bestilt, 0, n.Pris, 3 FROM tmpFkNye n;
  END IF;
  UPDATE Bestillingslinje l
     SET Bl_Levert = k.Levert, Bl_Status = 3
    FROM (SELECT Fkl_Va_ID, sum(coalesce(Fkl_FaktAnt, 0)) AS Levert FROM FakturaKontrollLinje
           WHERE Fkl_Fkh_Id = p_Fkh_Id GROUP BY Fkl_Va_ID) k
   WHERE l.Bl_Be_Id = v_Be AND l.Bl_Va_Id = k.Fkl_Va_ID;
  RETURN v_Antall;
END
$$;

-- ---------------------------------------------------------------------------------------
-- Rights

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'vVaremottakslinje', r, '{SELECT}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['BestillingslinjeSettLevert(integer,numeric,numeric)', 'NyttVaremottak(integer)',
                    'SettVaremottakStatus(integer,integer,integer)', 'BekreftVaremottakKurs(integer,numeric,numeric)',
                    'BestillingMottakerValuta(integer)',
                    'MaalErKontrollert(citext,integer,numeric,numeric)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('MottaksKontrollVakt()', 'r_OstrelAdministrator', '{}'),
  ('MottakslinjeVakt()', 'r_OstrelAdministrator', '{}'),
  ('BestillingLagerbevegelse(integer,citext,numeric)', 'r_OstrelAdministrator', '{}'),
  ('BestillingslinjeLagerTrigger()', 'r_OstrelAdministrator', '{}'),
  ('BestillingslinjeLevertVakt()', 'r_OstrelAdministrator', '{}')
ON CONFLICT DO NOTHING;
