// The purchase-order window's commands on all lines of the order shown: prices from the
// articles, one line's discount to every line, delivered = ordered in the simple mode, EAN-13
// codes for the articles without one, and every line not delivered back to "I bestilling".
#pragma once

#include <QObject>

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

private:
    TBestillingModel* FModel;
};

} // namespace ostrel::purchasing
