/*
 * Pure functions over a stock count's status bits, period string and line quantities; they keep no
 * state between calls, so callers may use them in any order.
 */
#include "varetellingrules.h"

#include <QStringList>
#include <cmath>

namespace ostrel::store {

QStringList VaretellingStatusTekster()
{
    return {QStringLiteral("Oppdatert fra kasse"), QStringLiteral("Avviksliste utskrevet"),
            QStringLiteral("Overført til beholdning"), QStringLiteral("Korrigert overført til beholdning"),
            QStringLiteral("Avsluttet")};
}

QString VaretellingStatusTekst(int status, bool underRegistrering)
{
    if (underRegistrering)
        return QStringLiteral("Under registrering");
    QString text = QStringLiteral("Registrert");
    const QStringList bits = VaretellingStatusTekster();
    // A text's place in the list is its bit number, so reordering the list changes what stored
    // statuses mean. Status 5 (bits 1 and 4) gives "Registrert,Oppdatert fra kasse,Overført til
    // beholdning".
    for (int i = 0; i < bits.size(); ++i)
        if (status & (1 << i))
            text += QLatin1Char(',') + bits.at(i);
    return text;
}

bool VaretellingPeriodeGyldig(const QString& periode)
{
    const QString p = periode.trimmed();
    if (p.size() <= 5)
        return false;
    bool ok = false;
    const int month = p.mid(4, 2).toInt(&ok);
    // toInt alone would accept a sign, so "2010+5" would pass as month 5; the two digit tests stop
    // that.
    return ok && p.mid(4, 2).size() == 2 && p.at(4).isDigit() && p.at(5).isDigit() && month >= 1 && month <= 12;
}

QString VaretellingPeriodeVist(const QString& periode)
{
    const QString p = periode.trimmed();
    if (p.size() < 7)
        return p.size() > 4 ? p.left(4) + QLatin1Char('-') + p.mid(4) : p;
    return p.left(4) + QLatin1Char('-') + p.mid(4, 2) + QLatin1Char('-') + p.mid(6);
}

TVaretellingLinjeVerdier VaretellingLinjeVerdier(double antall, double teoretisk, double pris, double nedskrivning)
{
    TVaretellingLinjeVerdier v;
    v.Avvik = antall - teoretisk;
    v.Avvikkr = v.Avvik * pris;
    v.OpptaltVerdi = antall * pris;
    v.TeoretiskVerdi = teoretisk * pris;
    // nedskrivning is a percentage: 25 on a counted value of 200 leaves 150.
    v.OpptaltVerdiEtterNedskrivning = (100 - nedskrivning) / 100 * v.OpptaltVerdi;
    // Counted 8 against an expected 10 gives 20; the sign of the deviation is only in Avvik.
    if (teoretisk > 0)
        v.AbsAvvikProsent = std::fabs(antall - teoretisk) / teoretisk * 100;
    return v;
}

} // namespace ostrel::store
