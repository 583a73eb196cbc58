/*
 * Works out the article window's checks, defaults, rate and texts from the values handed in,
 * without reading a dataset or showing anything itself. The functions share no state and none
 * calls another, so they can be called in any order. A missing value arrives as blank text or an
 * empty optional, and the function that reads it either reports a fault or falls back to the next
 * choice.
 */
#include "tvareformrules.h"

namespace ostrel::articles {

TFaultList CheckArticleBeforeSave(const TVareSaveInput& v)
{
    TFaultList faults;
    // Trims first, so a value of spaces alone counts as missing. The messages go through UTF-8 for
    // their Norwegian letters; the field names are plain ASCII.
    const auto required = [&faults](const QString& value, const char* message, const char* field) {
        faults.Check(!value.trimmed().isEmpty(), QString::fromUtf8(message), QString::fromLatin1(field));
    };
    required(v.VaId, "Du må oppgi et varenummer for denne varen", "Va_ID");
    required(v.Navn, "Du må oppgi et navn for denne varen", "Va_Navn");
    required(v.VgId, "Du må oppgi varegruppe for denne varen", "Va_Vg_ID");
    required(v.PrisInn, "Du må oppgi pris inn for denne varen", "Va_PrisInn");
    required(v.VuId, "Du må oppgi valuta for denne varen", "Va_Vu_ID");
    required(v.LeId, "Du må oppgi leverandør for denne varen", "Va_Le_ID");
    required(v.BbId, "Du må oppgi betalingsbetingelse for denne varen", "Va_Bb_ID");
    required(v.LbId, "Du må oppgi leveringsbetingelse for denne varen", "Va_Lb_ID");
    // A blank price already has its fault from the required check, so it is parsed only when given
    // and gets one fault, not two.
    if (!v.PrisInn.trimmed().isEmpty()) {
        TCurrency p;
        faults.Check(TCurrency::TryParse(v.PrisInn.trimmed(), p), QStringLiteral("Pris inn må være et tall"),
                     QStringLiteral("Va_PrisInn"));
    }
    if (!v.FastDekningsgrad.trimmed().isEmpty()) {
        TCurrency dg;
        // The comparison runs only after a successful parse, so dg is never judged unread. "25"
        // passes; "0", "-5" and "abc" each give this one fault.
        faults.Check(TCurrency::TryParse(v.FastDekningsgrad.trimmed(), dg) && dg > TCurrency(0),
                     QStringLiteral("Fast dekningsgrad skal oppgis i %, og må være > 0 hvis den oppgis."),
                     QStringLiteral("Va_FastDekningsgrad"));
    }
    return faults;
}

QString NewArticleNumber(const QString& departmentNumber, const QString& prefixSetting, qint64 id)
{
    const QString setting = prefixSetting.trimmed();
    // Department "12" and id 345 give "12345" with the setting blank or "1", and "345" with any
    // other setting.
    const bool prefixing = setting.isEmpty() || setting == QLatin1String("1");
    const QString prefix = prefixing ? departmentNumber.trimmed() : QString();
    return prefix + QString::number(id);
}

QString DefaultCurrency(const QString& employeeCurrency, const QString& localCurrency)
{
    if (!employeeCurrency.trimmed().isEmpty())
        return employeeCurrency.trimmed();
    if (!localCurrency.trimmed().isEmpty())
        return localCurrency.trimmed();
    return QStringLiteral("NOK");
}

std::optional<TCurrency> RateForNewCurrency(const TValutaKurser& valuta)
{
    if (!valuta.Found)
        return std::nullopt;
    // Tests whether a rate is present, not its size: a stored 0 is returned and ends the search.
    for (const auto& rate : {valuta.KursVedKalkyle, valuta.SisteVaremottakKurs, valuta.Kurs})
        if (rate)
            return rate;
    return std::nullopt;
}

TCurrency EffectiveRate(const TEffectiveRateInput& in)
{
    if (in.SisteVaremottakKurs)
        return *in.SisteVaremottakKurs;
    // A missing freight factor is no freight (0), as in the cost price itself.
    const TCurrency factor = in.Kostprisfaktor.value_or(TCurrency(0));
    const TCurrency ratio = in.Forhold.value_or(TCurrency(1));
    // Takes the cost price apart in steps: fixed costs off, then toll, then freight. Cost 1320
    // without fixed costs, toll 10 and factor 0.2 give 1320 / 1.1 / 1.2 = 1000; with price 100 and
    // ratio 1 the rate is 10.
    TCurrency base = in.KostPris - in.DiverseKost - in.Kvotekostnad;
    // Toll -100 would make the divisor 0, as would a factor of -1 below; both steps are then left
    // out.
    if (in.Toll != TCurrency(0) && in.Toll != TCurrency(-100))
        base = base / (in.Toll / TCurrency(100) + TCurrency(1));
    if (factor != TCurrency(0) && factor != TCurrency(-1))
        base = base / (factor + TCurrency(1));
    // A zero price cannot be divided by, and a base equal to the price shows no conversion, so
    // both go on to the calculation rate.
    if (base != in.PrisInn && in.PrisInn != TCurrency(0))
        return base / in.PrisInn * ratio;
    // The main currency's row need not carry a calculation rate: its rate is 1.
    if (in.KursVedKalkyle == TCurrency(0) && in.Hovedvaluta)
        return TCurrency(1);
    return in.KursVedKalkyle;
}

QString ArticleCaption(bool inserting, const QString& vaId, bool slettet)
{
    QString caption = inserting ? QStringLiteral("<Ny>") : QStringLiteral("Vare: ") + vaId;
    if (slettet)
        caption += QStringLiteral(" (SLETTET !!)");
    return caption;
}

TArticleLayout ArticleLayoutOf(const QString& company)
{
    // A name with none of these parts, an empty one included, gets the same values as the struct's
    // defaults.
    const bool rightGroup = company.contains(QLatin1String("Fennik")) || company.contains(QLatin1String("Sorvex")) ||
                            company.contains(QLatin1String("Glodvik"));
    return {.TakeHome = !rightGroup, .AmountPerUnit = company.contains(QLatin1String("tarnox"), Qt::CaseInsensitive)};
}

QStringList ProductDeviationNotes(const std::optional<QDateTime>& opened, const std::optional<QDateTime>& closed,
                                  const QDateTime& now)
{
    QStringList notes;
    // A date equal to now gives no note. Both notes can come at once, the opening date's first.
    if (opened && *opened > now)
        notes << QStringLiteral("NB! Opprettet avviksdato er oppgitt fremover i tid.");
    if (closed && *closed > now)
        notes << QStringLiteral("NB! Avsluttet avviksdato er oppgitt fremover i tid.");
    return notes;
}

} // namespace ostrel::articles
