// The web-shop window's document transfer as a plain user, carried out by the REST service's
// worker: each active shop gets the document and its link in its own database (a MariaDB server
// of the test's own) and the file in its FTP folder (a loopback FTP server), and the user is
// told how it went.
#include "ostrel/webshop/tfrmcommerce.h"

#include "../../fakes/fakeftpserver.h"
#include "../../fakes/fakemariadb.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testutil.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/transaction.h"
#include "core/ui/outboundjobwait.h"
#include "webshoprules/webshoprules.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTcpServer>
#include <QTemporaryDir>
#include <memory>

using namespace ostrel::webshop;

namespace {

TEST(WebShopRules, ServerAddressesAndDocumentPaths)
{
    const struct {
        const char* server;
        const char* host;
        int port;
    } servers[] = {
        {"butikk.example.no", "butikk.example.no", 3306},
        {" 10.0.0.5:3307 ", "10.0.0.5", 3307},
        {"butikk:0", "butikk:0", 3306},    // not a port
        {"butikk:abc", "butikk:abc", 3306}, // not a port
        {"::1", "::1", 3306},               // an IPv6 address, not a port
    };
    for (const auto& c : servers) {
        const TServerAddress a = ServerAddress(QString::fromLatin1(c.server), 3306);
        EXPECT_EQ(a.Host, QString::fromLatin1(c.host)) << c.server;
        EXPECT_EQ(a.Port, c.port) << c.server;
    }
    // The expected list holds the folders and then the file name, so "manualer/2026/a b.pdf"
    // stands for two folders and a file. Backslashes separate like slashes. Steps upwards,
    // absolute paths, drive letters, empty parts and an empty path have an empty list, which marks
    // a path that must be refused.
    const struct {
        const char* path;
        QStringList folders; // with the file name last; empty: refused
    } paths[] = {
        {"a.pdf", {"a.pdf"}},
        {"manualer/2026/a b.pdf", {"manualer", "2026", "a b.pdf"}},
        {"manualer\\a.pdf", {"manualer", "a.pdf"}},
        {"../a.pdf", {}},
        {"manualer/../../a.pdf", {}},
        {"/etc/passwd", {}},
        {"C:\\a.pdf", {}},
        {"manualer//a.pdf", {}},
        {"", {}},
    };
    for (const auto& c : paths) {
        // A refusal is an Exception and not an empty result, so these rows are checked apart and
        // never reach the comparison below.
        if (c.folders.isEmpty()) {
            EXPECT_THROW(DocumentPath(QString::fromUtf8(c.path)), Exception) << c.path;
            continue;
        }
        const TDocumentPath p = DocumentPath(QString::fromUtf8(c.path));
        // Folders and FileName are joined again so that one comparison covers both the split and
        // its order.
        EXPECT_EQ(p.Folders + QStringList{p.FileName}, c.folders) << c.path;
    }
}

// The two servers are started once for the suite and shared by its tests, while the document
// folder, the progress bar and the file's bytes belong to one test. What a test leaves on the
// shared servers is therefore cleared in BeforeConnect, before the next one looks.
class CommerceTest : public TPlainUserWindowTest {
protected:
    static void SetUpTestSuite()
    {
        TPlainUserWindowTest::SetUpTestSuite();
        // The user names and passwords of both servers must match the rows BeforeConnect inserts
        // for shop 9901, or the worker's logins would be refused.
        Shop = new TFakeMariaDb(QStringLiteral("butikk"), QStringLiteral("nett"), QStringLiteral("hemmelig-db"));
        // The link tables are keyed by article or product together with the category. A second
        // plain insert of the same link would break that key, so sending a document again works
        // only if the old row is replaced.
        Shop->Sql(QStringLiteral(
            "create table ACDOCUMENT (D_Id int primary key, D_Path varchar(255));"
            "create table ACDOCUMENTITEM (DI_ACPI_iD varchar(50), DI_D_Id int, DI_DC_Id int, primary key (DI_ACPI_iD, DI_DC_Id));"
            "create table ACDOCUMENTPRODUCT (DP_ACP_ID varchar(50), DP_D_Id int, DP_DC_Id int, primary key (DP_ACP_ID, DP_DC_Id));"));
        Ftp = new TFakeFtpServer(QStringLiteral("ftpnett"), QStringLiteral("hemmelig-ftp"));
    }
    // Runs in the reverse order of the set-up: the servers go first, the base class's suite last.
    static void TearDownTestSuite()
    {
        delete Ftp;
        delete Shop;
        TPlainUserWindowTest::TearDownTestSuite();
    }
    // Lays out the shops, categories and documents the tests rely on. Documents 71 to 76 share one
    // path; 72 lies in category 9802, 76 in 9803, which is not marked for the internet, and the
    // others in 9801. Article WV1 belongs to product WP1, which the product link needs.
    void BeforeConnect() override
    {
        // The tests pass paths relative to this root, so it has to be the folder where the file is
        // written further down.
        Sql(QStringLiteral("update Innstillinger set In_DokumentSti = :Rot"), {{QStringLiteral("Rot"), Docs.path()}});
        // Two departments with shops: 9901 active, 9902 not (its servers do not exist).
        Sql(QStringLiteral(R"(
            insert into Kunde (Ku_ID, Ku_Navn) values (9901, 'Nettbutikk Nord'), (9902, 'Nettbutikk Sør');
            insert into Internkunde (Ik_Ku_ID, Ik_Butikknavn) values (9901, 'Nord'), (9902, 'Sør');
            insert into InternetInnstillinger (Ii_Ik_Ku_ID, Ii_Aktiv, Ii_Http_Server, Ii_Database, Ii_Http_UserName,
                Ii_Ftp_Server, Ii_Ftp_UserName, Ii_Ftp_PassiveMode, Ii_FtpRootDir)
              values (9901, 1, :Db, 'butikk', 'nett', :Ftp, 'ftpnett', 1, 'dokumenter'),
                     (9902, 0, '127.0.0.1:1', 'butikk', 'nett', '127.0.0.1:1', 'ftpnett', 1, 'dokumenter');
            insert into InternetInnstillingerHemmelig (Iih_Ik_Ku_ID, Ii_Http_Password, Ii_Ftp_Password)
              values (9901, 'hemmelig-db', 'hemmelig-ftp'), (9902, 'x', 'x');
            insert into DokumentKategori (DK_Id, DK_Navn, DK_TilInternett) values (9801, 'Bruksanvisning', 1),
                (9802, 'Datablad', 1), (9803, 'Internt', 0);
            insert into Dokument (D_Id, D_Sti, D_Dk_ID)
              select d, 'manualer/2026/bruk og stell.pdf', case d when 72 then 9802 when 76 then 9803 else 9801 end
                from generate_series(71, 76) d;
            insert into Produkt (P_Id, P_Navn) values ('WP1', 'Regnjakke');
            insert into Vare (Va_ID, Va_Navn, Va_P_ID) values ('WV1', 'Regnjakke M', 'WP1');)"),
            {{QStringLiteral("Db"), Shop->Server()}, {QStringLiteral("Ftp"), Ftp->Server()}});
        // The FTP server outlives the test. Without this, a file uploaded by an earlier test would
        // satisfy or spoil the checks for whether the file exists. The shop's root folder itself
        // is made again, empty.
        QDir(Ftp->Root() + QStringLiteral("/dokumenter")).removeRecursively();
        QDir().mkpath(Ftp->Root() + QStringLiteral("/dokumenter"));
        QDir(Docs.path()).mkpath(QStringLiteral("manualer/2026"));
        // Kept in the fixture because the tests compare the uploaded file with it byte for byte,
        // and the hand-made jobs carry it as their attachment.
        Content = QByteArray(200000, 'd');
        WriteFile(Docs.filePath(QStringLiteral("manualer/2026/bruk og stell.pdf")), Content);
        Shop->Sql(QStringLiteral("delete from ACDOCUMENT; delete from ACDOCUMENTITEM; delete from ACDOCUMENTPRODUCT;"));
    }
    // Makes the window and ties it to the fixture's progress bar. The caller owns the window: held
    // in a variable it can be asked for its status label afterwards, while a bare
    // Commerce()->FtpDocument(...) destroys it at the end of the statement.
    std::unique_ptr<TfrmCommerce> Commerce()
    {
        std::unique_ptr<TfrmCommerce> c(CreateForm<TfrmCommerce>());
        c->LinkProgressBar(&Bar);
        return c;
    }
    // The texts of the message boxes in the order they were shown. They pile up through a test, so
    // a test that makes a second transfer clears Shown first.
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& box : (*Boxes)->Shown)
            texts << box.text;
        return texts;
    }
    // Valid only between SetUpTestSuite and TearDownTestSuite, which create and delete what they
    // point to.
    static inline TFakeMariaDb* Shop = nullptr;
    static inline TFakeFtpServer* Ftp = nullptr;
    QTemporaryDir Docs;
    QByteArray Content;
    QProgressBar Bar;
};

TEST_F(CommerceTest, TheDocumentGoesToEveryActiveShopWithItsLinkToTheArticle)
{
    // Stands in for the REST service's worker and has to exist before the transfer starts and
    // until it has ended.
    TInProcessOutbound outbound(FParams);
    const QString path = QStringLiteral("manualer/2026/bruk og stell.pdf");
    auto commerce = Commerce();
    // The last argument chooses the link: 1 ties the document to the article itself, 2 to the
    // article's product.
    ASSERT_TRUE(commerce->FtpDocument(71, 9801, path, QStringLiteral("WV1"), 1)) << BoxTexts().join('\n').toStdString();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Filen overført til internett")}) << "one shop is active";
    EXPECT_EQ(commerce->lblStatus->text(), QStringLiteral("Filen overført til internett"));
    // Sql returns each row as its values separated by tabs and ended by a newline, so comparing
    // the whole text also proves that there is just one row.
    EXPECT_EQ(Shop->Sql(QStringLiteral("select D_Id, D_Path from ACDOCUMENT")), QStringLiteral("71\t%1\n").arg(path));
    EXPECT_EQ(Shop->Sql(QStringLiteral("select * from ACDOCUMENTITEM")), QStringLiteral("WV1\t71\t9801\n"));
    EXPECT_EQ(ReadFile(Ftp->Root() + QStringLiteral("/dokumenter/") + path), Content) << "the folders are made on the way";
    EXPECT_EQ(Bar.value(), Bar.maximum());
    // Both passwords begin with this word, so one search shows that neither appears in the
    // server's command log.
    EXPECT_FALSE(Ftp->CommandLog().contains("hemmelig"));

    // Sent again: the shop's rows are replaced, not doubled.
    (*Boxes)->Shown.clear();
    ASSERT_TRUE(commerce->FtpDocument(71, 9801, path, QStringLiteral("WV1"), 1));
    EXPECT_EQ(Shop->Sql(QStringLiteral("select count(*) from ACDOCUMENT")), QStringLiteral("1\n"));
}

TEST_F(CommerceTest, AProductsDocumentIsLinkedToTheProduct)
{
    TInProcessOutbound outbound(FParams);
    // This shop's FTP server takes active mode: the server connects back for the file.
    Sql(QStringLiteral("update InternetInnstillinger set Ii_Ftp_PassiveMode = 0 where Ii_Ik_Ku_ID = 9901"));
    // Active mode can be asked for with either command, EPRT or the older PORT, so both are
    // counted.
    const auto activeTransfers = [] { return Ftp->CommandLog().count("EPRT ") + Ftp->CommandLog().count("PORT "); };
    // The log runs on from earlier tests of the suite, so only the growth during this transfer
    // says anything.
    const qsizetype before = activeTransfers();
    // The article's number is handed over here too; with mode 2 the product WP1 has to be found
    // from WV1.
    ASSERT_TRUE(Commerce()->FtpDocument(72, 9802, QStringLiteral("manualer/2026/bruk og stell.pdf"), QStringLiteral("WV1"), 2));
    EXPECT_GT(activeTransfers(), before);
    EXPECT_EQ(ReadFile(Ftp->Root() + QStringLiteral("/dokumenter/manualer/2026/bruk og stell.pdf")), Content);
    EXPECT_EQ(Shop->Sql(QStringLiteral("select * from ACDOCUMENTPRODUCT")), QStringLiteral("WP1\t72\t9802\n"))
        << "the product's number, not the article's";
    // A product link takes the place of the article link and does not come in addition to it.
    EXPECT_TRUE(Shop->Sql(QStringLiteral("select * from ACDOCUMENTITEM")).isEmpty());
}

TEST_F(CommerceTest, AShopThatCannotBeReachedIsReportedAndStopsTheTransfer)
{
    TInProcessOutbound outbound(FParams);
    // The shop that fails comes first; the working one after it is not tried.
    QTcpServer closed;
    // Listening lets the system pick a free port. Once closed again nothing answers there, so the
    // connection is refused at once instead of running into a time limit.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    // Read before the close, since a server that no longer listens reports port 0.
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    // Turns the two shops round: 9902 becomes active with the working servers and their real
    // passwords, and 9901 gets the dead database address. Its FTP server still works, so a missing
    // file cannot be blamed on that.
    Sql(QStringLiteral("update InternetInnstillinger set Ii_Aktiv = 1, Ii_Http_Server = :Db, Ii_Ftp_Server = :Ftp where Ii_Ik_Ku_ID = 9902;"
                       "update InternetInnstillingerHemmelig set Ii_Http_Password = 'hemmelig-db', Ii_Ftp_Password = 'hemmelig-ftp'"
                       "  where Iih_Ik_Ku_ID = 9902;"
                       "update InternetInnstillinger set Ii_Http_Server = :S where Ii_Ik_Ku_ID = 9901"),
        {{QStringLiteral("S"), nowhere}, {QStringLiteral("Db"), Shop->Server()}, {QStringLiteral("Ftp"), Ftp->Server()}});
    auto commerce = Commerce();
    EXPECT_FALSE(commerce->FtpDocument(73, 9801, QStringLiteral("manualer/2026/bruk og stell.pdf"), QStringLiteral("WV1"), 1));
    // One box means that the second shop reported nothing, neither success nor failure. It is an
    // ASSERT because the next checks index the list.
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_EQ((*Boxes)->Shown[0].type, TMsgDlgType::mtError);
    // The driver's own reason (English) stays in the service's log.
    EXPECT_EQ((*Boxes)->Shown[0].text, QStringLiteral("MySql Problem\nKunne ikke koble til databasen butikk på server %1").arg(nowhere));
    // The label carries only the first line of the message, the box both.
    EXPECT_EQ(commerce->lblStatus->text(), QStringLiteral("MySql Problem"));
    // Shop 9902 points to this same database, so the empty table shows that it was not tried
    // either.
    EXPECT_TRUE(Shop->Sql(QStringLiteral("select * from ACDOCUMENT")).isEmpty());
    // Both shops have the same FTP root here, so this one check covers them both: no file goes out
    // when the database step fails.
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/dokumenter/manualer")));
}

TEST_F(CommerceTest, AFailedUploadIsReportedAndTheNextShopStillGetsTheFile)
{
    TInProcessOutbound outbound(FParams);
    // Shop 9901 refuses the FTP login; shop 9902 (after it) works.
    Sql(QStringLiteral("update InternetInnstillingerHemmelig set Ii_Ftp_Password = 'galt-passord-42' where Iih_Ik_Ku_ID = 9901;"
                       "update InternetInnstillinger set Ii_Aktiv = 1, Ii_Http_Server = :Db, Ii_Ftp_Server = :Ftp,"
                       "  Ii_FtpRootDir = 'andre' where Ii_Ik_Ku_ID = 9902;"
                       "update InternetInnstillingerHemmelig set Ii_Http_Password = 'hemmelig-db', Ii_Ftp_Password = 'hemmelig-ftp'"
                       "  where Iih_Ik_Ku_ID = 9902"),
        {{QStringLiteral("Db"), Shop->Server()}, {QStringLiteral("Ftp"), Ftp->Server()}});
    // A root of its own for shop 9902 tells the two shops' files apart on the one FTP server.
    QDir().mkpath(Ftp->Root() + QStringLiteral("/andre"));
    const QString path = QStringLiteral("manualer/2026/bruk og stell.pdf");
    auto commerce = Commerce();
    EXPECT_FALSE(commerce->FtpDocument(74, 9801, path, QStringLiteral("WV1"), 1)) << "not every shop got it";
    // Unlike a database that cannot be reached, a failed upload does not end the round: first
    // comes the error of 9901, then the success of 9902, and the result is still false.
    ASSERT_EQ((*Boxes)->Shown.size(), 2);
    EXPECT_EQ((*Boxes)->Shown[0].type, TMsgDlgType::mtError);
    // Only the heading is fixed; the reason after the line break may vary.
    EXPECT_TRUE((*Boxes)->Shown[0].text.startsWith(QStringLiteral("Problem med overføring av fil\n")));
    EXPECT_FALSE((*Boxes)->Shown[0].text.contains(QStringLiteral("galt-passord"))) << "no password in the message";
    EXPECT_EQ((*Boxes)->Shown[1].text, QStringLiteral("Filen overført til internett"));
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/dokumenter/") + path));
    EXPECT_EQ(ReadFile(Ftp->Root() + QStringLiteral("/andre/") + path), Content);
}

TEST_F(CommerceTest, NothingIsSentForAPathOutsideTheFolderOrWithoutAnActiveShop)
{
    // This test makes no TInProcessOutbound, so both refusals have to come without a worker
    // carrying out a job.
    EXPECT_FALSE(Commerce()->FtpDocument(75, 9801, QStringLiteral("../utenfor.pdf"), QStringLiteral("WV1"), 1));
    EXPECT_TRUE(Shop->Sql(QStringLiteral("select * from ACDOCUMENT")).isEmpty());
    // Without a where clause, so that no shop at all is left active.
    Sql(QStringLiteral("update InternetInnstillinger set Ii_Aktiv = 0"));
    (*Boxes)->Shown.clear();
    EXPECT_FALSE(Commerce()->FtpDocument(75, 9801, QStringLiteral("manualer/2026/bruk og stell.pdf"), QStringLiteral("WV1"), 1));
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Ingen nettbutikk er aktiv, så dokumentet ble ikke sendt.")});
}

// A job that asks for what the window would not send, queued by hand: the service refuses it
// with a Norwegian reason and nothing reaches a shop.
TEST_F(CommerceTest, TheServiceRefusesADocumentTheWindowWouldNotSend)
{
    TInProcessOutbound outbound(FParams);
    const QString path = QStringLiteral("manualer/2026/bruk og stell.pdf");
    // Each row breaks one rule. The first path climbs out of the folder. Document 76 lies in
    // category 9803 although the request names 9801, so the document's own category must decide.
    // In the last, WP1 is a product's number given as an article, and no product can be found from
    // it.
    const struct {
        int document;
        const char* path;
        const char* article;
        int mode;
        const char* error;
    } cases[] = {
        {75, "../../utenfor.pdf", "WV1", 1, "Dokumentets sti kan ikke sendes til internett: ../../utenfor.pdf"},
        {76, "manualer/2026/bruk og stell.pdf", "WV1", 1, "Dokument 76 ligger ikke i en kategori som sendes til internett"},
        {75, "manualer/2026/bruk og stell.pdf", "WP1", 2, "Varen WP1 hører ikke til noe produkt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // Running the job directly goes past the checks FtpDocument makes, so the refusal has to
        // come from the service.
        const TOutboundOutcome outcome = RunOutboundJob(
            nullptr,
            TOutboundJob{.Kind = QStringLiteral("Nettbutikk"),
                         .Request = {{QStringLiteral("D_Id"), c.document},
                                     {QStringLiteral("Dk_Id"), 9801},
                                     {QStringLiteral("Sti"), QString::fromUtf8(c.path)},
                                     {QStringLiteral("Va_ID"), QString::fromLatin1(c.article)},
                                     {QStringLiteral("Modus"), c.mode}},
                         .Files = {{QStringLiteral("bruk og stell.pdf"), Content}}},
            QStringLiteral("Sender dokumentet til nettbutikkene"), true);
        EXPECT_FALSE(outcome.Succeeded);
        EXPECT_EQ(outcome.Error, QString::fromUtf8(c.error));
    }
    EXPECT_TRUE(Shop->Sql(QStringLiteral("select * from ACDOCUMENT")).isEmpty());
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/dokumenter/manualer")));
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/utenfor.pdf")));
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/dokumenter/") + path));
}

// The shops' passwords are read by the REST service alone: a plain user reaches them by no
// SELECT and no function, and a transfer hands none out.
TEST_F(CommerceTest, ThePlainUserReachesNoPasswordOfTheShops)
{
    const QString conn = ostrel::db::kMainConnection;
    // Covers direct reads of the tables as well as calls to the functions, with and without a
    // guessed first argument.
    const char* const refused[] = {
        "select Ii_Http_Password from InternetInnstillingerHemmelig",
        "select * from dbo.InternetButikkPassord(9901)",
        "select * from dbo.InternetButikkPassord('gjettet', 9901)",
        "select dbo.InternetButikkSending(71)",
        "select dbo.HemmelighetBillett('Nettbutikk', 71)",
        "select count(*) from HemmelighetUtlevering",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        // PostgreSQL refuses everything in a transaction after its first error. One transaction
        // for each statement makes sure that it fails for its own reason and not because of the
        // one before.
        TScopedTransaction t(conn);
        EXPECT_THROW(TDataSet::SelectValue(conn, QString::fromLatin1(sql)), Exception);
    }
    TInProcessOutbound outbound(FParams);
    // The transfer has to succeed, or the count of 0 below would prove nothing.
    ASSERT_TRUE(Commerce()->FtpDocument(71, 9801, QStringLiteral("manualer/2026/bruk og stell.pdf"), QStringLiteral("WV1"), 1))
        << BoxTexts().join('\n').toStdString();
    // The plain user was refused this same count above, so it is read through the fixture's Value
    // and not over their connection.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from HemmelighetUtlevering")).toInt(), 0) << "no password was handed out";
}

} // namespace
