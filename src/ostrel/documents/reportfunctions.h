// The program's own functions of report layouts, added to the report engine's function
// registry at start-up: TOTALPAGECOUNT, MODULUS10, MODULUS11 (the check digits of KID
// numbers) and INCSTDTERMS (whether the standard terms are to be printed).
#pragma once

namespace ostrel::documents {

// Registers the functions; calling it again changes nothing.
void RegisterReportFunctions();

// The standard-terms flag INCSTDTERMS returns: the value last given to any print job's
// IncludeStandardTerms, false until one is given.
bool IncludeStandardTermsFlag();
void SetIncludeStandardTermsFlag(bool value);

} // namespace ostrel::documents
