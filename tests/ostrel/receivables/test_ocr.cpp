// The OCR giro reader: a well-formed file into its tree (counts, amounts in kroner with the
// sign, dates, type texts, the KID as written), the reference file of the layout, the index
// rules, and a table of malformed files each refused whole with the record it stops at.
#include "ocrfile.h"

#include "ostrel/receivables/ocr.h"

#include "core/exception.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::receivables;
using namespace ocrtest;

namespace {

// Two assignments of three transactions each.
QList<TOppdrag> Sample()
{
    // The first assignment keeps the number the builder gives it; the second needs one of its own
    // so the two can be told apart.
    TOppdrag a, b;
    b.Nr = QStringLiteral("0000002");
    // Each transaction is type, amount in øre, KID and, where given, the date as ddmmyy. The sums
    // 125000 + 12345 + 99 = 137444 and 600 come back in the end records, and the tests below count
    // on them.
    a.Trans = {{14, 125000, QStringLiteral("50017")}, {10, 12345, QStringLiteral("50025"), QStringLiteral("311299")},
               {18, 99, QStringLiteral("47110"), QStringLiteral("000000")}};
    b.Trans = {{15, 100, QStringLiteral("1")}, {16, 200, QStringLiteral("2")}, {17, 300, QStringLiteral("3")}};
    return {a, b};
}

// Gives the message of the refusal, or an empty string if the bytes were read, which then fails
// the caller's comparison. It also checks for each refused file that a fresh reader holds no data
// afterwards.
QString Refusal(const QByteArray& bytes)
{
    TOcr ocr;
    try {
        ocr.Read(bytes);
    } catch (const Exception& e) {
        EXPECT_FALSE(ocr.DataLoaded());
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(Ocr, ReadsTheTransmissionItsAssignmentsAndTransactions)
{
    TOcr ocr;
    // Before a file is read the counts are -1, which tells "nothing read" from a transmission with
    // no assignments.
    EXPECT_EQ(ocr.OppdragCount(), -1);
    EXPECT_EQ(ocr.TransaksjonCount(), -1);
    // The list holds 18 records: 0 starts the transmission, 1 the first assignment, 2 to 7 are its
    // three transactions in pairs, 8 is its end. 9 to 16 are the second assignment in the same
    // order, and 17 ends the transmission. The indexes used in this and the later tests follow
    // from that.
    QStringList records = Records(Sample());
    // The second transaction pays back: sign "-" on the digits 12345.
    records[4].replace(31, 1, QStringLiteral("-"));
    // The payment back lowers the sum, so both end records have to be rewritten: 112754 øre for
    // the assignment and 113354 for the transmission. With the old sums the reader would refuse
    // the file.
    records[8].replace(24, 17, Num(125000 - 12345 + 99, 17));
    records.last().replace(24, 17, Num(125000 - 12345 + 99 + 600, 17));
    QStringList seen;
    // Columns 7 and 8 hold the record type, so the joined string shows the order in which the
    // records were handed out, with both end records (88) and the final 89 included.
    ocr.OnRecordStart = [&](TRecordType, const QString& line) { seen << line.mid(6, 2); };
    ocr.Read(Bytes(records));
    ASSERT_TRUE(ocr.DataLoaded());
    EXPECT_EQ(seen.join(QLatin1Char(' ')), QStringLiteral("10 20 30 31 30 31 30 31 88 20 30 31 30 31 30 31 88 89"));
    EXPECT_EQ(ocr.OppdragCount(), 2);
    EXPECT_EQ(ocr.TransaksjonCount(), 6);
    const TForsendelse& f = *ocr.Forsendelse();
    EXPECT_EQ(f.DataAvsender, QStringLiteral("00008080"));
    EXPECT_EQ(f.ForsendelsesNr, QStringLiteral("0000042"));
    EXPECT_EQ(f.DataMottaker, QStringLiteral("00012345"));
    EXPECT_EQ(f.Oppdrag[1].StartRecord.OppdragsNr, QStringLiteral("0000002"));
    EXPECT_EQ(f.Oppdrag[0].StartRecord.OppdragsKonto, QStringLiteral("98765432109"));
    // The count of an assignment includes its own start and end record: 1 + 3 * 2 + 1 = 8.
    EXPECT_EQ(f.Oppdrag[0].SluttRecord.AntallRecords, 8);

    // The rows cover the conversions: øre to kroner with the sign, a two-digit year 99 read as
    // 2099, the date 000000 as a null date, and type 18 without a text. The KID keeps its full
    // width of 25 characters, padded with spaces on the left, because the import later cuts the
    // invoice number out by position.
    const struct {
        int oppdrag, trans;
        const char* belop;
        QDate dato;
        const char* typeTekst;
        const char* zod;
    } cases[] = {
        {0, 0, "1250.00", QDate(2026, 12, 15), "Skranke giro", "                    50017"},
        {0, 1, "-123.45", QDate(2099, 12, 31), "Giro belastet konto", "                    50025"},
        {0, 2, "0.99", QDate(), "", "                    47110"},
        {1, 2, "3.00", QDate(2026, 12, 15), "Kontant", "                        3"},
    };
    for (const auto& c : cases) {
        const TTransaksjon& t = f.Oppdrag[c.oppdrag].Transaksjoner[c.trans];
        EXPECT_EQ(t.BelopPost1.Belop.ToString(2), QLatin1String(c.belop)) << c.trans;
        EXPECT_EQ(t.BelopPost1.BbsDato, c.dato) << c.trans;
        EXPECT_EQ(TransaksjonstypeTekst(t.BelopPost1.TransType), QString::fromUtf8(c.typeTekst)) << c.trans;
        EXPECT_EQ(t.BelopPost1.Zod, QLatin1String(c.zod));
        EXPECT_EQ(t.BelopPost2.BankDato, QDate(2026, 12, 14));
        EXPECT_EQ(t.BelopPost2.DebetKonto, QStringLiteral("12345678903"));
    }
    // A date that cannot be made is a message and not a refusal. Comparing the whole list also
    // shows that nothing else in the file gave rise to one.
    EXPECT_EQ(ocr.Meldinger(), QStringList{QStringLiteral("Klarar ikke å lage en dato utifra 000000")});
}

TEST(Ocr, TheSampleFileOfTheLayoutReadsAsWritten)
{
    // The reference file was written from the bank's record layout, not by this builder.
    QFile reference(QString::fromLocal8Bit(qgetenv("OSTREL_TEST_DATA")) + QStringLiteral("/ocr/ocr_giro.txt"));
    ASSERT_TRUE(reference.open(QIODevice::ReadOnly)) << "missing reference file";
    // Byte for byte equality ties the builder to the layout. The other tests feed the reader with
    // the builder's output, so a mistake made alike in both would otherwise go unseen.
    EXPECT_EQ(reference.readAll(), Bytes(Records(Sample())));

    QTemporaryDir dir;
    TOcr ocr;
    ocr.FileName = dir.filePath(QStringLiteral("finnes-ikke.txt"));
    // A file that does not exist gives false and no exception, unlike a file with faulty contents.
    // The directory is new and empty, so the name cannot exist by chance.
    EXPECT_FALSE(ocr.Execute());
    ocr.FileName = reference.fileName();
    ASSERT_TRUE(ocr.Execute());
    EXPECT_EQ(ocr.TransaksjonCount(), 6);
}

TEST(Ocr, IndexesRefuseWhatTheTransmissionDoesNotHave)
{
    TOcr ocr;
    // -1 means no selection and is accepted before anything is read. It is called outside the
    // helper, so an exception here would fail the test.
    ocr.SetOppdragIndex(-1);
    const auto refusal = [](const std::function<void()>& f) {
        try {
            f();
        } catch (const Exception& e) {
            return e.Message();
        }
        return QString();
    };
    // Nothing has been read yet, so index 0 is refused too, and the refused call leaves no
    // assignment selected for the two checks that follow.
    EXPECT_EQ(refusal([&] { ocr.SetOppdragIndex(0); }), QStringLiteral("Det finnes ingen forsendelser."));
    EXPECT_EQ(refusal([&] { ocr.Oppdrag(); }), QStringLiteral("Du må sette OppdragIndex først"));
    EXPECT_EQ(refusal([&] { ocr.SetTransaksjonIndex(0); }), QStringLiteral("Du må først velge et oppdrag. Du må sette OppdragIndex."));
    // An assignment without transactions comes first, followed by one with three, so both the
    // empty case and the upper bound can be tried on one file.
    ocr.Read(Bytes(Records({TOppdrag(), Sample()[1]})));
    EXPECT_EQ(refusal([&] { ocr.SetOppdragIndex(2); }), QStringLiteral("OppdragIndex må være mellom 0 og 1"));
    ocr.SetOppdragIndex(0);
    EXPECT_EQ(refusal([&] { ocr.SetTransaksjonIndex(0); }), QStringLiteral("Det finnes ingen transaksjoner innenfor valgt oppdrag."));
    ocr.SetOppdragIndex(1);
    // Indexes start at 0: with three transactions 2 is the last one and 3 is past the end.
    EXPECT_FALSE(refusal([&] { ocr.SetTransaksjonIndex(3); }).isEmpty());
    ocr.SetTransaksjonIndex(2);
    EXPECT_EQ(ocr.Transaksjon().BelopPost1.Belop.ToString(2), QStringLiteral("3.00"));
}

TEST(Ocr, AMalformedFileIsRefusedWholeNamingTheRecord)
{
    const QStringList good = Records(Sample());
    // Both helpers work on a copy of the good file, so a case has just the one fault it names.
    // Indexes count from 0 and the messages from 1: a change at index 2 is reported as record 3.
    const auto with = [&](int index, const QString& line) {
        QStringList r = good;
        r[index] = line;
        return Bytes(r);
    };
    const auto without = [&](int index) {
        QStringList r = good;
        r.removeAt(index);
        return Bytes(r);
    };
    const QString text = good.join(QStringLiteral("\r\n"));
    // The size is doubled because it counts 16-bit units and the array wants bytes. The array only
    // points into text, which must live as long as the cases do.
    const QByteArray utf16(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    // Index 40 is character 41, in the middle of the amount field that the message gives as
    // characters 33 to 49.
    QString amount = good[2];
    amount.replace(40, 1, QLatin1Char('x'));
    QString kid8 = good[2];
    kid8.replace(60, 1, QStringLiteral("ø"));
    // Each amount fits, their sum does not: within one assignment, and over two.
    constexpr qint64 kHuge = 90000000000000000; // øre
    TOppdrag both, first, second;
    both.Trans = {{14, kHuge, QStringLiteral("1")}, {14, kHuge, QStringLiteral("2")}};
    first.Trans = {{14, kHuge, QStringLiteral("1")}};
    second.Nr = QStringLiteral("0000002");
    second.Trans = {{14, kHuge, QStringLiteral("2")}};
    // An end record has the number of transactions at index 8, the number of records at 16 and the
    // sum at 24, and the cases replace one of them at a time. In the cut-off case a line takes 82
    // bytes with its line break, so 5 * 82 - 30 = 380 bytes leave 380 - 4 * 82 = 52 characters of
    // record 5. The UTF-8 case has one byte more than 80 in its line, yet the answer must be about
    // the characters and not the length. Sums too large are reported at the amount that tips them,
    // before the end record is reached.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* message;
    } cases[] = {
        {"short line", with(2, good[2].left(79)), "Record 3: linjen har 79 tegn, men en OCR-record har 80."},
        {"long line", with(3, good[3] + QLatin1Char('0')), "Record 4: linjen har 81 tegn"},
        {"cut off in a record", Bytes(good.mid(0, 5)).left(5 * 82 - 30), "Record 5: linjen har 52 tegn"},
        {"without its end", Bytes(good.mid(0, 17)), "Record 18: filen slutter før sluttrecorden for forsendelsen"},
        {"count of an assignment",
         with(8, good[8].left(8) + Num(2, 8) + good[8].mid(16)), "Record 9: sluttrecorden oppgir 2 transaksjoner i oppdraget, men filen har 3."},
        {"records of an assignment",
         with(8, good[8].left(16) + Num(9, 8) + good[8].mid(24)), "Record 9: sluttrecorden oppgir 9 records i oppdraget, men filen har 8."},
        {"sum of an assignment",
         with(8, good[8].left(24) + Num(1, 17) + good[8].mid(41)), "Record 9: sluttrecorden oppgir summen 0,01, men transaksjonene i oppdraget er på 1\u00A0374,44."},
        {"records of the transmission",
         with(17, good[17].left(16) + Num(17, 8) + good[17].mid(24)), "Record 18: sluttrecorden oppgir 17 records i forsendelsen, men filen har 18."},
        {"sum of the transmission",
         with(17, good[17].left(24) + Num(0, 17) + good[17].mid(41)), "Record 18: sluttrecorden oppgir summen 0,00"},
        {"amount not a number", with(2, amount), "Record 3: Beløpet (tegn 33 til 49) er ikke et tall"},
        {"amount item 2 missing", without(3), "Record 4: beløpspost 2 (record 31) mangler for forrige transaksjon."},
        {"amount item 1 outside an assignment", without(1), "Record 2: beløpspost 1 (record 30) står utenfor et oppdrag."},
        {"assignment before the transmission", without(0), "Record 1: oppdraget (record 20) står foran startrecorden"},
        {"item 2 of another transaction", with(3, good[5]), "Record 4: transaksjonsnummeret 0000002 er et annet enn i beløpspost 1 (0000001)."},
        {"records after the end", Bytes(good + QStringList{good[1]}), "Record 19: det står records etter slutten av forsendelsen"},
        {"ANSI letter", with(2, kid8), "Record 3: linjen har tegn som ikke hører hjemme i en OCR-fil"},
        {"UTF-8 text", with(2, kid8).replace("\xf8", "\xc3\xb8"), "Record 3: linjen har tegn som ikke hører hjemme i en OCR-fil"},
        {"UTF-16 text", utf16, "Record 1: linjen har tegn som ikke hører hjemme i en OCR-fil"},
        {"empty file", QByteArray(), "Record 1: filen slutter før sluttrecorden"},
        {"blank line inside", with(5, QString()), "Record 6: linjen er tom."},
        {"sum of an assignment too large", Bytes(Records({both})), "Record 5: summen av beløpene i oppdraget er for stor."},
        {"sum of the transmission too large", Bytes(Records({first, second})),
         "Record 7: summen av beløpene i forsendelsen er for stor."},
    };
    for (const auto& c : cases) {
        const QString message = Refusal(c.bytes);
        // The table gives the beginning of the message, up to the part that tells the cases apart;
        // the rest may go on.
        EXPECT_TRUE(message.startsWith(QStringLiteral("OCR-filen kan ikke leses inn. ") + QString::fromUtf8(c.message)))
            << c.name << ": " << message.toStdString();
    }
}

TEST(Ocr, RecordsOfOtherTypesArePassedOverAndCounted)
{
    // The payer's message (record 32) after the first transaction's item 2, and a record of
    // a type not in use; the end records count both.
    QStringList records = Records(Sample());
    // Index 3 is item 2 of the first transaction, so the new records land at 4 and 5, between two
    // complete transactions.
    records.insert(4, Fill(QStringLiteral("NY091432") + Num(1, 7) + QStringLiteral("Faktura 50017 fra Ola")));
    records.insert(5, Fill(QStringLiteral("NY091445") + Num(1, 7)));
    // The end of the assignment has moved from index 8 to 10 and now counts 8 + 2 records, the
    // transmission 18 + 2. The number of transactions and the sums stay as they were, since the
    // added records carry no payment.
    records[10].replace(16, 8, Num(10, 8));
    records.last().replace(16, 8, Num(20, 8));
    TOcr ocr;
    QStringList seen;
    // Records of unknown type are still reported to the handler, both as rtUnknown, so the line
    // itself is needed to tell 32 from 45.
    ocr.OnRecordEnd = [&](TRecordType type, const QString& line) {
        if (type == TRecordType::rtUnknown)
            seen << line.mid(6, 2);
    };
    ocr.Read(Bytes(records));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("32"), QStringLiteral("45")}));
    EXPECT_EQ(ocr.TransaksjonCount(), 6);
    // The transaction right after the inserted records: its two items must still be paired with
    // each other.
    const TTransaksjon& t = ocr.Forsendelse()->Oppdrag[0].Transaksjoner[1];
    EXPECT_EQ(t.BelopPost1.Belop.ToString(2), QStringLiteral("123.45"));
    EXPECT_EQ(t.BelopPost2.DebetKonto, QStringLiteral("12345678903"));
}

TEST(Ocr, AFileTooLargeIsRefusedBeforeItIsRead)
{
    QTemporaryDir dir;
    QFile big(dir.filePath(QStringLiteral("stor.txt")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte past the limit, the smallest file that must be refused. Resizing sets the length
    // without the test having to produce the contents.
    ASSERT_TRUE(big.resize(TOcr::MaxFileSize + 1));
    big.close();
    TOcr ocr;
    ocr.FileName = big.fileName();
    try {
        // A file that is too large throws, where a missing one merely returns false.
        ocr.Execute();
        ADD_FAILURE() << "read a file past the limit";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("er for stor (100 MB) til å være en OCR-fil"))) << e.what();
    }
    EXPECT_FALSE(ocr.DataLoaded());
}

TEST(Ocr, ARefusedFileLeavesTheTransmissionReadBefore)
{
    TOcr ocr;
    ocr.Read(Bytes(Records(Sample())));
    try {
        // The first five records end in the middle of the second transaction. Had the reader built
        // its result in place, the six transactions of the first file would be gone or mixed with
        // these.
        ocr.Read(Bytes(Records(Sample()).mid(0, 5)));
    } catch (const Exception&) {
    }
    EXPECT_EQ(ocr.TransaksjonCount(), 6);
}
