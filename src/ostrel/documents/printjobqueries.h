// The datasets of the print-job engine as declarations: the order selection with every party
// its layouts print, and its details (lines, totals, VAT per rate, weights and volumes,
// addresses, carrier, forms, e-mail profile, EDI server). Their names and fields are what
// stored layouts read.
#pragma once

#include "core/datasetdecl.h"

#include <QList>

namespace ostrel::documents {

QList<TDataSetDecl> PrintJobDataSets();

} // namespace ostrel::documents
