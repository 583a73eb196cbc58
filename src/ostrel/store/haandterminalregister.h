// "vare.txt", the article register the hand terminal shows names and prices from: one line per
// article number and per alias number of every article priced in the chosen price category,
// each 55 characters and CR LF: the number in 15, the name in 30, the price right-aligned in
// 10 ("#,##0.00" with the Norwegian separators); sorted without regard to case; Windows-1252.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

namespace ostrel::store {

struct TVareRegisterRad {
    QString Nummer;
    QString Navn;
    double Pris = 0;
};

// Which alias numbers go with the article numbers: barcodes (kind 'EAN13'), the supplier's
// numbers ('LEVNR') and the other kinds.
struct TAliasValg {
    bool Ean = true;
    bool Levnr = true;
    bool Ovrige = true;
};

// One line of the register without its line end: exactly 55 characters.
QString VareRegisterLinje(const TVareRegisterRad& rad);
// The file's bytes: the lines sorted, each ended by CR LF; progress after every 100th line made.
QByteArray SkrivVareRegister(const QList<TVareRegisterRad>& rader,
                             const std::function<void(qsizetype done, qsizetype total)>& progress = {});

// The rows of the register from the database: the price in category piId or, with
// brukPristilbud, the lowest price of the current offers of that category for the main
// department when there is one.
QList<TVareRegisterRad> HentVareRegister(int piId, const TAliasValg& alias, bool brukPristilbud);

// Builds the register into fileName, replacing it; status gets the progress texts.
void LagVareRegister(const QString& fileName, int piId, const TAliasValg& alias, bool brukPristilbud,
                     const std::function<void(const QString&)>& status);

} // namespace ostrel::store
