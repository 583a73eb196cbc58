// The consignment and SSCC numbers of transport labels, made from an EDI profile's country
// code, supplier code and serial numbers, each ended by its GS1 check digit.
#pragma once

#include <QString>

namespace ostrel::documents {

// Raises "Landskoden må være 2 siffer" unless code has exactly two characters.
void CheckEdiCountryCode(const QString& code);

// Country code, supplier code, zeros and the serial: 16 digits, then the check digit.
QString EdiSendNumber(const QString& countryCode, const QString& vendorCode, qint64 serial);
// "3", country code, supplier code, zeros and the serial (16 digits after the "3"), then
// the check digit: the 18 digits of an SSCC.
QString EdiSscc(const QString& countryCode, const QString& vendorCode, qint64 serial);

} // namespace ostrel::documents
