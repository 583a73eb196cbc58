// The Nets and the Teller settlement files: comma-separated, every record a keyword and its
// fields, several records a line.
#include "ostrel/bank/readers/bankleser.h"

namespace ostrel::bank {

namespace {

using R = TBankRegler;

// Reads the number as 64 bits first, so one too large for an int is caught by the range test and
// not cut off by the cast. 3000000000 fits a qint64 but exceeds INT_MAX, 2147483647, and throws
// with the field's text in the message.
int Brukerstedsnr(QStringView tekst)
{
    const qint64 n = R::TekstTilHeltall(tekst);
    if (n < INT_MIN || n > INT_MAX)
        throw EBankKonvertering(QStringLiteral("Kan ikke lese tallet \"%1\"").arg(tekst));
    return int(n);
}

// Text that matches no case gives btUnknown and not an error, so a new card name does not stop the
// reading. btTotal is not a card brand: SkrivBunt turns it into a batch total line and picks the
// brand from the batch reference.
TBrand NetsBrand(const QString& tekst)
{
    const QString t = tekst.trimmed().toLower();
    if (t == u"total bunt")
        return TBrand::btTotal;
    if (t == u"andel mastercard" || t == u"mastercard")
        return TBrand::btMasterCard;
    if (t == u"andel visa" || t == u"visa")
        return TBrand::btVisa;
    return TBrand::btUnknown;
}

// The comparison is exact: unlike NetsBrand it neither trims nor lowers the text, so "vi" gives
// btUnknown. LesTeller passes either the last two characters of a batch reference or the whole
// brand field of a transaction.
TBrand TellerBrand(const QString& tekst)
{
    if (tekst == u"MC" || tekst == u"EC")
        return TBrand::btMasterCard;
    if (tekst == u"VI")
        return TBrand::btVisa;
    if (tekst == u"CU")
        return TBrand::btCUP;
    if (tekst == u"DC")
        return TBrand::btDiners;
    if (tekst == u"AU" || tekst == u"05")
        return TBrand::btAmex;
    return TBrand::btUnknown;
}

// An integer field of a Teller batch: 0 when it is no number.
int TallEllerNull(const QString& tekst)
{
    bool ok = false;
    const int n = tekst.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

// Copies a parsed batch into a new row of the reader. The settlement date comes from leser, where
// the latest "Oppgjør" record left it, and not from bunt. The fields are copied one by one: a
// field that the caller starts to fill must be added here as well, or it is lost.
void SkrivBunt(TBankLeser& leser, const TBankoppgjorLinje& bunt)
{
    TBankoppgjorLinje& ny = leser.NyRad();
    ny.OppgjorDato = leser.OppgjorDato;
    ny.BrukerstedsNr = bunt.BrukerstedsNr;
    ny.Dato = bunt.Dato;
    ny.Valuta = bunt.Valuta;
    ny.Brutto = bunt.Brutto;
    ny.Netto = bunt.Netto;
    ny.Avgift = bunt.Avgift;
    ny.Avgift2 = bunt.Avgift2;
    ny.Avgift3 = bunt.Avgift3;
    ny.BuntRef = bunt.BuntRef;
    ny.Oppgjorref = bunt.Oppgjorref;
    if (bunt.Brand == TBrand::btTotal) {
        // A batch total: MasterCard when its reference holds a blank, else Visa.
        ny.LinjeType = ltBuntTotal;
        // The reference is trimmed first, so blanks around it do not count: "123 456" gives
        // MasterCard, " 123456 " gives Visa. A missing reference is read as empty text and gives
        // Visa.
        ny.Brand = bunt.BuntRef.value_or(QString()).trimmed().contains(u' ') ? TBrand::btMasterCard : TBrand::btVisa;
    } else {
        ny.LinjeType = ltBunt;
        ny.Brand = bunt.Brand;
    }
}

// Writes a single payment; the brand is taken as it is and the line type is fixed, whatever t
// holds. The "Transaksjon" records of LesNets have no net amount or fee, so Netto and Avgift pass
// on what a fresh TBankoppgjorLinje starts with.
void SkrivTransaksjon(TBankLeser& leser, const TBankoppgjorLinje& t)
{
    TBankoppgjorLinje& ny = leser.NyRad();
    ny.OppgjorDato = leser.OppgjorDato;
    ny.BrukerstedsNr = t.BrukerstedsNr;
    ny.Dato = t.Dato;
    ny.Valuta = t.Valuta;
    ny.Brutto = t.Brutto;
    ny.Netto = t.Netto;
    ny.Avgift = t.Avgift;
    ny.Brand = t.Brand;
    ny.BuntRef = t.BuntRef;
    ny.Oppgjorref = t.Oppgjorref;
    ny.TransaksjonRef1 = t.TransaksjonRef1;
    ny.TransaksjonRef2 = t.TransaksjonRef2;
    ny.Kortnummer = t.Kortnummer;
    ny.Microreferanse = t.Microreferanse;
    ny.Autorisasjonsnr = t.Autorisasjonsnr;
    ny.LinjeType = ltTransaksjon;
}

// Walks a line as a run of records. The keyword tells which fields follow, and the order of the
// reads is the order in the file, so one read too many or too few shifts what is taken for the
// next keyword. After a complete record "continue" looks for another on the same line; "break"
// gives up the line.
void LesNets(TBankLeser& leser, const QStringList& linjer)
{
    for (qsizetype i = 0; i < linjer.size(); ++i) {
        // Counted from 1 and set before the fields are converted, so when a conversion throws the
        // reader still holds the number of the failing line.
        leser.Linje = int(i + 1);
        // Two of the keywords contain an "ø", so the letters are repaired before the line is split
        // and compared.
        TFeltLinje l(R::RepairLetters(linjer.at(i)));
        while (!l.isEmpty()) {
            const QString nokkel = l.GetNextField(u',');
            if (nokkel == u"-Salgssted") {
                Brukerstedsnr(l.GetNextFieldView(u','));
                continue;
            }
            if (nokkel == u"SumOppgjør") {
                const QString nr = l.GetNextField(u',');
                // A heading line has the column name where the number would stand. It must be
                // caught before Brukerstedsnr converts the field.
                if (nr == u"Brukerstedsnr")
                    break;
                // The fields are gathered before NyRad is called, so a conversion that throws
                // leaves no half-filled row behind. The branches below keep to the same order.
                TBankoppgjorLinje rad;
                rad.BrukerstedsNr = Brukerstedsnr(nr);
                rad.Valuta = l.GetNextField(u',');
                rad.Brutto = R::TextToAmount(l.GetNextFieldView(u','));
                rad.Netto = R::TextToAmount(l.GetNextFieldView(u','));
                rad.Avgift = R::TextToAmount(l.GetNextFieldView(u','));
                TBankoppgjorLinje& ny = leser.NyRad();
                ny.OppgjorDato = leser.OppgjorDato;
                ny.BrukerstedsNr = rad.BrukerstedsNr;
                ny.Dato = R::NullDato();
                ny.Valuta = rad.Valuta;
                ny.Brutto = rad.Brutto;
                ny.Netto = rad.Netto;
                ny.Avgift = rad.Avgift;
                ny.Brand = TBrand::btCommerce;
                ny.LinjeType = ltOppgjorSum;
                continue;
            }
            if (nokkel == u"Oppgjør") {
                const QString nr = l.GetNextField(u',');
                if (nr == u"Brukerstedsnr")
                    break;
                const int brukersted = Brukerstedsnr(nr);
                const QDateTime dato = R::RegionalDato(l.GetNextFieldView(u','));
                // Later records on this line and the following ones take their settlement date
                // from here, until the next "Oppgjør" record replaces it. A record ahead of the
                // first one gets the date the reader had on entry.
                leser.OppgjorDato = dato;
                const QString valuta = l.GetNextField(u',');
                const TCurrency brutto = R::TextToAmount(l.GetNextFieldView(u','));
                const TCurrency netto = R::TextToAmount(l.GetNextFieldView(u','));
                const TCurrency avgift = R::TextToAmount(l.GetNextFieldView(u','));
                const QString ref = l.GetNextField(u',');
                TBankoppgjorLinje& ny = leser.NyRad();
                ny.OppgjorDato = dato;
                ny.BrukerstedsNr = brukersted;
                ny.Dato = dato;
                ny.Valuta = valuta;
                ny.Brutto = brutto;
                ny.Netto = netto;
                ny.Avgift = avgift;
                ny.Brand = TBrand::btUnknown;
                ny.Oppgjorref = ref;
                ny.LinjeType = ltOppgjor;
                continue;
            }
            if (nokkel == u"Regulering") {
                const QString nr = l.GetNextField(u',');
                if (nr.toLower() == u"brukersted")
                    break;
                const int brukersted = Brukerstedsnr(nr);
                const QDateTime dato = R::RegionalDato(l.GetNextFieldView(u','));
                const QString kort = l.GetNextField(u',');
                const TCurrency brutto = R::TextToAmount(l.GetNextFieldView(u','));
                const TCurrency netto = R::TextToAmount(l.GetNextFieldView(u','));
                // Fields that are not kept are still read, since position alone tells which field
                // is which.
                l.GetNextField(u','); // case number
                const QString autRef = l.GetNextField(u',');
                const QString ref1 = l.GetNextField(u',');
                const QString ref2 = l.GetNextField(u',');
                l.GetNextField(u','); // the acquirer's reference
                l.GetNextField(u','); // message text
                TBankoppgjorLinje& ny = leser.NyRad();
                ny.OppgjorDato = leser.OppgjorDato;
                ny.BrukerstedsNr = brukersted;
                ny.Dato = dato;
                ny.Valuta = QString(QLatin1String(""));
                ny.Brutto = brutto;
                ny.Netto = netto;
                ny.Brand = TBrand::btUnknown;
                ny.TransaksjonRef1 = ref1;
                ny.TransaksjonRef2 = ref2;
                ny.Kortnummer = kort;
                ny.Autorisasjonsnr = autRef;
                ny.LinjeType = ltRegulering;
                continue;
            }
            if (nokkel == u"Bunt") {
                TBankoppgjorLinje bunt;
                bunt.Brand = NetsBrand(l.GetNextField(u','));
                bunt.BrukerstedsNr = Brukerstedsnr(l.GetNextFieldView(u','));
                l.GetNextField(u','); // merchant name
                bunt.Dato = R::RegionalDato(l.GetNextFieldView(u','));
                bunt.Valuta = l.GetNextField(u',');
                bunt.Brutto = R::TextToAmount(l.GetNextFieldView(u','));
                bunt.Netto = R::TextToAmount(l.GetNextFieldView(u','));
                bunt.Avgift = R::TextToAmount(l.GetNextFieldView(u','));
                bunt.Avgift2 = R::TextToAmount(l.GetNextFieldView(u','));
                bunt.Avgift3 = R::TextToAmount(l.GetNextFieldView(u','));
                bunt.BuntRef = l.GetNextField(u',');
                bunt.Oppgjorref = l.GetNextField(u',');
                SkrivBunt(leser, bunt);
                continue;
            }
            if (nokkel == u"Transaksjon") {
                TBankoppgjorLinje t;
                t.BrukerstedsNr = Brukerstedsnr(l.GetNextFieldView(u','));
                t.Dato = R::RegionalDato(l.GetNextFieldView(u','));
                t.Valuta = l.GetNextField(u',');
                t.Brutto = R::TextToAmount(l.GetNextFieldView(u','));
                t.BuntRef = l.GetNextField(u',');
                t.TransaksjonRef1 = l.GetNextField(u',');
                t.TransaksjonRef2 = l.GetNextField(u',');
                t.Kortnummer = l.GetNextField(u',');
                t.Microreferanse = l.GetNextField(u',');
                t.Autorisasjonsnr = l.GetNextField(u',');
                t.Brand = NetsBrand(l.GetNextField(u','));
                t.Oppgjorref = l.GetNextField(u',');
                SkrivTransaksjon(leser, t);
                continue;
            }
            // Headings and any other text: the rest of the line is dropped.
            break;
        }
    }
}

// The same scan as LesNets, with other keywords and, after the first field, quoted fields. Rows
// name the merchant by the text in BrukerstedsID, where LesNets fills in BrukerstedsNr.
// "PaymentsInfo" sets the settlement date that later batch, fee and transaction rows take over.
void LesTeller(TBankLeser& leser, const QStringList& linjer)
{
    for (qsizetype i = 0; i < linjer.size(); ++i) {
        leser.Linje = int(i + 1);
        TFeltLinje l(R::RepairLetters(linjer.at(i)));
        while (!l.isEmpty()) {
            const QString nokkel = l.GetNextField(u',');
            if (nokkel == u"PointOfSale") {
                l.GetNextQuotedField();
                continue;
            }
            if (nokkel != u"PaymentsInfo" && nokkel != u"BatchInfo" && nokkel != u"FeesLevel" && nokkel != u"TransactionLevel")
                break;
            // In each of the four record kinds the first field is a date, or a column name when
            // the line is a heading. It stays text until the heading test has passed.
            const QString forste = l.GetNextField(u',');
            const auto neste = [&l] { return l.GetNextQuotedField(); };
            if (nokkel == u"PaymentsInfo") {
                if (forste == u"Settlement date")
                    break;
                const QDateTime dato = R::RegionalDato(forste);
                leser.OppgjorDato = dato;
                const QString merchant = neste();
                const TCurrency brutto = R::TextToAmount(neste());
                const QString valuta = neste();
                // Four fee fields are added up, and the sum changes sign when stored: fees of 10,
                // 2, 0 and 1 give 13 here and an Avgift of -13.
                TCurrency gebyrer = R::TextToAmount(neste());
                gebyrer += R::TextToAmount(neste());
                gebyrer += R::TextToAmount(neste());
                gebyrer += R::TextToAmount(neste());
                const TCurrency netto = R::TextToAmount(neste());
                TBankoppgjorLinje& ny = leser.NyRad();
                ny.OppgjorDato = dato;
                ny.Dato = dato;
                ny.Valuta = valuta;
                ny.Brutto = brutto;
                ny.Netto = netto;
                ny.Avgift = -gebyrer;
                ny.Brand = TBrand::btUnknown;
                ny.LinjeType = ltOppgjor;
                ny.BrukerstedsID = merchant;
                continue;
            }
            if (nokkel == u"BatchInfo" || nokkel == u"FeesLevel") {
                if (forste == u"Batch date")
                    break;
                const QDateTime dato = R::RegionalDato(forste);
                const QString merchant = neste();
                neste(); // merchant name
                TCurrency belop;
                QString valuta, buntref;
                if (nokkel == u"BatchInfo") {
                    belop = R::TextToAmount(neste());
                    valuta = neste();
                    R::TextToAmount(neste()); // transaction amount
                    neste();                  // transaction currency
                    TallEllerNull(neste());
                    TallEllerNull(neste());
                    buntref = neste();
                } else {
                    neste(); // description
                    belop = R::TextToAmount(neste());
                    valuta = neste();
                    buntref = neste();
                    R::TekstTilHeltall(neste()); // number of transactions
                }
                TBankoppgjorLinje& ny = leser.NyRad();
                ny.OppgjorDato = leser.OppgjorDato;
                ny.Dato = dato;
                ny.Valuta = valuta;
                // A batch row holds its amount as gross, a fee row holds it as a fee with the sign
                // turned: 12.50 becomes -12.50. The other amounts stay as NyRad made them.
                if (nokkel == u"BatchInfo") {
                    ny.Brutto = belop;
                    ny.LinjeType = ltBunt;
                } else {
                    ny.Avgift = -belop;
                    ny.LinjeType = ltBuntTotal;
                }
                // The last two characters are taken as the brand code: "12345VI" gives "VI" and so
                // btVisa. A reference shorter than two characters is passed whole and matches no
                // code.
                ny.Brand = TellerBrand(buntref.right(2));
                ny.BuntRef = buntref;
                ny.BrukerstedsID = merchant;
                continue;
            }
            // TransactionLevel
            if (forste == u"Purchase date")
                break;
            // The day alone is kept: "2024-03-05T14:22:10" has its T at index 10, and left(10) is
            // "2024-03-05". The search is case-sensitive, so the heading "Purchase date" would
            // find no T and throw; its test has to come first.
            const qsizetype t = forste.indexOf(u'T');
            if (t < 0)
                throw EBankKonvertering(QStringLiteral("Kan ikke lese tidspunktet \"%1\"").arg(forste));
            const QDateTime dato = R::RegionalDato(forste.left(t));
            const QString merchant = neste();
            neste(); // merchant name
            const QString kort = neste();
            const TCurrency belop = R::TextToAmount(neste());
            const QString valuta = neste();
            const QString buntref = neste();
            const QString ref1 = neste();
            const QString ref2 = neste();
            const QString aut = neste();
            const QString brand = neste();
            TBankoppgjorLinje& ny = leser.NyRad();
            ny.OppgjorDato = leser.OppgjorDato;
            ny.Dato = dato;
            ny.Valuta = valuta;
            ny.Brutto = belop;
            ny.Brand = TellerBrand(brand);
            ny.BuntRef = buntref;
            ny.TransaksjonRef1 = ref1;
            ny.TransaksjonRef2 = ref2;
            ny.Kortnummer = kort;
            ny.Autorisasjonsnr = aut;
            ny.LinjeType = ltTransaksjon;
            ny.BrukerstedsID = merchant;
        }
    }
}

} // namespace ostrel::bank
