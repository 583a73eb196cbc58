// The customer card's tabs beyond the customer's own fields: the lower page control
// ("Ordrer", "Reskontro", "Statistikk", "Grupper", "Internett", "Regler", "Relasjoner") and the
// upper tab "Alias" with the electronic documents on "Øvrige". Each tab's frame is made the first time the tab is shown and lives as long
// as the card; it is bound to the current customer whenever its tab is shown and whenever the
// customer changes while it is shown. The record commands above the lower tabs act on the
// rows of the tab shown.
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
class TfraKundeAliasFrame;
class TfraKundeEDokument;
class TfraKundeOrdre;
class TfraKundeRelasjon;
class TfraKundeStatistikk;
class TfraKundeVare;
class TfrmGenericMDIForm;

class TKundeKortFaner : public QWidget {
    Q_OBJECT
public:
    // Placed under the card's upper page control top; follows the card's customer dataset.
    TKundeKortFaner(QWidget* card, QTabWidget* top, TDataSet* kunde);

    QTabWidget* PageControl1;
    TDetailNavigator* Navigator;
    QWidget* tsReskontro;
    QWidget* pnlReskontroTop;
    QWidget* pnlReskontroClient;
    QWidget* tsStatistikk;
    QWidget* tsOrdrer;
    QWidget* tsGrupper;
    QWidget* tsInternett;
    QWidget* tsRegler;
    QWidget* tsRelasjoner;
    QWidget* tsAlias; // on the upper page control
    QWidget* tsOvrige; // the card's, where the electronic documents go
    TfraKundeEDokument* fraEDokument = nullptr;

    TDataSet* KundeKundegruppe;
    TDataSet* qryInternetKunde;
    TDataSet* qryKundegruppeListe;
    TDataSet* qryNettbutikkListe; // the departments with a web shop to choose from
    TGridView* viewGrupper;
    TGridView* viewInternett;

    // Made on first use.
    TfraKundeOrdre* fraOrdre = nullptr;
    TfraKundeRelasjon* fraRelasjon = nullptr;
    TfraKundeAliasFrame* fraAlias = nullptr;
    TfraKundeStatistikk* fraStatistikk = nullptr;
    TfraKundeVare* fraKundeVare = nullptr;
    QPointer<TfrmGenericMDIForm> frmReskontro;

    // The ledger window's class; its tab shows only while the class is registered.
    static const char* const kReskontroClass;

    void PageControl1Change();
    void pcTopChange();
    // Called after a tab was shown and bound to the customer.
    std::function<void()> OnPageShown;
    // Tabs shown for the customer's type.
    void ApplyTypeVisibility();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int KuId() const;
    void CustomerMoved();
    void ShowReskontro(bool firstTime);
    void ShowStatistikk();
    void PostPendingDetails();

    QTabWidget* FTop;
    TDataSet* FKunde;
    int FBoundKu_Id = -1;
};
