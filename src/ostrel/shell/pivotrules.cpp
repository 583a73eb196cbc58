/*
 * Defines the fields of the analysis, builds the SQL that sums them and arranges the answer as a
 * table. The field lists, the column names in OrderLineSql and the check in SummarySql belong
 * together: a name picked from a list is placed in the outer statement, where it must match a
 * column of the inner one. Build works on the grouped triples alone and knows nothing of the
 * database, and the methods share no state that changes.
 */
#include "pivotrules.h"

#include "core/exception.h"

#include <QCollator>
#include <QHash>
#include <QSet>
#include <algorithm>

namespace ostrel::shell {

// To add a field, give OrderLineSql a column with the same name as well; otherwise SummarySql
// accepts the name and the server rejects the statement. The names go in unquoted, so PostgreSQL
// ignores differences in case.
const QList<TPivotField>& TPivotRules::DimensionFields()
{
    static const QList<TPivotField> fields = {
        {QStringLiteral("OrdreAar"), QStringLiteral("År"), QStringLiteral("Ordretidspunkt")},
        {QStringLiteral("OrdreMnd"), QStringLiteral("Måned"), QStringLiteral("Ordretidspunkt")},
        {QStringLiteral("OrdreUke"), QStringLiteral("Uke"), QStringLiteral("Ordretidspunkt")},
        {QStringLiteral("TilKundeKu_Navn"), QStringLiteral("Navn"), QStringLiteral("Kunde")},
        {QStringLiteral("TilKundeTypeNavn"), QStringLiteral("Kundetype"), QStringLiteral("Kunde")},
        {QStringLiteral("TilKundeKu_La_Id"), QStringLiteral("Land"), QStringLiteral("Kunde")},
        {QStringLiteral("va_id"), QStringLiteral("Varenummer"), QStringLiteral("Vare")},
        {QStringLiteral("va_navn"), QStringLiteral("Vare"), QStringLiteral("Vare")},
        {QStringLiteral("Varegruppe"), QStringLiteral("Varegruppe"), QStringLiteral("Vare")},
        {QStringLiteral("or_id"), QStringLiteral("Ordrenummer"), QStringLiteral("Ordre")},
        {QStringLiteral("or_fakturanummer"), QStringLiteral("Fakturanummer"), QStringLiteral("Ordre")},
        {QStringLiteral("PlukklisteSkrevet"), QStringLiteral("Plukkliste skrevet"), QStringLiteral("Ordre")},
        {QStringLiteral("PakkseddelSkrevet"), QStringLiteral("Pakkseddel skrevet"), QStringLiteral("Ordre")},
        {QStringLiteral("OrdreEffektuert"), QStringLiteral("Ordre effektuert"), QStringLiteral("Ordre")},
        {QStringLiteral("OrdreFakturert"), QStringLiteral("Ordre fakturert"), QStringLiteral("Ordre")},
        {QStringLiteral("FakturaJournalSkrevet"), QStringLiteral("Fakturajournal skrevet"), QStringLiteral("Ordre")},
        {QStringLiteral("OverfortTilRegnskap"), QStringLiteral("Overført til regnskap"), QStringLiteral("Ordre")},
        {QStringLiteral("OrdreErKunEtTilbud"), QStringLiteral("Er kun tilbud"), QStringLiteral("Ordre")},
    };
    return fields;
}

const QList<TPivotField>& TPivotRules::ValueFields()
{
    static const QList<TPivotField> fields = {
        {QStringLiteral("ol_linjesum"), QStringLiteral("Linjesum eks. mva"), QStringLiteral("Ordrelinje")},
        {QStringLiteral("ol_bestilt"), QStringLiteral("Bestilt antall"), QStringLiteral("Ordrelinje")},
        {QStringLiteral("ol_levert"), QStringLiteral("Levert antall"), QStringLiteral("Ordrelinje")},
    };
    return fields;
}

// Each yes/no column tests one bit of or_status, so status 12 (8 + 4) gives 'Ja' for both
// OrdreEffektuert and OrdreFakturert. At that status a line with 3 delivered, price 100 and
// discount 10 sums to 3 * 100 * 90 / 100 = 270, whatever was ordered. The left joins keep lines
// whose article, group or customer is not found, while orders without lines drop out.
QString TPivotRules::OrderLineSql()
{
    // An invoiced order (status 8 and up, offers aside) counts what was delivered.
    return QStringLiteral(R"(select o.or_id, o.or_fakturanummer, o.or_status,
       extract(year from o.or_dato)::integer as OrdreAar, extract(month from o.or_dato)::integer as OrdreMnd,
       extract(week from o.or_dato)::integer as OrdreUke,
       case when o.or_status & 1 <> 0 then 'Ja' else 'Nei' end as PlukklisteSkrevet,
       case when o.or_status & 2 <> 0 then 'Ja' else 'Nei' end as PakkseddelSkrevet,
       case when o.or_status & 4 <> 0 then 'Ja' else 'Nei' end as OrdreEffektuert,
       case when o.or_status & 8 <> 0 then 'Ja' else 'Nei' end as OrdreFakturert,
       case when o.or_status & 16 <> 0 then 'Ja' else 'Nei' end as FakturaJournalSkrevet,
       case when o.or_status & 32 <> 0 then 'Ja' else 'Nei' end as OverfortTilRegnskap,
       case when o.or_status & 64 <> 0 then 'Ja' else 'Nei' end as OrdreErKunEtTilbud,
       ol.ol_bestilt, ol.ol_levert, ol.ol_pris, ol.ol_rabatt,
       (case when o.or_status >= 8 and o.or_status <> 64 then ol.ol_levert else ol.ol_bestilt end)
         * ol.ol_pris * (100 - ol.ol_rabatt) / 100 as ol_linjesum,
       v.va_id, v.va_navn, vg.vg_navn as Varegruppe,
       k.ku_navn as TilKundeKu_Navn, k.ku_type as TilKundeKu_Type,
       case k.ku_type when 0 then 'Internkunde' when 1 then 'Eksternkunde' when 2 then 'Internettkunde'
                      else 'Ukjent' end as TilKundeTypeNavn,
       k.ku_la_id as TilKundeKu_La_Id
  from ordre o
  join ordrelinje ol on ol.ol_or_id = o.or_id
  left join vare v on v.va_id = ol.ol_va_id
  left join varegruppe vg on vg.vg_id = v.va_vg_id
  left join kunde k on k.ku_id = o.or_ku_id)");
}

QString TPivotRules::SummarySql(const QString& rowField, const QString& columnField, const QString& valueField)
{
    const auto known = [](const QList<TPivotField>& list, const QString& name) {
        return std::any_of(list.begin(), list.end(), [&](const TPivotField& f) { return f.Name == name; });
    };
    // Column names cannot be bound as parameters, so they are compared with the lists before they
    // enter the SQL text. The value has its own list: ol_levert as a row field throws.
    if (!known(DimensionFields(), rowField) || !known(DimensionFields(), columnField) || !known(ValueFields(), valueField))
        throw Exception(QStringLiteral("Ukjent felt i analysen."));
    // coalesce turns a missing value into the empty key, so those lines still count in the totals.
    // The cast to text lets numbers and names share one key type. The four-argument arg() replaces
    // the markers in one pass, so inserted text is not searched for markers again.
    return QStringLiteral("select coalesce(%1::text, '') as rad, coalesce(%2::text, '') as kolonne, sum(%3) as verdi\n  from (%4) linjer\n group by 1, 2")
        .arg(rowField, columnField, valueField, OrderLineSql());
}

// Goes through the triples twice: first to collect the distinct keys, then, once the sorted order
// has fixed the indexes, to add the values. Empty input gives no keys and a total of zero.
TPivotRules::TTable TPivotRules::Build(const QList<std::tuple<QString, QString, TCurrency>>& sums)
{
    TTable t;
    QSet<QString> rows, columns;
    for (const auto& [row, column, value] : sums) {
        rows.insert(row);
        columns.insert(column);
    }
    QCollator collator;
    collator.setNumericMode(true); // "10" after "9"
    t.Rows = QStringList(rows.begin(), rows.end());
    t.Columns = QStringList(columns.begin(), columns.end());
    std::sort(t.Rows.begin(), t.Rows.end(), collator);
    std::sort(t.Columns.begin(), t.Columns.end(), collator);
    // The maps hold the keys found in these same triples, so the lookups below always hit and
    // never fall back to index 0.
    QHash<QString, size_t> rowAt, columnAt;
    for (int i = 0; i < t.Rows.size(); ++i)
        rowAt.insert(t.Rows.at(i), size_t(i));
    for (int i = 0; i < t.Columns.size(); ++i)
        columnAt.insert(t.Columns.at(i), size_t(i));
    t.Cells.assign(size_t(t.Rows.size()), std::vector<TCurrency>(size_t(t.Columns.size())));
    t.RowTotals.assign(size_t(t.Rows.size()), TCurrency());
    t.ColumnTotals.assign(size_t(t.Columns.size()), TCurrency());
    // Adding rather than assigning lets repeated key pairs accumulate. The triples (A, 2023, 10),
    // (A, 2024, 5) and (B, 2024, 7) give row totals 15 and 7, column totals 10 and 12, and 22 in
    // all.
    for (const auto& [row, column, value] : sums) {
        const size_t r = rowAt.value(row);
        const size_t c = columnAt.value(column);
        t.Cells[r][c] += value;
        t.RowTotals[r] += value;
        t.ColumnTotals[c] += value;
        t.Total += value;
    }
    return t;
}

} // namespace ostrel::shell
