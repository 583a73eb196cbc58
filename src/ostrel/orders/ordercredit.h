// Credit notes of invoices and the order-level steps that hand an order to the database:
// customs clearance, the move into or out of the transit warehouse and the settlement of a
// commission order. Each step is one database function, so it is written in one transaction
// or not at all; these are the rules around them, plain values in and out.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel::orders {

// The invoice number typed: a whole number above 0, else nothing.
std::optional<int> Fakturanummer(const QString& typed);
// The order that carries an invoice number, if any.
std::optional<int> OrdreMedFakturanummer(int fakturanummer);
// A line of an invoice that is not credited in full, with what is left to credit.
struct TKreditLinje {
    int OlId = 0;
    QString VaId, Navn;
    QString Rest; // the quantity left, as the database gives it
};
QList<TKreditLinje> KreditnotaLinjer(int fakturanummer);
// Makes the credit note of the invoice, of the lines given (every line when none are given);
// the credit note's order id. Raises the database's refusal (nothing written then).
int LagKreditnotaAvFaktura(int fakturanummer, const QString& begrunnelse, bool retur,
                           const std::optional<QList<int>>& linjer = std::nullopt);

// Customs clearance: what the order window knows of the order.
struct TFortollingFakta {
    QString LagerLand;   // country of the from-warehouse department, empty when none
    QString KundeLand;   // country of the customer
    int Status = 0;
    bool Fortollet = false; // has its clearance row
};
TFortollingFakta LesFortollingFakta(int orId);
// "Send til fortolling" is offered: another country, invoiced, not cleared yet.
bool FortollingMulig(const TFortollingFakta& f);
// The refusal shown (a warning or an information, as the first element says) before the
// clearance is asked of the database; nothing when it may go on.
struct TNekt {
    bool Advarsel = false; // warning, else information
    QString Tekst;
};
std::optional<TNekt> FortollingNekt(const TFortollingFakta& f);
void SendTilFortolling(int orId);

// The transit button: offered when the order has a to-warehouse and a transit warehouse is
// set up; its caption tells which way it moves.
bool TransittMulig(const QVariant& tilLager, const QVariant& transittLager);
QString TransittTekst(const QVariant& tilLager, const QVariant& transittLager);
// Moves the order; p_Til is the to-warehouse the user saw. The new to-warehouse (null: none).
QVariant FlyttTransitt(int orId, const QVariant& tilLager);

// Commission settlement: the refusal before the question, nothing when it may be asked.
std::optional<QString> KommisjonsavregningNekt(int ordretype, int status);
// Settles the commission order; the first and last invoice number made.
std::pair<int, int> LagKommisjonFaktura(int kuId, int orId, int eierIkKuId);

} // namespace ostrel::orders
