/*
 * Builds and reads the two one-row datasets of order sums. DataSet turns the list of column names
 * into one aggregate query, bound to the order dataset through Or_ID; Read opens both again, and
 * Sum takes single local figures from the result.
 */
#include "ordertotals.h"

#include "core/dataset.h"

namespace ostrel::orders {

namespace {

const char* const kSummer[] = {"SumEksMva",         "SumMva",          "SumMvaFritt",          "SumMvaPliktig",
                               "SumInklMva",        "SumBestiltEksMva", "SumBestiltMva",       "SumBestiltMvaFritt",
                               "SumBestiltMvaPliktig", "SumBestiltInklMva", "SumLevertEksMva", "SumLevertMva",
                               "SumLevertMvaFritt", "SumLevertMvaPliktig", "SumLevertInklMva"};

// The order and every order collected into it.
const char* const kOrdreOgSamlede =
    "any(array(select cast(:Or_ID as integer) union all select o.Or_ID from Ordre o where o.Or_Or_Id = :Or_ID))";

} // namespace

// An aggregate without group by gives one row even when no line matches, and coalesce turns its
// empty sums into 0, as in coalesce(sum(SumMva), 0) as SumMva.
TDataSetDecl TOrderTotals::DataSet(const QString& name, const QString& view, const QString& master)
{
    QStringList cols;
    for (const char* s : kSummer)
        cols << QStringLiteral("coalesce(sum(%1), 0) as %1").arg(QString::fromLatin1(s));
    return {.Name = name,
            .SQL = QStringLiteral("select %1\nfrom %2\nwhere vOl_Or_Id = %3")
                       .arg(cols.join(QStringLiteral(", ")), view, QString::fromLatin1(kOrdreOgSamlede)),
            .Master = master,
            .MasterFields = {QStringLiteral("Or_ID")}};
}

bool TOrderTotals::Active() const
{
    return FTotal->Active() || FTotalValuta->Active();
}

void TOrderTotals::Read()
{
    FTotal->Close();
    FTotalValuta->Close();
    TDataSet::OpenAll({FTotal, FTotalValuta});
}

TCurrency TOrderTotals::Sum(const QString& column) const
{
    // A closed or empty dataset and an unknown column all end as 0.
    const TField* f = FTotal->Active() && !FTotal->IsEmpty() ? FTotal->FindField(column) : nullptr;
    return f ? f->AsCurrency() : TCurrency();
}

} // namespace ostrel::orders
