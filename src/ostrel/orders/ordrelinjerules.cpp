#include "ordrelinjerules.h"

#include "ordrestatus.h"

#include "core/formatfloat.h"

namespace ostrel::orders {

namespace {

const TCurrency kHundre = 100;

TCurrency Netto(TCurrency beloep, TCurrency rabatt)
{
    return beloep * (kHundre - rabatt) / kHundre;
}

TCurrency Abs(TCurrency v)
{
    return v < TCurrency() ? -v : v;
}

} // namespace

TLinjeBeregning BeregnLinje(const TLinjeGrunnlag& l)
{
    TLinjeBeregning b;
    b.Antall = (l.OrdreStatus < osEffektuert && l.Levert == TCurrency()) ? l.Bestilt : l.Levert;
    b.Linjesum = Netto(l.Pris * b.Antall, l.Rabatt);
    if (l.ValutaPris)
        b.ValutaLinjeSum = Netto(*l.ValutaPris * b.Antall, l.Rabatt);
    b.Kostprislinjesum = b.Antall * l.Kostpris;
    if (l.RegnskapsenhetKostpris)
        b.VektetKostprisLinjesum = b.Antall * *l.RegnskapsenhetKostpris;
    b.PrisInklMva = l.PrisInklMva ? l.Pris : l.Pris * (kHundre + l.Mvasats) / kHundre;
    b.DB = b.Linjesum - b.Kostprislinjesum;
    if (b.Linjesum != TCurrency())
        b.DG = b.DB * kHundre / b.Linjesum;
    if (l.RegnskapsenhetFraktKost)
        b.RegnskapsenhetFraktKostTotal = l.Levert * *l.RegnskapsenhetFraktKost;
    if (l.RegnskapsenhetTollKost)
        b.RegnskapsenhetTollKostTotal = l.Levert * *l.RegnskapsenhetTollKost;
    b.WarningImageIndex = l.HarInternInfo ? 0 : -1;
    b.Rest = l.Bestilt - (l.AutostorePaafyll ? l.Plukket : l.Levert);
    if (l.LinjeStatus == 1)
        b.PlukkStatus = 0;
    else
        b.PlukkStatus = b.Rest == TCurrency() ? 1 : (b.Rest > TCurrency() ? 2 : 3);
    return b;
}

TCurrency LokalPrisAvValuta(TCurrency valutaPris, TCurrency kurs, TCurrency forhold)
{
    return valutaPris * kurs / forhold;
}

TCurrency ValutaPrisAvLokal(TCurrency lokalPris, TCurrency kurs, TCurrency forhold)
{
    // Multiplying first keeps the four decimals of a small rate.
    return lokalPris * forhold / kurs;
}

TCurrency KostprisVedFastDekningsgrad(TCurrency pris, TCurrency dekningsgrad)
{
    return (kHundre - dekningsgrad) * pris / kHundre;
}

TRabattSjekk SjekkRabatt(TCurrency rabatt, std::optional<TCurrency> maksRabatt)
{
    if (rabatt > kHundre)
        return TRabattSjekk::OverHundre;
    if (rabatt > maksRabatt.value_or(kHundre))
        return TRabattSjekk::OverMaks;
    return TRabattSjekk::Ok;
}

QString MaksRabattSpoersmaal(std::optional<TCurrency> maksRabatt, TCurrency rabatt)
{
    return QStringLiteral("Denne varen har en maksimal rabatt på %1. Vil du likevel rabattere %2?")
        .arg(FormatFloat(QStringLiteral("0.00"), maksRabatt.value_or(kHundre)),
             FormatFloat(QStringLiteral("0.00"), rabatt));
}

bool StortLevertAntall(TCurrency levert)
{
    return Abs(levert) > TCurrency(1000000);
}

QString StortLevertAntallSpoersmaal(TCurrency levert)
{
    return QStringLiteral("Er det virkelig levert et så stort antall som %1 enheter?")
        .arg(FormatFloat(QStringLiteral("#,##0.00"), levert));
}

QString Plukker(TCurrency levert, std::optional<TCurrency> forrigeLevert, const QString& plukketAv,
                const QString& bruker)
{
    if (levert == TCurrency())
        return QString();
    if (levert > TCurrency() && (!forrigeLevert || *forrigeLevert != levert))
        return bruker.left(15).trimmed();
    return plukketAv;
}

bool AutostoreHolderLinjen(const TAutostoreLinje& a, TCurrency levert, std::optional<TCurrency> forrigeLevert)
{
    const bool venter = a.TilAutoMottak != a.Mottatt || a.TilAutoPlukk != a.Plukket;
    const bool endret = !forrigeLevert || *forrigeLevert != levert;
    return venter && endret && levert > TCurrency();
}

bool ValutaprisAvviker(bool ordreIProfilValuta, TCurrency pris, std::optional<TCurrency> valutaPris, TCurrency kurs)
{
    if (ordreIProfilValuta)
        return valutaPris.has_value();
    if (!valutaPris)
        return true;
    const TCurrency deler = pris == TCurrency() ? TCurrency(1) : pris;
    return Abs((pris - *valutaPris * kurs) * kHundre / deler) > TCurrency(20);
}

} // namespace ostrel::orders
