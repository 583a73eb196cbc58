/*
 * Holds the calculations and checks behind the new-product window as free functions that work on
 * their arguments alone, without widgets or a database. Measures and lookup values become article
 * numbers and names, while purchase prices, duty and currency rates become cost prices, category
 * prices and margins. The cost price functions just prepare the input, and the arithmetic itself
 * is left to the pricing namespace. CheckEntryForm uses the same test for a complete variant row
 * as IsSavable offers to callers. Missing values travel as empty optionals, so zero and not given
 * stay apart unless a function merges them on purpose.
 */
#include "tnyproduktvareformrules.h"

#include "core/pricerules.h"

#include <cmath>

namespace ostrel::newproducts {

namespace {

const TCurrency kZero(0);
const TCurrency kHundred(100);

bool Empty(const QVariant& v)
{
    // Money counts as filled in even when it is zero, so a duty of 0 passes the form check. This
    // is tested first because toString on a custom type may give an empty text.
    if (v.isValid() && v.userType() == qMetaTypeId<TCurrency>())
        return false;
    return !v.isValid() || v.isNull() || v.toString().trimmed().isEmpty();
}

// Ignores case and returns the first match, or null. The pointer refers into the caller's list and
// holds as long as that list is unchanged. Type 1 is used for sizes and type 0 for colours.
const TLookupValue* FindValue(const QList<TLookupValue>& lookup, int type, const QString& name)
{
    for (const TLookupValue& v : lookup)
        if (v.Agm_Type == type && v.Av_Navn.compare(name, Qt::CaseInsensitive) == 0)
            return &v;
    return nullptr;
}

} // namespace

QString ShownNumber(const TOptNumber& value)
{
    if (!value)
        return {};
    // Fifteen significant digits hide binary rounding and drop trailing zeros: 40.0 becomes 40,
    // and 0.1 + 0.2 becomes 0,3.
    QString text = QString::number(*value, 'g', 15);
    return text.replace(QLatin1Char('.'), QLatin1Char(','));
}

// Joins the measures that are present: width 40, length 60 and volume 500 give "40x60 cm 500 ml".
// A separator is added only after earlier text, so a missing width leaves no leading x.
QString DimensionText(const TNetMeasures& m)
{
    QString text = ShownNumber(m.Bredde);
    for (const TOptNumber& side : {m.Lengde, m.Hoyde})
        if (side)
            text += (text.isEmpty() ? QString() : QStringLiteral("x")) + ShownNumber(side);
    if (!text.isEmpty())
        text += QStringLiteral(" cm");
    if (m.Volum)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + ShownNumber(m.Volum) + QStringLiteral(" ml");
    if (m.Diameter)
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + QStringLiteral("ø ") + ShownNumber(m.Diameter);
    return text;
}

QString DimensionCode(const TNetMeasures& m)
{
    // The first measure with a value decides the code, so the order of this list is part of the
    // article number. Changing it would give new variants other numbers.
    for (const TOptNumber& v : {m.Lengde, m.Bredde, m.Hoyde, m.Vekt, m.Volum, m.Diameter}) {
        QString shown = ShownNumber(v).trimmed();
        if (shown.isEmpty())
            continue;
        // The decimal sign is dropped and the rest cut or zero-filled to three digits: 12,5 gives
        // 125, 8 gives 008 and 1250 gives 125. Different measures can thus share a code.
        shown.remove(QLatin1Char(',')).remove(QLatin1Char('.'));
        return shown.left(3).rightJustified(3, QLatin1Char('0'));
    }
    return {};
}

bool OfferColour(const QString& varenrTekst, bool fennik)
{
    return !fennik || varenrTekst.trimmed().size() == 3;
}

// Product number, size part and colour part in that order: 1234, a length of 60 with no size match
// and a colour with number text 05 give 123406005. ShownArticleNumber then shows it as
// 1234-060-05.
QString BuildArticleNumber(const QString& pId, const QString& sizeText, const QString& colour, const TNetMeasures& m,
                           const QList<TLookupValue>& lookup, bool lookupOpen, bool fennik)
{
    QString number = pId.trimmed();
    if (!lookupOpen)
        return number;
    // With fennik set the size lookup is skipped and the size part comes from the measures.
    const TLookupValue* size = fennik ? nullptr : FindValue(lookup, 1, sizeText);
    if (size && !size->Av_VarenrTekst.trimmed().isEmpty())
        number += size->Av_VarenrTekst.trimmed();
    else
        number += DimensionCode(m);
    // A colour that is not in the lookup adds nothing, so the number becomes shorter.
    if (const TLookupValue* c = FindValue(lookup, 0, colour))
        number += c->Av_VarenrTekst.trimmed();
    return number;
}

QString ShownArticleNumber(const QString& vaId)
{
    // The grouping fits nine characters, 4-3-2; other lengths are returned unchanged.
    if (vaId.size() != 9)
        return vaId;
    return vaId.left(4) + QLatin1Char('-') + vaId.mid(4, 3) + QLatin1Char('-') + vaId.mid(7, 2);
}

QString FullProductName(const QString& pNavn, const QString& vgVarenavn)
{
    return pNavn.trimmed() + QLatin1Char(' ') + vgVarenavn.trimmed();
}

QString BuildVariantName(const QString& pNavn, const QString& pNavnFullstendig, const QString& vgVarenavn,
                         const QString& sizeText, const QString& colour, const QString& suffix)
{
    QString name = !vgVarenavn.trimmed().isEmpty() ? pNavn.trimmed() + QLatin1Char(' ') + vgVarenavn.trimmed()
                                                   : pNavnFullstendig.trimmed();
    name += QLatin1Char(' ') + sizeText;
    if (!colour.trimmed().isEmpty())
        name += QLatin1Char(' ') + colour.trimmed().toLower();
    if (!suffix.trimmed().isEmpty())
        name += QLatin1Char(' ') + suffix.trimmed();
    // The cut falls at the end, so a long name loses its suffix first and then its colour.
    return name.left(50);
}

bool IsSavable(const QString& vaId, const QString& colour, const QString& sizeText)
{
    return !vaId.trimmed().isEmpty() && !colour.trimmed().isEmpty() && !sizeText.trimmed().isEmpty();
}

TCurrency VariantCostPrice(const TOptMoney& vaPrisInn, const TOptMoney& pPrisInn, const TOptMoney& fraktfaktor,
                           const TOptMoney& toll, const TCurrencyRate& currency, const TOptMoney& diverseKost)
{
    pricing::TKostprisInput in;
    // The variant's own purchase price goes before the product's, even when it is zero.
    in.PrisInn = vaPrisInn ? vaPrisInn : pPrisInn;
    in.Fraktfaktor = fraktfaktor;
    in.Toll = toll;
    if (currency.Found) {
        in.KursVedKalkyle = currency.KursVedKalkyle;
        in.ValutaSisteVaremottakKurs = currency.SisteVaremottakKurs;
        in.Kurs = currency.Kurs;
        in.Forhold = currency.Forhold;
    } else {
        // Without a known currency the rate and the ratio are both 1, so the amount is not
        // converted.
        in.Kurs = TCurrency(1);
        in.Forhold = TCurrency(1);
    }
    in.DiverseKost = diverseKost;
    return pricing::CalculateCostPrice(in);
}

TCurrency TypeCostPrice(const TKostprisType& type, const TOptMoney& prisInn)
{
    pricing::TTypeKostprisInput in;
    in.VaPrisInn = prisInn;
    // The factor is typed as a percentage, so 15 becomes 0.15. A missing, zero or negative one
    // leaves Fraktfaktor unset.
    if (type.Lb_Kostprisfaktor && *type.Lb_Kostprisfaktor > kZero)
        in.Fraktfaktor = *type.Lb_Kostprisfaktor / kHundred;
    // A duty of zero is treated as not given here, unlike in the form check.
    if (type.Vak_Toll && *type.Vak_Toll != kZero)
        in.VakToll = type.Vak_Toll;
    in.VakKurs = type.Vak_Kurs;
    in.VafForhold = type.Vaf_Forhold;
    in.VakDiversekost = type.Vak_Diversekost;
    return pricing::CalculateTypeCostPrice(in);
}

TCurrency CategoryPrice(const TPriceCategory& c, const TOptMoney& base)
{
    // A zero rate would divide by zero, so it counts as 1. Base 100, markup 2, ratio 100 and rate
    // 1000 give 100 * 2 * 100 / 1000 = 20.
    const TCurrency rate = c.Vu_Kurs == kZero ? TCurrency(1) : c.Vu_Kurs;
    return base.value_or(kZero) * c.Pi_KostprisPaaslag.value_or(kZero) * c.Vu_Forhold / rate;
}

TStagedPrice StagedPrice(const TPriceCategory& c, const TOptMoney& columnValue)
{
    if (!columnValue)
        return {};
    if (c.Pi_Vu_ID.trimmed().isEmpty())
        return {columnValue, std::nullopt};
    const TCurrency ratio = c.Vu_Forhold == kZero ? TCurrency(1) : c.Vu_Forhold;
    // The reverse of the conversion in CategoryPrice: 20 with rate 1000 and ratio 100 gives 200,
    // and the typed 20 is kept beside it. A category without a currency returns the amount alone.
    return {*columnValue * c.Vu_Kurs / ratio, columnValue};
}

TVariantMargin VariantMargin(const TOptMoney& utsalgspris, const TOptMoney& kostpris, bool inklMva, const TOptMoney& mvaSats)
{
    const TCurrency price = utsalgspris.value_or(kZero);
    const TCurrency mva = mvaSats.value_or(kZero);
    // Takes the tax out of the price first: 125 with 25 percent gives 100 net. With a cost price
    // of 60 the margin is 40, or 40 percent.
    const TCurrency net = inklMva && mva != kZero ? price / (mva / kHundred + TCurrency(1)) : price;
    const TCurrency db = net - kostpris.value_or(kZero);
    // A net price of zero can't be divided by, and the percentage is then set to 100.
    return {db, net != kZero ? db * kHundred / net : kHundred};
}

TOptNumber VolumeDm3(const TOptNumber& h, const TOptNumber& b, const TOptNumber& l)
{
    if (!h || !b || !l)
        return std::nullopt;
    // With sides in centimetres, 40 x 30 x 20 is 24000 cubic centimetres, or 24 dm3.
    return *h * *b * *l / 1000.0;
}

TOptNumber KilogramsToGrams(const QString& text)
{
    bool ok = false;
    const double kg = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return std::round(kg * 1000 * 1000) / 1000; // grams to three decimals: no binary tail
}

QString GrossWeightQuestion(const TOptNumber& grams, const TOptNumber& limit)
{
    // An empty text means there is nothing to ask. A missing or non-positive limit turns the
    // question off, and a weight equal to the limit passes.
    if (!grams || !limit || *limit <= 0 || *grams <= *limit)
        return {};
    return QStringLiteral("Oppgitt verdi er større enn %1 gram er dette korrekt?").arg(QString::number(*limit, 'f', 0));
}

QString DescriptionInfo(int bkId, const QString& info)
{
    const QString t = info.trimmed();
    // 100 becomes 100%, while a text that already has a percent sign somewhere is returned as
    // typed.
    if (bkId == 3 && !t.isEmpty() && !t.contains(QLatin1Char('%')))
        return t + QLatin1Char('%');
    return info;
}

// Collects the faults instead of stopping at the first, in the order of the checks below. Each
// fault names its page and, where there is one, the control or grid field. An empty list means
// that the form passed.
QList<TEntryFault> CheckEntryForm(const TEntryFormInput& in)
{
    using P = TNyProduktPage;
    QList<TEntryFault> out;
    const auto need = [&](bool ok, const char* message, const char* control, P page = P::Product) {
        if (!ok)
            out.append({QString::fromUtf8(message), page, QString::fromLatin1(control)});
    };
    need(!in.P_Id.trimmed().isEmpty(), "Produkt nummer må fylles ut", "edP_Id");
    need(!in.P_Navn.trimmed().isEmpty(), "Produkt navn må fylles ut", "edP_navn");
    need(!Empty(in.P_Vg_Id), "Varegruppe må fylles ut", "lcVg_Id");
    need(!Empty(in.P_Agr_Id), "Attributt gruppe må fylles ut", "lcP_Agr_Id");
    need(!Empty(in.P_Vk_Id), "Sortiment må fylles ut", "lcSortiment");
    need(!Empty(in.P_Ses_Id), "Sesong må fylles ut", "cbSesong");
    need(!Empty(in.P_Sti_Id), "Stil må fylles ut", "cbStil");
    need(!Empty(in.P_Pg_Id), "Prisstige må fylles ut", "lcP_Pg_Id");
    need(in.Certifications >= 1, "Du må velge minst 1 sertifisering", "ccmbSertifisering");
    need(!Empty(in.P_AntPrEnhet), "Ant. pr. enhet må fylles ut", "edP_AntPrEnhet");
    need(!Empty(in.P_MengdePrKartong), "Ant. pr. kartong må fylles ut", "edP_MengdePrKartong");
    need(!Empty(in.P_MinLager), "Min. lager må fylles ut", "edP_MinLager");
    need(!Empty(in.P_Le_Id), "Leverandør må fylles ut", "lcP_Le_Id");
    need(!Empty(in.P_Vu_Id), "Valuta må fylles ut", "lcP_Vu_Id");
    need(!Empty(in.P_La_Id), "Opprinnelsesland må fylles ut", "lcP_La_Id");
    // The duty editor is on the prices page in the second version, so the fault has to point
    // there.
    need(!Empty(in.P_Toll), "Toll må fylles ut", "edP_Toll", in.SecondVersion ? P::Prices : P::Product);
    need(!in.RequiredAttributeMissing, "Du må velge en verdi for hver attributt som er påkrevd", "grProduktAttributt");
    need(in.TariffSelections >= 1, "Du må velge minst et tolltariff-nummer", "", P::Tariff);

    bool anyNumber = false;
    for (const TCheckedVariant& v : in.Variants)
        anyNumber = anyNumber || !v.Va_Id.isNull();
    need(anyNumber, "Du må opprette minst 1 variant (vare)", "", P::Variants);
    for (int row = 0; row < in.Variants.size(); ++row) {
        const TCheckedVariant& v = in.Variants[row];
        // Incomplete rows are not saved, so their weights and quantities are not checked.
        if (!IsSavable(v.Va_Id, v.Colour, v.SizeText))
            continue;
        // Compared only when both values are present, and equal values pass: 12 per unit with a
        // full shelf of 6 is a fault.
        if (v.FullBehIButikk && v.AntPrEnhet && *v.AntPrEnhet > *v.FullBehIButikk)
            out.append({QStringLiteral("Du kan ikke sette \"Full hylle\" lavere enn \"Ant. pr. enhet\""), P::Variants,
                        QStringLiteral("Va_FullBehIButikk"), row});
        if (!v.Bruttovekt)
            out.append({QStringLiteral("Du må oppgi bruttovekt for varenr. %1").arg(v.Va_Id.trimmed()), P::Variants,
                        QStringLiteral("Va_Vd_bruttovekt"), row});
        if (!v.Nettovekt)
            out.append({QStringLiteral("Du må oppgi nettovekt for varenr. %1").arg(v.Va_Id.trimmed()), P::Variants,
                        QStringLiteral("Va_Vd_nettovekt"), row});
    }
    need(in.Symbols >= 1, "Du må velge minst et symbol", "", P::Symbols);
    return out;
}

} // namespace ostrel::newproducts
