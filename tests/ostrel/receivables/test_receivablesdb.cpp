// Receivables in the database, as a plain user: an OCR file imported whole into a batch and
// refused the second time, a refused file leaving nothing, the journal posted once by two
// sessions at once, journalled batches closed to change, the ledger written only through its
// functions, and invoices entering the ledger when they are numbered.
#include "receivablesfixture.h"

#include "ostrel/receivables/ocrimport.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"

#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using namespace ostrel::receivables;
using namespace ocrtest;
using namespace receivablestest;


TEST_F(ReceivablesTest, AnOcrFileIsImportedByKidOnceAndMovedToBackup)
{
    // The KID is 25 characters wide, counted from 1. With 50017 after 20 spaces, the four
    // characters from place 21 are 5001, the invoice number; the last digit is left out.
    Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = 21, In_OCR_FaktNr_Lengde = 4"));
    Invoice(5001, 10002, "1250.00", "50017");
    // This invoice and the next have the same KID. The payment must land on 5002, the number that
    // stands inside the KID, and not on 5003.
    Invoice(5002, 10003, "500.00", "50025");
    Invoice(5003, 10002, "300.00", "50025");
    const int ib = Batch();
    QTemporaryDir dir;
    const QString file = WriteFile(dir, Bytes(Records(Payments())));

    QStringList asked;
    // The questions are collected and answered No, so the difference of the second payment stays
    // open and the import goes on.
    TOcrImport import(Main(), [&](TLinjeSporsmal, const QString& text) {
        asked << text;
        return TModalResult::mrNo;
    });
    import.Now = QDateTime(QDate(2026, 12, 20), QTime(10, 11, 12));
    TOcrImportResultat r;
    ASSERT_TRUE(import.Importer(ib, file, r));
    // The first payment covers its invoice and raises no question. The second pays 450 of 500,
    // which leaves 50.
    EXPECT_EQ(asked, QStringList{QStringLiteral("Fakturaen har fortsatt en differanse på 50,00. Skal denne avskrives ?")});
    ASSERT_EQ(r.Linjer.size(), 2);
    // The line takes the date of item 2, 14 December, while the settlement date comes from item 1,
    // 15 December. The type text is stored cut to ten characters, and the brackets make the
    // leading spaces of the KID visible in the result.
    EXPECT_EQ(Rows(QStringLiteral("select concat_ws(':', l.Il_KuFaIndex, l.Il_KuFa_Id, l.Il_Belop, l.Il_Restbelop, "
                                  "l.Il_AvskrivDifferanse, l.Il_Dato::date, o.Ilo_ForsendelseID, o.Ilo_OppdragsID, o.Ilo_TransType, "
                                  "o.Ilo_OppgjorDato::date, '[' || o.Ilo_Zod || ']', o.Ilo_BetalersKonto) "
                                  "from Innbetalinglinje l join InnbetalingLinjeOCR o on o.Ilo_Il_Id = l.Il_Id where l.Il_Ib_Id = ")
                   + QString::number(ib)),
              QStringLiteral("1:5001:1250:1250:0:2026-12-14:0000042:0000001:Skranke gi:2026-12-15:[                    50017]:12345678903 "
                             "1:5002:450:500:0:2026-12-14:0000042:0000001:Giro belas:2026-12-15:[                    50025]:12345678903"));
    // A KID that matches no order does not stop the import as long as the invoice number can be
    // read from it: 47110 gives 4711. The payment is left out and told about.
    EXPECT_TRUE(r.Meldinger.contains(QStringLiteral("Finner ikke ordren med ZOD                     47110 (fakturanr. 4711)")));
    // The totals account for the whole file: 1250 + 450 = 1700 imported and the 0.99 without an
    // order rejected.
    EXPECT_TRUE(r.Meldinger.contains(QStringLiteral("Det er importert totalt 1\u00A0700,00 og forkastet totalt 0,99")))
        << r.Meldinger.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(QFile::exists(file));
    // The backup name starts with the import's own clock, set above to 20 December 10:11:12, which
    // is why the test can know it.
    EXPECT_EQ(QDir::cleanPath(r.Backup), QDir::cleanPath(dir.filePath(QStringLiteral("Backup/20261220101112_ocr.txt"))));
    EXPECT_TRUE(QFile::exists(r.Backup));

    // The same transmission again, into another batch: refused, nothing added, the file stays.
    const int ib2 = Batch();
    const QString again = WriteFile(dir, Bytes(Records(Payments())));
    TOcrImportResultat r2;
    // The refusal rests on the number of the transmission, not on the file name or the batch: both
    // are new or free to be used again here. The message names the batch that got it first.
    EXPECT_EQ(Refusal([&] { import.Importer(ib2, again, r2); }),
              QStringLiteral("Forsendelse nr. 0000042 er allerede importert i bunt nr. %1.").arg(ib));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Innbetalinglinje where Il_Ib_Id = %1").arg(ib2)).toInt(), 0);
    EXPECT_TRUE(QFile::exists(again));
}

TEST_F(ReceivablesTest, PaymentsAlreadyInTheBatchAreNotAskedToBeWrittenOff)
{
    // 3 289,70 outstanding: 1 000,00 typed into the batch, then a file paying 1 289,70 and
    // 1 000,00 of it. Nothing remains to write off, so nothing is asked; each line shows what
    // was still outstanding when it was filled.
    Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = 21, In_OCR_FaktNr_Lengde = 4"));
    Invoice(5001, 10002, "3289.70", "50017");
    const int ib = Batch();
    // Typed by hand before the import. It is not posted yet, so the import has to look at the
    // lines of the batch as well as at the ledger.
    Line(ib, 1, 5001, "1000", "3289.70");
    ocrtest::TOppdrag a;
    // Both payments are for the same invoice in one file, so the second must also take account of
    // the first: 3289.70 - 1000 - 1289.70 = 1000 is what it meets.
    a.Trans = {{14, 128970, QStringLiteral("50017")}, {14, 100000, QStringLiteral("50017")}};
    QTemporaryDir dir;
    QStringList asked;
    TOcrImport import(Main(), [&](TLinjeSporsmal, const QString& text) {
        asked << text;
        return TModalResult::mrNo;
    });
    import.Now = QDateTime(QDate(2026, 12, 20), QTime(10, 0));
    TOcrImportResultat r;
    ASSERT_TRUE(import.Importer(ib, WriteFile(dir, Bytes(Records({a}))), r));
    EXPECT_EQ(asked, QStringList()) << asked.join(QLatin1Char('|')).toStdString();
    // Read by outstanding amount the rows tell the story: 3289.70 at the typed line, 2289.70 at
    // the first payment of the file, 1000.00 at the second. The rows do not come in the order of
    // the file.
    EXPECT_EQ(Rows(QStringLiteral("select concat_ws(':', Il_Belop::numeric(12, 2), Il_Restbelop::numeric(12, 2), "
                                  "Il_AvskrivDifferanse) from Innbetalinglinje where Il_Ib_Id = %1").arg(ib)),
              QStringLiteral("1000.00:1000.00:0 1000.00:3289.70:0 1289.70:2289.70:0"));
    // Only the file counts in the total, 1289.70 + 1000.00; the typed 1000.00 is not in it.
    EXPECT_TRUE(r.Meldinger.contains(QStringLiteral("Det er importert totalt 2\u00A0289,70 og forkastet totalt 0,00")))
        << r.Meldinger.join(QLatin1Char('|')).toStdString();

    // A payment short of what remains is asked about with the sum as the user reads it.
    const int ib2 = Batch();
    a.Trans = {{14, 100000, QStringLiteral("50017")}};
    TOcrImportResultat r2;
    // The transmission needs a new number, since 0000042 has just been imported. In this new batch
    // the payments of the first one do not count, so the difference is 3289.70 - 1000 = 2289.70.
    // The list of questions was empty until now and therefore holds just this one.
    ASSERT_TRUE(import.Importer(ib2, WriteFile(dir, Bytes(Records({a}, QStringLiteral("0000043")))), r2));
    EXPECT_EQ(asked, QStringList{QStringLiteral("Fakturaen har fortsatt en differanse på 2\u00A0289,70. Skal denne avskrives ?")});
}

TEST_F(ReceivablesTest, APaymentWithoutKidStopsTheImport)
{
    Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = 21, In_OCR_FaktNr_Lengde = 4"));
    Invoice(5001, 10002, "1250.00", "50017");
    // An order whose KID is blank is no invoice of a payment without one.
    Sql(QStringLiteral("update Ordre set Or_ZOD = '' where Or_Fakturanummer = 5001"));
    const int ib = Batch();
    ocrtest::TOppdrag a;
    // A null string as KID, which the builder writes as a blank field. Matching blank against
    // blank would tie the payment to the invoice changed above.
    a.Trans = {{14, 125000, QString()}};
    QTemporaryDir dir;
    const QString file = WriteFile(dir, Bytes(Records({a})));
    TOcrImport import(Main(), [](TLinjeSporsmal, const QString&) { return TModalResult::mrNo; });
    TOcrImportResultat r;
    // Stricter than for an unknown KID, which is merely rejected: without any KID the whole file
    // is refused. Record 3 is the first item of the first transaction, after the two start
    // records.
    EXPECT_EQ(Refusal([&] { import.Importer(ib, file, r); }),
              QStringLiteral("Record 3: betalingen på 1\u00A0250,00 har ingen KID, så fakturaen den betaler kan ikke finnes. "
                             "Ingenting er importert."));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Innbetalinglinje where Il_Ib_Id = %1").arg(ib)).toInt(), 0);
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(ReceivablesTest, ARefusedFileOrADeclinedQuestionImportsNothing)
{
    Invoice(5001, 10002, "1250.00", "50017");
    Invoice(5002, 10003, "500.00", "50025");
    Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = 21, In_OCR_FaktNr_Lengde = 4"));
    const int ib = Batch();
    QTemporaryDir dir;
    QStringList records = Records(Payments());
    // The transaction count is the one thing changed, so the file is refused by the reader, before
    // the import has written anything.
    records[8].replace(8, 8, Num(2, 8)); // the end of the assignment counts two transactions
    const QString bad = WriteFile(dir, Bytes(records));
    // Cancel is the answer to the write-off question, which the bad file never gets as far as
    // asking.
    TOcrImport import(Main(), [](TLinjeSporsmal, const QString&) { return TModalResult::mrCancel; });
    TOcrImportResultat r;
    EXPECT_TRUE(Refusal([&] { import.Importer(ib, bad, r); }).startsWith(QStringLiteral("OCR-filen kan ikke leses inn. Record 9:")));
    EXPECT_TRUE(QFile::exists(bad));
    // A write-off question cancelled on the second line: not even the first line stays.
    const QString good = WriteFile(dir, Bytes(Records(Payments())));
    // Cancelling returns false without an exception, since it is the user's choice. By then the
    // first payment has been handled, so its line must be undone as well.
    EXPECT_FALSE(import.Importer(ib, good, r));
    EXPECT_TRUE(QFile::exists(good));
    // Counts cannot be negative, so a sum of 0 means that both are 0. The transmission must not be
    // left registered either, or a later try with the same file would be refused as already
    // imported.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Innbetalinglinje where Il_Ib_Id = %1").arg(ib)).toInt()
                  + Value(QStringLiteral("select count(*) from OcrForsendelse")).toInt(),
              0);
    // Without the place of the invoice number in the KID, a KID that matches nothing stops it.
    Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = null, In_OCR_FaktNr_Lengde = null"));
    import = TOcrImport(Main(), [](TLinjeSporsmal, const QString&) { return TModalResult::mrNo; });
    // The same file gets this far again, which also shows that the cancelled try did not register
    // its transmission.
    EXPECT_EQ(Refusal([&] { import.Importer(ib, good, r); }),
              QStringLiteral("Record 7: fakturanummeret i KID «                    47110» er ikke et tall. Ingenting er importert."));
    // Into a batch that is not saved.
    Sql(QStringLiteral("update Innstillinger set In_OCR_FaktNr_Start = 21, In_OCR_FaktNr_Lengde = 4"));
    // The settings are put back first, so that the missing batch is the one reason left for a
    // refusal.
    EXPECT_EQ(Refusal([&] { import.Importer(999999, good, r); }), QStringLiteral("Du må lagre bunten før du importerer innbetalinger."));
}

TEST_F(ReceivablesTest, TwoSessionsPostTheJournalOfABatchOnce)
{
    Invoice(5001, 10002, "1000.00", "50017");
    Invoice(5002, 10003, "500.00", "50025");
    const int ib = Batch();
    Line(ib, 1, 5001, "950", "1000", 1); // written off: settles the whole invoice
    Line(ib, 1, 5002, "200", "500");
    // A payment on account names the customer, not an invoice, and has nothing outstanding to
    // compare with.
    Line(ib, 0, 10002, "75", "0");     // on the customer's account: its own item
    EXPECT_EQ(Mine(QStringLiteral("select dbo.SettInnbetalingStatus(:Ib, 1)"), {{QStringLiteral("Ib"), ib}}).toInt(), 2);

    // Both sessions send the same call for the same batch at the same time, which is the case a
    // check followed by a write would get wrong without a lock.
    const auto runs = AtOnce(QStringLiteral("select dbo.PosterInnbetalingsjournal(:Ib, :Ib, null, null, null)"),
                             {{QStringLiteral("Ib"), ib}});
    EXPECT_TRUE(runs[0].Error.isEmpty()) << runs[0].Error.toStdString();
    EXPECT_TRUE(runs[1].Error.isEmpty()) << runs[1].Error.toStdString();
    const int first = runs[0].Value.toInt(), second = runs[1].Value.toInt();
    // One call returns 1 and the other 0. The one that comes too late is no error, as the two
    // checks above require; it simply finds nothing left to post.
    EXPECT_EQ(first + second, 1);
    // Payments are negative in the ledger. 5001 gets -1000 although 950 was paid, because the
    // write-off goes along. The comparison gives t for an entry linked to itself. Its number is
    // generated and cannot be foreseen, so the case expression makes numbers from 1000000000 up
    // null, and concat_ws leaves nulls out: the row ends after t.
    EXPECT_EQ(Rows(QStringLiteral("select concat_ws(':', Re_Ku_ID, Re_Type, Re_Belop, Re_Kobling_Re_ID = Re_ID, "
                                  "case when Re_Kobling_Re_ID < 1000000000 then Re_Kobling_Re_ID end) "
                                  "from Reskontro where Re_Type = 2")),
              QStringLiteral("10002:2:-1000:f:5001 10002:2:-75:t 10003:2:-200:f:5002"));
    EXPECT_EQ(Value(QStringLiteral("select Ib_Status from Innbetaling where Ib_Id = %1").arg(ib)).toInt(), 3);

    // A journalled batch is closed: its lines, its status and the batch itself.
    const QString closed = QStringLiteral("Du kan ikke endre innbetalinger som er overført til regnskap.");
    EXPECT_EQ(Refusal([&] { Line(ib, 1, 5002, "1", "1"); }), closed);
    // These two statements go directly at the tables, past the rules in the program, so it is the
    // database itself that has to refuse them.
    EXPECT_EQ(Refusal([&] { TDataSet::Exec(Main(), QStringLiteral("update Innbetalinglinje set Il_Belop = 1 where Il_Ib_Id = %1").arg(ib)); }), closed);
    EXPECT_EQ(Refusal([&] { TDataSet::Exec(Main(), QStringLiteral("delete from Innbetaling where Ib_Id = %1").arg(ib)); }), closed);
    // The status function has a message of its own for a posted batch, so a caller can tell it
    // from a change to the lines.
    EXPECT_EQ(Refusal([&] { Mine(QStringLiteral("select dbo.SettInnbetalingStatus(:Ib, 2)"), {{QStringLiteral("Ib"), ib}}); }),
              QStringLiteral("Denne bunten er bokført, og kan ikke endres."));
}

TEST_F(ReceivablesTest, TheLedgerChangesOnlyThroughItsFunctions)
{
    Invoice(5001, 10002, "1000.00", "50017");
    Invoice(5002, 10003, "500.00", "50025");
    const int ib = Batch();
    // The wording is left open here and in the next check; what matters is that a direct update
    // fails at all.
    EXPECT_FALSE(Refusal([&] { TDataSet::Exec(Main(), QStringLiteral("update Reskontro set Re_Belop = 0")); }).isEmpty());
    EXPECT_FALSE(Refusal([&] { TDataSet::Exec(Main(), QStringLiteral("update Innbetaling set Ib_Status = 3 where Ib_Id = %1").arg(ib)); }).isEmpty());
    // A batch cannot be born journalled either: inserting it with status 3 is stopped like a
    // change to one that is closed.
    EXPECT_EQ(Refusal([&] {
                  TDataSet::Exec(Main(), QStringLiteral("insert into Innbetaling (Ib_Id, Ib_An_Id, Ib_Status) values (GetID('ib_id'), 'ADM', 3)"));
              }),
              QStringLiteral("Du kan ikke endre innbetalinger som er overført til regnskap."));

    // Both entries are invoices, and they belong to different customers, 10003 and 10002.
    EXPECT_EQ(Refusal([&] { Mine(QStringLiteral("select dbo.KobleReskontro(5002, 5001)")); }),
              QStringLiteral("Det er ikke lov å koble bilag 5002 mot bilag 5001"));
    // 30 November is one day before the date of the entry, 1 December, which the message gives
    // back as the lower bound.
    EXPECT_EQ(Refusal([&] { Mine(QStringLiteral("select dbo.EndreReskontroForfall(5001, timestamp '2026-11-30')")); }),
              QStringLiteral("Ny forfallsdato kan ikke være før bilagsdatoen 01.12.2026."));
    EXPECT_TRUE(Mine(QStringLiteral("select dbo.EndreReskontroForfall(5001, timestamp '2027-01-15 08:00')")).toBool());
    EXPECT_TRUE(Mine(QStringLiteral("select dbo.EndreReskontroEier(5001, 1001)")).toBool());
    // The new due date and owner must be the same in the ledger and on the order, so both are read
    // in one row. The time 08:00 given above has become 23:59:59: the due date is stored as the
    // end of its day.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', r.Re_Forfallsdato, r.Re_Eier_Ik_Ku_ID, o.Or_Forfallsdato, o.Or_Eier_Ik_Ku_ID) "
                                   "from Reskontro r join Ordre o on o.Or_Fakturanummer = r.Re_ID where r.Re_ID = 5001"))
                  .toString(),
              QStringLiteral("2027-01-15 23:59:59:1001:2027-01-15 23:59:59:1001"));
}

TEST_F(ReceivablesTest, AnInvoiceEntersTheLedgerWhenItIsNumbered)
{
    // The order starts without an invoice number, so at this point it has no place in the ledger.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Status, Or_MvaSats, Or_Forfallsdato) "
                       "values (990001, 10002, 1000, 4, 25, timestamp '2027-01-10 23:59:59')"));
    // The first line is 2 * 100 less 10 percent = 180, and 225 with 25 percent VAT. The second has
    // VAT switched off and a price with three decimals, 33.333. Together they make 258.333, posted
    // as 258.33.
    Sql(QStringLiteral("insert into Ordrelinje (Ol_ID, Ol_Or_ID, Ol_Bestilt, Ol_Levert, Ol_Pris, Ol_Rabatt, Ol_MvaBeregnes) "
                       "values (990001, 990001, 2, 2, 100, 10, 1), (990002, 990001, 1, 1, 33.333, 0, 0)"));
    // Nothing but this update is sent: setting the number must by itself bring the invoice into
    // the ledger.
    Sql(QStringLiteral("update Ordre set Or_Status = 12, Or_Fakturanummer = 7001, Or_Fakturadato = timestamp '2026-12-10' "
                       "where Or_ID = 990001"));
    // The invoice number becomes the number of the entry, which is linked to itself and has a
    // positive amount, opposite to a payment. Customer, due date and owner are taken from the
    // order.
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Re_Ku_ID, Re_Type, Re_Belop, Re_Kobling_Re_ID, Re_Forfallsdato, Re_Eier_Ik_Ku_ID) "
                                   "from Reskontro where Re_ID = 7001"))
                  .toString(),
              QStringLiteral("10002:0:258.33:7001:2027-01-10 23:59:59:1000"));
}
