// The rules of the order window's small dialogs, plain values in and out: the tracking
// address of a package, the carrier a new package gets, the price without VAT, the EDI
// sending lines, and the writes behind the dialogs, each one statement or database function.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace ostrel::orders {

// The address that tracks a package: the carrier's template when it has one, else the
// installation's (In_TraceURL); every "{ID}" and a "%s" take the parcel id, which loses the
// SSCC prefix "00" of a 20-character code. Empty when neither template is set.
QString SporingsUrl(const QString& traUrl, const QString& traceUrlSetting, const QString& kolId);

// The price without VAT of a price including VAT at the rate in per cent.
TCurrency PrisEksMva(TCurrency prisInklMva, TCurrency mvaSats);

// One list line per EDI message of the order: "Ikke sendt" or the time sent.
QString EdiStatusLinje(const QVariant& sendtTidspunkt);

// The carrier of a new package of the order: that of the order's delivery terms, else 1.
int StandardTransportoer(int orId);

// The order of the first package whose number or consignment number is the text (trimmed);
// nothing for blank text or when none has it.
std::optional<int> OrdreForPakkenummer(const QString& text);

// Package and pallet counts and, when endreLevDato, the delivery date (null: none). Nothing
// changes once an EDI message of the order was sent. Returns the rows updated.
int EndreAntKolli(int orId, int antKolli, int antPaller, bool endreLevDato, const QDateTime& levDato);

// The internal information of an order, also an invoiced one; blank is stored as null.
int EndreInternInfo(int orId, const QString& tekst);

// Deletes the order's EDI sending information so that it can be sent again.
int NullstillEdi(int orId);

// Deletes a till's goods receipt with its lines, in one transaction.
int SlettPosVaremottak(int vmId, int ikKuId, const QString& kasseNr);

} // namespace ostrel::orders
