#include "modelmapping.h"

#include "core/jsonwriter.h"
#include "jsontext.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>

namespace ostrel::api {

namespace {

[[noreturn]] void Fail(const char* reason)
{
    throw ValueFailure{QString::fromUtf8(reason)};
}

qint64 IntegerOf(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        // A whole number; any other number's text is not an integer and gives 0.
        return value.toInteger(0);
    case QJsonValue::String: {
        // Text is read as a 32-bit integer; anything else, a larger number included, gives 0.
        bool ok = false;
        const int read = value.toString().toInt(&ok);
        return ok ? read : 0;
    }
    default:
        return 0; // null, true/false, arrays and objects have no integer text
    }
}

// Member names are matched without regard to the case of ASCII letters only.
char16_t FoldAscii(char16_t c)
{
    return c >= 'A' && c <= 'Z' ? char16_t(c - 'A' + 'a') : c;
}

// Length and three letters tell the keys of one model apart well enough; equal hashes are
// settled by comparing the whole key.
size_t CaseBlindHash(QStringView text)
{
    const qsizetype n = text.size();
    if (n == 0)
        return 0;
    return size_t(n) * 40503u ^ FoldAscii(text[0].unicode()) * 31u ^ FoldAscii(text[n / 2].unicode()) * 131u ^
           FoldAscii(text[n - 1].unicode()) * 1031u;
}

bool SameKeyIgnoringCase(QStringView member, QLatin1StringView key)
{
    if (member.size() != key.size())
        return false;
    for (qsizetype i = 0; i < key.size(); ++i) {
        if (FoldAscii(member[i].unicode()) != FoldAscii(uchar(key.data()[i])))
            return false;
    }
    return true;
}

} // namespace

ModelInfo::ModelInfo(QLatin1StringView className, std::span<const PropertyInfo> properties,
                     std::shared_ptr<IapiModel> (*create)())
    : ClassName(className), Properties(properties), Create(create)
{
    size_t size = 8;
    while (size < 2 * properties.size())
        size *= 2;
    FSlots.assign(size, -1);
    for (size_t i = 0; i < properties.size(); ++i) {
        size_t slot = CaseBlindHash(QString(properties[i].Key)) & (size - 1);
        while (FSlots[slot] >= 0)
            slot = (slot + 1) & (size - 1);
        FSlots[slot] = qint16(i);
    }
}

int ModelInfo::Find(QStringView name, bool& exact) const
{
    const size_t mask = FSlots.size() - 1;
    for (size_t slot = CaseBlindHash(name) & mask; FSlots[slot] >= 0; slot = (slot + 1) & mask) {
        const QLatin1StringView key = Properties[FSlots[slot]].Key;
        exact = name == key;
        if (exact || SameKeyIgnoringCase(name, key))
            return FSlots[slot];
    }
    return -1;
}

void ObjectOut::Key(QLatin1StringView key)
{
    if (!FFirst)
        Out += ',';
    FFirst = false;
    Out += '"';
    Out.append(key.data(), key.size());
    Out += "\":";
}

void ReadValue(bool& field, const QJsonValue& value)
{
    if (value.isUndefined())
        field = false;
    else if (value.isBool())
        field = value.toBool();
    else
        Fail("verdien er ikke true eller false");
}

void ReadValue(qint32& field, const QJsonValue& value)
{
    field = qint32(quint32(quint64(IntegerOf(value)))); // the low 32 bits
}

void ReadValue(quint8& field, const QJsonValue& value)
{
    field = quint8(quint64(IntegerOf(value))); // enumerations are held in one byte
}

void ReadValue(double& field, const QJsonValue& value)
{
    if (value.isUndefined())
        field = 0;
    else if (value.isDouble())
        field = value.toDouble();
    else
        Fail("verdien er ikke et tall");
}

void ReadValue(QDateTime& field, const QJsonValue& value)
{
    if (value.isUndefined()) {
        field = ZeroDateTime();
        return;
    }
    if (!value.isString())
        Fail("verdien er ikke en dato");
    QString text = value.toString();
    text.remove(QLatin1Char('"'));
    const std::optional<QDateTime> read = ParseDateTime(text);
    if (!read)
        throw ValueFailure{QStringLiteral("\"%1\" er ikke en dato").arg(text)};
    field = *read;
}

void ReadValue(TapiJsonObject& field, const QJsonValue& value)
{
    if (!IsMissing(value))
        field = ReadObject(value);
}

void ReadValue(QByteArray& field, const QJsonValue& value)
{
    if (IsMissing(value))
        return;
    if (!value.isString())
        Fail("verdien er ikke Base64-tekst");
    // Line breaks and anything else outside the Base64 alphabet are skipped.
    field = QByteArray::fromBase64(value.toString().toLatin1());
}

QString ReadText(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const double number = value.toDouble();
        if (number == std::trunc(number) && std::fabs(number) < 9.2e18)
            return QString::number(value.toInteger());
        QByteArray text;
        AppendDouble(text, number);
        return QString::fromLatin1(text);
    }
    default:
        Fail("verdien er ikke tekst");
    }
}

QJsonObject ReadObject(const QJsonValue& value)
{
    if (!value.isObject())
        Fail("verdien er ikke et JSON-objekt");
    return value.toObject();
}

QJsonArray ReadArray(const QJsonValue& value)
{
    if (!value.isArray())
        Fail("verdien er ikke en JSON-liste");
    return value.toArray();
}

void WriteValue(QByteArray& out, bool value)
{
    out += value ? "true" : "false";
}

void WriteValue(QByteArray& out, qint32 value)
{
    char text[12];
    const auto done = std::to_chars(text, text + sizeof text, value);
    out.append(text, done.ptr - text);
}

void WriteValue(QByteArray& out, double value)
{
    if (!AppendDouble(out, value))
        Fail("verdien er ikke et endelig tall");
}

void WriteValue(QByteArray& out, const QDateTime& value)
{
    AppendDateTime(out, value);
}

void WriteValue(QByteArray& out, const QString& value)
{
    ostrel::json::AppendString(out, value, ostrel::json::Escaping::Ascii);
}

void WriteMember(ObjectOut& out, QLatin1StringView key, const TapiJsonObject& value)
{
    if (!value)
        return;
    out.Key(key);
    ostrel::json::AppendValue(out.Out, QJsonValue(*value), ostrel::json::Escaping::Ascii);
}

void WriteMember(ObjectOut& out, QLatin1StringView key, const QByteArray& value)
{
    if (value.isEmpty())
        return;
    out.Key(key);
    AppendBase64Lines(out.Out, value);
}

void LoadModel(const ModelInfo& info, IapiModel& model, const QJsonObject& json)
{
    const std::span<const PropertyInfo> properties = info.Properties;
    QVarLengthArray<QJsonValue, 64> values(qsizetype(properties.size()));
    QVarLengthArray<bool, 64> exact(qsizetype(properties.size()));
    std::fill(values.begin(), values.end(), QJsonValue(QJsonValue::Undefined));
    std::fill(exact.begin(), exact.end(), false);

    // One pass over the members, each found by the model's own key index (a lookup per
    // property in the object would cost a binary search of string compares each). The first
    // member that matches a key without regard to case is taken, unless a later one matches
    // it exactly.
    for (auto member = json.begin(); member != json.end(); ++member) {
        bool same = false;
        const int i = info.Find(member.key(), same);
        if (i < 0 || exact[i])
            continue;
        if (same || values[i].isUndefined()) {
            values[i] = member.value();
            exact[i] = same;
        }
    }

    for (size_t i = 0; i < properties.size(); ++i) {
        try {
            properties[i].Read(model, values[i]);
        } catch (const ValueFailure& failure) {
            throw EapiModelError(QStringLiteral("Kan ikke lese \"%1\" i %2: %3")
                                     .arg(properties[i].Key, info.ClassName, failure.Reason));
        }
    }
}

void WriteModel(const ModelInfo& info, const IapiModel& model, QByteArray& out)
{
    ObjectOut object(out);
    for (const PropertyInfo& property : info.Properties) {
        try {
            property.Write(model, object, property.Key);
        } catch (const ValueFailure& failure) {
            throw EapiModelError(QStringLiteral("Kan ikke skrive \"%1\" i %2: %3")
                                     .arg(property.Key, info.ClassName, failure.Reason));
        }
    }
    object.End();
}

const QDateTime& ZeroDateTime()
{
    static const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
    return zero;
}

QJsonObject ParseJsonObject(const QByteArray& text)
{
    if (text.trimmed() == "null")
        return {};
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        throw EapiModelError(QStringLiteral("Ugyldig JSON ved tegn %1: %2").arg(error.offset).arg(error.errorString()));
    if (!document.isObject())
        throw EapiModelError(QStringLiteral("JSON-teksten er ikke et objekt"));
    return document.object();
}

} // namespace ostrel::api

QByteArray IapiModel::Serialize() const
{
    QByteArray out;
    SerializeTo(out);
    return out;
}
