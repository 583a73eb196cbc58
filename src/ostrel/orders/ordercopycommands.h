// The order window's copy commands: the record copy ("Kopier ordre") and "Kopier ordre til
// andre avdelinger...". The window lends itself; the rules and the copies are ordercopy.h's.
#pragma once

#include <QObject>

class QAction;
class QMenu;
class TfrmGenericMDIForm;

namespace ostrel::orders {

class TOrderModel;

class TOrderCopyCommands : public QObject {
    Q_OBJECT
public:
    TOrderCopyCommands(TfrmGenericMDIForm* form, TOrderModel* model, QMenu* menu);

    QAction* dxBtnKopierOrdre; // "Kopier ordre til andre avdelinger..."

    // The window's copy of the shown order.
    void LagKopiAvPost();
    void KopierTilAvdelinger();

private:
    TfrmGenericMDIForm* FForm;
    TOrderModel* FModel;
};

} // namespace ostrel::orders
