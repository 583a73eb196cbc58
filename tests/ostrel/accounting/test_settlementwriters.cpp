// The settlement voucher writers over lines of the voucher tables: each file pinned by its
// reference, every voucher of it balancing, tiny amounts left out, and the stamps of the
// settlements with batch and voucher numbers in the order they must be applied.
#include "ostrel/accounting/bilagsstempel.h"
#include "ostrel/accounting/diregnskap.h"
#include "ostrel/accounting/oppgjorsfiler.h"
#include "ostrel/accounting/regnskapsfil.h"
#include "ostrel/accounting/unimicro.h"

#include "core/exception.h"
#include "../../core/report/referencefiles.h"
#include "dixml.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace ostrel::accounting;

namespace {

// Department, project, date and text are the same in every row, so differences between the written
// lines come from the arguments. The comma in the text matters to Uni Micro, whose fields are
// separated by commas.
TBilagslinje Row(int op, int ik, const char* kasse, int voucher, const char* belop, int konto, int avgift = 0)
{
    TBilagslinje r;
    r.OpId = op;
    r.IkKuId = ik;
    r.Kassenr = QString::fromLatin1(kasse);
    r.Bilagsnummer = voucher;
    r.Belop = TCurrency::Parse(QString::fromLatin1(belop));
    r.Konto = konto;
    r.Avd = 12;
    r.Avgiftskode = avgift;
    r.Prosjekt = QStringLiteral("P1");
    r.RegDato = QDateTime(QDate(2024, 3, 15), QTime(0, 0));
    r.Tekst = QStringLiteral("Kontant, salg");
    r.Fakturanummer = voucher == 103 ? QVariant(5001) : QVariant();
    return r;
}

// Three settlements of two tills; a tiny amount inside the second.
QList<TBilagslinje> ThreeSettlements()
{
    // The amounts cancel within each voucher except 102: 1234.5 - 1234.5 in 101, 500 - 400 - 100
    // in 103 and -12.5 + 12.5 in 104. Voucher 102 holds only the tiny amount, so the sums balance
    // only when it is left out. Tests change rows by index, so the order here must be kept.
    return {Row(1, 1000, "1", 101, "1234.5", 1900), Row(1, 1000, "1", 101, "-1234.5", 3000, 1),
            Row(2, 1000, "O'1", 102, "0.00005", 3000, 1), Row(2, 1000, "O'1", 103, "500", 1920),
            Row(2, 1000, "O'1", 103, "-400", 3000, 2), Row(2, 1000, "O'1", 103, "-100", 2400, 1),
            Row(3, 1001, "2", 104, "-12.5", 3100), Row(3, 1001, "2", 104, "12.5", 1900)};
}

// Debit less credit per voucher number; fails the test for a voucher that does not balance.
void ExpectBalanced(const QHash<QString, TCurrency>& sums)
{
    // With no sums the loop below would check nothing and the test would pass.
    EXPECT_FALSE(sums.isEmpty());
    for (auto it = sums.begin(); it != sums.end(); ++it)
        EXPECT_EQ(it.value(), TCurrency()) << "voucher " << it.key().toStdString();
}

// The stamps in order as "settlement/department/till:batch:from:to", "-" for a column left as it is.
QStringList Stamps(const QList<TOppgjorStempling>& stamps)
{
    const auto v = [](const QVariant& x) { return x.isNull() ? QStringLiteral("-") : x.toString(); };
    QStringList out;
    // The four texts go into one arg call, so a percent sign in a till name is not taken for a
    // placeholder.
    for (const TOppgjorStempling& st : stamps)
        out << QStringLiteral("%1/%2/%3:%4:%5:%6").arg(st.OpId).arg(st.IkKuId).arg(st.Kassenr, v(st.Bunt), v(st.Fra), v(st.Til));
    return out;
}

// At each settlement's first line its batch and first voucher, and the previous one's last
// voucher: the first number of the next (the till's quote is kept as it is).
QStringList ThreeStamps(int batch)
{
    // Settlement 1 ends at 103, not 102, since voucher 102 is not written and 103 is the next
    // number used. Settlement 3 has none after it and ends at its own last voucher, 104.
    const QString b = QString::number(batch);
    return {QStringLiteral("1/1000/1:%1:101:-").arg(b), QStringLiteral("1/1000/1:-:-:103"),
            QStringLiteral("2/1000/O'1:%1:103:-").arg(b), QStringLiteral("2/1000/O'1:-:-:104"),
            QStringLiteral("3/1001/2:%1:104:-").arg(b), QStringLiteral("3/1001/2:-:-:104")};
}

TEST(UniMicroWriter, SettlementRecordsMatchTheReferenceAndBalance)
{
    // A comma as the machine's decimal separator changes nothing in the file.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::NorwegianBokmal));
    TUniMicro w;
    w.BrukerId = QStringLiteral("OLA");
    int taken = 0;
    // The first number handed out is 71, the batch expected in the stamps.
    w.NextBatchNumber = [&taken] { return 70 + ++taken; };
    QStringList status;
    w.Status = [&status](const QString& s) { status << s; };
    QList<TOppgjorStempling> stamps;
    w.Stempler = &stamps;
    QStringList lines;
    w.CreateBilagBatchFromOstrelDataset(lines, ThreeSettlements(), false);
    // Set back before the comparisons; no ASSERT may come between the two setDefault calls, as it
    // would return and leave the decimal comma in force for later tests.
    QLocale::setDefault(before);
    EXPECT_EQ(CompareText(QStringLiteral("accounting/unimicro-settlement.txt"), lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
              QString());
    EXPECT_EQ(Stamps(stamps), ThreeStamps(71));
    // Progress once per settlement, not per line.
    EXPECT_EQ(status, QStringList(3, QStringLiteral("Behandler dagsoppgjør for avd 12, salgsdato 15.03.2024")));
    QHash<QString, TCurrency> sums;
    for (const QString& line : lines) {
        const QStringList f = line.split(QLatin1Char(','));
        ASSERT_EQ(f.size(), 17) << "16 fields and the closing comma: " << line.toStdString();
        // Field 1 is the voucher number and field 8 the signed amount, as in "60,101,...,1234.50".
        // Splitting at commas works because the writer takes them out of the texts.
        sums[f.value(1)] += TCurrency::Parse(f.value(8));
    }
    ExpectBalanced(sums);
}

TEST(UniMicroWriter, VatCodesDateFormatAndTheBankSettlement)
{
    // Accounts 3000 to 3999 get "3" for code 1 and "5" for 0, 2 or null; those outside get "0"
    // even with code 1. The pairs 2999/3000 and 3999/4000 hold the limits.
    struct Case {
        int konto;
        QVariant avgift;
        const char* kode;
    } cases[] = {{2400, 1, "0"}, {4000, 1, "0"}, {2999, 1, "0"}, {3000, 2, "5"}, {3000, 0, "5"},
                 {3000, QVariant(), "5"}, {3999, 1, "3"}, {3000, 1, "3"}};
    for (const Case& c : cases) {
        TUniMicro w;
        // A lone line of 10 has no counter entry and is still written, so balancing is up to the
        // rows handed in.
        TBilagslinje r = Row(1, 1, "1", 9, "10", c.konto);
        r.Avgiftskode = c.avgift;
        QStringList lines;
        w.CreateBilagBatchFromOstrelDataset(lines, {r}, false);
        EXPECT_EQ(lines.value(0).section(QLatin1Char(','), 6, 6), QString::fromLatin1(c.kode)) << c.konto;
    }
    // The bank settlement stamps nothing but still takes a batch number.
    TUniMicro w;
    w.DateFormat = QStringLiteral("dd.mm.yyyy");
    int taken = 0;
    w.NextBatchNumber = [&taken] { return ++taken; };
    QList<TOppgjorStempling> stamps;
    w.Stempler = &stamps;
    QStringList lines;
    w.CreateBilagBatchFromOstrelDataset(lines, ThreeSettlements(), true);
    EXPECT_TRUE(stamps.isEmpty());
    EXPECT_EQ(taken, 1);
    EXPECT_EQ(lines.value(0), QStringLiteral("60,101,15.03.2024,1900,12,P1,0,Kontant salg,1234.50,,,,,,,,"));
    // No rows is not an error here: a batch number is taken all the same, which makes two, and
    // nothing is stamped.
    w.CreateBilagBatchFromOstrelDataset(lines, {}, false);
    EXPECT_TRUE(stamps.isEmpty());
    EXPECT_EQ(taken, 2);
    TBilagslinje bad = Row(1, 1, "1", 9, "10", 0);
    // Konto can hold text, so an account that cannot be read as a number gets as far as the
    // writer, which throws.
    bad.Konto = QStringLiteral("30x0");
    EXPECT_THROW(w.CreateBilagBatchFromOstrelDataset(lines, {bad}, false), Exception);
}

TEST(UniMicroWriter, TextsAndAmounts)
{
    EXPECT_EQ(UmText(QStringLiteral("Hansen, Olsen & Co")), QStringLiteral("Hansen Olsen & Co"));
    // "abcd," loses its comma and gives "abcd"; removing the comma before the cut would give
    // "abcde".
    EXPECT_EQ(UmText(QStringLiteral("abcd,efgh"), 5), QStringLiteral("abcd")) << "cut first, commas removed after";
    EXPECT_EQ(UmAmount(TCurrency::Parse(QStringLiteral("-1234.5"))), QStringLiteral("-1234.50"));
    // A half is rounded up: 0.005 becomes 0.01, where rounding half to even would give 0.00.
    EXPECT_EQ(UmAmount(TCurrency::Parse(QStringLiteral("0.005"))), QStringLiteral("0.01"));
    EXPECT_EQ(UmRecord({QStringLiteral("30"), QStringLiteral("1")}, false), QStringLiteral("30,1"));
    // In this format mm is the month and nn the minutes.
    EXPECT_EQ(UmDate(QDateTime(QDate(2024, 3, 5), QTime(14, 7)), QStringLiteral("ddmmyy hh:nn")), QStringLiteral("050324 14:07"));
}

// Two voucher heads of the three settlements: the first two settlements in head 1, the third in 2.
QList<TBilagslinje> TwoHeads()
{
    QList<TBilagslinje> rows = ThreeSettlements();
    for (TBilagslinje& r : rows) {
        // DI-Regnskap takes a bundle number per voucher head, so settlements 1 and 2 share one and
        // 3 gets the next.
        r.BihId = r.OpId < 3 ? 1 : 2;
        // Voucher 103 gets the id 1030, which the error box in ValuesAndFailures names.
        r.Id = r.Bilagsnummer.toInt() * 10;
    }
    // Angle brackets, which must be escaped to keep the XML well-formed; the changes below add a
    // null VAT code and an empty project.
    rows[3].Zod = QStringLiteral("123<4>");
    rows[6].BilagsArt = 4;
    rows[6].Avgiftskode = QVariant();
    rows[7].Prosjekt.clear();
    return rows;
}

TEST(DIRegnskapWriter, SettlementFileMatchesTheReferenceAndBalances)
{
    TDIRegnskap w;
    w.EntryDate = QDateTime(QDate(2024, 3, 16), QTime(0, 0));
    int bundle = 500;
    // The series is asked for by name; head 1 gets 501 and head 2 gets 502.
    w.NextId = [&bundle](const char* name) {
        EXPECT_STREQ(name, "DI_BuntNummer");
        return ++bundle;
    };
    w.CustomerNoPrefix = QStringLiteral("1");
    w.AddCustomer({{123, QStringLiteral("A & B"), QStringLiteral("0150"), QStringLiteral("Gate 1"), QString(),
                    QStringLiteral("Oslo"), QString()},
                   {123456, QStringLiteral("\u00C6rlig \"AS\""), QStringLiteral("5003"), QString(), QStringLiteral("Boks 7"),
                    QStringLiteral("Bergen"), QStringLiteral("55 00 00 00")}});
    QList<TOppgjorStempling> stamps;
    w.Stempler = &stamps;
    w.CreateBilagBatchFromOstrelDataset(TwoHeads());
    // The third settlement is in a voucher head, so a bundle, of its own.
    EXPECT_EQ(Stamps(stamps), ThreeStamps(501).mid(0, 4) + ThreeStamps(502).mid(4));
    EXPECT_EQ(w.Difference, TCurrency()) << "the settlement's vouchers sum to nothing";
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("dag.xml"));
    w.SaveFile(name);
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // In ISO-8859-1 the letter Æ is the single byte C6; in UTF-8 it would be two bytes.
    EXPECT_TRUE(bytes.contains("<AccountName>\xC6rlig &quot;AS&quot;</AccountName>")) << "ISO-8859-1";
    EXPECT_TRUE(bytes.endsWith("</DISYSTEMER>\r\n"));
    const QString xml = QString::fromLatin1(bytes);
    EXPECT_EQ(CompareText(QStringLiteral("accounting/diregnskap-settlement.xml"), xml), QString());
    ExpectBalanced(DISums(xml));
    EXPECT_FALSE(xml.contains(QStringLiteral("<VoucherNumber>102</VoucherNumber>"))) << "tiny amount left out";
}

TEST(DIRegnskapWriter, ValuesAndFailures)
{
    EXPECT_EQ(TDIImportFile::toXmlString(QStringLiteral("  ")), QStringLiteral("0"));
    EXPECT_EQ(TDIImportFile::toXmlString(QStringLiteral("<a href='x'>&")), QStringLiteral("&lt;a href=&apos;x&apos;&gt;&amp;"));
    // The account is the prefix and the number filled up to five digits: 42 with "77" gives 77 +
    // 00042. A number already longer, 123456, is used as it is without the prefix.
    struct Case {
        qlonglong id;
        const char* prefix;
        const char* account;
    } cases[] = {{123, "1", "100123"}, {123456, "1", "123456"}, {5, "", "00005"}, {42, "77", "7700042"}};
    for (const Case& c : cases)
        EXPECT_EQ(DICustomerAccount(c.id, QString::fromLatin1(c.prefix)), QString::fromLatin1(c.account)) << c.id;
    // The sign is dropped, so the side of the entry has to be told by something other than the
    // amount.
    EXPECT_EQ(DIAmount(TCurrency::Parse(QStringLiteral("-250.5"))), QStringLiteral("250.50"));
    // The letter å has a byte of its own in ISO-8859-1; the euro sign has none and becomes a
    // question mark.
    EXPECT_EQ(EncodeLatin1(QStringLiteral("\u00E5\u20AC")), QByteArray("\xE5?"));

    TDIRegnskap w;
    try {
        w.CreateBilagBatchFromOstrelDataset({});
        ADD_FAILURE() << "no rows";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Datasettet inneholder ingen bilag"));
    }
    QList<TBilagslinje> rows = TwoHeads();
    // Text that is not a number, on a line of voucher 103: the writer both shows the box, with the
    // line's id 1030, and throws.
    rows[4].Fakturanummer = QStringLiteral("F-1");
    QStringList boxes;
    w.ErrorBox = [&boxes](const QString& m) { boxes << m; };
    EXPECT_THROW(w.CreateBilagBatchFromOstrelDataset(rows), Exception);
    EXPECT_EQ(boxes, QStringList{QStringLiteral("Registrering av dagsoppgjør feilet for bilagsid 1030 (oppgjør nr 2, AvdID 1000 kassenr O'1 )")});
    // Answers for "Porto" in upper or lower case and gives nullopt for the rest, which makes
    // AccountByKey throw.
    w.AccountPlan = [](const QString& key) -> std::optional<QString> {
        if (key.compare(QStringLiteral("porto"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("3050");
        return std::nullopt;
    };
    EXPECT_EQ(w.AccountByKey(QStringLiteral("Porto")), QStringLiteral("3050"));
    try {
        w.AccountByKey(QStringLiteral("Bank"));
        ADD_FAILURE() << "missing key";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Konto Bank ble ikke funnet"));
    }
}

// The writers run inside the transfer's transaction: each settlement's progress once, however
// many lines it has (three settlements of seven lines with an amount).
TEST(SettlementWriters, ProgressOncePerSettlement)
{
    const QList<std::function<void(const std::function<void(const QString&)>&)>> writers = {
        [](const auto& status) {
            TUniMicro w;
            w.Status = status;
            QStringList lines;
            w.CreateBilagBatchFromOstrelDataset(lines, ThreeSettlements(), false);
        },
        [](const auto& status) {
            TDIRegnskap w;
            w.EntryDate = QDateTime(QDate(2024, 3, 16), QTime(0, 0));
            w.Status = status;
            w.CreateBilagBatchFromOstrelDataset(TwoHeads());
        },
        [](const auto& status) {
            QString text;
            WriteXledgerLines(text, ThreeSettlements(), 1, nullptr, status);
        },
    };
    for (qsizetype i = 0; i < writers.size(); ++i) {
        QStringList status;
        writers.at(i)([&status](const QString& s) { status << s; });
        // All three texts are alike because the department and date are; a writer reporting per
        // line would give seven or more.
        EXPECT_EQ(status, QStringList(3, QStringLiteral("Behandler dagsoppgjør for avd 12, salgsdato 15.03.2024"))) << "writer " << i;
    }
}

TEST(M3Writer, FilesPerDivisionMatchTheirReferences)
{
    QList<TBilagslinje> rows = ThreeSettlements();
    // Departments 121 and 122 go to division 110, so voucher 101 stays whole in one file; 12 and 5
    // go to 120.
    rows[0].Avd = 121;
    rows[1].Avd = 122;
    rows[6].Avd = 5;
    rows[7].Avd = 5;
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("Dagsoppgjor.txt"));
    auto files = M3Files(rows, base);
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files[0]->FileName(), dir.filePath(QStringLiteral("Dagsoppgjor_110.txt")));
    EXPECT_EQ(files[1]->FileName(), dir.filePath(QStringLiteral("Dagsoppgjor_120.txt")));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).filter(QStringLiteral("Dagsoppgjor_1")).isEmpty())
        << "in place only when the caller says so";
    // M3Files only prepares the files; until PutInPlace none of them has its final name.
    for (auto& f : files)
        f->PutInPlace();
    QString text;
    for (const char* n : {"Dagsoppgjor_110.txt", "Dagsoppgjor_120.txt"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        text += QString::fromLatin1(n) + QStringLiteral(":\r\n") + QString::fromLatin1(bytes);
    }
    EXPECT_EQ(CompareText(QStringLiteral("accounting/m3-settlement.txt"), text), QString());
    EXPECT_TRUE(text.contains(QStringLiteral(";1234,50;20240331;"))) << "decimal comma, the month's last day";
    EXPECT_TRUE(text.contains(QStringLiteral(";-12,50;")));
    // Only departments 121 and 122: only division 110.
    QList<TBilagslinje> one = rows.mid(0, 2);
    EXPECT_EQ(M3Files(one, base).size(), 1u);
    try {
        M3Files({}, base);
        ADD_FAILURE() << "no rows";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Det er ingen transaksjoner å overføre til M3."));
    }
}

TEST(XledgerSettlementWriter, LinesMatchTheReferenceBalanceAndStampTheSettlements)
{
    QList<TBilagslinje> rows = ThreeSettlements();
    rows[3].SubKonto = QStringLiteral("10002");
    // Changed together with the next row so that voucher 104 still sums to zero.
    rows[6].Belop = TCurrency::Parse(QStringLiteral("-1500"));
    rows[7].Belop = TCurrency::Parse(QStringLiteral("1500"));
    QString text;
    QList<TOppgjorStempling> stamps;
    WriteXledgerLines(text, rows, 33, &stamps);
    EXPECT_EQ(Stamps(stamps), ThreeStamps(33));
    EXPECT_FALSE(text.contains(QLatin1Char('\r')));
    // A closing line break would give an empty last line in the split below, which would fail the
    // count of 49 fields.
    EXPECT_FALSE(text.endsWith(QLatin1Char('\n')));
    EXPECT_EQ(CompareText(QStringLiteral("accounting/xledger-settlement.csv"), text), QString());
    QHash<QString, TCurrency> sums;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QStringList f = line.split(QLatin1Char(';'));
        ASSERT_EQ(f.size(), 49);
        EXPECT_EQ(f.value(4), QStringLiteral("2024"));
        EXPECT_EQ(f.value(5), QStringLiteral("3"));
        EXPECT_EQ(f.value(6), QStringLiteral("20240315"));
        // Field 3 is the voucher number and field 24 the signed amount.
        sums[f.value(3)] += TCurrency::Parse(f.value(24));
    }
    EXPECT_EQ(sums.size(), 3) << "the tiny amount is not written";
    ExpectBalanced(sums);
    // The department's own folder is trimmed and replaces the folder of the chosen file; without
    // one the file stays beside it. Either way the department number goes before the name.
    EXPECT_EQ(XledgerDepartmentFileName(QStringLiteral("/eksport/dag.csv"), 12, QStringLiteral(" /xledger/avd12 ")),
              QStringLiteral("/xledger/avd12/AvdID_12_dag.csv"));
    EXPECT_EQ(XledgerDepartmentFileName(QStringLiteral("/eksport/dag.csv"), 12, QString()),
              QStringLiteral("/eksport/AvdID_12_dag.csv"));
}

} // namespace
