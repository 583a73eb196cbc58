// The customer card's tabs beyond the customer's own fields: the business-partner window's lower
// page control with its contact persons, ledger, correspondence and statistics, to which the
// card adds "Ordrer" (third), "Grupper", "Internett", "Diverse", "Regler", "Relasjoner", "Adresser",
// "Rekvisisjon", "Rabatt", "POS salg" (till receipts), "Kundeavtale" and
// "Kundedokument", "Butikkdata" (a department's store staff); and the upper tabs "Alias" and
// "Lokasjon" (the map position), with the electronic documents on "Øvrige". Both
// page controls stand on record-page hosts (core/ui/recordpagehost.h): each tab's frame is made
// the first time the tab is shown and lives as long as the card; it is bound to the current
// customer whenever its tab is shown and whenever the customer changes while it is shown. The
// record commands above the lower tabs act on the rows of the tab shown.
#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

class QCheckBox;
class QTabWidget;
class TDataSet;
class TDetailNavigator;
class TGrid;
class TGridView;
class TfraAddresse;
class TfraKundeAliasFrame;
class TfraRekvisisjon;
class TfraKundeavtaleKunde;
class TfraPosOrdreOversikt;
class TfraButikkdata;
class TfraKundeGeoLokasjonFrame;
class TfraKundeEDokument;
class TfraKundeOrdre;
class TfraKundeRelasjon;
class TfraKundeStatistikk;
class TfraKundeRabatt;
class TfraKundeVare;
class TfrmDocumentInfo;
class TfrmGenericMDIForm;
class TGenericBusinessForm;
class TRecordPageHost;

class TKundeKortFaner : public QWidget {
    Q_OBJECT
public:
    // Placed under the card's upper page control top, taking over the card's lower page
    // control; follows the card's customer dataset.
    TKundeKortFaner(TGenericBusinessForm* card, QTabWidget* top, TDataSet* kunde);

    QTabWidget* PageControl1;
    TRecordPageHost* Pages;    // of PageControl1
    TRecordPageHost* TopPages; // of the card's upper page control
    TDetailNavigator* Navigator;
    QWidget* tsReskontro;
    QWidget* pnlReskontroTop;
    QWidget* pnlReskontroClient;
    QWidget* tsStatistikk;
    QWidget* tsOrdrer;
    QWidget* tsGrupper;
    QWidget* tsInternett;
    QWidget* tsRegler;
    QWidget* tsRabatt; // the customer's discounts on single articles
    QWidget* tsRelasjoner;
    QWidget* tsKontakt;       // the contact persons of the business-partner window
    QWidget* tsDiverse;       // the notes, moved here from the card's upper tabs
    QWidget* tsKundedokument; // the document archive of the customer
    QWidget* tsAlias; // on the upper page control
    QWidget* tsOvrige; // the card's, where the electronic documents go
    TfraKundeEDokument* fraEDokument = nullptr;

    TDataSet* KundeKundegruppe;
    TDataSet* qryInternetKunde;
    TDataSet* qryKundegruppeListe;
    TDataSet* qryNettbutikkListe; // the departments with a web shop to choose from
    // Made on their tab's first visit.
    TGridView* viewGrupper = nullptr;
    TGridView* viewInternett = nullptr;

    // Made on first use.
    TfraKundeOrdre* fraOrdre = nullptr;
    TfraKundeRelasjon* fraRelasjon = nullptr;
    TfraKundeAliasFrame* fraAlias = nullptr;
    TfraKundeStatistikk* fraStatistikk = nullptr;
    TfraKundeVare* fraKundeVare = nullptr;
    TfraKundeRabatt* fraKundeRabatt = nullptr;
    TfraAddresse* fraAdresse = nullptr;
    TfraRekvisisjon* fraRekvisisjon = nullptr;
    TfraPosOrdreOversikt* fraPosOrdre = nullptr;      // "POS salg"
    TfraKundeavtaleKunde* fraKundeavtale = nullptr;   // "Kundeavtale"
    TfraButikkdata* fraButikkdata = nullptr;          // "Butikkdata", a department's store staff
    TfraKundeGeoLokasjonFrame* fraLokasjon = nullptr; // "Lokasjon" on the upper page control
    QPointer<TfrmGenericMDIForm> frmReskontro;
    TfrmDocumentInfo* frmKundedokument = nullptr;

    // The ledger window's class; its tab shows only while the class is registered.
    static const char* const kReskontroClass;

    void PageControl1Change();
    void pcTopChange();
    // Called after a tab was shown and bound to the customer.
    std::function<void()> OnPageShown;
    // Makes the card's own fields of "Øvrige" on the page's first showing, before its documents.
    std::function<void(QWidget* page)> BuildOvrige;
    // Tabs shown for the customer's type and the card's layout (the simple layout leaves
    // out the rules and the relations).
    void ApplyTypeVisibility();
    bool SimpleLayout = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int KuId() const;
    int CustomerType() const;
    void BuildGrupper(QWidget* page);
    void BuildInternett(QWidget* page);
    void CustomerMoved();
    // The ledger for the customer: its rows expanded when the tab is shown, collapsed when
    // the customer changes while it is shown.
    void ShowReskontro(bool firstTime, bool expand);
    void PostPendingDetails();
    // The mail-merge line of the customer: name, address, postcode and place, tab-separated.
    void AddressLines(QStringList& lines) const;

    TGenericBusinessForm* FCard;
    QTabWidget* FTop;
    TDataSet* FKunde;
    int FBoundKu_Id = -1;
    bool FCustomerMoving = false; // the tab shown is bound again to another customer
};
