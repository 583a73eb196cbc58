// The status of an order (Or_Status): a set of bits the steps of the order's road add one by
// one, and what the order window makes of it: the status text, whether the order and its lines
// may still be changed, whether it may be deleted, the effectuation command and the switch
// between order and offer. Plain values in, plain values out.
#pragma once

#include <QString>
#include <optional>

namespace ostrel::orders {

enum TOrdreStatusBit : int {
    osPlukkliste = 1,  // picking list printed
    osPakkseddel = 2,  // packing slip printed
    osEffektuert = 4,  // effectuated
    osFakturert = 8,   // invoiced
    osJournal = 16,    // invoice journal printed
    osBokfoert = 32,   // transferred to accounting
    osTilbud = 64,     // offer
};
constexpr int kOrdreKansellert = 72; // this and above: cancelled

// "Kansellert" from 72 up; otherwise "Registrert" ("Under registrering" while the order is
// being inserted) followed by ",<text>" for each set bit in rising order.
QString OrdreStatusTekst(int status, bool inserting);

// Whether the order and its lines are locked: effectuated (4 and up) unless invoiced orders
// may be changed, else from the invoice journal (16 and up); a plain offer (64) never is.
bool OrdreErLaast(int status, bool canEditAfterInvoiced);
// Only orders below effectuation and plain offers may be deleted.
bool OrdreKanSlettes(int status);

inline const QString kOrdreLaastTekst = QStringLiteral("Ordren kan ikke endres, fordi den er effektuert.");
inline const QString kOrdrelinjeLaastTekst = QStringLiteral("Ordrelinjen kan ikke slettes/endres, fordi ordren er effektuert.");

// The effectuation command: enabled (and its button shown) up to status 7 while the order is
// not being edited; "Opphev" while bit 4 is set.
struct TEffektuerState {
    bool Enabled = false;
    QString Caption;
    bool operator==(const TEffektuerState&) const = default;
};
TEffektuerState EffektuerState(int status, bool editing);

// The switch between order and offer: only status 0 and 64 may switch; the caption follows.
QString TilbudEndringCaption(int status);
bool TilbudEndringEnabled(int status);
// The status after the switch, or nothing (with the refusal text) for any other status.
std::optional<int> TilbudEndring(int status);
inline const QString kTilbudEndringNekt = QStringLiteral("Denne kan ikke endres fra ordre til tilbud eller omvendt");

} // namespace ostrel::orders
