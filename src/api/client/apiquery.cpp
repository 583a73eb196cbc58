/*
 * Builds REST addresses by appending to one string: the constructor joins base address and route,
 * and the Add and Path calls turn a value into text before AddRaw or PathRaw puts it into FUrl.
 * Each returns the object, so calls chain. The raw steps encode nothing, so text has to pass
 * through ApiQueryText first.
 */
#include "api/client/apiquery.h"

QString ApiQueryText(const QString& value)
{
    static const char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = value.toUtf8();
    QString out;
    out.reserve(utf8.size() * 3);
    for (const char ch : utf8) {
        // Plain char may be signed, and a byte such as 0xC3 would then be negative and unusable as
        // a table index after the shift. "å b" is the bytes C3 A5 20 62 and becomes %C3%A5+b.
        const auto b = static_cast<unsigned char>(ch);
        const bool unreserved = (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= '0' && b <= '9') ||
                                b == '-' || b == '_' || b == '.' || b == '~' || b == '!' || b == '*' || b == '\'' ||
                                b == '(' || b == ')';
        if (unreserved) {
            out += QLatin1Char(char(b));
        } else if (b == ' ') {
            out += QLatin1Char('+');
        } else {
            out += QLatin1Char('%');
            out += QLatin1Char(hex[b >> 4]);
            out += QLatin1Char(hex[b & 0xF]);
        }
    }
    return out;
}

QString ApiQueryValue(qint64 value) { return QString::number(value); }
QString ApiQueryValue(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

TapiRoute::TapiRoute(const QString& baseUrl, const QString& route) : FUrl(baseUrl + route) {}

TapiRoute& TapiRoute::AddRaw(const QString& name, const QString& encoded)
{
    // The closing "&" lets the next argument follow directly; the name goes in unencoded.
    FUrl += name + QLatin1Char('=') + encoded + QLatin1Char('&');
    return *this;
}

TapiRoute& TapiRoute::Add(const QString& name, const QString& text) { return AddRaw(name, ApiQueryText(text)); }
TapiRoute& TapiRoute::Add(const QString& name, qint64 value) { return AddRaw(name, ApiQueryValue(value)); }
TapiRoute& TapiRoute::Add(const QString& name, bool value) { return AddRaw(name, ApiQueryValue(value)); }

TapiRoute& TapiRoute::PathRaw(const QString& name, const QString& encoded)
{
    // Only the first placeholder of that name is filled.
    const QString placeholder = QLatin1Char('{') + name + QLatin1Char('}');
    // A text value filled in earlier cannot pose as a placeholder, since ApiQueryText writes "{"
    // as %7B. A name that is not found leaves the address unchanged.
    const qsizetype at = FUrl.indexOf(placeholder, 0, Qt::CaseInsensitive);
    if (at >= 0)
        FUrl.replace(at, placeholder.size(), encoded);
    return *this;
}

TapiRoute& TapiRoute::Path(const QString& name, const QString& text) { return PathRaw(name, ApiQueryText(text)); }
TapiRoute& TapiRoute::Path(const QString& name, qint64 value) { return PathRaw(name, ApiQueryValue(value)); }
