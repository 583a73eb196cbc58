// The datasets of the print-job engine as declarations: the order selection with every party
// its layouts print, and its details (lines, totals, VAT per rate, weights and volumes,
// addresses, carrier, forms, e-mail profile, EDI server), whose names and fields are what stored
// layouts read; and the form query of forms chosen by hand.
#pragma once

#include "core/datasetdecl.h"

#include <QList>
#include <QString>

namespace ostrel::documents {

QList<TDataSetDecl> PrintJobDataSets();
// The datasets the e2b builder reads for one invoice: the sender's EDI profile, the head
// (with ZodNumber), lines, totals, VAT per rate and the buyer's references, each bound to :Or_ID.
QList<TDataSetDecl> E2bDataSets();

// The form query of the forms of the job's type that the operator chose for the order.
QString ManualFormSql();

} // namespace ostrel::documents
