-- What a till records and the back office fetches: settlements with their counted change money
-- and payment forms, receipts with lines, texts, reasons, payments and the bank terminal's data,
-- coupons, returns, signatures and attachments, staff and their extra cards, the till's log,
-- goods received and ordered at the till, payouts, clock-in hours, gift cards and credit notes,
-- and the reference tables they point at. Ids are the till's own; the back office knows a row
-- by its department, till and id.
--
-- Tables another file may have begun are completed column by column, so files compose.

ALTER TABLE innstillinger ADD COLUMN IF NOT EXISTS in_klar_hent_timer timestamp;
ALTER TABLE innstillinger ADD COLUMN IF NOT EXISTS in_betaling_va_id citext;

CREATE TABLE IF NOT EXISTS loggtype (lt_id integer PRIMARY KEY);
ALTER TABLE loggtype ADD COLUMN IF NOT EXISTS lt_navn citext NOT NULL DEFAULT '';

CREATE TABLE IF NOT EXISTS oppgjor (op_id integer PRIMARY KEY);
ALTER TABLE oppgjor
  ADD COLUMN IF NOT EXISTS op_an_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS op_tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS op_oppdaterttidspunkt timestamp,
  ADD COLUMN IF NOT EXISTS op_type citext NOT NULL DEFAULT 'NORMAL',
  ADD COLUMN IF NOT EXISTS op_tidspunktferdig timestamp,
  ADD COLUMN IF NOT EXISTS op_antkunderinnom integer,
  ADD COLUMN IF NOT EXISTS op_nattsafe_innkastnr citext,
  ADD COLUMN IF NOT EXISTS op_kommentar citext;

CREATE TABLE IF NOT EXISTS pengeenhet (pe_id integer PRIMARY KEY);
ALTER TABLE pengeenhet
  ADD COLUMN IF NOT EXISTS pe_navn citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS pe_verdi numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pe_mynt smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS pe_bilde bytea;

CREATE TABLE IF NOT EXISTS oppgjorlinje (opl_id integer PRIMARY KEY);
ALTER TABLE oppgjorlinje
  ADD COLUMN IF NOT EXISTS opl_op_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS opl_pe_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS opl_vekslepenger numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS opl_opptalt numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS opl_faktisk numeric NOT NULL DEFAULT 0;
CREATE INDEX IF NOT EXISTS oppgjorlinje_op ON oppgjorlinje (opl_op_id);

CREATE TABLE IF NOT EXISTS kortutsteder (ko_id integer PRIMARY KEY);
ALTER TABLE kortutsteder ADD COLUMN IF NOT EXISTS ko_navn citext NOT NULL DEFAULT '';

CREATE TABLE IF NOT EXISTS betalingform (bf_id integer PRIMARY KEY);
ALTER TABLE betalingform
  ADD COLUMN IF NOT EXISTS bf_ko_id integer,
  ADD COLUMN IF NOT EXISTS bf_navn citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS bf_aktiv smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS bf_skuff smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bf_synlig smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS bf_paavirkersalg smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS bf_vu_id citext NOT NULL DEFAULT 'NOK';

CREATE TABLE IF NOT EXISTS oppgjorbetaling (ob_op_id integer NOT NULL, ob_bf_id integer NOT NULL,
                                             PRIMARY KEY (ob_op_id, ob_bf_id));
ALTER TABLE oppgjorbetaling
  ADD COLUMN IF NOT EXISTS ob_belop numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ob_opptalt numeric NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS grunntype (gt_id integer PRIMARY KEY);
ALTER TABLE grunntype ADD COLUMN IF NOT EXISTS gt_navn citext NOT NULL DEFAULT '';
CREATE TABLE IF NOT EXISTS grunn (gr_id integer PRIMARY KEY);
ALTER TABLE grunn
  ADD COLUMN IF NOT EXISTS gr_gt_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS gr_navn citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS gr_utskriftsflagg smallint NOT NULL DEFAULT 0;

CREATE TABLE IF NOT EXISTS ansatt (an_id citext PRIMARY KEY);
ALTER TABLE ansatt
  ADD COLUMN IF NOT EXISTS an_avdnr citext,
  ADD COLUMN IF NOT EXISTS an_tp_id integer,
  ADD COLUMN IF NOT EXISTS an_navn citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS an_aktiv smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS an_rabatt numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS an_rabkunpaaordpris smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS an_nivaa smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS an_ansattdato timestamp;

CREATE TABLE IF NOT EXISTS ordre (or_id integer PRIMARY KEY);
ALTER TABLE ordre
  ADD COLUMN IF NOT EXISTS or_ku_id integer NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS or_op_id integer,
  ADD COLUMN IF NOT EXISTS or_an_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS or_ra_id citext,
  ADD COLUMN IF NOT EXISTS or_rabatt_an_id citext,
  ADD COLUMN IF NOT EXISTS or_tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS or_tidspunktferdig timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS or_status integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS or_rekvisisjonsnummer citext,
  ADD COLUMN IF NOT EXISTS or_postnr citext,
  ADD COLUMN IF NOT EXISTS or_telefon citext,
  ADD COLUMN IF NOT EXISTS or_statistikk_an_id citext,
  ADD COLUMN IF NOT EXISTS or_varetelling smallint,
  ADD COLUMN IF NOT EXISTS or_ostrel_or_id integer,
  ADD COLUMN IF NOT EXISTS or_ean13 citext;
CREATE INDEX IF NOT EXISTS ordre_op ON ordre (or_op_id);

CREATE TABLE IF NOT EXISTS ordrelinje (ol_id integer PRIMARY KEY);
ALTER TABLE ordrelinje
  ADD COLUMN IF NOT EXISTS ol_or_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ol_va_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS ol_antall numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ol_rabatt numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ol_salgspris numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ol_mvasats numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ol_slettet smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ol_mersalg smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ol_status smallint,
  ADD COLUMN IF NOT EXISTS ol_kostpris numeric,
  ADD COLUMN IF NOT EXISTS ol_ostrel_or_id integer,
  ADD COLUMN IF NOT EXISTS ol_ostrel_ku_id integer,
  ADD COLUMN IF NOT EXISTS ol_visningsvare smallint,
  ADD COLUMN IF NOT EXISTS ol_korreksjon smallint,
  ADD COLUMN IF NOT EXISTS ol_gjeldendepris numeric;
CREATE INDEX IF NOT EXISTS ordrelinje_or ON ordrelinje (ol_or_id);

CREATE TABLE IF NOT EXISTS ordregrunn (og_or_id integer NOT NULL, og_gr_id integer NOT NULL,
                                       PRIMARY KEY (og_or_id, og_gr_id));
CREATE TABLE IF NOT EXISTS ordrelinjegrunn (olg_ol_id integer NOT NULL, olg_gr_id integer NOT NULL,
                                            PRIMARY KEY (olg_ol_id, olg_gr_id));
CREATE TABLE IF NOT EXISTS ordrelinjetekst (olt_ol_id integer PRIMARY KEY);
ALTER TABLE ordrelinjetekst ADD COLUMN IF NOT EXISTS olt_navn citext NOT NULL DEFAULT '';

CREATE TABLE IF NOT EXISTS kupong (kup_id integer PRIMARY KEY);
ALTER TABLE kupong
  ADD COLUMN IF NOT EXISTS kup_pr_id integer,
  ADD COLUMN IF NOT EXISTS kup_aktivert smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS kup_oppr_antall integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS kup_brukt_antall integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS kup_merket_brukt smallint NOT NULL DEFAULT 0;
CREATE TABLE IF NOT EXISTS kupongordrelinje (kol_kup_id integer NOT NULL, kol_ol_id integer NOT NULL,
                                             PRIMARY KEY (kol_kup_id, kol_ol_id));

CREATE TABLE IF NOT EXISTS betaling (bt_id integer PRIMARY KEY);
ALTER TABLE betaling
  ADD COLUMN IF NOT EXISTS bt_or_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bt_bf_id integer NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS bt_belop numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bt_vu_kurs numeric;
CREATE INDEX IF NOT EXISTS betaling_or ON betaling (bt_or_id);

CREATE TABLE IF NOT EXISTS betalingbankinfo (bbi_id integer PRIMARY KEY);
ALTER TABLE betalingbankinfo
  ADD COLUMN IF NOT EXISTS bbi_bt_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bbi_ko_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS bbi_kortdata citext,
  ADD COLUMN IF NOT EXISTS bbi_tidsstempel citext,
  ADD COLUMN IF NOT EXISTS bbi_lojalitetsinfo citext,
  ADD COLUMN IF NOT EXISTS bbi_avstem_sesjonsnummer citext,
  ADD COLUMN IF NOT EXISTS bbi_tranid citext,
  ADD COLUMN IF NOT EXISTS bbi_auth citext;

CREATE TABLE IF NOT EXISTS vippsbetaling (vib_bt_id integer PRIMARY KEY);
ALTER TABLE vippsbetaling
  ADD COLUMN IF NOT EXISTS vib_referanse citext,
  ADD COLUMN IF NOT EXISTS vib_ordrenummer citext;

CREATE TABLE IF NOT EXISTS ordreretur (ore_id integer PRIMARY KEY);
ALTER TABLE ordreretur
  ADD COLUMN IF NOT EXISTS ore_or_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ore_retur_or_id integer,
  ADD COLUMN IF NOT EXISTS ore_retur_avdnr citext,
  ADD COLUMN IF NOT EXISTS ore_retur_kassenr citext;

CREATE TABLE IF NOT EXISTS ekstraansattoppgjor (eao_id integer PRIMARY KEY);
ALTER TABLE ekstraansattoppgjor
  ADD COLUMN IF NOT EXISTS eao_an_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS eao_op_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS eao_utlevav_an_id citext,
  ADD COLUMN IF NOT EXISTS eao_navn citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS eao_tidspunkt timestamp NOT NULL DEFAULT localtimestamp;

CREATE TABLE IF NOT EXISTS logg (lo_id integer PRIMARY KEY);
ALTER TABLE logg
  ADD COLUMN IF NOT EXISTS lo_an_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS lo_lt_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS lo_op_id integer,
  ADD COLUMN IF NOT EXISTS lo_tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS lo_merknader citext;

CREATE TABLE IF NOT EXISTS varemottak (vm_id integer PRIMARY KEY);
ALTER TABLE varemottak
  ADD COLUMN IF NOT EXISTS vm_an_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS vm_op_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS vm_tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS vm_referanse citext;
CREATE TABLE IF NOT EXISTS varemottaklinje (vml_id integer PRIMARY KEY);
ALTER TABLE varemottaklinje
  ADD COLUMN IF NOT EXISTS vml_vm_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS vml_va_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS vml_antall numeric,
  ADD COLUMN IF NOT EXISTS vml_pris numeric;

CREATE TABLE IF NOT EXISTS varebestilling (vb_id integer PRIMARY KEY);
ALTER TABLE varebestilling
  ADD COLUMN IF NOT EXISTS vb_op_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS vb_an_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS vb_tidspunkt timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS vb_referanse citext,
  ADD COLUMN IF NOT EXISTS vb_status integer;
CREATE TABLE IF NOT EXISTS varebestillinglinje (vbl_id integer PRIMARY KEY);
ALTER TABLE varebestillinglinje
  ADD COLUMN IF NOT EXISTS vbl_vb_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS vbl_va_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS vbl_antall numeric;

CREATE TABLE IF NOT EXISTS utbetaling (ub_bt_id integer PRIMARY KEY);
ALTER TABLE utbetaling
  ADD COLUMN IF NOT EXISTS ub_navn citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS ub_konto citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS ub_telefon citext,
  ADD COLUMN IF NOT EXISTS ub_epost citext,
  ADD COLUMN IF NOT EXISTS ub_adresse citext,
  ADD COLUMN IF NOT EXISTS ub_status smallint;

-- The payouts of the settlements from a given one on, as the till's own reports read them.
CREATE TABLE IF NOT EXISTS utbetalingimport (
  iub_bt_id integer CONSTRAINT ipk_utbetaling PRIMARY KEY,
  iub_navn citext NOT NULL,
  iub_konto citext NOT NULL,
  iub_telefon citext,
  iub_epost citext,
  iub_adresse citext
);

CREATE TABLE IF NOT EXISTS timer (ti_id integer PRIMARY KEY);
ALTER TABLE timer
  ADD COLUMN IF NOT EXISTS ti_an_id citext NOT NULL DEFAULT '',
  ADD COLUMN IF NOT EXISTS ti_godkjenn_gr_id integer,
  ADD COLUMN IF NOT EXISTS ti_tidinn timestamp NOT NULL DEFAULT localtimestamp,
  ADD COLUMN IF NOT EXISTS ti_tidut timestamp,
  ADD COLUMN IF NOT EXISTS ti_tekst citext,
  ADD COLUMN IF NOT EXISTS ti_innmetode smallint NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ti_utmetode smallint,
  ADD COLUMN IF NOT EXISTS ti_korrigerttidinn timestamp,
  ADD COLUMN IF NOT EXISTS ti_korrigerttidut timestamp,
  ADD COLUMN IF NOT EXISTS ti_status smallint NOT NULL DEFAULT 1,
  ADD COLUMN IF NOT EXISTS ti_manuell_tk_id integer,
  ADD COLUMN IF NOT EXISTS ti_trekkpause smallint,
  ADD COLUMN IF NOT EXISTS ti_syk_gr_id integer;
CREATE TABLE IF NOT EXISTS timerprkode (tpk_ti_id integer NOT NULL, tpk_tk_id integer NOT NULL,
                                        PRIMARY KEY (tpk_ti_id, tpk_tk_id));
ALTER TABLE timerprkode ADD COLUMN IF NOT EXISTS tpk_tid timestamp;

CREATE TABLE IF NOT EXISTS signatur (si_id integer PRIMARY KEY);
ALTER TABLE signatur ADD COLUMN IF NOT EXISTS si_bilde bytea;
CREATE TABLE IF NOT EXISTS betalingsignatur (btsi_bt_id integer NOT NULL, btsi_si_id integer NOT NULL,
                                             PRIMARY KEY (btsi_bt_id, btsi_si_id));
ALTER TABLE betalingsignatur ADD COLUMN IF NOT EXISTS btsi_sit_id integer;
CREATE TABLE IF NOT EXISTS ordresignatur (orsi_or_id integer NOT NULL, orsi_si_id integer NOT NULL,
                                          PRIMARY KEY (orsi_or_id, orsi_si_id));
ALTER TABLE ordresignatur ADD COLUMN IF NOT EXISTS orsi_sit_id integer;
CREATE TABLE IF NOT EXISTS oppgjorsignatur (opsi_op_id integer NOT NULL, opsi_si_id integer NOT NULL,
                                            PRIMARY KEY (opsi_op_id, opsi_si_id));
ALTER TABLE oppgjorsignatur ADD COLUMN IF NOT EXISTS opsi_sit_id integer;

CREATE TABLE IF NOT EXISTS vedlegg (vlg_id integer PRIMARY KEY);
ALTER TABLE vedlegg
  ADD COLUMN IF NOT EXISTS vlg_op_id integer NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS vlg_filnavn citext,
  ADD COLUMN IF NOT EXISTS vlg_innhold bytea;

-- Gift cards and credit notes the till issued or redeemed; …_synktidspunkt is set when the
-- back office has read them.
CREATE TABLE IF NOT EXISTS gavekort (ga_id citext NOT NULL, ga_avdnr citext NOT NULL, ga_kassenr citext NOT NULL,
                                     PRIMARY KEY (ga_id, ga_avdnr, ga_kassenr));
ALTER TABLE gavekort
  ADD COLUMN IF NOT EXISTS ga_an_id citext,
  ADD COLUMN IF NOT EXISTS ga_ol_id integer,
  ADD COLUMN IF NOT EXISTS ga_belop numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS ga_gyldigtil timestamp,
  ADD COLUMN IF NOT EXISTS ga_bet_avdnr citext,
  ADD COLUMN IF NOT EXISTS ga_bet_kassenr citext,
  ADD COLUMN IF NOT EXISTS ga_bet_an_id citext,
  ADD COLUMN IF NOT EXISTS ga_bt_id integer,
  ADD COLUMN IF NOT EXISTS ga_synktidspunkt timestamp;
CREATE TABLE IF NOT EXISTS tilgodelapp (tg_id citext NOT NULL, tg_avdnr citext NOT NULL, tg_kassenr citext NOT NULL,
                                        PRIMARY KEY (tg_id, tg_avdnr, tg_kassenr));
ALTER TABLE tilgodelapp
  ADD COLUMN IF NOT EXISTS tg_an_id citext,
  ADD COLUMN IF NOT EXISTS tg_or_id integer,
  ADD COLUMN IF NOT EXISTS tg_belop numeric NOT NULL DEFAULT 0,
  ADD COLUMN IF NOT EXISTS tg_gyldigtil timestamp,
  ADD COLUMN IF NOT EXISTS tg_bet_avdnr citext,
  ADD COLUMN IF NOT EXISTS tg_bet_kassenr citext,
  ADD COLUMN IF NOT EXISTS tg_bet_an_id citext,
  ADD COLUMN IF NOT EXISTS tg_bt_id integer,
  ADD COLUMN IF NOT EXISTS tg_synktidspunkt timestamp;

-- Fills utbetalingimport with the payouts of the receipts of settlement p_op_id and later, on
-- tills of version 149 and newer. Returns the number of payouts.
CREATE OR REPLACE FUNCTION sp_utbetalingimport(p_op_id integer) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  v_antall integer := 0;
BEGIN
  DELETE FROM utbetalingimport;
  IF (SELECT max(i.in_dbversion) FROM innstillinger i) >= 149 THEN
    INSERT INTO utbetalingimport (iub_bt_id, iub_navn, iub_konto, iub_telefon, iub_epost, iub_adresse)
    SELECT u.ub_bt_id, u.ub_navn, u.ub_konto, u.ub_telefon, u.ub_epost, u.ub_adresse
      FROM utbetaling u
      JOIN betaling b ON u.ub_bt_id = b.bt_id
      JOIN ordre o ON b.bt_or_id = o.or_id
     WHERE o.or_op_id >= p_op_id;
    GET DIAGNOSTICS v_antall = ROW_COUNT;
  END IF;
  RETURN v_antall;
END
$$;
