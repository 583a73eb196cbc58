/*
 * Builds two till settlement reports from SQL text and a small band layout language: one prints
 * each chosen settlement with its details, the other totals a selection per payment form. The
 * constructors create the queries, FormCreate lays out the bands, and Sett passes the selection to
 * the main query and fills in the heading. In the first report qryData is the master, and the
 * other queries follow its current row through three key fields. The band text refers to SQL
 * columns by name, so a column renamed in a query must be renamed in the layout too. Both reports
 * share the selection condition, the column headings and the payment row builder.
 */
#include "storeoppgjorqr.h"

#include "core/dataset.h"

#include <QTextStream>

namespace ostrel::reporting {

using namespace ostrel::report;

namespace {

// The settlements chosen (alias o): type NORMAL, time in the period, one department, a range
// of department numbers or all; for part 1 also only those with a comment or with a deviation.
#define OPPGJOR_UTVALG                                                                                         \
    "o.Pos_Op_Type = 'NORMAL' and o.Pos_Op_Tidspunkt >= :Fra and o.Pos_Op_Tidspunkt < :TilNeste\n"              \
    "   and (:IkKuId = 0 or o.Pos_Op_Ik_Ku_ID = :IkKuId)\n"                                                     \
    "   and (:Intervall = 0 or ik.Ik_Avdelingsnummer::text between :FraAvd and :TilAvd)\n"                            \
    "   and (:KunKommentar = 0 or o.Pos_Op_Kommentar is not null)\n"                                            \
    "   and (:KunAvvik = 0 or abs((select coalesce(sum(b.Pos_Ob_Belop - b.Pos_Ob_Opptalt), 0) from PosOppgjorBetaling b\n" \
    "          where b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID\n"                \
    "            and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr)) > :Avvik)\n"

// Sorted by department number first because the group header band breaks on Ik_Avdelingsnummer; in
// another order the same department would get several headers. The left joins keep a settlement
// whose customer or employee row is missing. Names fall back step by step: a blank display name
// becomes null through nullif, then the plain name is tried, then the raw id from the settlement.
// The employee id is cast to text for the join, so an id that is not a number finds no match
// instead of stopping the query.
const char* const kOppgjorSql =
    "select o.Pos_Op_Id, o.Pos_Op_Ik_Ku_ID, o.Pos_Op_KasseNr, o.Pos_Op_Tidspunkt, o.Pos_Op_Kommentar,\n"
    "       o.Pos_Op_Nattsafe_Innkastnr, ik.Ik_Avdelingsnummer,\n"
    "       ik.Ik_Avdelingsnummer || '  ' || coalesce(nullif(trim(ik.Ik_Butikknavn), ''), k.Ku_Adresse1, '') as Avdeling,\n"
    "       coalesce(nullif(trim(a.Ika_Visningsnavn), ''), a.Ika_Navn, o.Pos_Op_Ika_Id) as Ekspeditor\n"
    "  from PosOppgjor o\n"
    "  join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID\n"
    "  left join Kunde k on k.Ku_ID = ik.Ik_Ku_ID\n"
    "  left join InternkundeAnsatt a on a.Ika_ID::text = o.Pos_Op_Ika_Id\n"
    " where " OPPGJOR_UTVALG
    " order by ik.Ik_Avdelingsnummer, o.Pos_Op_KasseNr, o.Pos_Op_Id";

// Expands to the condition that ties a row to one settlement. The prefix must be a string literal,
// since the pieces are joined at compile time: "b.Pos_Ob" gives b.Pos_Ob_Op_Id = :Pos_Op_Id and so
// on. It fits only tables that name their key columns this way; the other detail queries write the
// condition out. The parameter names have to equal the key fields given to SetMaster in the
// constructor.
#define OPPGJOR_NOKKEL(prefix)                                                                                  \
    prefix "_Op_Id = :Pos_Op_Id and " prefix "_Op_Ik_Ku_ID = :Pos_Op_Ik_Ku_ID and " prefix "_Op_KasseNr = :Pos_Op_KasseNr"

// The payments of one section of the settlement, leaving out rows of no amount.
#define BETALINGER(vilkaar, differanse, lokalDifferanse)                                                        \
    "select f.Pos_Bf_Navn, b.Pos_Ob_Opptalt, b.Pos_Ob_Belop, " differanse " as Differanse,\n"                  \
    "       coalesce(b.Pos_Ob_Opptalt_LokalValuta, b.Pos_Ob_Opptalt) as OpptaltLokal,\n"                        \
    "       coalesce(b.Pos_Ob_Belop_LokalValuta, b.Pos_Ob_Belop) as BelopLokal, " lokalDifferanse " as DifferanseLokal\n" \
    "  from PosOppgjorBetaling b join PosBetalingform f on f.Pos_Bf_Id = b.Pos_Ob_Bf_Id\n"                     \
    " where " OPPGJOR_NOKKEL("b.Pos_Ob") " and " vilkaar "\n"                                                   \
    "   and not (b.Pos_Ob_Belop = 0 and b.Pos_Ob_Opptalt = 0)\n"                                                \
    " order by b.Pos_Ob_Bf_Id"

// Payment forms are picked by exclusion, so a form numbered 12, say, lands in this section without
// any change here. Number 100 is in neither section. The same number lists stand in
// kIkkePaavirkerSql, kSumSql and kDel2Sql and must be kept equal, or the rows will not add up to
// the printed totals. A row without a local currency amount uses its ordinary amount in the local
// columns.
const char* const kPaavirkerSql =
    BETALINGER("b.Pos_Ob_Bf_Id not in (3, 4, 6, 7, 9, 100)", "b.Pos_Ob_Opptalt - b.Pos_Ob_Belop",
               "coalesce(b.Pos_Ob_Opptalt_LokalValuta, b.Pos_Ob_Opptalt) - coalesce(b.Pos_Ob_Belop_LokalValuta, b.Pos_Ob_Belop)");
// The difference is till minus counted here, the opposite sign of the section above: with 500 in
// the till and 480 counted this gives 20, where kPaavirkerSql would give -20. I_Differanse in
// kSumSql is worked out the same way round, so the total line agrees with its rows.
const char* const kIkkePaavirkerSql =
    BETALINGER("b.Pos_Ob_Bf_Id in (3, 4, 6, 7, 9)", "b.Pos_Ob_Belop - b.Pos_Ob_Opptalt",
               "coalesce(b.Pos_Ob_Belop_LokalValuta, b.Pos_Ob_Belop) - coalesce(b.Pos_Ob_Opptalt_LokalValuta, b.Pos_Ob_Opptalt)");

// The settlement's sums: both payment sections, the night-safe deposit of its drop number,
// the change float against the settlement before it, and what the optional parts have.
const char* const kSumSql = R"(with o as (
  select * from PosOppgjor where Pos_Op_Id = :Pos_Op_Id and Pos_Op_Ik_Ku_ID = :Pos_Op_Ik_Ku_ID and Pos_Op_KasseNr = :Pos_Op_KasseNr),
b as (
  select b.*, case when b.Pos_Ob_Bf_Id in (3, 4, 6, 7, 9) then 'I' else 'P' end as Del
    from PosOppgjorBetaling b join o on b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                                    and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr
   where b.Pos_Ob_Bf_Id <> 100 and not (b.Pos_Ob_Belop = 0 and b.Pos_Ob_Opptalt = 0)),
v as (
  select l.Pos_Opl_Op_Id as Id, sum(l.Pos_Opl_Vekslepenger * p.Pos_Pe_Verdi) as Veksle
    from PosOppgjorLinje l join PosPengeenhet p on p.Pos_Pe_Id = l.Pos_Opl_Pe_Id
    join o on l.Pos_Opl_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID and l.Pos_Opl_Op_KasseNr = o.Pos_Op_KasseNr
          and l.Pos_Opl_Op_Id in (o.Pos_Op_Id, o.Pos_Op_Id - 1)
   group by l.Pos_Opl_Op_Id),
s as (
  select coalesce(sum(Pos_Ob_Opptalt) filter (where Del = 'P'), 0) as P_Opptalt,
         coalesce(sum(Pos_Ob_Belop) filter (where Del = 'P'), 0) as P_Belop,
         coalesce(sum(coalesce(Pos_Ob_Opptalt_LokalValuta, Pos_Ob_Opptalt)) filter (where Del = 'P'), 0) as P_OpptaltLokal,
         coalesce(sum(coalesce(Pos_Ob_Belop_LokalValuta, Pos_Ob_Belop)) filter (where Del = 'P'), 0) as P_BelopLokal,
         coalesce(sum(Pos_Ob_Opptalt) filter (where Del = 'I'), 0) as I_Opptalt,
         coalesce(sum(Pos_Ob_Belop) filter (where Del = 'I'), 0) as I_Belop,
         count(*) filter (where Del = 'I') as AntIkke
    from b)
select s.*, s.P_Opptalt - s.P_Belop as P_Differanse, s.P_OpptaltLokal - s.P_BelopLokal as P_DifferanseLokal,
       s.I_Belop - s.I_Opptalt as I_Differanse,
       s.P_Opptalt + s.I_Opptalt as SumOpptalt, s.P_Belop + s.I_Belop as SumKasse,
       s.P_Opptalt + s.I_Opptalt - s.P_Belop - s.I_Belop as Differanse,
       coalesce((select Veksle from v, o where v.Id = o.Pos_Op_Id), 0) as VekslepengerUB,
       coalesce((select Veksle from v, o where v.Id = o.Pos_Op_Id - 1), 0) as VekslepengerIB,
       coalesce((select Veksle from v, o where v.Id = o.Pos_Op_Id), 0) - coalesce((select Veksle from v, o where v.Id = o.Pos_Op_Id - 1), 0)
         + s.P_Opptalt + s.I_Opptalt - s.P_Belop - s.I_Belop as TotalDifferanse,
       o.Pos_Op_Nattsafe_Innkastnr as NattsafeNr,
       (select sum(nb.Pos_Ob_Opptalt) from PosOppgjor n join PosOppgjorBetaling nb on nb.Pos_Ob_Op_Id = n.Pos_Op_Id
           and nb.Pos_Ob_Op_Ik_Ku_ID = n.Pos_Op_Ik_Ku_ID and nb.Pos_Ob_Op_KasseNr = n.Pos_Op_KasseNr and nb.Pos_Ob_Bf_Id = 1
         where n.Pos_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID and n.Pos_Op_Nattsafe_Innkastnr = o.Pos_Op_Nattsafe_Innkastnr) as NattsafeBelop,
       o.Pos_Op_Kommentar,
       (select count(*) from PosEkstraAnsattOppgjor e where e.Pos_Eao_Op_Id = o.Pos_Op_Id and e.Pos_Eao_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
           and e.Pos_Eao_KasseNr = o.Pos_Op_KasseNr) as AntEkstrakort
  from s, o)";

// Attachments whose file name holds "Bank" or "Z", as the options ask, with text in them.
const char* const kVedleggSql = R"(select v.Pos_Vlg_Filnavn, convert_from(v.Pos_Vlg_Innhold, 'UTF8') as Innhold
  from PosVedlegg v
 where v.Pos_Vlg_Op_Id = :Pos_Op_Id and v.Pos_Vlg_Ik_Ku_ID = :Pos_Op_Ik_Ku_ID and v.Pos_Vlg_KasseNr = :Pos_Op_KasseNr
   and ((:Bank = 1 and v.Pos_Vlg_Filnavn like '%Bank%') or (:Z = 1 and v.Pos_Vlg_Filnavn like '%Z%'))
   and trim(coalesce(convert_from(v.Pos_Vlg_Innhold, 'UTF8'), '')) <> ''
 order by v.Pos_Vlg_Id)";

// The employee table is joined twice, once for the user of the card and once for the one who
// handed it out. Both are left joins, so an unknown employee still leaves a row, showing the id.
// That matters for the heading band, which prints when AntEkstrakort in kSumSql, counted without
// these joins, is above zero.
const char* const kEkstrakortSql = R"(select e.Pos_Eao_Navn, e.Pos_Eao_Tidspunkt,
       coalesce(nullif(trim(a.Ika_Visningsnavn), ''), a.Ika_Navn, e.Pos_Eao_Ika_Id) as Kortbruker,
       coalesce(nullif(trim(u.Ika_Visningsnavn), ''), u.Ika_Navn, e.Pos_Eao_Utlev_Ika_Id) as UtlevertAv
  from PosEkstraAnsattOppgjor e
  left join InternkundeAnsatt a on a.Ika_ID::text = e.Pos_Eao_Ika_Id
  left join InternkundeAnsatt u on u.Ika_ID::text = e.Pos_Eao_Utlev_Ika_Id
 where e.Pos_Eao_Op_Id = :Pos_Op_Id and e.Pos_Eao_Ik_Ku_ID = :Pos_Op_Ik_Ku_ID and e.Pos_Eao_KasseNr = :Pos_Op_KasseNr
 order by e.Pos_Eao_Navn)";

// Receipt lines of the settlement with the payment article of the settings row: payments
// against the customer ledger.
const char* const kReskontroSql = R"(select r.Pos_Id, r.Pos_Or_Tidspunkt,
       coalesce(od.Or_Ku_ID, l.Pos_Ol_Ostrel_Ku_Id) as Kunde, od.Or_Fakturanummer,
       l.Pos_Ol_Antall * l.Pos_Ol_Salgspris * (100 - l.Pos_Ol_Rabatt) / 100 as Belop,
       coalesce(nullif(trim(a.Ika_Visningsnavn), ''), a.Ika_Navn, r.Pos_Or_Ika_Id) as Selger
  from Posordre r
  join PosOrdrelinje l on l.Pos_Ol_Pos_Id = r.Pos_Id and l.Pos_Ol_Slettet = 0
  left join Ordre od on od.Or_ID = l.Pos_Ol_Ostrel_Or_Id
  left join InternkundeAnsatt a on a.Ika_ID::text = r.Pos_Or_Ika_Id
 where r.Pos_Or_Op_Id = :Pos_Op_Id and r.Pos_Or_Ik_Ku_Id = :Pos_Op_Ik_Ku_ID and r.Pos_Or_KasseNr = :Pos_Op_KasseNr
   and r.Pos_Or_Status = 0
   and l.Pos_Ol_Va_Id = (select In_Betaling_Va_ID from Innstillinger limit 1)
 order by r.Pos_Id, l.Pos_Ol_Id)";

// A settlement can have several signatures through the link table, each giving its own row and so
// its own band. The signature id is matched together with store and till, as the id alone is not
// what the link relies on.
const char* const kSignaturSql = R"(select s.Pos_Si_Bilde
  from PosOppgjorSignatur os
  join PosSignatur s on s.Pos_Si_ID = os.Pos_Opsi_Si_ID and s.Pos_Si_Ik_Ku_ID = os.Pos_Opsi_Ik_Ku_ID
                    and s.Pos_Si_Kassenummer = os.Pos_Opsi_KasseNr
 where os.Pos_Opsi_Op_Id = :Pos_Op_Id and os.Pos_Opsi_Ik_Ku_ID = :Pos_Op_Ik_Ku_ID and os.Pos_Opsi_KasseNr = :Pos_Op_KasseNr
 order by os.Pos_Opsi_Si_ID)";

// Both columns of the settlement line are numbers of pieces, turned into amounts by the value of
// the unit: 3 counted pieces of 200 give an OpptaltVerdi of 600. A unit is left out only when both
// its counted number and its change float are zero. The largest unit comes first.
const char* const kValorSql = R"(select p.Pos_Pe_Navn, l.Pos_Opl_Opptalt, l.Pos_Opl_Vekslepenger,
       l.Pos_Opl_Vekslepenger * p.Pos_Pe_Verdi as VeksleVerdi, l.Pos_Opl_Opptalt * p.Pos_Pe_Verdi as OpptaltVerdi
  from PosOppgjorLinje l join PosPengeenhet p on p.Pos_Pe_Id = l.Pos_Opl_Pe_Id
 where l.Pos_Opl_Op_Id = :Pos_Op_Id and l.Pos_Opl_Op_Ik_Ku_ID = :Pos_Op_Ik_Ku_ID and l.Pos_Opl_Op_KasseNr = :Pos_Op_KasseNr
   and (l.Pos_Opl_Opptalt <> 0 or l.Pos_Opl_Vekslepenger <> 0)
 order by p.Pos_Pe_Verdi desc)";

// Sums the card payments on the settlement's receipts with status 0. The inner joins leave out
// payments without bank information or without a known card issuer, so the sum need not equal the
// payment rows above. Grouping is by payment form as well as issuer: an issuer used under two
// forms gives two rows, and the band prints only the issuer's name on each.
const char* const kKortutstederSql = R"(select b.Pos_Bet_Bf_Id, ko.Pos_Ko_Navn, sum(b.Pos_Bet_Beloep) as Belop
  from Posordre r
  join PosBetaling b on b.Pos_Bet_Pos_Id = r.Pos_Id
  join PosBetalingBankinfo bi on bi.Pos_Bbi_Pos_Id = b.Pos_Bet_Pos_Id and bi.Pos_Bbi_Bet_Id = b.Pos_Bet_Id
  join PosKortutsteder ko on ko.Pos_Ko_Id = bi.Pos_Bbi_Ko_Id
 where r.Pos_Or_Op_Id = :Pos_Op_Id and r.Pos_Or_Ik_Ku_Id = :Pos_Op_Ik_Ku_ID and r.Pos_Or_KasseNr = :Pos_Op_KasseNr
   and r.Pos_Or_Status = 0
 group by b.Pos_Bet_Bf_Id, ko.Pos_Ko_Navn
 order by b.Pos_Bet_Bf_Id, ko.Pos_Ko_Navn)";

// One row per payment form, summed over all settlements in the selection. Internkunde is joined
// although no column of it is selected, because the shared condition tests ik.Ik_Avdelingsnummer;
// the aliases o and ik must therefore stay. The subselect in that condition has its own b, which
// hides the outer b inside it. Rows with both amounts zero are dropped before summing, yet a form
// can still total zero, for instance from 50 and -50.
const char* const kDel2Sql =
    "select f.Pos_Bf_Navn, sum(b.Pos_Ob_Opptalt) as Pos_Ob_Opptalt, sum(b.Pos_Ob_Belop) as Pos_Ob_Belop,\n"
    "       sum(b.Pos_Ob_Opptalt - b.Pos_Ob_Belop) as Differanse,\n"
    "       sum(coalesce(b.Pos_Ob_Opptalt_LokalValuta, b.Pos_Ob_Opptalt)) as OpptaltLokal,\n"
    "       sum(coalesce(b.Pos_Ob_Belop_LokalValuta, b.Pos_Ob_Belop)) as BelopLokal,\n"
    "       sum(coalesce(b.Pos_Ob_Opptalt_LokalValuta, b.Pos_Ob_Opptalt) - coalesce(b.Pos_Ob_Belop_LokalValuta, b.Pos_Ob_Belop)) as DifferanseLokal\n"
    "  from PosOppgjor o\n"
    "  join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID\n"
    "  join PosOppgjorBetaling b on b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID\n"
    "                           and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr\n"
    "  join PosBetalingform f on f.Pos_Bf_Id = b.Pos_Ob_Bf_Id\n"
    " where b.Pos_Ob_Bf_Id not in (3, 4, 6, 7, 9, 100) and not (b.Pos_Ob_Belop = 0 and b.Pos_Ob_Opptalt = 0)\n"
    "   and " OPPGJOR_UTVALG
    " group by b.Pos_Ob_Bf_Id, f.Pos_Bf_Navn\n"
    " order by b.Pos_Ob_Bf_Id";

// Column headings for the payment rows, written without an opening or closing line, so they must
// be put inside a band that the caller ends. %1 is the top of the title, %2 the title, %3 the row
// with the two currency groups and %4 the row with the column names. The x positions and widths
// match those used in Betalingsrad.
const char* const kHoder = R"(  label x=0 y=%1 w=110 h=4 text="%2" font="DejaVu Sans 7 bold"
  label x=36 y=%3 w=71 h=4 text="Valuta" align=center font="DejaVu Sans 7 bold"
  label x=112 y=%3 w=71 h=4 text="Lokal" align=center font="DejaVu Sans 7 bold"
  label x=0 y=%4 w=34 h=4 text="Betalingsform" font="DejaVu Sans 7 bold"
  label x=36 y=%4 w=23 h=4 text="Opptalt" align=right font="DejaVu Sans 7 bold"
  label x=60 y=%4 w=23 h=4 text="Kasse" align=right font="DejaVu Sans 7 bold"
  label x=84 y=%4 w=23 h=4 text="Differanse" align=right font="DejaVu Sans 7 bold"
  label x=112 y=%4 w=23 h=4 text="Opptalt" align=right font="DejaVu Sans 7 bold"
  label x=136 y=%4 w=23 h=4 text="Kasse" align=right font="DejaVu Sans 7 bold"
  label x=160 y=%4 w=23 h=4 text="Differanse" align=right font="DejaVu Sans 7 bold"
)";
// A row of payments: name, counted, till, difference and the same in local currency.
QString Betalingsrad(const QString& kind, const QString& name, const QString& extra, bool lokal)
{
    const QString f = QStringLiteral("#,##0.00;;''");
    // The extra text goes in unquoted as further band settings. A subdetail band needs both master
    // and dataset there, while the detail band of part 2 gives only its dataset.
    QString b = QStringLiteral("band kind=%1 name=%2 %3 height=4.5\n").arg(kind, name, extra);
    b += QStringLiteral("  field x=0 y=0 w=34 h=4 field=Pos_Bf_Navn font=\"DejaVu Sans 7\"\n");
    // The names are columns that kPaavirkerSql, kIkkePaavirkerSql and kDel2Sql all return, which
    // is what lets one builder serve the three bands. Their order decides which position each
    // gets.
    const QStringList cols{QStringLiteral("Pos_Ob_Opptalt"), QStringLiteral("Pos_Ob_Belop"), QStringLiteral("Differanse"),
                           QStringLiteral("OpptaltLokal"), QStringLiteral("BelopLokal"), QStringLiteral("DifferanseLokal")};
    // The same six positions are repeated for the total lines in both FormCreate methods and in
    // kHoder. Moving a column means changing it in all of them, or the figures no longer stand
    // under their headings.
    const double xs[] = {36, 60, 84, 112, 136, 160};
    // Without local currency the loop stops after counted, till and difference, the first three
    // names.
    for (int i = 0; i < (lokal ? 6 : 3); ++i)
        b += QStringLiteral("  field x=%1 y=0 w=23 h=4 field=%2 format=\"%3\" align=right font=\"DejaVu Sans 7\"\n").arg(xs[i]).arg(cols[i], f);
    return b + QStringLiteral("end\n");
}

// Fills the headings in from a top position. They take 12 units of height, which the band must
// have room for below y: with y = 15 the rows start at 15, 19 and 23 and end at 27, inside the
// band of height 28.
QString Hoder(const QString& tittel, double y)
{
    // Each arg call replaces the lowest numbered placeholder left, wherever it occurs, so the
    // calls have to come in the order %1 to %4.
    return QString::fromUtf8(kHoder).arg(y).arg(tittel).arg(y + 4).arg(y + 8);
}

} // namespace

// Only creates and links the queries; the bands that use them come in FormCreate. The names given
// as text are what the layout refers to with dataset=, so they must match it.
TfrmOppgjorQR::TfrmOppgjorQR(QWidget* parent) : TStoreReportForm(parent)
{
    qryData = StoreQuery(this, "qryData", kOppgjorSql);
    // A settlement is identified by number, store and till together. With fewer fields, details
    // from another till with the same settlement number could be mixed in.
    const QStringList key{QStringLiteral("Pos_Op_Id"), QStringLiteral("Pos_Op_Ik_Ku_ID"), QStringLiteral("Pos_Op_KasseNr")};
    // Makes a query that follows qryData: the key fields of the current settlement supply the
    // parameters of the same names. A new detail query must therefore use :Pos_Op_Id,
    // :Pos_Op_Ik_Ku_ID and :Pos_Op_KasseNr.
    const auto detail = [&](const char* name, const char* sql) {
        TDataSet* d = StoreQuery(this, name, sql);
        d->SetMaster(qryData, key);
        return d;
    };
    qryPaavirker = detail("qryPaavirker", kPaavirkerSql);
    qryIkkePaavirker = detail("qryIkkePaavirker", kIkkePaavirkerSql);
    // Returns a single row per settlement, also when it has no payments, since the sums are
    // aggregates without grouping and turn null into 0. Bands bound to this query thus print once
    // for each settlement, and serve as headings and footers around the bands with many rows.
    qrySum = detail("qrySum", kSumSql);
    qryVedlegg = detail("qryVedlegg", kVedleggSql);
    qryEkstrakort = detail("qryEkstrakort", kEkstrakortSql);
    qryReskontro = detail("qryReskontro", kReskontroSql);
    qrySignatur = detail("qrySignatur", kSignaturSql);
    qryValor = detail("qryValor", kValorSql);
    qryKortutsteder = detail("qryKortutsteder", kKortutstederSql);
}

// Lays out the bands on the first call. Sett and SetTaMedOpptaltValor call it again, so it has to
// stand being repeated: the base method runs each time, but the check on qrbOppgjor stops the
// bands from being added twice.
void TfrmOppgjorQR::FormCreate()
{
    TStoreReportForm::FormCreate();
    if (Report().FindBand(QStringLiteral("qrbOppgjor")))
        return; // laid out once
    const QString f2 = QStringLiteral("#,##0.00");
    QString t;
    QTextStream s(&t);
    // The layout is gathered as one text and parsed at the end. Text from Hoder and Betalingsrad
    // is spliced in between: Hoder leaves its band open, so an "end" line follows it, whereas
    // Betalingsrad brings its own. The heading label starts out blank and gets its text in Sett.
    s << "band kind=title name=qrbAvdelingTekst height=7\n"
         "  label name=qrlblAvdeling x=0 y=1 w=184 h=5 text=\"\" font=\"DejaVu Sans 9\"\n"
         "end\n"
         "band kind=groupheader name=qrgAvdeling expr=Ik_Avdelingsnummer height=8 newpage=yes\n"
         "  label x=0 y=2 w=20 h=5 text=\"Avdeling:\" font=\"DejaVu Sans 10 bold\"\n"
         "  field x=21 y=2 w=160 h=5 field=qryData.Avdeling font=\"DejaVu Sans 10 bold\"\n"
         "end\n"
         "band kind=detail name=qrbOppgjor dataset=qryData height=28\n"
         "  rect x=0 y=0 w=184 h=13\n"
         "  label x=2 y=1 w=20 h=4 text=\"Dato/Tid  :\" font=\"DejaVu Sans 8\"\n"
         "  field x=23 y=1 w=40 h=4 field=Pos_Op_Tidspunkt format=\"dd.mm.yyyy hh:nn\" font=\"DejaVu Sans 8\"\n"
         "  label x=2 y=6 w=20 h=4 text=\"Oppgjør nr:\" font=\"DejaVu Sans 8\"\n"
         "  field x=23 y=6 w=25 h=4 field=Pos_Op_Id font=\"DejaVu Sans 8\"\n"
         "  label x=70 y=1 w=12 h=4 text=\"Eksp.:\" font=\"DejaVu Sans 8\"\n"
         "  field x=83 y=1 w=50 h=4 field=Ekspeditor font=\"DejaVu Sans 8\"\n"
         "  label x=70 y=6 w=14 h=4 text=\"Kassenr.:\" font=\"DejaVu Sans 8\"\n"
         "  field x=85 y=6 w=20 h=4 field=Pos_Op_KasseNr font=\"DejaVu Sans 8\"\n"
         "  label x=150 y=1 w=32 h=4 text=\"(Z-rapport)\" align=right font=\"DejaVu Sans 8 bold\"\n"
      << Hoder(QStringLiteral("Betaling som påvirker omsetning"), 15) << "end\n"
      << Betalingsrad(QStringLiteral("subdetail"), QStringLiteral("qrbPaavirker"),
                      QStringLiteral("master=qrbOppgjor dataset=qryPaavirker"), true)
      << "band kind=subdetail name=qrbPaavirkerSum master=qrbOppgjor dataset=qrySum height=11\n"
         "  label x=0 y=0.5 w=34 h=4 text=\"Totalt\" font=\"DejaVu Sans 7 bold\"\n";
    // Same order as the six positions below, and the same order as in Betalingsrad, so each total
    // stands under its own column.
    const QStringList sumCols{QStringLiteral("P_Opptalt"), QStringLiteral("P_Belop"), QStringLiteral("P_Differanse"),
                              QStringLiteral("P_OpptaltLokal"), QStringLiteral("P_BelopLokal"), QStringLiteral("P_DifferanseLokal")};
    const double xs[] = {36, 60, 84, 112, 136, 160};
    for (int i = 0; i < 6; ++i)
        s << QStringLiteral("  field x=%1 y=0.5 w=23 h=4 field=%2 format=\"#,##0.00;;''\" align=right font=\"DejaVu Sans 7 bold\"\n")
                 .arg(xs[i]).arg(sumCols[i]);
    // The night-safe amount covers more than this settlement: kSumSql adds up payment form 1 over
    // all settlements in the store with the same drop number. If two tills drop 3000 and 2000
    // under one number, both settlements show 5000. Without a drop number nothing matches and the
    // sum is null. The heading and total of the second payment section depend on AntIkke, which
    // counts the rows by the same conditions as qryIkkePaavirker, so an empty section leaves no
    // stray heading.
    s << "  label x=0 y=6 w=16 h=4 text=\"Nattsafe:\" font=\"DejaVu Sans 7\"\n"
         "  label x=17 y=6 w=12 h=4 text=\"Beløp:\" font=\"DejaVu Sans 7\"\n"
         "  field x=30 y=6 w=23 h=4 field=NattsafeBelop format=\"#,##0.00\" align=right font=\"DejaVu Sans 7\"\n"
         "  label x=56 y=6 w=8 h=4 text=\"Nr.:\" font=\"DejaVu Sans 7\"\n"
         "  field x=65 y=6 w=30 h=4 field=NattsafeNr font=\"DejaVu Sans 7\"\n"
         "end\n"
         "band kind=subdetail name=qrbIkkeHode master=qrbOppgjor dataset=qrySum height=14 printif=\"AntIkke > 0\"\n"
      << Hoder(QStringLiteral("Betaling som ikke påvirker omsetning"), 1) << "end\n"
      << Betalingsrad(QStringLiteral("subdetail"), QStringLiteral("qrbIkkePaavirker"),
                      QStringLiteral("master=qrbOppgjor dataset=qryIkkePaavirker"), false)
      << "band kind=subdetail name=qrbIkkeSum master=qrbOppgjor dataset=qrySum height=5 printif=\"AntIkke > 0\"\n"
         "  label x=0 y=0.5 w=34 h=4 text=\"Totalt\" font=\"DejaVu Sans 7 bold\"\n"
         "  field x=36 y=0.5 w=23 h=4 field=I_Opptalt format=\"#,##0.00;;''\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "  field x=60 y=0.5 w=23 h=4 field=I_Belop format=\"#,##0.00;;''\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "  field x=84 y=0.5 w=23 h=4 field=I_Differanse format=\"#,##0.00;;''\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "end\n"
         "band kind=subdetail name=qrbOppgjorFot master=qrbOppgjor dataset=qrySum height=34\n";
    // The footer figures in two blocks of three. The order matters: the loop puts the first three
    // in the left block and the rest in the right, while y gives the line within the block.
    const struct {
        const char* tekst;
        // Column in kSumSql, or null for the line that is worked out in the report instead.
        const char* felt;
        double y;
    } fot[] = {{"Vekslepenger UB", "VekslepengerUB", 1}, {"Vekslepenger IB", "VekslepengerIB", 5},
               {"Vekslepenger diff:", nullptr, 9},     {"Sum opptalt", "SumOpptalt", 1},
               {"Sum kasse", "SumKasse", 5},           {"Differanse", "Differanse", 9}};
    for (int i = 0; i < 6; ++i) {
        // Entry 4, "Sum kasse", gets x = 90 and y = 5, so its label stands at 90 and its figure 36
        // further right, at 126.
        const double x = i < 3 ? 0 : 90;
        s << QStringLiteral("  label x=%1 y=%2 w=35 h=4 text=\"%3\" font=\"DejaVu Sans 7\"\n").arg(x).arg(fot[i].y).arg(QString::fromUtf8(fot[i].tekst));
        // The change float difference has no column of its own in kSumSql, so it is printed as an
        // expression over the two float fields, which must keep their names.
        if (fot[i].felt)
            s << QStringLiteral("  field x=%1 y=%2 w=25 h=4 field=%3 format=\"%4\" align=right font=\"DejaVu Sans 7\"\n")
                     .arg(x + 36).arg(fot[i].y).arg(QLatin1String(fot[i].felt), f2);
        else
            s << QStringLiteral("  expr x=%1 y=%2 w=25 h=4 expr=\"VekslepengerUB - VekslepengerIB\" format=\"%3\" align=right font=\"DejaVu Sans 7\"\n")
                     .arg(x + 36).arg(fot[i].y).arg(f2);
    }
    // TotalDifferanse is the change in the float plus counted minus till for both payment
    // sections. With a float of 500 now and 530 at the settlement before, and 1000 counted against
    // 980 in the till, it is -30 + 20 = -10. The comment is read from qrySum, the dataset of this
    // band, so kSumSql has to return it even though kOppgjorSql does too. The bands for
    // attachments and for money units start disabled; the option setters turn them on.
    s << "  label x=90 y=14 w=35 h=4 text=\"Oppgjør inkl. differanser\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=90 y=18 w=35 h=4 text=\"Total differanse\" font=\"DejaVu Sans 7 bold\"\n"
         "  field x=126 y=18 w=25 h=4 field=TotalDifferanse format=\"#,##0.00\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "  label x=0 y=23 w=100 h=4 text=\"Evt. kommentar fra den som tok oppgjøret\" font=\"DejaVu Sans 7\"\n"
         "  field x=0 y=27 w=184 h=6 field=Pos_Op_Kommentar wrap=yes font=\"DejaVu Sans 7\"\n"
         "end\n"
         "band kind=subdetail name=qrbVedlegg master=qrbOppgjor dataset=qryVedlegg height=10 newpage=yes enabled=no\n"
         "  field x=0 y=0 w=184 h=9 field=Innhold wrap=yes font=\"DejaVu Sans Mono 7\"\n"
         "end\n"
         "band kind=subdetail name=qrbEkstrakortHode master=qrbOppgjor dataset=qrySum height=5 printif=\"AntEkstrakort > 0\"\n"
         "  label x=0 y=0.5 w=40 h=4 text=\"Ekstrakort\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=42 y=0.5 w=45 h=4 text=\"Kortbruker\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=89 y=0.5 w=45 h=4 text=\"Utlevert av\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=136 y=0.5 w=45 h=4 text=\"Utlevert tidspunkt\" font=\"DejaVu Sans 7 bold\"\n"
         "end\n"
         "band kind=subdetail name=qrbEkstrakort master=qrbOppgjor dataset=qryEkstrakort height=4.5\n"
         "  field x=0 y=0 w=40 h=4 field=Pos_Eao_Navn font=\"DejaVu Sans 7\"\n"
         "  field x=42 y=0 w=45 h=4 field=Kortbruker font=\"DejaVu Sans 7\"\n"
         "  field x=89 y=0 w=45 h=4 field=UtlevertAv font=\"DejaVu Sans 7\"\n"
         "  field x=136 y=0 w=45 h=4 field=Pos_Eao_Tidspunkt format=\"dd.mm.yyyy hh:nn\" font=\"DejaVu Sans 7\"\n"
         "end\n"
         "band kind=subdetail name=qrbReskontroHode master=qrbOppgjor dataset=qrySum height=10\n"
         "  label x=0 y=1 w=100 h=4 text=\"Innbetalinger mot Ostrel reskontro\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=0 y=5.5 w=20 h=4 text=\"Bong\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=22 y=5.5 w=30 h=4 text=\"Tidspunkt\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=54 y=5.5 w=25 h=4 text=\"Kunde\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=81 y=5.5 w=25 h=4 text=\"Faktura #\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=108 y=5.5 w=25 h=4 text=\"Beløp\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "  label x=136 y=5.5 w=45 h=4 text=\"Selger\" font=\"DejaVu Sans 7 bold\"\n"
         "end\n"
         "band kind=subdetail name=qrbReskontro master=qrbOppgjor dataset=qryReskontro height=4.5\n"
         "  field x=0 y=0 w=20 h=4 field=Pos_Id font=\"DejaVu Sans 7\"\n"
         "  field x=22 y=0 w=30 h=4 field=Pos_Or_Tidspunkt format=\"dd.mm.yyyy hh:nn\" font=\"DejaVu Sans 7\"\n"
         "  field x=54 y=0 w=25 h=4 field=Kunde font=\"DejaVu Sans 7\"\n"
         "  field x=81 y=0 w=25 h=4 field=Or_Fakturanummer font=\"DejaVu Sans 7\"\n"
         "  field x=108 y=0 w=25 h=4 field=Belop format=\"#,##0.00\" align=right font=\"DejaVu Sans 7\"\n"
         "  field x=136 y=0 w=45 h=4 field=Selger font=\"DejaVu Sans 7\"\n"
         "end\n"
         "band kind=subdetail name=qrbSignatur master=qrbOppgjor dataset=qrySignatur height=25\n"
         "  image name=qrimgSignatur x=0 y=2 w=60 h=18 source=field:Pos_Si_Bilde fitwidth=yes\n"
         "end\n"
         "band kind=subdetail name=qrbValorHode master=qrbOppgjor dataset=qrySum height=5 enabled=no\n"
         "  label x=0 y=0.5 w=34 h=4 text=\"Valør\" font=\"DejaVu Sans 7 bold\"\n"
         "  label x=36 y=0.5 w=20 h=4 text=\"Antall\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "  label x=58 y=0.5 w=25 h=4 text=\"Vekslepenger\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "  label x=85 y=0.5 w=25 h=4 text=\"Verdi\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "  label x=112 y=0.5 w=25 h=4 text=\"Opptalt\" align=right font=\"DejaVu Sans 7 bold\"\n"
         "end\n"
         "band kind=subdetail name=qrbValor master=qrbOppgjor dataset=qryValor height=4.5 enabled=no\n"
         "  field x=0 y=0 w=34 h=4 field=Pos_Pe_Navn font=\"DejaVu Sans 7\"\n"
         "  field x=36 y=0 w=20 h=4 field=Pos_Opl_Opptalt format=\"#,##0\" align=right font=\"DejaVu Sans 7\"\n"
         "  field x=58 y=0 w=25 h=4 field=Pos_Opl_Vekslepenger format=\"#,##0\" align=right font=\"DejaVu Sans 7\"\n"
         "  field x=85 y=0 w=25 h=4 field=VeksleVerdi format=\"#,##0.00\" align=right font=\"DejaVu Sans 7\"\n"
         "  field x=112 y=0 w=25 h=4 field=OpptaltVerdi format=\"#,##0.00\" align=right font=\"DejaVu Sans 7\"\n"
         "end\n"
         "band kind=subdetail name=qrbKortHode master=qrbOppgjor dataset=qrySum height=5\n"
         "  label x=0 y=0.5 w=120 h=4 text=\"Betalingsterminal-transaksjoner fordelt på kortutsteder\" font=\"DejaVu Sans 7 bold\"\n"
         "end\n"
         "band kind=subdetail name=qrbKort master=qrbOppgjor dataset=qryKortutsteder height=4.5\n"
         "  label x=0 y=0 w=20 h=4 text=\"Kortutsteder\" font=\"DejaVu Sans 7\"\n"
         "  field x=22 y=0 w=60 h=4 field=Pos_Ko_Navn font=\"DejaVu Sans 7\"\n"
         "  label x=84 y=0 w=12 h=4 text=\"Beløp\" font=\"DejaVu Sans 7\"\n"
         "  field x=97 y=0 w=25 h=4 field=Belop format=\"#,##0.00\" align=right font=\"DejaVu Sans 7\"\n"
         "end\n";
    // Appended in the order of the text, which keeps headings ahead of their rows and totals after
    // them.
    for (TReportBand& b : StoreBands(t.toUtf8().constData()))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("OstrelPOS oppgjør"));
    // A signature frame laid out without width draws no signatures.
    if (const TReportItem* bilde = Report().FindItem(QStringLiteral("qrimgSignatur")); bilde && bilde->Rect.width() <= 0)
        Report().FindBand(QStringLiteral("qrbSignatur"))->Enabled = false;
    // Comes last because the attachment band must exist first. An option set before the layout was
    // made had no band to switch on then, and takes effect here.
    VisVedlegg();
}

namespace {

// Hands the selection to the parameters of OPPGJOR_UTVALG, for either report. Every parameter is
// set on each call, so nothing lingers from an earlier selection. Without medFiltre the comment
// and deviation filters are switched off whatever the selection says.
void SettUtvalg(TDataSet* d, const TOppgjorUtvalg& u, bool medFiltre)
{
    // Closed first so that the next opening reads with the new values; this function does not open
    // it again.
    d->Close();
    d->ParamByName(QStringLiteral("Fra")).SetValue(QDateTime(u.FraDato, QTime(0, 0)));
    // The end is exclusive, at midnight after the last day, so that the whole of that day counts.
    // From 1 to 3 March means from 1 March 00:00 up to, but not including, 4 March 00:00.
    d->ParamByName(QStringLiteral("TilNeste")).SetValue(QDateTime(u.TilDato.addDays(1), QTime(0, 0)));
    // A range of departments takes precedence over a single one. The store id must then be 0,
    // which opens its condition; otherwise both conditions would apply and only that one store
    // could match.
    d->ParamByName(QStringLiteral("IkKuId")).SetValue(u.Intervall ? 0 : u.IkKuId);
    d->ParamByName(QStringLiteral("Intervall")).SetValue(u.Intervall ? 1 : 0);
    // The range is compared as text in the SQL, where a stray space would change the result.
    d->ParamByName(QStringLiteral("FraAvd")).SetValue(u.FraAvd.trimmed());
    d->ParamByName(QStringLiteral("TilAvd")).SetValue(u.TilAvd.trimmed());
    d->ParamByName(QStringLiteral("KunKommentar")).SetValue(medFiltre && u.KunKommentar ? 1 : 0);
    d->ParamByName(QStringLiteral("KunAvvik")).SetValue(medFiltre && u.KunAvvik ? 1 : 0);
    // Has no effect unless KunAvvik is 1. The limit itself does not count as a deviation: with a
    // limit of 10, a difference of 10 or -10 is left out and 10.01 is included.
    d->ParamByName(QStringLiteral("Avvik")).SetValue(u.Avvik);
}

} // namespace

// Describes the selection for the report heading. It uses no state of the form, which lets part 2
// call it as well.
QString TfrmOppgjorQR::AvdelingTekst(const TOppgjorUtvalg& u, bool medTidspunkt)
{
    QString t;
    // Tested in the same order as SettUtvalg chooses, range before single department, so the
    // heading tells what was in fact selected. Store id 0 without a range means all departments.
    if (u.Intervall)
        t = QStringLiteral("Avdelingsnr: %1 - %2").arg(u.FraAvd.trimmed(), u.TilAvd.trimmed());
    else if (u.IkKuId != 0)
        t = QStringLiteral("Avdeling:") + u.AvdNavn;
    else
        t = QStringLiteral("Alle avdelinger");
    // Shows the last day as it was chosen, not the exclusive end that the query gets.
    if (medTidspunkt)
        t += QStringLiteral(", med tidspunkt mellom %1 og %2")
                 .arg(u.FraDato.toString(QStringLiteral("dd.MM.yyyy")), u.TilDato.toString(QStringLiteral("dd.MM.yyyy")));
    return t;
}

// Prepares the report for a selection. Only the master query gets it; the detail queries depend on
// the settlement they are at and need no selection of their own.
void TfrmOppgjorQR::Sett(const TOppgjorUtvalg& utvalg)
{
    // Must come first: the heading label below is used without a check and exists only after the
    // layout.
    FormCreate();
    SettUtvalg(qryData, utvalg, true);
    Report().FindItem(QStringLiteral("qrlblAvdeling"))->Text = AvdelingTekst(utvalg, true);
}

// Brings the attachment band and its query in line with the two options. The query exists from the
// constructor but the band only after FormCreate, hence the check, so the options can be set
// before or after the layout.
void TfrmOppgjorQR::VisVedlegg()
{
    // Either attachment asked for switches the band on: the till's own Z report also prints
    // without the bank reconciliation.
    if (TReportBand* b = Report().FindBand(QStringLiteral("qrbVedlegg")))
        b->Enabled = fTaMedBankoppgjor || FTaMedOriginaltOppgjor;
    qryVedlegg->Close();
    // With both options on, the conditions are joined by "or" in one query, so a file whose name
    // holds both texts is still printed once.
    qryVedlegg->ParamByName(QStringLiteral("Bank")).SetValue(fTaMedBankoppgjor ? 1 : 0);
    qryVedlegg->ParamByName(QStringLiteral("Z")).SetValue(FTaMedOriginaltOppgjor ? 1 : 0);
}

// Does not force the layout to be made; the value is kept in the field and FormCreate applies it
// later through VisVedlegg.
void TfrmOppgjorQR::SetTaMedBankoppgjor(bool on)
{
    fTaMedBankoppgjor = on;
    VisVedlegg();
}

void TfrmOppgjorQR::SetTaMedOriginaltOppgjor(bool on)
{
    FTaMedOriginaltOppgjor = on;
    VisVedlegg();
}

// Turns the list of money units on or off. Heading and rows are separate bands and must be
// switched together, or one would print without the other.
void TfrmOppgjorQR::SetTaMedOpptaltValor(bool on)
{
    // The bands are fetched without a check below, so the layout has to be in place before they
    // are touched.
    FormCreate();
    FTaMedOpptaltValor = on;
    Report().FindBand(QStringLiteral("qrbValorHode"))->Enabled = on;
    Report().FindBand(QStringLiteral("qrbValor"))->Enabled = on;
}

// Part 2 has one query and no master, as it prints totals and not single settlements.
TfrmOppgjorDel2QR::TfrmOppgjorDel2QR(QWidget* parent) : TStoreReportForm(parent)
{
    qryTotalt = StoreQuery(this, "qryTotalt", kDel2Sql);
}

// Like the first report, this can be called repeatedly; the check on qrbTotalt keeps the bands
// from being added again.
void TfrmOppgjorDel2QR::FormCreate()
{
    TStoreReportForm::FormCreate();
    if (Report().FindBand(QStringLiteral("qrbTotalt")))
        return;
    // The column headings are part of the title band, so they stand once, above all the rows. From
    // y = 17 they end at 29, within the height of 30. The label qrlblAvdeling must keep its name,
    // since Sett looks it up.
    QString t = QStringLiteral("band kind=title name=qrbDel2 height=30\n"
                               "  label x=0 y=0 w=184 h=6 text=\"OstrelPOS oppgjør\" font=\"DejaVu Sans 12 bold\"\n"
                               "  label x=0 y=6 w=60 h=5 text=\"Del 2\" font=\"DejaVu Sans 10 bold\"\n"
                               "  label x=0 y=11 w=100 h=5 text=\"Totalt alle oppgjør\" font=\"DejaVu Sans 9\"\n"
                               "  label name=qrlblAvdeling x=100 y=11 w=84 h=5 text=\"\" align=right font=\"DejaVu Sans 9\"\n")
                + Hoder(QStringLiteral("Betaling som påvirker omsetning"), 17) + QStringLiteral("end\n");
    // The rows are the main detail band here, not a subdetail as in part 1, and include the local
    // currency columns.
    t += Betalingsrad(QStringLiteral("detail"), QStringLiteral("qrbTotalt"), QStringLiteral("dataset=qryTotalt"), true);
    // The grand total is summed in the report over the printed rows, where part 1 takes its totals
    // from a query. The names inside SUM must be columns of kDel2Sql.
    t += QStringLiteral("band kind=summary name=qrbSum height=6\n"
                        "  label x=0 y=1 w=34 h=4 text=\"Totalt\" font=\"DejaVu Sans 7 bold\"\n");
    const QStringList cols{QStringLiteral("Pos_Ob_Opptalt"), QStringLiteral("Pos_Ob_Belop"), QStringLiteral("Differanse"),
                           QStringLiteral("OpptaltLokal"), QStringLiteral("BelopLokal"), QStringLiteral("DifferanseLokal")};
    const double xs[] = {36, 60, 84, 112, 136, 160};
    for (int i = 0; i < 6; ++i)
        t += QStringLiteral("  expr x=%1 y=1 w=23 h=4 expr=\"SUM(%2)\" format=\"#,##0.00;;''\" align=right font=\"DejaVu Sans 7 bold\"\n")
                 .arg(xs[i]).arg(cols[i]);
    t += QStringLiteral("end\n");
    for (TReportBand& b : StoreBands(t.toUtf8().constData()))
        Report().Bands.push_back(b);
    SetTitle(QStringLiteral("OstrelPOS oppgjør"));
}

// Prepares part 2 for the same kind of selection as part 1. The layout is made first because the
// heading label is used unchecked.
void TfrmOppgjorDel2QR::Sett(const TOppgjorUtvalg& utvalg)
{
    FormCreate();
    // The comment and deviation filters are left out, so part 2 totals all settlements in the
    // period and departments, also when part 1 was narrowed to those with a comment. The
    // parameters still have to be set, as the shared condition contains them.
    SettUtvalg(qryTotalt, utvalg, false);
    // The period is left out of this heading; only the department part is shown.
    Report().FindItem(QStringLiteral("qrlblAvdeling"))->Text = TfrmOppgjorQR::AvdelingTekst(utvalg, false);
}

} // namespace ostrel::reporting
