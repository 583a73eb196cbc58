// Forwarder bookings of file forms as plain values in and out: the consignment of an order for
// the shipping service, the package numbers of the service's answer, the names of the request
// and answer files, and the IFTMIN (D93A) interchange of a booking with the forwarder.
#pragma once

#include "fileforms.h"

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

// The deepest nesting of elements read in an answer of the shipping service: its answers nest
// a few levels, and a document of a hundred thousand nested elements took minutes to read.
constexpr int kMaxAnswerDepth = 128;
// The answer's XML; Exception when it is no XML or nests deeper than kMaxAnswerDepth.
QDomDocument ParseShippingAnswer(const QByteArray& answer);

// What an answer of the shipping service says of the booked consignments.
struct TBookingAnswer {
    QStringList Ids;                            // consignment ids, in order (also when Error is set)
    QList<std::pair<QString, QString>> Packages; // package number, consignment number
    QString Error;                              // why the answer could not be read; no packages then
};
TBookingAnswer ReadBookingAnswer(const QDomDocument& answer);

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
