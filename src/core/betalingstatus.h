// The status of an order payment as the order window and the payment dialog show it.
#pragma once

#include "core/currency.h"

#include <QString>

// "Reservert", "Trukket", "Trukket delvis" or "Ukjent status. Se beløp" from the authorised
// and the confirmed amount (null counts 0).
QString BetalingStatus(TCurrency autorisert, TCurrency bekreftet);
