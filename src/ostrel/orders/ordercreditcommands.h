// The order window's commands that hand the order to the database's functions: a credit note
// of the invoice, customs clearance, the trade licences of the order, the transit move and the
// commission settlement. The window lends itself; the rules are ordercredit.h's.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class TfrmGenericMDIForm;

namespace ostrel::orders {

class TOrderModel;

class TOrderCreditCommands : public QObject {
    Q_OBJECT
public:
    TOrderCreditCommands(TfrmGenericMDIForm* form, TOrderModel* model, QMenu* menu);

    QAction* dxBtnLagKreditNotaAvFaktura; // "Lag kreditnota av denne faktura"
    QAction* dxBtnFortollOrdre;           // "Send til fortolling"
    QAction* dxBtnHandelslisens;          // "Handelslisenser på denne ordre"
    QAction* dxBtnTransitt;               // "Transitt", captioned by the way it moves
    QAction* actiKommisjonsordreAvregning; // "Lag kommisjonsordre avregning"
    QAction* dxMoveOrCopy;                // "Flytt eller kopier ordrelinjer til annen ordre.."

    // Enabling and captions for the order shown.
    void UpdateStates();

    void LagKreditnota();
    void FortollOrdre();
    void Handelslisenser();
    void Transitt();
    void Kommisjonsavregning();
    void FlyttEllerKopierLinjer();

private:
    // The order and its lines read again, whatever the step did.
    void LesIgjen();
    TfrmGenericMDIForm* FForm;
    TOrderModel* FModel;
};

} // namespace ostrel::orders
