/*
 * Decides what the purchase-order window shows, asks, refuses and calculates, in free functions
 * that take plain values and return texts, flags, dates or amounts. They keep no state between
 * calls and open no dialog, so carrying out an answer is left to the caller. Two helpers are
 * shared: Blank settles what counts as not filled in, and HeltallHalvTilPar gives the whole
 * numbers behind both the free-freight question and the line sum.
 */
#include "tbestillingformrules.h"

#include "core/exception.h"
#include "core/valuetext.h"

#include <cstdlib>

namespace ostrel::purchasing {

namespace {

// The number 0 has the text "0" and so counts as filled in; where 0 must mean unset, the caller
// tests for it as well, as NyBestillingEier does.
bool Blank(const QVariant& v)
{
    return v.isNull() || v.toString().trimmed().isEmpty();
}

} // namespace

// These are UTF-8 bytes, not QString, so they must go through QString::fromUtf8; a Latin-1
// conversion would garble the "ø".
const char* const kLeverandorSperret = "Du kan ikke registrere bestillinger på denne leverandøren. Den er sperret.";
const char* const kValutakursMangler = "Klarte ikke å finne riktig valutakurs. Sjekk Valuta- og/eller Valutaforhold i "
                                       "innstillinger, og leverandørens valuta.";
const char* const kStatusSendtSporsmal = "Du kan ikke endre status tilbake til \"Under registrering\" eller slette "
                                         "bestillingen når du har satt status til \"Sendt\". Vil du likevel fortsette?";

QString BestillingStatusTekst(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Under registrering");
    case 1: return QStringLiteral("I bestilling");
    case 2: return QStringLiteral("Restbestilling");
    case 3: return QStringLiteral("Levert");
    case 4: return QStringLiteral("Avbestilt");
    default: return {};
    }
}

// The name differs from BestillingStatusTekst by the case of one letter, so a slip between them
// still compiles.
QString BestillingStatustekst(int status)
{
    switch (status) {
    case 2: return QStringLiteral("Rest bestilling");
    case 4: return {};
    default: return BestillingStatusTekst(status);
    }
}

// Takes the two-word text for 2 but keeps "Avbestilt" for 4, so neither of the two order functions
// can replace it.
QString BestillingslinjeStatusTekst(int status)
{
    return status == 2 ? QStringLiteral("Rest bestilling") : BestillingStatusTekst(status);
}

QString BestillingCaption(bool inserting, int beId)
{
    return inserting ? QStringLiteral("<Ny>") : QStringLiteral("Bestilling: %1").arg(beId);
}

// Each separator is written only when the text so far and the next part both have text.
QString LeverandorAdresseTekst(const TLeverandorPostadresse& a)
{
    QString text = a.Adr.trimmed();
    const auto add = [&text](const QString& separator, const QString& part) {
        const QString p = part.trimmed();
        if (!text.isEmpty() && !p.isEmpty())
            text += separator;
        text += p;
    };
    add(QStringLiteral("\n"), a.Adr2);
    add(QStringLiteral("\n"), a.PostNr);
    add(QStringLiteral(", "), a.Sted);
    add(QStringLiteral(", "), a.Land);
    return text;
}

// Each Check gets the condition that must hold, the message for when it does not, and the field
// concerned.
TFaultList CheckBestillingBeforeSave(const TBestillingSaveInput& in)
{
    TFaultList f;
    f.Check(!Blank(in.Le_ID), QStringLiteral("Du må velge en leverandør før bestillingen kan lagres"), QStringLiteral("Be_Le_ID"));
    f.Check(!in.An_Id.trimmed().isEmpty(), QStringLiteral("Du må velge en ansatt før bestillingen kan lagres"),
            QStringLiteral("Be_An_Id"));
    f.Check(!Blank(in.Eier_Ik_Ku_ID), QStringLiteral("Du må velge en bestiller (avdeling) før bestillingen kan lagres"),
            QStringLiteral("Be_Eier_Ik_Ku_ID"));
    f.Check(!Blank(in.Ik_Ku_ID), QStringLiteral("Du må velge et lager varene skal bestilles til før bestillingen kan lagres"),
            QStringLiteral("Be_Ik_Ku_ID"));
    f.Check(!in.Vu_ID.trimmed().isEmpty(), QStringLiteral("Du må velge en valuta før bestillingen kan lagres"),
            QStringLiteral("Be_Vu_ID"));
    f.Check(!in.Bb_ID.trimmed().isEmpty(), QStringLiteral("Du må velge en betalingsbetingelse før bestillingen kan lagres"),
            QStringLiteral("Be_Bb_ID"));
    f.Check(!in.Lb_ID.trimmed().isEmpty(), QStringLiteral("Du må velge en leveringsbetingelse før bestillingen kan lagres"),
            QStringLiteral("Be_Lb_ID"));
    f.Check(!Blank(in.Vu_Kurs), QStringLiteral("Du må velge en valutakurs før bestillingen kan lagres"), QStringLiteral("be_vu_kurs"));
    // A blocked supplier stops a new order only; an order that already exists can still pass these
    // checks.
    if (in.Inserting)
        f.Check(!in.LeverandorSperret, QString::fromUtf8(kLeverandorSperret), QStringLiteral("Be_Le_ID"));
    if (in.BestillingstypeKreves)
        f.Check(!Blank(in.Bet_Id), QStringLiteral("Du må oppgi bestillingstype før du kan lagre bestillingen"),
                QStringLiteral("Be_Bet_Id"));
    return f;
}

// Spor and Nekt exclude each other, since one needs an old status of 0 and the other an old status
// above 0. From 0 to 1 gives Spor, from 2 to 0 gives Nekt, and from 1 to 2 gives neither.
TStatusVakt StatusVakt(int statusFor, int status, bool kanEndreEtterSendt)
{
    TStatusVakt v;
    if (kanEndreEtterSendt)
        return v;
    v.Spor = statusFor == 0 && status > 0;
    if (statusFor > 0 && status == 0)
        v.Nekt = QStringLiteral("Du kan ikke endre status fra \"I bestilling\" til \"Under registrering\"");
    return v;
}

TSendtDatoSporsmal SendtDatoSporsmal(int status, bool harSendtDato)
{
    if (status >= 1 && status <= 3 && !harSendtDato)
        return TSendtDatoSporsmal::SettDagensDato;
    if (status == 0 && harSendtDato)
        return TSendtDatoSporsmal::FjernSendtDato;
    return TSendtDatoSporsmal::Ingen;
}

QString SendtDatoSporsmalTekst(TSendtDatoSporsmal sporsmal)
{
    switch (sporsmal) {
    case TSendtDatoSporsmal::SettDagensDato:
        return QStringLiteral("Status indikerer at bestilling er sendt, men har ingen sendt dato. Vil du sette denne til "
                              "dagens dato?");
    case TSendtDatoSporsmal::FjernSendtDato:
        return QStringLiteral("Status indikerer at bestilling ikke er sendt, men har sendt dato. Vil du fjerne sent dato?");
    case TSendtDatoSporsmal::Ingen: break;
    }
    return {};
}

qint64 HeltallHalvTilPar(TCurrency value)
{
    const qint64 s = value.Scaled();
    qint64 q = s / TCurrency::Scale;
    const qint64 r = s % TCurrency::Scale; // same sign as s
    const qint64 twice = std::llabs(r) * 2;
    if (twice > TCurrency::Scale || (twice == TCurrency::Scale && (q % 2) != 0))
        q += s < 0 ? -1 : 1;
    return q;
}

QString GratisFraktSporsmal(int statusFor, int status, const std::optional<TCurrency>& terskel, TCurrency ordreverdi)
{
    if (statusFor != 0 || status != 1 || !terskel)
        return {};
    // Both amounts are rounded before they are compared, so the question cannot show two equal
    // figures: against a threshold of 5000, 4999.50 counts as 5000 and asks nothing, while 4998.50
    // counts as 4998 and asks.
    const qint64 verdi = HeltallHalvTilPar(ordreverdi);
    const qint64 grense = HeltallHalvTilPar(*terskel);
    if (verdi >= grense)
        return {};
    return QStringLiteral("Du vil oppnå gratis frakt ved å bestille varer for %1. Bestillingen er nå på %2. Vil du likevel "
                          "sende bestillingen?")
        .arg(grense)
        .arg(verdi);
}

QString EksportertSporsmal(const QString& maalSystem, const QDateTime& tidspunkt)
{
    // One arg call with both texts replaces the markers in a single pass, so a "%2" inside the
    // system's name stays as it is.
    return QStringLiteral("Denne bestillingen er overført til %1 %2, vil du likevel lagre?")
        .arg(maalSystem.trimmed(), FormatTimestamp(tidspunkt));
}

int NyBestillingEier(const QVariant& ansattEier, const QVariant& innstillingEier, int hovedavdeling)
{
    if (!Blank(ansattEier))
        return ansattEier.toInt();
    if (!Blank(innstillingEier) && innstillingEier.toInt() != 0)
        return innstillingEier.toInt();
    return hovedavdeling;
}

QList<std::pair<QString, QVariant>> LeverandorFelter(const TLeverandorVerdier& le)
{
    // These three are listed even when blank, so the list has three to five entries.
    QList<std::pair<QString, QVariant>> felter{{QStringLiteral("Be_Lb_ID"), le.Lb_ID},
                                               {QStringLiteral("Be_Bb_ID"), le.Bb_ID},
                                               {QStringLiteral("Be_Vu_ID"), le.Vu_ID}};
    if (!Blank(le.Bfr_ID))
        felter.append({QStringLiteral("Be_Bfr_ID"), le.Bfr_ID});
    if (!Blank(le.Ss_ID))
        felter.append({QStringLiteral("Be_Ss_ID"), le.Ss_ID});
    return felter;
}

TBestillingTotaler BestillingTotaler(TCurrency total, TCurrency totalLevert, TCurrency totalMedRabatt,
                                     TCurrency totalLevertMedRabatt, TCurrency kurs, TCurrency forhold)
{
    TBestillingTotaler t{total, totalLevert, totalMedRabatt, totalLevertMedRabatt, {}, {}};
    // An amount of 1000 at kurs 850 and forhold 100 gives 8500; the test keeps a forhold of 0 from
    // being divided by.
    if (forhold != TCurrency()) {
        t.ValutaTotal = total * kurs / forhold;
        t.ValutaTotalMedRabatt = totalMedRabatt * kurs / forhold;
    }
    return t;
}

// The rate is a percentage, not a fraction: 10 units at 50 with a rate of 12.5 use 12 and give 10
// * 50 * 88 / 100 = 440.
TCurrency Linjesum(TCurrency bestilt, TCurrency pris, TCurrency rabattSats)
{
    const qint64 d = HeltallHalvTilPar(rabattSats);
    return bestilt * pris * TCurrency(int(100 - d)) / TCurrency(100);
}

TCurrency M3Bestilt(int status, TCurrency bestilt, TCurrency dm3PrEnhet)
{
    return status == 4 || bestilt == TCurrency() ? TCurrency() : dm3PrEnhet * bestilt / TCurrency(1000);
}

namespace {

// Rounds up to a whole multiple of step, both at two decimals.
TCurrency OppTil(TCurrency q, TCurrency step)
{
    // One hundredth in scaled form, so qs and ss count hundredths. For 13 in steps of 5 they are
    // 1300 and 500: n = 2 covers 1000, which is too little, so n becomes 3 and the result is 15.
    const qint64 unit = TCurrency::Scale / 100;
    const qint64 qs = q.Rounded(2).Scaled() / unit;
    const qint64 ss = step.Rounded(2).Scaled() / unit;
    // A step that rounds to 0 would be divided by; q then comes back without being rounded to two
    // decimals.
    if (ss == 0)
        return q;
    qint64 n = qs / ss;
    if (n * ss < qs)
        ++n;
    return TCurrency::FromScaled(n * ss * unit);
}

} // namespace

TCurrency AvrundTilForpakning(TCurrency bestilt, TCurrency enhet, TCurrency kartong, const QString& vaId)
{
    // A zero unit or carton skips its step. Because the carton must be a multiple of the unit, the
    // second rounding cannot undo the first: 13 with unit 5 and carton 20 goes to 15 and then 20,
    // while a carton of 12 is refused.
    if (enhet != TCurrency() && kartong != TCurrency() && kartong.Scaled() % enhet.Scaled() != 0)
        throw Exception(QStringLiteral("Klarte ikke å avrunde bestilt antall fordi antall pr. enhet (%1) går ikke opp med "
                                       "mengde pr. kartong (%2) for varenummer %3")
                            .arg(enhet.ToString(2), kartong.ToString(2), vaId));
    TCurrency q = bestilt;
    if (enhet != TCurrency())
        q = OppTil(q, enhet);
    if (kartong != TCurrency())
        q = OppTil(q, kartong);
    return q;
}

// The date that was set is kept and the other is overwritten, even if it had a value: with 10
// days, an ETD of 1 March gives an ETA of 11 March. If the date that was set is empty, both stay
// as they are.
TLinjeDatoer DatoerEtterTransitt(const TLinjeDatoer& datoer, bool etdEndret, int transittDager)
{
    TLinjeDatoer d = datoer;
    if (transittDager < 1)
        return d;
    if (etdEndret && d.Etd)
        d.Eta = d.Etd->addDays(transittDager);
    else if (!etdEndret && d.Eta)
        d.Etd = d.Eta->addDays(-transittDager);
    return d;
}

std::optional<QDate> NyLinjeEtd(const std::optional<QDate>& senesteAapenLinje, const std::optional<QDate>& forslag)
{
    return senesteAapenLinje ? senesteAapenLinje : forslag;
}

QList<std::pair<QString, QString>> AliasKolonner(const QString& innstilling)
{
    // Names are split at ";" and blanks; double quotes group a name with blanks.
    QStringList navn;
    QString current;
    bool quoted = false;
    for (const QChar c : innstilling) {
        // Quotes switch the grouping and are not stored: EAN;"Lev nr" Farge gives EAN, Lev nr and
        // Farge. An unclosed quote makes the rest one name.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
        } else if (!quoted && (c == QLatin1Char(';') || c.isSpace())) {
            if (!current.isEmpty())
                navn << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        navn << current;

    QList<std::pair<QString, QString>> kolonner;
    // The first three names are taken before cleaning, so a name that cleans to nothing still uses
    // a place. Lev nr gets the caption Levnr.
    for (const QString& n : navn.mid(0, 3)) {
        QString clean;
        for (const QChar c : n)
            if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('-'))
                clean += c;
        clean = clean.trimmed();
        if (!clean.isEmpty())
            kolonner.append({clean, n});
    }
    return kolonner;
}

// The flags are independent and can be set together. C++ requires the initialisers to follow the
// order of the fields in TLinjeStil.
TLinjeStil BestillingslinjeStil(int status, bool utgaatt, bool markereUtgaatt, bool gjeldende)
{
    return {.Graa = status == 4, .LyseRod = markereUtgaatt && utgaatt, .Fet = gjeldende};
}

// Looks at the quantities alone; the date is not tested here. The last condition keeps a line with
// 0 ordered and 0 delivered from counting as delivered.
bool LinjeBlirLevert(bool levertEndret, TCurrency bestilt, TCurrency levert)
{
    return levertEndret && bestilt <= levert && levert > TCurrency();
}

} // namespace ostrel::purchasing
