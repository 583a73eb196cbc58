/*
 * Decides, from plain values alone, what a goods receipt accepts, asks or stores; the functions
 * touch no database or widget and keep no state between calls. An empty string or empty optional
 * means there is nothing to refuse, ask, fill in or change, so callers have to test for it. The
 * refusals compare the status by range, so -1 behaves like 0 and a value above 2 like 2, while
 * FillColumn matches 0 and 1 exactly.
 */
#include "tframottaksregistreringrules.h"

#include "core/valuetext.h"

namespace ostrel::purchasing {

namespace {

const char* const kControlled = "Kan ikke endre et mottak som er kontrollert.";

TCurrency Or0(const std::optional<TCurrency>& v) { return v.value_or(TCurrency()); }

QString Fixed2(const std::optional<TCurrency>& v) { return ostrel::FormatFixed(QVariant::fromValue(Or0(v)), 2, false); }

} // namespace

QStringList ReceiptStatusTexts()
{
    return {QStringLiteral("Under registrering"), QStringLiteral("Klart for kontroll"), QStringLiteral("Kontrollert")};
}

QString ReceivedQuantityRefusal(int status)
{
    if (status == 1)
        return QStringLiteral("Kan ikke registrere mottatt antall på et mottak som er klart for kontroll.");
    if (status >= 2)
        return QString::fromUtf8(kControlled);
    return {};
}

TControlledDecision ControlledQuantityDecision(int status, bool hasValue, bool rateConfirmed)
{
    // The status is tested before the rate, so ConfirmRate can only come out at status 1. There a
    // typed quantity without a confirmed rate gives ConfirmRate, while clearing the quantity is
    // accepted at once.
    if (status < 1)
        return {TControlledStep::Refuse, QStringLiteral("Kan ikke registrere antall på et mottak som ikke er klart for \nkontroll.")};
    if (status >= 2)
        return {TControlledStep::Refuse, QString::fromUtf8(kControlled)};
    if (hasValue && !rateConfirmed)
        return {TControlledStep::ConfirmRate, {}};
    return {};
}

bool RateStaysConfirmed(bool wasConfirmed, bool hasValue, int status)
{
    return wasConfirmed && hasValue && status == 1;
}

QString LinePostRefusal(int status, bool hasControlledQuantity)
{
    // Status 0 is refused before the other two arguments are looked at, so this call only fetches
    // the text and keeps both refusals worded alike.
    if (status < 1 && hasControlledQuantity)
        return ControlledQuantityDecision(0, true, false).Refusal;
    if (status >= 2)
        return QString::fromUtf8(kControlled);
    return {};
}

std::optional<TCurrency> LineRate(bool rateConfirmed, bool lineHasRate, TCurrency newRate)
{
    // A rate of zero or less is never handed out, even to a line without one.
    if ((rateConfirmed || !lineHasRate) && newRate > TCurrency())
        return newRate;
    return std::nullopt;
}

bool PackagingCheckNeeded(bool checkSetting, TCurrency quantity)
{
    if (!checkSetting)
        return false;
    // Halves to even: 0,5 gives 0, 1,5 gives 2.
    const std::int64_t scaled = quantity.Scaled();
    // Division truncates toward zero, so a negative quantity has no positive rest, is never
    // rounded up and gives false. 0,6 has a rest above half and becomes 1, which gives true.
    std::int64_t whole = scaled / TCurrency::Scale;
    const std::int64_t rest = scaled % TCurrency::Scale;
    if (rest * 2 > TCurrency::Scale || (rest * 2 == TCurrency::Scale && whole % 2 != 0))
        ++whole;
    return whole >= 1;
}

QString UncontrolledLinesQuestion(int count)
{
    if (count <= 0)
        return {};
    return QStringLiteral("Det er %1 linjer som ikke har kontrollert antall, skal statusen likevel settes til kontrollert?").arg(count);
}

QString FillColumn(int status)
{
    if (status == 0)
        return QStringLiteral("Bld_MottattAntall");
    if (status == 1)
        return QStringLiteral("Bld_Antall");
    return {};
}

bool RateMustBeAsked(const QString& receivingCurrency, const QString& orderCurrency)
{
    return receivingCurrency.trimmed().compare(orderCurrency.trimmed(), Qt::CaseInsensitive) != 0;
}

QList<bool> DeviationChecks(qint64 mask, int count)
{
    QList<bool> checks;
    // Stopping at 63 keeps the sign bit out of use. Mask 5 with count 4 gives true, false, true,
    // false.
    for (int n = 0; n < count && n < 63; ++n)
        checks << ((mask >> n) & 1);
    return checks;
}

qint64 DeviationMask(const QList<bool>& checks)
{
    qint64 mask = 0;
    // The 1 is widened before the shift, since a plain int could not hold the higher bits. Bits
    // beyond the list's length are not carried over from an earlier mask.
    for (int n = 0; n < checks.size() && n < 63; ++n)
        if (checks[n])
            mask |= qint64(1) << n;
    return mask;
}

// A missing value equals 0 here, so missing against 0 is no difference.
bool AntPrEnhetDiffers(const TPackaging& p) { return Or0(p.VaAntPrEnhet) != Or0(p.BlAntPrEnhet); }

bool MengdePrKartongDiffers(const TPackaging& p) { return Or0(p.VaMengdePrKartong) != Or0(p.BlMengdePrKartong); }

QString AntPrEnhetQuestion(const TPackaging& p)
{
    return QStringLiteral("Vil du endre \"Ant. pr. enhet\" i varekortet fra %1 til %2").arg(Fixed2(p.VaAntPrEnhet), Fixed2(p.BlAntPrEnhet));
}

QString MengdePrKartongQuestion(const TPackaging& p)
{
    return QStringLiteral("Vil du endre \"Mengde pr. kartong\" i varekortet fra %1 til %2")
        .arg(Fixed2(p.VaMengdePrKartong), Fixed2(p.BlMengdePrKartong));
}

QString ControlFormOrderBy(bool groupByProduct, bool byArticle)
{
    QString order;
    if (groupByProduct)
        order += QStringLiteral("p_id,");
    order += byArticle ? QStringLiteral("bl_va_id,") : QStringLiteral("bl_id,");
    // Each part ends in a comma and the last one is cut: grouped by article this gives "order by
    // p_id,bl_va_id".
    order.chop(1);
    return QStringLiteral("order by ") + order;
}

} // namespace ostrel::purchasing
