// Number display formats in the classic notation that stored layouts and grid columns use:
// up to three sections "positive;negative;zero", '0' a digit always shown, '#' a digit shown
// when significant, '.' the decimal point, ',' anywhere before it turns on thousands groups,
// text in quotes and any other character as it stands. An empty negative or zero section
// falls back to the positive one (with a minus sign for negatives); a format without a
// negative section puts a minus sign in front. Norwegian separators: decimal comma and a
// no-break space between thousands.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>

namespace ostrel {

QString FormatFloat(const QString& format, TCurrency value);
QString FormatFloat(const QString& format, double value);

// Date and time in the classic notation: d, dd, ddd, dddd, m, mm, mmm, mmmm, yy, yyyy, h, hh,
// n, nn, s, ss, quoted text as it stands; "m" after "h" means minutes. Norwegian month names.
QString FormatDateTime(const QString& format, const QDateTime& value);

} // namespace ostrel
