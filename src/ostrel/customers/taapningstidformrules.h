// The check of a typed time "hh:mm" (blank positions shown as "_"): an hour typed into the
// minutes, or a single hour digit, is moved to its place; an impossible time is refused.
#pragma once

#include <QString>

namespace ostrel::customers {

struct TTidKontroll {
    bool Ok = true;
    QString Tekst;    // the field's text afterwards (unchanged for 00:00 and an empty field)
    QString Melding;  // "Ugyldig tidspunkt: hh:mm" when refused
};

TTidKontroll KontrollerTid(const QString& shown);

} // namespace ostrel::customers
