// Integer lists as one statement parameter: the array literal ("{1,2}") that the statement
// turns into an array with cast(:x as integer[]).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

inline QString IntArrayParam(const QList<int>& ids)
{
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return QLatin1Char('{') + texts.join(QLatin1Char(',')) + QLatin1Char('}');
}
