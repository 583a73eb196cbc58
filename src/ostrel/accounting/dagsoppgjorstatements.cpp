/*
 * Holds the SQL of the window's lists and three statements with named parameters. The queries over
 * a period include :fra but not :til, so adjoining periods never share a settlement; the payment
 * and card queries find one settlement by number, department and till together. The low three bits
 * of Pos_Op_Status select the status text. AVDELING is joined in as an adjacent string literal and
 * needs the aliases ik and k in the query around it.
 */
#include "dagsoppgjorstatements.h"

namespace ostrel::accounting::dagsoppgjor {

// The department as "number  name", as both lists show it.
#define AVDELING "trim(ik.Ik_Avdelingsnummer::text) || '  ' || trim(coalesce(k.Ku_Adresse1, ''))"

// The status must have the bit of value 8, and & 7 picks the text: 9 is kept and shown as
// 'Bokført', 12 as 'Godkjent med endring'. Pos_Op_Ika_Id is compared as text, so a value that is
// no number finds no employee instead of failing a cast, and the left join keeps the settlement.
// Minutter is null while the finishing time is null.
const char* const kOppgjorSql = R"(
select o.Pos_Op_Id, o.Pos_Op_Ik_Ku_ID, o.Pos_Op_KasseNr, o.Pos_Op_Tidspunkt, o.Pos_Op_Status, o.Pos_Op_Buntnr,
       o.Pos_Op_BilagNrFra, )" AVDELING R"( as Avdeling,
       case when (ik.Ik_Properties & 1) = 1 then 'Franchise' else 'Egen avd' end as Type,
       (extract(epoch from o.Pos_Op_TidspunktFerdig - o.Pos_Op_Tidspunkt) / 60)::integer as Minutter,
       o.Pos_Op_Tidspunkt::date as Dato, ik.Ik_Avdelingsnummer, a.Ika_Navn, o.Pos_Op_Ika_Id,
       case o.Pos_Op_Status & 7 when 0 then 'Ikke bokført' when 1 then 'Bokført' when 2 then 'Godkjent'
            when 3 then 'Godkjent' else 'Godkjent med endring' end as StatusTekst
  from PosOppgjor o
  join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
  join Kunde k on k.Ku_ID = o.Pos_Op_Ik_Ku_ID
  left join InternkundeAnsatt a on a.Ika_ID::text = o.Pos_Op_Ika_Id
 where o.Pos_Op_Type = 'NORMAL' and o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til and (o.Pos_Op_Status & 8) = 8
   and (:franchise < 0 or (ik.Ik_Properties & 1) = :franchise)
 order by ik.Ik_Avdelingsnummer, o.Pos_Op_Tidspunkt)";

// The inner query groups by column position, so its first four columns must stay the unaggregated
// ones. Forms 1 and 5 are picked in the join, not in the where, so a settlement without them still
// counts, with 0. That join can repeat a settlement, hence min and not sum for the settlement's
// own columns and its correction. With 1000 counted and a correction of 900, Korrigert is 900 and
// Rest 100; without a correction Rest is 0. Status is the day's lowest: 8 and 9 give 'Ikke
// bokført'.
const char* const kKontantSql = R"(
select d.*, coalesce(d.KoBelop, d.Belop) as Korrigert, d.Belop - coalesce(d.KoBelop, d.Belop) as Rest,
       case d.Status & 7 when 0 then 'Ikke bokført' when 1 then 'Bokført' when 2 then 'Godkjent' when 3 then 'Godkjent'
            else 'Godkjent med endring' end as DisplayStatus
  from (select )" AVDELING R"( as Avdeling, o.Pos_Op_Ik_Ku_ID as ik_ku_id, o.Pos_Op_Tidspunkt::date as Dato,
               to_char(o.Pos_Op_Tidspunkt, 'YYYY.MM.DD') as sDato,
               coalesce(sum(b.Pos_Ob_Opptalt), 0) as Belop, coalesce(sum(b.Pos_Ob_Belop), 0) as Opprinnelig,
               coalesce(sum(b.Pos_Ob_Opptalt - b.Pos_Ob_Belop), 0) as Differanse, min(ko.Pos_Ko_Belop) as KoBelop,
               min(o.Pos_Op_Status) as Status, min(ik.Ik_Avdelingsnummer)::text as Avd_ID,
               coalesce(min(ik.Ik_Konto), 2380) as ik_konto, min(o.Pos_Op_Buntnr) as BuntNr,
               min(o.Pos_Op_BilagNrFra) as BilagNr
          from PosOppgjor o
          join Internkunde ik on ik.Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
          join Kunde k on k.Ku_ID = o.Pos_Op_Ik_Ku_ID
          left join PosOppgjorBetaling b on b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr and b.Pos_Ob_Bf_Id in (1, 5)
          left join PosKorrigering ko on ko.Pos_Ko_ID = o.Pos_Op_Ko_ID
         where o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til and (:franchise < 0 or (ik.Ik_Properties & 1) = 0)
         group by 1, 2, 3, 4) d
 order by d.Dato, d.Avdeling)";

// The five listed forms show even with both amounts 0, provided the settlement has a row for them;
// other forms need an amount in either column. Differanse is till minus count: 500 registered and
// 480 counted give 20, where kKontantSql subtracts the other way and gives -20.
const char* const kBetalingSql = R"(
select b.Pos_Ob_Bf_Id, f.Pos_Bf_Navn, b.Pos_Ob_Belop as KasseSum, b.Pos_Ob_Opptalt as OpptaltSum,
       b.Pos_Ob_Belop - b.Pos_Ob_Opptalt as Differanse
  from PosOppgjorBetaling b join PosBetalingform f on f.Pos_Bf_Id = b.Pos_Ob_Bf_Id
 where b.Pos_Ob_Op_Id = :op and b.Pos_Ob_Op_Ik_Ku_ID = :avd and b.Pos_Ob_Op_KasseNr = :kasse
   and (b.Pos_Ob_Bf_Id in (1, 2, 5, 8, 100) or b.Pos_Ob_Belop <> 0 or b.Pos_Ob_Opptalt <> 0)
 order by b.Pos_Ob_Bf_Id)";

// Card payments (forms 2 and 8) of the settlement's receipts per card issuer and the bank
// terminal's reconciliation session.
const char* const kBankkortSql = R"(
select k.Pos_Ko_Navn, k.Pos_Ko_Konto, i.Pos_Bbi_Avstem_Sesjonsnummer, sum(b.Pos_Bet_Beloep) as Belop
  from Posordre o
  join PosBetaling b on b.Pos_Bet_Pos_Id = o.Pos_Id and b.Pos_Bet_Bf_Id in (2, 8)
  left join PosBetalingBankinfo i on i.Pos_Bbi_Pos_Id = b.Pos_Bet_Pos_Id and i.Pos_Bbi_Bet_Id = b.Pos_Bet_Id
  left join PosKortutsteder k on k.Pos_Ko_Id = i.Pos_Bbi_Ko_Id
 where o.Pos_Or_Op_Id = :op and o.Pos_Or_Ik_Ku_Id = :avd and o.Pos_Or_KasseNr = :kasse
 group by i.Pos_Bbi_Ko_Id, k.Pos_Ko_Navn, k.Pos_Ko_Konto, i.Pos_Bbi_Avstem_Sesjonsnummer
 order by k.Pos_Ko_Navn, i.Pos_Bbi_Avstem_Sesjonsnummer)";

// The cash of a department-day per till: each settlement's cash forms, and the change money
// left in the drawer against what the till's previous settlement left.
const char* const kKontantDetaljSql = R"(
select o.Pos_Op_KasseNr as Kassenr, o.Pos_Op_Id, 1 as Rekkefolge, f.Pos_Bf_Navn as Tekst, b.Pos_Ob_Belop as Belop,
       b.Pos_Ob_Opptalt as Opprinnelig, b.Pos_Ob_Opptalt - b.Pos_Ob_Belop as Differanse, -b.Pos_Ob_Belop as Rest
  from PosOppgjor o
  join PosOppgjorBetaling b on b.Pos_Ob_Op_Id = o.Pos_Op_Id and b.Pos_Ob_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
   and b.Pos_Ob_Op_KasseNr = o.Pos_Op_KasseNr and b.Pos_Ob_Bf_Id in (1, 5)
  join PosBetalingform f on f.Pos_Bf_Id = b.Pos_Ob_Bf_Id
 where o.Pos_Op_Ik_Ku_ID = :avd and o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til
union all
select o.Pos_Op_KasseNr, o.Pos_Op_Id, 2, 'Endring Veksel', forrige.v, denne.v, coalesce(denne.v, 0) - coalesce(forrige.v, 0),
       -forrige.v
  from PosOppgjor o
  left join lateral (select sum(l.Pos_Opl_Vekslepenger * p.Pos_Pe_Verdi) as v
                       from PosOppgjorLinje l join PosPengeenhet p on p.Pos_Pe_Id = l.Pos_Opl_Pe_Id
                      where l.Pos_Opl_Op_Id = o.Pos_Op_Id - 1 and l.Pos_Opl_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                        and l.Pos_Opl_Op_KasseNr = o.Pos_Op_KasseNr) forrige on true
  left join lateral (select sum(l.Pos_Opl_Vekslepenger * p.Pos_Pe_Verdi) as v
                       from PosOppgjorLinje l join PosPengeenhet p on p.Pos_Pe_Id = l.Pos_Opl_Pe_Id
                      where l.Pos_Opl_Op_Id = o.Pos_Op_Id and l.Pos_Opl_Op_Ik_Ku_ID = o.Pos_Op_Ik_Ku_ID
                        and l.Pos_Opl_Op_KasseNr = o.Pos_Op_KasseNr) denne on true
 where o.Pos_Op_Ik_Ku_ID = :avd and o.Pos_Op_Tidspunkt >= :fra and o.Pos_Op_Tidspunkt < :til
 order by 1, 2, 3, 4)";

// A system with a null index is left out of the list.
const TStatement kSystemer{{.Name = "TfrmDagsoppgjor.Systemer",
                            .SQL = "select Rs_DagsoppgjorIndex, Rs_Navn from RegnskapsSystem "
                                   "where Rs_DagsoppgjorIndex is not null order by Rs_DagsoppgjorIndex"}};
// The change is left to the database function, called through a select. Dato is typed as a date
// without time of day, since a correction holds for a whole department-day.
const TStatement kKorriger{{.Name = "TfrmDagsoppgjor.Korriger", .SQL = "select dbo.DagsoppgjorKorriger(:Avd, :Dato, :Belop)",
                            .Params = {{"Avd", TParamType::Integer}, {"Dato", TParamType::Date}, {"Belop", TParamType::Decimal}}}};
// The settlements go in as three lists, one for each part of their key. Tills are text, so they
// travel as one string that is split at control character 31: "1" and "2" joined by it become an
// array of two. Bokfort 1 gives true, 0 false, and other values or null a null boolean. Bunt -1
// gives null, so -1 cannot stand for a batch.
const TStatement kEndre{{.Name = "TfrmDagsoppgjor.Endre",
                         .SQL = "select dbo.DagsoppgjorEndre(:Op, string_to_array(:Kasse, chr(31)), :Avd, "
                                "case cast(:Bokfort as integer) when 1 then true when 0 then false end, nullif(:Bunt, -1))",
                         .Params = {{"Op", TParamType::IntegerArray},
                                    {"Kasse", TParamType::Text},
                                    {"Avd", TParamType::IntegerArray},
                                    {"Bokfort", TParamType::Integer},
                                    {"Bunt", TParamType::Integer}}}};

#undef AVDELING

} // namespace ostrel::accounting::dagsoppgjor
