// The record model's remaining rules as plain values: the guards and questions of deleting an
// order or a line, the price a new line takes from its article, the article warnings of a
// line, and whether a line's dates lie in the past. The model reads the database and asks;
// these decide.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace ostrel::purchasing {

// The refusal of deleting an order (empty when it may go): one that is sent, unless the
// settings allow changes after sending.
QString SlettBestillingNekt(int status, bool kanEndreEtterSendt);
// The second question of deleting an order with lines; empty when it has none.
QString SlettBestillingLinjerSporsmal(int antallLinjer);
// The refusal of deleting a line of a sent order that has gone to an outside system.
QString SlettLinjeNekt(int status, bool erSendtTilEksterntSystem, bool kanEndreEtterSendt);

// What a line's article brings as price.
struct TVarePrisInput {
    QString VareValuta, BestillingValuta;
    QVariant KalkylePris; // the newest calculation not yet activated, or null
    QVariant PrisInn;     // the article's purchase price, or null
    QVariant ProsessPris; // the article's process price, or null
};
struct TVarePris {
    QVariant Pris;           // never null
    bool AnnenValuta = false; // the price is left to the user, with a message
};
// An article in another currency gets 0; else a process price, else the calculation's, else
// the article's price, else 0.
TVarePris VarePrisForLinje(const TVarePrisInput& in);

// The article has another supplier than the order (not the direct-order supplier of the
// settings).
bool VareHarAnnenLeverandor(const QVariant& vareLeverandor, int bestillingLeverandor, int direkteordreLeverandor);
// The article's producer differs from the order's (an order without producer warns nothing);
// whether the article is on another order of that producer is asked after this.
bool VareKanHaAnnenProdusent(const QVariant& bestillingProdusent, const QVariant& vareProdusent);
extern const char* const kVareAnnenValuta;
extern const char* const kVareAnnenLeverandor;
extern const char* const kVareAnnenProdusent;

// A line's dispatch or arrival date lies before today.
bool LinjeDatoPassert(const std::optional<QDate>& etd, const std::optional<QDate>& eta, const QDate& idag);

} // namespace ostrel::purchasing
