#include "modelmapping.h"

#include "core/jsonwriter.h"
#include "jsontext.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QVarLengthArray>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>
#include <QHash>
#include <QStringList>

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

// Paths of values inside a body text: "/<length>:<key>" per object member and "[<index>]"
// per list element, so no key can be mistaken for another.
void AppendKey(QString& path, QStringView key)
{
    path += u'/';
    path += QString::number(key.size());
    path += u':';
    path += key;
}

void AppendIndex(QString& path, qsizetype index)
{
    path += u'[';
    path += QString::number(index);
    path += u']';
}

struct RawSpan {
    qsizetype Start;
    qsizetype Length; // -1: the path occurs twice, so the text is not taken
};

// Finds where each object that is a member or list element lies in a JSON text that has
// already parsed without error.
class RawScanner {
public:
    RawScanner(const QByteArray& text, QHash<QString, RawSpan>& spans)
        : FBegin(text.constData()), FP(FBegin), FEnd(FBegin + text.size()), FSpans(spans)
    {
    }

    void Run()
    {
        Space();
        QString path;
        if (FP < FEnd && *FP == '{')
            Value(path);
    }

    // The member keys of the object the text starts with, in the order of the text.
    QStringList MemberKeys()
    {
        QStringList keys;
        Space();
        if (FP >= FEnd || *FP != '{')
            return keys;
        ++FP;
        Space();
        if (FP < FEnd && *FP == '}')
            return keys;
        QString inner;
        while (FP < FEnd) {
            keys.append(MemberKey());
            inner.clear();
            Value(inner);
            Space();
            if (FP < FEnd && *FP == ',') {
                ++FP;
                continue;
            }
            break;
        }
        return keys;
    }

private:
    void Space()
    {
        while (FP < FEnd && (*FP == ' ' || *FP == '\t' || *FP == '\n' || *FP == '\r'))
            ++FP;
    }

    void Value(QString& path)
    {
        if (FP >= FEnd)
            return;
        if (*FP == '{') {
            const char* start = FP;
            Container(path, true);
            if (!path.isEmpty())
                Record(path, start);
        } else if (*FP == '[') {
            Container(path, false);
        } else if (*FP == '"') {
            Text(nullptr);
        } else {
            while (FP < FEnd && *FP != ',' && *FP != '}' && *FP != ']' && *FP != ' ' && *FP != '\t' &&
                   *FP != '\n' && *FP != '\r')
                ++FP;
        }
    }

    // An object (keyed) or a list: each member's or element's value under its own path.
    void Container(QString& path, bool keyed)
    {
        const char close = keyed ? '}' : ']';
        ++FP;
        Space();
        if (FP < FEnd && *FP == close) {
            ++FP;
            return;
        }
        for (qsizetype index = 0; FP < FEnd; ++index) {
            Space();
            const qsizetype mark = path.size();
            if (keyed) {
                AppendKey(path, MemberKey());
            } else {
                AppendIndex(path, index);
            }
            Value(path);
            path.truncate(mark);
            Space();
            if (FP < FEnd && *FP == ',') {
                ++FP;
                continue;
            }
            if (FP < FEnd)
                ++FP; // the closing brace or bracket
            return;
        }
    }

    // Reads a member's key and the colon after it, up to its value.
    QString MemberKey()
    {
        Space();
        QString key;
        Text(&key);
        Space();
        if (FP < FEnd && *FP == ':')
            ++FP;
        Space();
        return key;
    }

    // Passes a string; its decoded text goes to out unless out is null.
    void Text(QString* out)
    {
        ++FP;
        const char* run = FP;
        while (FP < FEnd && *FP != '"') {
            if (*FP != '\\') {
                ++FP;
                continue;
            }
            if (out)
                *out += QString::fromUtf8(run, FP - run);
            ++FP;
            if (FP >= FEnd)
                break;
            const char escape = *FP++;
            if (escape == 'u') {
                char16_t code = 0;
                for (int i = 0; i < 4 && FP < FEnd; ++i, ++FP)
                    code = char16_t(code * 16 + QByteArrayView(FP, 1).toUInt(nullptr, 16));
                if (out)
                    *out += QChar(code);
            } else if (out) {
                switch (escape) {
                case 'b': *out += u'\b'; break;
                case 'f': *out += u'\f'; break;
                case 'n': *out += u'\n'; break;
                case 'r': *out += u'\r'; break;
                case 't': *out += u'\t'; break;
                default: *out += QChar(uchar(escape)); break; // quote, backslash, slash
                }
            }
            run = FP;
        }
        if (out)
            *out += QString::fromUtf8(run, FP - run);
        if (FP < FEnd)
            ++FP;
    }

    void Record(const QString& path, const char* start)
    {
        const auto found = FSpans.find(path);
        if (found != FSpans.end())
            found->Length = -1;
        else
            FSpans.insert(path, RawSpan{start - FBegin, FP - start});
    }

    const char* FBegin;
    const char* FP;
    const char* FEnd;
    QHash<QString, RawSpan>& FSpans;
};

// The body text a model is being loaded from, and the path of the value being read in it.
struct RawSource {
    const QByteArray& Text;
    QString Path;
    bool Scanned = false;
    QHash<QString, RawSpan> Spans;
};

thread_local RawSource* tRaw = nullptr;

// Where the object being read stands in the body text: nullopt when the model is not read
// from a text or the object's place in it is not certain (its path occurs twice).
std::optional<RawSpan> RawObjectSpan()
{
    if (!tRaw)
        return std::nullopt;
    if (tRaw->Path.isEmpty())
        return RawSpan{0, tRaw->Text.size()}; // the body itself
    if (!tRaw->Scanned) {
        RawScanner(tRaw->Text, tRaw->Spans).Run();
        tRaw->Scanned = true;
    }
    const auto found = tRaw->Spans.constFind(tRaw->Path);
    if (found == tRaw->Spans.constEnd() || found->Length < 0)
        return std::nullopt;
    return *found;
}

// The exact source text of the object being read, empty when it is not known. Characters
// above 126 (only possible inside strings) are written as \u escapes, as all model text is.
QByteArray RawObjectText(const QJsonObject& object)
{
    const std::optional<RawSpan> span = tRaw && !tRaw->Path.isEmpty() ? RawObjectSpan() : std::nullopt;
    if (!span)
        return {};
    QByteArray text = tRaw->Text.mid(span->Start, span->Length);
    if (std::any_of(text.cbegin(), text.cend(), [](char c) { return uchar(c) > 126; })) {
        const QString decoded = QString::fromUtf8(text);
        text.clear();
        for (const QChar c : decoded) {
            if (c.unicode() > 126) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c.unicode()));
                text += escape;
            } else {
                text += char(c.unicode());
            }
        }
    }
    // The text must read as the very object that was parsed, or it is not used.
    if (QJsonDocument::fromJson(text).object() != object)
        return {};
    return text;
}

// The member keys of the object being read, in the order of the body text; empty when its
// place in the text is not known.
QStringList RawMemberKeys()
{
    const std::optional<RawSpan> span = RawObjectSpan();
    if (!span)
        return {};
    const QByteArray object = QByteArray::fromRawData(tRaw->Text.constData() + span->Start, span->Length);
    QHash<QString, RawSpan> inner;
    return RawScanner(object, inner).MemberKeys();
}

// Only these kinds can hold a JSON object property, so only their paths are followed.
bool HoldsObjects(Kind kind)
{
    return kind == Kind::Model || kind == Kind::ModelList || kind == Kind::JsonObject;
}

// Extends the path for the duration of reading one member or element.
class RawPathScope {
public:
    RawPathScope() : FMark(tRaw ? tRaw->Path.size() : -1) {}
    ~RawPathScope()
    {
        if (tRaw && FMark >= 0)
            tRaw->Path.truncate(FMark);
    }
    RawPathScope(const RawPathScope&) = delete;
    RawPathScope& operator=(const RawPathScope&) = delete;

private:
    qsizetype FMark;
};

} // namespace

RawElementScope::RawElementScope(qsizetype index) : FActive(tRaw != nullptr)
{
    if (FActive)
        AppendIndex(tRaw->Path, index);
}

RawElementScope::~RawElementScope()
{
    if (FActive) {
        const qsizetype open = tRaw->Path.lastIndexOf(u'[');
        tRaw->Path.truncate(open);
    }
}

ModelInfo::ModelInfo(QLatin1StringView className, std::span<const PropertyInfo> properties,
                     std::shared_ptr<IapiModel> (*create)(), ModelRules rules)
    : ClassName(className), Properties(properties), Create(create), Rules(rules)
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
    if (IsMissing(value))
        return;
    QJsonObject object = ReadObject(value);
    QByteArray text = RawObjectText(object);
    field = TapiJsonData(std::move(object), std::move(text));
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

void ReadPaymentValue(QDateTime& field, const QJsonValue& value)
{
    if (value.isUndefined())
        Fail("verdien mangler");
    ReadValue(field, value);
}

namespace {

// A text under the payment rules: an object or an array is empty text.
QString ReadPaymentText(const QJsonValue& value)
{
    return value.isObject() || value.isArray() ? QString() : ReadText(value);
}

} // namespace

void ReadPaymentValue(TNullable<QString>& field, const QJsonValue& value)
{
    if (!IsMissing(value))
        field = ReadPaymentText(value);
}

void ReadPaymentValue(TapiList<TNullable<QString>>& field, const QJsonValue& value)
{
    if (IsMissing(value))
        return;
    const QJsonArray array = ReadArray(value);
    QList<TNullable<QString>> list;
    list.reserve(array.size());
    for (const QJsonValue& element : array) {
        if (!element.isNull())
            list.append(ReadPaymentText(element));
    }
    field = std::move(list);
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
    if (!value->Text().isEmpty())
        out.Out += value->Text();
    else
        ostrel::json::AppendValue(out.Out, QJsonValue(value->Object()), ostrel::json::Escaping::Ascii);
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
    QVarLengthArray<QString, 64> keys(tRaw ? qsizetype(properties.size()) : 0); // for source texts
    const bool lastWins = info.Rules == ModelRules::Payment;
    QVarLengthArray<bool, 64> repeated(lastWins ? qsizetype(properties.size()) : 0);
    std::fill(repeated.begin(), repeated.end(), false);
    bool anyRepeated = false;

    // One pass over the members, each found by the model's own key index (a lookup per
    // property in the object would cost a binary search of string compares each). The first
    // member that matches a key without regard to case is taken, unless a later one matches
    // it exactly. Under the payment rules that is only a first choice: a key matched twice is
    // settled by the order of the body text below.
    for (auto member = json.begin(); member != json.end(); ++member) {
        bool same = false;
        const int i = info.Find(member.key(), same);
        if (i < 0)
            continue;
        if (lastWins && !values[i].isUndefined()) {
            repeated[i] = true;
            anyRepeated = true;
        }
        if (exact[i])
            continue;
        if (same || values[i].isUndefined()) {
            values[i] = member.value();
            exact[i] = same;
            if (tRaw && HoldsObjects(properties[i].Type))
                keys[i] = member.key();
        }
    }
    if (anyRepeated) {
        const QStringList order = RawMemberKeys();
        for (qsizetype i = 0; i < repeated.size(); ++i) {
            if (!repeated[i])
                continue;
            for (qsizetype k = order.size() - 1; k >= 0; --k) {
                if (SameKeyIgnoringCase(order[k], properties[size_t(i)].Key)) {
                    values[i] = json.value(order[k]);
                    if (tRaw && HoldsObjects(properties[size_t(i)].Type))
                        keys[i] = order[k];
                    break;
                }
            }
        }
    }

    for (size_t i = 0; i < properties.size(); ++i) {
        const RawPathScope scope;
        if (tRaw && !values[i].isUndefined() && HoldsObjects(properties[i].Type))
            AppendKey(tRaw->Path, keys[i]);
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

void LoadFromText(IapiModel& model, const QJsonObject& json, const QByteArray& text)
{
    RawSource source{text, {}, false, {}};
    RawSource* const outer = std::exchange(tRaw, &source);
    try {
        model.Load(json);
    } catch (...) {
        tRaw = outer;
        throw;
    }
    tRaw = outer;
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
