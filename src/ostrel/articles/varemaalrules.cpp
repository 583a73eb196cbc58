/*
 * Turns the text and numbers of the measure boxes into volumes, weights and save checks, with no
 * state kept between calls. Number and Filled read the same kind of value in two ways: one for
 * calculating, where empty counts as 0, and one for the required fields, where empty is a fault.
 * SjekkDelvare walks the component structure through a callback, so the caller decides where the
 * components come from.
 */
#include "varemaalrules.h"

#include "core/formatfloat.h"
#include "core/valuetext.h"

#include <cmath>

namespace ostrel::articles {

namespace {

double Number(const QVariant& v)
{
    return v.isNull() ? 0.0 : v.toString().toDouble();
}

bool Filled(const QVariant& v)
{
    return !v.isNull() && !v.toString().trimmed().isEmpty();
}

} // namespace

double VolumDm3(const QVariant& h, const QVariant& b, const QVariant& l)
{
    // 30 × 20 × 10 cm gives 6000 / 1000 = 6 dm³.
    return Number(h) * Number(b) * Number(l) / 1000.0;
}

double DmTilM3(double dm3)
{
    return dm3 / 1000.0;
}

double GramTilKg(const QVariant& gram)
{
    return Number(gram) / 1000.0;
}

QString MaalTekst(double value, int decimals)
{
    if (value == 0.0)
        return QString();
    return ostrel::FormatFloat(QStringLiteral("#,##0.") + QString(decimals, QLatin1Char('0')), value);
}

std::optional<double> KgTekstTilGram(const QString& text)
{
    const std::optional<QString> typed = ostrel::ParseDecimal(text);
    bool ok = false;
    const double kg = typed ? typed->toDouble(&ok) : 0.0;
    // Text that ParseDecimal refuses leaves ok false, so it ends here too.
    if (!ok || !std::isfinite(kg))
        return std::nullopt;
    // Rounding to four decimals of a gram removes binary residue: "1,2345" becomes 1234.5.
    return std::round(kg * 1000.0 * 10000.0) / 10000.0;
}

QString SjekkPakrevdeMaal(const TMaalKrav& krav, const TMaalVerdier& verdier)
{
    // A typed 0 counts as filled.
    const auto all = [](const QVariant (&v)[3]) { return Filled(v[0]) && Filled(v[1]) && Filled(v[2]); };
    if (krav.Kartong && !all(verdier.Kartong))
        return QStringLiteral("Du må oppgi kartongmål for å lagre");
    if (krav.Dpak && !all(verdier.Dpak))
        return QStringLiteral("Du må oppgi DPAK-mål for å lagre");
    if (krav.Brutto && !all(verdier.Brutto))
        return QStringLiteral("Du må oppgi bruttomål for å lagre");
    return QString();
}

TDelvareSjekk SjekkDelvare(const QString& main, const QString& component,
                           const std::function<QStringList(const QString&)>& componentsOf)
{
    const QString top = main.trimmed().toUpper();
    const QString first = component.trimmed().toUpper();
    if (first == top)
        return TDelvareSjekk::SegSelv;
    // Depth first with the path of the branch being walked.
    QStringList path{top};
    std::function<bool(const QString&)> walk = [&](const QString& article) {
        if (path.contains(article))
            return false;
        // With B given to A, B holding C and C holding A, the path is A, B, C when A turns up
        // again: Rekursjon.
        path.append(article);
        for (const QString& c : componentsOf(article))
            if (!walk(c.trimmed().toUpper()))
                return false;
        // Leaving the branch frees the article for the next one; a failed walk skips this because
        // the whole search ends.
        path.removeLast();
        return true;
    };
    return walk(first) ? TDelvareSjekk::Ok : TDelvareSjekk::Rekursjon;
}

} // namespace ostrel::articles
