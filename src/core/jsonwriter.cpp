/*
 * Appends JSON text straight to the caller's byte array. AppendValue and ObjectWriter call each
 * other for nested objects, so one buffer and one escaping choice run through the whole tree.
 */
#include "core/jsonwriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <cmath>

namespace ostrel::json {

namespace {
const char kHex[] = "0123456789abcdef";

void appendUnicodeEscape(QByteArray& out, char16_t c)
{
    out += "\\u";
    out += kHex[(c >> 12) & 0xF];
    out += kHex[(c >> 8) & 0xF];
    out += kHex[(c >> 4) & 0xF];
    out += kHex[c & 0xF];
}
} // namespace

void AppendString(QByteArray& out, QStringView text, Escaping escaping)
{
    out += '"';
    qsizetype runStart = 0;
    const qsizetype n = text.size();
    // Unescaped characters are converted a run at a time. In Utf8 mode this also keeps surrogate
    // pairs together, which converting unit by unit would break.
    auto flush = [&](qsizetype upTo) {
        if (upTo > runStart)
            out += text.mid(runStart, upTo - runStart).toUtf8();
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const char* esc = nullptr;
        switch (c) {
        case '"': esc = "\\\""; break;
        case '\\': esc = "\\\\"; break;
        case '\b': esc = "\\b"; break;
        case '\t': esc = "\\t"; break;
        case '\n': esc = "\\n"; break;
        case '\f': esc = "\\f"; break;
        case '\r': esc = "\\r"; break;
        default: break;
        }
        const bool control = c < 0x20;
        // The limit of 126 means that DEL (127) is escaped as well in Ascii mode.
        const bool nonAscii = c > 126 && escaping == Escaping::Ascii;
        if (!esc && !control && !nonAscii)
            continue;
        flush(i);
        if (esc)
            out += esc;
        else
            appendUnicodeEscape(out, c);
        runStart = i + 1;
    }
    flush(n);
    out += '"';
}

void AppendValue(QByteArray& out, const QJsonValue& value, Escaping escaping)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out += "null";
        break;
    case QJsonValue::Bool:
        out += value.toBool() ? "true" : "false";
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // JSON has no NaN or infinity, so they are caught first. Below 2^53 every whole number is
        // exact in a double and is written through qint64: 3.0 gives 3, while 0.5 takes the last
        // branch.
        if (!std::isfinite(d))
            out += "null";
        else if (d == std::floor(d) && std::fabs(d) < 9007199254740992.0)
            out += QByteArray::number(qint64(d));
        else
            out += QByteArray::number(d, 'g', QLocale::FloatingPointShortest);
        break;
    }
    case QJsonValue::String:
        AppendString(out, value.toString(), escaping);
        break;
    case QJsonValue::Array: {
        out += '[';
        bool first = true;
        for (const QJsonValue& v : value.toArray()) {
            if (!first)
                out += ',';
            first = false;
            AppendValue(out, v, escaping);
        }
        out += ']';
        break;
    }
    case QJsonValue::Object: {
        const QJsonObject o = value.toObject();
        // The constructor writes the opening brace and End the closing one.
        ObjectWriter w(out, escaping);
        for (auto it = o.begin(); it != o.end(); ++it)
            w.Member(it.key(), it.value());
        w.End();
        break;
    }
    }
}

QByteArray ValueText(const QJsonValue& value, Escaping escaping)
{
    QByteArray out;
    AppendValue(out, value, escaping);
    return out;
}

// Keeps a reference to the buffer, which must therefore outlive the writer.
ObjectWriter::ObjectWriter(QByteArray& out, Escaping escaping) : FOut(out), FEscaping(escaping)
{
    FOut += '{';
}

// Writes the comma before every member but the first, then name and colon; exactly one value must
// be appended before the next Key or End.
void ObjectWriter::Key(QStringView name)
{
    if (!FFirst)
        FOut += ',';
    FFirst = false;
    AppendString(FOut, name, FEscaping);
    FOut += ':';
}

void ObjectWriter::Member(QStringView name, const QJsonValue& value)
{
    Key(name);
    AppendValue(FOut, value, FEscaping);
}

// The text goes in unchecked and unescaped, so it must already be one complete JSON value, such as
// the result of ValueText.
void ObjectWriter::RawMember(QStringView name, const QByteArray& jsonText)
{
    Key(name);
    FOut += jsonText;
}

void ObjectWriter::End()
{
    FOut += '}';
}

} // namespace ostrel::json
