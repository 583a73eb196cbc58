// The rules of a print form: which payment terms, delivery terms, owning departments, customer
// profiles and order types (with a status) an order must have for the form to be printed for
// it. A rule table without a row for the form does not limit it (see vOrdreFormular).
#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace ostrel::documents {

// One page of the rules window: its caption, the check list's name and the list statement
// (every value of the property with Id, Navn and Valgt for the form in :Fo_ID).
struct TFormularRegelSide {
    QString Caption;
    QString ListName;
    QString Statement;
    bool Visible = true;
};
// In the order the pages are registered: payment terms, delivery terms, departments,
// profiles, order types and the (hidden) statuses.
const QList<TFormularRegelSide>& FormularRegelSider();
enum TFormularRegelSideNr { rsBetaling, rsLevering, rsOrdreeier, rsProfil, rsOrdretype, rsStatus };

struct TFormularRegler {
    bool SendEpost = false;
    QList<int> Betaling, Levering, Ordreeier, Profil, Ordretype;
    // The status stored with every order type: the first listed; none gives 0.
    std::optional<int> Status;
};

// Replaces the form's rules and its e-mail flag in one transaction.
void LagreFormularRegler(int foId, const TFormularRegler& regler);

} // namespace ostrel::documents
