// The purchase-order window's commands on all lines of the order shown: prices from the
// articles, one line's discount to every line, delivered = ordered in the simple mode, EAN-13
// codes for the articles without one, and every line not delivered back to "I bestilling".
#pragma once

#include <QDate>
#include <QObject>

#include <optional>
#include <utility>

namespace ostrel::purchasing {

class TBestillingModel;

class TBestillingKommandoer : public QObject {
    Q_OBJECT
public:
    TBestillingKommandoer(QObject* parent, TBestillingModel* model);

    // "Oppdater pris fra gjeldende pris på vare...".
    void OppdaterPriser();
    // "Kopier rabattsats til alle andre linjer": each line saved with its own rules.
    void KopierRabattsats();
    // "Sett levert antall lik bestilt antall" (simple mode): each line saved with its rules.
    void LevertLikBestilt();
    // "Lag EAN13 kode for de varer som mangler dette".
    void LagEan13();
    // "Sett status til \"I bestilling\" (hvis bestilt < levert)".
    void SettIBestilling();
    // A suggestion date left ("Forslag ETA:" when fromEta, else "Forslag ETD:"): when the user
    // wants the lines to follow, the other date moves by the transit days and every line of
    // the order gets both; the new (ETA, ETD), or nothing when the lines keep theirs.
    std::optional<std::pair<QDate, QDate>> ForslagDatoer(bool fromEta, const QDate& eta, const QDate& etd);

private:
    TBestillingModel* FModel;
};

} // namespace ostrel::purchasing
