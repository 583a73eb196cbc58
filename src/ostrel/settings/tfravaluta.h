// The currency register ("Valuta"): every currency in a grid that appends in place, and the
// grid's menu command "Hent valutakurser fra internett", which fetches the bank's exchange-rate
// list over verified HTTPS and writes the rates by the band rule (valutakursliste.h). Every
// save re-reads the data module's list of active currencies.
#pragma once

#include "core/ui/registerframe.h"

#include <optional>

class QAction;
class QMenu;

class TfraValuta : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraValuta(QWidget* parent = nullptr);

    // The list's address: Ostrel.ini, section Valutakurser, key Adresse (https only).
    QString KursAdresse;

    QMenu* puValutaImport;
    QAction* pmGetCurrencies;
    void pmGetCurrenciesClick();

private:
    // The body of the list, or nothing after the error box.
    std::optional<QByteArray> HentListe();
};
