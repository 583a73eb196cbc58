/*
 * Answers whether an article or a whole product lies in a customer's range. Both checks fetch the
 * customer's view name, match it against the listed views and put the quoted result into an exists
 * query. The list is read from the database again each time a name is checked.
 */
#include "core/kundevareview.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/lookups.h"

namespace ostrel {

QStringList KundeVareViews(const QString& connection)
{
    // The customer card's list of them, read on this connection.
    TDataSet q(nullptr);
    q.SetConnectionName(connection);
    q.SetSQL(ostrel::lookups::LookupByName(QStringLiteral("KundeVareView")).SQL);
    q.Open();
    QStringList names;
    for (int row = 0; row < q.RecordCount(); ++row)
        names << q.CellValue(row, 0).toString();
    return names;
}

// Returns the listed spelling, not the caller's, after a comparison without regard to case or
// surrounding blanks. Only a name found in the list reaches the SQL text.
QString QuotedKundeVareView(const QString& connection, const QString& viewName)
{
    const QString name = viewName.trimmed();
    for (const QString& view : KundeVareViews(connection))
        if (view.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("dbo.") + ostrel::db::QuoteIdent(view);
    throw Exception(QStringLiteral("«%1» er ikke en visning av varer med kolonnen vVa_ID.").arg(name));
}

namespace {

// The customer's view quoted for SQL text, empty when the customer has no article range.
QString KundensView(const QString& connection, int kuId)
{
    const QString view = TDataSet::SelectValue(connection, QStringLiteral("select Ku_VareView from Kunde where Ku_ID = :Ku"),
                                                {{QStringLiteral("Ku"), kuId}})
                             .toString()
                             .trimmed();
    return view.isEmpty() ? QString() : QuotedKundeVareView(connection, view);
}

} // namespace

bool VareIKundensSortiment(const QString& connection, int kuId, const QString& vaId)
{
    const QString view = KundensView(connection, kuId);
    if (view.isEmpty())
        return true;
    // A view name cannot be a bound parameter, so it is inserted as text; the article number is
    // bound.
    return TDataSet::SelectValue(connection, QStringLiteral("select exists (select 1 from %1 where vVa_ID = :Va)").arg(view),
                                 {{QStringLiteral("Va"), vaId.trimmed()}})
        .toBool();
}

bool ProduktIKundensSortiment(const QString& connection, int kuId, const QString& pId)
{
    const QString view = KundensView(connection, kuId);
    if (view.isEmpty())
        return true;
    // Looks for an article of the product that the view lacks and negates the answer. With
    // variants A, B and C and a view holding A and B, C is found and the result is false. A
    // product without articles gives true.
    return !TDataSet::SelectValue(connection,
                                  QStringLiteral("select exists (select 1 from Vare v where v.Va_P_ID = :P "
                                                 "and not exists (select 1 from %1 s where s.vVa_ID = v.Va_ID))")
                                      .arg(view),
                                  {{QStringLiteral("P"), pId.trimmed()}})
                .toBool();
}

} // namespace ostrel
