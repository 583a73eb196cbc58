/*
 * Defines the plan for one fetch from a till as plain data: an ordered list of steps, where a copy
 * step pairs a till query with the import table and columns it fills. Nothing here opens a
 * database or runs SQL; the steps only say what to do and under which conditions. MakeSteps
 * assembles the list from small helpers, and FetchSteps builds it once and hands out the same list
 * on every call. DescribeFetchSteps turns it into readable text and FetchImportTables collects its
 * target tables, so an edited step shows up in both without further work. The position in the list
 * and the number P run in parallel and must be kept in step.
 */
#include "fetchcatalogue.h"

#include <QSet>

namespace ostrel::possync {

namespace {

using S = TFetchSource;
using O = TFetchOptional;

// Maps one till column to one import column. The defaults mean a column without conditions:
// O::Always, and a version limit of 0, which the description treats as no limit because it only
// prints limits above 0.
TFetchColumn C(const char* import, const char* tillColumn, O optional = O::Always, int aboveVersion = 0)
{
    // The braces fill the struct by position: import name, kind, source, optional rule, version
    // limit. Reordering those fields in the struct would silently break this helper and the other
    // places that build a column the same way.
    return {QString::fromLatin1(import), S::TillColumn, QString::fromLatin1(tillColumn), optional, aboveVersion};
}
// For a column whose value comes from the run and not from the till's row, such as the department
// or the batch id. The source stays empty because the kind alone decides the value.
TFetchColumn Tag(const char* import, S kind)
{
    return {QString::fromLatin1(import), kind, QString(), O::Always, 0};
}
// For a column that gets the same fixed text on every row. The text travels in the source field,
// which for other kinds holds a till column name, so a reader has to check the kind before using
// it.
TFetchColumn K(const char* import, const char* constant)
{
    return {QString::fromLatin1(import), S::Constant, QString::fromLatin1(constant), O::Always, 0};
}

// The four tags of a table whose tag columns share the prefix.
std::vector<TFetchColumn> Tagged(const char* prefix, std::vector<TFetchColumn> columns)
{
    // Example: the prefix tlti_ with tlti_id and tlti_navn gives tlti_id, tlti_ik_ku_id,
    // tlti_kassenr, tlti_navn, tlti_inserted, tlti_unid. The prefix is only glued in front of the
    // four suffixes; the columns passed in must already carry their full names.
    const QString p = QString::fromLatin1(prefix);
    auto tag = [&](const char* suffix, S kind) {
        return TFetchColumn{p + QString::fromLatin1(suffix), kind, QString(), O::Always, 0};
    };
    // Department and till number go right after the first column, which the callers use for the
    // leading id. The size test keeps an empty list valid: begin() + 1 would then point past the
    // end, so the two tags go in at position 0 instead.
    columns.insert(columns.begin() + (columns.empty() ? 0 : 1), {tag("ik_ku_id", S::Department), tag("kassenr", S::TillNumber)});
    columns.push_back(tag("inserted", S::Inserted));
    columns.push_back(tag("unid", S::BatchId));
    return columns;
}

// Builds a step that moves rows from the till to an import table. Version limit, required till
// object and the second hours query are not parameters here; the few steps that need them set them
// on the returned step.
TFetchStep Copy(int p, const char* name, const char* progress, const char* table, const char* query,
                TFetchParameter parameter, std::vector<TFetchColumn> columns)
{
    TFetchStep s;
    s.P = p;
    // Name, progress text and query are read as UTF-8 because the Norwegian letters take more than
    // one byte there; with fromLatin1 the ø in Oppgjør would come out as two wrong characters.
    // Table and column names are plain ASCII, so Latin-1 is enough for them.
    s.Name = QString::fromUtf8(name);
    s.Action = TFetchAction::Copy;
    s.ProgressText = QString::fromUtf8(progress);
    s.ImportTable = QString::fromLatin1(table);
    s.TillQuery = QString::fromUtf8(query);
    s.Parameter = parameter;
    s.Columns = std::move(columns);
    return s;
}

// Builds a step that copies nothing. Table, query, progress text and columns stay empty, so code
// walking the list must look at the action before it uses any of them.
TFetchStep Act(int p, const char* name, TFetchAction action)
{
    TFetchStep s;
    s.P = p;
    s.Name = QString::fromUtf8(name);
    s.Action = action;
    return s;
}

// These two must agree with the query beside them. First goes with queries that compare a
// settlement id with $1, Whole with queries that have no $1 and read everything they select on
// each run.
constexpr auto First = TFetchParameter::FirstOpId;
constexpr auto Whole = TFetchParameter::None;

// The hours of the modes: every clocked-out hour, or the hours released up to the till's
// release time (mode 0).
const char* const kHoursAll =
    "SELECT timer.* FROM timer WHERE ti_status IN (1,2,4,8) AND coalesce(ti_korrigerttidut, ti_tidut) IS NOT NULL";
// Differs from the query above in more than the release limit: status 1 is left out, and the
// clock-in is tested, not the clock-out. A corrected time wins over the recorded one, so with
// release time 07:50, an hour clocked in at 07:45 but corrected to 08:00 is not selected. The
// limit itself is included. With no release time set, no rows come back.
const char* const kHoursReleased =
    "SELECT timer.* FROM timer, innstillinger WHERE ti_status IN (2,4,8) AND in_klar_hent_timer IS NOT NULL "
    "AND coalesce(ti_korrigerttidinn, ti_tidinn) <= in_klar_hent_timer AND in_id = 1";
// The time codes of exactly the hours the run copied, whatever the till recorded since.
const char* const kCodesCopied =
    "SELECT tpk_ti_id, tpk_tk_id, tpk_tid FROM timerprkode WHERE tpk_ti_id = ANY ($1::integer[])";

// P runs from 1 to 46 without gaps, in list order, so a step put in the middle means renumbering
// those after it. The order carries meaning: checks and start first, then the copies, then import,
// marking of hours, deletion and finish. The copies are not one unbroken block, since two payout
// actions stand between 29 and 32.
std::vector<TFetchStep> MakeSteps()
{
    std::vector<TFetchStep> s;
    s.push_back(Act(1, "Initialize", TFetchAction::Initialize));
    s.push_back(Act(2, "CreateTempTables", TFetchAction::CheckTables));
    s.push_back(Act(3, "Startup", TFetchAction::Startup));
    s.push_back(Act(4, "Startup", TFetchAction::LogStarted));

    // A small lookup table is read whole, with no lower limit, so the run brings along the names
    // that copied rows refer to by id, here the log types used by step 25.
    s.push_back(Copy(5, "Loggtype", "Overfører Loggtype", "Temp_Loggtype_Import", "SELECT * FROM loggtype", Whole,
                     Tagged("tlti_", {C("tlti_id", "lt_id"), C("tlti_navn", "lt_navn")})));
    // The limit is inclusive: with $1 = 120, settlements 120 and 121 are copied and 119 is not.
    // The same first id bounds the order, payment and log steps further down, so the parts of one
    // settlement arrive in the same run. The status is written as the constant 0 and not read from
    // the till.
    s.push_back(Copy(6, "Oppgjør", "Overfærer Oppgjør", "Temp_Oppgjor_Import",
                     "SELECT * FROM oppgjor WHERE op_id >= $1", First,
                     Tagged("toi_", {C("toi_op_id", "op_id"), C("toi_ika_id", "op_an_id"), C("toi_tidspunkt", "op_tidspunkt"),
                                     C("toi_oppdaterttidspunkt", "op_oppdaterttidspunkt"), C("toi_type", "op_type"),
                                     K("toi_status", "0"), C("toi_tidspunktferdig", "op_tidspunktferdig"),
                                     C("toi_antkunderinnom", "op_antkunderinnom"),
                                     C("toi_nattsafe_innkastnr", "op_nattsafe_innkastnr"),
                                     C("toi_kommentar", "op_kommentar", O::IfTillHas)})));
    s.push_back(Copy(7, "Oppgjørlinje", "Overfører Oppgjørslinjer", "Temp_Oppgjorlinje_Import",
                     "SELECT * FROM oppgjorlinje WHERE opl_op_id >= $1", First,
                     Tagged("toli_", {C("toli_opl_id", "opl_id"), C("toli_op_id", "opl_op_id"), C("toli_pe_id", "opl_pe_id"),
                                      C("toli_vekslepenger", "opl_vekslepenger"), C("toli_opptalt", "opl_opptalt"),
                                      C("toli_faktisk", "opl_faktisk")})));
    {
        auto columns = Tagged("tobi_", {C("tobi_op_id", "ob_op_id"), C("tobi_bf_id", "ob_bf_id"), C("tobi_belop", "ob_belop"),
                                        C("tobi_opptalt", "ob_opptalt")});
        // Filled with the run's insert time, not with a time from the till, and only when the
        // import table has the column. It is added after Tagged has run, so it stands behind the
        // batch id.
        columns.push_back({QStringLiteral("tobi_tidspunktferdig"), S::Inserted, QString(), O::IfImportHas, 0});
        s.push_back(Copy(8, "OppgjørBetaling", "Overfører Oppgjør betaling", "Temp_Oppgjorbetaling_Import",
                         "SELECT * FROM oppgjorbetaling WHERE ob_op_id >= $1", First, std::move(columns)));
    }
    s.push_back(Copy(9, "GrunnType", "Overfører Grunntype", "Temp_Grunntype_Import", "SELECT * FROM grunntype", Whole,
                     Tagged("tgi_", {C("tgi_id", "gt_id"), C("tgi_navn", "gt_navn")})));
    // Uses the same tgi_ prefix as the step before, for another table. A prefix therefore does not
    // identify an import table, and a column name is only unique together with its step.
    s.push_back(Copy(10, "Grunn", "Overfører Grunn", "Temp_Grunn_Import", "SELECT * FROM grunn", Whole,
                     Tagged("tgi_", {C("tgi_id", "gr_id"), C("tgi_gt_id", "gr_gt_id"), C("tgi_navn", "gr_navn"),
                                     C("tgi_utskriftsflagg", "gr_utskriftsflagg")})));
    // The currency is the constant NOK for every denomination, since the query has no currency to
    // map. The payment forms in the next step differ: their tbfi_vu_id is read from the till's own
    // bf_vu_id.
    s.push_back(Copy(11, "Pengeenhet", "Overfører Pengeenhet", "Temp_Pengeenhet_Import", "SELECT * FROM pengeenhet", Whole,
                     Tagged("tpi_", {C("tpi_id", "pe_id"), K("tpi_vu_id", "NOK"), C("tpi_navn", "pe_navn"),
                                     C("tpi_verdi", "pe_verdi"), C("tpi_mynt", "pe_mynt"), C("tpi_bilde", "pe_bilde")})));
    s.push_back(Copy(12, "Betalingform", "Overfører Betalingform", "Temp_Betalingform_Import", "SELECT * FROM betalingform",
                     Whole,
                     Tagged("tbfi_", {C("tbfi_id", "bf_id"), C("tbfi_ko_id", "bf_ko_id"), C("tbfi_navn", "bf_navn"),
                                      C("tbfi_aktiv", "bf_aktiv"), C("tbfi_skuff", "bf_skuff"), C("tbfi_synlig", "bf_synlig"),
                                      C("tbfi_paavirkersalg", "bf_paavirkersalg"), C("tbfi_vu_id", "bf_vu_id")})));
    s.push_back(Copy(13, "Kortutsteder", "Overfører Kortutsteder", "Temp_Kortutsteder_Import", "SELECT * FROM kortutsteder",
                     Whole, Tagged("tki_", {C("tki_id", "ko_id"), C("tki_navn", "ko_navn")})));
    {
        // Orders are tied to settlements through or_op_id. The query also joins the settlement to
        // bring in op_type, which the stock count flag below needs next to or_varetelling. An
        // order without a settlement id matches neither the join nor the limit and is not copied.
        auto columns = Tagged("toi_", {C("toi_or_id", "or_id"), C("toi_ku_id", "or_ku_id"), C("toi_op_id", "or_op_id"),
                                       C("toi_ika_id", "or_an_id"), C("toi_ra_id", "or_ra_id"),
                                       C("toi_rabatt_ika_id", "or_rabatt_an_id"), C("toi_tidspunkt", "or_tidspunkt"),
                                       C("toi_tidspunktferdig", "or_tidspunktferdig"), C("toi_status", "or_status"),
                                       C("toi_rekvisisjonsnummer", "or_rekvisisjonsnummer"), C("toi_postnr", "or_postnr"),
                                       C("toi_telefon", "or_telefon")});
        columns.push_back(C("toi_statistikk_ika_id", "or_statistikk_an_id", O::IfTillHas));
        // Not a straight copy: the value is worked out from or_varetelling together with the
        // op_type of the order's settlement. Dropping op_type from the query would leave this
        // column without its second input.
        columns.push_back({QStringLiteral("toi_varetelling"), S::StockCountFlag, QStringLiteral("or_varetelling"), O::Always, 0});
        // Needs the column on both sides, unlike toi_statistikk_ika_id above, which depends on the
        // till alone. Choosing the looser rule for a column that the import table may lack would
        // put an unknown column into the insert.
        columns.push_back(C("toi_or_ostrel_or_id", "or_ostrel_or_id", O::IfBothHave));
        columns.push_back(C("toi_or_ean13", "or_ean13", O::IfBothHave));
        s.push_back(Copy(14, "Ordre", "Overfører Ordre", "Temp_Ordre_Import",
                         "SELECT ordre.*, op_type FROM ordre JOIN oppgjor ON or_op_id = op_id WHERE or_op_id >= $1", First,
                         std::move(columns)));
    }
    {
        // The cost price is always written as -1, whatever the till holds in ol_kostpris. The
        // sales price comes from the expression in the query, which keeps the name ol_salgspris
        // through its alias, so the mapping here looks like any other column.
        auto columns = Tagged("toli_", {C("toli_ol_id", "ol_id"), C("toli_or_id", "ol_or_id"), C("toli_va_id", "ol_va_id"),
                                        C("toli_antall", "ol_antall"), C("toli_rabatt", "ol_rabatt"),
                                        C("toli_salgspris", "ol_salgspris"), C("toli_mvasats", "ol_mvasats"),
                                        K("toli_kostpris", "-1"), C("toli_slettet", "ol_slettet"),
                                        C("toli_mersalg", "ol_mersalg"), C("toli_status", "ol_status")});
        // The version limit is exclusive: 149 means the column takes part from version 150. Here
        // it belongs to a single column, so on older versions the rest of the order line is still
        // copied.
        columns.push_back(C("toli_ostrel_or_id", "ol_ostrel_or_id", O::Always, 149));
        columns.push_back(C("toli_ostrel_ku_id", "ol_ostrel_ku_id", O::Always, 149));
        columns.push_back({QStringLiteral("toli_visningsvare"), S::Flag, QStringLiteral("ol_visningsvare"), O::Always, 193});
        columns.push_back(C("toli_gjeldendepris", "ol_gjeldendepris", O::IfTillHas));
        // A sales price beyond ±1E+18 arrives as ±99999999999999.99 instead of failing.
        s.push_back(Copy(15, "Ordrelinje", "Overfører Ordrelinje", "Temp_Ordrelinje_Import",
                         "SELECT ol_id, ol_or_id, ol_va_id, ol_antall, ol_rabatt, "
                         "CASE WHEN ol_salgspris > 1E+18 THEN 99999999999999.99 "
                         "WHEN ol_salgspris < -1E+18 THEN -99999999999999.99 "
                         "ELSE round(ol_salgspris, 4) END AS ol_salgspris, "
                         "ol_mvasats, ol_slettet, ol_mersalg, ol_status, ol_kostpris, ol_ostrel_or_id, ol_ostrel_ku_id, "
                         "ol_visningsvare, ol_korreksjon, ol_gjeldendepris "
                         "FROM ordre, ordrelinje WHERE ol_or_id = or_id AND or_op_id >= $1",
                         First, std::move(columns)));
    }
    // Rows that hang on an order have no settlement id of their own, so they are reached through
    // ordre and its or_op_id. An order with two reasons gives two rows, told apart by the pair of
    // reason id and order id.
    s.push_back(Copy(16, "Ordregrunn", "Overfører Ordregrunn", "Temp_Ordregrunn_Import",
                     "SELECT ordregrunn.* FROM ordre JOIN ordregrunn ON og_or_id = or_id WHERE or_op_id >= $1", First,
                     Tagged("tog_", {C("tog_gr_id", "og_gr_id"), C("tog_or_id", "og_or_id")})));
    // One level deeper than the order reasons: the path runs from order to order line to reason.
    // The inner joins drop lines without a reason, so those add no empty rows.
    s.push_back(Copy(17, "Ordrelinjegrunn", "Overfører Ordrelinjegrunn", "Temp_Ordrelinjegrunn_Import",
                     "SELECT ordrelinjegrunn.* FROM ordre JOIN ordrelinje ON or_id = ol_or_id "
                     "JOIN ordrelinjegrunn ON olg_ol_id = ol_id WHERE or_op_id >= $1",
                     First, Tagged("tolg_", {C("tolg_gr_id", "olg_gr_id"), C("tolg_ol_id", "olg_ol_id")})));
    s.push_back(Copy(18, "Ordrelinjetekst", "Overfører Ordrelinjetekst", "Temp_Ordrelinjetekst_Import",
                     "SELECT ordrelinjetekst.* FROM ordre JOIN ordrelinje ON ol_or_id = or_id "
                     "JOIN ordrelinjetekst ON olt_ol_id = ol_id WHERE or_op_id >= $1",
                     First, Tagged("tot_", {C("tot_ol_id", "olt_ol_id"), C("tot_navn", "olt_navn")})));
    {
        // Each coupon used on an order line of a fetched settlement, once.
        TFetchStep k = Copy(19, "Kupong", "Overfører Kupong", "Temp_Kupong_Import",
                            "SELECT kup_id, kup_pr_id, kup_aktivert, kup_oppr_antall, kup_brukt_antall, kup_merket_brukt "
                            "FROM kupongordrelinje JOIN ordrelinje ON kol_ol_id = ol_id JOIN ordre ON or_id = ol_or_id "
                            "JOIN oppgjor ON or_op_id = op_id JOIN kupong ON kol_kup_id = kup_id WHERE op_id >= $1 "
                            "GROUP BY kup_id, kup_pr_id, kup_aktivert, kup_oppr_antall, kup_brukt_antall, kup_merket_brukt",
                            First,
                            {C("tki_kup_id", "kup_id"), Tag("tki_kup_ik_ku_id", S::Department),
                             Tag("tki_kup_kassenr", S::TillNumber), C("tki_kup_pr_id", "kup_pr_id"),
                             C("tki_kup_aktivert", "kup_aktivert"), C("tki_kup_oppr_antall", "kup_oppr_antall"),
                             C("tki_kup_brukt_antall", "kup_brukt_antall"), C("tki_kup_merket_brukt", "kup_merket_brukt"),
                             Tag("tki_inserted", S::Inserted), Tag("tki_unid", S::BatchId)});
        // Marks the step as depending on the till having this table, which the description prints
        // as [kassen har kupong]. The name has to be given separately because the condition is not
        // read out of the SQL.
        k.TillObject = QStringLiteral("kupong");
        s.push_back(std::move(k));
        // Department and till number appear twice, once beside the coupon id and once beside the
        // order line id, since both ids are only numbered within a till. Tagged adds a single pair
        // under one prefix and cannot express this. The query uses the same joins and limit as the
        // coupon step, so a copied link has its coupon in the same run.
        TFetchStep l = Copy(20, "KupongOrdrelinje", "Overfører KupongOrdrelinje", "Temp_KupongOrdrelinje_Import",
                            "SELECT kupongordrelinje.* FROM kupongordrelinje JOIN ordrelinje ON kol_ol_id = ol_id "
                            "JOIN ordre ON or_id = ol_or_id JOIN oppgjor ON or_op_id = op_id "
                            "JOIN kupong ON kol_kup_id = kup_id WHERE op_id >= $1",
                            First,
                            {C("tkol_kol_kup_id", "kol_kup_id"), Tag("tkol_kol_kup_ik_ku_id", S::Department),
                             Tag("tkol_kol_kup_kassenr", S::TillNumber), C("tkol_kup_ol_id", "kol_ol_id"),
                             Tag("tkol_kup_ol_or_ik_ku_id", S::Department), Tag("tkol_kup_ol_or_kassenr", S::TillNumber),
                             Tag("tkol_inserted", S::Inserted), Tag("tkol_unid", S::BatchId)});
        l.TillObject = QStringLiteral("kupongordrelinje");
        s.push_back(std::move(l));
    }
    s.push_back(Copy(21, "Betaling", "Overfører Betaling", "Temp_Betaling_Import",
                     "SELECT betaling.* FROM betaling JOIN ordre ON bt_or_id = or_id WHERE or_op_id >= $1", First,
                     Tagged("tbi_", {C("tbi_bt_id", "bt_id"), C("tbi_bf_id", "bt_bf_id"), C("tbi_or_id", "bt_or_id"),
                                     C("tbi_belop", "bt_belop"), C("tbi_vu_kurs", "bt_vu_kurs")})));
    {
        // Reached from the payment, which in turn is reached from the order. A payment without
        // bank details gives no row here, while the payment itself has already been taken by the
        // step before.
        auto columns = Tagged("tbbi_", {C("tbbi_bbi_id", "bbi_id"), C("tbbi_bt_id", "bbi_bt_id"), C("tbbi_ko_id", "bbi_ko_id"),
                                        C("tbbi_kortdata", "bbi_kortdata"), C("tbbi_tidsstempel", "bbi_tidsstempel"),
                                        C("tbbi_lojalitetsinfo", "bbi_lojalitetsinfo"),
                                        C("tbbi_avstem_sesjonsnummer", "bbi_avstem_sesjonsnummer")});
        // Both card columns are optional on both sides, so a till or an import table without them
        // still gets the other bank details across.
        columns.push_back(C("tbbi_tranid", "bbi_tranid", O::IfBothHave));
        columns.push_back(C("tbbi_auth", "bbi_auth", O::IfBothHave));
        s.push_back(Copy(22, "BetalingBankinfo", "Overfører Betaling bankinfo", "Temp_Betalingbankinfo_Import",
                         "SELECT betalingbankinfo.* FROM betalingbankinfo JOIN betaling ON bbi_bt_id = bt_id "
                         "JOIN ordre ON bt_or_id = or_id WHERE or_op_id >= $1",
                         First, std::move(columns)));
    }
    // Staff of the till's own department or of none that the ERP database does not know yet.
    s.push_back(Copy(23, "Ansatt", "Overfører Ansatte", "Temp_InternkundeAnsatt_Import",
                     "SELECT ansatt.* FROM ansatt, innstillinger WHERE (an_avdnr IS NULL OR an_avdnr = in_avdnr) "
                     "AND btrim(an_id) <> ALL ($1::text[])",
                     TFetchParameter::StaffIds,
                     Tagged("tikai_", {C("tikai_id", "an_id"), C("tikai_pos_tp_id", "an_tp_id"), C("tikai_navn", "an_navn"),
                                       C("tikai_aktiv", "an_aktiv"), C("tikai_rabatt", "an_rabatt"),
                                       C("tikai_rabattkunpaaordpris", "an_rabkunpaaordpris"), C("tikai_nivaa", "an_nivaa"),
                                       C("tikai_ansattdato", "an_ansattdato")})));
    s.push_back(Copy(24, "EkstraAnsattOppgjør", "Overfører Ekstraansattoppgjør", "Temp_Ekstraansattoppgjor_Import",
                     "SELECT ekstraansattoppgjor.* FROM ekstraansattoppgjor WHERE eao_op_id >= $1", First,
                     Tagged("teaoi_", {C("teaoi_eao_id", "eao_id"), C("teaoi_ika_id", "eao_an_id"), C("teaoi_op_id", "eao_op_id"),
                                       C("teaoi_utlev_ika_id", "eao_utlevav_an_id"), C("teaoi_navn", "eao_navn"),
                                       C("teaoi_tidspunkt", "eao_tidspunkt")})));
    s.push_back(Copy(25, "Logg", "Overfører Logg", "Temp_Logg_Import", "SELECT logg.* FROM logg WHERE lo_op_id >= $1", First,
                     Tagged("tli_", {C("tli_lo_id", "lo_id"), C("tli_ika_id", "lo_an_id"), C("tli_lt_id", "lo_lt_id"),
                                     C("tli_op_id", "lo_op_id"), C("tli_tidspunkt", "lo_tidspunkt"),
                                     C("tli_merknader", "lo_merknader")})));
    // Goods receipts carry their own settlement id, so the limit applies directly and no order is
    // involved.
    s.push_back(Copy(26, "Varemottak", "Overfører varemottak", "Temp_Varemottak_Import",
                     "SELECT varemottak.* FROM varemottak WHERE vm_op_id >= $1", First,
                     Tagged("tvi_", {C("tvi_vm_id", "vm_id"), C("tvi_ika_id", "vm_an_id"), C("tvi_op_id", "vm_op_id"),
                                     C("tvi_tidspunkt", "vm_tidspunkt"), C("tvi_referanse", "vm_referanse")})));
    // The line table has no settlement id, so the query adds vm_op_id from the receipt to fill
    // tvmi_op_id. The tags are listed by hand because they stand after three id columns; Tagged
    // would put them after the first. Step 29 is built the same way for order lines to suppliers.
    s.push_back(Copy(27, "Varemottaklinje", "Overfører varemottak", "Temp_Varemottaklinje_Import",
                     "SELECT varemottaklinje.*, vm_op_id FROM varemottak JOIN varemottaklinje ON vml_vm_id = vm_id "
                     "WHERE vm_op_id >= $1",
                     First,
                     {C("tvmi_vml_id", "vml_id"), C("tvmi_vm_id", "vml_vm_id"), C("tvmi_op_id", "vm_op_id"),
                      Tag("tvmi_ik_ku_id", S::Department), Tag("tvmi_kassenr", S::TillNumber), C("tvmi_va_id", "vml_va_id"),
                      C("tvmi_antall", "vml_antall"), C("tvmi_pris", "vml_pris"), K("tvmi_helper", "-1"),
                      Tag("tvmi_inserted", S::Inserted), Tag("tvmi_unid", S::BatchId)}));
    s.push_back(Copy(28, "Varebestilling", "Overfører Varebestilling", "Temp_Varebestilling_Import",
                     "SELECT * FROM varebestilling WHERE vb_op_id >= $1", First,
                     Tagged("tvi_", {C("tvi_id", "vb_id"), C("tvi_op_id", "vb_op_id"), C("tvi_ika_id", "vb_an_id"),
                                     C("tvi_tidspunkt", "vb_tidspunkt"), C("tvi_referanse", "vb_referanse"),
                                     C("tvi_status", "vb_status")})));
    s.push_back(Copy(29, "Varebestillinglinje", "Overfører Varebestillinglinje", "Temp_Varebestillinglinje_Import",
                     "SELECT varebestillinglinje.*, vb_op_id FROM varebestilling "
                     "JOIN varebestillinglinje ON vb_id = vbl_vb_id WHERE vb_op_id >= $1",
                     First,
                     {C("tvbi_id", "vbl_id"), C("tvbi_va_id", "vbl_va_id"), C("tvbi_vb_id", "vbl_vb_id"),
                      C("tvbi_op_id", "vb_op_id"), Tag("tvbi_ik_ku_id", S::Department), Tag("tvbi_kassenr", S::TillNumber),
                      C("tvbi_antall", "vbl_antall"), Tag("tvbi_inserted", S::Inserted), Tag("tvbi_unid", S::BatchId)}));
    // These two actions sit among the copies, after orders and payments have been copied. Code
    // that treats the copy steps as one range ending at 29 would miss steps 32 to 41.
    s.push_back(Act(30, "opprett sp_UtbetalingImport", TFetchAction::PayoutProcedure));
    s.push_back(Act(31, "Utbetaling", TFetchAction::Payouts));
    // A till without the payout table gives no rows.
    s.push_back(Copy(32, "UtbetalingImport", "Overfører Utbetalingimport", "Temp_Utbetaling_Import",
                     "SELECT ub_bt_id, ub_navn, ub_konto, ub_telefon, ub_epost, ub_adresse, coalesce(ub_status, 0) AS ub_status "
                     "FROM utbetaling, betaling, ordre WHERE ub_bt_id = bt_id AND bt_or_id = or_id AND or_op_id >= $1",
                     First,
                     Tagged("tui_", {C("tui_bt_id", "ub_bt_id"), C("tui_kundenavn", "ub_navn"), C("tui_telefon", "ub_telefon"),
                                     C("tui_epost", "ub_epost"), C("tui_adresse", "ub_adresse"), C("tui_konto", "ub_konto"),
                                     C("tui_status", "ub_status")})));
    // Changes the step that was just added, so this line has to follow its push_back directly.
    // With another step pushed in between, the condition would land on the wrong one.
    s.back().TillObject = QStringLiteral("utbetaling");
    {
        // Hours are not tied to a settlement, so no first id is bound and the status and time
        // tests in the query decide what is taken. The copied ids matter later: step 41 uses them
        // as its parameter.
        TFetchStep t = Copy(33, "Timer", "Overfører Timer", "Temp_Timer_Import", kHoursAll, Whole,
                            Tagged("tti_", {C("tti_id", "ti_id"), C("tti_ika_id", "ti_an_id"),
                                            C("tti_godkjenn_gr_id", "ti_godkjenn_gr_id"), C("tti_tidinn", "ti_tidinn"),
                                            C("tti_tidut", "ti_tidut"), C("tti_tekst", "ti_tekst"),
                                            C("tti_innmetode", "ti_innmetode"), C("tti_utmetode", "ti_utmetode"),
                                            C("tti_korrigerttidinn", "ti_korrigerttidinn"),
                                            C("tti_korrigerttidut", "ti_korrigerttidut"), C("tti_status", "ti_status"),
                                            C("tti_manuell_tk_id", "ti_manuell_tk_id"), C("tti_trekkpause", "ti_trekkpause"),
                                            C("tti_syk_gr_id", "ti_syk_gr_id")}));
        // The alternative query for mode 0. Both queries select timer.*, so one column list serves
        // either of them, and a column added to the mapping works in both modes.
        t.TillQueryReleased = QString::fromLatin1(kHoursReleased);
        s.push_back(std::move(t));
    }
    {
        // Adds a version limit for the whole step to a copy bounded by the first settlement id. As
        // for columns the limit is exclusive, so 157 lets the step run from version 158.
        auto sig = [](int p, const char* name, const char* progress, const char* table, const char* query,
                      std::vector<TFetchColumn> columns, int above) {
            TFetchStep t = Copy(p, name, progress, table, query, First, std::move(columns));
            t.AboveVersion = above;
            return t;
        };
        // Collects signature ids from payments, orders and settlements. UNION and IN together give
        // each image once: a signature used on both a payment and an order is copied as one row,
        // while steps 35 to 37 carry the links. The three uses of $1 are the same single bound
        // value.
        s.push_back(sig(34, "Signatur", "Overfører signatur", "temp_POSSIGNATUR_Import",
                        "SELECT si_id, si_bilde FROM signatur WHERE si_id IN ("
                        "SELECT btsi_si_id FROM betalingsignatur JOIN betaling ON btsi_bt_id = bt_id "
                        "JOIN ordre ON bt_or_id = or_id WHERE or_op_id >= $1 "
                        "UNION SELECT orsi_si_id FROM ordresignatur JOIN ordre ON orsi_or_id = or_id WHERE or_op_id >= $1 "
                        "UNION SELECT opsi_si_id FROM oppgjorsignatur WHERE opsi_op_id >= $1)",
                        {Tag("imp_pos_si_ik_ku_id", S::Department), Tag("imp_pos_si_kassenummer", S::TillNumber),
                         C("imp_pos_si_id", "si_id"), C("imp_pos_si_bilde", "si_bilde"),
                         Tag("imp_pos_si_inserted", S::Inserted), Tag("imp_pos_si_unid", S::BatchId)},
                        157));
        s.push_back(sig(35, "BetalingSignatur", "Overfører signatur", "temp_POSBETALINGSIGNATUR_Import",
                        "SELECT btsi_bt_id, btsi_si_id, btsi_sit_id FROM betalingsignatur JOIN betaling ON btsi_bt_id = bt_id "
                        "JOIN ordre ON bt_or_id = or_id WHERE or_op_id >= $1",
                        {C("imp_pos_btsi_bt_id", "btsi_bt_id"), Tag("imp_pos_btsi_bt_or_ik_ku_id", S::Department),
                         Tag("imp_pos_btsi_bt_or_kassenr", S::TillNumber), C("imp_pos_btsi_si_id", "btsi_si_id"),
                         C("imp_pos_btsi_sit_id", "btsi_sit_id"), Tag("imp_pos_btsi_inserted", S::Inserted),
                         Tag("imp_pos_btsi_unid", S::BatchId)},
                        157));
        // The empty progress text is deliberate data: the step runs like the others but has
        // nothing to show, and the description writes (ingen fremdrift) for it. Steps 37 and 38 do
        // the same.
        s.push_back(sig(36, "OrdreSignatur", "", "temp_POSORDRESIGNATUR_Import",
                        "SELECT orsi_or_id, orsi_si_id, orsi_sit_id FROM ordresignatur JOIN ordre ON orsi_or_id = or_id "
                        "WHERE or_op_id >= $1",
                        {C("imp_pos_orsi_or_id", "orsi_or_id"), Tag("imp_pos_orsi_or_ik_ku_id", S::Department),
                         Tag("imp_pos_orsi_or_kassenr", S::TillNumber), C("imp_pos_orsi_si_id", "orsi_si_id"),
                         C("imp_pos_orsi_sit_id", "orsi_sit_id"), Tag("imp_pos_orsi_inserted", S::Inserted),
                         Tag("imp_pos_orsi_unid", S::BatchId)},
                        157));
        s.push_back(sig(37, "OppgjorSignatur", "", "temp_POSOPPGJORSIGNATUR_Import",
                        "SELECT opsi_op_id, opsi_si_id, opsi_sit_id FROM oppgjorsignatur JOIN oppgjor ON opsi_op_id = op_id "
                        "WHERE op_id >= $1",
                        {C("imp_pos_opsi_op_id", "opsi_op_id"), Tag("imp_pos_opsi_op_ik_ku_id", S::Department),
                         Tag("imp_pos_opsi_op_kassenr", S::TillNumber), C("imp_pos_opsi_si_id", "opsi_si_id"),
                         C("imp_pos_opsi_sit_id", "opsi_sit_id"), Tag("imp_pos_opsi_inserted", S::Inserted),
                         Tag("imp_pos_opsi_unid", S::BatchId)},
                        157));
        // Attachments have a lower limit than the signatures around them, 137 against 157, so on
        // version 150 this step takes part and the signature steps do not.
        s.push_back(sig(38, "Vedlegg", "", "temp_POSVEDLEGG_import",
                        "SELECT vlg_id, vlg_op_id, vlg_filnavn, vlg_innhold FROM vedlegg WHERE vlg_op_id >= $1",
                        {C("imp_pos_vlg_id", "vlg_id"), C("imp_pos_vlg_op_id", "vlg_op_id"),
                         Tag("imp_pos_vlg_op_ik_ku_id", S::Department), Tag("imp_pos_vlg_op_kassenr", S::TillNumber),
                         C("imp_pos_vlg_filnavn", "vlg_filnavn"), C("imp_pos_vlg_innhold", "vlg_innhold"),
                         Tag("imp_pos_vlg_inserted", S::Inserted), Tag("imp_pos_vlg__unid", S::BatchId)},
                        137));
        // The two department and till pairs have different origins. The pair beside ore_or_id is
        // the run's own tags, while the pair for the returned order is read from the till's row,
        // so it can name another department or till than the one being fetched.
        s.push_back(sig(39, "Ordreretur", "Overfører OrdreRetur", "Temp_PosOrdreRetur_Import",
                        "SELECT ore_id, ore_or_id, ore_retur_or_id, ore_retur_avdnr, ore_retur_kassenr "
                        "FROM ordreretur JOIN ordre ON ore_or_id = or_id WHERE or_op_id >= $1",
                        {C("ti_ore_id", "ore_id"), C("ti_ore_or_id", "ore_or_id"), Tag("ti_ore_or_ik_ku_id", S::Department),
                         Tag("ti_ore_or_kassenr", S::TillNumber), C("ti_ore_retur_or_id", "ore_retur_or_id"),
                         C("ti_ore_retur_avdnr", "ore_retur_avdnr"), C("ti_ore_retur_kassenr", "ore_retur_kassenr"),
                         Tag("ti_inserted", S::Inserted), Tag("ti_unid", S::BatchId)},
                        187));
        // No insert time is written.
        s.push_back(sig(40, "VippsBetaling", "Overfører VippsBetaling", "Temp_VippsBetaling_Import",
                        "SELECT vippsbetaling.* FROM vippsbetaling JOIN betaling ON vib_bt_id = bt_id "
                        "JOIN ordre ON bt_or_id = or_id WHERE or_op_id >= $1",
                        {Tag("tvib_bt_or_ik_ku_id", S::Department), Tag("tvib_bt_or_kassenr", S::TillNumber),
                         C("tvib_bt_id", "vib_bt_id"), C("tvib_referanse", "vib_referanse"),
                         C("tvib_ordrenummer", "vib_ordrenummer"), Tag("tvib_unid", S::BatchId)},
                        197));
    }
    {
        // Must come after the hours step, whose copied ids are bound as $1. If no hours were
        // copied the array is empty and = ANY matches nothing, so no time codes come either.
        TFetchStep t = Copy(41, "TimerPrKode", "Overfører Timerprkode", "Temp_Timerprkode_Import", kCodesCopied,
                            TFetchParameter::HourIds,
                            Tagged("ttpi_", {C("ttpi_ti_id", "tpk_ti_id"), C("ttpi_tk_id", "tpk_tk_id"),
                                             C("ttpi_tid", "tpk_tid")}));
        s.push_back(std::move(t));
    }
    // The import follows the last copy, and the batch is deleted only after the import and the
    // marking of hours, so the copied rows are still there while those steps need them.
    s.push_back(Act(42, "Insert Data", TFetchAction::Import));
    s.push_back(Act(43, "Oppdater Timer", TFetchAction::MarkHours));
    s.push_back(Act(44, "Sletter temporære tabeller", TFetchAction::DeleteBatch));
    s.push_back(Act(45, "Avslutter overføring", TFetchAction::Finish));
    s.push_back(Act(46, "Avslutter overføring", TFetchAction::LogDone));
    return s;
}

// Gives the readable form of a column's source for the description: a till column by its name, a
// run value in angle brackets, a constant in quotes, so 'NOK' cannot be mistaken for a column. The
// result is display text, not SQL.
QString SourceText(const TFetchColumn& c)
{
    switch (c.Kind) {
    case S::TillColumn: return c.Source;
    case S::Department: return QStringLiteral("<avdeling>");
    case S::TillNumber: return QStringLiteral("<kassenr>");
    case S::Inserted: return QStringLiteral("<innsatt>");
    case S::BatchId: return QStringLiteral("<unid>");
    case S::Constant: return QStringLiteral("'%1'").arg(c.Source);
    case S::Flag: return QStringLiteral("flagg(%1)").arg(c.Source);
    case S::StockCountFlag: return QStringLiteral("varetelling(%1, op_type)").arg(c.Source);
    }
    // Reached only for a value outside the listed kinds. The switch has no default, which lets a
    // compiler warn when a new kind lacks a case.
    return QString();
}

// The texts begin with a space because they are put straight after the source. An unconditional
// column gives an empty string and so leaves no trailing space.
QString OptionalText(O o)
{
    switch (o) {
    case O::Always: return QString();
    case O::IfTillHas: return QStringLiteral(" når kassen har den");
    case O::IfImportHas: return QStringLiteral(" når importtabellen har den");
    case O::IfBothHave: return QStringLiteral(" når begge har den");
    }
    return QString();
}

} // namespace

const std::vector<TFetchStep>& FetchSteps()
{
    // Built on the first call and kept until the program ends, so references to steps stay valid.
    // Initialisation of a local static is thread-safe, and being const the list can be read from
    // several threads afterwards.
    static const std::vector<TFetchStep> steps = MakeSteps();
    return steps;
}

// Writes the plan in list order, one heading line per step. Step 1 gives just p=1 Initialize; step
// 5 gives p=5 Loggtype -> Temp_Loggtype_Import "Overfører Loggtype", followed by its query and one
// indented line per column.
QString DescribeFetchSteps()
{
    QString out;
    for (const TFetchStep& s : FetchSteps()) {
        out += QStringLiteral("p=%1 %2").arg(s.P).arg(s.Name);
        // Steps that are not copies end after their heading, since they have no table, query or
        // columns to show.
        if (s.Action != TFetchAction::Copy) {
            out += QLatin1Char('\n');
            continue;
        }
        out += QStringLiteral(" -> %1").arg(s.ImportTable);
        if (s.AboveVersion > 0)
            out += QStringLiteral(" [versjon > %1]").arg(s.AboveVersion);
        if (!s.TillObject.isEmpty())
            out += QStringLiteral(" [kassen har %1]").arg(s.TillObject);
        out += s.ProgressText.isEmpty() ? QStringLiteral(" (ingen fremdrift)") : QStringLiteral(" \"%1\"").arg(s.ProgressText);
        out += QLatin1Char('\n');
        out += QStringLiteral("  sql: %1\n").arg(s.TillQuery);
        if (s.HoursStep())
            out += QStringLiteral("  sql modus 0: %1\n").arg(s.TillQueryReleased);
        if (s.Parameter == TFetchParameter::StaffIds)
            out += QStringLiteral("  $1: kjente ansatte\n");
        if (s.Parameter == TFetchParameter::HourIds)
            out += QStringLiteral("  $1: timene som ble kopiert\n");
        for (const TFetchColumn& c : s.Columns) {
            // The three values are passed in one arg call, which fills all placeholders in a
            // single pass. With chained calls, a percent sign followed by a digit inside an
            // earlier value could be taken for a placeholder.
            out += QStringLiteral("  %1 = %2%3").arg(c.Import, SourceText(c), OptionalText(c.Optional));
            if (c.AboveVersion > 0)
                out += QStringLiteral(" [versjon > %1]").arg(c.AboveVersion);
            out += QLatin1Char('\n');
        }
    }
    return out;
}

// Returns the tables in the order the steps first use them, in the spelling used there. Names are
// compared in lower case, so Temp_X_Import and temp_x_import would count as one table; the steps
// now name 35 different ones.
QStringList FetchImportTables()
{
    QStringList tables;
    QSet<QString> seen;
    for (const TFetchStep& s : FetchSteps())
        if (s.Action == TFetchAction::Copy && !seen.contains(s.ImportTable.toLower())) {
            seen.insert(s.ImportTable.toLower());
            tables << s.ImportTable;
        }
    return tables;
}

} // namespace ostrel::possync
