-- Receivables: payment batches with their lines, receiving accounts and OCR details, the
-- customer ledger with invoices entered when they are numbered, and the functions through
-- which batches move on and the ledger changes. Users register batches and lines by hand;
-- a batch's status, the ledger and the record of imported OCR transmissions change only
-- through the functions below, each in the caller's one transaction.

ALTER TABLE Innbetaling
  ADD COLUMN IF NOT EXISTS Ib_Ibk_Konto citext CHECK (length(Ib_Ibk_Konto) <= 30),
  ADD COLUMN IF NOT EXISTS Ib_Eier_Ik_Ku_ID integer;
ALTER TABLE Innbetalinglinje
  ADD COLUMN IF NOT EXISTS Il_KuFaIndex smallint,
  ADD COLUMN IF NOT EXISTS Il_Navn citext CHECK (length(Il_Navn) <= 50),
  ADD COLUMN IF NOT EXISTS Il_Dato timestamp,
  ADD COLUMN IF NOT EXISTS Il_Restbelop numeric,
  ADD COLUMN IF NOT EXISTS Il_Kontantrabatt numeric,
  ADD COLUMN IF NOT EXISTS Il_Gebyr numeric,
  ADD COLUMN IF NOT EXISTS Il_AvskrivDifferanse smallint NOT NULL DEFAULT 0 CHECK (Il_AvskrivDifferanse IN (0, 1)),
  ADD COLUMN IF NOT EXISTS Il_Status integer NOT NULL DEFAULT 0;
ALTER TABLE Innbetalinglinje ALTER COLUMN Il_Belop SET NOT NULL;
ALTER TABLE Innbetalinglinje
  ADD CONSTRAINT Innbetalinglinje_KuFaIndex CHECK (Il_KuFaIndex IN (0, 1));

-- The accounts customers pay into ("Kasse" for cash, bank accounts by name or number).
CREATE TABLE InnbetalingKonto (
  Ibk_Konto citext PRIMARY KEY CHECK (length(Ibk_Konto) <= 30),
  Ibk_Kontonr citext
);

-- The bank's details of a line read from an OCR giro file.
CREATE TABLE InnbetalingLinjeOCR (
  Ilo_Il_Id integer PRIMARY KEY REFERENCES Innbetalinglinje ON DELETE CASCADE,
  Ilo_ForsendelseID citext CHECK (length(Ilo_ForsendelseID) <= 20),
  Ilo_OppdragsID citext CHECK (length(Ilo_OppdragsID) <= 20),
  Ilo_Oppdragskonto citext CHECK (length(Ilo_Oppdragskonto) <= 20),
  Ilo_TransID citext CHECK (length(Ilo_TransID) <= 20),
  Ilo_TransType citext CHECK (length(Ilo_TransType) <= 10),
  Ilo_OppgjorDato timestamp,
  Ilo_Zod citext CHECK (length(Ilo_Zod) <= 30),
  Ilo_BetalersKonto citext CHECK (length(Ilo_BetalersKonto) <= 20)
);

-- Every OCR transmission imported, by its sender and number: a file is imported once.
CREATE TABLE OcrForsendelse (
  Ocf_DataAvsender citext NOT NULL,
  Ocf_ForsendelsesNr citext NOT NULL,
  Ocf_Ib_Id integer NOT NULL,
  Ocf_Filnavn citext,
  Ocf_Antall integer NOT NULL,
  Ocf_Sum numeric NOT NULL,
  Ocf_Bruker citext NOT NULL DEFAULT dbo.GetCurrentUser(),
  Ocf_Tid timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (Ocf_DataAvsender, Ocf_ForsendelsesNr)
);

-- The customer ledger: one row per invoice, credit note (type 0) and payment (type 2). An
-- item is the rows whose Re_Kobling_Re_ID is the Re_ID of its own row.
CREATE TABLE Reskontro (
  Re_ID integer PRIMARY KEY,
  Re_Ku_ID integer NOT NULL,
  Re_Type smallint NOT NULL CHECK (Re_Type IN (0, 2)),
  Re_Dato timestamp NOT NULL,
  Re_Belop numeric NOT NULL,
  Re_Forfallsdato timestamp,
  Re_SisteRenteDato timestamp,
  Re_SistePurreDato timestamp,
  Re_Purrestatus smallint NOT NULL DEFAULT 0,
  Re_Tekst citext CHECK (length(Re_Tekst) <= 50),
  Re_Kobling_Re_ID integer NOT NULL,
  Re_Eier_Ik_Ku_ID integer,
  Re_InsDato timestamp NOT NULL DEFAULT localtimestamp,
  Re_InsBruker citext NOT NULL DEFAULT dbo.GetCurrentUser(),
  Re_UpdDato timestamp,
  Re_UpdBruker citext
);
CREATE INDEX Reskontro_Kobling ON Reskontro (Re_Kobling_Re_ID);
CREATE INDEX Reskontro_Ku_Dato ON Reskontro (Re_Ku_ID, Re_Dato);

-- A payment's ledger row takes its line's id, an invoice's the invoice number, and an item is
-- known by the number of its own row: the line ids start far above any invoice number so the
-- two never meet in one item.
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID) VALUES ('ib_id', 1), ('il_id', 1000000000)
ON CONFLICT (LI_Attributt) DO UPDATE SET LI_NesteLedigeID = greatest(LedigID.LI_NesteLedigeID, excluded.LI_NesteLedigeID);

-- The balance of the customer in the external general ledger; read by the ledger window.
ALTER TABLE Kunde ADD COLUMN IF NOT EXISTS Ku_EksternSaldo numeric;

-- The rows of a comma-separated list of whole numbers ("0,1,2").
CREATE FUNCTION dbo.acf_ListToColumn(p_Liste text) RETURNS TABLE (Verdi integer)
LANGUAGE sql IMMUTABLE AS $$
  SELECT btrim(t)::integer FROM unnest(string_to_array(coalesce(p_Liste, ''), ',')) t WHERE btrim(t) <> ''
$$;

-- The rows of one ledger item, dated at or before p_Dato (null: all).
CREATE FUNCTION dbo.ReskontroPrTransaksjon(p_Kobling integer, p_Dato timestamp)
RETURNS SETOF Reskontro
LANGUAGE sql STABLE AS $$
  SELECT r.* FROM Reskontro r
   WHERE r.Re_Kobling_Re_ID = p_Kobling AND (p_Dato IS NULL OR r.Re_Dato <= p_Dato)
$$;

-- An invoice or credit note enters the ledger when it gets its number: its own item, the sum
-- delivered with VAT of the order and the orders collected under it, due as the order is.
CREATE FUNCTION dbo.FakturaTilReskontro() RETURNS trigger
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Belop numeric;
BEGIN
  SELECT round(coalesce(sum(v.SumLevertInklMva), 0), 2) INTO v_Belop
    FROM vOrdresum v JOIN Ordre o ON o.Or_ID = v.vOl_Or_Id
   WHERE o.Or_ID = NEW.Or_ID OR o.Or_Or_Id = NEW.Or_ID;
  INSERT INTO Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Forfallsdato, Re_Tekst,
                         Re_Kobling_Re_ID, Re_Eier_Ik_Ku_ID)
  VALUES (NEW.Or_Fakturanummer, NEW.Or_Ku_ID, 0, coalesce(NEW.Or_Fakturadato, localtimestamp), v_Belop,
          NEW.Or_Forfallsdato, CASE WHEN v_Belop < 0 THEN 'Kreditnota ' ELSE 'Faktura ' END || NEW.Or_Fakturanummer,
          NEW.Or_Fakturanummer, NEW.Or_Eier_Ik_Ku_ID)
  ON CONFLICT (Re_ID) DO NOTHING;
  RETURN NEW;
END
$$;
CREATE TRIGGER Ordre_FakturaTilReskontro AFTER UPDATE OF Or_Fakturanummer ON Ordre
  FOR EACH ROW WHEN (OLD.Or_Fakturanummer IS NULL AND NEW.Or_Fakturanummer IS NOT NULL AND NEW.Or_Ku_ID IS NOT NULL)
  EXECUTE FUNCTION dbo.FakturaTilReskontro();

-- A batch that is journalled (status 3 and on) is no longer changed, nor are its lines; a
-- batch's status changes only through the functions.
CREATE FUNCTION dbo.InnbetalingVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
BEGIN
  IF dbo.SkrevetAvSystemet() THEN
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
  END IF;
  IF (TG_OP <> 'INSERT' AND OLD.Ib_Status > 2) OR (TG_OP = 'INSERT' AND NEW.Ib_Status NOT IN (0, 1)) THEN
    RAISE EXCEPTION 'Du kan ikke endre innbetalinger som er overført til regnskap.' USING ERRCODE = 'P0001';
  END IF;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER Innbetaling_Vakt BEFORE INSERT OR UPDATE OR DELETE ON Innbetaling
  FOR EACH ROW EXECUTE FUNCTION dbo.InnbetalingVakt();
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne) VALUES ('Innbetaling', 'UPDATE', 'Ib_Status');

-- A line waits for a journal posting of its batch that has begun (the batch row is shared
-- while the line changes) and is refused once its batch is journalled.
CREATE FUNCTION dbo.InnbetalinglinjeVakt() RETURNS trigger
LANGUAGE plpgsql SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  FOR v_Status IN
    SELECT b.Ib_Status FROM Innbetaling b
     WHERE b.Ib_Id IN (CASE WHEN TG_OP <> 'INSERT' THEN OLD.Il_Ib_Id END, CASE WHEN TG_OP <> 'DELETE' THEN NEW.Il_Ib_Id END)
       FOR SHARE
  LOOP
    IF v_Status > 2 THEN
      RAISE EXCEPTION 'Du kan ikke endre innbetalinger som er overført til regnskap.' USING ERRCODE = 'P0001';
    END IF;
  END LOOP;
  RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END
$$;
CREATE TRIGGER Innbetalinglinje_Vakt BEFORE INSERT OR UPDATE OR DELETE ON Innbetalinglinje
  FOR EACH ROW EXECUTE FUNCTION dbo.InnbetalinglinjeVakt();

-- The status button: a registered batch (1) becomes ready for the journal (2) and back.
-- p_Fra is the status the user saw; a batch changed since is refused.
CREATE FUNCTION dbo.SettInnbetalingStatus(p_Ib_Id integer, p_Fra integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT b.Ib_Status INTO v_Status FROM Innbetaling b WHERE b.Ib_Id = p_Ib_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Finner ikke bunt nr. %.', p_Ib_Id USING ERRCODE = 'P0001';
  ELSIF v_Status > 2 THEN
    RAISE EXCEPTION 'Denne bunten er bokført, og kan ikke endres.' USING ERRCODE = 'P0001';
  ELSIF v_Status IS DISTINCT FROM p_Fra OR v_Status NOT IN (1, 2) THEN
    RAISE EXCEPTION 'Bunt nr. % er endret av en annen bruker. Hent den frem på nytt.', p_Ib_Id USING ERRCODE = 'P0001';
  END IF;
  UPDATE Innbetaling SET Ib_Status = 3 - v_Status WHERE Ib_Id = p_Ib_Id RETURNING Ib_Status INTO v_Status;
  RETURN v_Status;
END
$$;

-- The batches of status 2 (with p_Tidligere also those journalled before) that a journal
-- selection takes: a batch-number interval, or else the account, the day and the user code,
-- each only when given.
CREATE FUNCTION dbo.InnbetalingsjournalBunter(p_Fra integer, p_Til integer, p_Tidligere boolean, p_Dato timestamp,
                                              p_Konto citext, p_An_Id citext)
RETURNS TABLE (Ib_Id integer)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT b.Ib_Id FROM Innbetaling b
   WHERE CASE WHEN p_Fra IS NOT NULL OR p_Til IS NOT NULL
              THEN b.Ib_Id BETWEEN p_Fra AND p_Til
                   AND (b.Ib_Status = 2 OR (coalesce(p_Tidligere, false) AND b.Ib_Status > 2))
              ELSE b.Ib_Status = 2
                   AND (p_Konto IS NULL OR b.Ib_Ibk_Konto = p_Konto)
                   AND (p_Dato IS NULL OR b.Ib_Dato BETWEEN date_trunc('day', p_Dato)
                                                        AND date_trunc('day', p_Dato) + interval '86399 seconds')
                   AND (p_An_Id IS NULL OR b.Ib_An_Id = p_An_Id) END
$$;

-- Posts the confirmed payment journal: every line of the selected batches of status 2 becomes
-- a ledger row and the batches get status 3. The batches are locked first, so a second
-- session posting the same selection waits and then finds them posted. Returns the number
-- of batches posted.
CREATE FUNCTION dbo.PosterInnbetalingsjournal(p_Fra integer, p_Til integer, p_Dato timestamp, p_Konto citext,
                                              p_An_Id citext)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bunter integer[];
  v_Feil record;
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT coalesce(array_agg(x.Ib_Id ORDER BY x.Ib_Id), '{}') INTO v_Bunter
    FROM (SELECT b.Ib_Id FROM Innbetaling b
           WHERE b.Ib_Id IN (SELECT j.Ib_Id FROM dbo.InnbetalingsjournalBunter(p_Fra, p_Til, false, p_Dato, p_Konto, p_An_Id) j)
           ORDER BY b.Ib_Id FOR UPDATE) x;
  -- Locked rows are read again as they are now: only those still ready are posted.
  SELECT coalesce(array_agg(b.Ib_Id), '{}') INTO v_Bunter FROM Innbetaling b
   WHERE b.Ib_Id = ANY(v_Bunter) AND b.Ib_Status = 2;
  SELECT l.Il_Id, l.Il_Ib_Id, l.Il_KuFa_Id, l.Il_KuFaIndex INTO v_Feil
    FROM Innbetalinglinje l
   WHERE l.Il_Ib_Id = ANY(v_Bunter)
     AND (l.Il_KuFaIndex IS NULL OR l.Il_KuFa_Id IS NULL
          OR (l.Il_KuFaIndex = 1 AND NOT EXISTS (SELECT 1 FROM Reskontro r WHERE r.Re_ID = l.Il_KuFa_Id AND r.Re_Type = 0))
          OR (l.Il_KuFaIndex = 0 AND NOT EXISTS (SELECT 1 FROM Kunde k WHERE k.Ku_ID = l.Il_KuFa_Id)))
   ORDER BY l.Il_Ib_Id, l.Il_Id LIMIT 1;
  IF FOUND THEN
    RAISE EXCEPTION 'Bunt nr. %: linjen mot % % finnes ikke i reskontro.', v_Feil.Il_Ib_Id,
      CASE WHEN v_Feil.Il_KuFaIndex = 0 THEN 'kunde' ELSE 'faktura' END, coalesce(v_Feil.Il_KuFa_Id::text, '(tom)')
      USING ERRCODE = 'P0001';
  END IF;
  INSERT INTO Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Forfallsdato, Re_Purrestatus, Re_Tekst,
                         Re_Kobling_Re_ID, Re_Eier_Ik_Ku_ID)
  SELECT l.Il_Id,
         CASE WHEN l.Il_KuFaIndex = 0 THEN l.Il_KuFa_Id
              ELSE (SELECT min(r.Re_Ku_ID) FROM Reskontro r WHERE r.Re_ID = l.Il_KuFa_Id) END,
         2, coalesce(l.Il_Dato, b.Ib_Dato),
         -(l.Il_Belop + coalesce(l.Il_Kontantrabatt, 0)
           + CASE WHEN l.Il_AvskrivDifferanse = 1
                  THEN coalesce(l.Il_Restbelop, 0) - l.Il_Belop - coalesce(l.Il_Kontantrabatt, 0) ELSE 0 END),
         coalesce(l.Il_Dato, b.Ib_Dato), 0, l.Il_Navn,
         CASE WHEN l.Il_KuFaIndex = 0 THEN l.Il_Id ELSE l.Il_KuFa_Id END,
         b.Ib_Eier_Ik_Ku_ID
    FROM Innbetalinglinje l JOIN Innbetaling b ON b.Ib_Id = l.Il_Ib_Id
   WHERE b.Ib_Id = ANY(v_Bunter);
  UPDATE Innbetaling SET Ib_Status = 3 WHERE Ib_Id = ANY(v_Bunter);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Imports the payments of one OCR transmission into a batch, all or nothing: the batch must be
-- saved and open, the transmission not imported before. p_Linjer holds one object per line
-- with the line's values as the line rules filled them and the bank's details. Returns the
-- new line ids in order.
CREATE FUNCTION dbo.ImporterOcrInnbetalinger(p_Ib_Id integer, p_Avsender citext, p_ForsendelsesNr citext,
                                             p_Filnavn citext, p_Linjer jsonb)
RETURNS integer[]
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Status integer;
  v_Bunt integer;
  v_Linje jsonb;
  v_Il_Id integer;
  v_Ider integer[] := '{}';
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT b.Ib_Status INTO v_Status FROM Innbetaling b WHERE b.Ib_Id = p_Ib_Id FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Du må lagre bunten før du importerer innbetalinger.' USING ERRCODE = 'P0001';
  ELSIF v_Status > 2 THEN
    RAISE EXCEPTION 'Du kan ikke endre innbetalinger som er overført til regnskap.' USING ERRCODE = 'P0001';
  END IF;
  SELECT f.Ocf_Ib_Id INTO v_Bunt FROM OcrForsendelse f
   WHERE f.Ocf_DataAvsender = coalesce(p_Avsender, '') AND f.Ocf_ForsendelsesNr = p_ForsendelsesNr FOR UPDATE;
  IF FOUND THEN
    RAISE EXCEPTION 'Forsendelse nr. % er allerede importert i bunt nr. %.', btrim(p_ForsendelsesNr), v_Bunt
      USING ERRCODE = 'P0001';
  END IF;
  INSERT INTO OcrForsendelse (Ocf_DataAvsender, Ocf_ForsendelsesNr, Ocf_Ib_Id, Ocf_Filnavn, Ocf_Antall, Ocf_Sum)
  VALUES (coalesce(p_Avsender, ''), p_ForsendelsesNr, p_Ib_Id, p_Filnavn, jsonb_array_length(p_Linjer),
          coalesce((SELECT sum((e->>'belop')::numeric) FROM jsonb_array_elements(p_Linjer) e), 0));
  FOR v_Linje IN SELECT e FROM jsonb_array_elements(p_Linjer) e LOOP
    v_Il_Id := GetID('il_id');
    INSERT INTO Innbetalinglinje (Il_Id, Il_Ib_Id, Il_KuFaIndex, Il_KuFa_Id, Il_Navn, Il_Belop, Il_Dato, Il_Restbelop,
                                  Il_Kontantrabatt, Il_Gebyr, Il_AvskrivDifferanse, Il_Status)
    VALUES (v_Il_Id, p_Ib_Id, 1, (v_Linje->>'fakturanr')::integer, left(v_Linje->>'navn', 50),
            (v_Linje->>'belop')::numeric, (v_Linje->>'dato')::timestamp, (v_Linje->>'restbelop')::numeric,
            (v_Linje->>'kontantrabatt')::numeric, (v_Linje->>'gebyr')::numeric,
            coalesce((v_Linje->>'avskriv')::smallint, 0), 0);
    INSERT INTO InnbetalingLinjeOCR (Ilo_Il_Id, Ilo_ForsendelseID, Ilo_OppdragsID, Ilo_Oppdragskonto, Ilo_TransID,
                                     Ilo_TransType, Ilo_OppgjorDato, Ilo_Zod, Ilo_BetalersKonto)
    VALUES (v_Il_Id, p_ForsendelsesNr, v_Linje->>'oppdragsnr', v_Linje->>'oppdragskonto', v_Linje->>'transnr',
            left(v_Linje->>'transtype', 10), (v_Linje->>'oppgjorsdato')::timestamp, v_Linje->>'zod',
            v_Linje->>'betalerskonto');
    v_Ider := v_Ider || v_Il_Id;
  END LOOP;
  RETURN v_Ider;
END
$$;

-- The due date of an invoice or credit note, at the day's last second, and of its order; not
-- before the ledger row's own date. Returns whether a row changed.
CREATE FUNCTION dbo.EndreReskontroForfall(p_Re_Id integer, p_Dato timestamp) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Dato timestamp := date_trunc('day', p_Dato) + interval '86399 seconds';
  v_ReDato timestamp;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT r.Re_Dato INTO v_ReDato FROM Reskontro r WHERE r.Re_ID = p_Re_Id AND r.Re_Type = 0 FOR UPDATE;
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  IF p_Dato IS NULL OR v_Dato < date_trunc('day', v_ReDato) THEN
    RAISE EXCEPTION 'Ny forfallsdato kan ikke være før bilagsdatoen %.', to_char(v_ReDato, 'DD.MM.YYYY')
      USING ERRCODE = 'P0001';
  END IF;
  UPDATE Reskontro SET Re_Forfallsdato = v_Dato, Re_UpdDato = localtimestamp, Re_UpdBruker = dbo.GetCurrentUser()
   WHERE Re_ID = p_Re_Id;
  UPDATE Ordre SET Or_Forfallsdato = v_Dato WHERE Or_Fakturanummer = p_Re_Id;
  RETURN true;
END
$$;

-- The owner department of a ledger row and of the order it invoices.
CREATE FUNCTION dbo.EndreReskontroEier(p_Re_Id integer, p_Ik_Ku_Id integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT EXISTS (SELECT 1 FROM Internkunde i WHERE i.Ik_Ku_ID = p_Ik_Ku_Id) THEN
    RAISE EXCEPTION 'Ukjent avdeling %.', p_Ik_Ku_Id USING ERRCODE = 'P0001';
  END IF;
  UPDATE Reskontro SET Re_Eier_Ik_Ku_ID = p_Ik_Ku_Id, Re_UpdDato = localtimestamp, Re_UpdBruker = dbo.GetCurrentUser()
   WHERE Re_ID = p_Re_Id;
  IF NOT FOUND THEN
    RETURN false;
  END IF;
  UPDATE Ordre SET Or_Eier_Ik_Ku_ID = p_Ik_Ku_Id WHERE Or_Fakturanummer = p_Re_Id;
  RETURN true;
END
$$;

-- Links a ledger row to an item of the same customer (p_Kobling null: its own item).
CREATE FUNCTION dbo.KobleReskontro(p_Re_Id integer, p_Kobling integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ku integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT r.Re_Ku_ID INTO v_Ku FROM Reskontro r WHERE r.Re_ID = p_Re_Id FOR UPDATE;
  IF NOT FOUND OR (p_Kobling IS NOT NULL AND NOT EXISTS (
        SELECT 1 FROM Reskontro m WHERE m.Re_ID = p_Kobling AND m.Re_Ku_ID = v_Ku)) THEN
    RAISE EXCEPTION 'Det er ikke lov å koble bilag % mot bilag %', p_Re_Id, coalesce(p_Kobling, p_Re_Id)
      USING ERRCODE = 'P0001';
  END IF;
  UPDATE Reskontro SET Re_Kobling_Re_ID = coalesce(p_Kobling, p_Re_Id), Re_UpdDato = localtimestamp,
                       Re_UpdBruker = dbo.GetCurrentUser()
   WHERE Re_ID = p_Re_Id;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, p
  FROM (VALUES ('InnbetalingKonto', '{SELECT,INSERT,UPDATE,DELETE}'::text[]),
               ('InnbetalingLinjeOCR', '{SELECT}'),
               ('OcrForsendelse', '{SELECT}'),
               ('Reskontro', '{SELECT}'),
               ('acf_ListToColumn(text)', '{EXECUTE}'),
               ('ReskontroPrTransaksjon(integer,timestamp without time zone)', '{EXECUTE}'),
               ('SettInnbetalingStatus(integer,integer)', '{EXECUTE}'),
               ('InnbetalingsjournalBunter(integer,integer,boolean,timestamp without time zone,citext,citext)', '{EXECUTE}'),
               ('PosterInnbetalingsjournal(integer,integer,timestamp without time zone,citext,citext)', '{EXECUTE}'),
               ('ImporterOcrInnbetalinger(integer,citext,citext,citext,jsonb)', '{EXECUTE}'),
               ('EndreReskontroForfall(integer,timestamp without time zone)', '{EXECUTE}'),
               ('EndreReskontroEier(integer,integer)', '{EXECUTE}'),
               ('KobleReskontro(integer,integer)', '{EXECUTE}')) v(o, p),
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r
ON CONFLICT DO NOTHING;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('FakturaTilReskontro()', 'r_OstrelAdministrator', '{}'),
  ('InnbetalingVakt()', 'r_OstrelAdministrator', '{}'),
  ('InnbetalinglinjeVakt()', 'r_OstrelAdministrator', '{}')
ON CONFLICT DO NOTHING;

-- A department's number moves with the department into its payment batches and ledger rows.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('innbetaling', 'ib_eier_ik_ku_id', 'avdeling', 'innbetalinger'),
  ('reskontro', 're_eier_ik_ku_id', 'avdeling', 'reskontroposter');
