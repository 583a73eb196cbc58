/*
 * Looks up what is needed to register a payment: settings, invoices and their terms, amounts
 * already settled in a batch, and customer names. Each method runs one select on FConnection and
 * turns the result into plain values, so nothing is written and no dataset outlives the call. A
 * missing row is a normal answer: default settings, an empty list or nullopt.
 */
#include "innbetalingdata.h"

#include "core/dataset.h"
#include "core/statements.h"

#include <memory>

namespace ostrel::receivables {

namespace {

// The write-off settings and the reminder fee's price.
const TStatement kOppsett{{.Name = "InnbetalingData.Oppsett", .SQL = R"(
select coalesce(i.In_AutomatiskAvskriving, 0) as Automatisk, coalesce(i.In_AvskrivingsGrense, 0) as Grense,
       coalesce((select p.Ps_Prisen from Pris p where p.Ps_Va_ID = i.In_PurreGebyr_Va_ID and p.Ps_Pi_ID = i.In_VeilPris_Pi_Id), 0) as Gebyr
  from Innstillinger i limit 1)"}};
// Several orders can share an invoice number, so the grouping returns each number once. Only the
// stored ZOD is stripped of leading blanks; the value passed in must come without them.
const TStatement kFakturaerMedZod{{.Name = "InnbetalingData.FakturaerMedZod", .SQL = R"(
select o.Or_Fakturanummer from Ordre o
 where ltrim(o.Or_ZOD) = :Zod and o.Or_Fakturanummer is not null
   and exists (select 1 from Reskontro r where r.Re_Kobling_Re_ID = o.Or_Fakturanummer)
 group by o.Or_Fakturanummer order by o.Or_Fakturanummer)",
                                   .Params = {{"Zod", TParamType::Text}}}};
// A sum without rows would still yield one row of nulls; "having count(*) > 0" removes it, so an
// invoice without transactions gives no result. The left joins keep an invoice that has no order
// or terms. The total covers the main order and the orders that point to it through Or_Or_Id.
const TStatement kFaktura{{.Name = "InnbetalingData.Faktura", .SQL = R"(
select r.Re_Ku_ID, k.Ku_Navn, r.Utestaende, o.Or_Forfallsdato, coalesce(s.Sum, 0) as SumInklMva,
       coalesce(bb.Bb_TidligRabatt, 0) as Prosent, coalesce(bb.Bb_TidligDager, 0) as Dager
  from (select min(t.Re_Ku_ID) as Re_Ku_ID, sum(t.Re_Belop) as Utestaende
          from dbo.ReskontroPrTransaksjon(:Fa, null) t having count(*) > 0) r
  join Kunde k on k.Ku_ID = r.Re_Ku_ID
  left join Ordre o on o.Or_Fakturanummer = :Fa and (o.Or_Or_Id is null or o.Or_Or_Id = o.Or_ID)
  left join Betalingsbetingelse bb on bb.Bb_ID = o.Or_Bb_ID
  left join lateral (select sum(v.SumLevertInklMva) as Sum from vOrdresum v join Ordre so on so.Or_ID = v.vOl_Or_Id
                      where so.Or_ID = o.Or_ID or so.Or_Or_Id = o.Or_ID) s on true
 order by o.Or_ID limit 1)",
                           .Params = {{"Fa", TParamType::Integer}}}};
// What the other lines of a batch already settle of an invoice: paid and discount, or the
// whole outstanding amount of a line that writes the difference off.
const TStatement kIBunten{{.Name = "InnbetalingData.IBunten", .SQL = R"(
select coalesce(sum(case when l.Il_AvskrivDifferanse = 1 then coalesce(l.Il_Restbelop, 0)
                         else l.Il_Belop + coalesce(l.Il_Kontantrabatt, 0) end), 0) as Sum
  from Innbetalinglinje l
 where l.Il_Ib_Id = :Ib and l.Il_KuFaIndex = 1 and l.Il_KuFa_Id = :Fa and l.Il_Id is distinct from :Il)",
                           .Params = {{"Ib", TParamType::Integer}, {"Fa", TParamType::Integer}, {"Il", TParamType::Integer}}}};
const TStatement kKundenavn{{.Name = "InnbetalingData.Kundenavn", .SQL = "select Ku_Navn from Kunde where Ku_ID = :Ku",
                             .Params = {{"Ku", TParamType::Integer}}}};

} // namespace

TInnbetalingOppsett TInnbetalingData::Oppsett() const
{
    const auto q = kOppsett.Open({}, FConnection);
    TInnbetalingOppsett o;
    // With no settings row the result keeps the defaults of TInnbetalingOppsett.
    if (q->Eof())
        return o;
    o.AutomatiskAvskriving = q->FieldByName(QStringLiteral("Automatisk"))->AsInteger() != 0;
    o.AvskrivingsGrense = q->FieldByName(QStringLiteral("Grense"))->AsCurrency();
    o.Purregebyr = q->FieldByName(QStringLiteral("Gebyr"))->AsCurrency();
    return o;
}

// The numbers come in ascending order, and an unknown ZOD gives an empty list.
QList<int> TInnbetalingData::FakturaerMedZod(const QString& zod) const
{
    const auto q = kFakturaerMedZod.Open({{QStringLiteral("Zod"), zod}}, FConnection);
    QList<int> out;
    for (q->First(); !q->Eof(); q->Next())
        out << q->FieldByName(QStringLiteral("Or_Fakturanummer"))->AsInteger();
    return out;
}

std::optional<TFakturaInfo> TInnbetalingData::Faktura(int fakturanr) const
{
    const auto q = kFaktura.Open({{QStringLiteral("Fa"), fakturanr}}, FConnection);
    // Nothing posted on this number, so the caller can tell an unknown invoice from one whose
    // outstanding amount is 0.
    if (q->Eof())
        return std::nullopt;
    TFakturaInfo f;
    f.Fakturanr = fakturanr;
    f.Ku_Id = q->FieldByName(QStringLiteral("Re_Ku_ID"))->AsInteger();
    f.Navn = q->FieldByName(QStringLiteral("Ku_Navn"))->AsString();
    f.Utestaende = q->FieldByName(QStringLiteral("Utestaende"))->AsCurrency();
    // The order total is rounded to two decimals here, while the outstanding amount is passed on
    // as the ledger sums it.
    f.Betingelser.SumInklMva = q->FieldByName(QStringLiteral("SumInklMva"))->AsCurrency().Rounded(2);
    f.Betingelser.Prosent = q->FieldByName(QStringLiteral("Prosent"))->AsCurrency();
    f.Betingelser.Dager = q->FieldByName(QStringLiteral("Dager"))->AsInteger();
    f.Betingelser.Forfallsdato = q->FieldByName(QStringLiteral("Or_Forfallsdato"))->AsDate();
    return f;
}

// The line being edited is left out through unntattIlId so that it does not count against itself;
// a null there leaves out no line. A line paying 900 with 20 discount and one writing off a rest
// of 100 give 920 + 100 = 1020.
TCurrency TInnbetalingData::IBunten(int ibId, int fakturanr, const QVariant& unntattIlId) const
{
    return TCurrency::FromVariant(
        kIBunten.Value({{QStringLiteral("Ib"), ibId}, {QStringLiteral("Fa"), fakturanr}, {QStringLiteral("Il"), unntattIlId}}, FConnection));
}

// nullopt means that no such customer exists, which an empty name would not tell.
std::optional<QString> TInnbetalingData::Kundenavn(int ku_id) const
{
    const auto q = kKundenavn.Open({{QStringLiteral("Ku"), ku_id}}, FConnection);
    if (q->Eof())
        return std::nullopt;
    return q->FieldByName(QStringLiteral("Ku_Navn"))->AsString();
}

} // namespace ostrel::receivables
