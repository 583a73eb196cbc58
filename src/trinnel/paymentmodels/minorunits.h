// How amounts travel to the payment providers. Inside the program an amount is a TCurrency
// in the order's currency; Vipps, Nets Easy and Klarna take whole minor units (hundredths)
// with halves going to the even neighbour, Aera a decimal amount of two decimals rounded the
// same way, and Arvato a decimal text of two decimals rounded half away from zero.
#pragma once

#include "core/currency.h"

#include <QString>
#include <QtGlobal>

namespace ostrel::payment {

// amount rounded to decimals (0 to 4), a half going to the even neighbour.
TCurrency RoundHalfEven(TCurrency amount, int decimals);

// The minor units of amount for Vipps, Nets Easy and Klarna: amount × 100 rounded half to
// even (0.125 gives 12, 0.375 gives 38). Throws Exception when the result does not fit the
// routes' 32-bit amounts.
qint32 ToMinorUnits(TCurrency amount);

// An amount the providers give in minor units.
TCurrency FromMinorUnits(qint64 minorUnits);

// An amount for Aera: two decimals, halves to even.
TCurrency AeraAmount(TCurrency amount);

// An amount for Arvato: two decimals rounded half away from zero, "." as the separator
// whatever the workstation's locale, no thousands separator (1234.5 gives "1234.50").
QString ArvatoAmountText(TCurrency amount);

} // namespace ostrel::payment
