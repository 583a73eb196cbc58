// The order lines' dataset "Ordrelinje": its SQL, key, writes and calculated columns.
#pragma once

#include "core/datasetdecl.h"

namespace ostrel::orders {

// The declaration of the line dataset "Ordrelinje": its SQL (the lines of the order and of the
// orders collected under it, with the article's facts, newest first), its key, its writes and
// its calculated columns (line sums, price with VAT, margin, rest, pick status; the rules fill
// them). Parameter :Or_ID; the order model gives it its master.
TDataSetDecl OrdrelinjeDataSet();

} // namespace ostrel::orders
