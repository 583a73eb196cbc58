/*
 * Works out the cash discount, reminder fee and write-off of a payment line from plain values.
 * FyllFraFaktura fills a line using the discount from BeregnKontantrabatt; LagreLinje later
 * settles fee and write-off, putting its questions to a callback. Reskontrobelop depends on the
 * Avskriv flag that LagreLinje sets.
 */
#include "innbetalingrules.h"

#include "core/exception.h"
#include "core/valuetext.h"

#include <QLocale>

namespace ostrel::receivables {

namespace {

// Ten øre: a difference up to and including this raises no write-off question.
const TCurrency kTiOre = TCurrency::FromScaled(TCurrency::Scale / 10);

TCurrency Abs(TCurrency c) { return c < TCurrency() ? -c : c; }

// Amounts as the user reads them: "3 289,70".
QString Desimaler(TCurrency c)
{
    return FormatFixed(QVariant::fromValue(c), 2);
}

} // namespace

TCurrency TInnbetalingLinje::Reskontrobelop() const
{
    // With 1000 outstanding and 995 paid, a write-off posts −1000 and closes the item; without it
    // −995 leaves 5 open.
    if (Avskriv)
        return -Restbelop;
    return -(Belop + Kontantrabatt);
}

TKontantrabatt BeregnKontantrabatt(const TFakturaBetingelser& b, const QDate& dato)
{
    TKontantrabatt r;
    const TCurrency belop = (b.SumInklMva * b.Prosent / TCurrency(100)).Rounded(2);
    // A zero or negative total, such as a credit, gets no discount.
    if (belop <= TCurrency() || !b.Forfallsdato.isValid())
        return r;
    // Due 31 January with 20 discount days gives 11 January as the last day; a payment on the 12th
    // gets nothing. An invalid payment date skips the test and keeps the discount.
    const QDate siste = b.Forfallsdato.addDays(-b.Dager);
    if (dato.isValid() && dato > siste)
        return r;
    r.Belop = belop;
    r.Forklaring = QStringLiteral("%1 prosent rabatt (%2) ved betaling før %3")
                       .arg(Desimaler(b.Prosent), Desimaler(belop), siste.toString(QStringLiteral("dd.MM.yyyy")));
    return r;
}

QString FyllFraFaktura(TInnbetalingLinje& l, const QString& navn, TCurrency utestaende, const TKontantrabatt& rabatt)
{
    l.Navn = navn.left(50);
    l.Restbelop = utestaende;
    l.Kontantrabatt = rabatt.Belop;
    l.Belop = l.Restbelop - l.Kontantrabatt;
    return utestaende == TCurrency() ? QStringLiteral("NB! Denne fakturaen har komplett betaling.") : QString();
}

bool LagreLinje(TInnbetalingLinje& l, const TInnbetalingOppsett& oppsett, const QDateTime& now, const TSpor& spor)
{
    bool ok = false;
    const int index = l.KuFaIndex.isNull() ? -1 : l.KuFaIndex.toInt(&ok);
    if (!ok || (index != kfKunde && index != kfFaktura))
        throw Exception(QStringLiteral("Du må oppgi om betalingen går mot en kunde eller en faktura."));
    if (l.Dato.isValid() && l.Dato > now
        && spor(TLinjeSporsmal::FremtidigDato,
                QStringLiteral("Du har oppgitt innbetalingsdato fremover i tid (%1). Er det korrekt?")
                    .arg(l.Dato.toString(QStringLiteral("dd.MM.yyyy"))))
               != TModalResult::mrYes)
        return false;
    // An earlier answer does not carry over; each save decides the write-off anew.
    l.Avskriv = false;

    // The customer paid the fee on top of the invoice.
    const TCurrency f = oppsett.Purregebyr;
    TCurrency d = l.Differanse();
    if (Abs(f + d) <= kTiOre)
        l.Gebyr = f;
    else if (l.Gebyr == f && d != f)
        l.Gebyr = TCurrency();
    d = l.Differanse();

    if (Abs(d) > kTiOre && index == kfFaktura) {
        TModalResult svar = TModalResult::mrYes;
        // The comparison is strict, so a difference equal to the limit is still asked about. An
        // automatic yes also meets the 10% question below.
        if (!(oppsett.AutomatiskAvskriving && Abs(d) < oppsett.AvskrivingsGrense))
            svar = spor(TLinjeSporsmal::Avskriv,
                        QStringLiteral("Fakturaen har fortsatt en differanse på %1. Skal denne avskrives ?").arg(Desimaler(d)));
        if (svar == TModalResult::mrCancel)
            return false;
        if (svar == TModalResult::mrYes) {
            // The share written off, of what was paid; all of it when nothing was.
            const TCurrency andel = l.Belop == TCurrency() ? TCurrency(100) : d * TCurrency(100) / l.Belop;
            // Measured against the amount paid: 1000 outstanding and 850 paid leave 150, or 17.6%,
            // and ask again; 950 paid gives 5.3% and does not. No saves the line without a
            // write-off.
            if (Abs(andel) >= TCurrency(10)) {
                const TModalResult igjen = spor(TLinjeSporsmal::AvskrivMerEnn10,
                                                QStringLiteral("Du avskriver mer enn 10% av beløpet. Er det korrekt?"));
                if (igjen == TModalResult::mrCancel)
                    return false;
                l.Avskriv = igjen == TModalResult::mrYes;
            } else {
                l.Avskriv = true;
            }
        }
    }
    return true;
}

QString InnbetalingStatusTekst(int status)
{
    switch (status) {
    case 0: return QStringLiteral("Under registrering");
    case 1: return QStringLiteral("Registrert");
    case 2: return QStringLiteral("Klar for innbetalingsjournal");
    case 3: return QStringLiteral("Klar for overføring til regnskap");
    case 4: return QStringLiteral("Overført til regnskap");
    default: return QString();
    }
}

} // namespace ostrel::receivables
