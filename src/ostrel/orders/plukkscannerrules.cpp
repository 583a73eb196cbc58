/*
 * Works only on the strings and amounts passed in and keeps nothing between calls but constant
 * tables. Scans are told apart by length, and the ranges overlap: a code above 23 characters also
 * passes the package test, so LangKode must shorten it first. FeilKvantum judges the total that
 * NyTotal gives. LinjeFarge picks one colour per line, while TellesUnder can count the same line
 * under two keys.
 */
#include "plukkscannerrules.h"

#include "core/formatfloat.h"
#include "core/valuetext.h"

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
    // A code of 14 to 17 characters gives fewer than two characters from mid and so fails the
    // comparison.
    if (code.size() < 14 || code.size() > 19 || code.mid(16, 2) != QLatin1String("37"))
        return std::nullopt;
    TKodeMedAntall k;
    k.Antall = code.mid(18);
    if (negativ)
        k.Antall.prepend(QLatin1Char('-'));
    // 0212345678901231375 gives 1234567890123 and count 5; with pakkeAntall it gives 345678901,
    // the nine characters PakkeKode also takes from a 13-character code.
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
    // With 4 stored, 2 scanned and 10 ordered this is 6, or 10 when levertLikBestilt, so repeated
    // scans then do not add up.
    return levertLikBestilt ? bestilt : antall + naavaerende;
}

bool FeilKvantum(TCurrency total, TCurrency bestilt, bool negativtAntall)
{
    // An equal total is never wrong. With -5 ordered and negativtAntall, -6 is wrong and -4 is
    // not.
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
    // Sign and decimals count as characters: 12345 is a quantity, 123456 and -100.5 are barcodes.
    return text.trimmed().size() >= 6;
}

TPlukkFarge LinjeFarge(const TPlukkLinje& l)
{
    const TCurrency kartong = l.MengdePrKartong.value_or(-1);
    // Ordered 12, nothing delivered, 6 per carton and 12 per unit gives Splitt; once a quantity is
    // stored, status and rest decide. A missing carton quantity reads as -1 and rules Splitt out.
    if (l.Bestilt != 0 && l.Antall == 0 && kartong != -1 && kartong != l.AntPrEnhet.value_or(0))
        return TPlukkFarge::Splitt;
    // Tested before the rest, so an extra line keeps its colour whatever its rest.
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

bool TellesUnder(TPlukkFarge key, TCurrency rest, int status)
{
    switch (key) {
    case TPlukkFarge::Ekstralevert:
        // Rest is not looked at here, nor status below, so an extra line with rest 0 counts under
        // two keys.
        return status == 1;
    case TPlukkFarge::LevertLikBestilt:
        return rest == 0;
    case TPlukkFarge::ForLite:
        return rest > 0;
    case TPlukkFarge::ForMye:
        return rest < 0;
    case TPlukkFarge::Splitt:
        break;
    }
    return false;
}

QStringList VisteRester(const QStringList& rester)
{
    QStringList ulikNull;
    // Unreadable values stay in the list, and !d comes first so that an empty d is not
    // dereferenced.
    for (const QString& v : rester)
        if (const std::optional<QString> d = ParseDecimal(v); !d || TCurrency::Parse(*d) != 0)
            ulikNull << v;
    return ulikNull.isEmpty() ? QStringList{QStringLiteral("\x1f")} : ulikNull;
}

bool KanRedigereLevert(bool paafyll, bool autoPlukk, TCurrency tilAutoPlukk, TCurrency plukket, bool boksLaast)
{
    if (paafyll)
        return false;
    if (autoPlukk && tilAutoPlukk != plukket)
        return false;
    return !boksLaast;
}

const QList<TPlukkKolonne>& PlukkKolonner()
{
    // Values left out at the end of a row take the struct's defaults: shown, not editable, not
    // summed.
    static const QList<TPlukkKolonne> kolonner = {
        {"PlukkStatus", "PlukkStatus", "Plukkstatus", false},
        {"OL_Va_ID", "OL_Va_ID", "Varenr"},
        {"OL_NAVN", "OL_Navn", "Varenavn"},
        {"OL_Bestilt", "OL_Bestilt", "Bestilt", true, false, true},
        {"Ol_Plukket", "Ol_Plukket", "Plukket", false, true},
        {"AutoStore", "TilAutoPlukk", "AutoStore", false},
        {"AutoStoreMottak", "TilAutoMottak", "AutoStore", false}, // the AutoStore column in replenishment mode
        {"OL_Levert", "OL_Levert", "Levert", true, true, true},
        {"PrisInklMva", "PrisInklMva", "Pris inkl. mva", false},
        {"OL_Pris", "OL_Pris", "Pris"},
        {"Ol_Rest", "Ol_Rest", "Rest", true, false, true},
        {"OL_Linjesum", "OL_Linjesum", "Linjesum"},
        {"Lokasjon", "Lokasjon", "Lokasjon", true, true},
        {"Lagerkasse", "Lagerkasse", "Lagerkasse", false},
        {"ColumnOL_Status", "OL_Status", "Status", false},
        {"Va_AntPrEnhet", "Va_AntPrEnhet", "Pr.enhet"},
        {"Va_MengdePrKartong", "Va_MengdePrKartong", "Mengde pr. kartong", false, true},
        {"Warning", "WarningImageIndex", "Info"},
        {"P_InfoIntern", "P_InfoIntern", "Intern informasjon", true, true},
    };
    return kolonner;
}

QString PlukkStatusTekst(int status, bool paafyll)
{
    static const char* const tekster[] = {"Ekstra", "Eksakt", "For lite", "For mye"};
    // Guards the array index. 0 means extra here, whereas in TPlukkLinje the extra status is 1.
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
    // One arg call fills all three places at once, so a percent sign in vaId is not taken for a
    // place marker.
    return mal.arg(vaId, FormatFloat(QStringLiteral("#,##0.00"), lagret), FormatFloat(QStringLiteral("#,##0.00"), verdi));
}

QString FeilplukkTekst(int orId, TCurrency bestilt, TCurrency total)
{
    return QStringLiteral("Feilplukk ordre %1: Skal levere: %2 Levert: %3")
        .arg(orId)
        .arg(FormatFloat(QStringLiteral("0.00"), bestilt), FormatFloat(QStringLiteral("0.00"), total));
}

} // namespace ostrel::orders
