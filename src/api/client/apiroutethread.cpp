/*
 * Turns reply bodies into a Boolean or a nullable text, raising EapiModelError for JSON of another
 * kind. Both readers settle a blank body themselves before calling ParseJsonValue, which would
 * reject it.
 */
#include "api/client/apiroutethread.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace ostrel::api {

namespace {

// A JSON value of any kind: the text is parsed as the one element of an array.
QJsonValue ParseJsonValue(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + body + ']', &error);
    // The size check catches what the added brackets let through: 1,2 parses as two elements and a
    // blank body as none.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw EapiModelError(QStringLiteral("Svaret er ikke gyldig JSON: ") + QString::fromUtf8(body.left(200)));
    return doc.array().first();
}

} // namespace

bool ReadBooleanAnswer(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return false;
    const QJsonValue value = ParseJsonValue(body);
    if (!value.isBool())
        throw EapiModelError(QStringLiteral("Svaret er ikke en Boolean: ") + QString::fromUtf8(body.left(200)));
    return value.toBool();
}

TNullable<QString> ReadTextAnswer(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return {};
    const QJsonValue value = ParseJsonValue(body);
    // JSON null and a blank body both give an absent value, while "" gives a present, empty text.
    if (value.isNull())
        return {};
    if (value.isString())
        return value.toString();
    // A bare number or Boolean is taken as text too: 12 becomes "12".
    if (value.isBool() || value.isDouble())
        return value.toVariant().toString();
    throw EapiModelError(QStringLiteral("Svaret er ikke en tekst: ") + QString::fromUtf8(body.left(200)));
}

void ThrowMissingPathValue(QLatin1StringView key)
{
    QString name = key;
    // The key greet is reported as Greet; the test keeps index 0 off an empty key.
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    throw Exception(QStringLiteral("Url parameter '%1' must be set").arg(name));
}

} // namespace ostrel::api
