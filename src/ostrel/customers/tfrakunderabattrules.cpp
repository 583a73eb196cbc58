/*
 * Parses the typed text as a decimal number and checks its range.
 */
#include "tfrakunderabattrules.h"

#include "core/valuetext.h"

#include <cmath>

namespace ostrel::customers {

std::optional<double> RabattProsent(const QString& text)
{
    const std::optional<QString> typed = ostrel::ParseDecimal(text.trimmed());
    bool ok = false;
    const double v = typed ? typed->toDouble(&ok) : 0.0;
    // When parsing gives nothing, ok stays false, so the fallback 0.0 is not mistaken for a typed
    // zero. Both 0 and 100 are accepted.
    if (!ok || !std::isfinite(v) || v < 0 || v > 100)
        return std::nullopt;
    return v;
}

} // namespace ostrel::customers
