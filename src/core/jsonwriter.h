// Compact JSON text with members in the order the caller writes them (QJsonObject sorts
// its keys, which neither log events nor request bodies may do).
#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QStringView>

namespace ostrel::json {

enum class Escaping {
    Utf8,  // only what JSON requires: quote, backslash and control characters
    Ascii, // also every character above 126 as \u followed by four lower-case hex digits
};

void AppendString(QByteArray& out, QStringView text, Escaping escaping = Escaping::Utf8);

// Numbers: integers without fraction, other doubles in their shortest exact form,
// NaN and infinities as null. Nested objects keep QJsonObject's own order.
void AppendValue(QByteArray& out, const QJsonValue& value, Escaping escaping = Escaping::Utf8);

QByteArray ValueText(const QJsonValue& value, Escaping escaping = Escaping::Utf8);

// An object written member by member: Begin, Member..., End.
class ObjectWriter {
public:
    explicit ObjectWriter(QByteArray& out, Escaping escaping = Escaping::Utf8);
    void Key(QStringView name);
    void Member(QStringView name, const QJsonValue& value);
    void RawMember(QStringView name, const QByteArray& jsonText);
    void End();

private:
    QByteArray& FOut;
    Escaping FEscaping;
    bool FFirst = true;
};

} // namespace ostrel::json
