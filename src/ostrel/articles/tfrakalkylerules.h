// Rules of the price calculations ("kalkyler") of an article as plain values: the name of a
// new calculation, its cost price from the planned purchase inputs, the rate it starts with,
// and the price of a category that follows a template category. Money is exact decimal.
#pragma once

#include "core/currency.h"

#include <QString>
#include <functional>
#include <optional>

namespace ostrel::articles {

using TOptCurrency = std::optional<TCurrency>;

// "Kalkyle n": n starts at the number of calculations listed + 1 and goes up while an open
// calculation of the article has that name.
QString NyKalkyleNavn(int listed, const std::function<bool(const QString&)>& taken);

// The cost price: misc + p × rate / ratio, where p is the purchase price with the duty (not
// negative) and the freight surcharge (above 0) added as percentages; a ratio of 0 counts 1.
// Nothing when any input is empty.
struct TKalkyleInput {
    TOptCurrency PrisInn, Kurs, Toll, Diverse, FraktPaaslag;
    QString VuId;
    TOptCurrency Forhold; // of the purchase currency
};
TOptCurrency KalkyleKostpris(const TKalkyleInput& in);

// The rate a new calculation starts with: the calculation rate, else the last goods-receipt
// rate, else the general rate.
TOptCurrency KalkyleStartKurs(TOptCurrency kursVedKalkyle, TOptCurrency sisteVaremottakKurs, TOptCurrency kurs);

// The rate from one currency to another for template prices: the relation's calculation rate,
// else its rate, else 1, divided by its ratio (0 or none counts 1).
TCurrency MalKurs(TOptCurrency kursVedKalkyle, TOptCurrency kurs, TOptCurrency forhold);

// A template price: floor(source × factor × rate) + the fixed decimal part.
TCurrency MalPris(TCurrency kilde, TOptCurrency forhold, TCurrency kurs, TOptCurrency fastDesimal);

} // namespace ostrel::articles
