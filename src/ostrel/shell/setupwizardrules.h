// Rules of the first-run setup wizard as plain functions.
#pragma once

#include <QString>

namespace ostrel::shell {

// The company data the wizard needs before it lets the user go on: a company name that is
// neither the placeholder "TAST DITT FIRMANAVN" nor the product name, a visiting address and
// a VAT rate other than 0.
bool CompanyDataComplete(const QString& companyName, const QString& address, double vatRate);

// Initials from a name: its first character and the first character after each space, at
// most three.
QString InitialsFromName(const QString& name);

} // namespace ostrel::shell
