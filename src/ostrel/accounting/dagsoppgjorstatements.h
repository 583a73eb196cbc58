// The statements of the daily settlement window: its lists (the settlements, the cash per
// department-day, a settlement's payment forms and card payments, a department-day's cash per
// till) and the accounting systems, the correction and the status change.
#pragma once

#include "core/statements.h"

namespace ostrel::accounting::dagsoppgjor {

extern const char* const kOppgjorSql;
extern const char* const kKontantSql;
extern const char* const kBetalingSql;
extern const char* const kBankkortSql;
extern const char* const kKontantDetaljSql;

extern const TStatement kSystemer;
extern const TStatement kKorriger;
extern const TStatement kEndre;

} // namespace ostrel::accounting::dagsoppgjor
