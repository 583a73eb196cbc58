// Coordinates from a pasted map link, plain values in and out.
#pragma once

#include <QString>
#include <optional>
#include <utility>

namespace ostrel::customers {

// The latitude and longitude after "/@" in the link: digits and points (and a leading minus,
// so that positions west and south keep their sign) up to the first comma, then up to the
// next comma; whatever else stands there is skipped, and what follows (the zoom) is not
// read. Nothing when the link has no "/@" or either number is missing.
std::optional<std::pair<double, double>> KoordinaterFraLenke(const QString& lenke);

} // namespace ostrel::customers
