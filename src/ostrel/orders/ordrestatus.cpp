/*
 * Reads an order's status number as text, as lock and delete rights and as the switch between
 * order and offer, keeping no state. Some tests look at single bits and others compare the whole
 * number, so a high bit also passes the lower limits.
 */
#include "ordrestatus.h"

namespace ostrel::orders {

QString OrdreStatusTekst(int status, bool inserting)
{
    // Comes before the bit loop because 72 is 64 + 8 and would otherwise read as an invoiced
    // offer.
    if (status >= kOrdreKansellert)
        return QStringLiteral("Kansellert");
    static const std::pair<int, const char*> kBits[] = {
        {osPlukkliste, "Plukkliste"}, {osPakkseddel, "Pakkseddel"}, {osEffektuert, "Effektuert"}, {osFakturert, "Fakturert"},
        {osJournal, "Journal"},       {osBokfoert, "Bokført"},      {osTilbud, "Tilbud"}};
    QString text = inserting ? QStringLiteral("Under registrering") : QStringLiteral("Registrert");
    for (const auto& [bit, name] : kBits)
        if (status & bit)
            text += QLatin1Char(',') + QString::fromUtf8(name);
    return text;
}

bool OrdreErLaast(int status, bool canEditAfterInvoiced)
{
    // 64 lies above both limits below, so a plain offer must leave here; 65 goes on and counts as
    // locked.
    if (status == osTilbud)
        return false;
    return canEditAfterInvoiced ? status >= osJournal : status >= osEffektuert;
}

bool OrdreKanSlettes(int status)
{
    return status <= 3 || status == osTilbud;
}

TEffektuerState EffektuerState(int status, bool editing)
{
    return {status <= 7 && !editing, (status & osEffektuert) ? QStringLiteral("Opphev") : QStringLiteral("Effektuer")};
}

QString TilbudEndringCaption(int status)
{
    return status == osTilbud ? QStringLiteral("Endre tilbud til ordre") : QStringLiteral("Endre ordre til tilbud");
}

bool TilbudEndringEnabled(int status)
{
    return status == 0 || status == osTilbud;
}

std::optional<int> TilbudEndring(int status)
{
    if (status == 0)
        return osTilbud;
    if (status == osTilbud)
        return 0;
    return std::nullopt;
}

} // namespace ostrel::orders
