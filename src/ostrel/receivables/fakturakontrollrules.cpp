/*
 * Pure functions on status numbers and amounts, without database or widgets. Status 8 is the
 * border they share: below it a control is not approved, from it on it is. Amounts are fixed-point
 * values, and TCurrency() stands for zero.
 */
#include "fakturakontrollrules.h"

#include <QVariant>

namespace ostrel::receivables {

QString FakturakontrollStatusTekst(int status)
{
    // From 8 on, the three low bits of status − 8 give the kind: 10 becomes 2, "Faktura mottatt
    // (Godkjent)". A kind without a text leaves only the suffix.
    const int kind = status < 8 ? status : (status - 8) & 7;
    QString text;
    switch (kind) {
    case 0:
        text = QStringLiteral("Ordre Sendt");
        break;
    case 1:
        text = QStringLiteral("Ordre bekreftet");
        break;
    case 2:
        text = QStringLiteral("Faktura mottatt");
        break;
    default:
        break;
    }
    return text + (status < 8 ? QStringLiteral(" (Ikke godkjent)") : QStringLiteral(" (Godkjent)"));
}

QString GodkjennCaption(int status)
{
    return status < 8 ? QStringLiteral("Godkjenn") : QStringLiteral("Opphev godkjenning");
}

bool StatusKanEndres(int status)
{
    return status >= 0 && status < 16;
}

bool RedigeringTillatt(bool tillatRedigering, int status)
{
    return tillatRedigering && status >= 0 && status <= 7;
}

bool TillatRedigeringAktiv(int status)
{
    return status >= 0 && status < 8;
}

THodeDiff HodeDiff(TCurrency b, TCurrency d, TCurrency c, TCurrency e, TCurrency f, bool harSats, TCurrency sats)
{
    THodeDiff r;
    r.DiffBekr = b - c;
    r.DiffMottatt = d - e;
    r.DiffFakt = d - f;
    if (harSats && sats != TCurrency()) {
        // The VAT share of a total including VAT: total − total / ((r + 100) / 100).
        const TCurrency factor = (sats + TCurrency(100)) / TCurrency(100);
        // Until an invoiced total exists the received one is used. At 25 percent and 125.00 the
        // factor is 1.25 and the VAT 125 − 100 = 25.00.
        const TCurrency base = f == TCurrency() ? e : f;
        r.HarMva = true;
        r.Mva = base - base / factor;
    }
    return r;
}

bool DiffRod(TCurrency diff)
{
    return diff != TCurrency();
}

bool DiffFaktRod(TCurrency diff)
{
    // 0.05 and exactly 0.1 are not red, −0.01 is.
    return diff < TCurrency() || diff > TCurrency::FromScaled(1000);
}

bool LinjeDiffRod(const QVariant& value)
{
    if (value.isNull() || value.toString().trimmed().isEmpty())
        return true;
    TCurrency v;
    if (!TCurrency::TryParse(value.toString(), v))
        return true;
    // The remainder of the scaled value is the fraction: 2 leaves none, 1.5 does.
    return v < TCurrency() || v.Scaled() % TCurrency::Scale != 0;
}

TLinjeDiff LinjeDiff(TCurrency bestPris, TCurrency mottAnt, TCurrency faktAnt, TCurrency faktPris, TCurrency faktSum)
{
    TLinjeDiff r;
    r.DiffMottFaktAntall = faktAnt - mottAnt;
    r.DiffBestFaktPris = faktPris - bestPris;
    r.MottattSum = mottAnt * bestPris;
    r.DiffFakt = faktSum - r.MottattSum;
    return r;
}

TCurrency LinjeSum(TCurrency faktAnt, TCurrency faktPris)
{
    return faktAnt * faktPris;
}

QString AvvikslisteBetingelse(bool kunMedAvvik, bool kunEnKontroll)
{
    // "1=1" keeps the text a valid condition when the control restriction is appended. The query
    // must use the aliases l and h, and :Fkh_Id exists only with kunEnKontroll.
    QString s = kunMedAvvik ? QStringLiteral("abs(coalesce(l.Fkl_FaktAnt, 0) - coalesce(l.Fkl_MottAnt, 0)) > 0.5")
                            : QStringLiteral("1=1");
    if (kunEnKontroll)
        s += QStringLiteral(" and h.Fkh_Id = :Fkh_Id");
    return s;
}

} // namespace ostrel::receivables
