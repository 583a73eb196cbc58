-- Store sales of the fetched till settlements: each settlement's receipt lines are summed per
-- article and line status and posted through UpdateButikksalg2, which moves the department's
-- stock and adds to the daily sales tables; the receipts per hour go to timesalg. A receipt is
-- posted once: the posting locks the settlement's receipts and marks each one posted
-- (Pos_Or_OppdatertBeholdning) in the same transaction, and the hourly sales of a settlement
-- are added once (PosTimesalgOppgjor), so a settlement fetched again, or posted by two
-- sessions at once, changes nothing the second time.

-- The receipts and lines as the fetch brings them in: the receipt's number at the till, when it
-- was posted to stock, and the line's status at the till.
ALTER TABLE Posordre
  ADD COLUMN IF NOT EXISTS Pos_Or_Id integer,
  ADD COLUMN IF NOT EXISTS Pos_Or_OppdatertBeholdning timestamp;
CREATE INDEX IF NOT EXISTS Posordre_Kassebong ON Posordre (Pos_Or_Id, Pos_Or_KasseNr, Pos_Or_Ik_Ku_Id);
ALTER TABLE PosOrdrelinje ADD COLUMN IF NOT EXISTS Pos_Ol_Status integer;
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art)
VALUES ('Posordre', 'INSERT', 'Pos_Or_OppdatertBeholdning', 'status'),
       ('Posordre', 'UPDATE', 'Pos_Or_OppdatertBeholdning', 'status')
ON CONFLICT DO NOTHING;

-- The store-sales rows carry the till's line status (1 when the till has none).
ALTER TABLE Butikksalg ADD COLUMN IF NOT EXISTS Bu_Status integer NOT NULL DEFAULT 1;

-- Till sales per department and day.
CREATE TABLE IF NOT EXISTS PosSalgPrDag (
  Pos_Dag_Ik_Ku_ID integer NOT NULL,
  Pos_Dag_Dato date NOT NULL,
  Pos_Dag_OmsInklMva numeric NOT NULL DEFAULT 0,
  Pos_Dag_OmsEksMva numeric NOT NULL DEFAULT 0,
  Pos_Dag_Kostpris numeric NOT NULL DEFAULT 0,
  Pos_Dag_OmsSomPaavirkerSalg numeric NOT NULL DEFAULT 0,
  Pos_Dag_OmsKreditt numeric NOT NULL DEFAULT 0,
  Pos_Dag_OmsInklMvaHeravPOS numeric NOT NULL DEFAULT 0,
  Pos_Dag_OmsEksMvaHeravPOS numeric NOT NULL DEFAULT 0,
  Pos_Dag_KostprisHeravPOS numeric NOT NULL DEFAULT 0,
  Pos_Dag_OmsSomPaavirkerSalgHeravPOS numeric NOT NULL DEFAULT 0,
  Pos_Dag_OmsKredittHeravPOS numeric NOT NULL DEFAULT 0,
  Pos_Dag_AntBonger integer NOT NULL DEFAULT 0,
  Pos_Dag_AntSolgtTotalt numeric NOT NULL DEFAULT 0,
  Pos_Dag_EkstraAntSolgt numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Dag_Ik_Ku_ID, Pos_Dag_Dato)
);

-- Till sales per article and day, all departments together.
CREATE TABLE IF NOT EXISTS PosSalgPrDagPrVare (
  Pos_DagVare_Va_Id citext NOT NULL,
  Pos_DagVare_Dato date NOT NULL,
  Pos_DagVare_AntallSolgt numeric NOT NULL DEFAULT 0,
  Pos_DagVare_OmsInklMva numeric NOT NULL DEFAULT 0,
  Pos_DagVare_OmsEksMva numeric NOT NULL DEFAULT 0,
  Pos_DagVare_Kostpris numeric NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_DagVare_Va_Id, Pos_DagVare_Dato)
);

-- Till sales per department, day and article; AntallBonger counts the receipts with the article.
CREATE TABLE IF NOT EXISTS PosSalgPrAvdPrDagPrVare (
  Pos_AvdDagVare_Ik_Ku_Id integer NOT NULL,
  Pos_AvdDagVare_Dato date NOT NULL,
  Pos_AvdDagVare_Va_Id citext NOT NULL,
  Pos_AvdDagVare_AntallSolgt numeric NOT NULL DEFAULT 0,
  Pos_AvdDagVare_OmsInklMva numeric NOT NULL DEFAULT 0,
  Pos_AvdDagVare_OmsEksMva numeric NOT NULL DEFAULT 0,
  Pos_AvdDagVare_Kostpris numeric NOT NULL DEFAULT 0,
  Pos_AvdDagVare_AntallBonger integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_AvdDagVare_Ik_Ku_Id, Pos_AvdDagVare_Dato, Pos_AvdDagVare_Va_Id)
);
CREATE INDEX IF NOT EXISTS PosSalgPrAvdPrDagPrVare_Va ON PosSalgPrAvdPrDagPrVare (Pos_AvdDagVare_Va_Id, Pos_AvdDagVare_Dato);

-- Receipts and turnover (including VAT) per department, settlement time and hour of the day.
CREATE TABLE IF NOT EXISTS timesalg (
  Ts_Ik_Ku_ID integer NOT NULL,
  Ts_Dato timestamp NOT NULL,
  Ts_Time integer NOT NULL CHECK (Ts_Time BETWEEN 0 AND 23),
  Ts_Omsetning numeric NOT NULL DEFAULT 0,
  Ts_AntallSalg integer NOT NULL DEFAULT 0,
  PRIMARY KEY (Ts_Ik_Ku_ID, Ts_Dato, Ts_Time)
);

-- The settlements whose hourly sales are in timesalg.
CREATE TABLE IF NOT EXISTS PosTimesalgOppgjor (
  Pto_Ik_Ku_Id integer NOT NULL,
  Pto_KasseNr citext NOT NULL,
  Pto_Op_Id integer NOT NULL,
  Pto_Postet timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (Pto_Ik_Ku_Id, Pto_KasseNr, Pto_Op_Id)
);

-- One sum of a settlement: p_Antall of article p_Va_Id sold by department p_Ik_Ku_Id on
-- p_Dato for p_Omsetning including VAT. p_Kostpris is the unit cost (0: the article's cost
-- price), p_EkstraAntall extra units sold, p_Status the till's line status. Takes the quantity
-- from the department's stock, adds to the daily sales tables and writes a store-sales row for
-- the cost posting to accounting. The receipts per article and day are counted by the caller.
CREATE FUNCTION dbo.UpdateButikksalg2(p_Ik_Ku_Id integer, p_Va_Id citext, p_Dato timestamp, p_Antall numeric,
                                      p_Omsetning numeric, p_Kostpris numeric, p_EkstraAntall numeric,
                                      p_Status integer) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Va citext := upper(btrim(p_Va_Id))::citext;
  v_Dag date := p_Dato::date;
  v_Finnes boolean;
  v_Enhetskost numeric;
  v_Mva numeric;
  v_Kost numeric;
  v_Eks numeric;
BEGIN
  SELECT true, coalesce(nullif(p_Kostpris, 0), v.Va_KostPris, 0), coalesce(m.Mva_Sats, 0)
    INTO v_Finnes, v_Enhetskost, v_Mva
    FROM Vare v
    LEFT JOIN Varegruppe g ON g.Vg_ID = v.Va_Vg_ID
    LEFT JOIN Mvakode m ON m.Mva_ID = g.Vg_Mva_ID
   WHERE v.Va_ID = v_Va;
  v_Finnes := coalesce(v_Finnes, false);
  v_Kost := round(p_Antall * coalesce(v_Enhetskost, nullif(p_Kostpris, 0), 0), 4);
  v_Eks := round(p_Omsetning / (1 + coalesce(v_Mva, 0) / 100), 4);

  IF v_Finnes AND p_Antall <> 0 THEN
    INSERT INTO Beholdning AS b (Bh_Va_Id, Bh_Ik_Ku_Id, Bh_Antall) VALUES (v_Va, p_Ik_Ku_Id, -p_Antall)
    ON CONFLICT (Bh_Va_Id, Bh_Ik_Ku_Id) DO UPDATE SET Bh_Antall = b.Bh_Antall - p_Antall;
  END IF;

  INSERT INTO Butikksalg (Bu_Ik_Ku_Id, Bu_Va_Id, Bu_Dato, Bu_Antall, Bu_Omsetning, Bu_Kostpris, Bu_Status)
  VALUES (p_Ik_Ku_Id, v_Va, v_Dag, p_Antall, p_Omsetning, v_Kost, coalesce(p_Status, 1));

  INSERT INTO PosSalgPrAvdPrDagPrVare AS s (Pos_AvdDagVare_Ik_Ku_Id, Pos_AvdDagVare_Dato, Pos_AvdDagVare_Va_Id,
                                            Pos_AvdDagVare_AntallSolgt, Pos_AvdDagVare_OmsInklMva,
                                            Pos_AvdDagVare_OmsEksMva, Pos_AvdDagVare_Kostpris)
  VALUES (p_Ik_Ku_Id, v_Dag, v_Va, p_Antall, p_Omsetning, v_Eks, v_Kost)
  ON CONFLICT (Pos_AvdDagVare_Ik_Ku_Id, Pos_AvdDagVare_Dato, Pos_AvdDagVare_Va_Id) DO UPDATE
     SET Pos_AvdDagVare_AntallSolgt = s.Pos_AvdDagVare_AntallSolgt + EXCLUDED.Pos_AvdDagVare_AntallSolgt,
         Pos_AvdDagVare_OmsInklMva = s.Pos_AvdDagVare_OmsInklMva + EXCLUDED.Pos_AvdDagVare_OmsInklMva,
         Pos_AvdDagVare_OmsEksMva = s.Pos_AvdDagVare_OmsEksMva + EXCLUDED.Pos_AvdDagVare_OmsEksMva,
         Pos_AvdDagVare_Kostpris = s.Pos_AvdDagVare_Kostpris + EXCLUDED.Pos_AvdDagVare_Kostpris;

  INSERT INTO PosSalgPrDagPrVare AS s (Pos_DagVare_Va_Id, Pos_DagVare_Dato, Pos_DagVare_AntallSolgt,
                                       Pos_DagVare_OmsInklMva, Pos_DagVare_OmsEksMva, Pos_DagVare_Kostpris)
  VALUES (v_Va, v_Dag, p_Antall, p_Omsetning, v_Eks, v_Kost)
  ON CONFLICT (Pos_DagVare_Va_Id, Pos_DagVare_Dato) DO UPDATE
     SET Pos_DagVare_AntallSolgt = s.Pos_DagVare_AntallSolgt + EXCLUDED.Pos_DagVare_AntallSolgt,
         Pos_DagVare_OmsInklMva = s.Pos_DagVare_OmsInklMva + EXCLUDED.Pos_DagVare_OmsInklMva,
         Pos_DagVare_OmsEksMva = s.Pos_DagVare_OmsEksMva + EXCLUDED.Pos_DagVare_OmsEksMva,
         Pos_DagVare_Kostpris = s.Pos_DagVare_Kostpris + EXCLUDED.Pos_DagVare_Kostpris;

  INSERT INTO PosSalgPrDag AS s (Pos_Dag_Ik_Ku_ID, Pos_Dag_Dato, Pos_Dag_OmsInklMva, Pos_Dag_OmsEksMva, Pos_Dag_Kostpris,
                                 Pos_Dag_OmsInklMvaHeravPOS, Pos_Dag_OmsEksMvaHeravPOS, Pos_Dag_KostprisHeravPOS,
                                 Pos_Dag_AntSolgtTotalt, Pos_Dag_EkstraAntSolgt)
  VALUES (p_Ik_Ku_Id, v_Dag, p_Omsetning, v_Eks, v_Kost, p_Omsetning, v_Eks, v_Kost, p_Antall,
          coalesce(p_EkstraAntall, 0))
  ON CONFLICT (Pos_Dag_Ik_Ku_ID, Pos_Dag_Dato) DO UPDATE
     SET Pos_Dag_OmsInklMva = s.Pos_Dag_OmsInklMva + EXCLUDED.Pos_Dag_OmsInklMva,
         Pos_Dag_OmsEksMva = s.Pos_Dag_OmsEksMva + EXCLUDED.Pos_Dag_OmsEksMva,
         Pos_Dag_Kostpris = s.Pos_Dag_Kostpris + EXCLUDED.Pos_Dag_Kostpris,
         Pos_Dag_OmsInklMvaHeravPOS = s.Pos_Dag_OmsInklMvaHeravPOS + EXCLUDED.Pos_Dag_OmsInklMvaHeravPOS,
         Pos_Dag_OmsEksMvaHeravPOS = s.Pos_Dag_OmsEksMvaHeravPOS + EXCLUDED.Pos_Dag_OmsEksMvaHeravPOS,
         Pos_Dag_KostprisHeravPOS = s.Pos_Dag_KostprisHeravPOS + EXCLUDED.Pos_Dag_KostprisHeravPOS,
         Pos_Dag_AntSolgtTotalt = s.Pos_Dag_AntSolgtTotalt + EXCLUDED.Pos_Dag_AntSolgtTotalt,
         Pos_Dag_EkstraAntSolgt = s.Pos_Dag_EkstraAntSolgt + EXCLUDED.Pos_Dag_EkstraAntSolgt;
END
$$;

-- The older form without the line status: every sum counts as status 1.
CREATE FUNCTION dbo.UpdateButikksalg2(p_Ik_Ku_Id integer, p_Va_Id citext, p_Dato timestamp, p_Antall numeric,
                                      p_Omsetning numeric, p_Kostpris numeric, p_EkstraAntall numeric) RETURNS void
LANGUAGE sql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT dbo.UpdateButikksalg2(p_Ik_Ku_Id, p_Va_Id, p_Dato, p_Antall, p_Omsetning, p_Kostpris, p_EkstraAntall, 1)
$$;

-- A till's article number as the ERP knows it: p_Fra and p_Til are the engine's replacements
-- (its article-number replacement); a number not among them stays as it is, trimmed.
CREATE FUNCTION dbo.KasseVarenummer(p_Va_Id citext, p_Fra citext[], p_Til citext[]) RETURNS citext
LANGUAGE sql IMMUTABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT coalesce((SELECT btrim(x.t) FROM unnest(p_Fra, p_Til) AS x(f, t)
                    WHERE upper(btrim(x.f)) = upper(btrim(p_Va_Id)) LIMIT 1),
                  btrim(p_Va_Id))::citext
$$;

-- The lines of a settlement's receipts not yet posted (receipts of status 0, lines not
-- deleted), each under the article number to post it under, in upper case.
CREATE FUNCTION dbo.ButikksalgLinjer(p_Ik_Ku_Id integer, p_KasseNr citext, p_Op_Id integer, p_Fra citext[],
                                     p_Til citext[])
RETURNS TABLE (Pos_Id integer, Va_Id citext, Ol_Status integer, Antall numeric, Omsetning numeric)
LANGUAGE sql STABLE SET search_path = dbo, public, pg_temp AS $$
  SELECT o.Pos_Id, upper(dbo.KasseVarenummer(l.Pos_Ol_Va_Id, p_Fra, p_Til))::citext, l.Pos_Ol_Status, l.Pos_Ol_Antall,
         l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100
    FROM Posordre o
    JOIN PosOrdrelinje l ON l.Pos_Ol_Pos_Id = o.Pos_Id
   WHERE o.Pos_Or_Op_Id = p_Op_Id AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = btrim(p_KasseNr)
     AND o.Pos_Or_Status = 0 AND o.Pos_Or_OppdatertBeholdning IS NULL AND l.Pos_Ol_Slettet = 0
$$;

-- Posts the store sales of one fetched settlement (department p_Ik_Ku_Id, till p_KasseNr, the
-- till's settlement p_Op_Id). p_TillDbVersion is the till's database version: tills of 110 or
-- lower have no line status, and their sums count as status 1. p_Fra and p_Til replace the
-- till's article numbers by the numbers to post under (the engine's article-number
-- replacement); a number not listed is posted as it is. Lines of receipts already posted are
-- left out, the receipts are marked posted, and the hourly sales are added the first time the
-- settlement is posted. Returns the number of sums posted.
CREATE FUNCTION dbo.PostButikksalg(p_Ik_Ku_Id integer, p_KasseNr citext, p_Op_Id integer, p_TillDbVersion integer,
                                   p_Fra citext[], p_Til citext[]) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Kasse citext := btrim(p_KasseNr);
  v_Dato timestamp;
  v_MedStatus boolean;
  -- A database that does not record its version has this schema, and with it the line status.
  v_AttePar boolean := coalesce((SELECT i.In_DbVersjon FROM Innstillinger i ORDER BY i.In_ID LIMIT 1), 1051) > 1050;
  v_Antall integer := 0;
  r record;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF NOT EXISTS (SELECT 1 FROM InternkundeKasse k WHERE k.Ikk_Ik_Ku_ID = p_Ik_Ku_Id AND k.Ikk_Kassenummer = v_Kasse) THEN
    RAISE EXCEPTION '% er ikke en gyldig avdeling',
      coalesce((SELECT i.Ik_Avdelingsnummer::text FROM Internkunde i WHERE i.Ik_Ku_ID = p_Ik_Ku_Id), p_Ik_Ku_Id::text);
  END IF;
  IF coalesce(array_length(p_Fra, 1), 0) <> coalesce(array_length(p_Til, 1), 0) THEN
    RAISE EXCEPTION 'Listen over erstattede varenumre er ufullstendig';
  END IF;
  SELECT o.Pos_Op_Tidspunkt INTO v_Dato
    FROM PosOppgjor o
   WHERE o.Pos_Op_Id = p_Op_Id AND o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_Id AND o.Pos_Op_KasseNr = v_Kasse;
  IF v_Dato IS NULL THEN
    RAISE EXCEPTION 'Du må oppgi en salgsdato først';
  END IF;
  -- The settlement's receipts stay locked until the transaction ends: a second posting of the
  -- same settlement waits here and then finds them posted.
  PERFORM 1 FROM Posordre o
   WHERE o.Pos_Or_Op_Id = p_Op_Id AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = v_Kasse
   ORDER BY o.Pos_Id FOR UPDATE;

  v_MedStatus := coalesce(p_TillDbVersion, 0) > 110;
  PERFORM dbo.StartBeholdningstransaksjon(2, format('%s/%s/%s', p_Ik_Ku_Id, v_Kasse, p_Op_Id), NULL);
  FOR r IN
    SELECT l.Va_Id AS Va, CASE WHEN v_MedStatus THEN coalesce(l.Ol_Status, 1) ELSE 1 END AS Status,
           sum(l.Antall) AS Antall, round(sum(l.Omsetning), 4) AS Omsetning
      FROM dbo.ButikksalgLinjer(p_Ik_Ku_Id, v_Kasse, p_Op_Id, p_Fra, p_Til) l
     GROUP BY 1, 2
     ORDER BY 1, 2
  LOOP
    -- Databases of version 1050 or older know UpdateButikksalg2 without the line status.
    IF coalesce(v_AttePar, false) THEN
      PERFORM dbo.UpdateButikksalg2(p_Ik_Ku_Id, r.Va, v_Dato, r.Antall, r.Omsetning, 0, 0, r.Status);
    ELSE
      PERFORM dbo.UpdateButikksalg2(p_Ik_Ku_Id, r.Va, v_Dato, r.Antall, r.Omsetning, 0, 0);
    END IF;
    v_Antall := v_Antall + 1;
  END LOOP;
  PERFORM dbo.AvsluttBeholdningstransaksjon();

  -- The receipts posted now, counted per article and in the day's total.
  WITH bonger AS (
    SELECT l.Va_Id AS Va, count(DISTINCT l.Pos_Id) AS Antall
      FROM dbo.ButikksalgLinjer(p_Ik_Ku_Id, v_Kasse, p_Op_Id, p_Fra, p_Til) l
     GROUP BY 1)
  UPDATE PosSalgPrAvdPrDagPrVare s SET Pos_AvdDagVare_AntallBonger = s.Pos_AvdDagVare_AntallBonger + b.Antall
    FROM bonger b
   WHERE s.Pos_AvdDagVare_Ik_Ku_Id = p_Ik_Ku_Id AND s.Pos_AvdDagVare_Dato = v_Dato::date AND s.Pos_AvdDagVare_Va_Id = b.Va;
  UPDATE PosSalgPrDag s
     SET Pos_Dag_AntBonger = s.Pos_Dag_AntBonger
           + (SELECT count(DISTINCT l.Pos_Id) FROM dbo.ButikksalgLinjer(p_Ik_Ku_Id, v_Kasse, p_Op_Id, p_Fra, p_Til) l)
   WHERE s.Pos_Dag_Ik_Ku_ID = p_Ik_Ku_Id AND s.Pos_Dag_Dato = v_Dato::date;

  -- Hourly sales, once per settlement: the number of receipts and their turnover alike.
  INSERT INTO PosTimesalgOppgjor (Pto_Ik_Ku_Id, Pto_KasseNr, Pto_Op_Id) VALUES (p_Ik_Ku_Id, v_Kasse, p_Op_Id)
  ON CONFLICT DO NOTHING;
  IF FOUND THEN
    INSERT INTO timesalg AS t (Ts_Ik_Ku_ID, Ts_Dato, Ts_Time, Ts_Omsetning, Ts_AntallSalg)
    SELECT p_Ik_Ku_Id, v_Dato, extract(hour FROM o.Pos_Or_Tidspunkt)::integer, sum(v.SumInklMva), count(*)
      FROM Posordre o
      JOIN vPosOrdresum v ON v.Pos_Id = o.Pos_Id
     WHERE o.Pos_Or_Op_Id = p_Op_Id AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = v_Kasse
       AND o.Pos_Or_Status = 0 AND o.Pos_Or_Tidspunkt IS NOT NULL
     GROUP BY 3
     ORDER BY 3
    ON CONFLICT (Ts_Ik_Ku_ID, Ts_Dato, Ts_Time) DO UPDATE
       SET Ts_Omsetning = t.Ts_Omsetning + EXCLUDED.Ts_Omsetning,
           Ts_AntallSalg = t.Ts_AntallSalg + EXCLUDED.Ts_AntallSalg;
  END IF;

  UPDATE Posordre o SET Pos_Or_OppdatertBeholdning = localtimestamp
   WHERE o.Pos_Or_Op_Id = p_Op_Id AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = v_Kasse
     AND o.Pos_Or_OppdatertBeholdning IS NULL;
  RETURN v_Antall;
END
$$;

-- The article numbers of a settlement's receipts not yet posted, for the engine's replacement.
CREATE FUNCTION dbo.ButikksalgVarenumre(p_Ik_Ku_Id integer, p_KasseNr citext, p_Op_Id integer)
RETURNS SETOF citext
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
  SELECT DISTINCT btrim(l.Pos_Ol_Va_Id)::citext
    FROM Posordre o
    JOIN PosOrdrelinje l ON l.Pos_Ol_Pos_Id = o.Pos_Id
   WHERE o.Pos_Or_Op_Id = p_Op_Id AND o.Pos_Or_Ik_Ku_Id = p_Ik_Ku_Id AND o.Pos_Or_KasseNr = btrim(p_KasseNr)
     AND o.Pos_Or_Status = 0 AND o.Pos_Or_OppdatertBeholdning IS NULL AND l.Pos_Ol_Slettet = 0
   ORDER BY 1
$$;

-- The sales tables are written by the posting alone; every user reads them and may post.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'
  FROM unnest(ARRAY['PosSalgPrDag', 'PosSalgPrDagPrVare', 'PosSalgPrAvdPrDagPrVare', 'timesalg', 'PosTimesalgOppgjor']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['PostButikksalg(integer,citext,integer,integer,citext[],citext[])',
                    'ButikksalgVarenumre(integer,citext,integer)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{}'
  FROM unnest(ARRAY['ButikksalgLinjer(integer,citext,integer,citext[],citext[])',
                    'KasseVarenummer(citext,citext[],citext[])',
                    'UpdateButikksalg2(integer,citext,timestamp without time zone,numeric,numeric,numeric,numeric,integer)',
                    'UpdateButikksalg2(integer,citext,timestamp without time zone,numeric,numeric,numeric,numeric)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
