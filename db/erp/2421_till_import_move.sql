-- The move of a fetched till batch into the ERP database's till tables, the transfer log of the
-- fetch, the gift cards and credit notes the tills issued, and the mark of a settlement posted.
--
-- A till row is known by its department, its till and its id at the till: every move below
-- inserts only what is not there yet under that key, so a batch fetched a second time (the
-- till's commit was lost after the ERP's) changes nothing. All of it runs in the fetch's one
-- ERP transaction; users reach it only through the functions.

-- The till's own receipt id beside the ERP's Pos_Id, unique per department and till.
ALTER TABLE Posordre
  ADD COLUMN IF NOT EXISTS Pos_Or_Id integer,
  ADD COLUMN IF NOT EXISTS Pos_Or_Varetelling smallint NOT NULL DEFAULT 0;
-- Not partial: the moves below find receipts through it by a join, where a partial index's
-- condition is not seen to hold.
CREATE UNIQUE INDEX IF NOT EXISTS Posordre_Kassenokkel ON Posordre (Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Id);
-- Receipts fetched from the tills are numbered apart from those written here before.
CREATE SEQUENCE PosordreNr START 1000000;

ALTER TABLE PosOrdrelinje
  ADD COLUMN IF NOT EXISTS Pos_Ol_Status smallint,
  ADD COLUMN IF NOT EXISTS Pos_Ol_Mersalg smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS Pos_Ol_Visningsvare smallint,
  ADD COLUMN IF NOT EXISTS Pos_Ol_GjeldendePris numeric,
  -- The ERP order and customer a line was sold against, on tills that know them.
  ADD COLUMN IF NOT EXISTS Pos_Ol_Ostrel_Or_Id integer,
  ADD COLUMN IF NOT EXISTS Pos_Ol_Ostrel_Ku_Id integer;
ALTER TABLE PosBetaling ADD COLUMN IF NOT EXISTS Pos_Bet_Vu_Kurs numeric;

-- When the fetch brought the settlement in (the next fetch starts after the newest of these),
-- and when its store sales and credit orders were posted; the settlement's comment.
ALTER TABLE PosOppgjor
  ADD COLUMN IF NOT EXISTS Pos_Op_Synkronisert timestamp,
  ADD COLUMN IF NOT EXISTS Pos_Op_Postet timestamp,
  ADD COLUMN IF NOT EXISTS Pos_Op_Kommentar citext;
CREATE INDEX IF NOT EXISTS PosOppgjor_Synkronisert ON PosOppgjor (Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Id)
  WHERE Pos_Op_Synkronisert IS NOT NULL;

-- Which hours of a department's tills the fetch takes: null or not 0 every clocked-out period,
-- 0 only the periods released at the till.
ALTER TABLE Internkunde ADD COLUMN IF NOT EXISTS Ik_TimeImportType integer;

-- A bank terminal's line is one of its receipt's: till ids repeat between tills.
ALTER TABLE PosBetalingBankinfo DROP CONSTRAINT IF EXISTS posbetalingbankinfo_pkey;
ALTER TABLE PosBetalingBankinfo ADD PRIMARY KEY (Pos_Bbi_Pos_Id, Pos_Bbi_Id);

-- Clock-in periods of the tills' staff and their split into time codes; status 32 and above
-- means transferred to payroll.
CREATE TABLE IF NOT EXISTS PosTimer (
  Pt_Ti_Id integer NOT NULL,
  Pt_Ik_Ku_Id integer NOT NULL,
  Pt_KasseNr citext NOT NULL,
  Pt_Ika_Id citext NOT NULL,
  Pt_Godkjenn_Gr_Id integer,
  Pt_TidInn timestamp NOT NULL,
  Pt_TidUt timestamp,
  Pt_Tekst citext,
  Pt_InnMetode smallint NOT NULL DEFAULT 0,
  Pt_UtMetode smallint,
  Pt_KorrigertTidInn timestamp,
  Pt_KorrigertTidUt timestamp,
  Pt_Status smallint NOT NULL DEFAULT 0,
  Pt_Manuell_Tk_Id integer,
  Pt_TrekkPause smallint,
  Pt_Syk_Gr_Id integer,
  Pt_Hentet timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (Pt_Ik_Ku_Id, Pt_KasseNr, Pt_Ti_Id)
);
CREATE TABLE IF NOT EXISTS PosTimerPrKode (
  Ptk_Ti_Id integer NOT NULL,
  Ptk_Ik_Ku_Id integer NOT NULL,
  Ptk_KasseNr citext NOT NULL,
  Ptk_Tk_Id integer NOT NULL,
  Ptk_Tid timestamp,
  PRIMARY KEY (Ptk_Ik_Ku_Id, Ptk_KasseNr, Ptk_Ti_Id, Ptk_Tk_Id),
  FOREIGN KEY (Ptk_Ik_Ku_Id, Ptk_KasseNr, Ptk_Ti_Id) REFERENCES PosTimer ON UPDATE CASCADE ON DELETE CASCADE
);

-- Gift cards (POSGAVEKORT) and credit notes (POSTilgodelapp) issued at a till: one per id,
-- issuing department and till; redeemed where the …_BET_ columns say.
CREATE TABLE POSGAVEKORT (
  GA_ID citext NOT NULL,
  GA_AVDNR citext NOT NULL,
  GA_KASSENR citext NOT NULL,
  GA_AN_ID citext,
  GA_OL_ID integer,
  GA_BELOP numeric NOT NULL DEFAULT 0,
  GA_GYLDIGTIL timestamp,
  GA_BET_AVDNR citext,
  GA_BET_KASSENR citext,
  GA_BET_AN_ID citext,
  GA_BT_ID integer,
  GA_SYNKTIDSPUNKT timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (GA_ID, GA_AVDNR, GA_KASSENR)
);
CREATE TABLE POSTilgodelapp (
  TG_ID citext NOT NULL,
  TG_AVDNR citext NOT NULL,
  TG_KASSENR citext NOT NULL,
  TG_AN_ID citext,
  TG_OR_ID integer,
  TG_BELOP numeric NOT NULL DEFAULT 0,
  TG_GYLDIGTIL timestamp,
  TG_BET_AVDNR citext,
  TG_BET_KASSENR citext,
  TG_BET_AN_ID citext,
  TG_BT_ID integer,
  TG_SYNKTIDSPUNKT timestamp NOT NULL DEFAULT localtimestamp,
  PRIMARY KEY (TG_ID, TG_AVDNR, TG_KASSENR)
);

-- The transfer log of the fetch: 0 run started (removed again at its end), 1 started up, 2 all
-- tables copied, 3 imported, 4 failed before the import, 5 hours marked, 6 the import failed,
-- 7 done.
CREATE TABLE dts_logg (
  dl_id bigint GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  dl_dlt_id integer NOT NULL CHECK (dl_dlt_id BETWEEN 0 AND 7),
  dl_ik_ku_id integer NOT NULL,
  dl_kassenr citext NOT NULL,
  dl_tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  dl_dp_id integer NOT NULL DEFAULT 1,
  dl_info citext
);
CREATE INDEX dts_logg_kasse ON dts_logg (dl_ik_ku_id, dl_kassenr, dl_tidspunkt);

CREATE FUNCTION dbo.SkrivDtsLogg(p_Type integer, p_Ik_Ku_Id integer, p_KasseNr text, p_Info text) RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  INSERT INTO dts_logg (dl_dlt_id, dl_ik_ku_id, dl_kassenr, dl_dp_id, dl_info)
  VALUES (p_Type, p_Ik_Ku_Id, btrim(p_KasseNr), 1, coalesce(left(nullif(p_Info, ''), 255), '1'));
END
$$;

-- The start marks of a till's runs, removed when a run ends well.
CREATE FUNCTION dbo.SlettDtsLoggStart(p_Ik_Ku_Id integer, p_KasseNr text) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  DELETE FROM dts_logg WHERE dl_dlt_id = 0 AND dl_ik_ku_id = p_Ik_Ku_Id AND dl_kassenr = btrim(p_KasseNr)::citext;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- One batch of gift cards ('G') or credit notes ('T') read from a till, as a JSON array of
-- objects (id, avdnr, kassenr, an_id, lenke, belop, gyldigtil, bet_avdnr, bet_kassenr,
-- bet_an_id, bt_id). A card not yet known is added; a known one gets its redemption columns.
-- Returns the number of cards added or changed.
CREATE FUNCTION dbo.ImporterPosKort(p_Type text, p_Kort jsonb) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Tabell text;
  v_Prefiks text;
  v_Lenke text;
  v_Antall integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  CASE p_Type
    WHEN 'G' THEN v_Tabell := 'posgavekort'; v_Prefiks := 'ga'; v_Lenke := 'ga_ol_id';
    WHEN 'T' THEN v_Tabell := 'postilgodelapp'; v_Prefiks := 'tg'; v_Lenke := 'tg_or_id';
    ELSE RAISE EXCEPTION USING MESSAGE = format('Ukjent korttype %s', p_Type);
  END CASE;
  EXECUTE replace(replace(replace($q$
    INSERT INTO dbo.TABELL AS g (P_ID, P_AVDNR, P_KASSENR, P_AN_ID, LENKE, P_BELOP, P_GYLDIGTIL,
                                 P_BET_AVDNR, P_BET_KASSENR, P_BET_AN_ID, P_BT_ID, P_SYNKTIDSPUNKT)
    SELECT btrim(k.id), btrim(k.avdnr), btrim(k.kassenr), btrim(k.an_id), k.lenke, k.belop, k.gyldigtil,
           nullif(btrim(k.bet_avdnr), ''), nullif(btrim(k.bet_kassenr), ''), nullif(btrim(k.bet_an_id), ''), k.bt_id,
           localtimestamp
      FROM jsonb_to_recordset($1) AS k(id text, avdnr text, kassenr text, an_id text, lenke integer, belop numeric,
                                       gyldigtil timestamp, bet_avdnr text, bet_kassenr text, bet_an_id text, bt_id integer)
    ON CONFLICT (P_ID, P_AVDNR, P_KASSENR) DO UPDATE
       SET P_BET_AVDNR = EXCLUDED.P_BET_AVDNR, P_BET_KASSENR = EXCLUDED.P_BET_KASSENR,
           P_BET_AN_ID = EXCLUDED.P_BET_AN_ID, P_BT_ID = EXCLUDED.P_BT_ID
     WHERE (g.P_BET_AVDNR, g.P_BET_KASSENR, g.P_BET_AN_ID, g.P_BT_ID)
           IS DISTINCT FROM (EXCLUDED.P_BET_AVDNR, EXCLUDED.P_BET_KASSENR, EXCLUDED.P_BET_AN_ID, EXCLUDED.P_BT_ID)
  $q$, 'TABELL', v_Tabell), 'LENKE', v_Lenke), 'P_', v_Prefiks || '_') USING p_Kort;
  GET DIAGNOSTICS v_Antall = ROW_COUNT;
  RETURN v_Antall;
END
$$;

-- Moves one fetched batch (department, till, batch key) from the import tables into the till
-- tables. Returns the number of settlements added. The batch's receipts are found once, by
-- the till's receipt ids in the index of Posordre, and kept in a table of the session's own
-- (the till's receipt id, the ERP's), through which the lines, payments and the rest find
-- their receipt: the batch was written in the same transaction, so no statistics know its
-- rows yet, and a join of it with all of Posordre would be planned as if both were empty.
CREATE FUNCTION dbo.ExecuteDtsFromPos(Ik_Ku_Id integer, KasseNr text, UnId uuid) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  a integer := ExecuteDtsFromPos.Ik_Ku_Id;
  k citext := btrim(ExecuteDtsFromPos.KasseNr);
  u uuid := ExecuteDtsFromPos.UnId;
  v_Oppgjor integer;
  v_Bonger integer[];
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  CREATE TEMP TABLE IF NOT EXISTS dts_kvittering (or_id integer PRIMARY KEY, pos_id integer NOT NULL) ON COMMIT DELETE ROWS;
  DELETE FROM pg_temp.dts_kvittering;

  -- Reference rows the till knows and the ERP does not yet.
  INSERT INTO PosKortutsteder (Pos_Ko_Id, Pos_Ko_Navn)
  SELECT DISTINCT ON (t.tki_id) t.tki_id, btrim(t.tki_navn) FROM Temp_Kortutsteder_Import t
   WHERE t.tki_unid = u AND t.tki_ik_ku_id = a AND t.tki_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosBetalingsform (Pos_Bf_Id, Pos_Bf_Navn)
  SELECT DISTINCT ON (t.tbfi_id) t.tbfi_id, btrim(t.tbfi_navn) FROM Temp_Betalingform_Import t
   WHERE t.tbfi_unid = u AND t.tbfi_ik_ku_id = a AND t.tbfi_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosBetalingform (Pos_Bf_Id, Pos_Bf_Navn, Pos_Bf_Paavirkersalg)
  SELECT DISTINCT ON (t.tbfi_id) t.tbfi_id, btrim(t.tbfi_navn), t.tbfi_paavirkersalg FROM Temp_Betalingform_Import t
   WHERE t.tbfi_unid = u AND t.tbfi_ik_ku_id = a AND t.tbfi_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosPengeenhet (Pos_Pe_Id, Pos_Pe_Navn, Pos_Pe_Verdi)
  SELECT DISTINCT ON (t.tpi_id) t.tpi_id, btrim(t.tpi_navn), t.tpi_verdi FROM Temp_Pengeenhet_Import t
   WHERE t.tpi_unid = u AND t.tpi_ik_ku_id = a AND t.tpi_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosGrunnType (POS_GT_ID, POS_GT_NAVN)
  SELECT DISTINCT ON (t.tgi_id) t.tgi_id, btrim(t.tgi_navn) FROM Temp_Grunntype_Import t
   WHERE t.tgi_unid = u AND t.tgi_ik_ku_id = a AND t.tgi_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosGrunn (Pos_Gr_Id, Pos_Gr_Gt_Id, Pos_Gr_Navn, Pos_Gr_Utskriftsflagg)
  SELECT DISTINCT ON (t.tgi_id) t.tgi_id, t.tgi_gt_id, left(btrim(t.tgi_navn), 50), t.tgi_utskriftsflagg
    FROM Temp_Grunn_Import t
   WHERE t.tgi_unid = u AND t.tgi_ik_ku_id = a AND t.tgi_kassenr = k
  ON CONFLICT DO NOTHING;

  -- Staff of the department the ERP does not know yet (the ERP numbers its staff).
  INSERT INTO InternkundeAnsatt (Ika_ID, Ika_Ik_Ku_ID, Ika_Navn, Ika_Aktiv, Ika_AnsattDato)
  SELECT DISTINCT ON (btrim(t.tikai_id)::integer) btrim(t.tikai_id)::integer, a, btrim(t.tikai_navn),
         t.tikai_aktiv, t.tikai_ansattdato::date
    FROM Temp_InternkundeAnsatt_Import t
   WHERE t.tikai_unid = u AND t.tikai_ik_ku_id = a AND t.tikai_kassenr = k AND btrim(t.tikai_id) ~ '^[0-9]{1,9}$'
  ON CONFLICT DO NOTHING;

  -- Settlements, with their counted change money and payment forms.
  INSERT INTO PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Ika_Id, Pos_Op_Tidspunkt,
                          Pos_Op_TidspunktFerdig, Pos_Op_Type, Pos_Op_AntKunderInnom, Pos_Op_Nattsafe_Innkastnr,
                          Pos_Op_Kommentar, Pos_Op_Synkronisert)
  SELECT DISTINCT ON (t.toi_op_id) t.toi_op_id, a, k, btrim(t.toi_ika_id), t.toi_tidspunkt, t.toi_tidspunktferdig,
         btrim(t.toi_type), t.toi_antkunderinnom, t.toi_nattsafe_innkastnr, t.toi_kommentar, localtimestamp
    FROM Temp_Oppgjor_Import t
   WHERE t.toi_unid = u AND t.toi_ik_ku_id = a AND t.toi_kassenr = k
  ON CONFLICT DO NOTHING;
  GET DIAGNOSTICS v_Oppgjor = ROW_COUNT;

  INSERT INTO PosOppgjorLinje (Pos_Opl_Op_Id, Pos_Opl_Op_Ik_Ku_ID, Pos_Opl_Op_KasseNr, Pos_Opl_Pe_Id, Pos_Opl_Vekslepenger)
  SELECT t.toli_op_id, a, k, t.toli_pe_id, round(sum(t.toli_vekslepenger))::integer
    FROM Temp_Oppgjorlinje_Import t
    JOIN PosOppgjor o ON o.Pos_Op_Id = t.toli_op_id AND o.Pos_Op_Ik_Ku_ID = a AND o.Pos_Op_KasseNr = k
    JOIN PosPengeenhet p ON p.Pos_Pe_Id = t.toli_pe_id
   WHERE t.toli_unid = u AND t.toli_ik_ku_id = a AND t.toli_kassenr = k
   GROUP BY t.toli_op_id, t.toli_pe_id
  ON CONFLICT DO NOTHING;

  INSERT INTO PosOppgjorBetaling (Pos_Ob_Op_Id, Pos_Ob_Op_Ik_Ku_ID, Pos_Ob_Op_KasseNr, Pos_Ob_Bf_Id, Pos_Ob_Belop, Pos_Ob_Opptalt)
  SELECT t.tobi_op_id, a, k, t.tobi_bf_id, sum(t.tobi_belop), sum(t.tobi_opptalt)
    FROM Temp_Oppgjorbetaling_Import t
    JOIN PosOppgjor o ON o.Pos_Op_Id = t.tobi_op_id AND o.Pos_Op_Ik_Ku_ID = a AND o.Pos_Op_KasseNr = k
    JOIN PosBetalingform f ON f.Pos_Bf_Id = t.tobi_bf_id
   WHERE t.tobi_unid = u AND t.tobi_ik_ku_id = a AND t.tobi_kassenr = k
   GROUP BY t.tobi_op_id, t.tobi_bf_id
  ON CONFLICT DO NOTHING;

  INSERT INTO PosEkstraAnsattOppgjor (Pos_Eao_Id, Pos_Eao_Ik_Ku_ID, Pos_Eao_KasseNr, Pos_Eao_Op_Id, Pos_Eao_Ika_Id,
                                      Pos_Eao_Utlev_Ika_Id, Pos_Eao_Navn, Pos_Eao_Tidspunkt)
  SELECT DISTINCT ON (t.teaoi_eao_id) t.teaoi_eao_id, a, k, t.teaoi_op_id, btrim(t.teaoi_ika_id),
         btrim(t.teaoi_utlev_ika_id), left(btrim(t.teaoi_navn), 50), t.teaoi_tidspunkt
    FROM Temp_Ekstraansattoppgjor_Import t
   WHERE t.teaoi_unid = u AND t.teaoi_ik_ku_id = a AND t.teaoi_kassenr = k
  ON CONFLICT DO NOTHING;

  -- Receipts: those fetched before keep their number, the new ones are numbered here; then
  -- what hangs on them finds its receipt through dts_kvittering.
  v_Bonger := ARRAY(SELECT DISTINCT t.toi_or_id FROM Temp_Ordre_Import t
                     WHERE t.toi_unid = u AND t.toi_ik_ku_id = a AND t.toi_kassenr = k);
  INSERT INTO pg_temp.dts_kvittering (or_id, pos_id)
  SELECT p.Pos_Or_Id, p.pos_id FROM Posordre p
   WHERE p.Pos_Or_Ik_Ku_Id = a AND p.Pos_Or_KasseNr = k AND p.Pos_Or_Id = ANY (v_Bonger);
  WITH ny AS (
    INSERT INTO Posordre (Pos_Id, Pos_Or_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id, Pos_Or_Ika_Id, Pos_Or_Tidspunkt,
                          Pos_Or_TidspunktFerdig, Pos_Or_Status, Pos_Or_Ku_Id, Pos_Or_Rekvisisjonsnummer, Pos_Or_Ra_Id,
                          Pos_Or_Rabatt_Ika_Id, Pos_Or_Statistikk_Ika_Id, Pos_Or_Varetelling)
    SELECT nextval('PosordreNr'), n.*
      FROM (SELECT DISTINCT ON (t.toi_or_id) t.toi_or_id, a, k, t.toi_op_id, btrim(t.toi_ika_id), t.toi_tidspunkt,
                   t.toi_tidspunktferdig, t.toi_status, t.toi_ku_id, left(btrim(t.toi_rekvisisjonsnummer), 30),
                   CASE WHEN btrim(t.toi_ra_id) ~ '^[0-9]{1,9}$' THEN btrim(t.toi_ra_id)::integer END,
                   nullif(btrim(t.toi_rabatt_ika_id), ''), nullif(btrim(t.toi_statistikk_ika_id), ''),
                   coalesce(t.toi_varetelling, 0)
              FROM Temp_Ordre_Import t
             WHERE t.toi_unid = u AND t.toi_ik_ku_id = a AND t.toi_kassenr = k
               AND NOT EXISTS (SELECT 1 FROM pg_temp.dts_kvittering m WHERE m.or_id = t.toi_or_id)
             ORDER BY t.toi_or_id) n
    RETURNING Pos_Or_Id, Pos_Id)
  INSERT INTO pg_temp.dts_kvittering (or_id, pos_id) SELECT ny.Pos_Or_Id, ny.Pos_Id FROM ny;

  INSERT INTO PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt,
                             Pos_Ol_Mvasats, Pos_Ol_Kostpris, Pos_Ol_Slettet, Pos_Ol_Status, Pos_Ol_Mersalg,
                             Pos_Ol_Visningsvare, Pos_Ol_GjeldendePris, Pos_Ol_Ostrel_Or_Id, Pos_Ol_Ostrel_Ku_Id)
  SELECT p.pos_id, t.toli_ol_id, btrim(t.toli_va_id), t.toli_antall, t.toli_salgspris, t.toli_rabatt, t.toli_mvasats,
         nullif(t.toli_kostpris, -1), coalesce(t.toli_slettet, 0), t.toli_status, t.toli_mersalg, t.toli_visningsvare,
         t.toli_gjeldendepris, t.toli_ostrel_or_id, t.toli_ostrel_ku_id
    FROM Temp_Ordrelinje_Import t
    JOIN pg_temp.dts_kvittering p ON p.or_id = t.toli_or_id
   WHERE t.toli_unid = u AND t.toli_ik_ku_id = a AND t.toli_kassenr = k
  ON CONFLICT DO NOTHING;

  INSERT INTO PosOrdrelinjeTekst (Pos_Olt_Pos_Id, Pos_Olt_Ol_Id, Pos_Olt_Navn)
  SELECT DISTINCT ON (p.pos_id, t.tot_ol_id) p.pos_id, t.tot_ol_id, btrim(t.tot_navn)
    FROM Temp_Ordrelinjetekst_Import t
    JOIN Temp_Ordrelinje_Import l ON l.toli_unid = u AND l.toli_ol_id = t.tot_ol_id
                                 AND l.toli_ik_ku_id = a AND l.toli_kassenr = k
    JOIN pg_temp.dts_kvittering p ON p.or_id = l.toli_or_id
   WHERE t.tot_unid = u AND t.tot_ik_ku_id = a AND t.tot_kassenr = k
  ON CONFLICT DO NOTHING;

  INSERT INTO PosBetaling (Pos_Bet_Pos_Id, Pos_Bet_Id, Pos_Bet_Bf_Id, Pos_Bet_Beloep, Pos_Bet_Vu_Kurs)
  SELECT p.pos_id, t.tbi_bt_id, f.Pos_Bf_Id, t.tbi_belop, t.tbi_vu_kurs
    FROM Temp_Betaling_Import t
    JOIN pg_temp.dts_kvittering p ON p.or_id = t.tbi_or_id
    LEFT JOIN PosBetalingsform f ON f.Pos_Bf_Id = t.tbi_bf_id
   WHERE t.tbi_unid = u AND t.tbi_ik_ku_id = a AND t.tbi_kassenr = k
  ON CONFLICT DO NOTHING;

  INSERT INTO PosBetalingBankinfo (Pos_Bbi_Id, Pos_Bbi_Pos_Id, Pos_Bbi_Bet_Id, Pos_Bbi_Ko_Id, Pos_Bbi_Kortdata,
                                   Pos_Bbi_Avstem_Sesjonsnummer)
  SELECT t.tbbi_bbi_id, b.Pos_Bet_Pos_Id, b.Pos_Bet_Id, ko.Pos_Ko_Id, left(btrim(t.tbbi_kortdata), 25),
         left(btrim(t.tbbi_avstem_sesjonsnummer), 10)
    FROM Temp_Betalingbankinfo_Import t
    JOIN Temp_Betaling_Import bt ON bt.tbi_unid = u AND bt.tbi_bt_id = t.tbbi_bt_id AND bt.tbi_ik_ku_id = a
                                AND bt.tbi_kassenr = k
    JOIN pg_temp.dts_kvittering p ON p.or_id = bt.tbi_or_id
    JOIN PosBetaling b ON b.Pos_Bet_Pos_Id = p.pos_id AND b.Pos_Bet_Id = t.tbbi_bt_id
    LEFT JOIN PosKortutsteder ko ON ko.Pos_Ko_Id = t.tbbi_ko_id
   WHERE t.tbbi_unid = u AND t.tbbi_ik_ku_id = a AND t.tbbi_kassenr = k
  ON CONFLICT DO NOTHING;

  INSERT INTO PosOrdreGrunn (Pos_Og_Pos_Id, Pos_Og_Gr_Id)
  SELECT p.pos_id, t.tog_gr_id
    FROM Temp_Ordregrunn_Import t
    JOIN pg_temp.dts_kvittering p ON p.or_id = t.tog_or_id
    JOIN PosGrunn g ON g.Pos_Gr_Id = t.tog_gr_id
   WHERE t.tog_unid = u AND t.tog_ik_ku_id = a AND t.tog_kassenr = k
  ON CONFLICT DO NOTHING;

  INSERT INTO PosOrdrelinjeGrunn (Pos_Olg_Pos_Id, Pos_Olg_Ol_Id, Pos_Olg_Gr_Id)
  SELECT l.Pos_Ol_Pos_Id, l.Pos_Ol_Id, t.tolg_gr_id
    FROM Temp_Ordrelinjegrunn_Import t
    JOIN Temp_Ordrelinje_Import tl ON tl.toli_unid = u AND tl.toli_ol_id = t.tolg_ol_id
                                  AND tl.toli_ik_ku_id = a AND tl.toli_kassenr = k
    JOIN pg_temp.dts_kvittering p ON p.or_id = tl.toli_or_id
    JOIN PosOrdrelinje l ON l.Pos_Ol_Pos_Id = p.pos_id AND l.Pos_Ol_Id = t.tolg_ol_id
    JOIN PosGrunn g ON g.Pos_Gr_Id = t.tolg_gr_id
   WHERE t.tolg_unid = u AND t.tolg_ik_ku_id = a AND t.tolg_kassenr = k
  ON CONFLICT DO NOTHING;

  -- Signatures and the receipts they were given on.
  INSERT INTO PosSignatur (Pos_Si_ID, Pos_Si_Ik_Ku_ID, Pos_Si_Kassenummer, Pos_Si_Bilde)
  SELECT DISTINCT ON (t.imp_pos_si_id) t.imp_pos_si_id, a, k, t.imp_pos_si_bilde
    FROM temp_POSSIGNATUR_Import t
   WHERE t.imp_pos_si_unid = u AND t.imp_pos_si_ik_ku_id = a AND t.imp_pos_si_kassenummer = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosOrdreSignatur (Pos_Orsi_Or_Id, Pos_Orsi_Or_Ik_Ku_ID, Pos_Orsi_Or_KasseNr, Pos_Orsi_Si_ID, Pos_Orsi_Sit_ID)
  SELECT p.pos_id, a, k, t.imp_pos_orsi_si_id, st.Pos_Sit_ID
    FROM temp_POSORDRESIGNATUR_Import t
    JOIN pg_temp.dts_kvittering p ON p.or_id = t.imp_pos_orsi_or_id
    JOIN PosSignatur s ON s.Pos_Si_ID = t.imp_pos_orsi_si_id AND s.Pos_Si_Ik_Ku_ID = a AND s.Pos_Si_Kassenummer = k
    LEFT JOIN PosSignaturType st ON st.Pos_Sit_ID = t.imp_pos_orsi_sit_id
   WHERE t.imp_pos_orsi_unid = u AND t.imp_pos_orsi_or_ik_ku_id = a AND t.imp_pos_orsi_or_kassenr = k
  ON CONFLICT DO NOTHING;

  -- Goods received at the till.
  INSERT INTO PosVareMottak (POS_VM_ID, POS_VM_Op_Ik_Ku_ID, POS_VM_Op_KasseNr, POS_VM_OP_ID, POS_VM_Tidspunkt,
                             POS_VM_REFERANSE, Pos_Vm_Ika_Id)
  SELECT DISTINCT ON (t.tvi_vm_id) t.tvi_vm_id, a, k, t.tvi_op_id, t.tvi_tidspunkt, btrim(t.tvi_referanse),
         CASE WHEN btrim(t.tvi_ika_id) ~ '^[0-9]{1,9}$' THEN btrim(t.tvi_ika_id)::integer END
    FROM Temp_Varemottak_Import t
   WHERE t.tvi_unid = u AND t.tvi_ik_ku_id = a AND t.tvi_kassenr = k AND char_length(k) <= 10
  ON CONFLICT DO NOTHING;
  INSERT INTO PosVareMottakLinje (POS_VML_VM_ID, POS_VML_Op_Ik_Ku_ID, POS_VML_Op_KasseNr, POS_VML_OP_ID, POS_VML_VA_ID,
                                  POS_VML_ANTALL, POS_VML_PRIS)
  SELECT t.tvmi_vm_id, a, k, t.tvmi_op_id, btrim(t.tvmi_va_id), t.tvmi_antall, t.tvmi_pris
    FROM Temp_Varemottaklinje_Import t
   WHERE t.tvmi_unid = u AND t.tvmi_ik_ku_id = a AND t.tvmi_kassenr = k
     AND EXISTS (SELECT 1 FROM PosVareMottak m
                  WHERE m.POS_VM_ID = t.tvmi_vm_id AND m.POS_VM_Op_Ik_Ku_ID = a AND m.POS_VM_Op_KasseNr = k)
     AND NOT EXISTS (SELECT 1 FROM PosVareMottakLinje x
                      WHERE x.POS_VML_VM_ID = t.tvmi_vm_id AND x.POS_VML_Op_Ik_Ku_ID = a AND x.POS_VML_Op_KasseNr = k);

  -- Clock-in hours and their time codes.
  INSERT INTO PosTimer (Pt_Ti_Id, Pt_Ik_Ku_Id, Pt_KasseNr, Pt_Ika_Id, Pt_Godkjenn_Gr_Id, Pt_TidInn, Pt_TidUt, Pt_Tekst,
                        Pt_InnMetode, Pt_UtMetode, Pt_KorrigertTidInn, Pt_KorrigertTidUt, Pt_Status, Pt_Manuell_Tk_Id,
                        Pt_TrekkPause, Pt_Syk_Gr_Id)
  SELECT DISTINCT ON (t.tti_id) t.tti_id, a, k, btrim(t.tti_ika_id), t.tti_godkjenn_gr_id, t.tti_tidinn, t.tti_tidut,
         t.tti_tekst, t.tti_innmetode, t.tti_utmetode, t.tti_korrigerttidinn, t.tti_korrigerttidut, t.tti_status,
         t.tti_manuell_tk_id, t.tti_trekkpause, t.tti_syk_gr_id
    FROM Temp_Timer_Import t
   WHERE t.tti_unid = u AND t.tti_ik_ku_id = a AND t.tti_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosTimerPrKode (Ptk_Ti_Id, Ptk_Ik_Ku_Id, Ptk_KasseNr, Ptk_Tk_Id, Ptk_Tid)
  SELECT DISTINCT ON (t.ttpi_ti_id, t.ttpi_tk_id) t.ttpi_ti_id, a, k, t.ttpi_tk_id, t.ttpi_tid
    FROM Temp_Timerprkode_Import t
    JOIN PosTimer pt ON pt.Pt_Ik_Ku_Id = a AND pt.Pt_KasseNr = k AND pt.Pt_Ti_Id = t.ttpi_ti_id
   WHERE t.ttpi_unid = u AND t.ttpi_ik_ku_id = a AND t.ttpi_kassenr = k
  ON CONFLICT DO NOTHING;

  RETURN v_Oppgjor;
END
$$;

-- Removes one batch from every import table.
CREATE FUNCTION dbo.DeleteFromTemp(Ik_Ku_Id integer, KasseNr text, UnId uuid) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  r record;
  v_Rader integer;
  v_Antall integer := 0;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  FOR r IN
    SELECT c.relname::text AS tabell,
           (SELECT a.attname FROM pg_attribute a WHERE a.attrelid = c.oid AND a.attname ~ '_unid$' AND a.attnum > 0) AS unid
      FROM pg_class c
     WHERE c.relnamespace = 'dbo'::regnamespace AND c.relkind = 'r' AND c.relname ~* '^temp_.*_import$'
  LOOP
    EXECUTE format('DELETE FROM dbo.%I WHERE %I = $1', r.tabell, r.unid) USING DeleteFromTemp.UnId;
    GET DIAGNOSTICS v_Rader = ROW_COUNT;
    v_Antall := v_Antall + v_Rader;
  END LOOP;
  RETURN v_Antall;
END
$$;

-- Marks a fetched settlement as posted. True when this call marked it; false when an earlier
-- fetch posted it already (its till's stamp was lost), so nothing is posted twice. A
-- settlement the ERP does not hold is refused.
CREATE FUNCTION dbo.MerkOppgjorPostet(p_Ik_Ku_Id integer, p_KasseNr text, p_Op_Id integer) RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  v_Postet timestamp;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  SELECT o.Pos_Op_Postet INTO v_Postet FROM PosOppgjor o
   WHERE o.Pos_Op_Id = p_Op_Id AND o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_Id AND o.Pos_Op_KasseNr = btrim(p_KasseNr)::citext
     FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION USING MESSAGE = format('Oppgjør %s fra kasse %s finnes ikke i Ostrel', p_Op_Id, btrim(p_KasseNr));
  END IF;
  IF v_Postet IS NOT NULL THEN
    RETURN false;
  END IF;
  UPDATE PosOppgjor o SET Pos_Op_Postet = localtimestamp
   WHERE o.Pos_Op_Id = p_Op_Id AND o.Pos_Op_Ik_Ku_ID = p_Ik_Ku_Id AND o.Pos_Op_KasseNr = btrim(p_KasseNr)::citext;
  RETURN true;
END
$$;

-- What the fetch last saw of a till's health: the receipts not yet in a settlement and the
-- newest settlement. Runs by itself, outside the fetch's transactions.
CREATE FUNCTION dbo.SettKasseHelse(p_Ik_Ku_Id integer, p_KasseNr text, p_AntIkkeOppgjort integer, p_SisteOppgjor timestamp)
RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  UPDATE InternkundeKasse
     SET Ikk_AntIkkeOppgjorteSalg = greatest(coalesce(p_AntIkkeOppgjort, 0), 0), Ikk_SistHentetOppgjor = p_SisteOppgjor
   WHERE Ikk_Ik_Ku_ID = p_Ik_Ku_Id AND btrim(Ikk_Kassenummer) = btrim(p_KasseNr);
END
$$;

-- The till's receipt id is the fetch's to write.
INSERT INTO dbo.DbKolonneUnntak (Dbk_Objekt, Dbk_Rettighet, Dbk_Kolonne, Dbk_Art) VALUES
  ('Posordre', 'INSERT', 'Pos_Or_Id', 'nummer'),
  ('Posordre', 'UPDATE', 'Pos_Or_Id', 'nummer');

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o = 'PosordreNr' THEN '{}'::text[]
                  WHEN o IN ('PosTimer', 'PosTimerPrKode') AND r <> 'r_OstrelUser' THEN '{SELECT}'
                  WHEN o IN ('PosTimer', 'PosTimerPrKode') THEN '{}'
                  ELSE '{SELECT}' END
  FROM unnest(ARRAY['PosordreNr', 'PosTimer', 'PosTimerPrKode', 'POSGAVEKORT', 'POSTilgodelapp', 'dts_logg']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{EXECUTE}'
  FROM unnest(ARRAY['SkrivDtsLogg(integer,integer,text,text)', 'SlettDtsLoggStart(integer,text)',
                    'ImporterPosKort(text,jsonb)', 'ExecuteDtsFromPos(integer,text,uuid)',
                    'DeleteFromTemp(integer,text,uuid)', 'MerkOppgjorPostet(integer,text,integer)',
                    'SettKasseHelse(integer,text,integer,timestamp)']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
