// Staging through the database's functions as plain users: a file and its rows in one
// transaction, never the same file twice, a failing file staging nothing, a second user's
// import refused while a batch is open, and the posting of each staged row once into
// balanced vouchers; two users importing and transferring at once.
#include "bankfixture.h"

#include "ostrel/bank/banktransfer.h"

#include "core/transaction.h"

#include <QRegularExpression>
#include <thread>

using namespace ostrel::bank;

namespace {

std::vector<TBankoppgjorLinje> RowsOf(const QByteArray& text)
{
    return ReadTestSettlement(QString(), text).Rader;
}

TEST_F(BankTest, TheSameFileIsStagedOnce)
{
    const TBankStaging staging;
    staging.NewBatch();
    EXPECT_EQ(staging.StageFile(QStringLiteral("nets1.csv"), kSettlementA, RowsOf(kSettlementA)), 3);
    // The same bytes under another name, also in a later batch.
    staging.NewBatch();
    const QString refusal = RefusalOf([&] { staging.StageFile(QStringLiteral("kopi.csv"), kSettlementA, RowsOf(kSettlementA)); });
    EXPECT_TRUE(refusal.contains(QStringLiteral("allerede importert"))) << refusal.toStdString();
    // The refusal names the file as it was first imported, not kopi.csv, so the user can find it.
    EXPECT_TRUE(refusal.contains(QStringLiteral("nets1.csv"))) << refusal.toStdString();
    // The second NewBatch cleared the three rows of the first, and the refused file added none.
    EXPECT_EQ(Staged(), 0);
    // The file's record outlives the batch; without it, the repeat could not be recognised once
    // the rows are gone.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorFil")).toInt(), 1);
    EXPECT_EQ(Value(QStringLiteral("select Bof_Sha256 || ' ' || Bof_Storrelse || ' ' || (Bof_Bruker = :R)::text "
                                   "from BankoppgjorFil"),
                    {{QStringLiteral("R"), FRole}})
                  .toString(),
              Sha256Hex(kSettlementA) + QStringLiteral(" %1 true").arg(kSettlementA.size()));
}

TEST_F(BankTest, AFileThatFailsStagesNothing)
{
    const TBankStaging staging;
    staging.NewBatch();
    // A row the table refuses (no such brand) after two good ones: the file's record and
    // its good rows go with it.
    std::vector<TBankoppgjorLinje> rows = RowsOf(kSettlementA);
    rows[2].Brand = static_cast<TBrand>(99);
    EXPECT_FALSE(RefusalOf([&] { staging.StageFile(QStringLiteral("a.csv"), kSettlementA, rows); }).isEmpty());
    EXPECT_EQ(Staged(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorFil")).toInt(), 0);
    // The file can be staged once it is sound.
    EXPECT_EQ(staging.StageFile(QStringLiteral("a.csv"), kSettlementA, RowsOf(kSettlementA)), 3);
}

TEST_F(BankTest, TheImportRunMovesFailedFilesToTheErrorFolderAndStagesOnlyTheSoundOnes)
{
    Drop(QStringLiteral("a.csv"), kSettlementA);
    Drop(QStringLiteral("feil.csv"), "TESTOPPGJOR\nT;2;1;5500123;2026-12-01;10.00;9.00;1.00\nT;2;1;x;ikke dato;1;1;0\n");
    Drop(QStringLiteral("ukjent.txt"), "noe annet\n");
    Drop(QStringLiteral("tom.txt"), "");
    const TBankStaging staging;
    TBankImport run;
    run.Nedlasting = Download();
    run.Backup = Backup();
    run.Leser = ReadTestSettlement;
    run.Staging = &staging;
    QStringList messages;
    run.Melding = [&](const QString& text, TMsgDlgType) { messages << text; };
    // A name with a path part and one the folder does not list are never read or moved.
    const TImportResultat res = run.Run({QStringLiteral("a.csv"), QStringLiteral("feil.csv"), QStringLiteral("ukjent.txt"),
                                         QStringLiteral("tom.txt"), QStringLiteral("../a.csv"), QStringLiteral("borte.csv")},
                                        true);
    EXPECT_EQ(res.Behandlet, 1);
    // Six names go in and two are skipped unseen, which leaves 4. Of these a.csv is processed and
    // feil.csv fails; ukjent.txt and tom.txt count as neither.
    EXPECT_EQ(res.Sett, 4);
    EXPECT_EQ(res.Feilet, QStringList{QStringLiteral("feil.csv")});
    ASSERT_FALSE(messages.isEmpty());
    // The message gives the reader's own reason in brackets, with lines counted from 1 and the
    // heading included: Linje 3 is the one with the bad date.
    EXPECT_EQ(messages.first(), QStringLiteral("Behandlet 1 av 4 filer.Følgende filer ble ikke behandlet, og flyttes til "
                                               "mappen %1:\r\nfeil.csv (Filen feil.csv kan ikke leses inn. Linje 3: feil i linjen)")
                                    .arg(ErrorFolder(Backup())));
    EXPECT_EQ(Staged(), 3);
    EXPECT_EQ(Entries(Download()), QStringList());
    EXPECT_EQ(Entries(ErrorFolder(Backup())), QStringList{QStringLiteral("feil.csv")});
    EXPECT_EQ(Entries(Backup()), (QStringList{QStringLiteral("a.csv"), QStringLiteral("tom.txt"), QStringLiteral("ukjent.txt")}));
    // The same file dropped again is refused and named.
    Drop(QStringLiteral("a2.csv"), kSettlementA);
    messages.clear();
    const TImportResultat again = run.Run({QStringLiteral("a2.csv")}, false);
    EXPECT_EQ(again.Behandlet, 0);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.first().contains(QStringLiteral("a2.csv (Filen er allerede importert (som a.csv"))) << messages.first().toStdString();
    EXPECT_EQ(Staged(), 3);
}

TEST_F(BankTest, MovingIntoTheFolderItselfInOtherLettersMovesNothingAndAFileThereIsOverwritten)
{
    Drop(QStringLiteral("a.csv"), "ny");
    QDir().mkpath(Backup());
    QFile old(QDir(Backup()).filePath(QStringLiteral("a.csv")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("gammel");
    old.close();
    TBankImport run;
    // The folder name is put in the other case. Where the file system ignores case this is the
    // download folder itself, and a move that first clears the target would delete the very file
    // it is to move.
    run.MoveFiles(Download(), Download().toUpper() == Download() ? Download().toLower() : Download().toUpper(),
                  {QStringLiteral("a.csv")});
    EXPECT_EQ(Entries(Download()), QStringList{QStringLiteral("a.csv")});
    run.MoveFiles(Download(), Backup(), {QStringLiteral("a.csv")});
    EXPECT_EQ(Read(QDir(Backup()).filePath(QStringLiteral("a.csv"))), QByteArray("ny"));
    EXPECT_EQ(Entries(Download()), QStringList());
}

TEST_F(BankTest, ASecondUsersImportIsRefusedNamingTheUserAndLeavesTheBatch)
{
    const TBankStaging staging;
    staging.NewBatch();
    staging.StageFile(QStringLiteral("a.csv"), kSettlementA, RowsOf(kSettlementA));
    // A role and a connection of its own are both needed, as the batch is held by the database
    // user.
    const TPlainUser other;
    const QString conn = QStringLiteral("bank_annen");
    ostrel::db::Open(conn, other.Params(FDbName));
    const TBankStaging second(conn);
    // Opening, staging and posting are each tried on their own, since any one of them going
    // through would disturb the first user's batch.
    for (const auto& attempt : std::initializer_list<std::function<void()>>{
             [&] { second.NewBatch(); },
             [&] { second.StageFile(QStringLiteral("b.csv"), kSettlementB, RowsOf(kSettlementB)); },
             [&] { TDataSet::SelectValue(conn, QStringLiteral("select dbo.LagBankKontering()")); }}) {
        const QString refusal = RefusalOf(attempt);
        EXPECT_TRUE(refusal.contains(QStringLiteral("i bruk av %1").arg(FRole), Qt::CaseInsensitive)) << refusal.toStdString();
    }
    RemoveConnection(conn);
    EXPECT_EQ(Staged(), 3);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2")).toInt(), 0);
}

// Account, amount of each voucher line, by voucher (department, date).
QMap<QString, QMap<int, QString>> Vouchers(BankTest& t)
{
    // The outer key is department and date, such as "1000 2026-12-01", the inner key the account.
    // An account is expected once per voucher, since a later line on it would take the earlier
    // one's place.
    QMap<QString, QMap<int, QString>> res;
    // All lines come back as one text, cut at "|" and then at blanks, so "1000 2026-12-01 1570
    // -1000.00" gives f[0] to f[3]. With no lines string_agg is null, the text empty and the
    // result an empty map.
    const QStringList rows =
        t.Value(QStringLiteral("select string_agg(l.Bil_Ik_Ku_ID || ' ' || to_char(h.Bih_Posteringsdato, 'YYYY-MM-DD') || ' ' "
                               "|| l.Bil_Konto || ' ' || l.Bil_Belop::numeric(12,2), '|' order by l.Bil_ID) "
                               "from Bilagslinje2 l join Bilagshode2 h on h.Bih_ID = l.Bil_Bih_ID"))
            .toString()
            .split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (const QString& r : rows) {
        const QStringList f = r.split(QLatin1Char(' '));
        res[f[0] + QLatin1Char(' ') + f[1]][f[2].toInt()] = f[3];
    }
    return res;
}

TEST_F(BankTest, PostingMakesABalancedVoucherPerDepartmentAndDateAndPostsEachRowOnce)
{
    const TBankStaging staging;
    staging.NewBatch();
    staging.StageFile(QStringLiteral("a.csv"), kSettlementA, RowsOf(kSettlementA));
    // A Visa batch of a merchant id no department has: the main department, and the Visa
    // account; a web-shop batch without the web-shop account on the interim account.
    TBankoppgjorLinje unmapped = RowsOf(kSettlementB).front();
    unmapped.BrukerstedsID = QStringLiteral("999");
    unmapped.Brand = TBrand::btCommerce;
    unmapped.LinjeType = 6;
    staging.StageFile(QStringLiteral("c.csv"), "c", {unmapped});
    // The account is emptied after staging and the vouchers below still follow it, so accounts are
    // chosen at posting time.
    Sql(QStringLiteral("update PosKontering set Pos_Kon_Commerce = null where Pos_Kon_Pos_Bf_Id is null"));
    EXPECT_EQ(MainValue(QStringLiteral("select dbo.LagBankKontering()")).toInt(), 3);
    // On department 1000's first date, gross 1000 + 300 = 1300 is credited against 21 in fees and
    // 1279 to the bank. The web shop's 500.50 stands on the Visa account 1571 instead of 1572,
    // since the web-shop account was just emptied.
    const QMap<QString, QMap<int, QString>> expected{
        {QStringLiteral("1000 2026-12-01"),
         {{1570, QStringLiteral("-1000.00")}, {2990, QStringLiteral("-300.00")}, {7770, QStringLiteral("21.00")},
          {1920, QStringLiteral("1279.00")}}},
        {QStringLiteral("1001 2026-12-01"),
         {{1571, QStringLiteral("-500.50")}, {7770, QStringLiteral("10.00")}, {1920, QStringLiteral("490.50")}}},
        {QStringLiteral("1000 2026-12-02"),
         {{1575, QStringLiteral("-200.00")}, {7770, QStringLiteral("6.00")}, {1920, QStringLiteral("194.00")}}}};
    EXPECT_EQ(Vouchers(*this), expected);
    // The sum is taken in the database over all lines, so it would also show a line the map above
    // had overwritten.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from (select Bil_Bih_ID from Bilagslinje2 group by 1 "
                                   "having sum(Bil_Belop) <> 0) s"))
                  .toInt(),
              0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2 where Bih_Status = 0")).toInt(), 3);
    // Posting again finds nothing new.
    EXPECT_EQ(MainValue(QStringLiteral("select dbo.LagBankKontering()")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorLinje where Bol_Bih_ID is null")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2")).toInt(), 3);
}

TEST_F(BankTest, TheSummaryTakesEachGroupsAccountByBrandAndLineType)
{
    // Department and line type count as much as brand: brand 2 with line type 1 gives 1570 in
    // department 1000 but 1572 in 1001, the web shop, and brand 7 gives 1575 for line type 4 but
    // 1920 for 6. An empty QVariant stands for no account.
    const struct {
        int Brand, LinjeType, Avd;
        QVariant Konto;
    } cases[] = {{0, 2, 1000, 1920}, {1, 2, 1000, 7770}, {2, 1, 1000, 1570}, {2, 1, 1001, 1572}, {3, 1, 1000, 1571},
                 {3, 1, 1001, 1572}, {4, 6, 1000, 1572}, {4, 1, 1000, 1920}, {6, 6, 1000, 2965}, {7, 4, 1000, 1575},
                 {7, 6, 1000, 1920}, {8, 4, 1000, 1576}, {9, 9, 1000, 1920}, {9, 10, 1000, 2966}, {9, 4, 1000, QVariant()},
                 {10, 4, 1000, QVariant()}, {14, 4, 1000, QVariant()}};
    // The account as text, "-" for none.
    const auto konto = [](int brand, int linjeType, int avd) {
        return MainValue(QStringLiteral("select coalesce(dbo.BankoppgjorKonto(:B, :L, :A)::text, '-')"),
                         {{QStringLiteral("B"), brand}, {QStringLiteral("L"), linjeType}, {QStringLiteral("A"), avd}})
            .toString();
    };
    for (const auto& c : cases)
        EXPECT_EQ(konto(c.Brand, c.LinjeType, c.Avd), c.Konto.isValid() ? c.Konto.toString() : QStringLiteral("-"))
            << c.Brand << "/" << c.LinjeType << "/" << c.Avd;
    // Without a web-shop account the web shop's cards go on the card accounts, its batch
    // totals on the interim account.
    Sql(QStringLiteral("update PosKontering set Pos_Kon_Commerce = null where Pos_Kon_Pos_Bf_Id is null"));
    // The same call gave 1572 in the table above.
    EXPECT_EQ(konto(2, 1, 1001), QStringLiteral("1570"));
    EXPECT_EQ(konto(4, 6, 1000), QStringLiteral("2990"));
}

TEST_F(BankTest, TheSummaryConvertsGrossAndNetFromTheLineCurrency)
{
    // 1150 for 100 units makes a factor of 11.5. The upsert gives the same rate whether or not EUR
    // is already in the table.
    Sql(QStringLiteral("insert into Valuta (Vu_ID, Vu_Kurs, Vu_Forhold) values ('EUR', 1150, 100) "
                       "on conflict (Vu_ID) do update set Vu_Kurs = 1150, Vu_Forhold = 100"));
    const TBankStaging staging;
    staging.NewBatch();
    std::vector<TBankoppgjorLinje> rows = RowsOf("TESTOPPGJOR\n"
                                                 "T;2;1;1000001;2026-12-01;100.00;98.00;2.00\n"
                                                 "T;9;10;G-1000;2026-12-01;40.00;40.00;0.00\n");
    // The currency is set after parsing, on the first row alone; the gift card row stays as read
    // and comes out unconverted.
    rows[0].Valuta = QStringLiteral("EUR");
    staging.StageFile(QStringLiteral("eur.csv"), "eur", rows);
    // 100.00 x 11.5 = 1150.00 and 98.00 x 11.5 = 1127.00, while the fee of 2.00 is left as it was.
    // The gift card row, 40.00 in, comes out with a gross of -40.00 and a net of 40.00.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Tekst || ' ' || Brutto::numeric(12,2) || ' ' || Netto::numeric(12,2) || ' ' "
                                   "|| Gebyr::numeric(12,2), '|' order by Brand) from dbo.BankoppgjorOversikt()"))
                  .toString(),
              QStringLiteral("MC 1150.00 1127.00 2.00|Nets gavekort -40.00 40.00 0.00"));
}

TEST_F(BankTest, TwoUsersImportingAndTransferringAtOnceEachPostTheirOwnRowsOnce)
{
    const QByteArray files[2] = {kSettlementA, kSettlementB};
    // One slot per user: run i touches files[i] and texts[i] alone, so these arrays need no lock.
    QStringList texts[2];
    const auto failed = RunAsTwoPlainUsers(FDbName, QStringLiteral("bank"), [&](const QString& conn, int i) {
        const TBankStaging staging(conn);
        // Refused while the other's batch is open: tried again until that one is transferred.
        for (int attempt = 0;; ++attempt) {
            try {
                // Opening the batch and staging the file commit together. A refused attempt thus
                // leaves no batch held and no file record, which would make the next try fail as
                // already imported.
                TScopedTransaction tx(conn);
                TDataSet::SelectValue(conn, QStringLiteral("select dbo.BankoppgjorNyBunt()"));
                staging.StageFile(QStringLiteral("f%1.csv").arg(i), files[i], RowsOf(files[i]));
                tx.Commit();
                break;
            } catch (const Exception& e) {
                // Being refused is expected here; any other error, or more than 20000 tries, is
                // passed on so the test ends instead of looping for ever.
                if (!e.Message().contains(QStringLiteral("i bruk av")) || attempt > 20000)
                    throw;
                std::this_thread::yield();
            }
        }
        TBankOverforing t;
        t.Connection = conn;
        // With no window there is no dialog to ask for a name, so ExportTo is filled in
        // beforehand, with one file per user.
        t.NoGUI = true;
        t.System = rsUniMicro;
        t.ExportTo = File(QStringLiteral("uni%1.txt").arg(i));
        t.BrukerId = QStringLiteral("U%1").arg(i);
        t.Melding = [&texts, i](const QString& text, TMsgDlgType) { texts[i] << text; };
        // Run reports failure by its result; it is turned into an exception so that it shows up in
        // the texts checked below.
        if (!t.Run())
            throw Exception(QStringLiteral("ingen overføring"));
    });
    for (const QString& f : failed)
        EXPECT_TRUE(f.isEmpty()) << f.toStdString();
    // Each file carries its own rows' vouchers: the gross on the card accounts, balanced.
    const QString gross[2] = {QStringLiteral("-1700.50"), QStringLiteral("-300.00")};
    for (int i = 0; i < 2; ++i) {
        const QStringList lines = QString::fromLatin1(Read(File(QStringLiteral("uni%1.txt").arg(i))))
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        TCurrency sum, cards;
        for (const QString& line : lines) {
            const QStringList f = line.split(QLatin1Char(','));
            ASSERT_GE(f.size(), 10) << line.toStdString();
            const TCurrency amount = TCurrency::Parse(f.at(8));
            sum += amount;
            // 1570 to 1575 takes in the card accounts, 1572 for the web shop among them, and
            // leaves out the bank at 1920 and the fees at 7770.
            if (f.at(3).toInt() >= 1570 && f.at(3).toInt() <= 1575)
                cards += amount;
        }
        EXPECT_EQ(sum, TCurrency()) << i;
        EXPECT_EQ(cards, TCurrency::Parse(gross[i])) << i;
        EXPECT_EQ(texts[i].size(), 1);
    }
    // Both transfers went to files, so no vouchers remain in the database, while the two file
    // records do and the batch is free again.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bilagshode2")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from BankoppgjorFil")).toInt(), 2);
    EXPECT_TRUE(Value(QStringLiteral("select Bob_Bruker is null from BankoppgjorBunt")).toBool());
}

} // namespace
