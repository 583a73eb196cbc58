// The rules of a stock count that need no database: its status text, the period's check and
// display, and the values calculated per line.
#pragma once

#include <QString>
#include <QVariant>

namespace ostrel::store {

// The texts of the status bits 1, 2, 4, 8 and 16, in bit order.
QStringList VaretellingStatusTekster();
// "Under registrering" while a new count is being inserted, else "Registrert" followed by ","
// and the text of each set bit.
QString VaretellingStatusTekst(int status, bool underRegistrering);

// A period is year, month and an optional running number written together: more than five
// characters, the fifth and sixth a month from 1 to 12.
bool VaretellingPeriodeGyldig(const QString& periode);
// The period as shown: "2010-05" for fewer than seven characters, else "2010-05-01".
QString VaretellingPeriodeVist(const QString& periode);

// The calculated values of one line; the percentage is null without a positive expected stock.
struct TVaretellingLinjeVerdier {
    double Avvik = 0;
    double Avvikkr = 0;
    double OpptaltVerdi = 0;
    double TeoretiskVerdi = 0;
    double OpptaltVerdiEtterNedskrivning = 0;
    QVariant AbsAvvikProsent;
};
TVaretellingLinjeVerdier VaretellingLinjeVerdier(double antall, double teoretisk, double pris, double nedskrivning);

} // namespace ostrel::store
