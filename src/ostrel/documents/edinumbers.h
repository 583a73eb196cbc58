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

// The data of the routing barcode after its application identifier 421 (ship to postal
// code with ISO country code): the receiver's country as its three-digit ISO 3166 number,
// then the postal code without blanks, at most nine characters of the GS1 character set.
// Raises a Norwegian message naming what is missing or wrong: a label with a routing code
// that no scanner reads as the receiver's is not printed.
QString Gs1RoutingCode(const QString& countryNumber, const QString& countryId, const QString& postcode);

} // namespace ostrel::documents
