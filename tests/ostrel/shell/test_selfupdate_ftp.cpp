// The self-update's rules (version list, signature, HTTPS download, unpacking) and the FTP
// upload and its dialog against a loopback pyftpdlib server.
#include "../../fakes/fakeftpserver.h"
#include "../../fakes/fakehttpserver.h"
#include "adminwindowtest.h"
#include "../../support/testutil.h"
#include "../../support/tlsfixture.h"

#include "core/exception.h"
#include "core/ftpupload.h"
#include "core/ui/sendtilftpserver.h"
#include "ostrel/shell/hentostrelfranettrules.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <zip.h>

using namespace ostrel::shell;

TEST(SelfUpdate, TheChangeListHoldsTheLinesNewerThanTheInstalledVersion)
{
    const QStringList list{QStringLiteral("2025.27.6.0"), QStringLiteral("Ny rapport"), QStringLiteral("Raskere søk"),
                           QStringLiteral("Retting av utskrift"), QStringLiteral("2025.27.5.0"), QStringLiteral("Gammel")};
    EXPECT_EQ(ChangeLines(list, VersionNumber(QStringLiteral("2025.27.5.0"))), list.mid(0, 4));
    EXPECT_TRUE(ChangeLines(list, VersionNumber(QStringLiteral("2025.27.6.0"))).isEmpty());
    // A line that is no version number gives -1, which is how notes are told from version lines.
    EXPECT_EQ(VersionNumber(QStringLiteral("Ny rapport")), -1);
}

TEST(SelfUpdate, OnlyAPackageSignedByTheTrustedKeyPasses)
{
    TTestKey key, other;
    const QByteArray package = "PK package bytes";
    const QByteArray signature = key.Sign(package);
    // Kept in a variable because constData points into it for the rest of the test.
    const QByteArray pem = key.PublicPem();
    EXPECT_TRUE(VerifySignature(package, signature, pem.constData()));
    // One added byte is enough to make the signature invalid.
    EXPECT_FALSE(VerifySignature(package + "x", signature, pem.constData()));
    // A correct signature made with another key does not count either.
    EXPECT_FALSE(VerifySignature(package, other.Sign(package), pem.constData()));
    EXPECT_FALSE(VerifySignature(package, signature, kUpdatePublicKeyPem)); // the built-in key is another
    // A missing signature is an ordinary false, not an exception.
    EXPECT_FALSE(VerifySignature(package, "", pem.constData()));
}

TEST(SelfUpdate, DownloadsComeOnlyOverHttps)
{
    TTestCertificates certs;
    // The server presents a certificate made for the tests, so trust in it is set up before the
    // first download.
    certs.TrustInThisProcess();
    TFakeHttpServer server(certs.Server(), certs.ServerKey());
    // Answers 200 for the version list and 404 for every other path, which gives the test a
    // failing download on the same server.
    server.SetResponder([](const TFakeHttpServer::Request& r) {
        TFakeHttpServer::Response a;
        a.status = r.path.endsWith(QLatin1String("LastOstrelVersion.txt")) ? 200 : 404;
        a.body = a.status == 200 ? QByteArray("2025.27.6.0\nNy rapport\n") : QByteArray();
        return a;
    });
    const QString base = QStringLiteral("https://localhost:%1/Installasjon/Ostrel/").arg(server.Port());
    qint64 last = 0;
    // The callback gets the number of bytes received so far and returns true to go on.
    EXPECT_EQ(DownloadFile(base + QStringLiteral("LastOstrelVersion.txt"), [&](qint64 received, qint64) {
                  last = received;
                  return true;
              }),
              QByteArray("2025.27.6.0\nNy rapport\n"));
    // The two lines are 11 and 10 characters with a line feed each: 12 + 11 = 23 bytes, so the
    // last report covered the whole file.
    EXPECT_EQ(last, 23);
    // An HTTP error becomes an exception, so a caller does not mistake an empty answer for the
    // file.
    EXPECT_THROW(DownloadFile(base + QStringLiteral("Ostrel.zip")), Exception);
    EXPECT_THROW(DownloadFile(QStringLiteral("http://localhost:%1/x").arg(server.Port())), Exception);
}

TEST(SelfUpdate, APackageReplacesTheProgramAndKeepsTheOldOne)
{
    QTemporaryDir dir;
    const QString app = dir.filePath(QStringLiteral("app"));
    QDir().mkpath(app);
    WriteFile(app + QStringLiteral("/ostrel"), "old program");
    WriteFile(app + QStringLiteral("/Ostrel.ini"), "[Logging]\n");
    const QString package = dir.filePath(QStringLiteral("Ostrel.zip"));
    // The package replaces ostrel, brings a file in a folder that does not exist yet, and says
    // nothing of Ostrel.ini.
    MakeZip(package, {{QStringLiteral("ostrel"), "new program"}, {QStringLiteral("lib/extra.txt"), "x"}});
    InstallPackage(package, app, app + QStringLiteral("/ostrel"));
    EXPECT_EQ(ReadFile(app + QStringLiteral("/ostrel")), QByteArray("new program"));
    // The previous program is kept beside the new one with .OLD added to its name.
    EXPECT_EQ(ReadFile(app + QStringLiteral("/ostrel.OLD")), QByteArray("old program"));
    EXPECT_EQ(ReadFile(app + QStringLiteral("/lib/extra.txt")), QByteArray("x"));
    // A file the package does not hold stays as it was, which is what preserves the local
    // settings.
    EXPECT_EQ(ReadFile(app + QStringLiteral("/Ostrel.ini")), QByteArray("[Logging]\n"));

    // An entry aiming outside the folder stops everything before a file is touched.
    MakeZip(package, {{QStringLiteral("ostrel"), "evil"}, {QStringLiteral("../escape.txt"), "x"}});
    // The bad entry stands second, after ostrel. The names must therefore all be checked before
    // the first file is written; checking each one as it is unpacked would already have put "evil"
    // in place of the program.
    EXPECT_THROW(InstallPackage(package, app, app + QStringLiteral("/ostrel")), Exception);
    EXPECT_EQ(ReadFile(app + QStringLiteral("/ostrel")), QByteArray("new program"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("escape.txt"))));
}

namespace {

// The FTP server of these tests: one user, with the folders "inn" and "inn/ferdig".
class TFtpServer : public TFakeFtpServer {
public:
    // Without certificates the base class gets empty file names, and the server is then a plain
    // one without TLS. The certificates are only borrowed through the pointer.
    explicit TFtpServer(const TTestCertificates* certs = nullptr)
        : TFakeFtpServer(QStringLiteral("ftpbruker"), QStringLiteral("hemmelig-ftp"), certs ? certs->ServerCertFile() : QString(),
                         certs ? certs->ServerKeyFile() : QString())
    {
        // Creates both levels at once. They must exist before a test changes to "inn" or moves a
        // file to "ferdig".
        QDir().mkpath(Root() + QStringLiteral("/inn/ferdig"));
    }
};

} // namespace

TEST(FtpUpload, AFileIsSentIntoTheFolderAndMovedToTheFinalFolder)
{
    TFtpServer server;
    QTemporaryDir local;
    // The space in the name is deliberate: both the upload and the move have to treat it as part
    // of one name.
    const QString file = local.filePath(QStringLiteral("ordre 1.edi"));
    const QByteArray content(300000, 'e');
    WriteFile(file, content);

    TFtpUpload ftp(server.Server(), QStringLiteral("ftpbruker"), QStringLiteral("hemmelig-ftp"));
    ftp.Connect();
    // Upload takes no folder, so the file lands in the folder the session stands in.
    ftp.ChangeDirectory(QStringLiteral("inn"));
    qint64 sent = 0;
    // Keeps the latest count reported, so the comparison with the file size shows that the last
    // report covers the full 300000 bytes.
    ftp.Upload(file, [&](qint64 n) {
        sent = n;
        return true;
    });
    EXPECT_EQ(sent, content.size());
    EXPECT_EQ(ReadFile(server.Root() + QStringLiteral("/inn/ordre 1.edi")), content);
    // The target is relative to the current folder: "ferdig" from "inn" means inn/ferdig.
    ftp.MoveTo(QStringLiteral("ordre 1.edi"), QStringLiteral("ferdig"));
    EXPECT_TRUE(QFile::exists(server.Root() + QStringLiteral("/inn/ferdig/ordre 1.edi")));
    EXPECT_FALSE(QFile::exists(server.Root() + QStringLiteral("/inn/ordre 1.edi")));
    ftp.Disconnect();
    EXPECT_FALSE(server.CommandLog().contains("hemmelig-ftp"));
}

TEST(FtpUpload, AWrongFolderAWrongPasswordAndACancelFail)
{
    TFtpServer server;
    QTemporaryDir local;
    const QString file = local.filePath(QStringLiteral("stor.dat"));
    // Four megabytes, 4194304 bytes, so that the upload is far from finished when the callback
    // cancels it.
    WriteFile(file, QByteArray(4 * 1024 * 1024, 'x'));

    TFtpUpload wrongPassword(server.Server(), QStringLiteral("ftpbruker"), QStringLiteral("feil"));
    // The password is tried during Connect, so a wrong one shows there and not at the first
    // transfer.
    EXPECT_THROW(wrongPassword.Connect(), Exception);

    TFtpUpload ftp(server.Server(), QStringLiteral("ftpbruker"), QStringLiteral("hemmelig-ftp"));
    ftp.Connect();
    EXPECT_THROW(ftp.ChangeDirectory(QStringLiteral("finnes_ikke")), Exception);
    // The refused folder change has not ended the session: the same connection goes on into a
    // folder that exists.
    ftp.ChangeDirectory(QStringLiteral("inn"));
    // Written out as try and catch because the message is checked too, which EXPECT_THROW does not
    // offer.
    try {
        // Returning false cancels: the first report of 65536 bytes or more stops the upload.
        ftp.Upload(file, [](qint64 n) { return n < 65536; });
        ADD_FAILURE() << "the cancel did not stop the upload";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Avbrutt av brukeren"))) << e.Message().toStdString();
    }
    // FTP commands end with a line break, so this name would reach the server as two commands, the
    // second deleting a file. It has to end in an exception.
    EXPECT_THROW(ftp.ChangeDirectory(QStringLiteral("inn\r\nDELE x")), Exception);
}


namespace {

// Presses the dialog's button once it reads "&Lukk", as the user does at the end.
void CloseWhenDone()
{
    // The second function is the condition and the first the action taken when it holds. btnCancel
    // serves as both cancel and close button, so its text tells whether the sending is over. Call
    // this before the dialog opens, since the call that shows it does not return until it is
    // closed.
    WhenShown<TfrmSendTilFtpServer>([](TfrmSendTilFtpServer* d) { QTest::mouseClick(d->btnCancel, Qt::LeftButton); },
                                    [](TfrmSendTilFtpServer* d) {
                                        return d->btnCancel->isEnabled() && d->btnCancel->text() == QStringLiteral("&Lukk");
                                    });
}

} // namespace

TEST(FtpUpload, TheLoginGoesOverTlsWhenTheServerOffersIt)
{
    TTestCertificates certs;
    TFtpServer server(&certs);
    TFtpUpload ftp(server.Server(), QStringLiteral("ftpbruker"), QStringLiteral("hemmelig-ftp"));
    // The authority's certificate has to be known before Connect, where the TLS handshake takes
    // place.
    ftp.SetCaFile(certs.CaFile());
    ftp.Connect();
    ftp.ChangeDirectory(QStringLiteral("inn"));
    EXPECT_TRUE(ftp.UsesTls());
    // The server's own log confirms that the client asked for TLS, besides what the client says of
    // itself.
    EXPECT_TRUE(server.CommandLog().contains("AUTH TLS"));
    // The plain server of the other tests offers no TLS, and the upload goes on without it.
}

TEST(FtpSendDialog, ShowsEachStepAndFailsAtAWrongFolderAfterTheUserCloses)
{
    TFtpServer server;
    QTemporaryDir local;
    const QString file = local.filePath(QStringLiteral("bestilling.edi"));
    WriteFile(file, "UNA:+.? '");

    TfrmSendTilFtpServer* dialog = CreateForm<TfrmSendTilFtpServer>();
    // Arranged ahead of Execute, which waits for the user to close the dialog.
    CloseWhenDone();
    EXPECT_TRUE(dialog->Execute(QStringLiteral("Sender bestilling"), server.Server(), QStringLiteral("ftpbruker"),
                                QStringLiteral("hemmelig-ftp"), file, QStringLiteral("inn"), QStringLiteral("ferdig")));
    EXPECT_EQ(dialog->teTask->text(), QStringLiteral("Sending OK"));
    const QStringList lines = dialog->memLog->toPlainText().split(QLatin1Char('\n'));
    // The log is compared whole, so the order is part of the rule: connect, change folder, send,
    // move, disconnect.
    EXPECT_EQ(lines, (QStringList{QStringLiteral("Koblet til FTP serveren %1").arg(server.Server()),
                                  QStringLiteral("Endret katalog til inn"),
                                  QStringLiteral("Filen %1 er sendt til %2 i katalog inn").arg(file, server.Server()),
                                  QStringLiteral("Filen bestilling.edi er flyttet til katalog ferdig"),
                                  QStringLiteral("Koblet fra FTP serveren %1").arg(server.Server())}));
    // Looks for just the first part of the password, so a shortened form of it in the log would be
    // found too.
    EXPECT_FALSE(dialog->memLog->toPlainText().contains(QStringLiteral("hemmelig")));
    EXPECT_TRUE(QFile::exists(server.Root() + QStringLiteral("/inn/ferdig/bestilling.edi")));
    delete dialog;

    // The earlier call served the first dialog; SendFileToFtpServer shows one of its own that
    // needs closing as well.
    CloseWhenDone();
    // The failure does not close the dialog. The user sees it and closes it, and only then does
    // the exception reach the caller.
    EXPECT_THROW(SendFileToFtpServer(QStringLiteral("Sender"), server.Server(), QStringLiteral("ftpbruker"),
                                     QStringLiteral("hemmelig-ftp"), file, QStringLiteral("finnes_ikke"), QString()),
                 Exception);
}
