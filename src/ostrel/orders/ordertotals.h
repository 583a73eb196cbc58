// The order's sums, in the local currency and in the order's, read from the views of order
// sums for the order and every order collected into it.
#pragma once

#include "core/currency.h"
#include "core/datasetdecl.h"

namespace ostrel::orders {

class TOrderTotals {
public:
    // The declaration of a dataset of sums over that view, a detail of the order dataset.
    static TDataSetDecl DataSet(const QString& name, const QString& view, const QString& master);

    TOrderTotals(TDataSet* total, TDataSet* totalValuta) : FTotal(total), FTotalValuta(totalValuta) {}
    bool Active() const;
    // Both read again in one round trip; their reset shows them.
    void Read();
    // The local sum of the column; 0 when there are none.
    TCurrency Sum(const QString& column) const;

private:
    TDataSet* FTotal;
    TDataSet* FTotalValuta;
};

} // namespace ostrel::orders
