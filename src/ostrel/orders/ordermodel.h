// The order record without its window: the order's datasets with their field rules and
// events, the state of an edit, the save chain with the line work kept for the order's save,
// the lock of an order being edited, effectuation, the order <-> offer switch, and the line
// rules wired to its own line dataset. Rules that need the user ask through the core message
// service; what only a window can show (a dialog of its own, a page, a focus) it asks of the
// hooks the window lends, or tells by its signals.
//
// A change of customer, price category or VAT switch is kept with the order's edit: the lines
// are re-priced and given their VAT in the same transaction as the order's save, so cancelling
// the edit leaves header and lines as they were.
//
// While an order is edited it is locked in the database: another user's edit, effectuation
// or delete of it is refused with a message naming who edits it. The lock goes at the save,
// the cancel or the close (and with the session, should the program die).
#pragma once

#include "orderdelivery.h"
#include "orderfacts.h"
#include "orderlinework.h"
#include "orderstatuscommands.h"
#include "ordertotals.h"
#include "ordrelinjer.h"
#include "tordreformrules.h"
#include "tordreheaderrules.h"

#include "core/currency.h"
#include "core/recordmodel.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class TScopedTransaction;

namespace ostrel::orders {

class TOrdreLaas;

// What the window lends the model: its own dialogs and pages.
struct TOrderModelHooks {
    std::function<bool()> WarnOnNegativeStock; // "Vis advarsel når varen ikke er på lager"
    // "Varen kan ikke leveres fra valgt lager"
    std::function<TAnnetLager(int fromWarehouse, const QString& vaId, TCurrency quantity)> ChooseOtherWarehouse;
    // "Varer som kan leveres": 1 nothing to list, 2 change the order first, 3 effectuate as it is.
    std::function<int(int orId)> DeliverableArticles;
    std::function<void()> ShowPackedBy; // the page with the packer field, focused
    // The article search for the current line's article cell, from a typed text.
    std::function<void(const QString& text)> SearchArticle;
};

class TOrderModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TOrderModel(QObject* parent = nullptr);
    ~TOrderModel() override;

    TDataSet* const Ordre;
    TDataSet* const Ordrelinje;
    TDataSet* const Kunde;
    TDataSet* const FraKunde;
    TDataSet* const Total;
    TDataSet* const TotalValuta;
    TDataSet* const qryStatusFortolling;
    TDataSet* const qryDimensjoner;
    // The delivery details of the order (Halvmark installations; opened only there).
    TDataSet* const OrdreLevering;
    // The stock of one article for the order's warehouses.
    TDataSet* const VareInfo;

    // Reads the settings and the price categories and currencies, and wires the line rules;
    // once, before the order is opened.
    void Prepare(const TOrderModelHooks& hooks);
    TOrdrelinjeRegler* LineRules() const { return FLineRules.get(); }

    // The order's value of a field; nothing without a current or new record.
    QVariant Value(const char* field) const;
    std::optional<int> IntValue(const char* field) const;
    bool Inserting() const;
    bool Editing() const;
    bool HasOrder() const; // a saved order is current
    // Puts a saved order into edit.
    void IntoEdit();

    // The order's status text (Or_Statustekst).
    QString Statustekst() const;
    // True when the order may no longer be changed (effectuated, or journal printed when
    // invoiced orders may be changed).
    bool OrdreLaast() const;
    // Refuses with its information box and aborts when the order is locked; the line dataset
    // runs it before a line is inserted, changed or deleted.
    void EnsureOrdreEdit();
    // The order's to-warehouse is the automated warehouse.
    bool EwcsReplenishMode() const;
    // The order's from-warehouse is the automated warehouse: the order is kept by it.
    bool AutostoreOrder() const;
    // The pack-quantity installation (company name with "Fennik" or "Tolvmar"), read once.
    bool PackQuantities() const { return FPackQuantities; }
    // The booking module is installed (read once, by Prepare).
    bool BookingInstalled() const { return FBookingInstalled; }
    bool CustomerBlocked() const;
    QString PriceCategoryName() const;

    // The faults that stop the save of the order; what the save completes it completes
    // before the order is written.
    TFaultList Check() const override;

    // The number fields of the header, as typed; false when the order keeps its value.
    bool EnterCustomerNumber(const QString& text);
    bool EnterOwnerNumber(const QString& text);
    bool EnterFromWarehouseNumber(const QString& text); // a department number of two characters
    // Offers to enter the freight by hand; false when there is no order to enter it on.
    bool OfferPortoOverride();
    void ClearCampaign();

    // Effectuates the order, or takes the effectuation back when it is effectuated; the order
    // and its lines are read again either way.
    void Effectuate();
    // The VAT check before effectuation: asks when the order's VAT differs from what the
    // customer should pay and puts the answer into the order. False: the user aborted.
    bool CheckVatBeforeEffectuation();
    // The offer toggle of the "Ordre" menu.
    void SwitchOrderOffer();

    // The order shown is another than the one shown last: reads what follows the order and
    // says true. Reset by a save and a cancel.
    bool TakeShownOrder(int orId);
    // The line grid's columns for the current order: currency, automated warehouse, commission.
    void ShowCurrencyColumns(bool priceShown);
    void ShowAutostoreColumns();
    bool ShowCommissionColumns(); // true when one changed

    // The sum of the totals' column; 0 when there are none. InCurrency: at the order's rate.
    TCurrency Sum(const QString& column) const;
    TCurrency SumInCurrency(const QString& column) const;
    void ReadDimensions();
    // The stock of that article; closed for none.
    void ReadArticleStock(const QString& vaId);
    // The delivery details follow the order (Halvmark installations).
    void AttachDelivery();
    // The orders that credit or are credited by this one, with their text.
    QList<std::pair<int, QString>> CreditReferences() const;
    // Installations that keep delivery details with their orders and save a pending edit when
    // the window closes.
    bool HalvmarkInstallation() const;
    void ReleaseLock();
    // However an edit ends (also when the dataset is closed under it), the lock goes with it;
    // a save gives it back once its transaction is committed.
    void EditEnded();

    // What the window's parts save with the order, in its transaction, after its row (the
    // order's own address).
    QList<std::function<void(int orId)>> SaveWithOrder;

    // The state of the order shown, as the window and the rules read it.
    int KundeType = -1;       // Ku_Type of the current customer (0: a department)
    TCurrency Vu_Forhold = 1; // units per rate of the order currency
    int Last_Or_Id = -1;      // number given to the order inserted last
    bool LinesNeedRefresh = false;
    // Lines are being dropped into the grid: a saved line neither posts the order nor
    // reads the totals; the drop does both once at the end.
    bool bOrdrelinjeIsDragDropping = false;
    // The totals read again and shown.
    void RefreshTotals();

Q_SIGNALS:
    void newOrder();                        // a new order is being registered
    void portoOverrideChanged(bool on);     // Or_OverstyrPorto switched
    void fromWarehouseChanged();            // the stock shown follows the warehouse
    void lineSaved();                       // the weights shown follow the lines
    void totalsChanged();
    void currencyChanged();                 // the currency columns follow
    void savedNewOrder(int orId);           // the window shows the new order
    void editCancelled();
    void scrolled();                        // another order is current

private:
    void Set(const char* field, const QVariant& value);
    // The text typed into a number field of the header is not the order's value.
    bool Retyped(const QString& text, const char* field) const;
    void SetQuietly(const char* field, const QVariant& value);
    // The columns of the line grid that rule shows for the current order; true when one changed.
    bool ShowLineColumns(TLineColumns which, bool priceShown = false);
    // A rule's values into the order, in their order.
    void Write(const TFieldValues& values);

    // Record rules.
    void OrdreNewRecord();
    void OrdreBeforePost();
    void OrdreAfterPost();
    void OrdreBeforeEdit();
    void OrdreBeforeCancel();
    void OrdreAfterCancel();
    void OrdreBeforeDelete();
    void OrdreAfterRefresh();
    void OrdrelinjeAfterOpen();
    void CompleteBeforeSave();
    // The lines of a saved order follow its header at the save.
    void LinjeOppdateringerVedLagring();
    void FraktEtterLinje();

    // Header rules.
    void ReadCustomer(const QVariant& kuId);
    void OrdreOr_Ku_IDChange();
    void OrdreOr_Eier_Ik_Ku_IDChange();
    void OrdreOr_Le_IdChange();
    void OrdreOr_Pi_IDChange();
    void OrdreOr_Vu_IDChange();
    void OrdreOr_MvaBeregnesChange();
    void OrdreOr_Lb_IDChange();
    void OrdreOr_OverstyrPortoChange();
    void OrdreOr_Fra_Ik_Ku_IDChange();
    void SetTerms();
    void ReadCurrencyRatio();

    std::unique_ptr<TOrdrelinjeRegler> FLineRules;
    TOrderModelHooks FHooks;
    TOrderFacts FFacts;
    TOrderTotals FTotals;
    TOrderDelivery FDelivery;
    TOrderStatusCommands FStatusCommands;
    bool FCanEditAfterInvoiced = false;
    bool FBookingInstalled = false;
    bool FPackQuantities = false; // company name contains "Fennik" or "Tolvmar"
    QString FHovedVuId;
    TDataSetState FStateSaved = TDataSetState::dsBrowse;
    int FOrderTypeBefore = 0;
    std::optional<int> FToWarehouseBefore;
    std::optional<int> FFromWarehouseBefore;
    int FShownOrId = -1;
    // The line work of this edit goes with the order's row, in one transaction.
    std::unique_ptr<TScopedTransaction> FSaveTx;
    // The order is locked in the database while it is edited here.
    std::unique_ptr<TOrdreLaas> FLaas;
    TOrderLineWork FLineWork; // kept for the order's save
    bool FSetter = false;          // a rule is setting fields: field rules stay quiet
    bool FVuIdSetter = false;
    int FDagerKreditt = 0;
};

} // namespace ostrel::orders
