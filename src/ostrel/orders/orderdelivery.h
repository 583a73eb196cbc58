// The delivery details of an order (Halvmark installations): one row of Ordrelevering per
// order, typed with the order's edit and saved with the order's row. Elsewhere the dataset
// stays closed.
#pragma once

#include <QVariant>

class TDataSet;

namespace ostrel::orders {

class TOrderDelivery {
public:
    TOrderDelivery(TDataSet* ordre, TDataSet* levering) : FOrdre(ordre), FLevering(levering) {}

    // The details follow the order from now on.
    void Attach();
    // The details of that order; none for an order not yet saved.
    void Read(const QVariant& orId);
    // Read again after the order was, unless being typed.
    void ReadAgain();
    void ClearForNewOrder();
    // Saved with the order's row, in its transaction; cancelled with its edit.
    void SaveWithOrder();
    void CancelWithOrder();

    // The dataset's events.
    void BeforeInsert();
    void NewRecord();
    void BeforePost();

private:
    QVariant Order(const char* field) const;
    TDataSet* FOrdre;
    TDataSet* FLevering;
};

} // namespace ostrel::orders
