// The order window: one record window for sales orders, offers and invoices (table Ordre),
// loaded in windows of orders around the key. The header holds the customer, owner,
// warehouses, terms, price category with currency, VAT and freight; the lines sit in the grid
// below and the totals in the bottom panel. The record, its rules, its lines and its save are
// the order model's (ordermodel.h); this class shows them and hands the user's commands to it.
#pragma once

#include "ordermodel.h"
#include "ordercustomerbox.h"
#include "orderdetailpages.h"
#include "orderdialogcommands.h"
#include "orderlinegrid.h"
#include "orderstockpanel.h"

#include "core/ui/genericmdiform.h"

#include <QVariant>
#include <memory>
#include <optional>

namespace Ui {
class TOrdreForm;
class TOrdreFormInfoKunde;
class TOrdreFormInfoInternt;
class TOrdreFormFlere;
class TOrdreFormLevering;
class TOrdreFormProsjekt;
class TOrdreFormVekt;
}
namespace ostrel::orders {
class TOrderAddressBox;
class TOrderAutostoreCommands;
class TOrderPurchaseLinks;
class TOrderLineCommands;
class TOrderLineGridTools;
class TOrderCopyCommands;
class TOrderCreditCommands;
class TOrderMailCommands;
class TOrderMessageCommands;
}
class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class TField;
class TGridView;

class TOrdreForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TOrdreForm();
    ~TOrdreForm() override;

    std::unique_ptr<Ui::TOrdreForm> ui;
    // The upper pages whose Designer forms are made on the page's first showing (nullptr before).
    std::unique_ptr<Ui::TOrdreFormInfoKunde> uiInfoKunde;
    std::unique_ptr<Ui::TOrdreFormInfoInternt> uiInfoInternt;
    std::unique_ptr<Ui::TOrdreFormLevering> uiLevering; // the delivery details
    std::unique_ptr<Ui::TOrdreFormVekt> uiVekt;         // the weights and measures
    std::unique_ptr<Ui::TOrdreFormFlere> uiFlere;       // "Flere detaljer": the delivery address and contact
    std::unique_ptr<Ui::TOrdreFormProsjekt> uiProsjekt;
    // Makes what the upper page holds, if it is one made late and not made yet.
    void MakeUpperPage(QWidget* page);
    // The order's datasets, rules and save.
    ostrel::orders::TOrderModel* const model;
    // The stock panel of the current line beside the line grid.
    ostrel::orders::TOrderStockPanel* pnlVareInfo = nullptr;
    QCheckBox* VisBildeCheckBox = nullptr;
    // Shows the stock of the current line's article, or of the article given.
    void LesVareInfo(const QString& vaId = {});

    // Commands.
    QMenuBar* dxbmOrdre;
    QMenu* Ordre1;                 // "Ordre"
    QAction* StatusEndringmnuItem; // order <-> offer
    QAction* actiEffektuer;        // Ctrl+E
    QAction* actiFocusOr_Porto;    // Ctrl+R
    QAction* actiSkjulOrdredetaljer; // F7
    QAction* dxBtnVisOrdrelinjeFooter;
    // Kept per user; the line grid's tools read them ("Vis infofelt" is only kept).
    QAction* dxBtnReklamasjonVedRetur;
    QAction* dxBtnUthevTomReolVare;
    QAction* mmiVisInfo;
    QAction* actiMatrise;
    QAction* pmiMiljoGebyrEgenKolonne;
    QAction* actiNyPostordreKunde;   // F11, while the customers' dialog is there
    // The customer box of the header, with its popup.
    ostrel::orders::TOrderCustomerBox* Customer;
    QMenu* pmKreditReferanse;      // built when it opens
    void ByggKreditReferanseMeny();
    // The line grid's commands and its stock panel.
    ostrel::orders::TOrderLineGrid* Lines;
    // The copies of the order: the record copy and the copy to departments.
    ostrel::orders::TOrderCopyCommands* Copies = nullptr;
    // Credit note, customs, trade licences, transit and commission settlement of the order.
    ostrel::orders::TOrderCreditCommands* CreditCommands = nullptr;
    void LagKopiAvPost() override;
    // The address boxes of "Flere detaljer".
    ostrel::orders::TOrderAddressBox* Addresses = nullptr;
    // The messages to the customer: the pick-up SMS.
    ostrel::orders::TOrderMessageCommands* Messages = nullptr;
    ostrel::orders::TOrderMailCommands* Mail = nullptr; // the delivery details' e-mail
    // The small dialogs' commands and the detail pages.
    ostrel::orders::TOrderDialogCommands* DialogCommands = nullptr;
    ostrel::orders::TOrderDetailPages* DetailPages = nullptr;
    // The automated warehouse, the SAP export, the order file and the tills' goods receipts.
    ostrel::orders::TOrderAutostoreCommands* Autostore = nullptr;
    // The line popup's purchases and shelves.
    ostrel::orders::TOrderPurchaseLinks* PurchaseLinks = nullptr;
    ostrel::orders::TOrderLineCommands* LineCommands = nullptr;
    // The line grid's drawing, filter, cell dialogs, drops, grouping and ways out of a line.
    ostrel::orders::TOrderLineGridTools* GridTools = nullptr;

    void FormCreate() override;
    // The model's faults; a missing user code shows its field.
    void CheckRecord(TFaultCollector& faults) override;
    // The simple layout leaves out the EDI status command and the package and pallet counts.
    void OnSimpleForm() override;
    // In Halvmark installations a pending edit of the order is saved before the window closes.
    bool FormCloseQuery() override;
    // "Skriv ut": pending edits are posted and the order print dialog opens for the order.
    void Print() override;
    bool CanPrint() const override;

protected:
    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void HalvmarkOppsett();
    void OrdreDSDataChange();
    void ShowOrder(int orId);
    void OrdreAfterScroll();
    void ShowHeaderTexts();
    void ShowTotals();
    void ShowPorto(bool overridden);
    void cxpcGenericTopChange();
    QList<QAction*> Vindusinnstillinger() const;
    void LesVindusinnstillinger();
    void SkrivVindusinnstillinger();
};
