/*
 * Reads the tariff catalogue and an article's chosen tariff numbers into two lists, lets the
 * chosen list be edited, and writes it back as one JSON text. Load fills both lists; Add and Rates
 * address Catalogue by row, Remove and Confirm address Chosen by row, so a row number taken before
 * a Load must not be used after it. Add and Confirm change just the list in memory, while Remove
 * with an article deletes in the database at once. Save ends with Load, so the lists then show
 * what the database made of them.
 */
#include "ttolltariffmodel.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/statements.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace ostrel::newproducts {

namespace {

// The chapters of every number chosen for a current article of the group (or a group below
// it), each with its whole subtree; all of the catalogue when asked or without a group.
const TStatement kKatalog{{.Name = "TfraTolltariffNummer2.Katalog", .SQL = R"(
with recursive brukt as (
  select distinct t.Vttk_Ttk_Id as id from VareTolltariffKatalog t join Vare v on v.Va_ID = t.Vttk_Va_Id
   where v.Va_Utgaatt = 0 and v.Va_Vg_ID in (select g.Vg_Id from dbo.GetVaregruppeTree(1, cast(:Vg_ID as integer)) g)),
opp(id, hoved) as (
  select k.ttk_id, k.ttk_hoved_ttk_id from TolltariffKatalog k where k.ttk_id in (select id from brukt)
  union
  select k.ttk_id, k.ttk_hoved_ttk_id from TolltariffKatalog k join opp on k.ttk_id = opp.hoved),
ned(id) as (
  select id from opp where hoved is null
  union
  select k.ttk_id from TolltariffKatalog k join ned on k.ttk_hoved_ttk_id = ned.id)
select k.ttk_id, coalesce(k.ttk_hoved_ttk_id, -1) as ttk_hoved_ttk_id, left(k.ttk_nummer, 10) as ttk_nummer,
  coalesce(nullif(k.Ttk_AltNavn, ''), k.ttk_navn) as Ttk_AltNavn, k.ttk_tollsats, k.ttk_la_id
from TolltariffKatalog k
where cast(:Vg_ID as integer) is null or k.ttk_id in (select id from ned)
order by k.ttk_id, k.ttk_hoved_ttk_id)",
                           .Params = {{"Vg_ID", TParamType::Integer}}}};
const TStatement kVaregruppe{{.Name = "TfraTolltariffNummer2.Varegruppe",
                              .SQL = "select Va_Vg_ID from Vare where Va_ID = :Va_ID",
                              .Params = {{"Va_ID", TParamType::Text}}}};
// The rate comes from a view by left join, so a chosen number without a row there is still listed,
// with rate 0.
const TStatement kValgte{{.Name = "TfraTolltariffNummer2.Valgte", .SQL = R"(
select t.Vttk_Ttk_Id, k.ttk_nummer, coalesce(nullif(k.Ttk_AltNavn, ''), k.ttk_navn) as Navn, k.ttk_la_id,
  coalesce(s.vTollsats, 0) as Sats, t.Vttk_KontrollertTid, t.Vttk_KontrollertAvBruker
from VareTolltariffKatalog t
join TolltariffKatalog k on k.ttk_id = t.Vttk_Ttk_Id
left join dbo.vVareTolltariffSats s on s.vVa_id = t.Vttk_Va_Id and s.vTtk_Id = t.Vttk_Ttk_Id
where t.Vttk_Va_Id = :Va_ID
order by k.ttk_la_id, k.ttk_id)",
                          .Params = {{"Va_ID", TParamType::Text}}}};
const TStatement kFjern{{.Name = "TfraTolltariffNummer2.Fjern",
                         .SQL = "delete from VareTolltariffKatalog where Vttk_Va_Id = :Va_ID and Vttk_Ttk_Id = :Ttk_Id",
                         .Params = {{"Va_ID", TParamType::Text}, {"Ttk_Id", TParamType::Integer}}}};
const TStatement kSatser{{.Name = "TfraTolltariffNummer2.Satser",
                          .SQL = "select * from dbo.GetCustomsAgreementInfo(:Va_ID, :La_Id, :Ttk_Id, :Origin)",
                          .Params = {{"Va_ID", TParamType::Text},
                                     {"La_Id", TParamType::Text},
                                     {"Ttk_Id", TParamType::Integer},
                                     {"Origin", TParamType::Text}}}};
// The agreement function is asked without an article. A null answer falls back to the catalogue's
// own rate, and a null there to 0, so a value comes back in every case.
const TStatement kSats{{.Name = "TfraTolltariffNummer2.Tollsats", .SQL = R"(
select coalesce(dbo.GetCustomsTariff(null, :La_Id, :Ttk_Id, :Origin),
                (select ttk_tollsats from TolltariffKatalog where ttk_id = :Ttk_Id), 0))",
                        .Params = {{"La_Id", TParamType::Text}, {"Ttk_Id", TParamType::Integer}, {"Origin", TParamType::Text}}}};
// The whole list goes in one call as text, and the cast turns it into jsonb for the function.
const TStatement kLagre{{.Name = "TfraTolltariffNummer2.Lagre",
                         .SQL = "select dbo.LagreVareTolltariff(:Va_ID, :Valgte::jsonb)",
                         .Params = {{"Va_ID", TParamType::Text}, {"Valgte", TParamType::Text}}}};
const TStatement kNaa{{.Name = "TfraTolltariffNummer2.Naa", .SQL = "select localtimestamp"}};

QString Text(const TDataSet& d, const char* field)
{
    return d.FieldByName(QString::fromLatin1(field))->AsString();
}

// An empty text goes to SQL as null, because PostgreSQL keeps '' and null apart and an empty text
// would count as a given value.
QVariant OrNull(const QString& s)
{
    return s.isEmpty() ? QVariant() : QVariant(s);
}

} // namespace

void TTolltariffModel::Load()
{
    QString group = Vg_Id;
    // The article's own group takes the place of Vg_Id for this query; the member itself is left
    // as it was.
    if (!Va_Id.isEmpty())
        group = kVaregruppe.Value({{QStringLiteral("Va_ID"), Va_Id}}).toString();
    Catalogue.clear();
    // A null group lifts the restriction in the SQL, so ShowAll and a missing group both give the
    // full catalogue. Group text that is no number would become 0 and still restrict.
    const auto k = kKatalog.Open({{QStringLiteral("Vg_ID"), ShowAll || group.isEmpty() ? QVariant() : QVariant(group.toInt())}});
    for (k->First(); !k->Eof(); k->Next())
        Catalogue.append({k->FieldByName(QStringLiteral("ttk_id"))->AsInteger(), k->FieldByName(QStringLiteral("ttk_hoved_ttk_id"))->AsInteger(),
                          Text(*k, "ttk_nummer"), Text(*k, "Ttk_AltNavn"), Text(*k, "ttk_tollsats"), Text(*k, "ttk_la_id")});
    // Without an article the picked numbers exist in memory alone, so a reload, say after ShowAll
    // changes, must not clear them. With an article the stored rows replace the list, unsaved
    // additions included.
    if (!Va_Id.isEmpty() || Chosen.isEmpty()) {
        Chosen.clear();
        const auto v = kValgte.Open({{QStringLiteral("Va_ID"), Va_Id}});
        for (v->First(); !v->Eof(); v->Next())
            Chosen.append({v->FieldByName(QStringLiteral("Vttk_Ttk_Id"))->AsInteger(), Text(*v, "ttk_nummer"), Text(*v, "Navn"),
                           Text(*v, "ttk_la_id"), Text(*v, "Sats"), v->FieldByName(QStringLiteral("Vttk_KontrollertTid"))->AsDateTime(),
                           Text(*v, "Vttk_KontrollertAvBruker")});
    }
}

bool TTolltariffModel::Add(int catalogueRow)
{
    const TCatalogueRow& c = Catalogue.at(catalogueRow);
    if (std::any_of(Chosen.begin(), Chosen.end(), [&c](const TChosenNumber& n) { return n.Ttk_Id == c.Ttk_Id; }))
        return false;
    // The first row decides, in the order the database function returns them. The two empty fields
    // below leave the new number unconfirmed.
    const QList<TAgreementRate> rates = Rates(catalogueRow);
    Chosen.append({c.Ttk_Id, c.Nummer, c.Navn, c.La_Id, rates.isEmpty() ? c.Tollsats : rates.first().Tollsats, {}, {}});
    return true;
}

void TTolltariffModel::Remove(int chosenRow)
{
    // This reference points into Chosen, so it may be used until removeAt and not after it.
    const TChosenNumber& n = Chosen.at(chosenRow);
    try {
        // The delete comes before the change of the list: when it fails, the number stays in
        // Chosen and the exception names it. Without an article there is nothing stored to delete.
        if (!Va_Id.isEmpty())
            kFjern.Exec({{QStringLiteral("Va_ID"), Va_Id}, {QStringLiteral("Ttk_Id"), n.Ttk_Id}});
    } catch (const Exception& e) {
        throw Exception(QStringLiteral("En feil oppstod ved fjerning av tolltariffnummer %1 (%2) fra varenr. %3?: %4")
                            .arg(n.Nummer, n.La_Id, Va_Id, e.Message()));
    }
    Chosen.removeAt(chosenRow);
}

// The stamp is set in the list alone. The JSON of Save does not carry it, and a later Load for the
// article replaces it with the stored one.
void TTolltariffModel::Confirm(int chosenRow)
{
    TChosenNumber& n = Chosen[chosenRow];
    // The time is the database's, not this machine's clock, so stamps from different workstations
    // can be compared.
    n.KontrollertTid = kNaa.Value().toDateTime();
    n.KontrollertAvBruker = dmDataModul->CurrentUser();
}

// Empty article, country and origin are passed as null, and the rows keep the order the function
// gives them, which Add relies on when it takes the first.
QList<TAgreementRate> TTolltariffModel::Rates(int catalogueRow) const
{
    const TCatalogueRow& c = Catalogue.at(catalogueRow);
    QList<TAgreementRate> result;
    const auto r = kSatser.Open({{QStringLiteral("Va_ID"), OrNull(Va_Id)},
                                 {QStringLiteral("La_Id"), OrNull(c.La_Id)},
                                 {QStringLiteral("Ttk_Id"), c.Ttk_Id},
                                 {QStringLiteral("Origin"), OrNull(Origin)}});
    for (r->First(); !r->Eof(); r->Next())
        result.append({Text(*r, "Navn"), Text(*r, "Kode"), Text(*r, "Opprinnelse"), Text(*r, "Tollsats"), Text(*r, "Land")});
    return result;
}

// Needs no loaded model. With a null agreement rate and 6.5 in the catalogue the answer is 6.5.
QString TTolltariffModel::GetDutyRate(const QString& la_Id, int ttk_Id, const QString& origin_La_Id)
{
    return kSats.Value({{QStringLiteral("La_Id"), OrNull(la_Id)}, {QStringLiteral("Ttk_Id"), ttk_Id}, {QStringLiteral("Origin"), OrNull(origin_La_Id)}})
        .toString();
}

void TTolltariffModel::Save()
{
    // In country order: of two numbers of other countries the later one's rate stays.
    QList<TChosenNumber> ordered = Chosen;
    // The sort works on a copy and ignores case, and being stable it keeps the list's order within
    // a country: SE, no, NO becomes no, NO, SE.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TChosenNumber& a, const TChosenNumber& b) { return QString::compare(a.La_Id, b.La_Id, Qt::CaseInsensitive) < 0; });
    QJsonArray rows;
    for (const TChosenNumber& n : ordered)
        rows.append(QJsonObject{{"ttk_id", n.Ttk_Id}, {"la_id", n.La_Id}, {"sats", n.Sats}});
    // An empty list is sent as [] and not skipped, so the function is called then too.
    kLagre.Exec({{QStringLiteral("Va_ID"), Va_Id}, {QStringLiteral("Valgte"), QString::fromUtf8(QJsonDocument(rows).toJson(QJsonDocument::Compact))}});
    Load();
}

} // namespace ostrel::newproducts
