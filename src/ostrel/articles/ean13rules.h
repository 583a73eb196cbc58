// EAN-13 codes from the company's number series: the stem (In_EanStamme) padded behind
// with zeros so that stem, zeros and running number make 12 digits, then the check digit.
// The article copy, the alternative numbers window and the series set-up share these rules.
#pragma once

#include <QString>

namespace ostrel::articles {

// The twelve-digit body; longer when the stem leaves no room (the stem is never cut).
QString Ean13Body(const QString& stem, qint64 runningNumber);
// The GS1 check digit of twelve digits; -1 for anything else.
int Ean13CheckDigit(const QString& twelveDigits);
// Body and check digit, or empty text when the body is not twelve digits (a code that would
// be longer than 13 digits, or a stem that is no number).
QString Ean13Code(const QString& stem, qint64 runningNumber);
// The set-up dialog's sample: the code, or "Ugyldig".
QString Ean13Sample(const QString& stem, qint64 runningNumber);

} // namespace ostrel::articles
