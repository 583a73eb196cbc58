// Forwarder bookings of file forms as plain values in and out: the consignment of an order for
// the shipping service, the package numbers of the service's answer, the names of the request
// and answer files, and the IFTMIN (D93A) interchange of a booking with the forwarder.
#pragma once

#include "fileforms.h"

#include "shipping/shippinganswer.h"

#include <QDateTime>
#include <QDomDocument>
#include <QString>
#include <QStringList>

class TConsignment;
struct Tservice_partner;

namespace ostrel::documents {

// Fills the consignment from the order: the ordinary one, or the return consignment (the
// return freight code as product, no services).
void FillConsignment(TConsignment& c, const TFileFormOrder& o, bool isReturn);
// The service ids of the delivery terms: ";", blanks and control characters separate, a
// double-quoted item keeps them.
QStringList ServiceIds(const QString& lbTjenester);
// The service partner's name and address from the entry of a pick-up points answer whose
// "number" is the partner's; false, partner untouched, when there is none.
bool ApplyPickUpPoint(const QDomDocument& answer, Tservice_partner& partner);

// <folder><yyyyMMddhhmm><zz>_<order>_in_.xml, or _out_.xml for the answer; the milliseconds
// with at least two digits.
QString BookingFileName(const QString& folder, const QDateTime& now, int orderId, bool answer);

// The installation's values of a booking with the forwarder.
struct TLemanSettings {
    QString SenderId, RecipientId;
    int CustomerNumber = 0;
    QString ContactName, ContactPhone;
    QString Name, Street, City, Postcode, Country;
};
// One complete interchange, one segment a line, from UNA to UNZ. letters are the four random
// letters of the interchange reference.
QStringList IftminBooking(const TFileFormOrder& o, const TLemanSettings& s, const QDateTime& now, const QString& letters);
// Four random letters "a" to "z".
QString RandomReferenceLetters();

} // namespace ostrel::documents
