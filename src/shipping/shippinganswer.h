// The answers of the shipping service: its XML read with a bound on the nesting, and what a
// booking's answer says of the booked consignments.
#pragma once

#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>

namespace ostrel::documents {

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

} // namespace ostrel::documents
