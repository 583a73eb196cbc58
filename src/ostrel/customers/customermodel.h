// The customer card's record without its widgets: the customer row (Kunde) and the rows that
// belong to it (the firm's, the internet customer's and the map address), what a new customer
// starts with, the checks and questions of a save, the owner and head-office relations saved
// with the customer, and the two questions of a delete. The card (tkundeform.h) shows it and
// follows its signals; tests drive it alone.
#pragma once

#include "core/recordmodel.h"

#include <QString>
#include <QUrl>
#include <QVariant>
#include <QVariantList>

struct TEniroHit;
class TField;

// The rows a department keeps beside its customer row: checked before the customer is saved
// (a refusal aborts the save), saved after it, cancelled with it.
class IDepartmentRows {
public:
    virtual ~IDepartmentRows() = default;
    virtual void BeforeCustomerPost() = 0;
    virtual void AfterCustomerPost(bool inserted, int kuId) = 0;
    virtual void CustomerCancelled() = 0;
};

class TCustomerModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TCustomerModel(QObject* parent = nullptr);
    ~TCustomerModel() override;

    TDataSet* const Kunde;
    TDataSet* const Firmakunde;
    TDataSet* const Postordrekunde;
    TDataSet* const qryGeografi;

    // The card is opened: no customer followed yet, the next new customer in the employee's
    // country (else the main department's), and the customer rows read.
    void Open();
    // Every fault of the customer before a save, each with its field.
    TFaultList Check() const override;

    // --- what the card shows -----------------------------------------------------------------
    bool Inserting() const;
    // Whether there is a row to show (one read, or one being typed in).
    bool HasCustomer() const;
    int KuId() const;       // -1 when there is no customer
    int CustomerType() const; // -1 when there is no customer
    bool Blocked() const;
    // The place name of the customer's postcode in its country; empty when there is none.
    QString PoststedNavn() const;
    // Opens the rows of the customer's type and closes the others that are not being edited.
    void FollowType();
    // After a change of record: true when another saved customer is shown than before, whose
    // relations are then read as stored.
    bool FollowCustomer();

    // --- relations, saved with the customer --------------------------------------------------
    QVariant Owner() const { return FOwner; }
    QVariant HeadOffice() const { return FHeadOffice; }
    QString HeadOfficeName() const; // the name of the head office, a firm or not
    void SetOwner(const QVariant& owner);
    void SetHeadOffice(const QVariant& headOffice);
    // An internet customer's returns (credit notes of its orders), as shown.
    QString ReturnCount() const { return FReturnCount; }
    QString LastReturn() const { return FLastReturn; }

    // --- read-only departments ---------------------------------------------------------------
    // With the special setting on, whether the shown customer is read-only for this user; false
    // when the setting is off or no customer is shown (the card then keeps its rights).
    bool UpdateReadOnly();
    bool ReadOnlyCard() const { return FReadOnlyCard; }
    bool RemoteUpdates() const;

    // --- commands ----------------------------------------------------------------------------
    // The customer into edit, when one is shown and not being edited.
    void CustomerIntoEdit();
    // A postcode made in its dialog: the customer's country and postcode.
    void SetPlace(const QString& laId, const QString& poId);
    // A directory hit: name, address, numbers and the postcode (made for Norway when new).
    void ApplyDirectoryHit(const TEniroHit& hit);
    // The firm's credit limit; a new one is saved at once.
    double CreditLimit() const;
    void SetCreditLimit(double limit);
    // The map address as a web address; raises when it is empty or no http(s) address.
    QUrl MapUrl() const;
    // The keys of the company's own departments; raises when there are none.
    QVariantList OwnDepartments() const;
    // The department's rows, saved and cancelled with a department customer.
    void SetDepartmentRows(IDepartmentRows* rows) { FDepartmentRows = rows; }

Q_SIGNALS:
    // A new customer has its defaults; the card was read-only for the customer shown before.
    void customerInserted(bool wasReadOnly);
    // The customer was saved; a new one is to be shown again by its number.
    void customerSaved(bool inserted, int kuId);
    // The edit of the customer and its rows was cancelled.
    void customerCancelled();

private:
    TDataSetDecl CustomerDetail(const char* name, const char* table, const char* key, TDataSet::Event newRow);
    QVariant StandardValue(const char* field) const;
    QString Text(const char* field) const;
    void NewRecord();
    void BeforePost();
    void AfterPost();
    void AfterCancel();
    void BeforeDelete();
    void PostordreBeforePost(TDataSet& d);
    void LoadRelations(int kuId);
    void SaveRelations(int kuId);
    void PostDetails();

    int FPrevKuId = -1;
    int FLastKuId = -1;       // the customer last posted
    QString FNextCountry;     // the country of the next new customer: the last one typed
    bool FLastPostWasInsert = false;
    QVariant FOwner;
    QVariant FHeadOffice;
    bool FOwnerChanged = false;
    bool FHeadOfficeChanged = false;
    bool FReadOnlyCard = false;
    QString FReturnCount;
    QString FLastReturn;
    IDepartmentRows* FDepartmentRows = nullptr;
    int FLastPostType = -1;
};
