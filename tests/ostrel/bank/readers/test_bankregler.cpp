// The rules the settlement readers share, as tables of cases: the field splitters, amounts and
// dates by fixed Norwegian rules, the letter repair, the decoding of a file's bytes and the
// fourteen recognition tests in their order.
#include "bankreadertest.h"

#include "ostrel/bank/readers/bankregler.h"

#include <gtest/gtest.h>

using namespace banktest;
using R = TBankRegler;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs a splitter a fixed number of times. The splitter takes the line by reference and removes
// what it has read from the front, so each call goes on where the last one stopped. linje is the
// function's own copy.
QStringList Felter(QString linje, const std::function<QString(QString&)>& neste, int antall)
{
    QStringList ut;
    // The count is fixed and does not stop at the end of the line, so the cases also show what a
    // splitter gives once nothing is left.
    for (int i = 0; i < antall; ++i)
        ut.append(neste(linje));
    // The prefix keeps the remainder from being mistaken for a field, and shows an empty remainder
    // plainly.
    ut.append(QStringLiteral("rest=") + linje);
    return ut;
}

// Quotes do not protect a separator here: "a;b" in quotes is cut at the semicolon, and only a
// field with a quote at both ends loses them. A separator that ends the line is left in place, so
// later calls keep giving empty fields. Text after a line break is dropped.
TEST(BankRegler, GetNextField)
{
    struct {
        const char16_t* Linje;
        QStringList Forventet; // three fields, then the remainder
    } tilfeller[] = {
        {u"a;b", {u"a"_s, u"b"_s, u""_s, u"rest="_s}},
        {u"a;", {u"a"_s, u""_s, u""_s, u"rest=;"_s}},
        {u"\"a;b\";c", {u"\"a"_s, u"b\""_s, u"c"_s, u"rest="_s}},
        {u"\"x\";;y\r\nz", {u"x"_s, u""_s, u"y"_s, u"rest="_s}},
        {u";a", {u""_s, u"a"_s, u""_s, u"rest="_s}},
        {u"\"", {u"\""_s, u""_s, u""_s, u"rest="_s}},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(Felter(QString::fromUtf16(t.Linje), [](QString& l) { return R::GetNextField(l, u';'); }, 3), t.Forventet)
            << QString::fromUtf16(t.Linje).toStdString();
}

// Here a comma inside quotes belongs to the field, so "1,5" comes out whole. A line with no quotes
// is one single field. The closing quote of the last field stays in the remainder, so a caller
// cannot use an empty remainder as its sign that the line is done.
TEST(BankRegler, GetNextQuotedField)
{
    struct {
        const char16_t* Linje;
        QStringList Forventet; // two fields, then the remainder
    } tilfeller[] = {
        {u"\"1,5\",\"x\"", {u"1,5"_s, u"x"_s, u"rest=\""_s}},
        {u"1,5,x", {u"1,5,x"_s, u""_s, u"rest="_s}},
        {u"\"a\"b\"", {u"a"_s, u"b"_s, u"rest=\""_s}},
        {u"\"a\"\r\n\"b\"", {u"a"_s, u""_s, u"rest="_s}},
        {u"\"\",\"z\"", {u""_s, u"z"_s, u"rest=\""_s}},
        {u"\"a\",", {u"a"_s, u","_s, u"rest="_s}}, // one character after the quote: nothing consumed
        {u"\"a\",\"", {u"a"_s, u""_s, u"rest="_s}},
    };
    for (const auto& t : tilfeller)
        EXPECT_EQ(Felter(QString::fromUtf16(t.Linje), [](QString& l) { return R::GetNextQuotedField(l); }, 2), t.Forventet)
            << QString::fromUtf16(t.Linje).toStdString();
}

// Removes one pair, and only when the text has at least two characters with a quote at each end. A
// lone quote, an unmatched one and quotes inside the text stay.
TEST(BankRegler, StripQuotes)
{
    const std::pair<QString, QString> tilfeller[] = {
        {u"\"ab\""_s, u"ab"_s}, {u"\"\""_s, u""_s}, {u"\""_s, u"\""_s}, {u"\"ab"_s, u"\"ab"_s}, {u"a\"b\"c"_s, u"a\"b\"c"_s}};
    for (const auto& [inn, ut] : tilfeller)
        EXPECT_EQ(R::StripQuotes(inn), ut) << inn.toStdString();
}

// The expected values are scaled by 10,000, so "12,50" is 125000. Blank text is zero, and comma
// and point both serve as the decimal sign, but only one sign may occur. A fifth decimal rounds
// half away from zero: 0,00005 gives 1 and 0,00004 gives 0.
TEST(BankRegler, TextToAmountReadsByNorwegianRules)
{
    const std::pair<QString, qint64> godkjent[] = {
        {u""_s, 0},         {u"   "_s, 0},       {u"12.50"_s, 125000}, {u"12,50"_s, 125000},
        {u"-3"_s, -30000},  {u" 7 "_s, 70000},   {u"0,0001"_s, 1},     {u"+4"_s, 40000},
        {u",5"_s, 5000},    {u"100."_s, 1000000}, {u"0,00005"_s, 1},    {u"-0.00005"_s, -1},
        {u"0,00004"_s, 0},  {u"922337203685476"_s, 9223372036854760000}};
    for (const auto& [tekst, skalert] : godkjent)
        EXPECT_EQ(R::TextToAmount(tekst).Scaled(), skalert) << tekst.toStdString();
    // Grouping is refused in any form, be it point, space or no-break space, so that 1.234,50 is
    // never misread. 999999999999999 is refused for its size: times 10,000 it no longer fits in 64
    // bits, while 922337203685476 just does.
    const QString avvist[] = {u"1.2.3"_s, u"1.234,50"_s, u"12a"_s, u"1e3"_s, u"--1"_s, u"-"_s, u"."_s,
                              u"1 000"_s, u"1\u00a0000"_s, u"kr 5"_s, u"9999999999999999999"_s,
                              u"999999999999999"_s, u"1,5.3"_s, u"0,1234567890123456789"_s};
    for (const QString& tekst : avvist)
        EXPECT_THROW(R::TextToAmount(tekst), EBankKonvertering) << tekst.toStdString();
}

// With the flag true an empty text is zero; with it false a text of one space throws, though
// TextToAmount takes blanks as zero. A comma is read as the decimal sign, so 1,000.50 has two and
// is refused.
TEST(BankRegler, PunktBelop)
{
    EXPECT_EQ(R::PunktBelop(u"1,25"_s, true), TCurrency::Parse(u"1.25"_s));
    EXPECT_EQ(R::PunktBelop(u""_s, true), TCurrency());
    EXPECT_THROW(R::PunktBelop(u" "_s, false), EBankKonvertering);
    EXPECT_THROW(R::PunktBelop(u"1,000.50"_s, true), EBankKonvertering);
}

// Always two decimals with a point, whatever the locale. Halves round away from zero on both
// sides, so 0.005 becomes 0.01 and -0.125 becomes -0.13.
TEST(BankRegler, AmountTextAndDateTimeText)
{
    const std::pair<TCurrency, QString> tilfeller[] = {{TCurrency::Parse(u"1234.5"_s), u"1234.50"_s},
                                                      {TCurrency(-3), u"-3.00"_s},
                                                      {TCurrency::Parse(u"0.005"_s), u"0.01"_s},
                                                      {TCurrency::Parse(u"-0.125"_s), u"-0.13"_s}};
    for (const auto& [belop, tekst] : tilfeller)
        EXPECT_EQ(R::AmountText(belop), tekst);
    EXPECT_EQ(R::DateTimeText(u"yyyyMMdd hh:mm:ss"_s, R::Tid(QDate(2026, 1, 5), QTime(7, 8, 9))), u"20260105 07:08:09"_s);
}

TEST(BankRegler, DateForms)
{
    // PosisjonsDato picks day, month and year by their place, so the kind of separator does not
    // matter. A text with a two-digit year gives six digits, a form that LagretDato below reads
    // back.
    EXPECT_EQ(R::PosisjonsDato(u"05.01.2026"_s), u"20260105"_s);
    EXPECT_EQ(R::PosisjonsDato(u"05/01/2026"_s), u"20260105"_s);
    EXPECT_EQ(R::PosisjonsDato(u"01.02.23"_s), u"230201"_s);
    // SifferDato only drops what is not a digit and keeps the order. A date written day first
    // therefore comes out day first, as 05012026, and not as year, month, day.
    EXPECT_EQ(R::SifferDato(u"2026-01-05"_s), u"20260105"_s);
    EXPECT_EQ(R::SifferDato(u"05.01.2026"_s), u"05012026"_s);

    // Day first with points and a four-digit year; leading zeros, the time and its seconds may be
    // left out.
    const std::pair<QString, QDateTime> regional[] = {
        {u"05.01.2026"_s, R::Tid(QDate(2026, 1, 5), QTime(0, 0))},
        {u"5.1.2026"_s, R::Tid(QDate(2026, 1, 5), QTime(0, 0))},
        {u"29.02.2024 23:59"_s, R::Tid(QDate(2024, 2, 29), QTime(23, 59))},
        {u"06.01.2026 10:15:00"_s, R::Tid(QDate(2026, 1, 6), QTime(10, 15))}};
    for (const auto& [tekst, dato] : regional)
        EXPECT_EQ(R::RegionalDato(tekst), dato) << tekst.toStdString();
    // 29.02.2023 is refused because 2023 is no leap year; the date is checked and not rolled over
    // to 1 March. Empty text throws here, while LagretDato reads it as 1900-01-01.
    for (const QString& tekst : {u"29.02.2023"_s, u"2026-01-05"_s, u"05.01.26"_s, u"05.01.2026 25:00"_s, u""_s, u"1/5/2026"_s})
        EXPECT_THROW(R::RegionalDato(tekst), EBankKonvertering) << tekst.toStdString();

    // Accepts the compact forms that the functions above produce as well as dashed and pointed
    // dates. With six digits the year comes first and its century is chosen: 23 becomes 2023 and
    // 99 becomes 1999. The ending Z is accepted and the clock time kept.
    const std::pair<QString, QDateTime> lagret[] = {
        {u""_s, R::Tid(QDate(1900, 1, 1), QTime(0, 0))},
        {u"20260105"_s, R::Tid(QDate(2026, 1, 5), QTime(0, 0))},
        {u"20260105 07:08:09"_s, R::Tid(QDate(2026, 1, 5), QTime(7, 8, 9))},
        {u"230201"_s, R::Tid(QDate(2023, 2, 1), QTime(0, 0))},
        {u"990201"_s, R::Tid(QDate(1999, 2, 1), QTime(0, 0))},
        {u"2026-01-05"_s, R::Tid(QDate(2026, 1, 5), QTime(0, 0))},
        {u"05.01.2026"_s, R::Tid(QDate(2026, 1, 5), QTime(0, 0))},
        {u"2026-01-22T08:00:00Z"_s, R::Tid(QDate(2026, 1, 22), QTime(8, 0))},
        {u"05.01.2026 23:59:59"_s, R::Tid(QDate(2026, 1, 5), QTime(23, 59, 59))}};
    for (const auto& [tekst, dato] : lagret)
        EXPECT_EQ(R::LagretDato(tekst), dato) << tekst.toStdString();
    // Near misses of the accepted forms: month 13, seven digits, trailing text, an hour without
    // minutes, and a Z after the compact form, which only the dashed form with T may have.
    for (const QString& tekst : {u"20261305"_s, u"2026010"_s, u"20260105x"_s, u"20260105 7"_s, u"abc"_s, u"20260105 08:00:00Z"_s})
        EXPECT_THROW(R::LagretDato(tekst), EBankKonvertering) << tekst.toStdString();
}

TEST(BankRegler, RepairLetters)
{
    // Makes the damaged text the way a real file does: UTF-8 bytes without a mark are decoded as
    // Windows-1252, so å turns into two characters, the first of them Ã.
    const auto ansi = [](const char* utf8) { return BankFilLinjer(QByteArray(utf8)).value(0); };
    // Only Ã followed by a known second character is replaced. At the end of the text or before an
    // x it stays, and in a row of two the first stays while the second still forms its pair.
    const std::pair<QString, QString> tilfeller[] = {
        {ansi("Bl\xC3\xA5" "b\xC3\xA6r gr\xC3\xB8t"), u"Blåbær grøt"_s},
        {ansi("\xC3\x86\xC3\x98\xC3\x85"), u"ÆØÅ"_s},
        {u"\u00c3\u00bf\u00c3\u0152\u00c3\u00af"_s, u"øåØ"_s},
        {u"end\u00c3"_s, u"end\u00c3"_s},
        {u"\u00c3\u00c3\u00b8"_s, u"\u00c3ø"_s},
        {u"\u00c3x"_s, u"\u00c3x"_s}};
    for (const auto& [inn, ut] : tilfeller)
        EXPECT_EQ(R::RepairLetters(inn), ut) << inn.toStdString();
}

// CheckLetters returns the mapped text and calls back for characters outside the allowed set. The
// check is made on the character as it came in, so one that is mapped can be reported too. An
// unknown letter such as é is reported but kept.
TEST(BankRegler, CheckLettersMapsAndReportsUnknownCharacters)
{
    QString rapport;
    const auto samle = [&rapport](QChar c) { rapport.append(c); };
    EXPECT_EQ(R::CheckLetters(u"\u00be\u0081\u00d8\u00e9x"_s, samle), u"æÅØéx"_s);
    EXPECT_EQ(rapport, u"é"_s);
    // samle appends to the same string in both calls, so the first report has to be cleared.
    rapport.clear();
    EXPECT_EQ(R::CheckLetters(u"\u00a6\u2020"_s, samle), u"æÆ"_s);
    EXPECT_EQ(rapport, u"\u00a6\u2020"_s); // mapped, but outside the allowed set
    EXPECT_EQ(R::UkjentTegnTekst(u"a\u00e9"_s, u'\u00e9'), u"Ukjent tegn i linje \"a\u00e9\"\r\né ASCII=233"_s);
    // A line of 600 characters is cut to 500 and gets three more. The other 35 are the fixed text:
    // 21 up to and including the first quote, one closing quote, the line break's two, and 11 for
    // the letter and its code.
    EXPECT_EQ(R::UkjentTegnTekst(QString(600, u'x'), u'\u00e9').size(), 500 + 3 + 35);
}

// A VAT code without an entry gives zero and a brand without an intermediary gives -1; neither
// throws, so callers must expect both values.
TEST(BankRegler, VatRateAndIntermediaries)
{
    TBankOppslagTabell butikk = Butikk();
    EXPECT_EQ(R::GetVatRate(butikk, 1), TCurrency(25));
    EXPECT_EQ(R::GetVatRate(butikk, 7), TCurrency());
    const std::pair<TBrand, int> formidler[] = {
        {TBrand::btMasterCard, 1}, {TBrand::btVisa, 1},  {TBrand::btCommerce, 1}, {TBrand::btDiners, 2},
        {TBrand::btAmex, 3},       {TBrand::btUniversalPresentkort, 4}, {TBrand::btNets, 4}, {TBrand::btVipps, -1},
        {TBrand::btUnknown, -1},   {TBrand::btKlarna, -1}};
    for (const auto& [brand, bfm] : formidler)
        EXPECT_EQ(R::Betalingsformidler(brand), bfm) << int(brand);
    // The till look-ups: the active till only, as text or as number.
    EXPECT_EQ(butikk.TerminalAvdelingTekst(u"4711"_s), 3);
    // The till's terminal is stored as 00815. As text, 815 is not equal to it and finds nothing;
    // as a number, the leading zeros do not count and department 4 is found.
    EXPECT_EQ(butikk.TerminalAvdelingTekst(u"815"_s), std::nullopt);
    EXPECT_EQ(butikk.TerminalAvdelingTall(815), 4);
    EXPECT_EQ(butikk.NettbutikkBrukerstedsNr(), 5550001);
    // Without a web shop department the look-up falls back to 1000001 rather than giving no
    // number.
    butikk.Nettbutikkavdeling.reset();
    EXPECT_EQ(butikk.NettbutikkBrukerstedsNr(), 1000001);
}

// All three kinds of line end are accepted, also mixed in one file. Blank lines inside the file
// are kept, since line numbers in the error messages depend on them, but a final line end adds no
// empty line.
TEST(BankRegler, FileBytesIntoLines)
{
    EXPECT_EQ(BankFilLinjer("a\r\nb\nc\rd"), (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}));
    EXPECT_EQ(BankFilLinjer("a\n\nb\n"), (QStringList{u"a"_s, u""_s, u"b"_s}));
    EXPECT_EQ(BankFilLinjer("\xF8\x80\x81"), QStringList{u"ø€\u0081"_s});           // Windows-1252
    EXPECT_EQ(BankFilLinjer("\xEF\xBB\xBFgr\xC3\xB8t\n"), QStringList{u"grøt"_s}); // UTF-8 by its mark
    // The length is given because the bytes contain zeros, at which a plain C string would end.
    EXPECT_EQ(BankFilLinjer(QByteArray("\xFF\xFEx\0\n\0", 6)), QStringList{u"x"_s}); // UTF-16
    EXPECT_TRUE(BankFilLinjer(QByteArray()).isEmpty());
}

TEST(BankRegler, RecognitionInItsOrder)
{
    // Builds the list of lines from UTF-8 literals, so that a case shows a file's first lines as
    // they stand.
    const auto l = [](std::initializer_list<const char*> linjer) {
        QStringList ut;
        for (const char* t : linjer)
            ut.append(QString::fromUtf8(t));
        return ut;
    };
    // 6 + 210 makes 216 characters, the shortest line accepted for the invoice service; the case
    // cut to 215 is not recognised.
    const QString fast = u"BOUGHT"_s + QString(210, u' ');
    const QString vat = u"VAT   "_s + QString(210, u' ');
    // Recognition reads only certain lines: Vipps must stand on the fourth and Customer_Data
    // within the first three. Column headings must be complete but may be followed by more. A file
    // that fits both Klarna and Vipps is Klarna, so moving a test in the order can change how
    // existing files are read.
    const struct {
        QStringList Linjer;
        TBankFilFormat Format;
    } tilfeller[] = {
        {l({"SalgsstedOverskrift,Brukerstedsnr"}), TBankFilFormat::Nets},
        {l({"\"PointOfSaleHeader\",x"}), TBankFilFormat::Teller},
        {l({"\"300\",\"05-01-2026\""}), TBankFilFormat::Rekordkode},
        {l({"110"}), TBankFilFormat::Rekordkode},
        {l({"\"1000\",\"x\""}), TBankFilFormat::Ukjent},
        {l({"2026-01-07,2026-01-06,1,1,0,0,0,S,T"}), TBankFilFormat::Nettbutikk},
        {l({"2026-01-07,2026-01-06,1,1,0,0,0,S-1,T"}), TBankFilFormat::Nettbutikk}, // dashes after the second comma
        {l({"2026-01-07,2026-01-06-,1,1,0,0,0,S,T"}), TBankFilFormat::Ukjent},
        {l({"2026-01-07,2026-01-06,1,1,0,0,0,S,T,U"}), TBankFilFormat::Ukjent},
        {l({"payment_reference;payout_date"}), TBankFilFormat::Klarna},
        {l({"Firmanavn;Adresse;PostNr;Poststed;Bokforingsdato;Transaksjonsdato;Transaksjonstype;Baxnr;Kortnummer;Brutto;Netto;Provisjon;X"}), TBankFilFormat::Universalgavekort},
        {l({"GroupNumber;EstablishmentNumber;EstablishmentName;SettlementDate;BankAccount;DisbursementNumber;YourReference;ReceiveDate;Currency;GrossAmount;Commission;Adjustments;Charge;TotalFee;NetAmount"}), TBankFilFormat::Diners},
        {QStringList{fast}, TBankFilFormat::Fakturaservice},
        {QStringList{vat}, TBankFilFormat::Fakturaservice},
        {QStringList{fast.left(215)}, TBankFilFormat::Ukjent},
        {QStringList{u"COMMIS"_s + QString(210, u' ')}, TBankFilFormat::Ukjent},
        {l({"L1050 TRANSAKSJONER"}), TBankFilFormat::NetsGavekort},
        {l({"x", "y", "z", "Vipps;1"}), TBankFilFormat::Vipps},
        {l({"Vipps;1", "y", "z", "Vipp;1"}), TBankFilFormat::Ukjent},           // lines 1-3 are not looked at
        {l({"x", "<a>", "<Customer_Data>"}), TBankFilFormat::Elavon},
        {l({"x", "<a>", "<b>", "<Customer_Data>"}), TBankFilFormat::Ukjent},
        {l({"Customer Number;First Name;Last Name;Amount;Purchase Date;Transaction Date;Order Number;Invoice Number;Type;Settlement Date"}), TBankFilFormat::CollectorBank},
        {l({"Date of payout;Payout reference;Order date;Date of action;Action;Order ID;Payment ID;Deposit reference;Invoice/credit note number;Subscription ID;Payment method;Consumer name;Payment currency;Payment amount;Payment fees;Payment fee VAT;Payout amount;Payout currency"}), TBankFilFormat::NetsEasy1},
        {l({"Date of payout;Payout reference;Order date;Date of action;Action;Order ID;Payment ID;Deposit reference;Invoice/credit note number;Subscription ID;Payment method;Consumer name;Payment currency;Payment amount;Payment fees;Payment fee VAT;Payout amount"}), TBankFilFormat::Ukjent},
        {l({"Order date;Date of action;Order ID;Deposit reference;Invoice/credit note number;Payment method;Consumer name;Payment currency;Payment amount;Payment VAT;Transaction fee;Transaction fee VAT;Payout currency;Payout amount;Exchange rate;X"}), TBankFilFormat::NetsEasy2},
        {l({"payment_reference;payout_date", "x", "y", "Vipps;1"}), TBankFilFormat::Klarna}, // the earlier test wins
        {l({"salgsstedoverskrift,x"}), TBankFilFormat::Ukjent},
        {QStringList(), TBankFilFormat::Ukjent},
    };
    // A failure prints the first 60 characters of the case's lines, joined by slashes, since the
    // table has no descriptions.
    for (const auto& t : tilfeller)
        EXPECT_EQ(R::Gjenkjenn(t.Linjer), t.Format) << t.Linjer.join(u'/').left(60).toStdString();
}

} // namespace
