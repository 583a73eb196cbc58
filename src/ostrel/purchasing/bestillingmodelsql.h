// The SQL of the purchase order's record model: the datasets' selects and the named
// statements the model runs (the status and delivered-quantity functions, the supplier,
// currency, article and transit look-ups), declared once here for the model's two files.
#pragma once

#include "core/statements.h"

#include <QStringList>

namespace ostrel::purchasing::bestillingsql {

// The orders with whether each has gone to an outside system; the refresh reads one order.
extern const char* const kBestillingSql;
extern const char* const kBestillingRefreshSql;
// The lines with their article's name, producer, aliases, weight share and volumes, and the
// derived columns that are only read.
extern const char* const kLinjeSelect;
extern const QStringList kLinjeAvledet;
// The order's value from its lines that are not cancelled.
extern const char* const kTotalSql;

extern const TStatement kSettStatus;
extern const TStatement kLinjeSettStatus;
extern const TStatement kLinjerIBestilling;
extern const TStatement kEksport;
extern const TStatement kLeverandor;
extern const TStatement kValuta;
extern const TStatement kErSendt;
extern const TStatement kVarePaaAnnenMedProdusent;
extern const TStatement kBruker;
extern const TStatement kBefrakter;
extern const TStatement kLagerSted;
extern const TStatement kSlettLinjer;
extern const TStatement kAntallLinjer;
extern const TStatement kAnnenProdusent;
extern const TStatement kSisteEtd;
extern const TStatement kVare;
extern const TStatement kSettLevert;
extern const TStatement kKalkylePris;
extern const TStatement kForpakning;
extern const TStatement kMarked;

} // namespace ostrel::purchasing::bestillingsql
