// The semicolon-separated files with a heading of column names: Diners, the universal gift
// card, the Nets gift card transactions and Collector Bank.
#include "ostrel/bank/readers/bankleser.h"

namespace ostrel::bank {

namespace {

using R = TBankRegler;

// Gives exactly antall entries, so f[k] is in range for each k below antall whatever the line
// holds. Letters are repaired before the split, and the quotes around a field are gone afterwards.
QStringList Felt(const QString& linje, int antall)
{
    TFeltLinje l(R::RepairLetters(linje));
    QStringList f;
    f.reserve(antall);
    for (int k = 0; k < antall; ++k)
        f.append(l.GetNextField(u';'));
    return f;
}

// A line must have at least the fields of its heading.
void KrevFelt(const TBankLeser& leser, const QString& linje, int antall)
{
    // Counts separators: 14 semicolons make 15 fields. Additional fields are allowed and not read.
    if (linje.count(u';') + 1 < antall)
        leser.Avvis(QStringLiteral("Linjen har færre enn %1 felt.").arg(antall));
}

// A gift-card date: dd-mm-yyyy, else the digits of the text.
QString GavekortDato(const QString& tekst)
{
    // "05-03-2024" becomes "20240305". A text with the year first, such as "2024-03-05", fails the
    // test for "-" at the third character and gives the same result through its digits.
    if (tekst.size() == 10 && tekst.at(2) == u'-' && tekst.at(5) == u'-')
        return tekst.mid(6, 4) + tekst.mid(3, 2) + tekst.mid(0, 2);
    return R::SifferDato(tekst);
}

} // namespace

// Makes one row of each line after the heading and then a total row, which is left out when the
// head department has no entry for Diners.
void LesDiners(TBankLeser& leser, const QStringList& linjer)
{
    TCurrency brutto, gebyr, netto;
    // 1 January 1900, the date the total row gets when the file has nothing but its heading.
    QDateTime sisteDato = R::LagretDato(QString());
    for (qsizetype i = 1; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        KrevFelt(leser, linjer.at(i), 15);
        const QStringList f = Felt(linjer.at(i), 15);
        TBankoppgjorLinje& ny = leser.NyRad();
        ny.OppgjorDato = R::LagretDato(R::PosisjonsDato(f[3]));
        ny.Dato = R::LagretDato(R::PosisjonsDato(f[7]));
        ny.Valuta = QStringLiteral("NOK");
        // With false an empty amount is refused and not taken as 0.
        ny.Brutto = R::PunktBelop(f[9], false);
        ny.Avgift = R::PunktBelop(f[13], false);
        ny.Netto = R::PunktBelop(f[14], false);
        ny.Brand = TBrand::btDiners;
        ny.Kortnummer = f[4];
        ny.LinjeType = ltTransaksjon;
        ny.BrukerstedsID = f[1];
        brutto += ny.Brutto;
        gebyr += ny.Avgift;
        netto += ny.Netto;
        // The date of the last line in file order, which need not be the latest date.
        sisteDato = *ny.OppgjorDato;
    }
    // The outer optional tells whether there is an entry, the inner whether it holds an id: no
    // entry ends without a total row, an entry without an id gives "10000". The 2 equals the
    // number Betalingsformidler gives Diners.
    const std::optional<std::optional<QString>> hoved = leser.Oppslag.BrukerstedsID(leser.Oppslag.HovedAvdeling(), 2);
    if (!hoved)
        return;
    TBankoppgjorLinje& ny = leser.NyRad();
    ny.Linje = 0;
    ny.OppgjorDato = ny.Dato = sisteDato;
    ny.Valuta = QStringLiteral("NOK");
    ny.Brutto = brutto;
    ny.Netto = netto;
    ny.Avgift = gebyr;
    ny.Brand = TBrand::btDiners;
    ny.LinjeType = ltBuntTotal;
    ny.BrukerstedsID = hoved->value_or(QStringLiteral("10000"));
}

void LesUniversalgavekort(TBankLeser& leser, const QStringList& linjer)
{
    TCurrency brutto, netto, provisjon;
    QString bokfort, transaksjon;
    // Leaves out the heading and also the last line: of 5 lines, numbers 2 to 4 are read.
    for (qsizetype i = 1; i + 1 < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        KrevFelt(leser, linjer.at(i), 12);
        const QStringList f = Felt(linjer.at(i), 12);
        // Both dates are taken before the SUM and TOTAL lines are skipped, so such a line also
        // sets the dates of the total row. Moving this below the test would change them.
        bokfort = GavekortDato(f[4]);
        transaksjon = GavekortDato(f[5]);
        const QString kort = f[8];
        // Sums in the file must not become rows, as their amounts would then be counted twice in
        // the totals built here.
        if (kort == u"SUM" || kort == u"TOTAL")
            continue;
        const QString bax = f[7];
        const std::optional<int> avdeling = leser.Oppslag.TerminalAvdelingTekst(bax);
        if (!avdeling)
            leser.Avvis(QStringLiteral("Kan ikke finne en avdeling for BAX-nummer %1").arg(bax));
        const std::optional<std::optional<QString>> brukersted = leser.Oppslag.BrukerstedsID(*avdeling, 4);
        // A department without an entry refuses the file, but an entry whose id is empty passes,
        // and the row is stored without an id.
        if (!brukersted)
            leser.Avvis(QStringLiteral("Avdeling %1 (BAX-nummer %2) har ikke brukersted for universalgavekort.").arg(*avdeling).arg(bax));
        TBankoppgjorLinje& ny = leser.NyRad();
        ny.OppgjorDato = R::LagretDato(bokfort);
        ny.Dato = R::LagretDato(transaksjon);
        ny.Valuta = QStringLiteral("NOK");
        ny.Brutto = R::PunktBelop(f[9], false);
        ny.Netto = R::PunktBelop(f[10], false);
        ny.Avgift = R::PunktBelop(f[11], false);
        ny.Brand = TBrand::btUniversalPresentkort;
        ny.Kortnummer = kort;
        ny.LinjeType = ltTransaksjon;
        ny.BrukerstedsID = *brukersted;
        brutto += ny.Brutto;
        netto += ny.Netto;
        provisjon += ny.Avgift;
    }
    leser.Linje = 0;
    TBankoppgjorLinje& ny = leser.NyRad();
    // Without any line read both texts are empty, and LagretDato turns them into 1 January 1900.
    ny.OppgjorDato = R::LagretDato(bokfort);
    ny.Dato = R::LagretDato(transaksjon);
    ny.Valuta = QStringLiteral("NOK");
    ny.Brutto = R::ToDesimaler(brutto);
    ny.Netto = R::ToDesimaler(netto);
    ny.Avgift = R::ToDesimaler(provisjon);
    ny.Brand = TBrand::btUniversalPresentkort;
    ny.LinjeType = ltBuntTotal;
    // Unlike in LesDiners, a missing entry leaves just the id unset; the total row is there in any
    // case.
    if (const std::optional<std::optional<QString>> hoved = leser.Oppslag.BrukerstedsID(leser.Oppslag.HovedAvdeling(), 4))
        ny.BrukerstedsID = *hoved;
}

// Makes rows of purchases and reconciliations and passes over other types. No total row is added.
void LesNetsGavekort(TBankLeser& leser, const QStringList& linjer)
{
    // A damaged file may have an unknown character in every place: the first ones are shown.
    constexpr int kMaksMeldinger = 50;
    // Counts through the whole file, not per line. With 60 unknown characters, 50 are reported,
    // the 51st gives the closing message and the last nine are silent.
    int ukjente = 0;
    for (qsizetype i = 1; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        // Must come before CheckLetters: the two halves of a misread letter are both characters
        // above code 127 and would otherwise be examined one by one.
        const QString reparert = R::RepairLetters(linjer.at(i));
        const QString linje = R::CheckLetters(reparert, [&](QChar tegn) {
            if (++ukjente <= kMaksMeldinger)
                leser.Meld(TBankFilMelding::mtFeil, R::UkjentTegnTekst(reparert, tegn));
            else if (ukjente == kMaksMeldinger + 1)
                leser.Meld(TBankFilMelding::mtFeil, QStringLiteral("Filen har flere ukjente tegn enn dette."));
        });
        const QStringList f = Felt(linje, 12);
        const QString type = f[7];
        const bool varekjop = type == u"VAREKJØP";
        // Skipped before the terminal is looked up, so lines of other types may have a BAX number
        // that is unknown.
        if (!varekjop && type != u"AVSTEMMING")
            continue;
        const QString bax = f[5];
        bool tall = false;
        const qint64 baxNr = bax.trimmed().toLongLong(&tall);
        // A BAX number that is no number counts as not found and ends in the same refusal.
        const std::optional<int> avdeling = tall ? leser.Oppslag.TerminalAvdelingTall(baxNr) : std::nullopt;
        if (!avdeling)
            leser.Avvis(QStringLiteral("Kan ikke finne en avdeling for BAX-nummer %1").arg(bax));
        TBankoppgjorLinje& ny = leser.NyRad();
        // The first eight characters are the date; a time after them is dropped.
        ny.OppgjorDato = ny.Dato = R::LagretDato(f[3].left(8));
        ny.BrukerstedsNr = *avdeling;
        ny.Valuta = QStringLiteral("NOK");
        // The two types have their amount in different fields. With true an empty field counts as
        // 0.
        ny.Brutto = R::PunktBelop(varekjop ? f[9] : f[10], true);
        ny.Brand = TBrand::btNets;
        ny.TransaksjonRef2 = bax;
        ny.LinjeType = varekjop ? ltVarekjop : ltAvregning;
        ny.BrukerstedsID = QString::number(*avdeling);
    }
}

void LesCollectorBank(TBankLeser& leser, const QStringList& linjer)
{
    const int brukersted = leser.Oppslag.NettbutikkBrukerstedsNr();
    const auto dato = [](const QString& tekst) {
        const QString t = tekst.trimmed();
        QString ymd;
        // "05.03.2024" and "05032024" both become "20240305". The separators are not looked at,
        // and another length leaves ymd empty.
        if (t.size() == 10)
            ymd = t.mid(6, 4) + t.mid(3, 2) + t.mid(0, 2);
        else if (t.size() == 8)
            ymd = t.mid(4, 4) + t.mid(2, 2) + t.mid(0, 2);
        // The digit test refuses a text of the right length with something else in it, such as
        // "0a.03.2024", before LagretDato sees it.
        if (ymd.isEmpty() || R::SifferDato(ymd) != ymd)
            throw Exception(QStringLiteral("Feil dato format forventet dd.mm.yyyy eller ddmmyyyy: %1").arg(tekst));
        return R::LagretDato(ymd);
    };
    for (qsizetype i = 1; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        KrevFelt(leser, linjer.at(i), 10);
        const QStringList f = Felt(linjer.at(i), 10);
        const QString& type = f[8];
        // Types are compared exactly. One that is not listed keeps "0", which is looked up like
        // the other two names.
        QString kontoId = QStringLiteral("0");
        if (type == u"Purchase" || type == u"Return")
            kontoId = QStringLiteral("collectorbank");
        else if (type == u"Service fee, subject to VAT" || type == u"SettlementVatCost"
                 || type == u"Transaction fee, subject to VAT" || type == u"Credited customer fees")
            kontoId = QStringLiteral("collectorbank_avgift");
        TBankoppgjorLinje& ny = leser.NyRad();
        ny.OppgjorDato = dato(f[4]);
        ny.BrukerstedsNr = brukersted;
        ny.Dato = dato(f[5]);
        ny.Valuta = QStringLiteral("NOK");
        // Fee lines also have their amount in Brutto; Konto is what sets them apart from purchases
        // and returns.
        ny.Brutto = R::PunktBelop(f[3], false);
        ny.Brand = TBrand::btCollectorBank;
        ny.Konto = leser.Oppslag.Konto(kontoId);
        ny.Oppgjorref = f[7];
        ny.LinjeType = ltTransaksjon;
    }
}

} // namespace ostrel::bank
