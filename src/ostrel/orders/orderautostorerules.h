// Rules of the order window's automated-warehouse commands, its purchase links and the order
// file, as plain values: which Autostore commands an order offers, what a cancellation tells,
// how an open purchase is captioned, and the bytes of the order file.
#pragma once

#include "core/currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace ostrel::orders {

struct TEwcsCommands {
    bool Visible = false;       // all three: Autostore is installed
    bool PickEnabled = false;   // "Send til plukk i Autostore" and "Avbryt plukk i Autostore"
    bool ReceiptEnabled = false; // "Registrer varemottak i Autostore"
    bool operator==(const TEwcsCommands&) const = default;
};
// orderShown: a saved order is shown.
TEwcsCommands EwcsCommands(bool installed, bool orderShown, bool replenishment, int ordretype);

// What the user is told after CancelOpenPicklists removed count lists.
QString EwcsCancelMessage(int count);

// An open purchase line in the line popup: the remaining quantity "#,##0.00" right-aligned in
// ten characters, three spaces and the expected date ("dd.mm.yyyy"; nothing when unknown).
QString OpenPurchaseCaption(TCurrency remaining, const QDateTime& expected);

// One line of the order file.
struct TOrderFileLine {
    int OrId = 0;
    int KuId = 0;
    QString VaId;
    QString Ean13;        // empty when the article has none
    QString LevVareNr;    // empty when none
    TCurrency Bestilt;
};
// The order file's bytes: the fields separated by ";", the ordered quantity "0.00" with the
// decimal comma, Windows-1252, CR LF after every line.
QByteArray OrderFileBytes(const QList<TOrderFileLine>& lines);
// "Bestillinger/Ordre_<id>.txt" under folder.
QString OrderFilePath(const QString& folder, int orId);

} // namespace ostrel::orders
