-- Daily settlement of the tills: what each till registered and what was counted per payment
-- form, the change money left in the drawer, the approved cash of a department-day, the
-- posting rules of the tills and the payouts. The till synchronisation fills the till tables;
-- users read them. Vouchers, corrections, approvals and the marking of what was transferred
-- change only through the functions below, each in the caller's one transaction.

ALTER TABLE PosOppgjor
  ADD COLUMN IF NOT EXISTS Pos_Op_OppdatertTidspunkt timestamp,
  ADD COLUMN IF NOT EXISTS Pos_Op_Buntnr integer,
  ADD COLUMN IF NOT EXISTS Pos_Op_BilagNrFra integer,
  ADD COLUMN IF NOT EXISTS Pos_Op_BilagNrTil integer,
  ADD COLUMN IF NOT EXISTS Pos_Op_Ko_ID integer,
  ADD COLUMN IF NOT EXISTS Pos_Op_AntKunderInnom integer,
  ADD COLUMN IF NOT EXISTS Pos_Op_Nattsafe_Innkastnr citext;

CREATE TABLE PosBetalingform (
  Pos_Bf_Id integer PRIMARY KEY,
  Pos_Bf_Navn citext NOT NULL,
  Pos_Bf_Paavirkersalg smallint NOT NULL DEFAULT 1
);
INSERT INTO PosBetalingform (Pos_Bf_Id, Pos_Bf_Navn, Pos_Bf_Paavirkersalg) VALUES
  (1, 'Kontant', 1), (2, 'Bankkort', 1), (3, 'Tilgodelapp', 1), (4, 'Gavekort', 1), (5, 'Kontant valuta', 1),
  (8, 'Bank reserveløsning', 1), (10, 'Bank manuell', 1), (11, 'Kontantuttak', 0), (100, 'Øreavrunding', 1);

CREATE TABLE PosOppgjorBetaling (
  Pos_Ob_Op_Id integer NOT NULL,
  Pos_Ob_Op_Ik_Ku_ID integer NOT NULL,
  Pos_Ob_Op_KasseNr citext NOT NULL,
  Pos_Ob_Bf_Id integer NOT NULL REFERENCES PosBetalingform,
  Pos_Ob_Belop numeric NOT NULL DEFAULT 0,   -- registered by the till
  Pos_Ob_Opptalt numeric NOT NULL DEFAULT 0, -- counted
  PRIMARY KEY (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id),
  FOREIGN KEY (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr)
    REFERENCES PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr) ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE TABLE PosPengeenhet (
  Pos_Pe_Id integer PRIMARY KEY,
  Pos_Pe_Navn citext NOT NULL,
  Pos_Pe_Verdi numeric NOT NULL
);
INSERT INTO PosPengeenhet (Pos_Pe_Id, Pos_Pe_Navn, Pos_Pe_Verdi) VALUES
  (1, '1 krone', 1), (2, '5 kroner', 5), (3, '10 kroner', 10), (4, '20 kroner', 20), (5, '50 kroner', 50),
  (6, '100 kroner', 100), (7, '200 kroner', 200), (8, '500 kroner', 500);

-- The change money counted in the drawer at a settlement, per money unit.
CREATE TABLE PosOppgjorLinje (
  Pos_Opl_Op_Id integer NOT NULL,
  Pos_Opl_Op_Ik_Ku_ID integer NOT NULL,
  Pos_Opl_Op_KasseNr citext NOT NULL,
  Pos_Opl_Pe_Id integer NOT NULL REFERENCES PosPengeenhet,
  Pos_Opl_Vekslepenger integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Opl_Op_Id, Pos_Opl_Op_Ik_Ku_ID, Pos_Opl_Op_KasseNr, Pos_Opl_Pe_Id),
  FOREIGN KEY (Pos_Opl_Op_Id, Pos_Opl_Op_Ik_Ku_ID, Pos_Opl_Op_KasseNr)
    REFERENCES PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr) ON UPDATE CASCADE ON DELETE CASCADE
);

-- The cash amount approved for a department-day; its settlements point to it.
CREATE TABLE PosKorrigering (
  Pos_Ko_ID integer PRIMARY KEY,
  Pos_Ko_Belop numeric NOT NULL
);

-- Posting rules of the tills: the account of each payment form, and (no payment form) the
-- sales account that takes the other side.
CREATE TABLE PosKontering (
  Pos_Kon_Id integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  Pos_Kon_Pos_Bf_Id integer UNIQUE REFERENCES PosBetalingform,
  Pos_Kon_Konto integer NOT NULL,
  Pos_Kon_Avgiftskode integer NOT NULL DEFAULT 0,
  Pos_Kon_Posteringstype integer,
  Pos_Kon_Bilagsart integer
);
CREATE UNIQUE INDEX PosKontering_Salg ON PosKontering ((Pos_Kon_Pos_Bf_Id IS NULL)) WHERE Pos_Kon_Pos_Bf_Id IS NULL;

-- Payouts from a till; status 2 = registered, 3 = settled with the transfer to accounting.
CREATE TABLE PosUtbetaling (
  Pos_Ub_Id integer PRIMARY KEY,
  Pos_Ub_Tekst citext,
  Pos_Ub_Belop numeric NOT NULL DEFAULT 0,
  Pos_Ub_Status integer NOT NULL DEFAULT 2
);

ALTER TABLE RegnskapsSystem ADD COLUMN IF NOT EXISTS Rs_DagsoppgjorIndex integer UNIQUE;
UPDATE RegnskapsSystem SET Rs_DagsoppgjorIndex = CASE Rs_ID WHEN 1 THEN 0 WHEN 3 THEN 1 WHEN 2 THEN 2 WHEN 5 THEN 3
                                                            WHEN 7 THEN 4 WHEN 4 THEN 5 END;

INSERT INTO LedigID (LI_Attributt, LI_NesteLedigeID)
SELECT a, 1 FROM unnest(ARRAY['Pos_Ko_ID', 'Pos_Bilagsnummer']) a
 WHERE NOT EXISTS (SELECT 1 FROM LedigID l WHERE l.LI_Attributt = a);

INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('posoppgjorbetaling', 'pos_ob_op_ik_ku_id', 'avdeling', 'kasseoppgjør'),
  ('posoppgjorlinje', 'pos_opl_op_ik_ku_id', 'avdeling', 'kasseoppgjør');

-- One run at a time fills and empties the voucher tables; the others wait here.
CREATE FUNCTION dbo.DagsoppgjorLaasBilag() RETURNS void
LANGUAGE sql AS $$ SELECT pg_advisory_xact_lock(hashtext('Ostrel.Bilagstabeller')) $$;

-- Stores the corrected cash amount of a department-day: on the correction row its settlements
-- that are not approved yet point to, or on a new one that all of them point to.
CREATE FUNCTION dbo.DagsoppgjorKorriger(p_Ik_Ku_ID integer, p_Dato date, p_Belop numeric) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Ko integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF p_Belop IS NULL THEN
    RAISE EXCEPTION 'Korrigert beløp mangler';
  END IF;
  PERFORM 1 FROM PosOppgjor o
   WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID AND o.Pos_Op_Tidspunkt::date = p_Dato FOR UPDATE;
  SELECT min(o.Pos_Op_Ko_ID) INTO v_Ko FROM PosOppgjor o
   WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID AND o.Pos_Op_Tidspunkt::date = p_Dato;
  IF v_Ko IS NOT NULL THEN
    UPDATE PosKorrigering k SET Pos_Ko_Belop = p_Belop
     WHERE k.Pos_Ko_ID IN (SELECT o.Pos_Op_Ko_ID FROM PosOppgjor o
                            WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID AND o.Pos_Op_Tidspunkt::date = p_Dato
                              AND (o.Pos_Op_Status & 7) < 2);
    RETURN v_Ko;
  END IF;
  v_Ko := GetID('Pos_Ko_ID');
  INSERT INTO PosKorrigering (Pos_Ko_ID, Pos_Ko_Belop) VALUES (v_Ko, p_Belop);
  UPDATE PosOppgjor o SET Pos_Op_Ko_ID = v_Ko
   WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID AND o.Pos_Op_Tidspunkt::date = p_Dato;
  RETURN v_Ko;
END
$$;

-- Vouchers of till settlements: one header for the run and per settlement one voucher, a line
-- per payment form the till registered on the form's account and the sales line that balances
-- them. Only settlements not booked yet, or with p_Igjen all of them. Voucher lines left by an
-- earlier run for the same settlements are replaced. Returns the number of lines made.
CREATE FUNCTION dbo.LagKontering(p_Op_Id integer[], p_KasseNr text[], p_Ik_Ku_ID integer[], p_Igjen boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bih integer;
  v_Nr integer;
  v_Antall integer := 0;
  v_Sum numeric;
  o record;
  b record;
  s record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM dbo.DagsoppgjorLaasBilag();
  SELECT * INTO s FROM PosKontering k WHERE k.Pos_Kon_Pos_Bf_Id IS NULL;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Kassekonteringen mangler salgskonto';
  END IF;
  CREATE TEMP TABLE IF NOT EXISTS tmpOppgjorTilKontering (Op integer, Kasse citext, Avd integer) ON COMMIT DROP;
  DELETE FROM tmpOppgjorTilKontering;
  INSERT INTO tmpOppgjorTilKontering
  SELECT * FROM unnest(p_Op_Id, p_KasseNr::citext[], p_Ik_Ku_ID);
  DELETE FROM Bilagslinje l USING tmpOppgjorTilKontering t
   WHERE l.Bil_Op_ID = t.Op AND l.Bil_Ik_Ku_ID = t.Avd AND l.Bil_Kassenr = t.Kasse;
  DELETE FROM Bilagshode h WHERE NOT EXISTS (SELECT 1 FROM Bilagslinje l WHERE l.Bil_Bih_ID = h.Bih_ID);
  v_Bih := GetID('Bih_ID');
  INSERT INTO Bilagshode (Bih_ID, Bih_Posteringsdato) VALUES (v_Bih, date_trunc('minute', localtimestamp));
  FOR o IN
    SELECT p.*, ik.Ik_Avdelingsnummer
      FROM PosOppgjor p JOIN tmpOppgjorTilKontering t
        ON t.Op = p.Pos_Op_Id AND t.Avd = p.Pos_Op_Ik_Ku_ID AND t.Kasse = p.Pos_Op_KasseNr
      LEFT JOIN Internkunde ik ON ik.Ik_Ku_ID = p.Pos_Op_Ik_Ku_ID
     WHERE (p.Pos_Op_Status & 8) = 8 AND (p_Igjen OR (p.Pos_Op_Status & 7) = 0)
     ORDER BY p.Pos_Op_Ik_Ku_ID, p.Pos_Op_KasseNr, p.Pos_Op_Id
       FOR UPDATE OF p
  LOOP
    v_Nr := GetID('Pos_Bilagsnummer');
    v_Sum := 0;
    FOR b IN
      SELECT ob.Pos_Ob_Bf_Id, bf.Pos_Bf_Navn, ob.Pos_Ob_Belop, k.Pos_Kon_Konto, k.Pos_Kon_Avgiftskode,
             k.Pos_Kon_Posteringstype, k.Pos_Kon_Bilagsart
        FROM PosOppgjorBetaling ob
        JOIN PosBetalingform bf ON bf.Pos_Bf_Id = ob.Pos_Ob_Bf_Id
        LEFT JOIN PosKontering k ON k.Pos_Kon_Pos_Bf_Id = ob.Pos_Ob_Bf_Id
       WHERE ob.Pos_Ob_Op_Id = o.Pos_Op_Id AND ob.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
         AND ob.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr AND bf.Pos_Bf_Paavirkersalg = 1 AND ob.Pos_Ob_Belop <> 0
       ORDER BY ob.Pos_Ob_Bf_Id
    LOOP
      IF b.Pos_Kon_Konto IS NULL THEN
        RAISE EXCEPTION 'Kassekonteringen mangler konto for betalingsform %', b.Pos_Bf_Navn;
      END IF;
      INSERT INTO Bilagslinje (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                               Bil_Tekst, Bil_Avd, Bil_Prosjekt, Bil_Konto, Bil_Belop, Bil_Avgiftskode,
                               Bil_Op_ID, Bil_Ik_Ku_ID, Bil_Kassenr)
      VALUES (GetID('Bil_ID'), v_Bih, o.Pos_Op_Tidspunkt::date, o.Pos_Op_Tidspunkt::date, b.Pos_Kon_Posteringstype,
              b.Pos_Kon_Bilagsart, v_Nr, 'Kasse ' || o.Pos_Op_KasseNr || ' ' || b.Pos_Bf_Navn, o.Ik_Avdelingsnummer,
              o.Pos_Op_KasseNr, b.Pos_Kon_Konto, b.Pos_Ob_Belop, b.Pos_Kon_Avgiftskode,
              o.Pos_Op_Id, o.Pos_Op_Ik_Ku_ID, o.Pos_Op_KasseNr);
      v_Sum := v_Sum + b.Pos_Ob_Belop;
      v_Antall := v_Antall + 1;
    END LOOP;
    IF v_Sum <> 0 THEN
      INSERT INTO Bilagslinje (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                               Bil_Tekst, Bil_Avd, Bil_Prosjekt, Bil_Konto, Bil_Belop, Bil_Avgiftskode,
                               Bil_Op_ID, Bil_Ik_Ku_ID, Bil_Kassenr)
      VALUES (GetID('Bil_ID'), v_Bih, o.Pos_Op_Tidspunkt::date, o.Pos_Op_Tidspunkt::date, s.Pos_Kon_Posteringstype,
              s.Pos_Kon_Bilagsart, v_Nr, 'Kasse ' || o.Pos_Op_KasseNr || ' Salg', o.Ik_Avdelingsnummer,
              o.Pos_Op_KasseNr, s.Pos_Kon_Konto, -v_Sum, s.Pos_Kon_Avgiftskode,
              o.Pos_Op_Id, o.Pos_Op_Ik_Ku_ID, o.Pos_Op_KasseNr);
      v_Antall := v_Antall + 1;
    END IF;
  END LOOP;
  RETURN v_Antall;
END
$$;

-- Approval of the cash of department-days: the voucher tables are emptied and one header made;
-- per department-day with booked settlements and none approved the correction is recorded
-- for the booked ones and the night-safe, interim and rest lines written (they balance). Days already
-- approved by someone else are skipped, so two users approving at once approve once. Returns
-- the number of department-days approved.
CREATE FUNCTION dbo.DagsoppgjorGodkjenn(p_Ik_Ku_ID integer[], p_Dato date[], p_Korrigert numeric[])
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Bih integer;
  v_PostType integer;
  v_Bilagsart integer;
  v_Antall integer := 0;
  v_Opptalt numeric;
  v_Korrigert numeric;
  v_Rest numeric;
  v_Konto integer;
  v_Avd integer;
  v_Nr integer;
  v_Ko integer;
  v_Min integer;
  v_Max integer;
  i integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM dbo.DagsoppgjorLaasBilag();
  DELETE FROM Bilagslinje;
  DELETE FROM Bilagshode;
  v_Bih := GetID('Bih_ID');
  SELECT max(k.Pos_Kon_Posteringstype), max(k.Pos_Kon_Bilagsart) INTO v_PostType, v_Bilagsart FROM PosKontering k;
  INSERT INTO Bilagshode (Bih_ID, Bih_Posteringsdato) VALUES (v_Bih, date_trunc('minute', localtimestamp));
  FOR i IN 1 .. coalesce(array_length(p_Ik_Ku_ID, 1), 0) LOOP
    PERFORM 1 FROM PosOppgjor o
     WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID[i] AND o.Pos_Op_Tidspunkt::date = p_Dato[i] FOR UPDATE;
    -- The booked settlements of the day are approved; a day with an approved one is done.
    SELECT count(*) FILTER (WHERE (o.Pos_Op_Status & 7) = 1), max(o.Pos_Op_Status & 7),
           min(o.Pos_Op_BilagNrFra) FILTER (WHERE (o.Pos_Op_Status & 7) = 1)
      INTO v_Min, v_Max, v_Nr
      FROM PosOppgjor o WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID[i] AND o.Pos_Op_Tidspunkt::date = p_Dato[i];
    CONTINUE WHEN v_Min = 0 OR v_Max >= 2;
    SELECT coalesce(sum(b.Pos_Ob_Opptalt), 0) INTO v_Opptalt
      FROM PosOppgjor o JOIN PosOppgjorBetaling b
        ON b.Pos_Ob_Op_Id = o.Pos_Op_Id AND b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID AND b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr
     WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID[i] AND o.Pos_Op_Tidspunkt::date = p_Dato[i] AND b.Pos_Ob_Bf_Id IN (1, 5)
       AND (o.Pos_Op_Status & 7) = 1;
    v_Korrigert := round(coalesce(p_Korrigert[i], v_Opptalt), 2);
    v_Rest := v_Opptalt - v_Korrigert;
    SELECT coalesce(ik.Ik_Konto, 2380), coalesce(ik.Ik_Avdelingsnummer, 1) INTO v_Konto, v_Avd
      FROM Internkunde ik WHERE ik.Ik_Ku_ID = p_Ik_Ku_ID[i];
    v_Konto := coalesce(v_Konto, 2380);
    v_Avd := coalesce(v_Avd, 1);
    -- The correction: none when the counted amount was approved unchanged.
    IF abs(v_Rest) <= 0.0001 THEN
      UPDATE PosOppgjor o SET Pos_Op_Ko_ID = NULL
       WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID[i] AND o.Pos_Op_Tidspunkt::date = p_Dato[i] AND (o.Pos_Op_Status & 7) = 1;
    ELSE
      v_Ko := GetID('Pos_Ko_ID');
      INSERT INTO PosKorrigering (Pos_Ko_ID, Pos_Ko_Belop) VALUES (v_Ko, v_Korrigert);
      UPDATE PosOppgjor o SET Pos_Op_Ko_ID = v_Ko
       WHERE o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_ID[i] AND o.Pos_Op_Tidspunkt::date = p_Dato[i] AND (o.Pos_Op_Status & 7) = 1;
    END IF;
    IF abs(v_Korrigert) > 0.0001 THEN
      INSERT INTO Bilagslinje (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                               Bil_Tekst, Bil_Avd, Bil_Konto, Bil_Belop, Bil_Avgiftskode, Bil_Ik_Ku_ID, Bil_Kassenr)
      VALUES (GetID('Bil_ID'), v_Bih, p_Dato[i], p_Dato[i], v_PostType, v_Bilagsart, coalesce(v_Nr, 0),
              CASE WHEN abs(v_Rest) <= 0.0001 THEN 'Nattsafe OK' ELSE 'Nattsafe Diff' END, v_Avd, v_Konto,
              v_Korrigert, 0, p_Ik_Ku_ID[i], '');
    END IF;
    IF abs(v_Opptalt) > 0.0001 THEN
      INSERT INTO Bilagslinje (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                               Bil_Tekst, Bil_Avd, Bil_Konto, Bil_Belop, Bil_Avgiftskode, Bil_Ik_Ku_ID, Bil_Kassenr)
      VALUES (GetID('Bil_ID'), v_Bih, p_Dato[i], p_Dato[i], v_PostType, v_Bilagsart, coalesce(v_Nr, 0),
              'Utligning interrim', v_Avd, 49400, -v_Opptalt, 0, p_Ik_Ku_ID[i], '');
    END IF;
    IF abs(v_Rest) > 0.0001 THEN
      INSERT INTO Bilagslinje (Bil_ID, Bil_Bih_ID, Bil_RegDato, Bil_Dato, Bil_PostType, Bil_Bilagsart, Bil_Bilagsnummer,
                               Bil_Tekst, Bil_Avd, Bil_Konto, Bil_Belop, Bil_Avgiftskode, Bil_Ik_Ku_ID, Bil_Kassenr)
      VALUES (GetID('Bil_ID'), v_Bih, p_Dato[i], p_Dato[i], v_PostType, v_Bilagsart, coalesce(v_Nr, 0),
              'Rest', v_Avd, 3001, v_Rest, 1, p_Ik_Ku_ID[i], '');
    END IF;
    v_Antall := v_Antall + 1;
  END LOOP;
  DELETE FROM PosKorrigering k WHERE NOT EXISTS (SELECT 1 FROM PosOppgjor o WHERE o.Pos_Op_Ko_ID = k.Pos_Ko_ID);
  RETURN v_Antall;
END
$$;

-- Marks what a transfer handed over and empties the voucher tables. Approved: the booked
-- settlements of the department-days in the vouchers become "Godkjent" (2) or, with a
-- correction, "Godkjent med endring" (4). Otherwise the unbooked settlements with voucher lines
-- get the batch number of their header (p_Bih_ID[i] -> p_Buntnr[i]) and their voucher range,
-- and become "Bokført"; with p_Nullinjer also settlements whose lines all round to zero.
-- Payouts become settled. Returns the number of settlements marked.
CREATE FUNCTION dbo.DagsoppgjorMarker(p_Godkjent boolean, p_Bih_ID integer[], p_Buntnr integer[], p_Nullinjer boolean)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  PERFORM dbo.DagsoppgjorLaasBilag();
  IF p_Godkjent THEN
    UPDATE PosOppgjor o
       SET Pos_Op_Status = o.Pos_Op_Status | CASE WHEN o.Pos_Op_Ko_ID IS NULL THEN 2 ELSE 4 END
     WHERE (o.Pos_Op_Status & 7) = 1
       AND EXISTS (SELECT 1 FROM Bilagslinje l JOIN Bilagshode h ON h.Bih_ID = l.Bil_Bih_ID AND h.Bih_Status = 0
                    WHERE l.Bil_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID AND l.Bil_RegDato::date = o.Pos_Op_Tidspunkt::date);
  ELSE
    WITH v AS (
      SELECT l.Bil_Op_ID, l.Bil_Ik_Ku_ID, coalesce(nullif(l.Bil_Kassenr, ''), l.Bil_Prosjekt) AS Kasse,
             min(b.Bunt) AS Bunt, min(l.Bil_Bilagsnummer) AS Fra, max(l.Bil_Bilagsnummer) AS Til,
             bool_and(round(l.Bil_Belop, 2) = 0) AS Null
        FROM Bilagslinje l
        JOIN Bilagshode h ON h.Bih_ID = l.Bil_Bih_ID AND h.Bih_Status = 0
        LEFT JOIN unnest(p_Bih_ID, p_Buntnr) b(Bih, Bunt) ON b.Bih = l.Bil_Bih_ID
       WHERE l.Bil_Op_ID IS NOT NULL
       GROUP BY 1, 2, 3
    )
    UPDATE PosOppgjor o
       SET Pos_Op_Status = o.Pos_Op_Status + 1,
           Pos_Op_Buntnr = coalesce(o.Pos_Op_Buntnr, v.Bunt),
           Pos_Op_BilagNrFra = coalesce(o.Pos_Op_BilagNrFra, v.Fra),
           Pos_Op_BilagNrTil = coalesce(o.Pos_Op_BilagNrTil, v.Til)
      FROM v
     WHERE v.Bil_Op_ID = o.Pos_Op_Id AND v.Bil_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID AND v.Kasse = o.Pos_Op_KasseNr
       AND (o.Pos_Op_Status & 7) = 0
       AND (coalesce(o.Pos_Op_Buntnr, v.Bunt) IS NOT NULL OR (p_Nullinjer AND v.Null));
  END IF;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  UPDATE PosUtbetaling SET Pos_Ub_Status = 3 WHERE Pos_Ub_Status = 2;
  DELETE FROM Bilagslinje;
  DELETE FROM Bilagshode;
  RETURN v_Antall;
END
$$;

-- The settling status set or cleared by hand ("Endre status til bokført"/"ikke bokført") and the
-- batch number changed by hand, for the settlements given by their keys.
CREATE FUNCTION dbo.DagsoppgjorEndre(p_Op_Id integer[], p_KasseNr text[], p_Ik_Ku_ID integer[], p_Bokfort boolean,
                                     p_Buntnr integer)
RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE PosOppgjor o
     SET Pos_Op_Status = CASE WHEN p_Bokfort IS NULL THEN o.Pos_Op_Status
                              WHEN p_Bokfort THEN o.Pos_Op_Status | 1 ELSE o.Pos_Op_Status & 8 END,
         Pos_Op_Buntnr = CASE WHEN p_Buntnr IS NULL THEN o.Pos_Op_Buntnr ELSE p_Buntnr END
    FROM unnest(p_Op_Id, p_KasseNr::citext[], p_Ik_Ku_ID) k(Op, Kasse, Avd)
   WHERE o.Pos_Op_Id = k.Op AND o.Pos_Op_KasseNr = k.Kasse AND o.Pos_Op_Ik_Ku_ID = k.Avd;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' AND o IN ('PosOppgjorBetaling', 'PosOppgjorLinje', 'PosBetalingform',
                                                              'PosPengeenhet', 'PosKontering', 'PosUtbetaling')
                  THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[] ELSE '{SELECT}' END
  FROM unnest(ARRAY['PosOppgjorBetaling', 'PosOppgjorLinje', 'PosBetalingform', 'PosPengeenhet', 'PosKorrigering',
                    'PosKontering', 'PosUtbetaling']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['DagsoppgjorKorriger(integer,date,numeric)', 'LagKontering(integer[],text[],integer[],boolean)',
                    'DagsoppgjorGodkjenn(integer[],date[],numeric[])',
                    'DagsoppgjorMarker(boolean,integer[],integer[],boolean)',
                    'DagsoppgjorEndre(integer[],text[],integer[],boolean,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
-- The lock is taken only inside the functions above.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT 'DagsoppgjorLaasBilag()', r, '{}'
  FROM unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
