/*
 * Checks a customer's address rows and turns them into JSON, without touching a dataset or a
 * window. AdresseFeil is meant to run first: AdresseJson writes whatever it is given, also a row
 * without a type.
 */
#include "tfraadresserules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace ostrel::customers {

QString AdresseFeil(const QList<TAdresseRad>& rader)
{
    for (const TAdresseRad& r : rader) {
        if (r.Type.isNull() || !r.Type.isValid())
            return QStringLiteral("Du må fylle ut adressetype");
        // value(0) gives an empty string when the row has no lines at all, so such a row is
        // refused too.
        if (r.Linjer.value(0).trimmed().isEmpty())
            return QStringLiteral("Du må fylle ut adresse linje 1");
    }
    return {};
}

QByteArray AdresseJson(const QList<TAdresseRad>& rader)
{
    QJsonArray list;
    for (const TAdresseRad& r : rader) {
        QJsonArray lines;
        // Seven entries are written whatever the list holds: with two lines filled, entries three
        // to seven are empty, and each line keeps its position.
        for (int i = 0; i < 7; ++i)
            lines.append(r.Linjer.value(i));
        QJsonObject o{{QStringLiteral("id"), r.Id},
                      {QStringLiteral("endret"), r.Endret},
                      {QStringLiteral("linjer"), lines},
                      {QStringLiteral("po"), r.Po},
                      {QStringLiteral("la"), r.La}};
        o.insert(QStringLiteral("type"), r.Type.isNull() ? QJsonValue() : QJsonValue(r.Type.toInt()));
        list.append(o);
    }
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// Ids 5, -1 and 9 give {5, 9}; a list with only -1 gives {-1}, so the result is never empty.
QList<int> LagredeIder(const QList<TAdresseRad>& rader)
{
    QList<int> ids;
    for (const TAdresseRad& r : rader)
        if (r.Id >= 0)
            ids << r.Id;
    if (ids.isEmpty())
        ids << -1;
    return ids;
}

} // namespace ostrel::customers
