// The rules of a price offer's header and of its article filter, plain values in and out.
#pragma once

#include "core/currency.h"
#include "core/faults.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace ostrel::offers {

// The period code of an offer starting on start: two-digit year and two-digit ISO week ("ÅÅUU").
QString PeriodCode(const QDate& start);
// Whether a typed period code is four digits, the first two at most 52 and the last two at least 1.
bool PeriodCodeValid(const QString& code);
// The message for a period code that is not valid, with an example made from today.
QString PeriodCodeFault(const QDate& today);

// The header fields a save checks.
struct TOfferHeader {
    QString Navn;
    QVariant Type;         // Pr_Type
    QVariant PiId;         // Pr_Pi_ID
    QDate FraDato, TilDato;
    QVariant Metode;       // Pr_Beregningsmetode
    QVariant FastRabatt;   // Pr_Fast_Rabatt
    bool TypeWasAgreement = false; // the type was 6 when editing began
    bool HasAgreements = false;    // customer agreements include the offer
};

struct TOfferCheck {
    TFaultList Faults;
    bool ClearMethod = false; // an ordinary offer named a method it may not have
};

// The faults of a save in the order they are told, each with its field.
TOfferCheck CheckOffer(const TOfferHeader& h);
// Whether the fixed discount is shown: member offers (types 4 and 5) with method 1 or 2.
bool FixedDiscountShown(const QVariant& type, const QVariant& method);

// The dates a save stores: the first day from 00:00:00, the last day until 23:59:59.
QDateTime StartOfDay(const QDate& d);
QDateTime EndOfDay(const QDate& d);

// An offer price rounded to a multiple of 10 to the power of the offer's rounding digit (-2
// hundredths, 0 whole numbers, 1 tens); no digit leaves it as it is.
TCurrency RoundToDigit(TCurrency price, std::optional<int> digit);
// The change of an offer price against the ordinary price in percent, to two decimals; 0 when
// there is no ordinary price.
TCurrency PriceChange(TCurrency price, TCurrency ordinary);
// The offer price of a line: the ordinary price less a percentage, rounded to the digit.
TCurrency OfferPrice(TCurrency ordinary, TCurrency percentOff, std::optional<int> digit);

// Adding the articles of article groups at a percentage off: the first fault of the choice
// ("Prosentsats kan ikke overstige 100%", "Du må velge minst 1 varegruppe"), none when it may go.
std::optional<QString> GroupOfferFault(TCurrency percent, int groups);
// Group ids as the database takes them: joined by "," without blanks.
QString GroupIdList(const QList<int>& ids);

} // namespace ostrel::offers
