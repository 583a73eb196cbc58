/*
 * Builds number strings from codes and serials and raises an exception instead of returning a
 * malformed one. Consignment and SSCC numbers share one padding routine and differ in prefix and
 * width, while the routing code is checked and joined without a check digit.
 */
#include "edinumbers.h"

#include "core/exception.h"
#include "core/utilities.h"

namespace ostrel::documents {

namespace {
// prefix + zeros + serial, `width` digits, followed by the check digit.
QString Numbered(const QString& prefix, qint64 serial, int width)
{
    const QString number = QString::number(serial);
    // A serial that does not fit is refused, not cut, as cutting could repeat an earlier number.
    // Prefix "7012345" and serial 42 at width 16 give "7012345000000042" before the check digit.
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
    // Tests the length only; characters other than digits are left to the check digit step in
    // Numbered.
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

QString Gs1RoutingCode(const QString& countryNumber, const QString& countryId, const QString& postcode)
{
    const QString number = countryNumber.trimmed();
    bool digits = !number.isEmpty() && number.size() <= 3;
    for (const QChar c : number)
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!digits)
        throw Exception(QStringLiteral("Mottakerens land «%1» har ikke noe ISO-landnummer, så rutingkoden (421) til "
                                       "transportetiketten kan ikke lages.")
                            .arg(countryId.trimmed()));
    QString code = postcode;
    // "SW1A 1AA" becomes "SW1A1AA", so blanks do not count towards the nine characters.
    code.remove(QLatin1Char(' '));
    // GS1's character set 82: digits, letters and a few marks.
    static const QString marks = QStringLiteral("!\"%&'()*+,-./:;<=>?_");
    bool valid = !code.isEmpty() && code.size() <= 9;
    // The limit of 128 is needed because isLetterOrNumber also accepts letters such as Å.
    for (const QChar c : code)
        valid = valid && c.unicode() < 128 && (c.isLetterOrNumber() || marks.contains(c));
    if (!valid)
        throw Exception(QStringLiteral("Postnummeret «%1» kan ikke stå i rutingkoden (421) til transportetiketten: "
                                       "det må ha 1 til 9 tegn, sifre eller bokstaver.")
                            .arg(postcode.trimmed()));
    // Country "40" and postcode "1010" give "0401010".
    return number.rightJustified(3, QLatin1Char('0')) + code;
}

} // namespace ostrel::documents
