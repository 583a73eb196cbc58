-- Till settlements, receipts and receipt lines as the till synchronisation brings them in, and
-- their accumulation: the sales of every settlement not yet accumulated are summed per
-- department, article and sales day into PosSalgDag, from which the article statistics are
-- brought up to date. Both steps run in the caller's transaction, so a run that is cancelled
-- or fails leaves nothing behind.
CREATE TABLE IF NOT EXISTS PosOppgjor (
  Pos_Op_Id integer NOT NULL,
  Pos_Op_Ik_Ku_ID integer NOT NULL,
  Pos_Op_KasseNr citext NOT NULL,
  Pos_Op_Ika_Id citext,
  Pos_Op_Tidspunkt timestamp NOT NULL,
  Pos_Op_TidspunktFerdig timestamp,
  Pos_Op_Type citext NOT NULL DEFAULT 'NORMAL',
  Pos_Op_Status integer NOT NULL DEFAULT 8,
  PRIMARY KEY (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr)
);
-- When the settlement's sales were accumulated; null until then.
ALTER TABLE PosOppgjor ADD COLUMN IF NOT EXISTS Pos_Op_Akkumulert timestamp;

-- The receipts (Pos_Id) with their department, till, settlement and status; a receipt whose
-- status is not 0 is cancelled.
ALTER TABLE Posordre
  ADD COLUMN IF NOT EXISTS Pos_Or_Ik_Ku_Id integer,
  ADD COLUMN IF NOT EXISTS Pos_Or_KasseNr citext,
  ADD COLUMN IF NOT EXISTS Pos_Or_Op_Id integer,
  ADD COLUMN IF NOT EXISTS Pos_Or_Ika_Id citext,
  ADD COLUMN IF NOT EXISTS Pos_Or_Tidspunkt timestamp,
  ADD COLUMN IF NOT EXISTS Pos_Or_Status integer NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS Posordre_Oppgjor ON Posordre (Pos_Or_Op_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr);

CREATE TABLE IF NOT EXISTS PosOrdrelinje (
  Pos_Ol_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Ol_Id integer NOT NULL,
  Pos_Ol_Va_Id citext NOT NULL,
  Pos_Ol_Antall numeric NOT NULL DEFAULT 0,
  Pos_Ol_Salgspris numeric NOT NULL DEFAULT 0, -- including VAT
  Pos_Ol_Rabatt numeric NOT NULL DEFAULT 0,    -- percent
  Pos_Ol_Mvasats numeric NOT NULL DEFAULT 0,
  Pos_Ol_Kostpris numeric,
  Pos_Ol_Slettet smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Ol_Pos_Id, Pos_Ol_Id)
);

-- Till sales per department, article and sales day. The ...UtenforStatistikk columns hold the
-- part that the article statistics have not taken in yet.
CREATE TABLE IF NOT EXISTS PosSalgDag (
  Psd_Ik_Ku_Id integer NOT NULL,
  Psd_Va_Id citext NOT NULL,
  Psd_Dato date NOT NULL,
  Psd_Antall numeric NOT NULL DEFAULT 0,
  Psd_OmsInklMva numeric NOT NULL DEFAULT 0,
  Psd_OmsEksMva numeric NOT NULL DEFAULT 0,
  Psd_DB numeric NOT NULL DEFAULT 0,
  Psd_AntallUtenforStatistikk numeric NOT NULL DEFAULT 0,
  Psd_OmsEksMvaUtenforStatistikk numeric NOT NULL DEFAULT 0,
  Psd_DBUtenforStatistikk numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Psd_Ik_Ku_Id, Psd_Va_Id, Psd_Dato)
);

-- Accumulates the normal settlements not yet accumulated, of one department or of all (0).
-- Reports "Fremdrift: i/n" as a notice after each settlement. Returns how many it took.
-- A settlement is marked before its sales are added, so two runs at once never count it twice.
CREATE FUNCTION AccumulatePosData(Ik_Ku_ID integer) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Total integer;
  v_Done integer := 0;
  v_Taken integer := 0;
  r record;
BEGIN
  SELECT count(*) INTO v_Total
    FROM PosOppgjor
   WHERE Pos_Op_Type = 'NORMAL' AND Pos_Op_Akkumulert IS NULL
     AND (AccumulatePosData.Ik_Ku_ID = 0 OR Pos_Op_Ik_Ku_ID = AccumulatePosData.Ik_Ku_ID);
  RAISE NOTICE 'Fremdrift: 0/%', v_Total;
  FOR r IN
    SELECT Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt::date AS Dag
      FROM PosOppgjor
     WHERE Pos_Op_Type = 'NORMAL' AND Pos_Op_Akkumulert IS NULL
       AND (AccumulatePosData.Ik_Ku_ID = 0 OR Pos_Op_Ik_Ku_ID = AccumulatePosData.Ik_Ku_ID)
     ORDER BY Pos_Op_Tidspunkt, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Id
  LOOP
    UPDATE PosOppgjor SET Pos_Op_Akkumulert = localtimestamp
     WHERE Pos_Op_Id = r.Pos_Op_Id AND Pos_Op_Ik_Ku_ID = r.Pos_Op_Ik_Ku_ID AND Pos_Op_KasseNr = r.Pos_Op_KasseNr
       AND Pos_Op_Akkumulert IS NULL;
    IF FOUND THEN
      INSERT INTO PosSalgDag AS s (Psd_Ik_Ku_Id, Psd_Va_Id, Psd_Dato, Psd_Antall, Psd_OmsInklMva, Psd_OmsEksMva, Psd_DB,
                                   Psd_AntallUtenforStatistikk, Psd_OmsEksMvaUtenforStatistikk, Psd_DBUtenforStatistikk)
      SELECT r.Pos_Op_Ik_Ku_ID, x.Va, r.Dag, sum(x.Antall), sum(x.Inkl), sum(x.Eks), sum(x.Eks - x.Kost),
             sum(x.Antall), sum(x.Eks), sum(x.Eks - x.Kost)
        FROM (SELECT l.Pos_Ol_Va_Id AS Va, l.Pos_Ol_Antall AS Antall,
                     round(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100, 4) AS Inkl,
                     round(l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100
                           / (1 + l.Pos_Ol_Mvasats / 100), 4) AS Eks,
                     l.Pos_Ol_Antall * coalesce(l.Pos_Ol_Kostpris, 0) AS Kost
                FROM Posordre o
                JOIN PosOrdrelinje l ON l.Pos_Ol_Pos_Id = o.Pos_Id
               WHERE o.Pos_Or_Op_Id = r.Pos_Op_Id AND o.Pos_Or_Ik_Ku_Id = r.Pos_Op_Ik_Ku_ID
                 AND o.Pos_Or_KasseNr = r.Pos_Op_KasseNr AND o.Pos_Or_Status = 0 AND l.Pos_Ol_Slettet = 0) x
       GROUP BY x.Va
      ON CONFLICT (Psd_Ik_Ku_Id, Psd_Va_Id, Psd_Dato) DO UPDATE
         SET Psd_Antall = s.Psd_Antall + EXCLUDED.Psd_Antall,
             Psd_OmsInklMva = s.Psd_OmsInklMva + EXCLUDED.Psd_OmsInklMva,
             Psd_OmsEksMva = s.Psd_OmsEksMva + EXCLUDED.Psd_OmsEksMva,
             Psd_DB = s.Psd_DB + EXCLUDED.Psd_DB,
             Psd_AntallUtenforStatistikk = s.Psd_AntallUtenforStatistikk + EXCLUDED.Psd_AntallUtenforStatistikk,
             Psd_OmsEksMvaUtenforStatistikk = s.Psd_OmsEksMvaUtenforStatistikk + EXCLUDED.Psd_OmsEksMvaUtenforStatistikk,
             Psd_DBUtenforStatistikk = s.Psd_DBUtenforStatistikk + EXCLUDED.Psd_DBUtenforStatistikk;
      v_Taken := v_Taken + 1;
    END IF;
    v_Done := v_Done + 1;
    RAISE NOTICE 'Fremdrift: %/%', v_Done, v_Total;
  END LOOP;
  RETURN v_Taken;
END $$;

-- Adds the accumulated till sales that the article statistics lack to the monthly quantities,
-- turnover and contribution of Varestatistikk2. Returns the number of statistics rows touched.
CREATE FUNCTION UpdateVarestatistikk() RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Rows integer;
BEGIN
  RAISE NOTICE 'Fremdrift: 0/1';
  -- Rows a concurrent accumulation adds to meanwhile wait for this transaction.
  WITH taken AS (
    UPDATE PosSalgDag p
       SET Psd_AntallUtenforStatistikk = 0, Psd_OmsEksMvaUtenforStatistikk = 0, Psd_DBUtenforStatistikk = 0
      FROM (SELECT * FROM PosSalgDag
             WHERE Psd_AntallUtenforStatistikk <> 0 OR Psd_OmsEksMvaUtenforStatistikk <> 0 OR Psd_DBUtenforStatistikk <> 0
               FOR UPDATE) old
     WHERE p.Psd_Ik_Ku_Id = old.Psd_Ik_Ku_Id AND p.Psd_Va_Id = old.Psd_Va_Id AND p.Psd_Dato = old.Psd_Dato
    RETURNING old.*)
  INSERT INTO Varestatistikk2 AS v (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd, V2_Antall, V2_OmsEksMva, V2_Dekningsbidrag)
  SELECT Psd_Va_Id, Psd_Ik_Ku_Id, extract(year FROM Psd_Dato)::integer, extract(month FROM Psd_Dato)::integer,
         sum(Psd_AntallUtenforStatistikk), sum(Psd_OmsEksMvaUtenforStatistikk), sum(Psd_DBUtenforStatistikk)
    FROM taken
   GROUP BY 1, 2, 3, 4
  ON CONFLICT (V2_Va_Id, V2_Ik_Ku_Id, V2_Aar, V2_Mnd) DO UPDATE
     SET V2_Antall = v.V2_Antall + EXCLUDED.V2_Antall,
         V2_OmsEksMva = v.V2_OmsEksMva + EXCLUDED.V2_OmsEksMva,
         V2_Dekningsbidrag = v.V2_Dekningsbidrag + EXCLUDED.V2_Dekningsbidrag;
  GET DIAGNOSTICS v_Rows = ROW_COUNT;
  RAISE NOTICE 'Fremdrift: 1/1';
  RETURN v_Rows;
END $$;

-- Till data is written by the synchronisation (administrators here); every user reads it and
-- may run the accumulation, which alone writes the day sums.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelAdministrator' AND o <> 'PosSalgDag' THEN '{SELECT,INSERT,UPDATE,DELETE}'::text[]
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['PosOppgjor', 'PosOrdrelinje', 'PosSalgDag']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['AccumulatePosData(integer)', 'UpdateVarestatistikk()']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
