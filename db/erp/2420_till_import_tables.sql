-- The import tables of the till fetch: one per kind of till row. The fetch copies a till's new
-- rows into them inside its ERP transaction, every row tagged with the department
-- (…_ik_ku_id), the till number (…_kassenr), when it was appended (…_inserted) and the run's
-- batch key (…_unid); ExecuteDtsFromPos then moves the batch into the till tables of the ERP
-- database and DeleteFromTemp removes it again. A batch is only ever read and removed by its
-- own key, so two runs of different tills never see each other's rows.
--
-- The till number is kept as text everywhere: a till "02" stays "02". Flags are smallint 0/1,
-- amounts and quantities numeric, times timestamp, pictures and files bytea.

CREATE TABLE Temp_Loggtype_Import (
  tlti_id integer NOT NULL, tlti_ik_ku_id integer NOT NULL, tlti_kassenr citext NOT NULL,
  tlti_navn citext NOT NULL, tlti_inserted timestamp NOT NULL, tlti_unid uuid);
CREATE INDEX t_loggtype_i ON Temp_Loggtype_Import (tlti_unid, tlti_id);

CREATE TABLE Temp_Oppgjor_Import (
  toi_op_id integer NOT NULL, toi_ik_ku_id integer NOT NULL, toi_kassenr citext NOT NULL,
  toi_ika_id citext NOT NULL, toi_tidspunkt timestamp NOT NULL, toi_oppdaterttidspunkt timestamp,
  toi_type citext NOT NULL, toi_status integer NOT NULL, toi_tidspunktferdig timestamp,
  toi_antkunderinnom integer, toi_nattsafe_innkastnr citext, toi_inserted timestamp NOT NULL,
  toi_unid uuid, toi_kommentar citext);
CREATE INDEX t_oppgjor_i ON Temp_Oppgjor_Import (toi_unid, toi_op_id);

CREATE TABLE Temp_Oppgjorlinje_Import (
  toli_opl_id integer NOT NULL, toli_ik_ku_id integer NOT NULL, toli_kassenr citext NOT NULL,
  toli_op_id integer NOT NULL, toli_pe_id integer NOT NULL, toli_vekslepenger numeric NOT NULL,
  toli_opptalt numeric NOT NULL, toli_faktisk numeric NOT NULL, toli_inserted timestamp NOT NULL,
  toli_unid uuid);
CREATE INDEX t_oppgjorlinje_i ON Temp_Oppgjorlinje_Import (toli_unid, toli_op_id);

CREATE TABLE Temp_Oppgjorbetaling_Import (
  tobi_op_id integer NOT NULL, tobi_ik_ku_id integer NOT NULL, tobi_kassenr citext NOT NULL,
  tobi_bf_id integer NOT NULL, tobi_belop numeric NOT NULL, tobi_opptalt numeric NOT NULL,
  tobi_inserted timestamp NOT NULL, tobi_unid uuid, tobi_tidspunktferdig timestamp);
CREATE INDEX t_oppgjorbetaling_i ON Temp_Oppgjorbetaling_Import (tobi_unid, tobi_op_id);

CREATE TABLE Temp_Grunntype_Import (
  tgi_id integer NOT NULL, tgi_ik_ku_id integer NOT NULL, tgi_kassenr citext NOT NULL,
  tgi_navn citext NOT NULL, tgi_inserted timestamp NOT NULL, tgi_unid uuid);
CREATE INDEX t_grunntype_i ON Temp_Grunntype_Import (tgi_unid, tgi_id);

CREATE TABLE Temp_Grunn_Import (
  tgi_id integer NOT NULL, tgi_ik_ku_id integer NOT NULL, tgi_kassenr citext NOT NULL,
  tgi_gt_id integer NOT NULL, tgi_navn citext NOT NULL, tgi_utskriftsflagg smallint NOT NULL,
  tgi_inserted timestamp NOT NULL, tgi_unid uuid);
CREATE INDEX t_grunn_i ON Temp_Grunn_Import (tgi_unid, tgi_id);

CREATE TABLE Temp_Pengeenhet_Import (
  tpi_id integer NOT NULL, tpi_ik_ku_id integer NOT NULL, tpi_kassenr citext NOT NULL,
  tpi_vu_id citext NOT NULL, tpi_navn citext NOT NULL, tpi_verdi numeric NOT NULL,
  tpi_mynt smallint NOT NULL, tpi_bilde bytea, tpi_inserted timestamp NOT NULL, tpi_unid uuid);
CREATE INDEX t_pengeenhet_i ON Temp_Pengeenhet_Import (tpi_unid, tpi_id);

CREATE TABLE Temp_Betalingform_Import (
  tbfi_id integer NOT NULL, tbfi_ik_ku_id integer NOT NULL, tbfi_kassenr citext NOT NULL,
  tbfi_ko_id integer, tbfi_navn citext NOT NULL, tbfi_aktiv smallint NOT NULL, tbfi_skuff smallint NOT NULL,
  tbfi_synlig smallint NOT NULL, tbfi_paavirkersalg smallint NOT NULL, tbfi_vu_id citext NOT NULL,
  tbfi_inserted timestamp NOT NULL, tbfi_unid uuid);
CREATE INDEX t_betalingform_i ON Temp_Betalingform_Import (tbfi_unid, tbfi_id);

CREATE TABLE Temp_Kortutsteder_Import (
  tki_id integer NOT NULL, tki_ik_ku_id integer NOT NULL, tki_kassenr citext NOT NULL,
  tki_navn citext NOT NULL, tki_konto integer, tki_inserted timestamp NOT NULL, tki_unid uuid);
CREATE INDEX t_kortutsteder_i ON Temp_Kortutsteder_Import (tki_unid, tki_id);

CREATE TABLE Temp_Ordre_Import (
  toi_or_id integer NOT NULL, toi_ik_ku_id integer NOT NULL, toi_kassenr citext NOT NULL,
  toi_ku_id integer NOT NULL, toi_op_id integer NOT NULL, toi_ika_id citext NOT NULL, toi_ra_id citext,
  toi_rabatt_ika_id citext, toi_tidspunkt timestamp NOT NULL, toi_tidspunktferdig timestamp NOT NULL,
  toi_status integer NOT NULL, toi_rekvisisjonsnummer citext, toi_postnr citext, toi_telefon citext,
  toi_salgssum numeric, toi_rabatt numeric, toi_inserted timestamp NOT NULL, toi_unid uuid,
  toi_statistikk_ika_id citext, toi_varetelling smallint, toi_or_ostrel_or_id integer, toi_or_ean13 citext);
CREATE INDEX t_ordre_i ON Temp_Ordre_Import (toi_unid, toi_or_id);

CREATE TABLE Temp_Ordrelinje_Import (
  toli_ol_id integer NOT NULL, toli_ik_ku_id integer NOT NULL, toli_kassenr citext NOT NULL,
  toli_or_id integer NOT NULL, toli_va_id citext NOT NULL, toli_antall numeric NOT NULL,
  toli_rabatt numeric NOT NULL, toli_salgspris numeric NOT NULL, toli_mvasats numeric NOT NULL,
  toli_kostpris numeric NOT NULL, toli_slettet smallint, toli_mersalg smallint NOT NULL, toli_status smallint,
  toli_inserted timestamp NOT NULL, toli_unid uuid, toli_ostrel_or_id integer, toli_ostrel_ku_id integer,
  toli_visningsvare smallint, toli_gjeldendepris numeric);
CREATE INDEX t_ordrelinje_i ON Temp_Ordrelinje_Import (toli_unid, toli_ol_id);

CREATE TABLE Temp_Ordregrunn_Import (
  tog_gr_id integer NOT NULL, tog_or_id integer NOT NULL, tog_ik_ku_id integer NOT NULL,
  tog_kassenr citext NOT NULL, tog_inserted timestamp NOT NULL, tog_unid uuid);
CREATE INDEX t_ordregrunn_i ON Temp_Ordregrunn_Import (tog_unid, tog_gr_id);

CREATE TABLE Temp_Ordrelinjegrunn_Import (
  tolg_gr_id integer NOT NULL, tolg_ol_id integer NOT NULL, tolg_ik_ku_id integer NOT NULL,
  tolg_kassenr citext NOT NULL, tolg_inserted timestamp NOT NULL, tolg_unid uuid);
CREATE INDEX t_ordrelinjegrunn_i ON Temp_Ordrelinjegrunn_Import (tolg_unid, tolg_gr_id);

CREATE TABLE Temp_Ordrelinjetekst_Import (
  tot_ol_id integer NOT NULL, tot_ik_ku_id integer NOT NULL, tot_kassenr citext NOT NULL,
  tot_navn citext NOT NULL, tot_inserted timestamp NOT NULL, tot_unid uuid);
CREATE INDEX t_ordrelinjetekst_i ON Temp_Ordrelinjetekst_Import (tot_unid, tot_ol_id);

CREATE TABLE Temp_Kupong_Import (
  tki_kup_id integer NOT NULL, tki_kup_ik_ku_id integer NOT NULL, tki_kup_kassenr citext NOT NULL,
  tki_kup_pr_id integer, tki_kup_aktivert smallint, tki_kup_oppr_antall integer, tki_kup_brukt_antall integer,
  tki_kup_merket_brukt smallint, tki_inserted timestamp NOT NULL, tki_unid uuid);
CREATE INDEX t_kupong_i ON Temp_Kupong_Import (tki_unid, tki_kup_id);

CREATE TABLE Temp_KupongOrdrelinje_Import (
  tkol_kol_kup_id integer NOT NULL, tkol_kol_kup_ik_ku_id integer NOT NULL, tkol_kol_kup_kassenr citext NOT NULL,
  tkol_kup_ol_id integer NOT NULL, tkol_kup_ol_or_ik_ku_id integer NOT NULL, tkol_kup_ol_or_kassenr citext NOT NULL,
  tkol_inserted timestamp NOT NULL, tkol_unid uuid);
CREATE INDEX t_kupongordrelinje_i ON Temp_KupongOrdrelinje_Import (tkol_unid, tkol_kol_kup_id);

CREATE TABLE Temp_Betaling_Import (
  tbi_bt_id integer NOT NULL, tbi_ik_ku_id integer NOT NULL, tbi_kassenr citext NOT NULL,
  tbi_bf_id integer NOT NULL, tbi_or_id integer NOT NULL, tbi_belop numeric NOT NULL, tbi_vu_kurs numeric,
  tbi_inserted timestamp NOT NULL, tbi_unid uuid);
CREATE INDEX t_betaling_i ON Temp_Betaling_Import (tbi_unid, tbi_bt_id);

CREATE TABLE Temp_Betalingbankinfo_Import (
  tbbi_bbi_id integer NOT NULL, tbbi_ik_ku_id integer NOT NULL, tbbi_kassenr citext NOT NULL,
  tbbi_bt_id integer NOT NULL, tbbi_ko_id integer NOT NULL, tbbi_kortdata citext, tbbi_tidsstempel citext,
  tbbi_lojalitetsinfo citext, tbbi_avstem_sesjonsnummer citext, tbbi_inserted timestamp NOT NULL, tbbi_unid uuid,
  tbbi_tranid citext, tbbi_auth citext);
CREATE INDEX t_betalingbankinfo_i ON Temp_Betalingbankinfo_Import (tbbi_unid, tbbi_bbi_id);

CREATE TABLE Temp_InternkundeAnsatt_Import (
  tikai_id citext NOT NULL, tikai_ik_ku_id integer NOT NULL, tikai_kassenr citext NOT NULL,
  tikai_pos_tp_id integer, tikai_navn citext NOT NULL, tikai_aktiv smallint NOT NULL, tikai_rabatt numeric NOT NULL,
  tikai_rabattkunpaaordpris smallint NOT NULL, tikai_nivaa smallint NOT NULL, tikai_ansattdato timestamp,
  tikai_lonnskonto citext, tikai_personnr citext, tikai_inserted timestamp NOT NULL, tikai_unid uuid);
CREATE INDEX t_internkundeansatt_i ON Temp_InternkundeAnsatt_Import (tikai_unid, tikai_id);

CREATE TABLE Temp_Ekstraansattoppgjor_Import (
  teaoi_eao_id integer NOT NULL, teaoi_ik_ku_id integer NOT NULL, teaoi_kassenr citext NOT NULL,
  teaoi_ika_id citext NOT NULL, teaoi_op_id integer NOT NULL, teaoi_utlev_ika_id citext, teaoi_navn citext NOT NULL,
  teaoi_tidspunkt timestamp NOT NULL, teaoi_inserted timestamp NOT NULL, teaoi_unid uuid);
CREATE INDEX t_ekstraansattoppgjor_i ON Temp_Ekstraansattoppgjor_Import (teaoi_unid, teaoi_eao_id);

CREATE TABLE Temp_Logg_Import (
  tli_lo_id integer NOT NULL, tli_ik_ku_id integer NOT NULL, tli_kassenr citext NOT NULL,
  tli_ika_id citext NOT NULL, tli_lt_id integer NOT NULL, tli_op_id integer, tli_tidspunkt timestamp NOT NULL,
  tli_merknader citext, tli_inserted timestamp NOT NULL, tli_unid uuid);
CREATE INDEX t_logg_i ON Temp_Logg_Import (tli_unid, tli_lo_id);

CREATE TABLE Temp_Varemottak_Import (
  tvi_vm_id integer NOT NULL, tvi_ik_ku_id integer NOT NULL, tvi_kassenr citext NOT NULL,
  tvi_ika_id citext NOT NULL, tvi_op_id integer NOT NULL, tvi_tidspunkt timestamp NOT NULL, tvi_referanse citext,
  tvi_motregnet timestamp, tvi_inserted timestamp NOT NULL, tvi_unid uuid);
CREATE INDEX t_varemottak_i ON Temp_Varemottak_Import (tvi_unid, tvi_vm_id);

CREATE TABLE Temp_Varemottaklinje_Import (
  tvmi_vml_id integer NOT NULL, tvmi_vm_id integer NOT NULL, tvmi_op_id integer NOT NULL,
  tvmi_ik_ku_id integer NOT NULL, tvmi_kassenr citext NOT NULL, tvmi_va_id citext NOT NULL, tvmi_antall numeric,
  tvmi_pris numeric, tvmi_helper integer, tvmi_inserted timestamp NOT NULL, tvmi_unid uuid);
CREATE INDEX t_varemottaklinje_i ON Temp_Varemottaklinje_Import (tvmi_unid, tvmi_vml_id);

CREATE TABLE Temp_Varebestilling_Import (
  tvi_id integer NOT NULL, tvi_ik_ku_id integer NOT NULL, tvi_kassenr citext NOT NULL, tvi_op_id integer NOT NULL,
  tvi_ika_id citext NOT NULL, tvi_tidspunkt timestamp NOT NULL, tvi_referanse citext, tvi_status integer,
  tvi_inserted timestamp NOT NULL, tvi_unid uuid NOT NULL);
CREATE INDEX t_varebestilling_i ON Temp_Varebestilling_Import (tvi_unid, tvi_id);

CREATE TABLE Temp_Varebestillinglinje_Import (
  tvbi_id integer NOT NULL, tvbi_va_id citext NOT NULL, tvbi_vb_id integer NOT NULL, tvbi_op_id integer,
  tvbi_ik_ku_id integer NOT NULL, tvbi_kassenr citext NOT NULL, tvbi_or_id integer, tvbi_antall numeric,
  tvbi_inserted timestamp NOT NULL, tvbi_unid uuid NOT NULL);
CREATE INDEX t_varebestillinglinje_i ON Temp_Varebestillinglinje_Import (tvbi_unid, tvbi_id);

CREATE TABLE Temp_Utbetaling_Import (
  tui_bt_id integer NOT NULL, tui_ik_ku_id integer NOT NULL, tui_kassenr citext NOT NULL,
  tui_forsendelsesnr integer, tui_oppdragsnr integer, tui_kundenavn citext, tui_telefon citext, tui_epost citext,
  tui_adresse citext, tui_konto citext, tui_status smallint NOT NULL DEFAULT 0, tui_inserted timestamp NOT NULL,
  tui_unid uuid);
CREATE INDEX t_utbetaling_i ON Temp_Utbetaling_Import (tui_unid, tui_bt_id);

CREATE TABLE Temp_Timer_Import (
  tti_id integer NOT NULL, tti_ik_ku_id integer NOT NULL, tti_kassenr citext NOT NULL, tti_ika_id citext NOT NULL,
  tti_godkjenn_gr_id integer, tti_tidinn timestamp NOT NULL, tti_tidut timestamp, tti_tekst citext,
  tti_innmetode smallint NOT NULL, tti_utmetode smallint, tti_korrigerttidinn timestamp, tti_korrigerttidut timestamp,
  tti_status smallint NOT NULL, tti_manuell_tk_id integer, tti_trekkpause smallint, tti_syk_gr_id integer,
  tti_inserted timestamp NOT NULL, tti_unid uuid);
CREATE INDEX t_timer_i ON Temp_Timer_Import (tti_unid, tti_id);

CREATE TABLE temp_POSSIGNATUR_Import (
  imp_pos_si_ik_ku_id integer NOT NULL, imp_pos_si_kassenummer citext NOT NULL, imp_pos_si_id integer NOT NULL,
  imp_pos_si_bilde bytea, imp_pos_si_inserted timestamp NOT NULL, imp_pos_si_unid uuid);
CREATE INDEX t_possignatur_i ON temp_POSSIGNATUR_Import (imp_pos_si_unid, imp_pos_si_id);

CREATE TABLE temp_POSBETALINGSIGNATUR_Import (
  imp_pos_btsi_bt_id integer NOT NULL, imp_pos_btsi_bt_or_ik_ku_id integer NOT NULL,
  imp_pos_btsi_bt_or_kassenr citext NOT NULL, imp_pos_btsi_si_id integer NOT NULL, imp_pos_btsi_sit_id integer,
  imp_pos_btsi_inserted timestamp NOT NULL, imp_pos_btsi_unid uuid);
CREATE INDEX t_posbetalingsignatur_i ON temp_POSBETALINGSIGNATUR_Import (imp_pos_btsi_unid, imp_pos_btsi_bt_id);

CREATE TABLE temp_POSORDRESIGNATUR_Import (
  imp_pos_orsi_or_id integer NOT NULL, imp_pos_orsi_or_ik_ku_id integer NOT NULL,
  imp_pos_orsi_or_kassenr citext NOT NULL, imp_pos_orsi_si_id integer NOT NULL, imp_pos_orsi_sit_id integer,
  imp_pos_orsi_inserted timestamp NOT NULL, imp_pos_orsi_unid uuid);
CREATE INDEX t_posordresignatur_i ON temp_POSORDRESIGNATUR_Import (imp_pos_orsi_unid, imp_pos_orsi_or_id);

CREATE TABLE temp_POSOPPGJORSIGNATUR_Import (
  imp_pos_opsi_op_id integer NOT NULL, imp_pos_opsi_op_ik_ku_id integer NOT NULL,
  imp_pos_opsi_op_kassenr citext NOT NULL, imp_pos_opsi_si_id integer NOT NULL, imp_pos_opsi_sit_id integer,
  imp_pos_opsi_inserted timestamp NOT NULL, imp_pos_opsi_unid uuid);
CREATE INDEX t_posoppgjorsignatur_i ON temp_POSOPPGJORSIGNATUR_Import (imp_pos_opsi_unid, imp_pos_opsi_op_id);

CREATE TABLE temp_POSVEDLEGG_import (
  imp_pos_vlg_id integer NOT NULL, imp_pos_vlg_op_id integer NOT NULL, imp_pos_vlg_op_ik_ku_id integer NOT NULL,
  imp_pos_vlg_op_kassenr citext NOT NULL, imp_pos_vlg_filnavn citext, imp_pos_vlg_innhold bytea,
  imp_pos_vlg_inserted timestamp NOT NULL, imp_pos_vlg__unid uuid);
CREATE INDEX t_posvedlegg_i ON temp_POSVEDLEGG_import (imp_pos_vlg__unid, imp_pos_vlg_id);

CREATE TABLE Temp_PosOrdreRetur_Import (
  ti_ore_id integer NOT NULL, ti_ore_or_id integer NOT NULL, ti_ore_or_ik_ku_id integer NOT NULL,
  ti_ore_or_kassenr citext NOT NULL, ti_ore_retur_or_id integer, ti_ore_retur_avdnr citext, ti_ore_retur_kassenr citext,
  ti_inserted timestamp NOT NULL, ti_unid uuid);
CREATE INDEX t_posordreretur_i ON Temp_PosOrdreRetur_Import (ti_unid, ti_ore_id);

CREATE TABLE Temp_VippsBetaling_Import (
  tvib_bt_or_ik_ku_id integer NOT NULL, tvib_bt_or_kassenr citext NOT NULL, tvib_bt_id integer NOT NULL,
  tvib_referanse citext, tvib_ordrenummer citext, tvib_unid uuid);
CREATE INDEX t_vippsbetaling_i ON Temp_VippsBetaling_Import (tvib_unid, tvib_bt_id);

CREATE TABLE Temp_Timerprkode_Import (
  ttpi_ti_id integer NOT NULL, ttpi_ik_ku_id integer NOT NULL, ttpi_kassenr citext NOT NULL, ttpi_tk_id integer NOT NULL,
  ttpi_tid timestamp, ttpi_inserted timestamp NOT NULL, ttpi_unid uuid);
CREATE INDEX t_timerprkode_i ON Temp_Timerprkode_Import (ttpi_unid, ttpi_ti_id);

-- The fetch appends rows (COPY); only ExecuteDtsFromPos and DeleteFromTemp, which run as their
-- owner, read and remove them, so no user reads another run's rows or changes one.
INSERT INTO dbo.DbRettighet (Dbr_Objekt, Dbr_Rolle, Dbr_Rettigheter)
SELECT o, r, CASE WHEN r = 'r_OstrelPersonalController' THEN '{}'::text[] ELSE '{INSERT}' END
  FROM unnest(ARRAY['Temp_Loggtype_Import', 'Temp_Oppgjor_Import', 'Temp_Oppgjorlinje_Import', 'Temp_Oppgjorbetaling_Import',
                    'Temp_Grunntype_Import', 'Temp_Grunn_Import', 'Temp_Pengeenhet_Import', 'Temp_Betalingform_Import',
                    'Temp_Kortutsteder_Import', 'Temp_Ordre_Import', 'Temp_Ordrelinje_Import', 'Temp_Ordregrunn_Import',
                    'Temp_Ordrelinjegrunn_Import', 'Temp_Ordrelinjetekst_Import', 'Temp_Kupong_Import',
                    'Temp_KupongOrdrelinje_Import', 'Temp_Betaling_Import', 'Temp_Betalingbankinfo_Import',
                    'Temp_InternkundeAnsatt_Import', 'Temp_Ekstraansattoppgjor_Import', 'Temp_Logg_Import',
                    'Temp_Varemottak_Import', 'Temp_Varemottaklinje_Import', 'Temp_Varebestilling_Import',
                    'Temp_Varebestillinglinje_Import', 'Temp_Utbetaling_Import', 'Temp_Timer_Import',
                    'temp_POSSIGNATUR_Import', 'temp_POSBETALINGSIGNATUR_Import', 'temp_POSORDRESIGNATUR_Import',
                    'temp_POSOPPGJORSIGNATUR_Import', 'temp_POSVEDLEGG_import', 'Temp_PosOrdreRetur_Import',
                    'Temp_VippsBetaling_Import', 'Temp_Timerprkode_Import']) o,
       unnest(ARRAY['r_OstrelUser', 'r_OstrelPersonalController', 'r_OstrelAdministrator']) r;
