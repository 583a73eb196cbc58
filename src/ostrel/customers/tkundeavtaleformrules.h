// Rules of the customer-agreement window, plain values in and out.
#pragma once

#include "core/faults.h"

#include <QDate>
#include <QVariant>

namespace ostrel::customers {

// The faults of an agreement before it is saved: a name, a period whose start is not after
// its end, and a type.
TFaultList KundeavtaleFeil(const QString& navn, const QDate& fra, const QDate& til, const QVariant& type);

// A bonus percentage as stored: empty is 0; outside 0 to 100 it is refused (nothing returned).
std::optional<QVariant> KundeavtaleBonusProsent(const QVariant& prosent);

} // namespace ostrel::customers
