// The statements of the invoice transfer: the selection of invoices with their lines and
// customers, the account plan, the VAT codes and settings, the vouchers, and the marking of
// what was sent.
#pragma once

#include "core/statements.h"

namespace ostrel::accounting::tilregnskap {

extern const TStatement kFakturaer;
extern const TStatement kUtvalg;
extern const TStatement kLinjer;
extern const TStatement kKunder;
extern const TStatement kMarkerInnbetalinger;
extern const TStatement kMarkerInnbetalingerMedFil;
extern const TStatement kKonto;
extern const TStatement kNyKonto;
extern const TStatement kMvakoder;
extern const TStatement kInnstillinger;
extern const TStatement kMarker;
extern const TStatement kLagKontering;
extern const TStatement kBilag;
extern const TStatement kNesteId;

} // namespace ostrel::accounting::tilregnskap
