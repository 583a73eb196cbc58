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

// Why a bonus or order report may not run for the period, checked in the order the user is
// told: a start after today, a start after the end, a date missing. Empty when it may run.
QString KundeavtaleRapportFeil(const QDate& fra, const QDate& til, const QDate& idag);

} // namespace ostrel::customers
