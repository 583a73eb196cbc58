// A department's rows beside its customer row, without widgets: the department row
// (Internkunde) with its warehouse, tills, status periods, logos, merchant numbers per payment
// intermediary, BAX numbers and accounting links. Edits of the department ride on the
// customer's edit: changing the row puts the customer into edit, and the customer card checks,
// saves and cancels these rows with the customer (IDepartmentRows). The department frame
// (tfrainternkunde.h) shows it; tests drive it alone.
#pragma once

#include "customermodel.h"
#include "tfrainternkunderules.h"

#include "core/datasetdecl.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>

class TDataSet;

class TInternkundeModel : public QObject, public IDepartmentRows {
    Q_OBJECT
public:
    explicit TInternkundeModel(QObject* parent = nullptr);
    // The customer dataset of the card (the master), put into edit by changes of the rows.
    void SetKunde(TDataSet* kunde) { FKunde = kunde; }
    ~TInternkundeModel() override;

    TDataSet* const tblInternkunde;
    TDataSet* const qryKasse;
    TDataSet* const qryStatus;
    TDataSet* const qryLogo1; // small
    TDataSet* const qryLogo2; // large
    TDataSet* const qryBetalingsformidler;
    TDataSet* const qryBax;
    TDataSet* const qryTilRegnskap;
    TDataSet* const qryRegnskapsenhet;

    // Binds the rows to the department kuId; the lists read so far follow it.
    void Execute(int kuId);
    // A list of the department (tills, statuses, logos, merchant and BAX numbers, the
    // accounting link) is read when first needed, by its page or a command, and from then on
    // follows the department row; a department's card shown on its first page reads none of
    // them. True when the list was read now.
    bool Need(TDataSet* list);
    int KuId() const { return FKuId; }
    bool Loading() const { return FLoading; }
    bool HasDepartment() const;
    // A page of the frame is shown: the lists it shows are read when first needed, else read
    // again (an edit in progress stays); followed: they have just followed the department
    // (a new Execute), so only what was not read yet is read. The tills' page reads the till
    // types.
    void PageShown(const QString& page, bool followed);
    // The till types, as read when the tills' page was last shown.
    const ostrel::customers::TValg& KasseTyper() const { return FKasseTyper; }
    // The status in force today ("Ukjent" without one); empty when it cannot be read.
    QString CurrentStatus() const;

    // The warehouse department (the "INV" relation); saved with the customer.
    QVariant Warehouse() const { return FWarehouse; }
    void SetWarehouse(const QVariant& warehouse);
    // A bit of a bit-set column of the department row.
    bool Bit(const char* field, int bit) const;
    void SetBit(const char* field, int bit, bool on);
    // "Automatisk varemottak i butikk": off clears the days.
    void SetAutoVaremottak(bool on);
    // "Automatisk varemottak i butikk" is on: the days are set.
    bool AutoVaremottak() const;
    // What the accounting-system page shows for the system chosen (an insert counts).
    ostrel::customers::TRegnskapssystemVisning Regnskapssystem() const;
    // The accounting unit the department is linked to, as its page shows it: none without
    // one; Funnet when its row was read.
    struct TRegnskapsenhet {
        bool Vis = false;
        bool Funnet = false;
        QString OrgNr, Fakturamottaker, Valuta, Vakt;
    };
    TRegnskapsenhet Regnskapsenhet();
    // A department field written as a user would type it (the row into edit first).
    void SetField(const char* field, const QVariant& value);

    // --- tills -------------------------------------------------------------------------------
    bool HasTill() const;
    // The current till's number, as stored.
    QString Kassenummer() const;
    // A pending edit of the current till is saved (before its technical data opens).
    void PostTill();
    void NyKasse();
    // Asks first; true when the till was deleted.
    bool SlettKasse();
    // The till functions need an active till; raises otherwise. A pending till edit is saved.
    void CheckTillForFunctions();
    // Sets the current till's password (empty removes it); administrators only, checked by
    // the database. The password is never read back.
    void SettPassord(const QString& password);

    // --- other rows ----------------------------------------------------------------------------
    // The department's accounting-system row goes.
    void SlettRegnskapssystem();
    // A logo (1 small, 2 large) as picture bytes; empty removes the picture.
    void SetLogo(int type, const QByteArray& picture);
    QByteArray Logo(int type) const;
    // Both logos are read, for their page.
    void NeedLogos();
    // A new status row of the department.
    void NyStatus();

    // The till configuration file of the department at path.
    void LagKasseKonfFil(const QString& path) const;

    // The frame shows a page and focuses a widget (by component name) for a warning.
    std::function<void(const QString& page, const QString& widget)> ShowPage;

    // IDepartmentRows
    void BeforeCustomerPost() override;
    void AfterCustomerPost(bool inserted, int kuId) override;
    void CustomerCancelled() override;

private:
    void MasterIntoEdit();
    void DepartmentIntoEdit();
    void DepartmentBeforePost();
    void LoadWarehouse();
    TDataSet* LogoSet(int type) const;
    TDataSetDecl LogoDecl(int type);
    void ReadAgain(TDataSet* list, bool followed);

    TDataSet* FKunde = nullptr;
    int FKuId = -1;
    bool FLoading = false;
    QVariant FWarehouse;
    bool FWarehouseChanged = false;
    ostrel::customers::TValg FKasseTyper;
};
