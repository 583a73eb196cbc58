// The customer ledger window's record without its widgets: the ledger as of a calculation
// date per customer with its ageing, per item, per transaction, the collection notices of a
// transaction and the customer's rows in date order; the refresh with its conditions, the
// linking of a transaction to an item, the due date and owner of an item, and what "Åpne
// bilag" opens.
#pragma once

#include "core/recordmodel.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <optional>

class TReskontroModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TReskontroModel(QObject* parent = nullptr);

    TDataSet* const qryReskontroPrKunde;
    TDataSet* const qryReskontroPrKobling;
    TDataSet* const qryTransaksjon;
    TDataSet* const qryInkasso;
    TDataSet* const qryListe;
    // For printing: the current customer with postal place and country, and its owner
    // department. Opened by the print dialog only.
    TDataSet* const qryKunde;
    TDataSet* const qryEier;

    struct TBetingelser {
        QDate Dato;             // the calculation date; the whole day counts
        QString Kundenr;        // blank: every customer
        bool Internkunder = false, Firmakunder = true, Postordrekunder = true;
        bool BareApnePoster = true;
    };
    // "Oppfrisk": every level read again as of the conditions.
    void Refresh(const TBetingelser& b);
    bool NeedRefresh = false;

    // The ticked customer types as the database takes them ("1,2").
    static QString KundeTyper(const TBetingelser& b);

    // A transaction dropped on an item (null: on its customer, so it becomes its own item).
    void Link(int reId, const std::optional<int>& item);
    // The due date of an invoice or credit note and its order; the item level is read again
    // and stands on the item.
    void ChangeDueDate(int reId, const QDate& date);
    void ChangeOwner(int reId, int ikKuId);

    // What "Åpne bilag" opens for the current transaction: the window class and the key.
    struct TBilag {
        QString ClassName;
        QVariant Key;
        QVariant LineId; // a payment's line, located in its batch
    };
    std::optional<TBilag> Document() const;
    // "Finn motpost": the current chronological row moves to its counter item; false when
    // there is none.
    bool FindCounterItem();

private:
    void ReopenItems(int item);
};
