// The customer card: one record window for the three customer types (departments of the
// company, firms, internet customers) of table Kunde. New customers get the defaults of the
// employee, firms and internet customers their number from their counter; the save rules are
// in tkundeformrules.h. Deleting asks twice; the database removes what belongs to the
// customer. Beside the customer row the card keeps the firm's row (credit limit, head office),
// a department's opening hours and market exclusions, the internet customer's row, the owning
// department, the map address, and fills a customer from a hit of the telephone directory.
// With the special setting on, a department's card is read-only for all but administrators.
// The card is a business-partner window: its lower tabs start with the customer's contact
// persons. The simple layout leaves out the owner, the rules and the relations.
#pragma once

#include "core/datasetdecl.h"
#include "core/ui/genericbusinessform.h"
#include "core/ui/partinterfaces.h"

#include <QDateTime>
#include <memory>

namespace Ui {
class TKundeForm;
}
class QAction;
class QToolButton;
class TField;
class TKundeKortFaner;

class TKundeForm : public TGenericBusinessForm, public IOwnDepartmentsList {
    Q_OBJECT
public:
    TKundeForm();
    ~TKundeForm() override;

    std::unique_ptr<Ui::TKundeForm> ui;
    TDataSet* Kunde;
    TKundeKortFaner* Faner; // the tabs of what belongs to the customer (tkundekortfaner.h)
    TDataSet* Firmakunde;
    TDataSet* Postordrekunde;
    TDataSet* qryGeografi;

    int Prev_Ku_Id = -1;
    int LastInsertKu_Id = -1;
    QString Last_La_Id_Modified; // country of the next new customer
    bool LastPostWasInsert = false;

    void FormCreate() override;
    void CheckRecord(TFaultCollector& faults) override;
    void OnSimpleForm() override;
    // "Skriv ut": the customer report dialog, once its class is registered.
    void Print() override;
    bool CanPrint() const override;
    static const char* const kKundeRapportClass;
    // "Lag samleordre...": the collective-order window, once its class is registered.
    static const char* const kSamleordreClass;

    // The company's own departments as the card's list ("Butikker"), the first one shown.
    void LagEgneAvdelingerListe();
    void ListOwnDepartments() override { LagEgneAvdelingerListe(); }
    QToolButton* btnFunksjoner; // "Funksjoner": "Statistikk", "Lag samleordre..."
    QAction* miLagSamleordre;

    // Whether the card is read-only because the customer is kept from outside (tkundeformrules.h).
    bool ReadOnlyCard() const { return FReadOnlyCard; }

    QAction* miFakturaadresse;
    QAction* miLeveringsadresse;
    // The invoice address (address lines, country, postcode) or the three delivery lines.
    void ShowAddress(bool delivery);

protected:
    void FormShow() override;
    // Whatever is dragged over the card is taken; its grids decide what a drop does.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void KundeDataChange();
    void KundeNewRecord();
    void KundeBeforePost();
    void KundeAfterPost();
    void KundeBeforeDelete();
    void ApplyRemoteUpdates();
    void FieldChanged(TField* field);
    // The place-name list holds the postcodes of the customer's country and stands on the
    // customer's postcode (no name when the country has no such postcode); reread after a
    // postcode was made.
    void ShowPoststed(bool reread = false);
    void PoststedChosen(int index);
    void NyttPoststed();
    QString PoststedNavn() const;
    QVariant StandardValue(const char* field) const;

    // Detail rows and relations.
    void KundeAfterCancel();
    void CustomerIntoEdit();
    TDataSetDecl CustomerDetail(const char* name, const char* table, const char* key, TDataSet::Event newRow);
    void ShowTypeDetails(int type, bool inserting);
    void ShowInsertHidden(bool hidden);
    void LoadRelations(int kuId);
    void SaveRelations(int kuId);
    void PostDetails();
    void PostordreBeforePost(TDataSet& d);
    void OpenMap();
    void Kredittvurdering();
    // A department's opening hours and market exclusions ("Intern kunde:").
    void Aapningstider();
    void Markeder();
    // Directory lookup from the name, phone or fax edit.
    void Katalogsok(bool byName, const QString& text);
    bool FLoadingRelations = false;
    bool FOwnerChanged = false;
    bool FHeadOfficeChanged = false;
    bool FReadOnlyCard = false;
    QString FPoststedLand; // the country the place-name list holds
    bool FPoststedLoaded = false;
};
