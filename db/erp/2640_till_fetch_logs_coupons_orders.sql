-- The rest of what the fetch brings from a till: its log types and log, the coupons used on
-- its receipts, its goods orders, the payouts of its payments, its settlements' attachments,
-- its order returns, its Vipps payments and the signatures given on payments and settlements.
--
-- As with the rest of the till tables, a row is known by its department, its till and its id
-- at the till (or by the ERP receipt it belongs to); the moves insert only what is not there
-- yet under that key, so a batch fetched again changes nothing. Only the fetch's functions
-- write these tables; users read them.

CREATE TABLE PosLoggtype (
  Pos_Lt_Id integer PRIMARY KEY,
  Pos_Lt_Navn citext NOT NULL
);

CREATE TABLE PosLogg (
  Pos_Lo_Id integer NOT NULL,
  Pos_Lo_Ik_Ku_ID integer NOT NULL,
  Pos_Lo_KasseNr citext NOT NULL,
  Pos_Lo_Ika_Id citext,
  Pos_Lo_Lt_Id integer REFERENCES PosLoggtype,
  Pos_Lo_Op_Id integer,
  Pos_Lo_Tidspunkt timestamp NOT NULL,
  Pos_Lo_Merknader citext,
  PRIMARY KEY (Pos_Lo_Id, Pos_Lo_Ik_Ku_ID, Pos_Lo_KasseNr)
);

-- A coupon as the till last reported it; and the receipt lines it was used on.
CREATE TABLE PosKupong (
  Pos_Kup_Id integer NOT NULL,
  Pos_Kup_Ik_Ku_ID integer NOT NULL,
  Pos_Kup_KasseNr citext NOT NULL,
  Pos_Kup_Pr_Id integer,
  Pos_Kup_Aktivert smallint,
  Pos_Kup_Oppr_Antall integer,
  Pos_Kup_Brukt_Antall integer,
  Pos_Kup_Merket_Brukt smallint,
  PRIMARY KEY (Pos_Kup_Id, Pos_Kup_Ik_Ku_ID, Pos_Kup_KasseNr)
);

CREATE TABLE PosKupongOrdrelinje (
  Pos_Kol_Kup_Id integer NOT NULL,
  Pos_Kol_Kup_Ik_Ku_ID integer NOT NULL,
  Pos_Kol_Kup_KasseNr citext NOT NULL,
  Pos_Kol_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Kol_Ol_Id integer NOT NULL,
  PRIMARY KEY (Pos_Kol_Kup_Id, Pos_Kol_Kup_Ik_Ku_ID, Pos_Kol_Kup_KasseNr, Pos_Kol_Pos_Id, Pos_Kol_Ol_Id),
  FOREIGN KEY (Pos_Kol_Kup_Id, Pos_Kol_Kup_Ik_Ku_ID, Pos_Kol_Kup_KasseNr) REFERENCES PosKupong
    ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);

-- Goods ordered at the till.
CREATE TABLE PosVarebestilling (
  Pos_Vb_Id integer NOT NULL,
  Pos_Vb_Ik_Ku_ID integer NOT NULL,
  Pos_Vb_KasseNr citext NOT NULL,
  Pos_Vb_Op_Id integer NOT NULL,
  Pos_Vb_Ika_Id citext,
  Pos_Vb_Tidspunkt timestamp NOT NULL,
  Pos_Vb_Referanse citext,
  Pos_Vb_Status integer,
  PRIMARY KEY (Pos_Vb_Id, Pos_Vb_Ik_Ku_ID, Pos_Vb_KasseNr)
);

CREATE TABLE PosVarebestillingLinje (
  Pos_Vbl_Id integer NOT NULL,
  Pos_Vbl_Ik_Ku_ID integer NOT NULL,
  Pos_Vbl_KasseNr citext NOT NULL,
  Pos_Vbl_Vb_Id integer NOT NULL,
  Pos_Vbl_Va_Id citext NOT NULL,
  Pos_Vbl_Antall numeric,
  PRIMARY KEY (Pos_Vbl_Id, Pos_Vbl_Ik_Ku_ID, Pos_Vbl_KasseNr),
  FOREIGN KEY (Pos_Vbl_Vb_Id, Pos_Vbl_Ik_Ku_ID, Pos_Vbl_KasseNr) REFERENCES PosVarebestilling
    ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);

-- A payout the till made to a customer (a payment of a receipt): who is paid, to which
-- account, with its state at the till. (The payouts of the daily settlement are PosUtbetaling.)
CREATE TABLE PosKundeUtbetaling (
  Pos_Kub_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Kub_Bt_Id integer NOT NULL,
  Pos_Kub_Kundenavn citext,
  Pos_Kub_Telefon citext,
  Pos_Kub_Epost citext,
  Pos_Kub_Adresse citext,
  Pos_Kub_Konto citext,
  Pos_Kub_Status smallint NOT NULL DEFAULT 0,
  PRIMARY KEY (Pos_Kub_Pos_Id, Pos_Kub_Bt_Id)
);

-- A file attached to a settlement.
CREATE TABLE PosVedlegg (
  Pos_Vlg_Id integer NOT NULL,
  Pos_Vlg_Ik_Ku_ID integer NOT NULL,
  Pos_Vlg_KasseNr citext NOT NULL,
  Pos_Vlg_Op_Id integer NOT NULL,
  Pos_Vlg_Filnavn citext,
  Pos_Vlg_Innhold bytea,
  PRIMARY KEY (Pos_Vlg_Id, Pos_Vlg_Ik_Ku_ID, Pos_Vlg_KasseNr)
);

-- A receipt that returns goods of another receipt (of this or another till).
CREATE TABLE PosOrdreRetur (
  Pos_Ore_Id integer NOT NULL,
  Pos_Ore_Ik_Ku_ID integer NOT NULL,
  Pos_Ore_KasseNr citext NOT NULL,
  Pos_Ore_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Ore_Retur_Or_Id integer,
  Pos_Ore_Retur_Avdnr citext,
  Pos_Ore_Retur_KasseNr citext,
  PRIMARY KEY (Pos_Ore_Id, Pos_Ore_Ik_Ku_ID, Pos_Ore_KasseNr)
);

CREATE TABLE PosVippsBetaling (
  Pos_Vib_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Vib_Bt_Id integer NOT NULL,
  Pos_Vib_Referanse citext,
  Pos_Vib_Ordrenummer citext,
  PRIMARY KEY (Pos_Vib_Pos_Id, Pos_Vib_Bt_Id)
);

-- Signatures given on a payment and on a settlement (the signatures themselves are in PosSignatur).
CREATE TABLE PosBetalingSignatur (
  Pos_Btsi_Pos_Id integer NOT NULL REFERENCES Posordre ON DELETE CASCADE,
  Pos_Btsi_Bt_Id integer NOT NULL,
  Pos_Btsi_Ik_Ku_ID integer NOT NULL,
  Pos_Btsi_KasseNr citext NOT NULL,
  Pos_Btsi_Si_ID integer NOT NULL,
  Pos_Btsi_Sit_ID integer REFERENCES PosSignaturType,
  PRIMARY KEY (Pos_Btsi_Pos_Id, Pos_Btsi_Bt_Id, Pos_Btsi_Si_ID),
  FOREIGN KEY (Pos_Btsi_Si_ID, Pos_Btsi_Ik_Ku_ID, Pos_Btsi_KasseNr) REFERENCES PosSignatur
    ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);

CREATE TABLE PosOppgjorSignatur (
  Pos_Opsi_Op_Id integer NOT NULL,
  Pos_Opsi_Ik_Ku_ID integer NOT NULL,
  Pos_Opsi_KasseNr citext NOT NULL,
  Pos_Opsi_Si_ID integer NOT NULL,
  Pos_Opsi_Sit_ID integer REFERENCES PosSignaturType,
  PRIMARY KEY (Pos_Opsi_Op_Id, Pos_Opsi_Ik_Ku_ID, Pos_Opsi_KasseNr, Pos_Opsi_Si_ID),
  FOREIGN KEY (Pos_Opsi_Si_ID, Pos_Opsi_Ik_Ku_ID, Pos_Opsi_KasseNr) REFERENCES PosSignatur
    ON UPDATE CASCADE ON DELETE CASCADE DEFERRABLE INITIALLY DEFERRED
);

-- A department's new number moves with these rows.
INSERT INTO dbo.KundenummerKolonne (Knk_Tabell, Knk_Kolonne, Knk_Behandling, Knk_Navn) VALUES
  ('poslogg', 'pos_lo_ik_ku_id', 'avdeling', 'kasselogg'),
  ('poskupong', 'pos_kup_ik_ku_id', 'avdeling', 'kassesalg'),
  ('poskupongordrelinje', 'pos_kol_kup_ik_ku_id', 'avdeling', 'kassesalg'),
  ('posvarebestilling', 'pos_vb_ik_ku_id', 'avdeling', 'varebestillinger fra kasse'),
  ('posvarebestillinglinje', 'pos_vbl_ik_ku_id', 'avdeling', 'varebestillinger fra kasse'),
  ('posvedlegg', 'pos_vlg_ik_ku_id', 'avdeling', 'kasseoppgjør'),
  ('posordreretur', 'pos_ore_ik_ku_id', 'avdeling', 'kassesalg'),
  ('posbetalingsignatur', 'pos_btsi_ik_ku_id', 'avdeling', 'kassesalg'),
  ('posoppgjorsignatur', 'pos_opsi_ik_ku_id', 'avdeling', 'kasseoppgjør')
ON CONFLICT DO NOTHING;

-- The moves of the tables before these stay as they were: the body of ExecuteDtsFromPos as
-- db/erp/2421 wrote it, unchanged but for the name its parameters are qualified with, becomes
-- a function of its own that only the move below calls; it leaves the batch's receipts in
-- pg_temp.dts_kvittering. (Renaming the function would leave those qualifiers unresolved.)
DO $$
DECLARE
  v_Kilde text;
BEGIN
  SELECT p.prosrc INTO STRICT v_Kilde FROM pg_proc p WHERE p.oid = 'dbo.ExecuteDtsFromPos(integer, text, uuid)'::regprocedure;
  EXECUTE format('CREATE FUNCTION dbo.FlyttKassebunkeHovedtabeller(Ik_Ku_Id integer, KasseNr text, UnId uuid) '
                 'RETURNS integer LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS %L',
                 replace(v_Kilde, 'ExecuteDtsFromPos.', 'FlyttKassebunkeHovedtabeller.'));
END
$$;

-- Moves one fetched batch (department, till, batch key) from the import tables into the till
-- tables. Returns the number of settlements added.
CREATE OR REPLACE FUNCTION dbo.ExecuteDtsFromPos(Ik_Ku_Id integer, KasseNr text, UnId uuid) RETURNS integer
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
DECLARE
  a integer := ExecuteDtsFromPos.Ik_Ku_Id;
  k citext := btrim(ExecuteDtsFromPos.KasseNr);
  u uuid := ExecuteDtsFromPos.UnId;
  v_Oppgjor integer;
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  v_Oppgjor := dbo.FlyttKassebunkeHovedtabeller(a, k, u);

  INSERT INTO PosLoggtype (Pos_Lt_Id, Pos_Lt_Navn)
  SELECT DISTINCT ON (t.tlti_id) t.tlti_id, btrim(t.tlti_navn) FROM Temp_Loggtype_Import t
   WHERE t.tlti_unid = u AND t.tlti_ik_ku_id = a AND t.tlti_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosLogg (Pos_Lo_Id, Pos_Lo_Ik_Ku_ID, Pos_Lo_KasseNr, Pos_Lo_Ika_Id, Pos_Lo_Lt_Id, Pos_Lo_Op_Id,
                       Pos_Lo_Tidspunkt, Pos_Lo_Merknader)
  SELECT DISTINCT ON (t.tli_lo_id) t.tli_lo_id, a, k, nullif(btrim(t.tli_ika_id), ''), lt.Pos_Lt_Id, t.tli_op_id,
         t.tli_tidspunkt, t.tli_merknader
    FROM Temp_Logg_Import t
    LEFT JOIN PosLoggtype lt ON lt.Pos_Lt_Id = t.tli_lt_id
   WHERE t.tli_unid = u AND t.tli_ik_ku_id = a AND t.tli_kassenr = k
  ON CONFLICT DO NOTHING;

  -- A coupon's counts are the till's newest; the same batch again writes nothing.
  INSERT INTO PosKupong AS p (Pos_Kup_Id, Pos_Kup_Ik_Ku_ID, Pos_Kup_KasseNr, Pos_Kup_Pr_Id, Pos_Kup_Aktivert,
                              Pos_Kup_Oppr_Antall, Pos_Kup_Brukt_Antall, Pos_Kup_Merket_Brukt)
  SELECT DISTINCT ON (t.tki_kup_id) t.tki_kup_id, a, k, t.tki_kup_pr_id, t.tki_kup_aktivert, t.tki_kup_oppr_antall,
         t.tki_kup_brukt_antall, t.tki_kup_merket_brukt
    FROM Temp_Kupong_Import t
   WHERE t.tki_unid = u AND t.tki_kup_ik_ku_id = a AND t.tki_kup_kassenr = k
  ON CONFLICT (Pos_Kup_Id, Pos_Kup_Ik_Ku_ID, Pos_Kup_KasseNr) DO UPDATE
     SET Pos_Kup_Pr_Id = EXCLUDED.Pos_Kup_Pr_Id, Pos_Kup_Aktivert = EXCLUDED.Pos_Kup_Aktivert,
         Pos_Kup_Oppr_Antall = EXCLUDED.Pos_Kup_Oppr_Antall, Pos_Kup_Brukt_Antall = EXCLUDED.Pos_Kup_Brukt_Antall,
         Pos_Kup_Merket_Brukt = EXCLUDED.Pos_Kup_Merket_Brukt
   WHERE (p.Pos_Kup_Pr_Id, p.Pos_Kup_Aktivert, p.Pos_Kup_Oppr_Antall, p.Pos_Kup_Brukt_Antall, p.Pos_Kup_Merket_Brukt)
         IS DISTINCT FROM (EXCLUDED.Pos_Kup_Pr_Id, EXCLUDED.Pos_Kup_Aktivert, EXCLUDED.Pos_Kup_Oppr_Antall,
                           EXCLUDED.Pos_Kup_Brukt_Antall, EXCLUDED.Pos_Kup_Merket_Brukt);
  INSERT INTO PosKupongOrdrelinje (Pos_Kol_Kup_Id, Pos_Kol_Kup_Ik_Ku_ID, Pos_Kol_Kup_KasseNr, Pos_Kol_Pos_Id, Pos_Kol_Ol_Id)
  SELECT DISTINCT t.tkol_kol_kup_id, a, k, p.pos_id, t.tkol_kup_ol_id
    FROM Temp_KupongOrdrelinje_Import t
    JOIN Temp_Ordrelinje_Import l ON l.toli_unid = u AND l.toli_ol_id = t.tkol_kup_ol_id
                                 AND l.toli_ik_ku_id = a AND l.toli_kassenr = k
    JOIN pg_temp.dts_kvittering p ON p.or_id = l.toli_or_id
    JOIN PosKupong c ON c.Pos_Kup_Id = t.tkol_kol_kup_id AND c.Pos_Kup_Ik_Ku_ID = a AND c.Pos_Kup_KasseNr = k
   WHERE t.tkol_unid = u AND t.tkol_kol_kup_ik_ku_id = a AND t.tkol_kol_kup_kassenr = k
  ON CONFLICT DO NOTHING;

  INSERT INTO PosVarebestilling (Pos_Vb_Id, Pos_Vb_Ik_Ku_ID, Pos_Vb_KasseNr, Pos_Vb_Op_Id, Pos_Vb_Ika_Id,
                                 Pos_Vb_Tidspunkt, Pos_Vb_Referanse, Pos_Vb_Status)
  SELECT DISTINCT ON (t.tvi_id) t.tvi_id, a, k, t.tvi_op_id, nullif(btrim(t.tvi_ika_id), ''), t.tvi_tidspunkt,
         btrim(t.tvi_referanse), t.tvi_status
    FROM Temp_Varebestilling_Import t
   WHERE t.tvi_unid = u AND t.tvi_ik_ku_id = a AND t.tvi_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosVarebestillingLinje (Pos_Vbl_Id, Pos_Vbl_Ik_Ku_ID, Pos_Vbl_KasseNr, Pos_Vbl_Vb_Id, Pos_Vbl_Va_Id,
                                      Pos_Vbl_Antall)
  SELECT DISTINCT ON (t.tvbi_id) t.tvbi_id, a, k, t.tvbi_vb_id, btrim(t.tvbi_va_id), t.tvbi_antall
    FROM Temp_Varebestillinglinje_Import t
    JOIN PosVarebestilling b ON b.Pos_Vb_Id = t.tvbi_vb_id AND b.Pos_Vb_Ik_Ku_ID = a AND b.Pos_Vb_KasseNr = k
   WHERE t.tvbi_unid = u AND t.tvbi_ik_ku_id = a AND t.tvbi_kassenr = k
  ON CONFLICT DO NOTHING;

  -- Payouts, Vipps payments and payment signatures belong to a payment of a batch receipt.
  INSERT INTO PosKundeUtbetaling (Pos_Kub_Pos_Id, Pos_Kub_Bt_Id, Pos_Kub_Kundenavn, Pos_Kub_Telefon, Pos_Kub_Epost, Pos_Kub_Adresse,
                             Pos_Kub_Konto, Pos_Kub_Status)
  SELECT DISTINCT ON (p.pos_id, t.tui_bt_id) p.pos_id, t.tui_bt_id, btrim(t.tui_kundenavn), btrim(t.tui_telefon),
         btrim(t.tui_epost), btrim(t.tui_adresse), btrim(t.tui_konto), coalesce(t.tui_status, 0)
    FROM Temp_Utbetaling_Import t
    JOIN Temp_Betaling_Import b ON b.tbi_unid = u AND b.tbi_bt_id = t.tui_bt_id AND b.tbi_ik_ku_id = a AND b.tbi_kassenr = k
    JOIN pg_temp.dts_kvittering p ON p.or_id = b.tbi_or_id
   WHERE t.tui_unid = u AND t.tui_ik_ku_id = a AND t.tui_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosVippsBetaling (Pos_Vib_Pos_Id, Pos_Vib_Bt_Id, Pos_Vib_Referanse, Pos_Vib_Ordrenummer)
  SELECT DISTINCT ON (p.pos_id, t.tvib_bt_id) p.pos_id, t.tvib_bt_id, btrim(t.tvib_referanse), btrim(t.tvib_ordrenummer)
    FROM Temp_VippsBetaling_Import t
    JOIN Temp_Betaling_Import b ON b.tbi_unid = u AND b.tbi_bt_id = t.tvib_bt_id AND b.tbi_ik_ku_id = a AND b.tbi_kassenr = k
    JOIN pg_temp.dts_kvittering p ON p.or_id = b.tbi_or_id
   WHERE t.tvib_unid = u AND t.tvib_bt_or_ik_ku_id = a AND t.tvib_bt_or_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosBetalingSignatur (Pos_Btsi_Pos_Id, Pos_Btsi_Bt_Id, Pos_Btsi_Ik_Ku_ID, Pos_Btsi_KasseNr, Pos_Btsi_Si_ID,
                                   Pos_Btsi_Sit_ID)
  SELECT DISTINCT ON (p.pos_id, t.imp_pos_btsi_bt_id, t.imp_pos_btsi_si_id) p.pos_id, t.imp_pos_btsi_bt_id, a, k,
         t.imp_pos_btsi_si_id, st.Pos_Sit_ID
    FROM temp_POSBETALINGSIGNATUR_Import t
    JOIN Temp_Betaling_Import b ON b.tbi_unid = u AND b.tbi_bt_id = t.imp_pos_btsi_bt_id AND b.tbi_ik_ku_id = a
                               AND b.tbi_kassenr = k
    JOIN pg_temp.dts_kvittering p ON p.or_id = b.tbi_or_id
    JOIN PosSignatur s ON s.Pos_Si_ID = t.imp_pos_btsi_si_id AND s.Pos_Si_Ik_Ku_ID = a AND s.Pos_Si_Kassenummer = k
    LEFT JOIN PosSignaturType st ON st.Pos_Sit_ID = t.imp_pos_btsi_sit_id
   WHERE t.imp_pos_btsi_unid = u AND t.imp_pos_btsi_bt_or_ik_ku_id = a AND t.imp_pos_btsi_bt_or_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosOppgjorSignatur (Pos_Opsi_Op_Id, Pos_Opsi_Ik_Ku_ID, Pos_Opsi_KasseNr, Pos_Opsi_Si_ID, Pos_Opsi_Sit_ID)
  SELECT DISTINCT ON (t.imp_pos_opsi_op_id, t.imp_pos_opsi_si_id) t.imp_pos_opsi_op_id, a, k, t.imp_pos_opsi_si_id,
         st.Pos_Sit_ID
    FROM temp_POSOPPGJORSIGNATUR_Import t
    JOIN PosSignatur s ON s.Pos_Si_ID = t.imp_pos_opsi_si_id AND s.Pos_Si_Ik_Ku_ID = a AND s.Pos_Si_Kassenummer = k
    LEFT JOIN PosSignaturType st ON st.Pos_Sit_ID = t.imp_pos_opsi_sit_id
   WHERE t.imp_pos_opsi_unid = u AND t.imp_pos_opsi_op_ik_ku_id = a AND t.imp_pos_opsi_op_kassenr = k
  ON CONFLICT DO NOTHING;

  INSERT INTO PosVedlegg (Pos_Vlg_Id, Pos_Vlg_Ik_Ku_ID, Pos_Vlg_KasseNr, Pos_Vlg_Op_Id, Pos_Vlg_Filnavn, Pos_Vlg_Innhold)
  SELECT DISTINCT ON (t.imp_pos_vlg_id) t.imp_pos_vlg_id, a, k, t.imp_pos_vlg_op_id, btrim(t.imp_pos_vlg_filnavn),
         t.imp_pos_vlg_innhold
    FROM temp_POSVEDLEGG_import t
   WHERE t.imp_pos_vlg__unid = u AND t.imp_pos_vlg_op_ik_ku_id = a AND t.imp_pos_vlg_op_kassenr = k
  ON CONFLICT DO NOTHING;
  INSERT INTO PosOrdreRetur (Pos_Ore_Id, Pos_Ore_Ik_Ku_ID, Pos_Ore_KasseNr, Pos_Ore_Pos_Id, Pos_Ore_Retur_Or_Id,
                             Pos_Ore_Retur_Avdnr, Pos_Ore_Retur_KasseNr)
  SELECT DISTINCT ON (t.ti_ore_id) t.ti_ore_id, a, k, p.pos_id, t.ti_ore_retur_or_id, btrim(t.ti_ore_retur_avdnr),
         btrim(t.ti_ore_retur_kassenr)
    FROM Temp_PosOrdreRetur_Import t
    JOIN pg_temp.dts_kvittering p ON p.or_id = t.ti_ore_or_id
   WHERE t.ti_unid = u AND t.ti_ore_or_ik_ku_id = a AND t.ti_ore_or_kassenr = k
  ON CONFLICT DO NOTHING;

  RETURN v_Oppgjor;
END
$$;

-- The store's stock transactions of the tills, where a database keeps them, are emptied with
-- every settlement the fetch posts. True when the table is there.
CREATE FUNCTION dbo.TomPosBeholdningstransaksjoner() RETURNS boolean
LANGUAGE plpgsql SECURITY DEFINER SET search_path = dbo, public, pg_temp AS $$
BEGIN
  PERFORM dbo.KrevOstrelBruker();
  IF to_regclass('dbo.posbeholdningstransaksjoner') IS NULL THEN
    RETURN false;
  END IF;
  EXECUTE 'DELETE FROM dbo.posbeholdningstransaksjoner';
  RETURN true;
END
$$;

INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, '{SELECT}'::text[]
  FROM unnest(ARRAY['PosLoggtype', 'PosLogg', 'PosKupong', 'PosKupongOrdrelinje', 'PosVarebestilling',
                    'PosVarebestillingLinje', 'PosKundeUtbetaling', 'PosVedlegg', 'PosOrdreRetur', 'PosVippsBetaling',
                    'PosBetalingSignatur', 'PosOppgjorSignatur']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN o LIKE 'FlyttKassebunke%' THEN '{}'::text[] ELSE '{EXECUTE}' END
  FROM unnest(ARRAY['FlyttKassebunkeHovedtabeller(integer,text,uuid)', 'TomPosBeholdningstransaksjoner()']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
