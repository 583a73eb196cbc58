#include "edinumbers.h"

#include "core/exception.h"
#include "core/utilities.h"

namespace ostrel::documents {

namespace {
// prefix + zeros + serial, `width` digits, followed by the check digit.
QString Numbered(const QString& prefix, qint64 serial, int width)
{
    const QString number = QString::number(serial);
    if (serial < 0 || prefix.size() + number.size() > width)
        throw Exception(QStringLiteral("Nummerserien %1 gir et nummer med mer enn %2 siffer").arg(prefix + number).arg(width));
    const QString body = prefix + number.rightJustified(width - prefix.size(), QLatin1Char('0'));
    const int check = GetGs1CheckDigit(body);
    if (check < 0)
        throw Exception(QStringLiteral("Lands- og leverandørkoden må bare inneholde siffer (%1)").arg(prefix));
    return body + QString::number(check);
}
} // namespace

void CheckEdiCountryCode(const QString& code)
{
    if (code.size() != 2)
        throw Exception(QStringLiteral("Landskoden må være 2 siffer"));
}

QString EdiSendNumber(const QString& countryCode, const QString& vendorCode, qint64 serial)
{
    CheckEdiCountryCode(countryCode);
    return Numbered(countryCode + vendorCode, serial, 16);
}

QString EdiSscc(const QString& countryCode, const QString& vendorCode, qint64 serial)
{
    CheckEdiCountryCode(countryCode);
    return Numbered(QStringLiteral("3") + countryCode + vendorCode, serial, 17);
}

} // namespace ostrel::documents
