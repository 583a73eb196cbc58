#include "plukkscannerrules.h"

#include "core/formatfloat.h"

namespace ostrel::orders {

bool ErPakkenummer(const QString& code)
{
    return code.size() >= 20;
}

std::optional<QString> LangKode(const QString& code)
{
    if (code.size() <= 23)
        return std::nullopt;
    return code.mid(7, 13);
}

std::optional<TKodeMedAntall> KodeMedAntall(const QString& code, bool pakkeAntall, bool negativ)
{
    if (code.size() < 14 || code.size() > 19 || code.mid(16, 2) != QLatin1String("37"))
        return std::nullopt;
    TKodeMedAntall k;
    k.Antall = code.mid(18);
    if (negativ)
        k.Antall.prepend(QLatin1Char('-'));
    k.Kode = pakkeAntall ? code.mid(4, 9) : code.mid(2, 13);
    return k;
}

QString PakkeKode(const QString& code, bool pakkeAntall)
{
    if (pakkeAntall && code.size() == 13 && code.startsWith(QLatin1String("10")))
        return code.mid(2, 9);
    return code;
}

QString StartAntall(bool negativ)
{
    return negativ ? QStringLiteral("-1") : QStringLiteral("1");
}

TCurrency NyTotal(TCurrency antall, TCurrency naavaerende, TCurrency bestilt, bool levertLikBestilt)
{
    return levertLikBestilt ? bestilt : antall + naavaerende;
}

bool FeilKvantum(TCurrency total, TCurrency bestilt, bool negativtAntall)
{
    return negativtAntall ? total < bestilt : total > bestilt;
}

TCurrency DobbeltklikkAntall(TCurrency bestilt, TCurrency naavaerende, bool levertLikBestilt, bool autoLevert,
                             bool negativ)
{
    if (levertLikBestilt)
        return bestilt;
    if (!autoLevert)
        return naavaerende;
    return negativ ? naavaerende - 1 : naavaerende + 1;
}

bool ErStrekkodeIAntall(const QString& text)
{
    return text.trimmed().size() >= 6;
}

TPlukkFarge LinjeFarge(const TPlukkLinje& l)
{
    const TCurrency kartong = l.MengdePrKartong.value_or(-1);
    if (l.Bestilt != 0 && l.Antall == 0 && kartong != -1 && kartong != l.AntPrEnhet.value_or(0))
        return TPlukkFarge::Splitt;
    if (l.Status == 1)
        return TPlukkFarge::Ekstralevert;
    if (l.Rest == 0)
        return TPlukkFarge::LevertLikBestilt;
    return l.Rest > 0 ? TPlukkFarge::ForLite : TPlukkFarge::ForMye;
}

int FargeKode(TPlukkFarge f)
{
    switch (f) {
    case TPlukkFarge::Splitt:
        return 4103935;
    case TPlukkFarge::Ekstralevert:
        return 0xFFFFFF;
    case TPlukkFarge::LevertLikBestilt:
        return 13302985;
    case TPlukkFarge::ForLite:
        return 10922751;
    case TPlukkFarge::ForMye:
        return 12582911;
    }
    return 0xFFFFFF;
}

QString PlukkStatusTekst(int status, bool paafyll)
{
    static const char* const tekster[] = {"Ekstra", "Eksakt", "For lite", "For mye"};
    if (status < 0 || status > 3)
        return QStringLiteral("Ukjent");
    return QString::fromLatin1(tekster[status]) + (paafyll ? QStringLiteral(" plukket") : QStringLiteral(" levert"));
}

QString KvantumEndretTekst(const QString& vaId, TCurrency lagret, TCurrency verdi, bool paafyll)
{
    if (lagret == 0 || lagret == verdi)
        return {};
    const QString mal = paafyll ? QStringLiteral("Plukket antall for varenr %1 ble endret fra %2 til %3")
                                : QStringLiteral("Levert antall for varenr %1 ble endret fra %2 til %3");
    return mal.arg(vaId, FormatFloat(QStringLiteral("#,##0.00"), lagret), FormatFloat(QStringLiteral("#,##0.00"), verdi));
}

QString FeilplukkTekst(int orId, TCurrency bestilt, TCurrency total)
{
    return QStringLiteral("Feilplukk ordre %1: Skal levere: %2 Levert: %3")
        .arg(orId)
        .arg(FormatFloat(QStringLiteral("0.00"), bestilt), FormatFloat(QStringLiteral("0.00"), total));
}

} // namespace ostrel::orders
