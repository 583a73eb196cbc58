/*
 * Builds the code in steps, body, check digit, whole code, where a body that is not twelve digits
 * shows as -1 from the check.
 */
#include "ean13rules.h"

namespace ostrel::articles {

QString Ean13Body(const QString& stem, qint64 runningNumber)
{
    const QString number = QString::number(runningNumber);
    // Stem 123456 and number 42 leave a width of 10, giving 123456000042.
    const int width = 12 - int(number.size());
    return (stem.size() < width ? stem.leftJustified(width, QLatin1Char('0')) : stem) + number;
}

int Ean13CheckDigit(const QString& twelveDigits)
{
    if (twelveDigits.size() != 12)
        return -1;
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const QChar c = twelveDigits.at(i);
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
        sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
    }
    // For 123456000042 the weighted sum is 13 + 3 * 14 = 55, so the digit is 5. The outer
    // remainder turns 10 into 0.
    return (10 - sum % 10) % 10;
}

QString Ean13Code(const QString& stem, qint64 runningNumber)
{
    const QString body = Ean13Body(stem.trimmed(), runningNumber);
    const int check = Ean13CheckDigit(body);
    return check < 0 ? QString() : body + QString::number(check);
}

QString Ean13Sample(const QString& stem, qint64 runningNumber)
{
    const QString code = Ean13Code(stem, runningNumber);
    return code.isEmpty() ? QStringLiteral("Ugyldig") : code;
}

} // namespace ostrel::articles
