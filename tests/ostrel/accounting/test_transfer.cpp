// Invoices made by the invoicing run, transferred as a plain user to the Visma Business file
// (standard and custom routine) and to the Xledger file: the files match their references,
// every voucher balances, the invoices are marked with the file recorded, a second transfer
// sends nothing again, a transfer again marks nothing, and a declined or failed marking leaves
// nothing marked and no file.
#include "accountingfixture.h"
#include "postings.h"

#include "ostrel/accounting/regnskapsfil.h"
#include "ostrel/accounting/vismabusiness.h"

#include "core/exception.h"
#include "core/textfiledecode.h"
#include "../../core/report/referencefiles.h"

#include <QRegularExpression>
#include <functional>

using namespace ostrel::accounting;

namespace {

// Debit less credit per voucher of the invoice voucher sections (Am is column 14, the debit
// account column 7 and the credit account column 11).
QHash<QString, TCurrency> VbBalances(const QString& text)
{
    // A line carries a positive amount on either side, so the side decides the sign. A debit of
    // 1250 followed by credits of 1000 and 250 under the same voucher number gives 1250 - 1000 -
    // 250 = 0.
    QHash<QString, TCurrency> balance;
    for (const QStringList& v : VbVoucherLines(text)) {
        // This check records a failure but lets the loop go on. The reads below use value(), which
        // gives an empty string beyond the end, so a short line cannot index out of range.
        EXPECT_EQ(v.size(), 26) << v.join(QLatin1Char(' ')).toStdString();
        const TCurrency am = TCurrency::Parse(v.value(13));
        // An empty debit account marks a credit line, which is subtracted. The first line of a
        // voucher starts its sum from a default TCurrency, the same value the tests compare with
        // as zero.
        balance[v.value(0)] += v.value(6).isEmpty() ? -am : am;
    }
    return balance;
}

TEST_F(AccountingTest, VismaBusinessFilesMatchTheirReferencesBalanceAndAreMarkedOnce)
{
    MakeInvoices();
    // The second argument picks the target: false for Visma Business, true for Xledger. With the
    // default choices the name given is only a pattern, as the owner's number goes in before the
    // extension: vb.txt becomes vb1000.txt, with the customers in vb1000.kunder.txt.
    const TOverforingResultat r = Run(Valg(), false, QStringLiteral("vb.txt"));
    EXPECT_EQ(r.Antall, 3);
    EXPECT_TRUE(r.Merket);
    // The voucher file comes first in the result, while the directory listing checked next has the
    // customer file first, so the two lists cannot share one expected value.
    EXPECT_EQ(r.Filer, (QStringList{File(QStringLiteral("vb1000.txt")), File(QStringLiteral("vb1000.kunder.txt"))}));
    EXPECT_EQ(Files(), (QStringList{QStringLiteral("vb1000.kunder.txt"), QStringLiteral("vb1000.txt")})) << "no temporary file left";
    const QByteArray bytes = Bytes(QStringLiteral("vb1000.txt"));
    // The literal is split because a hex escape takes in as many hex digits as follow. Unsplit,
    // the first e of "ende" would be read as part of the escape.
    EXPECT_TRUE(bytes.contains("Utg\xE5" "ende faktura")) << "Windows-1252";
    EXPECT_TRUE(bytes.endsWith("\r\n"));
    // The reference holds placeholders for the invoice numbers, which are not fixed. The
    // replacement hits the digits wherever they stand, also inside a longer value.
    const QString text = DecodeTextFileBytes(bytes).replace(QString::number(FFirst), QStringLiteral("<F1>"))
                             .replace(QString::number(FFirst + 1), QStringLiteral("<F2>"))
                             .replace(QString::number(FFirst + 2), QStringLiteral("<F3>"));
    // CompareText gives an empty string when the text matches, so on a mismatch the failure output
    // shows whatever it returned.
    EXPECT_EQ(CompareText(QStringLiteral("accounting/vismabusiness-invoices.txt"), text), QString());
    EXPECT_EQ(CompareText(QStringLiteral("accounting/vismabusiness-customers.txt"),
                          DecodeTextFileBytes(Bytes(QStringLiteral("vb1000.kunder.txt")))),
              QString());
    // The sums use the text as written, not the one with placeholders, so a failure names the real
    // voucher number.
    const QHash<QString, TCurrency> balances = VbBalances(DecodeTextFileBytes(bytes));
    // Without this count the loop below would pass on a file with no vouchers at all.
    EXPECT_EQ(balances.size(), 3);
    for (auto it = balances.begin(); it != balances.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "voucher " << it.key().toStdString();

    EXPECT_EQ(Marked(), 3);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from RegnskapsfilOrdre where Rfo_Or_ID between 9001 and 9003")).toInt(), 3);
    // The customer's flag is cleared by a transfer that marks. The test of a transfer again
    // expects it still to be 1, although the customer is written there too.
    EXPECT_EQ(Value(QStringLiteral("select Ku_OverTilRegnskap from Kunde where Ku_ID = 10002")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Rf_Bruker from Regnskapsfil order by Rf_ID desc limit 1")).toString(), FRole);

    // Nothing new: no file, nothing recorded.
    Messages.clear();
    const TOverforingResultat again = Run(Valg(), false, QStringLiteral("vb2.txt"));
    EXPECT_TRUE(again.Filer.isEmpty());
    EXPECT_TRUE(Messages.contains(QStringLiteral("Ingen transaksjoner i utvalget ditt!")));
    // These are the two files of the first run, as the second run adds none.
    EXPECT_EQ(Files().size(), 2);
    // One row covers the whole run, even though it wrote two files.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Regnskapsfil")).toInt(), 1);
}

TEST_F(AccountingTest, XledgerFileMatchesItsReferenceAndBalances)
{
    MakeInvoices();
    const TOverforingResultat r = Run(Valg(), true, QStringLiteral("xl.csv"));
    EXPECT_EQ(r.Antall, 3);
    EXPECT_EQ(Marked(), 3);
    const QByteArray bytes = Bytes(QStringLiteral("xl.csv"));
    // Lines are separated by a bare line feed and the last line has none after it, unlike the
    // Visma Business file, which ends in CR LF.
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_FALSE(bytes.endsWith('\n'));
    QHash<QString, TCurrency> balance;
    for (const QString& line : DecodeTextFileBytes(bytes).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(';'));
        // A line has 48 semicolons, with an x in the first and last field. The assertion ends the
        // test at the first line of another width, since the field positions read below would then
        // mean nothing.
        ASSERT_EQ(f.size(), 49) << line.toStdString();
        EXPECT_EQ(f.first(), QStringLiteral("x"));
        EXPECT_EQ(f.last(), QStringLiteral("x"));
        // Amounts are signed in this format, so a plain sum per invoice number (field 16) must end
        // at zero without looking at the accounts.
        balance[f.value(15)] += TCurrency::Parse(f.value(24));
    }
    EXPECT_EQ(balance.size(), 3);
    for (auto it = balance.begin(); it != balance.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "invoice " << it.key().toStdString();
    QString text = DecodeTextFileBytes(bytes);
    // Taken from the whole text, the fourth field is that of the first line. It is assumed to be
    // the same on the other lines, or the comparison with the reference fails.
    const QString batch = text.section(QLatin1Char(';'), 3, 3);
    // The batch number is replaced only right after the AR field, so equal digits elsewhere stay.
    // With batch 17, ";AR;17;" becomes ";AR;<B>;".
    text.replace(QStringLiteral(";AR;") + batch + QLatin1Char(';'), QStringLiteral(";AR;<B>;"));
    for (int i = 0; i < 3; ++i)
        text.replace(QString::number(FFirst + i), QStringLiteral("<F%1>").arg(i + 1));
    EXPECT_EQ(CompareText(QStringLiteral("accounting/xledger-invoices.csv"), text), QString());
}

TEST_F(AccountingTest, ATransferAgainWritesTheFileAndMarksNothing)
{
    MakeInvoices();
    TOverforingValg v = Valg();
    v.Nye = false;
    // Both ends of the interval are included: FFirst to FFirst + 1 selects two of the three
    // invoices, hence the count of 2 below.
    v.NrIntervall = true;
    v.FraNr = FFirst;
    v.TilNr = FFirst + 1;
    // With all owners in one file the name is used as given, without an owner's number. Customers
    // kept in that file come first, which is why it must start with @Actor.
    v.VBAlleEiereISammeFil = true;
    v.VBKunderTilEgenFil = false;
    const TOverforingResultat r = Run(v, false, QStringLiteral("igjen.txt"));
    EXPECT_EQ(r.Antall, 2);
    EXPECT_FALSE(r.Merket);
    EXPECT_EQ(Marked(), 0);
    EXPECT_TRUE(Bytes(QStringLiteral("igjen.txt")).startsWith("@Actor"));
    EXPECT_EQ(Value(QStringLiteral("select Ku_OverTilRegnskap from Kunde where Ku_ID = 10002")).toInt(), 1);
}

TEST_F(AccountingTest, ADeclinedOrFailedMarkingLeavesNothingMarkedAndNoFile)
{
    MakeInvoices();
    (*Boxes)->Answers = {TModalResult::mrNo};
    // FAIL() returns from the test, so a run that does not throw cannot slip through as a pass.
    // The expected message names the file as the user chose it, vb.txt, without the owner's
    // number.
    try {
        Run(Valg(), false, QStringLiteral("vb.txt"));
        FAIL() << "declined";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Oppdatering avbrutt. Filen vb.txt må ikke importeres i Visma Business"));
    }
    EXPECT_EQ(Marked(), 0);
    EXPECT_TRUE(Files().isEmpty());

    // A marking the database refuses: its message, then the error; nothing marked, no file.
    Sql(QStringLiteral(R"(
        create function dbo.RegnskapTestFeil() returns trigger language plpgsql as $$
        begin
          raise exception 'Testfeil';
        end $$;
        create trigger RegnskapTestFeil before insert on Regnskapsfil for each row execute function dbo.RegnskapTestFeil();)"));
    try {
        Run(Valg(), true, QStringLiteral("xl.csv"));
        FAIL() << "refused";
    } catch (const Exception& e) {
        // The exception carries the database's own text. The advice not to import the file goes
        // out separately through Messages, checked at the end of the test.
        EXPECT_EQ(e.Message(), QStringLiteral("Testfeil"));
    }
    // The trigger must go first, as PostgreSQL refuses to drop a function that a trigger still
    // depends on.
    Sql(QStringLiteral("drop trigger RegnskapTestFeil on Regnskapsfil; drop function dbo.RegnskapTestFeil()"));
    EXPECT_EQ(Marked(), 0);
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(Messages.contains(QStringLiteral("Klarte ikke å oppdatere postene som overført. Du må ikke importere xl.csv i Xledger")));
}

TEST_F(AccountingTest, TheCustomRoutinePostsInTheDatabaseAndSendsEachVoucherOnce)
{
    MakeInvoices();
    TOverforingValg v = Valg();
    // This routine first makes vouchers in Bilagshode and Bilagslinje and writes the file from
    // them, so the tables are checked as well as the file.
    v.VBTilpasset = true;
    const TOverforingResultat r = Run(v, false, QStringLiteral("tilpasset.txt"));
    EXPECT_GT(r.Antall, 0);
    EXPECT_EQ(Marked(), 3);
    // No voucher head may be left at status 0 after the run, or the second run below could find
    // something to send.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode where Bih_Status = 0")).toInt(), 0);
    // Every voucher the database made balances.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from (select Bil_Bih_ID from Bilagslinje group by Bil_Bih_ID "
                                   "having sum(Bil_Belop) <> 0) u")).toInt(),
              0);
    const QString text = DecodeTextFileBytes(Bytes(QStringLiteral("tilpasset.txt")));
    EXPECT_TRUE(text.contains(QStringLiteral("@WaBnd (Descr,ValDt,SrcTp)\r\n\"Fakturajournal Ostrel\"")));
    const QHash<QString, TCurrency> balances = VbBalances(text);
    EXPECT_EQ(balances.size(), 3);
    for (auto it = balances.begin(); it != balances.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "voucher " << it.key().toStdString();

    Messages.clear();
    Run(v, false, QStringLiteral("tilpasset2.txt"));
    EXPECT_TRUE(Messages.contains(QStringLiteral("Ingen transaksjoner i uttvalget ditt!")));
    // Here the test looks for the absence of a voucher section, where the standard routine is
    // checked for returning no files.
    EXPECT_FALSE(DecodeTextFileBytes(Bytes(QStringLiteral("tilpasset2.txt"))).contains(QStringLiteral("@WaVo")));
}

TEST_F(AccountingTest, TheXledgerCustomRoutineWritesTheDatabasesVouchersOnce)
{
    MakeInvoices();
    TOverforingValg v = Valg();
    v.XLTilpasset = true;
    v.XLIkkeTelefon = true;
    // The customer gets a telephone number so that the empty field 41 shows the option at work and
    // not just missing data.
    Sql(QStringLiteral("update Kunde set Ku_Telefon = '55 55 55 55' where Ku_ID = 10002"));
    const TOverforingResultat r = Run(v, true, QStringLiteral("xl.csv"));
    EXPECT_GT(r.Antall, 0);
    EXPECT_EQ(Marked(), 3);
    const QString text = DecodeTextFileBytes(Bytes(QStringLiteral("xl.csv")));
    QHash<QString, TCurrency> balance;
    // The fifth field follows the clock because the vouchers are made during the run, while the
    // seventh keeps the fixed date 20261201.
    const QString year = QString::number(QDate::currentDate().year());
    // Empty parts are kept on purpose: a line feed at the end would give a last line of one field
    // and fail the width check.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(';'));
        ASSERT_EQ(f.size(), 49) << line.toStdString();
        EXPECT_EQ(f.value(4), year) << "the year the vouchers were made";
        EXPECT_EQ(f.value(6), QStringLiteral("20261201"));
        EXPECT_TRUE(f.value(40).isEmpty()) << "no telephone";
        balance[f.value(15)] += TCurrency::Parse(f.value(24));
    }
    EXPECT_EQ(balance.size(), 3) << text.toStdString();
    for (auto it = balance.begin(); it != balance.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "invoice " << it.key().toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral(";10002;Butikk Bergen AS;20261201;%1;").arg(FFirst))) << "the customer line";

    Messages.clear();
    Run(v, true, QStringLiteral("xl2.csv"));
    EXPECT_TRUE(Messages.contains(QStringLiteral("Ingen transaksjoner i uttvalget ditt!")));
    EXPECT_TRUE(Bytes(QStringLiteral("xl2.csv")).isEmpty()) << "the closed vouchers are not sent again";
}

// The Visma Business options, each on fresh invoices: what the files hold.
TEST_F(AccountingTest, VismaBusinessOptions)
{
    // Each case changes the default choices through set, lists the exact file names expected, and
    // gets the decoded texts by file name in check. A name that is absent reads as an empty text.
    struct Case {
        const char* name;
        std::function<void(TOverforingValg&)> set;
        QStringList files;
        std::function<void(const QHash<QString, QString>&)> check;
    };
    const Case cases[] = {
        {"PowerOffice", [](TOverforingValg& v) { v.VBFilFormat = 2; },
         {QStringLiteral("vb1000.kunder.txt"), QStringLiteral("vb1000.txt")},
         [](const QHash<QString, QString>& f) {
             EXPECT_TRUE(f[QStringLiteral("vb1000.kunder.txt")].startsWith(kVbActorPO));
             const QStringList lines = f[QStringLiteral("vb1000.txt")].split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
             EXPECT_EQ(lines.value(0), kVbVoPowerOffice);
             // The header line is skipped. PowerOffice lines have 22 values, against the 26 that
             // VbBalances expects of the standard format.
             for (const QString& line : lines.mid(1))
                 EXPECT_EQ(VbValues(line).size(), 22) << line.toStdString();
         }},
        {"department number", [](TOverforingValg& v) { v.VBAvdNr = true; v.VBAvdNrTekst = QStringLiteral("77"); v.VBKunderTilEgenFil = false; },
         {QStringLiteral("vb1000.txt")},
         [](const QHash<QString, QString>& f) {
             const QString text = f[QStringLiteral("vb1000.txt")];
             EXPECT_TRUE(text.startsWith(QStringLiteral("@FIRM_BEGIN(77)\r\n@Actor")));
             // Customers and vouchers share the file here, and each part is wrapped in its own
             // firm section, so the opening mark occurs twice.
             EXPECT_EQ(text.count(QStringLiteral("@FIRM_BEGIN(77)")), 2) << "customers and vouchers";
             EXPECT_TRUE(text.endsWith(QStringLiteral("@FIRM_END(77)\r\n")));
         }},
        {"no cost of goods", [](TOverforingValg& v) { v.VBIkkeVarekost = true; },
         {QStringLiteral("vb1000.kunder.txt"), QStringLiteral("vb1000.txt")},
         [](const QHash<QString, QString>& f) { EXPECT_FALSE(f[QStringLiteral("vb1000.txt")].contains(QStringLiteral("\"1460\""))); }},
        {"one file per owner", [](TOverforingValg&) {},
         {QStringLiteral("vb1000.kunder.txt"), QStringLiteral("vb1000.txt"), QStringLiteral("vb1001.kunder.txt"), QStringLiteral("vb1001.txt")},
         [](const QHash<QString, QString>& f) {
             EXPECT_EQ(f[QStringLiteral("vb1000.kunder.txt")], f[QStringLiteral("vb1001.kunder.txt")]) << "customers again per owner";
             EXPECT_TRUE(f[QStringLiteral("vb1001.txt")].contains(QStringLiteral("\"10003\""))) << "9002 went to owner 1001";
             EXPECT_FALSE(f[QStringLiteral("vb1000.txt")].contains(QStringLiteral("\"10003\"")));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run inside one test, so the fixture is renewed by hand. The order leaves it
        // set up at the end, ready for the TearDown that the framework calls itself.
        TearDown();
        SetUp();
        MakeInvoices();
        // The number of expected files singles out the owner case. Another case with four files
        // would also have order 9002 moved to owner 1001.
        if (c.files.size() == 4)
            Sql(QStringLiteral("update Ordre set Or_Eier_Ik_Ku_ID = 1001 where Or_ID = 9002"));
        TOverforingValg v = Valg();
        c.set(v);
        Run(v, false, QStringLiteral("vb.txt"));
        EXPECT_EQ(Files(), c.files);
        QHash<QString, QString> texts;
        for (const QString& name : Files())
            texts.insert(name, DecodeTextFileBytes(Bytes(name)));
        c.check(texts);
        // Files are removed so that the next case's listing can match its own names exactly.
        for (const QString& name : Files())
            QFile::remove(File(name));
    }
}

} // namespace
