// The record-code card settlement file (quoted fields led by a record code), the web-shop card
// settlement file (nine plain fields and a trailer) and the invoice service's fixed-width file.
#include "ostrel/bank/readers/bankleser.h"

namespace ostrel::bank {

namespace {

using R = TBankRegler;

// dd-mm-yyyy or dd.mm.yyyy, read as the Norwegian short date.
QDateTime KodeDato(QString tekst)
{
    // "05-03-2024" becomes "05.03.2024". The text is taken by value, so the caller's copy is
    // unchanged.
    tekst.replace(u'-', u'.');
    return R::RegionalDato(tekst);
}

int Heltall32(const QString& tekst)
{
    // Read as 64 bits so that 2147483648 is refused instead of wrapping to a negative number.
    const qint64 n = R::TekstTilHeltall(tekst);
    if (n < INT_MIN || n > INT_MAX)
        throw EBankKonvertering(QStringLiteral("Kan ikke lese tallet \"%1\"").arg(tekst));
    return int(n);
}

// The brand is in the last two characters of the batch reference, in capitals; other endings give
// btUnknown.
TBrand KodeBrand(const QString& buntref)
{
    const QString t = buntref.right(2);
    if (t == u"VI")
        return TBrand::btVisa;
    if (t == u"MC" || t == u"EC")
        return TBrand::btMasterCard;
    if (t == u"AU" || t == u"05")
        return TBrand::btAmex;
    return TBrand::btUnknown;
}

// The whole description must match, letter case included. Some names have an "ø", so the line must
// have been through RepairLetters first.
bool ErGebyr(const QString& beskrivelse)
{
    static const QStringList gebyrer = {
        QStringLiteral("Provisjon (VI/MC)"), QStringLiteral("Dom. MC kredit"),    QStringLiteral("Dom. Visa debit"),
        QStringLiteral("Dom. Visa kredit"),  QStringLiteral("Int. MC debit"),     QStringLiteral("Int. MC kredit"),
        QStringLiteral("Int. Visa debit"),   QStringLiteral("Int. Visa kredit"),  QStringLiteral("K.løs nat.MC debet"),
        QStringLiteral("K.løs nat.VI debet"), QStringLiteral("MC EU"),            QStringLiteral("MC Non-EU"),
        QStringLiteral("Visa Corporate"),    QStringLiteral("Visa EU")};
    return gebyrer.contains(beskrivelse);
}

// An amount field of the fixed-width file: blank is 0, else a number by the Norwegian rules
// (decimal comma, no point).
TCurrency FastBelop(const QString& tekst)
{
    const QString t = tekst.trimmed();
    // TextToAmount would take the first point as a decimal comma and read "1.234" as 1,234, so a
    // point is refused before it gets there.
    if (t.contains(u'.'))
        throw EBankKonvertering(QStringLiteral("Kan ikke lese beløpet \"%1\"").arg(t));
    return R::TextToAmount(t);
}

// An amount written with a point, never empty (the web-shop file).
TCurrency PunktBelopPaakrevd(const QString& tekst)
{
    // PunktBelop accepts a comma as well as a point, so the comma has to be refused here.
    if (tekst.contains(u','))
        throw EBankKonvertering(QStringLiteral("Kan ikke lese beløpet \"%1\"").arg(tekst));
    return R::PunktBelop(tekst, false);
}

} // namespace

// Code 100 gives a transaction or fee row, 300 a settlement row that also dates earlier rows, and
// 200 is merely checked. Other codes are ignored, except 110 and 120, which refuse the file.
// Fields can be read in one direction only, so each q() and c() whose result is dropped still
// moves the place in the line; removing one shifts every field after it.
void LesRekordkode(TBankLeser& leser, const QStringList& linjer)
{
    // The reader may already hold rows; the dating under code 300 starts here and leaves those
    // alone.
    const size_t forRader = leser.Rader.size();
    for (qsizetype i = 0; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        TFeltLinje l(R::RepairLetters(linjer.at(i)));
        const QString kode = l.GetNextQuotedField();
        // q and c are not interchangeable: an unquoted field read by q runs to the end of the line
        // and would swallow the fields after it.
        const auto q = [&l] { return l.GetNextQuotedField(); };
        const auto c = [&l] { return l.GetNextField(u','); };
        if (kode == u"110" || kode == u"120")
            leser.Avvis(QStringLiteral("Denne filen inneholder transaksjoner som ikke støttes i denne versjon. Kontakt Kalvani for hjelp."));
        if (kode == u"100") {
            const QDateTime dato = KodeDato(q());
            const QString buntref = q();
            const bool gebyr = ErGebyr(q());
            c();
            c();
            QString valuta = q();
            TCurrency belop = R::TextToAmount(q());
            q();
            // A second pair of currency and amount replaces the first. The first amount must still
            // be readable, as TextToAmount throws otherwise.
            valuta = q();
            belop = R::TextToAmount(q());
            const bool kredit = q() == u"K";
            const QString oppgjorref = q();
            c();
            c();
            const int brukersted = Heltall32(q());
            // The row is added after all fields have been read, so a field that cannot be read
            // leaves no half-filled row behind.
            TBankoppgjorLinje& ny = leser.NyRad();
            ny.OppgjorDato = leser.OppgjorDato;
            ny.BrukerstedsNr = brukersted;
            ny.Dato = dato;
            ny.Valuta = valuta;
            // A fee of 12,50 gives Avgift 12,50 and Netto -12,50, with Brutto untouched and the
            // "K" mark ignored. For other lines "K" turns the sign: 100 becomes -100 in both
            // Brutto and Netto.
            if (gebyr) {
                ny.Avgift = belop;
                ny.Netto = -belop;
            } else {
                ny.Brutto = kredit ? -belop : belop;
                ny.Netto = ny.Brutto;
            }
            ny.Brand = KodeBrand(buntref);
            ny.BuntRef = buntref;
            ny.Oppgjorref = oppgjorref;
            ny.Kortnummer = QString(QLatin1String(""));
            // Decided by the amount and not by gebyr: a fee line of 0 becomes ltTransaksjon.
            ny.LinjeType = ny.Avgift != TCurrency() ? ltBuntTotal : ltTransaksjon;
        } else if (kode == u"200") {
            c();
            c();
            q();
            for (int k = 0; k < 5; ++k)
                c();
            q();
            for (int k = 0; k < 3; ++k)
                c();
            // No row comes of code 200. The amount and the number are read so that an unreadable
            // one throws.
            R::TextToAmount(q());
            q();
            Heltall32(q());
        } else if (kode == u"300") {
            const QDateTime dato = KodeDato(q());
            q();
            const bool gebyr = q() == u"Tatt ut av konto";
            for (int k = 0; k < 5; ++k)
                q();
            const QString valuta = q();
            c();
            c();
            q();
            const TCurrency belop = R::TextToAmount(q());
            const bool kredit = q() == u"K";
            const int brukersted = Heltall32(q());
            TBankoppgjorLinje& ny = leser.NyRad();
            ny.OppgjorDato = dato;
            ny.BrukerstedsNr = brukersted;
            ny.Dato = dato;
            ny.Valuta = valuta;
            if (gebyr) {
                ny.Avgift = belop;
                ny.Netto = -belop;
            } else {
                ny.Brutto = kredit ? -belop : belop;
                ny.Netto = ny.Brutto;
            }
            ny.Brand = TBrand::btUnknown;
            ny.LinjeType = ltOppgjor;
            // The lines of this file read before any settlement date get this one.
            static const QDateTime grense = R::Tid(QDate(1900, 4, 11), QTime(23, 59, 59));
            // A date up to and including 11 April 1900 counts as not set, which covers both 1
            // January 1900 and the zero date. Rows already dated are kept, so with the records
            // 100, 300, 100, 300 and no earlier date on the reader, each 100 gets the date of the
            // 300 that follows it.
            for (size_t k = forRader; k < leser.Rader.size(); ++k) {
                TBankoppgjorLinje& r = leser.Rader[k];
                if (!r.OppgjorDato || *r.OppgjorDato <= grense)
                    r.OppgjorDato = dato;
            }
        }
    }
}

void LesNettbutikk(TBankLeser& leser, const QStringList& linjer)
{
    const int brukersted = leser.Oppslag.NettbutikkBrukerstedsNr();
    TCurrency brutto, gebyr;
    QDateTime sisteDato = R::LagretDato(QString());
    // The last line is the trailer and is read after the loop. linjer must have at least one line,
    // as back() is called on it there.
    for (qsizetype i = 0; i + 1 < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        // Eight commas make nine fields; more are refused as well as fewer.
        if (linjer.at(i).count(u',') != 8)
            leser.Avvis(QStringLiteral("Linjen har ikke ni felt."));
        TFeltLinje l(linjer.at(i));
        QStringList f;
        for (int k = 0; k < 9; ++k)
            f.append(l.GetNextField(u',').trimmed());
        TBankoppgjorLinje& ny = leser.NyRad();
        // Works for a date with the year first: "2024-03-05" becomes "20240305".
        ny.OppgjorDato = R::LagretDato(R::SifferDato(f[0]));
        ny.BrukerstedsNr = brukersted;
        ny.Dato = R::LagretDato(R::SifferDato(f[1]));
        ny.Valuta = QStringLiteral("NOK");
        ny.Brutto = PunktBelopPaakrevd(f[2]);
        ny.Netto = PunktBelopPaakrevd(f[3]);
        // The three fee fields are added up in one amount, and each of them must be filled in.
        ny.Avgift = PunktBelopPaakrevd(f[4]) + PunktBelopPaakrevd(f[5]) + PunktBelopPaakrevd(f[6]);
        ny.Brand = TBrand::btCommerce;
        ny.Oppgjorref = f[7];
        ny.TransaksjonRef1 = f[8];
        ny.LinjeType = ltTransaksjon;
        brutto += ny.Brutto;
        gebyr += ny.Avgift;
        sisteDato = *ny.OppgjorDato;
    }
    // Moves to the trailer, so that an unreadable amount there is reported with the right line.
    leser.Linje = int(linjer.size());
    TFeltLinje l(linjer.back());
    // The net total is the file's own figure from the trailer, while gross and fees are summed
    // from the lines. Net is not checked against them.
    const TCurrency netto = PunktBelopPaakrevd(l.GetNextField(u',').trimmed());
    TBankoppgjorLinje& ny = leser.NyRad();
    // The row is a total and not the trailer line itself, so the line number is cleared.
    ny.Linje = 0;
    ny.OppgjorDato = sisteDato;
    ny.BrukerstedsNr = brukersted;
    ny.Dato = sisteDato;
    ny.Valuta = QStringLiteral("NOK");
    ny.Brutto = R::ToDesimaler(brutto);
    ny.Netto = R::ToDesimaler(netto);
    ny.Avgift = R::ToDesimaler(gebyr);
    ny.Brand = TBrand::btCommerce;
    ny.LinjeType = ltBuntTotal;
}

// Cuts each line at fixed columns and collects its values in rad, which becomes a row when there
// is an amount. The lines also build up the totals s (income) and f (fees) for a last row.
void LesFakturaservice(TBankLeser& leser, const QStringList& linjer)
{
    // Tells in which total a line's a1 is counted; Ingen keeps it out of both.
    enum TTelling { Ingen, Inntekt, Gebyr };
    const int brukersted = leser.Oppslag.NettbutikkBrukerstedsNr();
    TCurrency s, f;
    QString d;
    for (qsizetype i = 0; i < linjer.size(); ++i) {
        const QString& linje = linjer.at(i);
        // The last field read ends at character 180, so on the lines that pass every column is
        // there. Shorter lines are skipped without a message.
        if (linje.size() <= 181)
            continue;
        leser.Linje = int(i + 1);
        const QString kode = linje.left(6);
        // The date is carried on to later lines that have none. It is taken before the code is
        // tested, so a line whose code is ignored can also change it.
        if (const QString dato = linje.mid(6, 8).trimmed(); !dato.isEmpty())
            d = dato;
        static const QStringList koder = {
            QStringLiteral("BOUGHT"), QStringLiteral("REVERS"), QStringLiteral("DEPACC"), QStringLiteral("PAYMEN"),
            QStringLiteral("PAYCRE"), QStringLiteral("COMMIS"), QStringLiteral("INTERE"), QStringLiteral("CLIINV"),
            QStringLiteral("FICOST"), QStringLiteral("REMFEE"), QStringLiteral("DIFFER"), QStringLiteral("ADMCOS")};
        // A new code must be added both to this list and to the chain below; with just one of the
        // two it gives no row.
        if (!koder.contains(kode))
            continue; // the VAT lines and codes of no use here: their amounts are not read
        const TCurrency a1 = FastBelop(linje.mid(14, 20));
        const QString refA = linje.mid(34, 40).trimmed();
        const TCurrency a2 = FastBelop(linje.mid(74, 20));
        const QString refB = linje.mid(94, 20).trimmed();
        const QString refC = linje.mid(160, 20).trimmed();
        TTelling telling = Ingen;
        TBankoppgjorLinje rad;
        if (kode == u"BOUGHT" || kode == u"REVERS" || kode == u"DEPACC" || kode == u"PAYMEN" || kode == u"PAYCRE") {
            rad.Brutto = a1;
            rad.LinjeType = ltTransaksjon;
            telling = Inntekt;
        } else if (kode == u"COMMIS") {
            // telling stays Ingen here, so the commission has a row of its own but is in neither
            // total.
            rad.Brutto = rad.Netto = a1;
            rad.Konto = 3710;
            rad.LinjeType = ltArvatoBetaling;
        } else if (kode == u"INTERE") {
            rad.Brutto = rad.Netto = a1;
            rad.Konto = 8050;
            rad.LinjeType = 11;
            telling = Inntekt;
        } else if (kode == u"CLIINV") {
            const TCurrency sats = R::GetVatRate(leser.Oppslag, 1);
            if (sats != TCurrency()) {
                // a1 is taken as the VAT, and the base is worked out from it: with a rate of 25
                // and a1 = 250 the base is 250 / 0,25 = 1000 and Brutto 1250. The test for 0 above
                // prevents a division by zero when the VAT code is not there.
                const TCurrency grunnlag = R::ToDesimaler(a1 / (sats / TCurrency(100)));
                rad.Brutto = a1 + grunnlag;
                rad.Netto = grunnlag;
                rad.Avgift = grunnlag;
            } else {
                rad.Brutto = rad.Netto = a1;
            }
            rad.Konto = 7790;
            rad.LinjeType = ltArvato;
            telling = Inntekt;
        } else if (kode == u"FICOST" || kode == u"REMFEE" || kode == u"DIFFER" || kode == u"ADMCOS") {
            // The fee is written with the opposite sign: a1 = -30 and a2 = 100 give Netto 70 and
            // Avgift 30, and f grows by 30 below.
            rad.Netto = a2 + a1;
            rad.Avgift = -a1;
            rad.LinjeType = ltTransaksjon;
            telling = Gebyr;
        } else {
            continue;
        }
        // A line with both amounts at 0 gives no row. One where just a2 is filled in does, even
        // for codes that make no use of a2.
        if (a1 != TCurrency() || a2 != TCurrency()) {
            TBankoppgjorLinje& ny = leser.NyRad();
            ny.OppgjorDato = ny.Dato = R::LagretDato(d);
            ny.BrukerstedsNr = brukersted;
            ny.Valuta = QStringLiteral("NOK");
            ny.Brutto = R::ToDesimaler(rad.Brutto);
            ny.Netto = R::ToDesimaler(rad.Netto);
            ny.Avgift = R::ToDesimaler(rad.Avgift);
            ny.Brand = TBrand::btCommerce;
            ny.Konto = rad.Konto.value_or(0);
            ny.Oppgjorref = refB;
            ny.TransaksjonRef1 = refA;
            ny.TransaksjonRef2 = refC;
            ny.LinjeType = rad.LinjeType;
        }
        // The totals add a1 as read and not the row's amounts: the CLIINV line with a1 = 250
        // counts as 250, not 1250.
        if (telling == Inntekt)
            s += a1;
        else if (telling == Gebyr)
            f -= a1;
    }
    // Also true when the lines cancel out, such as 500 bought and -500 reversed with no fees; the
    // rows then stand without a total.
    if (s == TCurrency() && f == TCurrency())
        return;
    TBankoppgjorLinje& ny = leser.NyRad();
    ny.Linje = 0;
    ny.OppgjorDato = ny.Dato = R::LagretDato(d);
    ny.BrukerstedsNr = brukersted;
    ny.Valuta = QStringLiteral("NOK");
    ny.Brutto = R::ToDesimaler(s);
    // Net is income less fees: s = 1000 and f = 30 give 970. The rounding is done on the finished
    // sums, so no rounding of single lines adds up.
    ny.Netto = R::ToDesimaler(s - f);
    ny.Avgift = R::ToDesimaler(f);
    ny.Brand = TBrand::btCommerce;
    ny.LinjeType = ltBuntTotal;
}

} // namespace ostrel::bank
