// The work on a saved order's lines that a change of its header keeps for the order's save,
// so that it is written in the save's transaction or not at all: their VAT when the order's
// was switched, the customer's discounts after a change of customer, and the prices of a new
// price category.
#pragma once

#include <QVariant>
#include <optional>

namespace ostrel::orders {

class TOrderLineWork {
public:
    void VatSwitched(bool on) { FMvaBytte = on; }
    void CustomerChanged() { FRabattFraKunde = true; }
    void PriceCategoryChanged() { FPrisKategoriEndret = true; }
    void Clear();

    struct TResult {
        bool LinesChanged = false;
        QVariant HighestVat; // of the lines when VAT was switched on: the order takes it
    };
    // Writes what is kept on the lines of that order, for its customer and price category.
    TResult Write(const QVariant& orId, const QVariant& kuId, const QVariant& piId) const;

private:
    bool FPrisKategoriEndret = false;
    bool FRabattFraKunde = false;
    std::optional<bool> FMvaBytte; // switched on or off during this edit
};

} // namespace ostrel::orders
