#include "core/kundevareview.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"

namespace ostrel {

QStringList KundeVareViews(const QString& connection)
{
    TDataSet q(nullptr);
    q.SetConnectionName(connection);
    q.SetSQL(QStringLiteral(
        "select c.table_name::text as Navn from information_schema.columns c\n"
        "join information_schema.views v on v.table_schema = c.table_schema and v.table_name = c.table_name\n"
        "where c.table_schema = 'dbo' and lower(c.column_name) = 'vva_id'\n"
        "  and (c.data_type in ('character', 'character varying', 'text') or c.udt_name = 'citext')\n"
        "order by 1"));
    q.Open();
    QStringList names;
    for (q.First(); !q.Eof(); q.Next())
        names << q.FieldByName(QStringLiteral("Navn"))->AsString();
    return names;
}

QString QuotedKundeVareView(const QString& connection, const QString& viewName)
{
    const QString name = viewName.trimmed();
    for (const QString& view : KundeVareViews(connection))
        if (view.compare(name, Qt::CaseInsensitive) == 0)
            return QStringLiteral("dbo.") + ostrel::db::QuoteIdent(view);
    throw Exception(QStringLiteral("«%1» er ikke en visning av varer med kolonnen vVa_ID.").arg(name));
}

bool VareIKundensSortiment(const QString& connection, int kuId, const QString& vaId)
{
    const QString view = TDataSet::SelectValue(connection, QStringLiteral("select Ku_VareView from Kunde where Ku_ID = :Ku"),
                                                {{QStringLiteral("Ku"), kuId}})
                             .toString()
                             .trimmed();
    if (view.isEmpty())
        return true;
    return TDataSet::SelectValue(connection,
                                 QStringLiteral("select exists (select 1 from %1 where vVa_ID = :Va)")
                                     .arg(QuotedKundeVareView(connection, view)),
                                 {{QStringLiteral("Va"), vaId.trimmed()}})
        .toBool();
}

} // namespace ostrel
