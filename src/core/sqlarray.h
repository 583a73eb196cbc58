// Lists as one statement parameter: the PostgreSQL array literal ({"a","b"}, NULL for a null
// value) that the statement turns into an array with = ANY(:x) or cast(:x as integer[]).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

inline QString ArrayLiteral(const QVariantList& values)
{
    QStringList items;
    for (const QVariant& v : values) {
        if (v.isNull()) {
            items << QStringLiteral("NULL");
            continue;
        }
        QString s = v.toString();
        s.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
        items << QLatin1Char('"') + s + QLatin1Char('"');
    }
    return QLatin1Char('{') + items.join(QLatin1Char(',')) + QLatin1Char('}');
}

inline QString ArrayLiteral(const QList<int>& ids)
{
    QVariantList values;
    for (int id : ids)
        values << id;
    return ArrayLiteral(values);
}
