/*
 * Turns the text of settlement files into values and decides which layout a file has. Lines are
 * cut into fields by TFeltLinje, which moves a position along one line, or by the TBankRegler
 * functions that shorten the caller's string instead. Field texts then pass through the amount,
 * date and whole-number conversions, which throw EBankKonvertering with a Norwegian text when a
 * value cannot be read. The letter functions mend Norwegian letters that were decoded wrongly.
 * Gjenkjenn runs the ErLayout tests in number order on the undivided lines.
 */
#include "ostrel/bank/readers/bankregler.h"

#include <array>
#include <limits>

namespace ostrel::bank {

namespace {

bool ErLinjeslutt(QChar c)
{
    return c == u'\r' || c == u'\n';
}

// Only 0 to 9 count. QChar::isDigit also accepts digits of other scripts, which the subtraction of
// '0' in Sifre and TextToAmount would turn into wrong numbers.
bool ErSiffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QString FeilTall(QStringView tekst)
{
    return QStringLiteral("Kan ikke lese tallet \"%1\"").arg(tekst);
}

QString FeilDato(QStringView tekst)
{
    return QStringLiteral("Kan ikke lese datoen \"%1\"").arg(tekst);
}

// hh:mm or hh:mm:ss; false when the text is neither.
bool LesKlokke(QStringView tekst, QTime& tid)
{
    const QList<QStringView> deler = tekst.split(u':');
    // The upper limit also keeps the loop below inside verdier. A missing seconds part stays 0, so
    // "14:05" is read as 14:05:00.
    if (deler.size() < 2 || deler.size() > 3)
        return false;
    int verdier[3] = {0, 0, 0};
    for (qsizetype i = 0; i < deler.size(); ++i) {
        if (deler[i].isEmpty() || deler[i].size() > 2)
            return false;
        // toInt accepts a sign, so a part such as "+5" has to be stopped here.
        for (const QChar c : deler[i])
            if (!ErSiffer(c))
                return false;
        verdier[i] = deler[i].toInt();
    }
    tid = QTime(verdier[0], verdier[1], verdier[2]);
    // The ranges are left to QTime: "24:00" and "12:60" are refused here.
    return tid.isValid();
}

// Digits only, exactly n of them, from a position of a text.
bool Sifre(QStringView tekst, qsizetype fra, qsizetype n, int& verdi)
{
    if (fra + n > tekst.size())
        return false;
    // Written even when the text then fails, so verdi means nothing after false. Each call starts
    // again from 0, which lets LagretDato reuse its variables from one form to the next. Overflow
    // is not checked: the longest run asked for in this code is eight digits, which fits an int.
    verdi = 0;
    for (qsizetype i = fra; i < fra + n; ++i) {
        if (!ErSiffer(tekst[i]))
            return false;
        verdi = verdi * 10 + (tekst[i].unicode() - u'0');
    }
    return true;
}

} // namespace

QString TBankRegler::StripQuotes(const QString& tekst)
{
    // The size test keeps a lone quote from counting as both ends. One pair is removed at most,
    // and quotes inside the text stay.
    if (tekst.size() >= 2 && tekst.front() == u'"' && tekst.back() == u'"')
        return tekst.mid(1, tekst.size() - 2);
    return tekst;
}

// Reads up to the separator, a line end or the end of the text. A separator inside quotes also
// ends the field, since quotes are only stripped afterwards.
QString TFeltLinje::GetNextField(QChar skilletegn)
{
    qsizetype i = FPos;
    const qsizetype n = FLinje.size();
    const QChar* d = FLinje.constData();
    while (i < n && d[i] != skilletegn && !ErLinjeslutt(d[i]))
        ++i;
    QString felt = FLinje.mid(FPos, i - FPos);
    // A separator that is the last character is not stepped over: "a;b;" gives "a", "b" and then
    // an empty field for every further call.
    if (i < n && d[i] == skilletegn && i + 1 < n)
        ++i;
    // A line end closes the line for good: whatever follows it is skipped and later calls give
    // empty fields.
    FPos = i < n && ErLinjeslutt(d[i]) ? n : i;
    return TBankRegler::StripQuotes(felt);
}

// Moves exactly as GetNextField does, but copies nothing: the view points into FLinje and must not
// be used after this TFeltLinje is gone or its line has changed. A change to the stepping has to
// be made in both.
QStringView TFeltLinje::GetNextFieldView(QChar skilletegn)
{
    qsizetype i = FPos;
    const qsizetype n = FLinje.size();
    const QChar* d = FLinje.constData();
    while (i < n && d[i] != skilletegn && !ErLinjeslutt(d[i]))
        ++i;
    QStringView felt(d + FPos, i - FPos);
    if (i < n && d[i] == skilletegn && i + 1 < n)
        ++i;
    FPos = i < n && ErLinjeslutt(d[i]) ? n : i;
    if (felt.size() >= 2 && felt.front() == u'"' && felt.back() == u'"')
        felt = felt.mid(1, felt.size() - 2);
    return felt;
}

// Here the quotes bound the field, so commas between them belong to it: from "100","a,b" come 100
// and then a,b. An opening quote is optional, but without one the field still runs to the next
// quote, not to a comma.
QString TFeltLinje::GetNextQuotedField()
{
    const qsizetype n = FLinje.size();
    const QChar* d = FLinje.constData();
    const qsizetype start = FPos < n && d[FPos] == u'"' ? FPos + 1 : FPos;
    qsizetype i = start;
    while (i < n && d[i] != u'"' && !ErLinjeslutt(d[i]))
        ++i;
    QString felt = FLinje.mid(start, i - start);
    // Two characters at least after the stop: a closing quote is consumed, with its comma.
    if (i + 3 <= n && d[i] == u'"')
        i += d[i + 1] == u',' ? 2 : 1;
    FPos = i < n && ErLinjeslutt(d[i]) ? n : i;
    return felt;
}

// Takes the field off the front of linje, so the caller's string is changed. Callers that need the
// whole line afterwards pass a copy, as ErLayout does.
QString TBankRegler::GetNextField(QString& linje, QChar skilletegn)
{
    TFeltLinje l(std::move(linje));
    QString felt = l.GetNextField(skilletegn);
    linje = l.Rest();
    return felt;
}

QString TBankRegler::GetNextQuotedField(QString& linje)
{
    TFeltLinje l(std::move(linje));
    QString felt = l.GetNextQuotedField();
    linje = l.Rest();
    return felt;
}

// Blank text is zero, not a failure; PunktBelop with tomErNull false is the way to refuse it. A
// sign without digits does fail.
TCurrency TBankRegler::TextToAmount(QStringView tekst)
{
    const QStringView t = tekst.trimmed();
    if (t.isEmpty())
        return TCurrency();
    const auto feil = [&tekst] { return EBankKonvertering(QStringLiteral("Kan ikke lese beløpet \"%1\"").arg(tekst)); };
    // A sign, digits and at most one decimal comma (the first point counts as one) with
    // digits on at least one side; read into four decimals, the fifth rounding half away
    // from zero.
    qsizetype i = 0;
    const bool minus = t[0] == u'-';
    if (t[0] == u'-' || t[0] == u'+')
        ++i;
    bool komma = false, punkt = false;
    int heltallSifre = 0, desimaler = 0;
    std::int64_t heltall = 0, brok = 0;
    int avrunding = 0;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (ErSiffer(c)) {
            const int siffer = c.unicode() - u'0';
            if (!komma) {
                // Fifteen digits cannot overflow heltall, so the range test after the loop works
                // on a true value. Leading zeros count towards the fifteen.
                if (++heltallSifre > 15)
                    throw feil();
                heltall = heltall * 10 + siffer;
            } else if (++desimaler <= 4) {
                brok = brok * 10 + siffer;
            } else if (desimaler == 5) {
                // Only the fifth decimal decides the rounding. The sixth to the eighteenth are
                // ignored, though they must still be digits.
                avrunding = siffer >= 5 ? 1 : 0;
            } else if (desimaler > 18) {
                throw feil();
            }
        } else if ((c == u',' || (c == u'.' && !punkt)) && !komma) {
            // From here on a second comma or point is refused, so "1.234,50" with a thousands
            // point fails instead of being read as 1,2345.
            komma = true;
            punkt = punkt || c == u'.';
        } else {
            throw feil();
        }
    }
    if (heltallSifre + desimaler == 0)
        throw feil();
    // Fills up to four decimals: "12,5" leaves brok at 5, and three rounds make it 5000.
    for (int d = std::min(desimaler, 4); d < 4; ++d)
        brok *= 10;
    // The range of TCurrency: about ±9.2e14.
    if (heltall > std::numeric_limits<std::int64_t>::max() / TCurrency::Scale - 1)
        throw feil();
    // The rounding is added before the sign, which is what takes it away from zero. It may carry
    // into the whole part: "-0,99995" gives 9999 + 1 = 10000, that is -1. The limit above leaves
    // one whole unit free for this.
    const std::int64_t skalert = heltall * TCurrency::Scale + brok + avrunding;
    return TCurrency::FromScaled(minus ? -skalert : skalert);
}

// Commas become points before the reading, so both are taken as the decimal mark, but a text
// holding two of them is refused.
TCurrency TBankRegler::PunktBelop(const QString& tekst, bool tomErNull)
{
    if (tekst.trimmed().isEmpty() && !tomErNull)
        throw EBankKonvertering(QStringLiteral("Beløpet mangler"));
    QString t = tekst;
    t.replace(u',', u'.');
    return TextToAmount(t);
}

QString TBankRegler::AmountText(TCurrency belop)
{
    return belop.ToString(2);
}

QString TBankRegler::DateTimeText(const QString& format, const QDateTime& tid)
{
    return tid.toString(format);
}

// Picks by position from day, month, year with one character between: "05.03.2024" becomes
// "20240305", which LagretDato can read. Nothing is checked, and a shorter text gives a shorter
// result.
QString TBankRegler::PosisjonsDato(const QString& tekst)
{
    return tekst.mid(6, 4) + tekst.mid(3, 2) + tekst.mid(0, 2);
}

// Keeps the digits in their order without rearranging them, so "2024-03-05" becomes "20240305"
// while a text with the day first stays day first.
QString TBankRegler::SifferDato(const QString& tekst)
{
    QString ut;
    ut.reserve(tekst.size());
    for (const QChar c : tekst)
        if (ErSiffer(c))
            ut.append(c);
    return ut;
}

QDateTime TBankRegler::RegionalDato(QStringView tekst)
{
    const QStringView t = tekst.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    const QStringView dato = t.left(blank < 0 ? t.size() : blank);
    QTime tid(0, 0);
    // A text without a blank is midnight, but once there is a blank the clock after it must be
    // readable.
    if (blank >= 0 && !LesKlokke(t.mid(blank + 1).trimmed(), tid))
        throw EBankKonvertering(FeilDato(tekst));
    const QList<QStringView> deler = dato.split(u'.');
    // Day and month may have one digit, the year must have four: "5.3.2024" is read, "5.3.24" is
    // refused.
    if (deler.size() != 3 || deler[0].isEmpty() || deler[0].size() > 2 || deler[1].isEmpty() || deler[1].size() > 2
        || deler[2].size() != 4)
        throw EBankKonvertering(FeilDato(tekst));
    int d = 0, m = 0, y = 0;
    if (!Sifre(deler[0], 0, deler[0].size(), d) || !Sifre(deler[1], 0, deler[1].size(), m) || !Sifre(deler[2], 0, 4, y))
        throw EBankKonvertering(FeilDato(tekst));
    const QDate dag(y, m, d);
    if (!dag.isValid())
        throw EBankKonvertering(FeilDato(tekst));
    return Tid(dag, tid);
}

// Reads the year-first, day-first and digits-only forms, chosen by length and by where the
// separators stand. Blank text gives 1 January 1900 instead of a failure, unlike in RegionalDato.
QDateTime TBankRegler::LagretDato(const QString& tekst)
{
    const QString t = tekst.trimmed();
    if (t.isEmpty())
        return Tid(QDate(1900, 1, 1));
    int y = 0, m = 0, d = 0;
    QDate dag;
    QStringView rest;
    if (t.size() >= 10 && t[4] == u'-' && t[7] == u'-' && Sifre(t, 0, 4, y) && Sifre(t, 5, 2, m) && Sifre(t, 8, 2, d)) {
        dag = QDate(y, m, d);
        rest = QStringView(t).mid(10);
    } else if (t.size() >= 10 && t[2] == u'.' && t[5] == u'.' && Sifre(t, 0, 2, d) && Sifre(t, 3, 2, m)
               && Sifre(t, 6, 4, y)) {
        dag = QDate(y, m, d);
        rest = QStringView(t).mid(10);
    } else if (t.size() >= 8 && Sifre(t, 0, 8, d) && (t.size() == 8 || t[8] == u' ')) {
        // All eight digits are read as one number and divided: 20240305 gives 2024, 3 and 5.
        dag = QDate(d / 10000, d / 100 % 100, d % 100);
        rest = QStringView(t).mid(8);
    } else if (t.size() == 6 && Sifre(t, 0, 6, d)) {
        // Two-digit years as the database reads them: 00-49 this century, 50-99 the last.
        const int yy = d / 10000;
        dag = QDate(yy < 50 ? 2000 + yy : 1900 + yy, d / 100 % 100, d % 100);
    }
    // Catches both a text that fits none of the forms, where dag was never set, and an impossible
    // day such as 30 February.
    if (!dag.isValid())
        throw EBankKonvertering(FeilDato(tekst));
    QTime tid(0, 0);
    if (!rest.isEmpty()) {
        if (rest.front() != u' ' && rest.front() != u'T')
            throw EBankKonvertering(FeilDato(tekst));
        QStringView klokke = rest.mid(1).trimmed();
        // The Z is only dropped: the clock time is kept as written and not converted.
        if (rest.front() == u'T' && klokke.endsWith(u'Z'))
            klokke.chop(1);
        if (!LesKlokke(klokke, tid))
            throw EBankKonvertering(FeilDato(tekst));
    }
    return Tid(dag, tid);
}

// A different day from the one LagretDato gives for blank text, so the two must not be compared as
// if they were the same empty value.
QDateTime TBankRegler::NullDato()
{
    return Tid(QDate(1899, 12, 30));
}

qint64 TBankRegler::TekstTilHeltall(QStringView tekst)
{
    const QStringView t = tekst.trimmed();
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // toLongLong accepts a leading plus, which is refused here; a minus is allowed. Blank text
    // also fails, unlike in TextToAmount.
    if (!ok || t.startsWith(u'+'))
        throw EBankKonvertering(FeilTall(tekst));
    return n;
}

// Mends letters whose two UTF-8 bytes were each decoded as a Windows-1252 character: æ is C3 A6
// and arrives as characters 195 and 166. Text without character 195 is returned untouched.
QString TBankRegler::RepairLetters(const QString& tekst)
{
    if (!tekst.contains(QChar(195)))
        return tekst;
    QString ut;
    ut.reserve(tekst.size());
    for (qsizetype i = 0; i < tekst.size(); ++i) {
        const QChar c = tekst.at(i);
        if (c.unicode() == 195 && i + 1 < tekst.size()) {
            QChar bokstav;
            switch (tekst.at(i + 1).unicode()) {
            case 166: bokstav = u'æ'; break;
            case 184: case 191: bokstav = u'ø'; break;
            case 165: case 338: bokstav = u'å'; break;
            case 8224: bokstav = u'Æ'; break;
            case 732: case 175: bokstav = u'Ø'; break;
            case 8230: bokstav = u'Å'; break;
            default: break;
            }
            // Both characters are replaced by one. A pair that is not in the list is kept as it
            // stands, character 195 included.
            if (!bokstav.isNull()) {
                ut.append(bokstav);
                ++i;
                continue;
            }
        }
        ut.append(c);
    }
    return ut;
}

QString TBankRegler::UkjentTegnTekst(const QString& linje, QChar tegn)
{
    // Keeps a very long line from filling the message: 500 characters are shown, then three dots.
    const QString vist = linje.size() <= 500 ? linje : linje.left(500) + QStringLiteral("...");
    return QStringLiteral("Ukjent tegn i linje \"%1\"\r\n%2 ASCII=%3").arg(vist, QString(tegn)).arg(int(tegn.unicode()));
}

// Replaces single characters, so the length stays the same. RepairLetters has to run first if both
// are used: here 195 followed by 166 becomes 195 and æ, which RepairLetters no longer recognises.
QString TBankRegler::CheckLetters(const QString& tekst, const std::function<void(QChar)>& rapport)
{
    static constexpr std::array<char16_t, 11> tillatt = {129, 175, 190, 191, 197, 198, 216, 229, 230, 248, 338};
    QString ut;
    ut.reserve(tekst.size());
    for (const QChar c : tekst) {
        const char16_t u = c.unicode();
        // Reporting and replacing are independent: 166 is reported and still becomes æ, while 190
        // becomes æ without a report. The report comes once per occurrence, and an empty rapport
        // turns it off.
        if (u > 127 && std::find(tillatt.begin(), tillatt.end(), u) == tillatt.end() && rapport)
            rapport(c);
        switch (u) {
        case 166: case 190: ut.append(u'æ'); break;
        case 184: case 191: ut.append(u'ø'); break;
        case 165: case 338: ut.append(u'å'); break;
        case 8224: ut.append(u'Æ'); break;
        case 732: case 175: ut.append(u'Ø'); break;
        case 8230: case 129: ut.append(u'Å'); break;
        default: ut.append(c); break;
        }
    }
    return ut;
}

TCurrency TBankRegler::GetVatRate(const IBankOppslag& oppslag, int kode)
{
    // An unknown VAT code counts as a rate of zero, so the caller cannot tell it from a code whose
    // rate is 0.
    return oppslag.MvaSats(kode).value_or(TCurrency());
}

// Several brands share a number: MasterCard, Visa and Commerce all give 1. The rest give -1,
// btNets2 among them although btNets gives 4.
int TBankRegler::Betalingsformidler(TBrand brand)
{
    switch (brand) {
    case TBrand::btMasterCard:
    case TBrand::btVisa:
    case TBrand::btCommerce:
        return 1;
    case TBrand::btDiners:
        return 2;
    case TBrand::btAmex:
        return 3;
    case TBrand::btUniversalPresentkort:
    case TBrand::btNets:
        return 4;
    default:
        return -1;
    }
}

// Recognition --------------------------------------------------------------------------------

bool TBankRegler::ErLayout(int nummer, const QStringList& linjer)
{
    // Needed before front() below, which must not be called on an empty list.
    if (linjer.isEmpty())
        return false;
    const QString& forste = linjer.front();
    switch (nummer) {
    case 1:
    case 2: {
        // A copy, because GetNextField shortens the string it is given.
        QString l = RepairLetters(forste);
        return GetNextField(l, u',') == (nummer == 1 ? QLatin1String("SalgsstedOverskrift") : QLatin1String("PointOfSaleHeader"));
    }
    case 3: {
        QString l = RepairLetters(forste);
        const QString kode = GetNextQuotedField(l);
        return kode == u"100" || kode == u"110" || kode == u"120" || kode == u"200" || kode == u"300";
    }
    case 4: {
        // Eight commas mean nine fields. The first two must hold four hyphens between them, as two
        // dates like 2024-03-05 do.
        if (forste.count(u',') != 8)
            return false;
        const qsizetype andre = forste.indexOf(u',', forste.indexOf(u',') + 1);
        return QStringView(forste).left(andre).count(u'-') == 4;
    }
    case 5:
        return forste.startsWith(QLatin1String("payment_reference;payout_date"));
    case 6:
        return forste.startsWith(QLatin1String("Firmanavn;Adresse;PostNr;Poststed;Bokforingsdato;Transaksjonsdato;"
                                               "Transaksjonstype;Baxnr;Kortnummer;Brutto;Netto;Provisjon"));
    case 7:
        return forste.startsWith(QLatin1String(
            "GroupNumber;EstablishmentNumber;EstablishmentName;SettlementDate;BankAccount;DisbursementNumber;"
            "YourReference;ReceiveDate;Currency;GrossAmount;Commission;Adjustments;Charge;TotalFee;NetAmount"));
    case 8: {
        static const QStringList koder = {QStringLiteral("BOUGHT"), QStringLiteral("REVERS"), QStringLiteral("PAYMEN"), QStringLiteral("FICOST"), QStringLiteral("INTERE"), QStringLiteral("REMFEE"),
                                          QStringLiteral("DIFFER"), QStringLiteral("CLIINV"), QStringLiteral("ADMCOS"), QStringLiteral("DEPACC"), QStringLiteral("PAYCRE"), QStringLiteral("VAT   ")};
        // The codes are compared at their full six characters, which is why VAT is filled up with
        // blanks.
        return forste.size() >= 216 && koder.contains(forste.left(6));
    }
    case 9:
        return forste.startsWith(QLatin1String("L1050 TRANSAKSJONER"));
    case 10:
        // Starts at the fourth line and may run through the whole file. The length test means that
        // "Vipps" passes but "Vipp" alone does not.
        for (qsizetype i = 3; i < linjer.size(); ++i) {
            QString l = linjer.at(i);
            const QString felt = GetNextField(l, u';');
            if (felt.size() >= 5 && felt.startsWith(QLatin1String("Vipp")))
                return true;
        }
        return false;
    case 11:
        for (qsizetype i = 0; i < 3 && i < linjer.size(); ++i)
            if (linjer.at(i).contains(QLatin1String("Customer_Data")))
                return true;
        return false;
    case 12:
        return forste.startsWith(QLatin1String("Customer Number;First Name;Last Name;Amount;Purchase Date;"
                                               "Transaction Date;Order Number;Invoice Number;Type;Settlement Date"));
    case 13:
        return forste.startsWith(QLatin1String(
            "Date of payout;Payout reference;Order date;Date of action;Action;Order ID;Payment ID;Deposit reference;"
            "Invoice/credit note number;Subscription ID;Payment method;Consumer name;Payment currency;Payment amount;"
            "Payment fees;Payment fee VAT;Payout amount;"));
    case 14:
        return forste.startsWith(QLatin1String(
            "Order date;Date of action;Order ID;Deposit reference;Invoice/credit note number;Payment method;"
            "Consumer name;Payment currency;Payment amount;Payment VAT;Transaction fee;Transaction fee VAT;"
            "Payout currency;Payout amount;Exchange rate"));
    default:
        return false;
    }
}

TBankFilFormat TBankRegler::Gjenkjenn(const QStringList& linjer)
{
    // The order matters where tests overlap: 10 looks at later lines, so a file with the header of
    // 12 and a fourth line starting with "Vipps" is taken as 10. The cast needs the numbers in
    // ErLayout and the values of TBankFilFormat to stay equal.
    for (int n = 1; n <= 14; ++n)
        if (ErLayout(n, linjer))
            return TBankFilFormat(n);
    return TBankFilFormat::Ukjent;
}

} // namespace ostrel::bank
