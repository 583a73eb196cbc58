// The program's own functions of report layouts, added to the report engine's function
// registry at start-up: TOTALPAGECOUNT, MODULUS10, MODULUS11 (the check digits of KID
// numbers), INCSTDTERMS (whether the standard terms are to be printed), ISOPENITEMSONLY
// (whether the ledger printed from showed open items only) and ISCOPY (whether the print job
// running reprints earlier documents).
#pragma once

namespace ostrel::documents {

// Registers the functions; calling it again changes nothing.
void RegisterReportFunctions();

// The standard-terms flag INCSTDTERMS returns: the value last given to any print job's
// IncludeStandardTerms, false until one is given.
bool IncludeStandardTermsFlag();
void SetIncludeStandardTermsFlag(bool value);

// The flag ISOPENITEMSONLY returns: the ledger's "Bare åpne poster" when its print dialog
// last opened, false until one opens.
bool OpenItemsOnlyFlag();
void SetOpenItemsOnlyFlag(bool value);

// The flag ISCOPY returns: set by a print job while it reprints earlier documents.
bool CopyPrintFlag();
void SetCopyPrintFlag(bool value);

} // namespace ostrel::documents
