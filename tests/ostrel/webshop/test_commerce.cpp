// The web-shop window's document transfer as a plain user: each active shop gets the document
// and its link in its own database (a MariaDB server of the test's own) and the file in its FTP
// folder (a loopback FTP server), and the user is told how it went.
#include "ostrel/webshop/tfrmcommerce.h"
#include "ostrel/webshop/tfrmcommercerules.h"

#include "../../fakes/fakeftpserver.h"
#include "../../fakes/fakemariadb.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testutil.h"

#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/exception.h"
#include "core/transaction.h"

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
        if (c.folders.isEmpty()) {
            EXPECT_THROW(DocumentPath(QString::fromUtf8(c.path)), Exception) << c.path;
            continue;
        }
        const TDocumentPath p = DocumentPath(QString::fromUtf8(c.path));
        EXPECT_EQ(p.Folders + QStringList{p.FileName}, c.folders) << c.path;
    }
}

class CommerceTest : public TPlainUserWindowTest {
protected:
    static void SetUpTestSuite()
    {
        TPlainUserWindowTest::SetUpTestSuite();
        Shop = new TFakeMariaDb(QStringLiteral("butikk"), QStringLiteral("nett"), QStringLiteral("hemmelig-db"));
        Shop->Sql(QStringLiteral(
            "create table ACDOCUMENT (D_Id int primary key, D_Path varchar(255));"
            "create table ACDOCUMENTITEM (DI_ACPI_iD varchar(50), DI_D_Id int, DI_DC_Id int, primary key (DI_ACPI_iD, DI_DC_Id));"
            "create table ACDOCUMENTPRODUCT (DP_ACP_ID varchar(50), DP_D_Id int, DP_DC_Id int, primary key (DP_ACP_ID, DP_DC_Id));"));
        Ftp = new TFakeFtpServer(QStringLiteral("ftpnett"), QStringLiteral("hemmelig-ftp"));
    }
    static void TearDownTestSuite()
    {
        delete Ftp;
        delete Shop;
        TPlainUserWindowTest::TearDownTestSuite();
    }
    void BeforeConnect() override
    {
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
        QDir(Ftp->Root() + QStringLiteral("/dokumenter")).removeRecursively();
        QDir().mkpath(Ftp->Root() + QStringLiteral("/dokumenter"));
        QDir(Docs.path()).mkpath(QStringLiteral("manualer/2026"));
        Content = QByteArray(200000, 'd');
        WriteFile(Docs.filePath(QStringLiteral("manualer/2026/bruk og stell.pdf")), Content);
        Shop->Sql(QStringLiteral("delete from ACDOCUMENT; delete from ACDOCUMENTITEM; delete from ACDOCUMENTPRODUCT;"));
    }
    std::unique_ptr<TfrmCommerce> Commerce()
    {
        std::unique_ptr<TfrmCommerce> c(CreateForm<TfrmCommerce>());
        c->LinkProgressBar(&Bar);
        return c;
    }
    QStringList BoxTexts() const
    {
        QStringList texts;
        for (const auto& box : (*Boxes)->Shown)
            texts << box.text;
        return texts;
    }
    static inline TFakeMariaDb* Shop = nullptr;
    static inline TFakeFtpServer* Ftp = nullptr;
    QTemporaryDir Docs;
    QByteArray Content;
    QProgressBar Bar;
};

TEST_F(CommerceTest, TheDocumentGoesToEveryActiveShopWithItsLinkToTheArticle)
{
    const QString path = QStringLiteral("manualer/2026/bruk og stell.pdf");
    auto commerce = Commerce();
    ASSERT_TRUE(commerce->FtpDocument(71, 9801, path, QStringLiteral("WV1"), 1)) << BoxTexts().join('\n').toStdString();
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Filen overført til internett")}) << "one shop is active";
    EXPECT_EQ(commerce->lblStatus->text(), QStringLiteral("Filen overført til internett"));
    EXPECT_EQ(Shop->Sql(QStringLiteral("select D_Id, D_Path from ACDOCUMENT")), QStringLiteral("71\t%1\n").arg(path));
    EXPECT_EQ(Shop->Sql(QStringLiteral("select * from ACDOCUMENTITEM")), QStringLiteral("WV1\t71\t9801\n"));
    EXPECT_EQ(ReadFile(Ftp->Root() + QStringLiteral("/dokumenter/") + path), Content) << "the folders are made on the way";
    EXPECT_EQ(Bar.value(), Bar.maximum());
    EXPECT_FALSE(Ftp->CommandLog().contains("hemmelig"));

    // Sent again: the shop's rows are replaced, not doubled.
    (*Boxes)->Shown.clear();
    ASSERT_TRUE(commerce->FtpDocument(71, 9801, path, QStringLiteral("WV1"), 1));
    EXPECT_EQ(Shop->Sql(QStringLiteral("select count(*) from ACDOCUMENT")), QStringLiteral("1\n"));
}

TEST_F(CommerceTest, AProductsDocumentIsLinkedToTheProduct)
{
    // This shop's FTP server takes active mode: the server connects back for the file.
    Sql(QStringLiteral("update InternetInnstillinger set Ii_Ftp_PassiveMode = 0 where Ii_Ik_Ku_ID = 9901"));
    const auto activeTransfers = [] { return Ftp->CommandLog().count("EPRT ") + Ftp->CommandLog().count("PORT "); };
    const qsizetype before = activeTransfers();
    ASSERT_TRUE(Commerce()->FtpDocument(72, 9802, QStringLiteral("manualer/2026/bruk og stell.pdf"), QStringLiteral("WV1"), 2));
    EXPECT_GT(activeTransfers(), before);
    EXPECT_EQ(ReadFile(Ftp->Root() + QStringLiteral("/dokumenter/manualer/2026/bruk og stell.pdf")), Content);
    EXPECT_EQ(Shop->Sql(QStringLiteral("select * from ACDOCUMENTPRODUCT")), QStringLiteral("WP1\t72\t9802\n"))
        << "the product's number, not the article's";
    EXPECT_TRUE(Shop->Sql(QStringLiteral("select * from ACDOCUMENTITEM")).isEmpty());
}

TEST_F(CommerceTest, AShopThatCannotBeReachedIsReportedAndStopsTheTransfer)
{
    // The shop that fails comes first; the working one after it is not tried.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString nowhere = QStringLiteral("127.0.0.1:%1").arg(closed.serverPort());
    closed.close();
    Sql(QStringLiteral("update InternetInnstillinger set Ii_Aktiv = 1, Ii_Http_Server = :Db, Ii_Ftp_Server = :Ftp where Ii_Ik_Ku_ID = 9902;"
                       "update InternetInnstillingerHemmelig set Ii_Http_Password = 'hemmelig-db', Ii_Ftp_Password = 'hemmelig-ftp'"
                       "  where Iih_Ik_Ku_ID = 9902;"
                       "update InternetInnstillinger set Ii_Http_Server = :S where Ii_Ik_Ku_ID = 9901"),
        {{QStringLiteral("S"), nowhere}, {QStringLiteral("Db"), Shop->Server()}, {QStringLiteral("Ftp"), Ftp->Server()}});
    auto commerce = Commerce();
    EXPECT_FALSE(commerce->FtpDocument(73, 9801, QStringLiteral("manualer/2026/bruk og stell.pdf"), QStringLiteral("WV1"), 1));
    ASSERT_EQ((*Boxes)->Shown.size(), 1);
    EXPECT_EQ((*Boxes)->Shown[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE((*Boxes)->Shown[0].text.startsWith(
        QStringLiteral("MySql Problem\nKunne ikke koble til databasen butikk på server %1").arg(nowhere)))
        << (*Boxes)->Shown[0].text.toStdString();
    EXPECT_EQ(commerce->lblStatus->text(), QStringLiteral("MySql Problem"));
    EXPECT_TRUE(Shop->Sql(QStringLiteral("select * from ACDOCUMENT")).isEmpty());
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/dokumenter/manualer")));
}

TEST_F(CommerceTest, AFailedUploadIsReportedAndTheNextShopStillGetsTheFile)
{
    // Shop 9901 refuses the FTP login; shop 9902 (after it) works.
    Sql(QStringLiteral("update InternetInnstillingerHemmelig set Ii_Ftp_Password = 'galt-passord-42' where Iih_Ik_Ku_ID = 9901;"
                       "update InternetInnstillinger set Ii_Aktiv = 1, Ii_Http_Server = :Db, Ii_Ftp_Server = :Ftp,"
                       "  Ii_FtpRootDir = 'andre' where Ii_Ik_Ku_ID = 9902;"
                       "update InternetInnstillingerHemmelig set Ii_Http_Password = 'hemmelig-db', Ii_Ftp_Password = 'hemmelig-ftp'"
                       "  where Iih_Ik_Ku_ID = 9902"),
        {{QStringLiteral("Db"), Shop->Server()}, {QStringLiteral("Ftp"), Ftp->Server()}});
    QDir().mkpath(Ftp->Root() + QStringLiteral("/andre"));
    const QString path = QStringLiteral("manualer/2026/bruk og stell.pdf");
    auto commerce = Commerce();
    EXPECT_FALSE(commerce->FtpDocument(74, 9801, path, QStringLiteral("WV1"), 1)) << "not every shop got it";
    ASSERT_EQ((*Boxes)->Shown.size(), 2);
    EXPECT_EQ((*Boxes)->Shown[0].type, TMsgDlgType::mtError);
    EXPECT_TRUE((*Boxes)->Shown[0].text.startsWith(QStringLiteral("Problem med overføring av fil\n")));
    EXPECT_FALSE((*Boxes)->Shown[0].text.contains(QStringLiteral("galt-passord"))) << "no password in the message";
    EXPECT_EQ((*Boxes)->Shown[1].text, QStringLiteral("Filen overført til internett"));
    EXPECT_FALSE(QFile::exists(Ftp->Root() + QStringLiteral("/dokumenter/") + path));
    EXPECT_EQ(ReadFile(Ftp->Root() + QStringLiteral("/andre/") + path), Content);
}

TEST_F(CommerceTest, NothingIsSentForAPathOutsideTheFolderOrWithoutAnActiveShop)
{
    EXPECT_FALSE(Commerce()->FtpDocument(75, 9801, QStringLiteral("../utenfor.pdf"), QStringLiteral("WV1"), 1));
    EXPECT_TRUE(Shop->Sql(QStringLiteral("select * from ACDOCUMENT")).isEmpty());
    Sql(QStringLiteral("update InternetInnstillinger set Ii_Aktiv = 0"));
    (*Boxes)->Shown.clear();
    EXPECT_FALSE(Commerce()->FtpDocument(75, 9801, QStringLiteral("manualer/2026/bruk og stell.pdf"), QStringLiteral("WV1"), 1));
    EXPECT_EQ(BoxTexts(), QStringList{QStringLiteral("Ingen nettbutikk er aktiv, så dokumentet ble ikke sendt.")});
}

// The shops' passwords, as a plain user could ask for them: never by a plain SELECT, only with
// a ticket of a document to send, in a later statement of the transaction that got it, once a
// shop; every ticket is recorded with its user.
TEST_F(CommerceTest, TheShopsPasswordsAreHandedOutOnlyInsideTheSendStep)
{
    const QString conn = ostrel::db::kMainConnection;
    const auto value = [&conn](const QString& sql, const QVariantHash& params = {}) { return TDataSet::SelectValue(conn, sql, params); };
    const QString passwords = QStringLiteral("select Ii_Http_Password || '/' || Ii_Ftp_Password from dbo.InternetButikkPassord(:T, :Ik)");
    const char* const refused[] = {
        "select * from dbo.InternetButikkPassord(9901)",
        "select Ii_Http_Password from InternetInnstillingerHemmelig",
        "select * from dbo.InternetButikkPassord(dbo.InternetButikkSending(71), 9901)", // the ticket's own statement
        "select * from dbo.InternetButikkPassord('gjettet', 9901)",
        "select dbo.InternetButikkSending(76)", // a category not sent to the internet
        "select dbo.HemmelighetBillett('Nettbutikk', 71)",
        "select count(*) from HemmelighetUtlevering",
        "select dbo.KatalogsokPassord(dbo.KatalogsokStart())",
    };
    for (const char* sql : refused) {
        SCOPED_TRACE(sql);
        TScopedTransaction t(conn);
        EXPECT_THROW(value(QString::fromLatin1(sql)), Exception);
    }
    {
        // Another transaction's ticket, or a ticket used twice for a shop, gives nothing.
        QString old;
        {
            TScopedTransaction t(conn);
            old = value(QStringLiteral("select dbo.InternetButikkSending(71)")).toString();
            t.Commit();
        }
        TScopedTransaction t(conn);
        EXPECT_THROW(value(passwords, {{QStringLiteral("T"), old}, {QStringLiteral("Ik"), 9901}}), Exception);
    }
    {
        TScopedTransaction t(conn);
        const QString ticket = value(QStringLiteral("select dbo.InternetButikkSending(71)")).toString();
        EXPECT_THROW(value(passwords, {{QStringLiteral("T"), ticket}, {QStringLiteral("Ik"), 9902}}), Exception) << "not active";
    }
    {
        TScopedTransaction t(conn);
        const QString ticket = value(QStringLiteral("select dbo.InternetButikkSending(71)")).toString();
        EXPECT_EQ(value(passwords, {{QStringLiteral("T"), ticket}, {QStringLiteral("Ik"), 9901}}).toString(),
                  QStringLiteral("hemmelig-db/hemmelig-ftp"));
        EXPECT_THROW(value(passwords, {{QStringLiteral("T"), ticket}, {QStringLiteral("Ik"), 9901}}), Exception) << "once a shop";
    }
    // The step as the program takes it, recorded.
    TScopedTransaction step(conn);
    const QString ticket = value(QStringLiteral("select dbo.InternetButikkSending(71)")).toString();
    EXPECT_EQ(value(passwords, {{QStringLiteral("T"), ticket}, {QStringLiteral("Ik"), 9901}}).toString(),
              QStringLiteral("hemmelig-db/hemmelig-ftp"));
    step.Commit();
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Hu_Bruker || ':' || Hu_D_Id || ':' || array_to_string(Hu_Utlevert, ','), ' ' "
                                   "order by Hu_Id) from HemmelighetUtlevering"))
                  .toString(),
              QStringLiteral("%1:71: %1:71:9901").arg(FRole));
}

} // namespace
