// Price rules of an article as plain values, shared by the article window's price frame and
// the new-product window: the article's cost price from its purchase
// inputs, the cost price of a cost-price type, the margin of a price row and of a country,
// the stored form of an entered price, and the weighted cost price shown. All money is exact
// decimal (TCurrency); nothing here divides by zero.
#pragma once

#include "core/currency.h"

#include <QString>
#include <optional>

namespace ostrel::pricing {

using TOptCurrency = std::optional<TCurrency>;

struct TKostprisInput {
    TOptCurrency PrisInn;
    TOptCurrency Fraktfaktor;        // Lb_Kostprisfaktor of the delivery terms (fraction); empty: 0
    TOptCurrency Toll;               // per cent
    TOptCurrency SisteVaremottakKurs; // of the article
    TOptCurrency KursVedKalkyle, ValutaSisteVaremottakKurs, Kurs; // of the purchase currency
    TOptCurrency Forhold;            // of the purchase currency
    TOptCurrency KostprisFaktor;     // empty: 1
    TOptCurrency DiverseKost, Kvotekostnad;
};

// Va_KostPris = factor * (misc + (quota + p * rate / ratio)) where p is the purchase price
// with freight and duty added.
TCurrency CalculateCostPrice(const TKostprisInput& in);

struct TTypeKostprisInput {
    TOptCurrency VakPrisInn, VaPrisInn;
    TOptCurrency Fraktfaktor;
    TOptCurrency VakToll;
    TOptCurrency VakKurs;
    TOptCurrency VafForhold; // of the relation from the purchase currency to the type's
    TOptCurrency VakDiversekost;
};
TCurrency CalculateTypeCostPrice(const TTypeKostprisInput& in);

struct TMargin {
    TCurrency DG; // per cent
    TCurrency DB;
    bool operator==(const TMargin&) const = default;
};

// Margin of a price row whose category has no cost-price type: nothing when there is no
// cost price, no price, or a currency category without a rate.
struct TPrisRadInput {
    TCurrency PrisUt;
    TOptCurrency KostPris;
    bool InklMva = false;
    TCurrency MvaSats;
    bool HasCurrency = false;
    TCurrency Kurs, Forhold;
};
std::optional<TMargin> RowMargin(const TPrisRadInput& in);

// Margin of a price in one country: VAT of the country always removed, cost converted
// through the currency relation.
TMargin CountryMargin(TCurrency retailPrice, TCurrency mvaSats, TCurrency vakKostpris, TCurrency vafKurs,
                      TCurrency vafForhold);

// How an entered price is stored. In a foreign currency (not the local one) the entered
// price is the currency price and the local price follows by the rate (left as it was when
// the ratio is 0); in the local currency it is the local price. A currency price of 0 is
// stored as null.
struct TStoredPrice {
    TOptCurrency Prisen;
    TOptCurrency ValutaPris;
    bool operator==(const TStoredPrice&) const = default;
};
TStoredPrice StoredPrice(const QString& categoryCurrency, const QString& localCurrency, TCurrency prisUt,
                         TCurrency kurs, TCurrency forhold, TOptCurrency oldPrisen, TOptCurrency oldValutaPris);

// The price shown for a stored row: the local price in the main currency or without
// currency, else the currency price (null read as 0).
TCurrency ShownPrice(const QString& categoryCurrency, const QString& mainCurrency, TOptCurrency prisen,
                     TOptCurrency valutaPris);

// First of the unit's weighted cost price, the article's weighted cost price and its cost price.
TOptCurrency WeightedCostPrice(bool hasUnitRow, TOptCurrency rko, TOptCurrency vaVektet, TOptCurrency vaKostPris);

} // namespace ostrel::pricing
