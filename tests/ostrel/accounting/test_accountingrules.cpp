// The shared rules of the accounting transfer and the Visma Business writer, as tables of
// cases: KID, VAT ids, account totals, text routines, file names, visibility, log lines, the
// ANSI encoding, the transfer dialog's export roads, proposed files, account set-up and kept
// options, and the voucher lines of the voucher tables.
#include "ostrel/accounting/dagsoppgjorrules.h"
#include "ostrel/accounting/momsrapportrules.h"
#include "ostrel/accounting/regnskapsfil.h"
#include "ostrel/accounting/tilregnskapdlgmodel.h"
#include "ostrel/accounting/tilregnskaprules.h"
#include "ostrel/accounting/ttilregnskapdlgformrules.h"
#include "ostrel/accounting/vismabusiness.h"

#include "core/exception.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::accounting;

namespace {

// Reads an amount from an ASCII literal with a decimal point, so given and expected amounts go
// through the same parser and are compared as TCurrency, not as doubles.
TCurrency C(const char* text)
{
    return TCurrency::Parse(QString::fromLatin1(text));
}

// Runs the number through its sources in turn: without a font the result is empty, a stored value
// is returned as it is, and otherwise the listed columns are joined and a check digit is put
// behind them.
TEST(AccountingRules, InvoiceZod)
{
    // Stands in for the invoice row. The number comes back with blanks around it, so a calculation
    // that did not trim would fail, and the names are matched without regard to case.
    const auto column = [](const QString& name) -> std::optional<QString> {
        if (name.compare(QStringLiteral("Or_Fakturanummer"), Qt::CaseInsensitive) == 0)
            return QStringLiteral(" 1234 ");
        if (name.compare(QStringLiteral("Or_Ku_ID"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("77");
        // An unknown name has to be told apart from an empty column, hence no value instead of an
        // empty text.
        return std::nullopt;
    };
    struct Case {
        const char* font;
        QVariant stored;
        // Column names separated by comma or blank and joined in the order given: 77 and 1234
        // become 771234. The ":6" behind a name puts no zeros into the result here.
        const char* felter;
        // The full length including the check digit: with 7, 1234 is filled up to 001234 and the
        // digit 4 makes the seventh character. With 0 nothing is filled.
        int lengde;
        const char* expected;
    } cases[] = {
        {"", QVariant(), "Or_Fakturanummer", 7, ""},
        {"OCR-B", QStringLiteral("999"), "Or_Fakturanummer", 7, "999"},
        // 001234: weights 2,1,2,... from the right give 8+3+4+1 = 16, check digit 4.
        {"OCR-B", QVariant(), "Or_Fakturanummer", 7, "0012344"},
        // 771234: 8 + 3 + 4 + 1 + (1 + 4) + 7 = 28, check digit 2; a longer text is not cut.
        {"OCR-B", QVariant(), "Or_Ku_ID, Or_Fakturanummer:6", 3, "7712342"},
        {"OCR-B", QVariant(), "Or_Ku_ID Or_Fakturanummer", 0, "7712342"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InvoiceZod(QString::fromLatin1(c.font), c.stored, QString::fromLatin1(c.felter), c.lengde, column),
                  QString::fromLatin1(c.expected))
            << c.felter << " " << c.lengde;
}

// A font and no stored value are needed here, since the calculation, and with it the lookup of the
// column, has to be reached.
TEST(AccountingRules, InvoiceZodNamesAMissingColumn)
{
    try {
        InvoiceZod(QStringLiteral("OCR-B"), {}, QStringLiteral("Or_Feil"), 7, [](const QString&) { return std::nullopt; });
        // Reached when nothing was thrown. FAIL() records the failure and returns from the test,
        // it does not throw, so the handler below cannot swallow it.
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Finner ikke feltet Or_Feil for bruk i ZOD beregning"));
    }
}

// The digits are weighted 2, 1, 2 from the right, the digits of each product are added, and the
// check digit lifts the sum to the next ten. For 18: 8 gives 16, counted as 1 + 6, plus 1 makes 8,
// so the digit is 2.
TEST(AccountingRules, Mod10)
{
    // The hyphen in 12-34 is skipped without using up a weight: 8 + 3 + 4 + 1 = 16 gives 4,
    // whereas counting it as a position would give 5. A sum of 0, from "0" or from no digits at
    // all, must give 0 and not 10.
    const std::pair<const char*, const char*> cases[] = {
        {"001234", "4"}, {"0", "0"}, {"18", "2"}, {"12-34", "4"}, {"", "0"}, {"79927398713", "8"}};
    for (const auto& [digits, check] : cases)
        EXPECT_EQ(Mod10CheckDigit(QString::fromLatin1(digits)), QString::fromLatin1(check)) << digits;
}

// Two lookups over the same rows with opposite precedence: by rate the first matching row decides,
// by code the last one. Changing the loop of either shows up here, because code 1 has two rows at
// 25 percent with different export ids.
TEST(AccountingRules, VatIds)
{
    // A row is the code, its rate and its export id; a fourth value, where given, is the
    // register's own code. The blanks around the first 3 have to be trimmed away.
    const QList<TMvakodeRad> koder{{0, C("0"), QVariant()}, {1, C("25"), QStringLiteral(" 3 ")}, {2, C("15"), QVariant()},
                                   {1, C("25"), QStringLiteral("31")}};
    EXPECT_EQ(VatExportIdByRate(koder, C("25")), QStringLiteral("3"));
    // The row for 15 percent has a null export id and no register code, so the code's number 2 is
    // the answer.
    EXPECT_EQ(VatExportIdByRate(koder, C("15")), QStringLiteral("2"));
    // Without an export id the register's own code, before the code's number.
    EXPECT_EQ(VatExportIdByRate({{2, C("15"), QVariant(), QStringLiteral("31")}}, C("15")), QStringLiteral("31"));
    // An empty export id counts as missing just like a null one, and the register's code steps in.
    EXPECT_EQ(VatExportIdByRate({{2, C("15"), QStringLiteral(""), QStringLiteral("31")}}, C("15")), QStringLiteral("31"));
    // A rate without a row gives a marker text instead of an empty id or the id of a neighbouring
    // rate.
    EXPECT_EQ(VatExportIdByRate(koder, C("12")), QStringLiteral("NOT_FOUND"));
    EXPECT_EQ(VatExportIdByRate({{0, C("0"), QVariant()}, {5, C("25"), QVariant()}}, C("15")), QStringLiteral("NOT_FOUND"));
    EXPECT_EQ(VatExportId(koder, 1, QStringLiteral("9")), QStringLiteral("31")); // the last row wins
    // The caller's default is used before the code's own number; the number comes in when that
    // default is empty too, as on the next line.
    EXPECT_EQ(VatExportId(koder, 2, QStringLiteral("9")), QStringLiteral("9"));
    EXPECT_EQ(VatExportId(koder, 2, QString()), QStringLiteral("2"));
}

// The check reports by throwing, so each case collects the message and takes an empty one as a
// voucher that balances.
TEST(AccountingRules, AVoucherMustBalanceToTheOre)
{
    // A difference of 0.004 is below the smallest coin and passes, one of 0.01 is refused. Two
    // equal negative amounts, as on a credit note, balance as well.
    const std::tuple<const char*, const char*, bool> cases[] = {
        {"1250.00", "1250.00", true}, {"-312.50", "-312.50", true}, {"1250.00", "1250.004", true},
        {"1250.00", "1249.99", false}, {"3289.70", "3189.70", false}, {"0", "0.01", false}};
    for (const auto& [receivable, postings, balances] : cases) {
        // Declared inside the loop so that the message of a refused case cannot carry over into
        // the next one.
        QString message;
        try {
            CheckVoucherBalances(QStringLiteral("1001"), C(receivable), C(postings));
        } catch (const Exception& e) {
            message = e.Message();
        }
        // Compares both directions at once: a wrongly refused voucher and a wrongly accepted one
        // both fail here.
        EXPECT_EQ(message.isEmpty(), balances) << receivable << " " << postings;
        if (!balances) {
            EXPECT_TRUE(message.startsWith(QStringLiteral("Bilaget for faktura 1001 går ikke i balanse"))) << message.toStdString();
        }
    }
    QString message;
    try {
        CheckVoucherBalances(QStringLiteral("7"), C("3289.70"), C("3189.70"));
    } catch (const Exception& e) {
        message = e.Message();
    }
    EXPECT_TRUE(message.contains(QStringLiteral("3\u00a0289,70")) && message.contains(QStringLiteral("3\u00a0189,70")))
        << message.toStdString();
}

// An item is one combination of the first key, account, project, VAT code and account type. Five
// additions leave four items, in the order in which each combination first appeared.
TEST(AccountingRules, AccountTotalsSumPerCombination)
{
    TKontoTotal t;
    t.AddAmount(QStringLiteral("1"), QStringLiteral("3000"), QStringLiteral("3"), TKontoType::ktSalg, C("100.10"));
    t.AddAmount(QStringLiteral("1"), QStringLiteral("3000"), QStringLiteral("3"), TKontoType::ktSalg, C("0.20"));
    // The overload with one more text takes the project before the VAT code. The amount must open
    // an item of its own, although account, code and type equal those of the first item.
    t.AddAmount(QStringLiteral("1"), QStringLiteral("3000"), QStringLiteral("P1"), QStringLiteral("3"), TKontoType::ktSalg, C("5"));
    t.AddAmount(QStringLiteral("1"), QStringLiteral("3000"), QStringLiteral("3"), TKontoType::ktVarekost, C("7"));
    // Account and VAT code are cut to the widths the items keep, ten and two characters:
    // 30001234567 becomes 3000123456 and 311 becomes 31.
    t.AddAmount(QStringLiteral("2"), QStringLiteral("30001234567"), QStringLiteral("311"), TKontoType::ktSalg, C("1"));
    // Asserted rather than expected, because the lines below index the list and would read past
    // its end if an item were missing.
    ASSERT_EQ(t.Items().size(), 4);
    EXPECT_EQ(t.Items()[0].Belop, C("100.30"));
    EXPECT_EQ(t.Items()[1].Prosjekt, QStringLiteral("P1"));
    EXPECT_EQ(t.Items()[2].KontoType, TKontoType::ktVarekost);
    EXPECT_EQ(t.Items()[3].Konto, QStringLiteral("3000123456"));
    EXPECT_EQ(t.Items()[3].MvaKode, QStringLiteral("31"));
    t.Clear();
    EXPECT_TRUE(t.Items().isEmpty());
}

TEST(AccountingRules, TextRoutines)
{
    // A repeated id is listed once. An empty list still gives a list with one entry, -1, so the
    // text between the parentheses is not empty; the blank after the opening parenthesis is part
    // of the expected text.
    EXPECT_EQ(OrderIdList({5, 7, 5}), QStringLiteral("( 5,7)"));
    EXPECT_EQ(OrderIdList({}), QStringLiteral("(-1)"));
    EXPECT_EQ(DigitsOnly(QStringLiteral("NO 912 345 678 MVA")), QStringLiteral("912345678"));
    EXPECT_EQ(RemoveQuotes(QStringLiteral("Per \"Pelle\" AS")), QStringLiteral("Per Pelle AS"));
    EXPECT_EQ(ReplaceCharWith(QStringLiteral("O'Hara"), QLatin1Char('\''), QStringLiteral("`")), QStringLiteral("O`Hara"));
    // Fixed format for files: a decimal point, two decimals and no thousands separator, whatever
    // the locale of the machine.
    EXPECT_EQ(AmountText(C("-1250.5")), QStringLiteral("-1250.50"));
    EXPECT_EQ(RemoveCommas(QStringLiteral("1,2,3")), QStringLiteral("123"));
    // The arguments are width, fill character, whether the text stands to the left, and the text.
    // Fill goes on the opposite side, and a text longer than the width is cut at its end.
    EXPECT_EQ(FitText(5, QLatin1Char('0'), false, QStringLiteral("12")), QStringLiteral("00012"));
    EXPECT_EQ(FitText(5, QLatin1Char(' '), true, QStringLiteral("12")), QStringLiteral("12   "));
    EXPECT_EQ(FitText(3, QLatin1Char(' '), true, QStringLiteral("12345")), QStringLiteral("123"));
}

// The owner's number and ".kunder" both go in front of the extension, so the files keep their
// type; a name without an extension gets them at its end.
TEST(AccountingRules, FileNames)
{
    const std::tuple<const char*, int, const char*, const char*> cases[] = {
        {"eksport/vb.txt", 5, "eksport/vb5.txt", "eksport/vb5.kunder.txt"},
        {"eksport/faktura.txt", 17, "eksport/faktura17.txt", "eksport/faktura17.kunder.txt"},
        {"eksport/faktura", 9, "eksport/faktura9", "eksport/faktura9.kunder"},
    };
    for (const auto& [base, owner, file, customers] : cases) {
        EXPECT_EQ(OwnerFileName(QString::fromLatin1(base), owner), QString::fromLatin1(file));
        // Works on the owner's file and not on the base name, as the customer file has to carry
        // the owner number too: vb.txt, vb5.txt, vb5.kunder.txt.
        EXPECT_EQ(CustomerFileName(QString::fromLatin1(file)), QString::fromLatin1(customers));
    }
    EXPECT_EQ(CustomerFileName(QStringLiteral("vb.txt")), QStringLiteral("vb.kunder.txt"));
    // The folder is trimmed and the date written as day, month, year with leading zeros, so 5
    // March 2026 gives 05032026. Without a folder the bare name results, with no slash in front
    // that would point to the root.
    EXPECT_EQ(UnattendedFileName(QStringLiteral(" /srv/regnskap "), QDate(2026, 3, 5)), QStringLiteral("/srv/regnskap/faktura05032026.txt"));
    EXPECT_EQ(UnattendedFileName(QString(), QDate(2026, 3, 5)), QStringLiteral("faktura05032026.txt"));
}

// Each row lists the groups of controls shown for one format. The flags are filled by position, so
// a flag added to the struct has to be added at the same place in each row.
TEST(AccountingRules, Visibility)
{
    struct Case {
        int format;
        bool kunder, innbetalinger, vb, vg, di, xl, ftp, vareforbruk;
    } cases[] = {
        {ffErgoSoft, true, false, false, false, false, false, false, false},
        {ffVismaBusiness, true, true, true, false, false, false, true, false},
        {ffVismaGlobal, true, true, false, true, false, false, false, true},
        {ffDIRegnskap, true, true, false, false, true, false, false, false},
        {ffXledger, false, true, false, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        // The flags are compared one by one instead of as a whole, so a failure names the group
        // that differs, and the format printed behind it tells the row.
        const TSynlighet s = SynlighetFor(c.format);
        EXPECT_EQ(s.Kunder, c.kunder) << c.format;
        EXPECT_EQ(s.Innbetalinger, c.innbetalinger) << c.format;
        EXPECT_EQ(s.VismaBusiness, c.vb) << c.format;
        EXPECT_EQ(s.VismaGlobal, c.vg) << c.format;
        EXPECT_EQ(s.DISystemer, c.di) << c.format;
        EXPECT_EQ(s.XLedger, c.xl) << c.format;
        EXPECT_EQ(s.Ftp, c.ftp) << c.format;
        EXPECT_EQ(s.Vareforbruk, c.vareforbruk) << c.format;
    }
}

// A log line is the time stamp, a short word for the kind of message, and the text. A missing kind
// is written as Unknown instead of being dropped, so the line keeps its shape.
TEST(AccountingRules, LogLinesAndChoices)
{
    const QDateTime t(QDate(2026, 12, 19), QTime(14, 5, 9));
    EXPECT_EQ(LogLine(t, TMsgDlgType::mtConfirmation, QStringLiteral("x")), QStringLiteral("20261219 14:05:09 Conf: x"));
    EXPECT_EQ(LogLine(t, TMsgDlgType::mtError, QStringLiteral("y")), QStringLiteral("20261219 14:05:09 Error: y"));
    EXPECT_EQ(LogLine(t, std::nullopt, QStringLiteral("z")), QStringLiteral("20261219 14:05:09 Unknown: z"));
    // The stored choice may come from anywhere: 1 and 2 are kept, while a number outside the
    // range, a text that is no number and a null all fall back to 0.
    const std::pair<QVariant, int> kunder[] = {{0, 0}, {1, 1}, {2, 2}, {7, 0}, {QStringLiteral("x"), 0}, {QVariant(), 0}};
    for (const auto& [stored, choice] : kunder)
        EXPECT_EQ(KundeEksportValg(stored), choice) << stored.toString().toStdString();
}

TEST(AccountingRules, Windows1252)
{
    // The euro sign is what tells this encoding from Latin-1: Windows-1252 has it at 0x80, Latin-1
    // does not have it. In the expected bytes the r after \xF8 is no hex digit and so ends the
    // escape.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("Kasseoppgjør å €")), QByteArray("Kasseoppgj\xF8r \xE5 \x80"));
    // U+0100 has no place in the code page and becomes a question mark, so the text keeps its
    // length. Line ends must come through unchanged.
    EXPECT_EQ(EncodeWindows1252(QStringLiteral("\u0100\r\n")), QByteArray("?\r\n"));
}

// The transfer dialog's road per format, attended and unattended.
TEST(TilRegnskapDlgRules, ExportRoads)
{
    using namespace ostrel::accounting::tilregnskapdlg;
    using V = TEksportVei;
    // Shared by the unattended run without a format and by a number above the range, which are
    // answered alike.
    const char* unknown = "Ukjent Regnskapssystem. Tillat verdier (2-7). Følgende regnskapssystem støttes: "
                          "Mammut=2, VismaBusiness=3, VismaGlobal=4, DI regnskap=5,UniMicro=6, XLedger=7";
    // The same format can take different roads: Uni Micro is transferred when a user is present
    // and refused when unattended, and a missing format asks the user to choose or, unattended,
    // gives the message for an unknown system.
    const std::tuple<int, bool, V, const char*> cases[] = {
        {ffErgoSoft, false, V::Melding, "ErgoSoft støttes ikke lenger"},
        {ffErgoSoft, true, V::Konsoll, "ErgoSoft støttes ikke lenger"},
        {ffMicro80, true, V::Konsoll, "Tilleggsmodul. Kan leveres på bestilling"},
        {ffMamut, true, V::Overforing, ""},
        {ffVismaBusiness, false, V::Overforing, ""},
        {ffVismaGlobal, true, V::VismaGlobal, ""},
        {ffDIRegnskap, false, V::DIRegnskap, ""},
        {ffUniMicro, false, V::Overforing, ""},
        {ffUniMicro, true, V::Feil, "Uni Micro er ikke implemntert for atomatisk kjøring."},
        {ffXledger, true, V::Overforing, ""},
        {-1, false, V::VelgFormat, "Du må velge filformat!"},
        {-1, true, V::Melding, unknown},
        {8, true, V::Melding, unknown},
    };
    for (const auto& [format, unattended, vei, text] : cases) {
        const TEksportValg valg = EksportFor(format, unattended);
        EXPECT_EQ(valg.Vei, vei) << format << " " << unattended;
        // The literals hold Norwegian letters in UTF-8; read as Latin-1 each of them would turn
        // into two characters and the comparison would fail.
        EXPECT_EQ(valg.Tekst, QString::fromUtf8(text)) << format << " " << unattended;
    }
}

// The files the dialog proposes: the save dialog per format and the suffix a bare name gets,
// and the names in the installation's export folder and of DI-Regnskap's files.
TEST(TilRegnskapDlgRules, ProposedFiles)
{
    using namespace ostrel::accounting::tilregnskapdlg;
    const char* suffixNote = "Lagre importfil (det legges på klientnr som suffix)";
    // The last two columns are the name the user chose and the file that results. A name with an
    // extension of its own, such as uni.dat, is left alone, and the dot in the folder x.d must not
    // be taken for one.
    const std::tuple<int, const char*, const char*, const char*, const char*> dialogs[] = {
        {ffMamut, "Lagre importfil", "Tekst filer (*.txt)", "/x/mamut", "/x/mamut.txt"},
        {ffUniMicro, "Lagre importfil", "Tekst filer (*.txt)", "/x/uni.dat", "/x/uni.dat"},
        {ffVismaBusiness, suffixNote, "Tekst filer (*.txt)", "/x/vb", "/x/vb.txt"},
        {ffXledger, suffixNote, "Felt med tegnskille (*.csv)", "/x.d/xl", "/x.d/xl.csv"},
        {ffDIRegnskap, "Lagre importfil", "XML-filer (*.xml)", "di", "di.xml"},
    };
    for (const auto& [format, caption, filter, chosen, file] : dialogs) {
        const TImportfil f = ImportfilFor(format);
        EXPECT_EQ(f.Caption, QString::fromUtf8(caption)) << format;
        EXPECT_EQ(f.Filter, QString::fromUtf8(filter)) << format;
        EXPECT_EQ(WithSuffix(QString::fromUtf8(chosen), f.Suffix), QString::fromUtf8(file)) << format;
    }
    // Month, day, hour and minute all have one digit here, so a missing leading zero would show:
    // 7:04 has to become 0704.
    const QDateTime now(QDate(2026, 3, 5), QTime(7, 4, 9));
    EXPECT_EQ(ExportFolderFile(QStringLiteral("/srv/eksport"), 1000, now, {}, QStringLiteral(".txt")),
              QStringLiteral("/srv/eksport/1000-2026-03-05-0704.txt"));
    // A folder that already ends in a slash gets no second one, and the kind of file stands
    // between the time and the suffix.
    EXPECT_EQ(ExportFolderFile(QStringLiteral("/srv/eksport/"), 7, now, QStringLiteral("Kunder"), QStringLiteral(".xml")),
              QStringLiteral("/srv/eksport/7-2026-03-05-0704-Kunder.xml"));
    // This name has the date without the time and no folder, so two proposals of the same kind on
    // one day are equal.
    EXPECT_EQ(DIProposedFile(now, QStringLiteral("Fakturaer")), QStringLiteral("DIImport2026-03-05-Fakturaer.xml"));
    // Blanks around the number are accepted. A text that merely begins with digits is refused as a
    // whole; 47a must not become invoice 47.
    const std::pair<const char*, std::optional<int>> typed[] = {{" 4711 ", 4711}, {"", std::nullopt}, {"47a", std::nullopt}};
    for (const auto& [text, nr] : typed)
        EXPECT_EQ(TypedInvoiceNumber(QString::fromLatin1(text)), nr) << text;
}

// The account set-up: what the page shows after reading the chart of accounts, and what a save
// writes of it.
TEST(TilRegnskapDlgRules, AccountSetup)
{
    using namespace ostrel::accounting::tilregnskapdlg;
    using Map = QHash<QString, QString>;
    // Two linked accounts: the franchise one takes its value from the external one as long as
    // nothing is stored for it.
    const QString ekstern = QStringLiteral("ku_type_1_salg_fritt"), franchise = QStringLiteral("ku_type_1_fr_salg_fritt");
    const QString bank = QStringLiteral("bank");
    // These keys also decide which accounts appear: in the last case below porto is stored but has
    // no initial account, so it is left out.
    const Map initial{{ekstern, QStringLiteral("3100")}, {franchise, QStringLiteral("3100")}, {bank, QStringLiteral("1920")}};
    const std::pair<Map, Map> shown[] = {
        // Nothing stored: the initial accounts.
        {{}, initial},
        // The franchise account follows a stored external one until it has its own.
        {{{ekstern, QStringLiteral("3105")}}, {{ekstern, QStringLiteral("3105")}, {franchise, QStringLiteral("3105")}, {bank, QStringLiteral("1920")}}},
        {{{ekstern, QStringLiteral("3105")}, {franchise, QStringLiteral("3108")}, {QStringLiteral("porto"), QStringLiteral("3060")}},
         {{ekstern, QStringLiteral("3105")}, {franchise, QStringLiteral("3108")}, {bank, QStringLiteral("1920")}}},
    };
    for (const auto& [stored, expected] : shown)
        EXPECT_EQ(ShownAccounts(stored, initial), expected) << stored.size();

    // What the page showed when it was read. A save compares against this and returns the
    // differences, so untouched accounts are not written again.
    const Map loaded{{ekstern, QStringLiteral("3100")}, {bank, QStringLiteral("1920")}};
    using Changes = QList<std::pair<QString, QString>>;
    // Texts are trimmed before they are compared, so " 3100 " is no change and " 1921" is saved as
    // 1921. Clearing a field is a change too and is returned with an empty value, otherwise the
    // old account would stay.
    const std::pair<Map, Changes> saved[] = {
        {{{ekstern, QStringLiteral(" 3100 ")}, {bank, QStringLiteral("1920")}}, {}},
        {{{ekstern, QStringLiteral("3100")}, {bank, QStringLiteral(" 1921")}}, {{bank, QStringLiteral("1921")}}},
        {{{ekstern, QStringLiteral("3100")}, {bank, QString()}}, {{bank, QString()}}},
    };
    for (const auto& [page, changes] : saved)
        EXPECT_EQ(ChangedAccounts(loaded, page), changes) << page.value(bank).toStdString();

    // The types: kept values, else empty; the payment posting type falls back to its own value.
    const QString payment = QStringLiteral("teInnbetPosteringstype"), invoice = QStringLiteral("teInternFakturaBilagsart");
    // A kept empty text and a value that was not kept differ: without an entry the payment type
    // becomes 40, but an entry holding an empty text stays empty.
    const std::tuple<QVariantHash, const char*, const char*> types[] = {
        {{}, "", "40"},
        {{{invoice, QStringLiteral("12")}, {payment, QString()}}, "12", ""},
        {{{payment, QStringLiteral("41")}}, "", "41"},
    };
    for (const auto& [kept, invoiceText, paymentText] : types) {
        // The reader returns an invalid QVariant for a name that is not in the hash, which is how
        // the fallback recognises a missing value.
        const Map texts = TypeTexts(QStringLiteral("40"), [&kept](const QString& edit) { return kept.value(edit); });
        // Each edit must get a text, even an empty one, so that filling the page also clears what
        // stood there before.
        EXPECT_EQ(texts.size(), TypeEdits().size());
        EXPECT_EQ(texts.value(invoice), QString::fromLatin1(invoiceText)) << kept.size();
        EXPECT_EQ(texts.value(payment), QString::fromLatin1(paymentText)) << kept.size();
    }
}

// Finds a kept value by the name of its widget. A name that is not in the list gives an invalid
// QVariant, which differs from a kept false or empty text; the test of the user options relies on
// that for the Visma Global key.
QVariant OptionOf(const tilregnskapdlg::TKeptOptions& kept, const char* widget)
{
    for (const auto& [name, value] : kept.Values)
        if (name == QLatin1String(widget))
            return value;
    return {};
}

// What an unattended run reads from the program's ini file: the flags as numbers, the texts
// with their defaults, the format and the Visma Business file format kept in range.
TEST(TilRegnskapDlgRules, TheIniFileOfAnUnattendedRun)
{
    using namespace ostrel::accounting::tilregnskapdlg;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDate day(2026, 3, 5);
    // The first case is an empty file and shows the defaults. The second has values that differ
    // from them, the third has numbers outside their ranges and the payment type under its other
    // key.
    struct Case {
        QVariantHash ini;
        // The formats are treated differently outside the range: 8 as file format becomes -1, none
        // chosen, while 9 and -3 as Visma Business format are moved to the nearest ends, 2 and 0.
        // A customer export of 5 falls back to 0.
        int format, vbFormat, kunder;
        // A flag is any number other than 0, so 2 switches FTP on. The separate customer file is
        // on unless the file says 0.
        bool egenKundefil, ftp;
        const char *prefix, *valuta, *betaling;
    } cases[] = {
        {{}, -1, 0, 0, true, false, "1", "NOK", "40"},
        {{{"File/Filformat", 7}, {"VismaBusiness/VBFilFormat", 9}, {"VismaBusiness/SeparatKundefil", 0},
          {"FTP/FTPFakturaEksport", 2}, {"DI/DIKundenrPrefix", "3"}, {"Accounting/Valuta", "SEK"},
          {"Accounting/InnbetPosteringstype", "45"}, {"Accounting/KundeEksport", 2}},
         7, 2, 2, false, true, "3", "SEK", "45"},
        {{{"File/Filformat", 8}, {"VismaBusiness/VBFilFormat", -3}, {"Accounting/InnbetalingPosteringsType", "41"},
          {"Accounting/KundeEksport", 5}},
         -1, 0, 0, true, false, "1", "NOK", "41"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case gets a file of its own, as keys left by an earlier case would hide the
        // defaults. The counter is raised here, so the failure messages below count the cases from
        // 1.
        QSettings ini(dir.filePath(QStringLiteral("%1.ini").arg(n++)), QSettings::IniFormat);
        for (auto it = c.ini.begin(); it != c.ini.end(); ++it)
            ini.setValue(it.key(), it.value());
        ini.setValue(QStringLiteral("File/Path"), QStringLiteral("/srv/regnskap"));
        // Reads through the object that did the writing, so no sync is needed first. The 8 is the
        // number of formats: 7 is still accepted, 8 is not.
        const TKeptOptions k = ReadIniOptions(ini, 8, day);
        EXPECT_EQ(k.Format, c.format) << n;
        EXPECT_EQ(k.VBFilFormat, c.vbFormat) << n;
        EXPECT_EQ(k.KundeEksport, c.kunder) << n;
        EXPECT_EQ(OptionOf(k, "cbVBKunderTilEgenFil"), QVariant(c.egenKundefil)) << n;
        EXPECT_EQ(OptionOf(k, "cbFTP"), QVariant(c.ftp)) << n;
        EXPECT_EQ(OptionOf(k, "teDIKundenrPrefix"), QVariant(QString::fromLatin1(c.prefix))) << n;
        EXPECT_EQ(k.Valuta, QString::fromLatin1(c.valuta)) << n;
        EXPECT_EQ(k.Types.value(QStringLiteral("teInnbetPosteringstype")), QString::fromLatin1(c.betaling)) << n;
        // Every format writes the day's file of the folder.
        for (const QString& file : {k.UniMicroFileName, k.VismaBusinessFileName, k.MamutFileName, k.XLedgerFilename})
            EXPECT_EQ(file, QStringLiteral("/srv/regnskap/faktura05032026.txt")) << n;
    }
}

// What the dialog keeps per user reads back as written; an empty group gives the defaults, and
// the Visma Global key is never kept.
TEST(TilRegnskapDlgRules, KeptUserOptionsReadBack)
{
    using namespace ostrel::accounting::tilregnskapdlg;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QSettings s(dir.filePath(QStringLiteral("user.ini")), QSettings::IniFormat);
    // Read before anything is written, so this holds the pure defaults; it is also the base for
    // the changed options below.
    const TKeptOptions empty = ReadUserOptions(s);
    EXPECT_EQ(OptionOf(empty, "cbVBKunderTilEgenFil"), QVariant(true));
    EXPECT_EQ(OptionOf(empty, "cbUseVareforbruk"), QVariant(false));
    EXPECT_EQ(OptionOf(empty, "teDIKundenrPrefix"), QVariant(QString()));
    // An invalid value means the widget is not in the list at all, which is stronger than being
    // there with an empty text.
    EXPECT_FALSE(OptionOf(empty, "teBapi").isValid());

    TKeptOptions kept = empty;
    kept.FormatText = QStringLiteral("Uni Micro");
    // Moves each option away from its default, flags by inverting them and texts by a value made
    // from the widget's name. An option that is not written, or is written under another one's
    // key, then reads back different.
    for (auto& [widget, value] : kept.Values)
        value = value.typeId() == QMetaType::Bool ? QVariant(!value.toBool()) : QVariant(widget + QStringLiteral("-tekst"));
    kept.UniMicroFileName = QStringLiteral("/x/uni.txt");
    kept.XLedgerFilename = QStringLiteral("/x/xl.csv");
    kept.Types[QStringLiteral("teInnbetPosteringstype")] = QStringLiteral("44");
    kept.Types[QStringLiteral("teInternFakturaBilagsart")] = QStringLiteral("12");
    kept.KundeEksport = 2;
    kept.VBFilFormat = 1;
    kept.FtpServer = QStringLiteral("7");
    WriteUserOptions(s, kept);
    // Compares the whole structure, so a field added to it is covered once it takes part in the
    // comparison and is given a value above.
    EXPECT_EQ(ReadUserOptions(s), kept);
    // Checks the key itself and not just the round trip, because a renamed key would still read
    // back here while options saved earlier were lost.
    EXPECT_EQ(s.value(QStringLiteral("InnbetalingPosteringsType")).toString(), QStringLiteral("44"));
    EXPECT_EQ(s.value(QStringLiteral("VismaBusinessSeparateCustomerFile")).toInt(), 0);
}

// Builds a voucher line with the values the writer tests vary; the sign of the amount decides the
// side, plus for debit and minus for credit. The posting type is padded to show that it is
// trimmed, and the text has quotes to show what becomes of them. The department is a QVariant, as
// it may be a text, a number or null.
TBilagslinje Row(int op, int ik, const char* kasse, int voucher, const char* belop, int konto, const QVariant& avd)
{
    TBilagslinje r;
    r.OpId = op;
    r.IkKuId = ik;
    r.Kassenr = QString::fromLatin1(kasse);
    r.Bilagsnummer = voucher;
    r.Belop = C(belop);
    r.Konto = konto;
    r.Avd = avd;
    r.PostType = QStringLiteral(" 3 ");
    r.Avgiftskode = 0;
    r.RegDato = QDateTime(QDate(2026, 12, 1), QTime(0, 0));
    r.Tekst = QStringLiteral("Kontant \"salg\"");
    return r;
}

TEST(VismaBusinessWriter, SettlementLinesInOrder)
{
    TVismaBusiness w;
    w.EntryDate = QDateTime(QDate(2026, 12, 2), QTime(10, 0));
    int batches = 0;
    // Counts its calls through the reference, so the test can tell how often the writer asked for
    // a number.
    w.NextBatchNumber = [&batches] { return 44 + batches++; };
    QStringList messages;
    w.Message = [&messages](const QString& m) { messages << m; };
    QStringList lines;
    // Three settlements in one run. The first balances 100 on 1900 against 3000 and has a line too
    // small to be written, the second has a department that is no number, the third department 0.
    w.CreateBilagBatch(lines, {Row(1, 1000, "1", 10, "100", 1900, QStringLiteral("007")), Row(1, 1000, "1", 10, "-100", 3000, 7),
                               Row(1, 1000, "1", 11, "0.00004", 3000, 7), Row(2, 1000, "1", 12, "5", 1900, QStringLiteral("A1")),
                               Row(3, 1001, "2", 13, "6", 1900, 0)});
    EXPECT_EQ(lines.value(0), kVbBatchBilag);
    EXPECT_EQ(lines.value(1), QStringLiteral("\"Kasseoppgjør Ostrel\" \"20261202\" \"12\" \"\""));
    EXPECT_EQ(lines.value(2), kVbVoBilag);
    // Batch header, batch values and voucher header, then four of the five rows. The checks above
    // can go first, since value() gives an empty string beyond the end of the list.
    ASSERT_EQ(lines.size(), 7); // the tiny amount is left out
    // Debit line: the account stands in the debit columns and the credit columns stay empty.
    // Department "007" is written as the number 7, and the quotes inside the text are kept.
    EXPECT_EQ(lines.value(3), QStringLiteral("\"10\" \"20261201\" \"5\" \"Kontant \"salg\"\" \"3\" \"1900\" \"0\" \"0\" \"\" \"\" \"\" \"\" "
                                             "\"100,00\" \"100,00\" \"10\" \"\" \"\" \"7\" \"\" \"\" \"47\" \"1\" \"\" \"\" \"\""));
    // Credit line: the debit columns are empty, 3000 follows in the credit columns, and the amount
    // of -100 is written without its sign, as the column already tells the side.
    EXPECT_TRUE(lines.value(4).contains(QStringLiteral("\"\" \"\" \"\" \"\" \"3\" \"3000\" \"0\" \"0\" \"100,00\"")));
    EXPECT_TRUE(lines.value(5).contains(QStringLiteral("\"5,00\" \"5,00\" \"12\" \"\" \"\" \"\"")));
    // Department A1 is reported once and left empty, but its line is still written. Department 0
    // is left empty without a message.
    EXPECT_EQ(messages, QStringList{kVbAvdelingMelding});
    EXPECT_TRUE(lines.value(6).contains(QStringLiteral("\"13\" \"\" \"\" \"\" \"\" \"\" \"47\"")));
    EXPECT_EQ(batches, 1) << "one batch number for the run";
}

TEST(VismaBusinessWriter, EmptyDatasetsAndVariants)
{
    TVismaBusiness w;
    int batches = 0;
    w.NextBatchNumber = [&batches] { return ++batches; };
    QStringList lines;
    w.CreateBilagBatch(lines, {});
    // With no rows the two headers follow each other directly; the line of batch values is left
    // out as well.
    EXPECT_EQ(lines, (QStringList{kVbBatchBilag, kVbVoBilag}));
    EXPECT_EQ(batches, 1); // a number is taken also when nothing is written
    lines.clear();
    w.CreateFakturaBatch(lines, {});
    EXPECT_EQ(lines, (QStringList{kVbBatchFaktura, kVbVoFaktura}));

    w.Tamsel = true;
    // Cleared so that the indexes below count from the start of this run.
    lines.clear();
    w.CreateBilagBatch(lines, {Row(1, 1000, "3", 10, "5", 19050, 12), Row(1, 1000, "3", 10, "-5", 3000, 12)});
    EXPECT_EQ(lines.value(2), kVbVoBilagTamsel);
    // In this variant the voucher number is left empty and the line begins with the date.
    EXPECT_TRUE(lines.value(3).startsWith(QStringLiteral("\"\" \"20261201\"")));
    // The debit line on 19050, with department 12 and register 3, carries 12103 in a column that
    // stays empty on the credit line of the same voucher.
    EXPECT_TRUE(lines.value(3).contains(QStringLiteral("\"12\" \"\" \"12103\" \"\" \"47\"")));
    EXPECT_TRUE(lines.value(4).contains(QStringLiteral("\"12\" \"\" \"\" \"\" \"47\"")));

    w.Tamsel = false;
    lines.clear();
    TBilagslinje po = Row(1, 1000, "3", 10, "5", 1900, 12);
    // Replaces the text with quotes from Row(), which could add to the quotes counted below.
    po.Tekst = QStringLiteral("Kasse");
    w.CreateBilagBatchPowerOffice(lines, {po});
    // This format starts with the voucher header at once, without the batch header and its values.
    EXPECT_EQ(lines.value(0), kVbVoPowerOffice);
    EXPECT_EQ(lines.value(1).count(QLatin1Char('"')), 44); // 22 columns
}

TEST(VismaBusinessWriter, InvoiceVouchers)
{
    // Neither an entry date nor a source of batch numbers is set, so the invoice batch has to
    // manage without both.
    TVismaBusiness w;
    w.Decimal = QLatin1Char('.');
    TBilagslinje a = Row(0, 1000, "", 7001, "1250", 1500, 0);
    // The customer's number takes the place of account 1500 in the line: 10002 is written and 1500
    // does not appear.
    a.SubKonto = QStringLiteral("10002");
    a.Zod = QStringLiteral(" 70012 ");
    a.Forfallsdato = QDateTime(QDate(2027, 1, 2), QTime(0, 0));
    a.Fakturanummer = QStringLiteral("6999");
    a.BilagsArt = 1;
    // The sales line has a null department, the receivable above department 0. In this batch the
    // two differ: 0 is written as "0", null as an empty field.
    TBilagslinje b = Row(0, 1000, "", 7001, "-1250", 3000, QVariant());
    QStringList lines;
    w.CreateFakturaBatch(lines, {a, b});
    // Three lines of headers and batch values as in the settlement batch, then one line per row;
    // the vouchers begin at index 3.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines.value(3),
              QStringLiteral("\"7001\" \"20261201\" \"20261201\" \"1\" \"Kontant \"salg\"\" \"3\" \"10002\" \"0\" \"0\" \"\" \"\" \"\" \"\" "
                             "\"1250.00\" \"1250.00\" \"7001\" \"20270102\" \"\" \"0\" \"\" \"\" \"47\" \"1\" \"\" \"70012\" \"6999\""));
    EXPECT_TRUE(lines.value(4).contains(QStringLiteral("\"3\" \"3000\" \"0\" \"0\" \"1250.00\"")));
    EXPECT_TRUE(lines.value(4).contains(QStringLiteral("\"\" \"\" \"\" \"47\""))); // null department: empty
}

TEST(VatReportPeriod, ProposalAndTwoMonthPeriods)
{
    // The proposal is the two whole months before the current one: 15 March gives 1 January to the
    // end of February, on the 29th in a leap year, and 10 January reaches back into the year
    // before.
    const std::tuple<QDate, QDate, QDate> proposals[] = {
        {QDate(2026, 3, 15), QDate(2026, 1, 1), QDate(2026, 2, 28)},
        {QDate(2028, 3, 15), QDate(2028, 1, 1), QDate(2028, 2, 29)},
        {QDate(2026, 1, 10), QDate(2025, 11, 1), QDate(2025, 12, 31)},
        {QDate(2026, 5, 20), QDate(2026, 3, 1), QDate(2026, 4, 30)},
    };
    for (const auto& [today, fra, til] : proposals)
        EXPECT_EQ(MomsrapportForslag(today), std::make_pair(fra, til)) << today.toString().toStdString();
    EXPECT_EQ(MomsrapportTilDato(QDate(2026, 11, 1)), QDate(2026, 12, 31));
    // The end is the last day of the month after the start, also when that crosses the turn of the
    // year.
    EXPECT_EQ(MomsrapportTilDato(QDate(2026, 12, 1)), QDate(2027, 1, 31));
    const QDateTime now(QDate(2026, 12, 19), QTime(12, 0));
    // From and to on the same day is allowed and covers that day: the end is set to its last
    // second, otherwise vouchers from later in the day would fall outside.
    const auto [fra, til] = MomsrapportIntervall(QDate(2026, 12, 1), QDate(2026, 12, 1), now);
    EXPECT_EQ(fra, QDateTime(QDate(2026, 12, 1), QTime(0, 0)));
    EXPECT_EQ(til, QDateTime(QDate(2026, 12, 1), QTime(23, 59, 59)));
    // The second case has its dates in the right order and is refused because 20 December lies
    // after the current time, 19 December at noon.
    const std::tuple<QDate, QDate, const char*> refused[] = {
        {QDate(2026, 12, 2), QDate(2026, 12, 1), "Fra dato må være mindre enn til dato"},
        {QDate(2026, 12, 20), QDate(2026, 12, 31), "Fra dato kan ikke være større enn nåværende tidspunkt"},
    };
    for (const auto& [f, t, message] : refused) {
        try {
            MomsrapportIntervall(f, t, now);
            // Records the failure without leaving the test, so the other case still runs.
            ADD_FAILURE() << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(message));
        }
    }
}

} // namespace

// The daily settlement window's decisions of its own.
TEST(DagsoppgjorRules, ClientNamesAndProposedExportNames)
{
    // Blanks are removed and the Norwegian letters replaced by one plain letter each, in both
    // cases: æ by e, ø by o, å by a.
    EXPECT_EQ(CompactClientName(QStringLiteral("Ærlige Øl og Ål AS")), QStringLiteral("ErligeOlogAlAS"));
    EXPECT_EQ(CompactClientName(QStringLiteral("bær på øy nær å")), QStringLiteral("berpaoynera"));
    const QDate today(2026, 12, 1);
    const QString firm = QStringLiteral("Bygg Ås AS");
    // A stored name is used before a proposed one for systems 0, 1 and 2; the others give no name,
    // even with one stored. Without a stored name system 0 gets the compact client name, and
    // systems 1 and 2 a dated XML name whose ending depends on both flags: nothing, Kasse or
    // Kontant.
    const struct {
        int system;
        const char* stored;
        bool alternative, settlements;
        QString expected;
    } cases[] = {
        {0, "", false, true, QStringLiteral("ByggAsAS")},
        {0, "Klient1", true, false, QStringLiteral("Klient1")},
        {1, "", false, true, QStringLiteral("DIImport2026-12-01_.xml")},
        {2, "", true, true, QStringLiteral("DIImport2026-12-01_Kasse.xml")},
        {1, "", true, false, QStringLiteral("DIImport2026-12-01_Kontant.xml")},
        {2, "vb.xml", true, false, QStringLiteral("vb.xml")},
        {3, "lagret", false, true, QString()},
        {-1, "", false, true, QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProposedExportName(c.system, QString::fromLatin1(c.stored), c.alternative, c.settlements, today, firm), c.expected)
            << c.system << ' ' << c.stored << ' ' << c.alternative << c.settlements;
}

TEST(DagsoppgjorRules, CorrectionsAndTheirText)
{
    // Accepts what a user types or pastes: an ordinary or a no-break space between the thousands,
    // a decimal comma, one decimal, blanks around the number and a minus.
    const std::pair<const char*, const char*> amounts[] = {
        {"6877", "6877.00"}, {"6 877,00", "6877.00"}, {" 6\u00A0877,5 ", "6877.50"}, {"-12,25", "-12.25"}};
    for (const auto& [typed, amount] : amounts) {
        const std::optional<TCurrency> parsed = ParseCorrection(QString::fromUtf8(typed));
        // Must stop the test on failure, as the next line dereferences the optional.
        ASSERT_TRUE(parsed) << typed;
        EXPECT_EQ(*parsed, C(amount)) << typed;
    }
    // A blank field means that no correction was entered; that is neither an amount of zero nor an
    // error, unlike the text below.
    EXPECT_FALSE(ParseCorrection(QStringLiteral("  ")));
    try {
        ParseCorrection(QStringLiteral(" 12x "));
        ADD_FAILURE() << "no error for a text that is no amount";
    } catch (const Exception& e) {
        // The message quotes the text trimmed, without the blanks that were typed around it.
        EXPECT_EQ(e.Message(), QStringLiteral("'12x' er ikke et gyldig beløp"));
    }
    // Decimal comma and two decimals but no thousands separator, a form that ParseCorrection reads
    // back.
    EXPECT_EQ(CorrectionText(C("6877")), QStringLiteral("6877,00"));
    EXPECT_EQ(CorrectionText(C("-0.5")), QStringLiteral("-0,50"));
}

TEST(DagsoppgjorRules, FiltersMenuAndOptions)
{
    // Both flags set give -1, the second alone 1, and neither of them 0.
    EXPECT_EQ(FranchiseFilter(true, true), -1);
    EXPECT_EQ(FranchiseFilter(false, true), 1);
    EXPECT_EQ(FranchiseFilter(false, false), 0);
    // The values are the booked and the selected rows. The menu offers to set booked when fewer
    // than half of the selection is booked: 1 of 3 does, 1 of 2 does not. An empty selection
    // counts as not doing so.
    const std::tuple<int, int, bool> menu[] = {{0, 0, false}, {0, 1, true}, {1, 3, true}, {1, 2, false}, {2, 3, false}};
    for (const auto& [booked, selected, setBooked] : menu) {
        const TStatusChange s = StatusChangeOf(booked, selected);
        EXPECT_EQ(s.SetBooked, setBooked) << booked << '/' << selected;
        EXPECT_EQ(s.Caption, setBooked ? QStringLiteral("Endre status til bokført") : QStringLiteral("Endre status til ikke bokført"));
    }
    // By the systems' settlement index: Visma Global, DI-Regnskap, Visma Business, M3,
    // Xledger, Uni Micro, and none chosen.
    const std::tuple<int, bool, bool> options[] = {{0, true, false}, {1, false, false}, {2, true, true}, {3, false, false},
                                                   {4, true, false}, {5, false, false}, {-1, false, false}};
    // The index -1 has to be accepted as well, as the window can ask before a system is chosen; it
    // offers neither option.
    for (const auto& [system, again, powerOffice] : options) {
        EXPECT_EQ(OffersTransferAgain(system), again) << system;
        EXPECT_EQ(OffersPowerOffice(system), powerOffice) << system;
    }
}
