// The order window: one record window for sales orders, offers and invoices (table Ordre),
// loaded in windows of orders around the key. The header holds the customer, owner,
// warehouses, terms, price category with currency, VAT and freight; the lines sit in the grid
// below and the totals in the bottom panel. The rules of the record are in tordreformrules.h,
// those of the header in tordreheaderrules.h and the status bits in ordrestatus.h; this class
// reads the record into them and acts on their answers.
//
// A change of customer, price category or VAT switch is kept with the order's edit: the lines
// are re-priced and given their VAT in the same transaction as the order's save, so cancelling
// the edit leaves header and lines as they were.
//
// While an order is edited it is locked in the database: another user's edit, effectuation
// or delete of it is refused with a message naming who edits it. The lock goes at the save,
// the cancel or the close (and with the session, should the program die).
#pragma once

#include "core/currency.h"
#include "core/datasetdecl.h"
#include "core/ui/genericmdiform.h"

#include <QHash>
#include <QString>
#include <memory>
#include <optional>

namespace Ui {
class TOrdreForm;
}
class QAction;
class QCheckBox;
class QLabel;
class QTimer;
class QMenu;
class QMenuBar;
class TField;
class TGridView;
class TScopedTransaction;
namespace ostrel::orders {
class TOrdreLaas;
class TOrdrelinjeRegler;
}

class TOrdreForm : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TOrdreForm();
    ~TOrdreForm() override;

    std::unique_ptr<Ui::TOrdreForm> ui;
    TDataSet* Ordre;
    TDataSet* Ordrelinje;
    TDataSet* Kunde;
    TDataSet* FraKunde;
    TDataSet* Total;
    TDataSet* TotalValuta;
    TDataSet* qryStatusFortolling;
    TDataSet* qryKampanje;
    TDataSet* qryDimensjoner;
    TDataSet* qryRekvisisjon;
    TDataSet* qrySalgskanal;
    // The delivery details of the order (Halvmark installations; opened only there).
    TDataSet* OrdreLevering;
    // The stock panel of the current line beside the line grid.
    TDataSet* VareInfo = nullptr;
    QWidget* pnlVareInfo = nullptr;
    QCheckBox* VisBildeCheckBox = nullptr;
    // Reads the stock of the current line's article, or of the article given.
    void LesVareInfo(const QString& vaId = {});

    // Window state.
    bool CanEditAfterInvoiced = false;
    int KundeType = -1;          // Ku_Type of the current customer (0: a department)
    TCurrency Vu_Forhold = 1;    // units per rate of the order currency
    int Last_Or_Id = -1;         // number given to the order inserted last
    TDataSetState LastOrdreEditState = TDataSetState::dsBrowse;
    int PrevOrdretype = 0;
    std::optional<int> PrevOr_Til_Ik_Ku_Id;
    std::optional<int> PrevOr_Fra_Ik_Ku_Id;
    int prevOrId = -1;
    bool LinesNeedRefresh = false;
    bool bVareInfoEnabled = true;
    bool fBookingIsInstalled = false;
    bool PakkeAntallInstallasjon = false; // company name contains "Fennik" or "Tolvmar"
    // The line that was current last, and its quantities when it became current.
    std::optional<QVariant> PrevOL_ID;
    QString PrevOL_Va_ID;
    QVariant Last_Ol_Bestilt, Last_Ol_Levert;

    // Commands.
    QMenuBar* dxbmOrdre;
    QMenu* Ordre1;                 // "Ordre"
    QAction* StatusEndringmnuItem; // order <-> offer
    QAction* actiEffektuer;        // Ctrl+E; the effectuation itself is the line side's
    QAction* actiFocusOr_Porto;    // Ctrl+R
    QAction* actiSkjulOrdredetaljer; // F7
    QAction* dxBtnVisOrdrelinjeFooter;
    QAction* pmiVisKundeListe;
    // Kept per user for the line tools that read them.
    QAction* dxBtnReklamasjonVedRetur;
    QAction* dxBtnUthevTomReolVare;
    QAction* mmiVisInfo;
    QAction* actiMatrise;
    QAction* pmiMiljoGebyrEgenKolonne;
    // The line commands of the toolbar: "Ny", "Slett", "Første", "Siste".
    QAction* actiNew;
    QAction* actiDelete;
    QAction* actiFirst;
    QAction* actiLast;
    QAction* miApneKunde;          // "Åpne kunde"
    QMenu* pmKunde;
    // The line grid's menu with the line commands (ordrelinjer.h).
    QMenu* pmOrdrelinje;
    QAction* OppdaterPriser;               // "Oppdater priser"
    QAction* pmiKopierRabattTilAlleLinjer; // "Kopier rabatt til alle linjer"
    QAction* actiOppgiPrisValuta;          // "Oppgi pris i valuta"
    QAction* dxBtnSettLevertLikBestilt;    // "Sett levert lik bestilt antall"
    QAction* dxWarningOnNegBeholdning;     // "Vis advarsel når varen ikke er på lager"
    QAction* pmiTilpassKolonner;           // "Tilpass kolonner...", administrators only
    QAction* pmiGrupperSesong;             // "Gruppèr linjene på sesong"
    std::unique_ptr<ostrel::orders::TOrdrelinjeRegler> Linjeregler;
    // Effectuates the order, or takes the effectuation back while the caption is "Opphev".
    void actiEffektuerExecute();
    QMenu* pmKreditReferanse;      // built when it opens
    void ByggKreditReferanseMeny();

    void FormCreate() override;
    void CheckRecord(TFaultCollector& faults) override;
    // The simple layout leaves out the EDI status command and the package and pallet counts.
    void OnSimpleForm() override;
    // In Halvmark installations a pending edit of the order is saved before the window closes.
    bool FormCloseQuery() override;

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
    // Shows the order with that number (a window of its own class through the context).
    void OrderSearch(int orId);
    // The VAT check before effectuation: asks when the order's VAT differs from what the
    // customer should pay and puts the answer into the order. False: the user aborted.
    bool SjekkMvaFoerEffektuering();
    // The offer toggle of the "Ordre" menu.
    void EndreStatus();

protected:
    void FormShow() override;
    void FormClose() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QVariant Val(const char* field) const;
    std::optional<int> IntOf(const char* field) const;
    void Set(const char* field, const QVariant& value);
    void OrdreIntoEdit();
    bool Inserting() const;
    bool Editing() const;

    // Record rules.
    void OrdreNewRecord();
    void OrdreBeforePost();
    void OrdreAfterPost();
    void OrdreBeforeEdit();
    void OrdreBeforeCancel();
    void OrdreAfterCancel();
    void OrdreBeforeDelete();
    void OrdreAfterScroll();
    void OrdreAfterRefresh();
    void OrdreDSDataChange();
    void ReadTotals();
    // The delivery details (Halvmark installations).
    void HalvmarkOppsett();
    void OrdreLeveringBeforeInsert();
    void OrdreLeveringNewRecord();
    void OrdreLeveringBeforePost();
    void LesOrdreLevering(const QVariant& orId);
    void FraktEtterLinje();
    void ByggVareInfo();
    void OrdrelinjeDSDataChange();
    void OrdreOr_Fra_Ik_Ku_IDChange();
    QList<QLabel*> FVareInfoTall;
    QTimer* FVareInfoTimer = nullptr;
    void ShowTotals();
    void LesVuForhold();
    struct TPriskategori {
        QString Navn, VuId;
    };
    struct TValuta {
        TCurrency Kurs, Forhold;
    };
    void LesOppslag();
    TPriskategori Priskategori() const; // of the order
    std::optional<TValuta> Valuta(const QString& vuId) const;
    QHash<int, TPriskategori> FPriskategorier;
    QHash<QString, TValuta> FValutaer;
    void ShowHeaderTexts();
    const TField* KundeIDragning(const TGridView* kilde) const;
    void SettKommisjonKolonner();
    void GrupperPaaSesong(bool on);

    // Header rules.
    void OrdreOr_Ku_IDChange();
    void OrdreOr_Eier_Ik_Ku_IDChange();
    void FraKundeNrDBEditExit();
    void OrdreOr_Le_IdChange();
    void OrdreOr_Pi_IDChange();
    void OrdreOr_Vu_IDChange();
    void OrdreOr_MvaBeregnesChange();
    void OrdreOr_Lb_IDChange();
    void dbchOverstyrPortoPropertiesChange();
    void actiFocusOr_PortoExecute();
    void SettBetingelser();
    void SettValutaKolonner();
    void SettAutostoreKolonner();
    void LesKunde(const QVariant& kuId);
    void KundeNrEntered();
    void EierNrEntered();
    void cxpcGenericTopChange();
    QList<QAction*> Vindusinnstillinger() const;
    void LesVindusinnstillinger();
    void SkrivVindusinnstillinger();
    void ViserKundeliste(bool on);
    void LinjeKommandoer();

    // The line work kept for the order's save.
    void LinjeOppdateringerVedLagring();
    void AvsluttLagring();
    std::unique_ptr<TScopedTransaction> FSaveTx;
    // The order is locked in the database while it is edited here.
    std::unique_ptr<ostrel::orders::TOrdreLaas> FLaas;
    void FrigiLaas();
    bool FPrisKategoriEndret = false;
    bool FRabattFraKunde = false;
    std::optional<bool> FMvaBytte; // switched on or off during this edit
    bool FSetter = false;          // a rule is setting fields: field rules stay quiet
    bool FVuIdSetter = false;
    int FDagerKreditt = 0;
    QString FHovedVuId;
};
