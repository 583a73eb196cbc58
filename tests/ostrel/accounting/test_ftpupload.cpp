// The files of a transfer uploaded to the EDI server chosen in the dialog, against a loopback
// FTP server: every file arrives in the upload folder, a file that cannot be read is reported
// and does not stop the others, and the server's password is handed only to a user who has
// just produced accounting files.
#include "accountingfixture.h"

#include "ostrel/accounting/tfrmftpoverforing.h"

#include "core/exception.h"
#include "core/transaction.h"
#include "../../fakes/fakeftpserver.h"

#include <QLabel>

using namespace ostrel::accounting;

namespace {

class FtpUploadTest : public AccountingTest {
protected:
    void SetUp() override
    {
        AccountingTest::SetUp();
        Ftp = std::make_unique<TFakeFtpServer>(QStringLiteral("regnskap"), QStringLiteral("hemmelig-regnskap"));
        QDir().mkpath(Ftp->Root() + QStringLiteral("/inn"));
        const QString server = Ftp->Server();
        Sql(QStringLiteral("insert into EdiServer (Eds_ID, Eds_Servernavn, Eds_Brukernavn, Eds_OpplastKatalog, Eds_Portnr, Eds_Passiv) "
                           "values ('REGNSKAP', :Host, 'regnskap', '/inn', :Port, 1)"),
            {{QStringLiteral("Host"), server.section(QLatin1Char(':'), 0, 0)},
             {QStringLiteral("Port"), server.section(QLatin1Char(':'), 1).toInt()}});
        Sql(QStringLiteral("insert into EdiServerHemmelig (Eds_ID, Eds_Passord) values ('REGNSKAP', 'hemmelig-regnskap')"));
    }
    // The password as the upload step gets it: against its ticket, in one transaction.
    static QString UploadPassword()
    {
        TScopedTransaction tx(ostrel::db::kMainConnection);
        const QVariant ticket = TDataSet::SelectValue(ostrel::db::kMainConnection,
                                                      QStringLiteral("select dbo.RegnskapFtpOpplasting('REGNSKAP')"));
        const QString password = TDataSet::SelectValue(ostrel::db::kMainConnection,
                                                       QStringLiteral("select dbo.RegnskapFtpPassord(:Billett, 'REGNSKAP')"),
                                                       {{QStringLiteral("Billett"), ticket}})
                                     .toString();
        tx.Commit();
        return password;
    }
    std::unique_ptr<TFakeFtpServer> Ftp;
};

TEST_F(FtpUploadTest, TheFilesOfATransferArriveAndAFailingFileDoesNotStopTheOthers)
{
    // No ticket for the upload before any file was produced.
    EXPECT_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.RegnskapFtpOpplasting('REGNSKAP')")),
                 Exception);
    MakeInvoices();
    const TOverforingResultat r = Run(Valg(), false, QStringLiteral("vb.txt"));
    ASSERT_EQ(r.Filer.size(), 2);
    TfrmFTPOverforing window;
    window.NoGUI = true;
    QStringList files = r.Filer;
    files.insert(1, File(QStringLiteral("finnes-ikke.txt")));
    window.Execute(TFTPMethod::ftpPut, Ftp->Server().section(QLatin1Char(':'), 0, 0), QStringLiteral("regnskap"),
                   UploadPassword(),
                   QStringLiteral("/inn"), files, true, Ftp->Server().section(QLatin1Char(':'), 1).toInt());
    EXPECT_EQ(window.lblStatus->text(), QStringLiteral("2 av 3 filer er overført."));
    for (const QString& f : r.Filer) {
        QFile sent(Ftp->Root() + QStringLiteral("/inn/") + QFileInfo(f).fileName());
        ASSERT_TRUE(sent.open(QIODevice::ReadOnly)) << f.toStdString();
        QFile local(f);
        ASSERT_TRUE(local.open(QIODevice::ReadOnly));
        EXPECT_EQ(sent.readAll(), local.readAll());
    }
    EXPECT_FALSE(Ftp->CommandLog().contains("hemmelig-regnskap")) << "the password is never logged";
}

TEST_F(FtpUploadTest, TheServerRowOfTheDialogIsUsed)
{
    MakeInvoices();
    const TOverforingResultat r = Run(Valg(), true, QStringLiteral("xl.csv"));
    TfrmFTPOverforing window;
    window.NoGUI = true;
    window.ExecuteForServer(QStringLiteral("REGNSKAP"), r.Filer);
    EXPECT_EQ(window.lblStatus->text(), QStringLiteral("1 av 1 filer er overført."));
    EXPECT_TRUE(QFile::exists(Ftp->Root() + QStringLiteral("/inn/xl.csv")));
    EXPECT_THROW(window.Get({}), Exception);
}

} // namespace
