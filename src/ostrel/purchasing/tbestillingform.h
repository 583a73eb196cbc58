// "Bestillinger og varemottak": the record window of purchase orders. The header with its
// defaults and cascades, the save, cancel and delete of an order, its totals and the simple
// mode are the record model's (bestillingmodel.h, rules in tbestillingformrules.h); the window
// shows them, keeps the lines grid on the page "Bestilling" and the pages beside it (the goods
// receipt, the letter text, the documents and the price labels), and runs the dialogs of the
// order made by class name (print, copy, collective orders, line split, line history, outside
// numbers) on itself, through IPurchaseOrderHost.
#pragma once

#include "core/ui/genericmdiform.h"
#include "core/ui/purchaseorderinterfaces.h"

#include <memory>

namespace Ui {
class TBestillingForm;
}
namespace ostrel::purchasing {
class TBestillingKommandoer;
class TBestillingMerInfo;
class TBestillingModel;
class TBestillingVerktoy;
}
class QAction;
class QMenu;
class TRecordPageHost;

class TBestillingForm : public TfrmGenericMDIForm, public IPurchaseOrderHost {
    Q_OBJECT
public:
    TBestillingForm();
    ~TBestillingForm() override;

    std::unique_ptr<Ui::TBestillingForm> ui;
    ostrel::purchasing::TBestillingModel* const model;
    TRecordPageHost* BottomPages;
    ostrel::purchasing::TBestillingMerInfo* MerInfo; // the pages of "Mer informasjon" and the change log
    QMenu* mnuBestilling;      // "Bestilling"
    QMenu* mnuLinjer;          // the lines grid's menu
    QAction* miLagSamlebestilling;
    QAction* miVaremottakskontroll; // "Varemottakskontroll skjema"
    QAction* miSplittLinje;
    QAction* miSePaaVare;      // "Se på vare"
    QAction* miSePaaProdusent; // "Se på produsent"
    QAction* miSettIBestilling;
    QAction* miLevertLikBestilt; // shown in the simple mode only
    ostrel::purchasing::TBestillingKommandoer* Kommandoer; // the commands on all lines
    QAction* miGaaTilVare;     // "Gå til bestillingslinje med varenummer..."
    ostrel::purchasing::TBestillingVerktoy* Verktoy; // labels, price labels, statistics, shelf location

    void FormCreate() override;
    void OnSimpleForm() override;
    void Print() override;
    bool CanPrint() const override;
    void LagKopiAvPost() override;

    // IPurchaseOrderHost
    int Be_ID() const override;
    int CurrentBl_ID() const override;
    TDataSet* BestillingslinjeDataSet() const override;
    QString LeverandorEPost() const override;
    void ReloadPurchaseOrder() override;
    bool ShowPurchaseOrder(int beId) override;

    // The classes the window runs by name; each command shows only while its class is registered.
    static const char* const kRapportClass;
    static const char* const kKopierClass;
    static const char* const kSamlebestillingClass;
    static const char* const kSplittLinjeClass;
    static const char* const kEndringerClass;
    static const char* const kAliasClass;
    static const char* const kMottakClass;
    static const char* const kKontrollskjemaClass;
    static const char* const kVareClass;
    static const char* const kLeverandorClass;

private:
    void RunTool(const char* className);
    void UpdateCommands();
    void ShowOrder();
    void ShowTotals();
    IPurchaseReceiptFrame* Receipts() const;
    bool FUtenRabatt = false;
};
