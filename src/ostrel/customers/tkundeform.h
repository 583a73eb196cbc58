// The customer card: one record window for the three customer types (departments of the
// company, firms, internet customers) of table Kunde. New customers get the defaults of the
// employee, firms and internet customers their number from their counter; the save rules are
// in tkundeformrules.h. Deleting asks twice; the database removes what belongs to the
// customer. Beside the customer row the card keeps the firm's row (credit limit, head office),
// a department's rows (its frame, tfrainternkunde.h) and market exclusions, the internet customer's row, the owning
// department, the map address, and fills a customer from a hit of the telephone directory.
// With the special setting on, a department's card is read-only for all but administrators.
// The card is a business-partner window: its lower tabs start with the customer's contact
// persons. The simple layout leaves out the owner, the rules and the relations. The record
// itself, its rules and what is saved with it are the model's (customermodel.h).
#pragma once

#include "core/ui/genericbusinessform.h"
#include "core/ui/partinterfaces.h"

#include <memory>

namespace Ui {
class TKundeForm;
class TKundeFormOvrige;
}
class QAction;
class QToolButton;
class TCustomerModel;
class TField;
class TKundeKortFaner;
class TfraInternkunde;

class TKundeForm : public TGenericBusinessForm, public IOwnDepartmentsList {
    Q_OBJECT
public:
    TKundeForm();
    ~TKundeForm() override;

    std::unique_ptr<Ui::TKundeForm> ui;
    // The fields of "Øvrige", made on the page's first showing (nullptr before).
    std::unique_ptr<Ui::TKundeFormOvrige> uiOvrige;
    TCustomerModel* const model;
    TKundeKortFaner* Faner; // the tabs of what belongs to the customer (tkundekortfaner.h)
    TfraInternkunde* fraInternkunde; // a department's rows, in the box of departments

    void FormCreate() override;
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
    void KundeNewRecord(bool wasReadOnly);
    void KundeAfterPost(bool inserted, int kuId);
    void KundeAfterCancel();
    void ApplyRemoteUpdates();
    void FieldChanged(TField* field);
    // The place-name list holds the postcodes of the customer's country (its look-up) and
    // stands on the customer's postcode; no name when the country has no such postcode.
    void ShowPoststed();
    void PoststedChosen(int index);
    void NyttPoststed();
    void EndrePoststed();
    void ShowTypeDetails();
    void ShowInsertHidden(bool hidden);
    // The owner and the head office as the model holds them, without counting as a change.
    void ShowRelations();
    // The head offices to choose from are every firm (thousands in a large register): their
    // list is filled when the firm's box is first shown, not with every card.
    void BindHeadOffices();
    bool FHeadOfficesBound = false;
    void OpenMap();
    void Kredittvurdering();
    // A department's market exclusions ("Intern kunde:"); its opening hours are on its frame.
    void Markeder();
    // Directory lookup from the name, phone or fax edit.
    void Katalogsok(bool byName, const QString& text);
};
