// Numbers of new customers from the counters of their type (GetID). The counter hands out
// every number once, also to users saving at the same moment; a number a user typed earlier
// is passed over.
#pragma once

#include <QString>

namespace ostrel::customers {

// The next free number of the type's counter on the connection. Throws when the type has no
// counter or the counter cannot be read.
int NewCustomerNumber(const QString& connectionName, int type);

} // namespace ostrel::customers
