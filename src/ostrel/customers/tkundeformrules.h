// Rules of the customer card as plain values: the checks before a customer is saved, the
// counter of a new customer's number, the VAT question of a new customer and the caption.
#pragma once

#include "core/faults.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ostrel::customers {

// Customer types of Ku_Type.
enum TKundeType { ktIntern = 0, ktEkstern = 1, ktInternett = 2 };

// What the checks before saving read of a customer row. Empty text is a missing value.
struct TKundeSaveInput {
    int Type = ktInternett;
    int KuId = 0; // 0 when not given
    bool Inserting = false;
    bool AutoNumber = false;     // the settings row numbers new customers
    QString Navn, LaId, PoId;
    bool PoststedFound = false;  // the postcode exists for the customer's country
    QString PiId, BbId, LbId, ProId;
    QString EpostFaktura, EpostPakkseddel, EpostOrdrebekreftelse;
    bool OneInvoiceFormatOnly = false; // installations that send one invoice format only
    QString FakturaFormat;             // the invoice format bit set as stored; empty when none
    bool AgreementSingleOrdersOnly = false; // the standard agreement's type takes no members
};

// Every fault of the customer, each with the field it is about, in the order the card
// checks them. E-mail lists are checked without their spaces.
TFaultList CheckCustomerBeforeSave(const TKundeSaveInput& kunde);

// An e-mail address list as it is stored: every space removed.
QString WithoutSpaces(const QString& text);

// The counter of a new customer's number: firms and internet customers have one each;
// departments are numbered by the user (empty).
QString CustomerCounter(int type);

// The VAT question a new customer gets when saved.
enum class TVatQuestion { None, TurnOff, TurnOn };
TVatQuestion VatQuestion(int type, const QString& country, const QString& homeCountry, bool vatOn, bool vatPresent);
QString VatQuestionText(TVatQuestion question);

// The card's caption: "<Ny>" while inserting, else the number and the first 6 characters
// of the name.
QString CustomerCaption(bool inserting, int kuId, const QString& navn);

// Customers kept up to date from the head office's system (the special setting on): a
// department's card is read-only for anyone but an administrator. A customer being typed in
// is never read-only.
bool CardReadOnly(bool remoteUpdates, int type, bool inserting, bool administrator);

// An internet customer's birth date as typed (day.month.year, two-digit years in the last
// century, or year-month-day): an invalid date for blank text, nothing when it is no date.
std::optional<QDate> BirthDate(const QString& text);
QString BirthDateFault(const QString& text);

} // namespace ostrel::customers
