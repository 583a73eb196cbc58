/*
 * Checks an offer's header and works out its period code, day limits and prices from plain values
 * alone. CheckOffer gathers the faults in one list instead of stopping at the first, and leaves it
 * to the caller to clear the method. The price functions calculate in TCurrency, and OfferPrice
 * ends in RoundToDigit so that a line's price follows the offer's rounding digit.
 */
#include "pristilbudrules.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTime>

namespace ostrel::offers {

QString PeriodCode(const QDate& start)
{
    const int week = start.weekNumber();
    return QStringLiteral("%1%2").arg(start.year() % 100, 2, 10, QLatin1Char('0')).arg(week, 2, 10, QLatin1Char('0'));
}

bool PeriodCodeValid(const QString& code)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{4}$"));
    if (!digits.match(code).hasMatch())
        return false;
    return code.left(2).toInt() <= 52 && code.right(2).toInt() >= 1;
}

QString PeriodCodeFault(const QDate& today)
{
    return QStringLiteral("Du må oppgi perioden i formatet ÅÅMM, f.eks %1%2")
        .arg(today.year() % 100, 2, 10, QLatin1Char('0'))
        .arg(today.weekNumber());
}

bool FixedDiscountShown(const QVariant& type, const QVariant& method)
{
    // A null would convert to 0, which is a type and a method of its own, so a missing value is
    // carried as -1.
    const int t = type.isNull() ? -1 : type.toInt();
    const int m = method.isNull() ? -1 : method.toInt();
    return (t == 4 || t == 5) && (m == 1 || m == 2);
}

TOfferCheck CheckOffer(const TOfferHeader& h)
{
    TOfferCheck r;
    TFaultList& f = r.Faults;
    f.Check(!h.Navn.trimmed().isEmpty(), QStringLiteral("Du må velge et navn før du kan lagre."), QStringLiteral("Pr_Navn"));
    f.Check(!h.Type.isNull(), QStringLiteral("Du må velge en pristilbudtype før du kan lagre."), QStringLiteral("Pr_Type"));
    f.Check(!h.PiId.isNull(), QStringLiteral("Du må velge en priskategori før du kan lagre."), QStringLiteral("Pr_Pi_ID"));
    f.Check(h.FraDato.isValid(), QStringLiteral("Du må velge når pristilbudet skal starte før du kan lagre."),
            QStringLiteral("Pr_FraDato"));
    f.Check(h.TilDato.isValid(), QStringLiteral("Du må velge når pristilbudet skal slutte før du kan lagre."),
            QStringLiteral("Pr_TilDato"));
    // The order is compared only when both dates exist, since a missing one already has its own
    // fault. Equal dates pass, which gives an offer of one day.
    if (h.FraDato.isValid() && h.TilDato.isValid())
        f.Check(h.TilDato >= h.FraDato, QStringLiteral("Startdatoen for tilbudet må være lavere eller lik sluttdatoen."),
                QStringLiteral("Pr_FraDato"));
    const int type = h.Type.isNull() ? -1 : h.Type.toInt();
    const int method = h.Metode.isNull() ? -1 : h.Metode.toInt();
    // Types 0 to 2 accept no method, 0 or 4. Type 1 with method 2 gets the fault and sets
    // ClearMethod; type 1 with method 4 passes.
    if (type >= 0 && type <= 2 && method != -1 && method != 0 && method != 4) {
        r.ClearMethod = true;
        f.Add(QStringLiteral("Om du velger en beregningsmetode så er det kun mengdetilbud som er gyldig valg for vanlige tilbud "
                             "(ikke medlemstilbud)"),
              QStringLiteral("Pr_Beregningsmetode"));
    }
    if (type == 4 || type == 5) {
        f.Check(method != -1, QStringLiteral("Du må oppgi en verdi i feltet \"Beregning\" når pristilbudtype er medlemstilbud"),
                QStringLiteral("Pr_Beregningsmetode"));
        // The discount is demanded only where it is shown. Both limits are allowed: 0 and 100
        // pass, 100.5 does not.
        if (FixedDiscountShown(h.Type, h.Metode)) {
            if (h.FastRabatt.isNull())
                f.Add(QStringLiteral("Du må oppgi en verdi i \"Fast rabatt\" når pristilbudtype er medlemstilbud"),
                      QStringLiteral("Pr_Fast_Rabatt"));
            else if (h.FastRabatt.toDouble() < 0 || h.FastRabatt.toDouble() > 100)
                f.Add(QStringLiteral("\"Fast rabatt\" må ha verdi mellom 0 og 100 (%)"), QStringLiteral("Pr_Fast_Rabatt"));
        }
    }
    if (h.TypeWasAgreement && type != 6 && h.HasAgreements)
        f.Add(QStringLiteral("Du kan ikke endre pristilbudtype fra medlemstilbud, fordi tilbudet er koblet opp til kundeavtaler"),
              QStringLiteral("Pr_Type"));
    return r;
}

QDateTime StartOfDay(const QDate& d)
{
    return QDateTime(d, QTime(0, 0, 0));
}

QDateTime EndOfDay(const QDate& d)
{
    return QDateTime(d, QTime(23, 59, 59));
}

TCurrency RoundToDigit(TCurrency price, std::optional<int> digit)
{
    if (!digit)
        return price;
    // Zero and negative digits are a count of decimals with the sign turned: -2 rounds to two
    // decimals, 0 to none.
    if (*digit <= 0)
        return price.Rounded(-*digit);
    std::int64_t unit = TCurrency::Scale;
    for (int i = 0; i < *digit; ++i)
        unit *= 10;
    const std::int64_t v = price.Scaled();
    const std::int64_t half = unit / 2;
    // Integer division cuts towards zero, so half a unit is first added in the direction of the
    // sign. With digit 1, 124 becomes 120, 125 becomes 130 and -125 becomes -130.
    const std::int64_t q = (v >= 0 ? v + half : v - half) / unit;
    return TCurrency::FromScaled(q * unit);
}

TCurrency PriceChange(TCurrency price, TCurrency ordinary)
{
    if (ordinary == TCurrency(0))
        return 0;
    // A price of 79.90 against an ordinary 99.90 gives -20.02; a dearer offer gives a positive
    // figure. The test above keeps a zero ordinary price out of the division.
    return ((price - ordinary) * TCurrency(100) / ordinary).Rounded(2);
}

TCurrency OfferPrice(TCurrency ordinary, TCurrency percentOff, std::optional<int> digit)
{
    // The discount is taken off before the rounding: 99.90 at 25 percent off is 74.925, which
    // digit 0 makes 75.
    return RoundToDigit(ordinary - ordinary * percentOff / TCurrency(100), digit);
}

std::optional<QString> GroupOfferFault(TCurrency percent, int groups)
{
    // The percentage is tested first, so a choice with both faults is told only this one. Exactly
    // 100 is allowed.
    if (percent > TCurrency(100))
        return QStringLiteral("Prosentsats kan ikke overstige 100%");
    if (groups < 1)
        return QStringLiteral("Du må velge minst 1 varegruppe");
    return std::nullopt;
}

QString GroupIdList(const QList<int>& ids)
{
    QStringList parts;
    for (int id : ids)
        parts << QString::number(id);
    return parts.join(QLatin1Char(','));
}

} // namespace ostrel::offers
