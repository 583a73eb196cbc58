// Effectuation of an order and taking it back. The database does the writing in one
// transaction each (dbo.EffektuerOrdre, dbo.OpphevEffektuering): the status change is one
// guarded statement, so two users effectuating the same order at once give one effectuation.
// TOrdreEffektuering runs the checks and questions before it.
#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace ostrel::orders {

struct TEffektueringResultat {
    int NyStatus = 0;
    std::optional<int> Restordre;   // the back order made, if any
    QString GebyrHandling;          // "LAGT_TIL", "SLETTET" or empty
    int GebyrPapir = 0;             // paper invoice fee lines added or removed
    int GebyrElektronisk = 0;       // e-mail invoice fee lines added or removed
};

// The writing steps alone; raise with the database's message ("Kan ikke effektueres da noen
// har endret den i mellomtiden" when the order was effectuated meanwhile).
TEffektueringResultat EffektuerOrdre(const QString& connectionName, int orId, bool lagRestordre);
// The new status, or nothing when the order was not effectuated (nothing written).
std::optional<int> OpphevEffektuering(const QString& connectionName, int orId);

// What the user is told about the invoice fee; empty when nothing changed.
QString FakturagebyrMelding(const TEffektueringResultat& r);

// What the order model lends the effectuation.
struct TEffektueringVindu {
    // Asks when the order's VAT disagrees with the customer's and puts the answer into the
    // order; false when the user aborted.
    std::function<bool()> SjekkMva;
    std::function<void()> LagreVentende;       // posts a pending line and order edit
    std::function<void()> VisPakketAv;         // shows the page with the packer field, focused
    // "Varer som kan leveres": 1 nothing to list, 2 change the order first, 3 effectuate as it is.
    std::function<int(int orId)> VarerSomKanLeveres;
    // "Ordrelinjer uten handelslisens": 1 every line has its licence, 2 stop.
    std::function<int(int orId)> OrdrelinjerUtenHandelslisens;
};

class TOrdreEffektuering {
public:
    TOrdreEffektuering(const QString& connectionName, TEffektueringVindu vindu);

    // Effectuates with the checks and questions; nothing when the user stopped on the way.
    std::optional<TEffektueringResultat> Effektuer(int orId);
    // Takes effectuation back after asking; false when declined or nothing was written.
    bool Opphev(int orId);

private:
    bool SjekkValutapriser(int orId);
    QString FConnection;
    TEffektueringVindu FVindu;
};

} // namespace ostrel::orders
