// Rules of the price calculations ("kalkyler") of an article as plain values: the name of a
// new calculation, its cost price from the planned purchase inputs, the rate and freight
// surcharge it starts with, the cost price of its row of a cost-price type, and the price of a
// category that follows a template category. Money is exact decimal.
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

// The freight surcharge a new calculation starts with, in per cent: the delivery terms'
// surcharge for calculations, else their cost factor (both fractions); 0 without terms.
TCurrency KalkyleFraktPaaslag(bool hasTerms, TOptCurrency fraktPaaslagVedKalkyle, TOptCurrency kostprisfaktor);

// The cost price of a calculation's row of a cost-price type (KalkyleKostpris): the row's own
// rate, else the calculation rate of the relation from the calculation's currency to the
// type's, else the relation's rate, divided by the relation's ratio; no duty, costs or freight
// count 0; the currency is the type's, else the calculation's.
struct TKostradInput {
    TOptCurrency PrisInn, Kurs, Toll, Diverse, FraktPaaslag;
    QString FraVuId, TilVuId;
    TOptCurrency RelasjonKursVedKalkyle, RelasjonKurs, RelasjonForhold;
};
TOptCurrency KostradKostpris(const TKostradInput& in);

// The rate from one currency to another for template prices: the relation's calculation rate,
// else its rate, else 1, divided by its ratio (0 or none counts 1).
TCurrency MalKurs(TOptCurrency kursVedKalkyle, TOptCurrency kurs, TOptCurrency forhold);

// A template price: floor(source × factor × rate) + the fixed decimal part.
TCurrency MalPris(TCurrency kilde, TOptCurrency forhold, TCurrency kurs, TOptCurrency fastDesimal);

} // namespace ostrel::articles
