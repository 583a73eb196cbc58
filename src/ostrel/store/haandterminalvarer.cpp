/*
 * Looks up articles in the database with two fixed statements and copies the rows into plain
 * structs, so callers never hold a dataset. FinnVarer gives every candidate for a number, while
 * VareNavn looks up one article id and reports through Funnet whether it exists. Both answer blank
 * input without a query, and the functions share no state.
 */
#include "haandterminalvarer.h"

#include "core/dataset.h"
#include "core/statements.h"

namespace ostrel::store {

namespace {

// The three searches are joined with union, not union all, so an article hit both by its own
// number and by an alias gives one row. The left join keeps articles without a supplier.
const TStatement kFinnVarer{{.Name = "TfrmHaandTerminal.FinnVarer",
                             .SQL = "with k as (select a.Vr_Va_ID as Va from Varealias a where a.Vr_ID = cast(:Nr as citext) "
                                    "union select v.Va_ID from Vare v where v.Va_ID = cast(:Nr as citext) "
                                    "union select v.Va_ID from Vare v where v.Va_Erstatningsnummer = cast(:Nr as citext)) "
                                    "select v.Va_ID::text as Varenummer, "
                                    "(select min(a.Vr_ID::text) from Varealias a where a.Vr_Va_ID = v.Va_ID) as Strekkode, "
                                    "v.Va_Navn::text as Varenavn, l.Le_Navn::text as Leverandor "
                                    "from k join Vare v on v.Va_ID = k.Va left join Leverandor l on l.Le_ID = v.Va_Le_ID "
                                    "order by v.Va_ID",
                             .Params = {{"Nr", TParamType::Text}}}};
// An article without a 'LEVNR' alias still gives its row, with a null Lev_Va_Id.
const TStatement kVareNavn{{.Name = "TfrmHaandTerminal.VareNavn",
                            .SQL = "select v.Va_Navn::text as Va_Navn, "
                                   "(select a.Vr_ID::text from Varealias a where a.Vr_Va_ID = v.Va_ID and a.Vr_Navn = 'LEVNR' "
                                   "order by a.Vr_ID limit 1) as Lev_Va_Id "
                                   "from Vare v where v.Va_ID = cast(:Va as citext)",
                            .Params = {{"Va", TParamType::Text}}}};

} // namespace

QList<TVareValg> FinnVarer(const QString& nummer)
{
    QList<TVareValg> valg;
    // Only a truly empty number stops here: unlike the id in VareNavn, the number is not trimmed.
    if (nummer.isEmpty())
        return valg;
    const auto q = kFinnVarer.Open({{QStringLiteral("Nr"), nummer}});
    for (q->First(); !q->Eof(); q->Next())
        valg.append({q->FieldByName(QStringLiteral("Varenummer"))->AsString(), q->FieldByName(QStringLiteral("Strekkode"))->AsString(),
                     q->FieldByName(QStringLiteral("Varenavn"))->AsString(), q->FieldByName(QStringLiteral("Leverandor"))->AsString()});
    return valg;
}

TVareNavn VareNavn(const QString& vaId)
{
    if (vaId.trimmed().isEmpty())
        return {};
    const auto q = kVareNavn.Open({{QStringLiteral("Va"), vaId.trimmed()}});
    // No row means an unknown article, and the default result has Funnet false.
    if (q->IsEmpty())
        return {};
    return {true, q->FieldByName(QStringLiteral("Va_Navn"))->AsString(), q->FieldByName(QStringLiteral("Lev_Va_Id"))->AsString()};
}

} // namespace ostrel::store
