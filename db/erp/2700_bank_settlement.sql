-- Bank settlement: the staged records of the card and bank settlement files, the record of
-- every file imported (a file is never staged twice), the one shared batch that clearing,
-- staging and posting lock, the bank's posting accounts, the department of a merchant id,
-- the summary, and the posting of the staged rows into the bank vouchers (Bilagshode2,
-- Bilagslinje2) with their marking as sent or their deletion after the transfer.

-- The batch: one row. Bob_Bruker is the user whose batch is open (null: none is open); a
-- second user's import is refused until that batch has been transferred.
CREATE TABLE BankoppgjorBunt (
  Bob_ID integer PRIMARY KEY CHECK (Bob_ID = 1),
  Bob_Bruker citext,
  Bob_Startet timestamp
);
INSERT INTO BankoppgjorBunt (Bob_ID) VALUES (1);

-- Every settlement file staged, recorded in the transaction of its rows.
CREATE TABLE BankoppgjorFil (
  Bof_ID integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Bof_Filnavn citext NOT NULL,
  Bof_Sha256 text NOT NULL CHECK (Bof_Sha256 ~ '^[0-9a-f]{64}$'),
  Bof_Storrelse bigint NOT NULL CHECK (Bof_Storrelse >= 0),
  Bof_Bruker citext NOT NULL,
  Bof_Tid timestamp NOT NULL DEFAULT localtimestamp,
  CONSTRAINT BankoppgjorFil_Sha256 UNIQUE (Bof_Sha256)
);

CREATE TABLE BankoppgjorLinje (
  Bol_ID bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Bol_Bof_ID integer NOT NULL REFERENCES BankoppgjorFil,
  Bol_OppgjorDato timestamp,
  Bol_BrukerstedsNr integer,
  Bol_BrukerstedsID citext CHECK (char_length(Bol_BrukerstedsID) <= 25),
  Bol_BrukerstedsRef2 citext,
  Bol_Dato timestamp,
  Bol_Valuta citext,
  Bol_Brutto numeric NOT NULL DEFAULT 0,
  Bol_Netto numeric NOT NULL DEFAULT 0,
  Bol_Avgift numeric NOT NULL DEFAULT 0,
  Bol_Avgift2 numeric NOT NULL DEFAULT 0,
  Bol_Avgift3 numeric NOT NULL DEFAULT 0,
  Bol_Brand integer NOT NULL DEFAULT 0 CHECK (Bol_Brand BETWEEN 0 AND 14),
  Bol_Konto integer NOT NULL DEFAULT 0,
  Bol_BuntRef citext,
  Bol_Oppgjorref citext,
  Bol_TransaksjonRef1 citext,
  Bol_TransaksjonRef2 citext,
  Bol_Kortnummer citext,
  Bol_Microreferanse citext,
  Bol_Autorisasjonsnr citext,
  Bol_LinjeType integer NOT NULL DEFAULT 0,
  -- The voucher the row was posted in; null until LagBankKontering has posted it.
  Bol_Bih_ID integer
);
CREATE INDEX BankoppgjorLinje_Upostert ON BankoppgjorLinje (Bol_ID) WHERE Bol_Bih_ID IS NULL;

-- The bank settlement's vouchers, kept apart from the tills' voucher tables, of their shape.
CREATE TABLE Bilagshode2 (LIKE Bilagshode INCLUDING ALL);
CREATE TABLE Bilagslinje2 (LIKE Bilagslinje INCLUDING ALL);
ALTER TABLE Bilagslinje2 ADD FOREIGN KEY (Bil_Bih_ID) REFERENCES Bilagshode2 ON DELETE CASCADE;
-- A department's bank vouchers follow its new number, as its till vouchers do.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('bilagslinje2', 'bil_ik_ku_id', 'avdeling', 'bankbilag');
-- The order a line stems from, which the Visma Global batch writer reads (none here).
ALTER TABLE Bilagslinje2 ADD COLUMN IF NOT EXISTS Bil_OrdreNr integer;
INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT a, 1 FROM unnest(ARRAY['Bankoppgjor_Bilagsnummer', 'UniMicro_Buntnummer']) a
 WHERE NOT EXISTS (SELECT 1 FROM LedigID l WHERE l.LI_Attributt = a);

-- The bank's posting accounts stand on the sales row of the tills' posting rules (the row
-- without a payment form).
ALTER TABLE PosKontering
  ADD COLUMN Pos_Kon_Mastercard integer,
  ADD COLUMN Pos_Kon_Visa integer,
  ADD COLUMN Pos_Kon_Bank integer,
  ADD COLUMN Pos_Kon_Gebyr integer,
  ADD COLUMN Pos_Kon_Commerce integer,
  ADD COLUMN Pos_Kon_InterimFeil_Konto integer;

-- The payment intermediary (Betalingsformidler) of a brand.
CREATE FUNCTION dbo.BankBrandFormidler(p_Brand integer) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE WHEN p_Brand IN (2, 3, 4) THEN 1 WHEN p_Brand = 7 THEN 2 WHEN p_Brand = 8 THEN 3
              WHEN p_Brand IN (6, 9) THEN 4 ELSE -1 END
$$;

-- The department map of the staged rows: for each intermediary of a brand that occurs and
-- each merchant id, the department registered for it (the smallest when several are), and
-- for the settlement lines without a brand the main department under intermediary -1. The
-- summary and the posting read the departments through it, so both agree on every row.
CREATE FUNCTION dbo.BankoppgjorAvdelingKart()
RETURNS TABLE (B_Ik_Ku_Id integer, BfmID integer, BrukerstedsID citext)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  WITH brukt AS (
    SELECT DISTINCT dbo.BankBrandFormidler(l.Bol_Brand) AS Bfm FROM BankoppgjorLinje l
  ), kart AS (
    SELECT DISTINCT ON (b.Bfi_Bfm_ID, b.Bfi_BrukerstedsID) b.Bfi_Ik_Ku_ID, b.Bfi_Bfm_ID, b.Bfi_BrukerstedsID
      FROM BetalingsformidlerInternkunde b JOIN brukt ON brukt.Bfm = b.Bfi_Bfm_ID
     WHERE b.Bfi_BrukerstedsID IS NOT NULL
     ORDER BY b.Bfi_Bfm_ID, b.Bfi_BrukerstedsID, b.Bfi_Ik_Ku_ID
  ), hoved AS (
    SELECT i.In_Hoved_Ik_Ku_ID AS Avd FROM Innstillinger i WHERE i.In_Hoved_Ik_Ku_ID IS NOT NULL LIMIT 1
  )
  SELECT k.Bfi_Ik_Ku_ID, k.Bfi_Bfm_ID, k.Bfi_BrukerstedsID FROM kart k
  UNION ALL
  SELECT * FROM (
    SELECT h.Avd, -1, b.Bfi_BrukerstedsID
      FROM hoved h
      JOIN BetalingsformidlerInternkunde b ON b.Bfi_Ik_Ku_ID = h.Avd
      JOIN BankoppgjorLinje l ON l.Bol_Brand = 0 AND l.Bol_LinjeType = 2 AND l.Bol_BrukerstedsID = b.Bfi_BrukerstedsID
     ORDER BY l.Bol_ID
     LIMIT 1) t
$$;

-- The staged rows with the department each belongs to: the department the map gives for its
-- merchant id and its brand's intermediary, else the main department.
CREATE FUNCTION dbo.BankoppgjorLinjerMedAvdeling()
RETURNS TABLE (Bol_ID bigint, AvdID integer, Dato date, Brand integer, LinjeType integer, Valuta citext,
               Brutto numeric, Netto numeric, Gebyr numeric, Bih_ID integer)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  WITH kart AS (SELECT * FROM dbo.BankoppgjorAvdelingKart()),
       hoved AS (SELECT i.In_Hoved_Ik_Ku_ID AS Avd FROM Innstillinger i LIMIT 1)
  SELECT l.Bol_ID,
         coalesce((SELECT min(k.B_Ik_Ku_Id) FROM kart k
                    WHERE k.BrukerstedsID = l.Bol_BrukerstedsID
                      AND k.BfmID = dbo.BankBrandFormidler(l.Bol_Brand)), (SELECT h.Avd FROM hoved h)),
         l.Bol_Dato::date, l.Bol_Brand, l.Bol_LinjeType, l.Bol_Valuta,
         l.Bol_Brutto * coalesce(v.Vu_Kurs / nullif(v.Vu_Forhold, 0), 1)
           * CASE WHEN l.Bol_Brand = 9 AND l.Bol_LinjeType = 10 THEN -1 ELSE 1 END,
         l.Bol_Netto * coalesce(v.Vu_Kurs / nullif(v.Vu_Forhold, 0), 1),
         l.Bol_Avgift,
         l.Bol_Bih_ID
    FROM BankoppgjorLinje l
    LEFT JOIN Valuta v ON v.Vu_ID = l.Bol_Valuta
   WHERE (l.Bol_LinjeType IN (1, 2, 4) AND l.Bol_Brand <> 1)
      OR (l.Bol_LinjeType = 6 AND l.Bol_Brand = 4)
      OR (l.Bol_LinjeType IN (0, 2, 4) AND l.Bol_Brand <> 4)
      OR (l.Bol_LinjeType = 6 AND l.Bol_Brand IN (6, 7))
      OR l.Bol_Brand = 9
$$;

-- The account of a summary group: by brand and line type from the bank's posting accounts
-- and the card issuers' accounts; null where the rules give none.
CREATE FUNCTION dbo.BankoppgjorKonto(p_Brand integer, p_LinjeType integer, p_Avd integer)
RETURNS integer
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  WITH k AS (SELECT * FROM PosKontering WHERE Pos_Kon_Pos_Bf_Id IS NULL LIMIT 1),
       i AS (SELECT In_Postordre_Ik_Ku_ID AS Web FROM Innstillinger LIMIT 1)
  SELECT CASE
    WHEN p_Brand = 0 THEN (SELECT Pos_Kon_Bank FROM k)
    WHEN p_Brand = 1 THEN (SELECT Pos_Kon_Gebyr FROM k)
    WHEN p_Brand IN (2, 3) THEN
      CASE WHEN p_Avd = (SELECT Web FROM i) AND (SELECT Pos_Kon_Commerce FROM k) IS NOT NULL
           THEN (SELECT Pos_Kon_Commerce FROM k)
           WHEN p_Brand = 2 THEN (SELECT Pos_Kon_Mastercard FROM k)
           ELSE (SELECT Pos_Kon_Visa FROM k) END
    WHEN p_Brand = 4 THEN
      coalesce((SELECT CASE WHEN p_LinjeType = 6 THEN Pos_Kon_Commerce ELSE Pos_Kon_Bank END FROM k),
               (SELECT Pos_Kon_InterimFeil_Konto FROM k))
    WHEN p_Brand = 6 THEN (SELECT min(Pos_Ko_Konto) FROM PosKortutsteder WHERE Pos_Ko_Navn = 'Universal Presentkort')
    WHEN p_Brand = 7 THEN
      CASE WHEN p_LinjeType = 4 THEN (SELECT min(Pos_Ko_Konto) FROM PosKortutsteder WHERE Pos_Ko_Navn = 'Diners')
           ELSE coalesce((SELECT Pos_Kon_Bank FROM k), (SELECT Pos_Kon_InterimFeil_Konto FROM k)) END
    WHEN p_Brand = 8 THEN (SELECT min(Pos_Ko_Konto) FROM PosKortutsteder WHERE Pos_Ko_Navn = 'Amex')
    WHEN p_Brand = 9 THEN
      CASE WHEN p_LinjeType = 9 THEN (SELECT Pos_Kon_Bank FROM k)
           WHEN p_LinjeType = 10 THEN (SELECT min(Pos_Ko_Konto) FROM PosKortutsteder WHERE Pos_Ko_Navn ILIKE 'Nets%')
      END
  END
$$;

CREATE FUNCTION dbo.BankLinjeTypeTekst(p_LinjeType integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT (ARRAY['ukjent', 'Bunt', 'Oppgjør', 'Oppgjør sum', 'Transaksjon', 'Regulering', 'Bunt total', 'Arvato',
                'Arvato betaling', 'Varekjøp', 'Avregning'])[p_LinjeType + 1]
$$;
CREATE FUNCTION dbo.BankBrandTekst(p_Brand integer) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE p_Brand WHEN 0 THEN 'Tot. alle Avd.' WHEN 2 THEN 'MC' WHEN 3 THEN 'VISA' WHEN 4 THEN 'Netthandel'
                      WHEN 5 THEN 'CUP' WHEN 6 THEN 'Universalgavekort' WHEN 7 THEN 'Diners' WHEN 8 THEN 'Amex'
                      WHEN 9 THEN 'Nets gavekort' ELSE 'Ukjent' END
$$;

-- The summary of the staged batch, grouped by date, department, line type and brand.
CREATE FUNCTION dbo.BankoppgjorOversikt()
RETURNS TABLE (Dato date, AvdID integer, Navn text, Linjetype text, Tekst text, Konto integer,
               Brutto numeric, Netto numeric, Gebyr numeric, Brand integer, LinjeTypeNr integer)
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT g.Dato, g.AvdID,
         CASE WHEN g.LinjeType = 2 THEN 'Total'
              ELSE coalesce((SELECT min(ku.Ku_Adresse1)::text FROM Kunde ku WHERE ku.Ku_ID = g.AvdID), 'ukjent') END,
         coalesce(dbo.BankLinjeTypeTekst(g.LinjeType), 'Ukjent'),
         dbo.BankBrandTekst(g.Brand),
         dbo.BankoppgjorKonto(g.Brand, g.LinjeType, g.AvdID),
         g.Brutto, g.Netto, g.Gebyr, g.Brand, g.LinjeType
    FROM (SELECT l.Dato, l.AvdID, l.LinjeType, l.Brand, sum(l.Brutto) AS Brutto, sum(l.Netto) AS Netto,
                 sum(l.Gebyr) AS Gebyr
            FROM dbo.BankoppgjorLinjerMedAvdeling() l
           GROUP BY l.Dato, l.AvdID, l.LinjeType, l.Brand) g
    LEFT JOIN Internkunde ik ON ik.Ik_Ku_ID = g.AvdID
   ORDER BY g.AvdID, g.Dato, g.Brand, g.LinjeType, coalesce(ik.Ik_Sortering, 999)
$$;

-- Who holds the open batch (null: none), for the window's status.
CREATE FUNCTION dbo.BankoppgjorBruker() RETURNS citext
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT Bob_Bruker FROM BankoppgjorBunt WHERE Bob_ID = 1
$$;

-- Locks the batch for the calling user: refuses when another user's batch is open. p_Ny
-- empties the staging table and starts a new batch of the caller's.
CREATE FUNCTION dbo.BankoppgjorLaasBunt(p_Ny boolean) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bruker citext;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT Bob_Bruker INTO v_Bruker FROM BankoppgjorBunt WHERE Bob_ID = 1 FOR UPDATE;
  IF v_Bruker IS NOT NULL AND v_Bruker <> dbo.GetCurrentUser() THEN
    RAISE EXCEPTION 'Bankoppgjøret er i bruk av %. Det kan importeres på nytt når % har overført det til regnskap.',
      v_Bruker, v_Bruker;
  END IF;
  IF p_Ny OR v_Bruker IS NULL THEN
    DELETE FROM BankoppgjorLinje;
    UPDATE BankoppgjorBunt SET Bob_Bruker = dbo.GetCurrentUser(), Bob_Startet = localtimestamp WHERE Bob_ID = 1;
  END IF;
END
$$;

-- Locks the caller's open batch; refuses when none is open or it is another user's.
CREATE FUNCTION dbo.BankoppgjorKrevEgenBunt() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bruker citext;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT Bob_Bruker INTO v_Bruker FROM BankoppgjorBunt WHERE Bob_ID = 1 FOR UPDATE;
  IF v_Bruker IS NULL THEN
    RAISE EXCEPTION 'Det er ikke noe åpent bankoppgjør. Importer filene på nytt.';
  ELSIF v_Bruker <> dbo.GetCurrentUser() THEN
    RAISE EXCEPTION 'Bankoppgjøret er i bruk av %. Det kan bare overføres av %.', v_Bruker, v_Bruker;
  END IF;
END
$$;

-- Empties the staging table and starts the caller's batch.
CREATE FUNCTION dbo.BankoppgjorNyBunt() RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT dbo.BankoppgjorLaasBunt(true)
$$;

-- Stages one file: its record (name, SHA-256 of its bytes, size, user, time) and its rows
-- (a JSON array of objects named by the columns), in the caller's transaction. The same
-- file's bytes are refused a second time. Returns the number of rows staged.
CREATE FUNCTION dbo.BankoppgjorLagreFil(p_Filnavn text, p_Sha256 text, p_Storrelse bigint, p_Rader json)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bof integer;
  v_Antall integer;
  f record;
BEGIN
  PERFORM dbo.BankoppgjorLaasBunt(false);
  SELECT b.Bof_Filnavn, b.Bof_Bruker, b.Bof_Tid INTO f FROM BankoppgjorFil b WHERE b.Bof_Sha256 = lower(p_Sha256);
  IF FOUND THEN
    RAISE EXCEPTION 'Filen er allerede importert (som % av % %).', f.Bof_Filnavn, f.Bof_Bruker,
      to_char(f.Bof_Tid, 'DD.MM.YYYY HH24:MI');
  END IF;
  IF p_Rader IS NULL OR json_typeof(p_Rader) <> 'array' THEN
    RAISE EXCEPTION 'Filen % gav ingen linjer å lagre.', p_Filnavn;
  END IF;
  INSERT INTO BankoppgjorFil (Bof_Filnavn, Bof_Sha256, Bof_Storrelse, Bof_Bruker)
  VALUES (p_Filnavn, lower(p_Sha256), p_Storrelse, dbo.GetCurrentUser())
  RETURNING Bof_ID INTO v_Bof;
  INSERT INTO BankoppgjorLinje (Bol_Bof_ID, Bol_OppgjorDato, Bol_BrukerstedsNr, Bol_BrukerstedsID, Bol_BrukerstedsRef2,
                                Bol_Dato, Bol_Valuta, Bol_Brutto, Bol_Netto, Bol_Avgift, Bol_Avgift2, Bol_Avgift3,
                                Bol_Brand, Bol_Konto, Bol_BuntRef, Bol_Oppgjorref, Bol_TransaksjonRef1,
                                Bol_TransaksjonRef2, Bol_Kortnummer, Bol_Microreferanse, Bol_Autorisasjonsnr,
                                Bol_LinjeType)
  SELECT v_Bof, r.od, r.nr, coalesce(r.id, trim(r.nr::text)), r.ref2, r.d, r.vu,
         coalesce(r.b, 0), coalesce(r.n, 0), coalesce(r.a, 0), coalesce(r.a2, 0), coalesce(r.a3, 0),
         coalesce(r.br, 0), coalesce(r.k, 0), r.bunt, r.opp, r.t1, r.t2, r.kort, r.mic, r.aut, coalesce(r.lt, 0)
    FROM json_to_recordset(p_Rader) AS r(od timestamp, nr integer, id text, ref2 text, d timestamp, vu text,
                                           b numeric, n numeric, a numeric, a2 numeric, a3 numeric, br integer,
                                           k integer, bunt text, opp text, t1 text, t2 text, kort text, mic text,
                                           aut text, lt integer);
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Posts the caller's staged rows that are not yet posted, exactly as the summary groups
-- them: a voucher (head status 0) per department and date; per group of line type and brand
-- the gross credited on the group's account (the interim account when the rules give none),
-- the fee debited on the fee account, the net debited on the bank account and what gross,
-- fee and net leave over on the interim account, so every voucher balances. Each staged row
-- is posted once: it keeps the voucher it went into. Returns the number of vouchers made.
CREATE FUNCTION dbo.LagBankKontering() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bruker citext;
  v_Bih integer;
  v_Nr integer;
  v_Antall integer := 0;
  v_Bank integer;
  v_Gebyr integer;
  v_Interim integer;
  h record;
  s record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT Bob_Bruker INTO v_Bruker FROM BankoppgjorBunt WHERE Bob_ID = 1 FOR UPDATE;
  IF v_Bruker IS NULL THEN
    RETURN 0;
  END IF;
  IF v_Bruker <> dbo.GetCurrentUser() THEN
    RAISE EXCEPTION 'Bankoppgjøret er i bruk av %. Det kan bare overføres av %.', v_Bruker, v_Bruker;
  END IF;
  SELECT k.Pos_Kon_Bank, k.Pos_Kon_Gebyr, k.Pos_Kon_InterimFeil_Konto INTO v_Bank, v_Gebyr, v_Interim
    FROM PosKontering k WHERE k.Pos_Kon_Pos_Bf_Id IS NULL LIMIT 1;
  CREATE TEMP TABLE IF NOT EXISTS tmpBankPostering (Bol_ID bigint, AvdID integer, Dato date, Brand integer,
                                                    LinjeType integer, Brutto numeric, Netto numeric, Gebyr numeric)
    ON COMMIT DROP;
  TRUNCATE tmpBankPostering;
  INSERT INTO tmpBankPostering
  SELECT l.Bol_ID, l.AvdID, l.Dato, l.Brand, l.LinjeType, l.Brutto, l.Netto, l.Gebyr
    FROM dbo.BankoppgjorLinjerMedAvdeling() l WHERE l.Bih_ID IS NULL;
  IF EXISTS (SELECT 1 FROM tmpBankPostering t WHERE t.AvdID IS NULL OR t.Dato IS NULL) THEN
    RAISE EXCEPTION 'Bankoppgjøret har linjer uten avdeling eller dato. Sett hovedavdeling i innstillingene og importer filene på nytt.';
  END IF;
  IF EXISTS (SELECT 1 FROM tmpBankPostering) AND (v_Bank IS NULL OR v_Gebyr IS NULL OR v_Interim IS NULL) THEN
    RAISE EXCEPTION 'Kontoene for bank, gebyr og feilkonto må være satt før bankoppgjøret kan overføres.';
  END IF;
  FOR h IN SELECT t.AvdID, t.Dato, ik.Ik_Avdelingsnummer
             FROM tmpBankPostering t LEFT JOIN Internkunde ik ON ik.Ik_Ku_ID = t.AvdID
            GROUP BY t.AvdID, t.Dato, ik.Ik_Avdelingsnummer ORDER BY t.AvdID, t.Dato LOOP
    v_Bih := GetID('Bih_ID');
    v_Nr := GetID('Bankoppgjor_Bilagsnummer');
    INSERT INTO Bilagshode2 (Bih_ID, Bih_Posteringsdato) VALUES (v_Bih, h.Dato);
    FOR s IN
      WITH grp AS (
        SELECT t.Brand, t.LinjeType, sum(t.Brutto) AS Brutto, sum(t.Netto) AS Netto, sum(t.Gebyr) AS Gebyr
          FROM tmpBankPostering t WHERE t.AvdID = h.AvdID AND t.Dato = h.Dato
         GROUP BY t.Brand, t.LinjeType
      ), side AS (
        SELECT coalesce(dbo.BankoppgjorKonto(g.Brand, g.LinjeType, h.AvdID), v_Interim) AS Konto,
               dbo.BankBrandTekst(g.Brand) AS Tekst, -g.Brutto AS Belop FROM grp g
        UNION ALL SELECT v_Gebyr, 'Gebyr', g.Gebyr FROM grp g
        UNION ALL SELECT v_Bank, 'Bank', g.Netto FROM grp g
        UNION ALL SELECT v_Interim, 'Differanse', g.Brutto - g.Gebyr - g.Netto FROM grp g
      )
      SELECT side.Konto, min(side.Tekst) AS Tekst, sum(side.Belop) AS Belop FROM side GROUP BY side.Konto
       HAVING sum(side.Belop) <> 0 ORDER BY side.Konto
    LOOP
      INSERT INTO Bilagslinje2 (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                                Bil_Fakturanummer, Bil_Tekst, Bil_Avd, Bil_Prosjekt, Bil_Konto, Bil_Belop,
                                Bil_Avgiftskode, Bil_Ik_Ku_ID)
      VALUES (GetID('Bil_ID'), v_Bih, h.Dato, h.Dato, 0, 0, v_Nr, '', 'Bankoppgjør ' || s.Tekst, h.Ik_Avdelingsnummer,
              '', s.Konto, s.Belop, 0, h.AvdID);
    END LOOP;
    UPDATE BankoppgjorLinje l SET Bol_Bih_ID = v_Bih
      FROM tmpBankPostering t WHERE t.Bol_ID = l.Bol_ID AND t.AvdID = h.AvdID AND t.Dato = h.Dato;
    v_Antall := v_Antall + 1;
  END LOOP;
  RETURN v_Antall;
END
$$;

-- The vouchers handed to accounting, in the caller's transaction: marked sent (a confirmed
-- Visma Global batch) or deleted (written to a Uni Micro file). Refuses when one of them is
-- no longer open.
CREATE FUNCTION dbo.BankoppgjorBilagOverfort(p_Bih_Ids integer[], p_Slett boolean) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.BankoppgjorKrevEgenBunt();
  IF p_Slett THEN
    DELETE FROM Bilagshode2 h WHERE h.Bih_ID = ANY(p_Bih_Ids) AND h.Bih_Status = 0;
  ELSE
    UPDATE Bilagshode2 h SET Bih_Status = 1 WHERE h.Bih_ID = ANY(p_Bih_Ids) AND h.Bih_Status = 0;
  END IF;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  IF v_Antall <> (SELECT count(DISTINCT u) FROM unnest(p_Bih_Ids) u) THEN
    RAISE EXCEPTION 'Bilagene er allerede overført. Ingenting er endret.';
  END IF;
  RETURN v_Antall;
END
$$;

-- Ends the caller's batch after a transfer: the next import starts a new one.
CREATE FUNCTION dbo.BankoppgjorAvslutt() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.BankoppgjorKrevEgenBunt();
  UPDATE BankoppgjorBunt SET Bob_Bruker = NULL, Bob_Startet = NULL WHERE Bob_ID = 1;
END
$$;

-- The bank's posting accounts as the window edits them; a null clears one.
CREATE FUNCTION dbo.SettBankKontoer(p_Mastercard integer, p_Visa integer, p_Bank integer, p_Gebyr integer,
                                    p_Commerce integer)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE PosKontering k SET Pos_Kon_Mastercard = p_Mastercard, Pos_Kon_Visa = p_Visa, Pos_Kon_Bank = p_Bank,
                            Pos_Kon_Gebyr = p_Gebyr, Pos_Kon_Commerce = p_Commerce
   WHERE k.Pos_Kon_Pos_Bf_Id IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Kasseoppsettet har ingen kontering for salg. Legg den inn før bankkontoene settes.';
  END IF;
END
$$;

-- Everybody reads the staging, the files and the vouchers; only the functions write them.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['BankoppgjorBunt', 'BankoppgjorFil', 'BankoppgjorLinje', 'Bilagshode2', 'Bilagslinje2']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['BankBrandFormidler(integer)', 'BankoppgjorAvdelingKart()', 'BankoppgjorLinjerMedAvdeling()',
                    'BankoppgjorKonto(integer,integer,integer)', 'BankLinjeTypeTekst(integer)', 'BankBrandTekst(integer)',
                    'BankoppgjorOversikt()', 'BankoppgjorBruker()',
                    'BankoppgjorNyBunt()', 'BankoppgjorLagreFil(text,text,bigint,json)', 'LagBankKontering()',
                    'BankoppgjorBilagOverfort(integer[],boolean)', 'BankoppgjorAvslutt()',
                    'SettBankKontoer(integer,integer,integer,integer,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
-- The batch locks run inside the functions above only.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter) VALUES
  ('BankoppgjorLaasBunt(boolean)', 'r_OstrelAdministrator', '{}'),
  ('BankoppgjorKrevEgenBunt()', 'r_OstrelAdministrator', '{}');
