// "Send logg" as a plain user: the scheduled run's logs mailed through the service's e-mail
// dispatch (its workers in-process) to a loopback SMTP server, over STARTTLS with the login of
// the server's e-mail profile, which the user's session cannot read; both logs attached in
// order; a server without a profile and a refused sender told in the error log.
#include "ostrel/possync/possyncstandalone.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "apiservice/outboundmail.h"
#include "../../fakes/fakesmtpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/testutil.h"
#include "../../support/tlsfixture.h"

#include <QTemporaryDir>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// The decoded content of the MIME part whose headers hold marker.
QByteArray Part(QByteArray data, const QByteArray& marker)
{
    // Line ends are made uniform first, so that the blank line after the headers can be found as
    // two line feeds.
    data.replace("\r", "");
    const qsizetype at = data.indexOf(marker);
    if (at < 0)
        return {};
    // Skips the two line feeds of the blank line. The marker has to stand in the part's headers,
    // or the next blank line found would belong to something else.
    const qsizetype start = data.indexOf("\n\n", at) + 2;
    // Base64 has no hyphen, so the first line starting with "--" is the MIME boundary and not
    // content. The line breaks inside the content are then taken out before decoding: a body of
    // "U2U=" gives "Se".
    const qsizetype end = data.indexOf("\n--", start);
    return QByteArray::fromBase64(data.mid(start, end - start).replace("\n", ""));
}

class PosSyncMailTest : public TPlainUserWindowTest {
protected:
    // The server is built from the certificates, which works because Certificates is declared
    // before Smtp; members are initialised in that order. The login given here is the one the
    // profile below must lead to.
    PosSyncMailTest() : Smtp(Certificates.Server(), Certificates.ServerKey(), QStringLiteral("possync"), QStringLiteral("hemmelig-smtp")) {}
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // Makes the dispatch accept the test server's certificate. The setting is global to the
        // process, so TearDown clears it again for the tests that follow.
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
        // The profile ties the server address to the port the test server got and to the user
        // name, while the password lies in a table of its own that the user's session may not
        // read. The mail can therefore log in only if the dispatch itself looks up the password.
        Sql(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Mailserver, Epp_Port, Epp_Brukernavn)"
                           " values (61, 'Kasselogg', 'possync@example.no', '127.0.0.1', :P, 'possync');"
                           "insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (61, 'hemmelig-smtp')"),
            {{QStringLiteral("P"), Smtp.Port()}});
    }
    void TearDown() override
    {
        // The workers stop first, while the certificate setting and the database they use are
        // still there.
        Outbound.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        TPlainUserWindowTest::TearDown();
    }
    // The mail is followed on the event loop; a test waits for its end.
    static void WaitForMail(const TPosSyncRunLogs& logs)
    {
        // Settle lets pending events run, without which the mail would not get on. The minute is a
        // limit for a mail that hangs; an ordinary one ends the loop as soon as it is done.
        QElapsedTimer waited;
        waited.start();
        while (logs.MailPending() && waited.elapsed() < 60000)
            Settle();
        // The assertion leaves this helper and not the test that called it, so after a timeout the
        // caller goes on, with the failure recorded.
        ASSERT_FALSE(logs.MailPending()) << "the mail did not end within a minute";
    }
    TTestCertificates Certificates;
    TFakeSmtpServer Smtp;
    std::unique_ptr<TInProcessOutbound> Outbound;
    QTemporaryDir Folder;
};

TEST_F(PosSyncMailTest, TheRunsLogsGoToEveryRecipientWithBothFilesOverTheProfilesLogin)
{
    TPosSyncRunLogs logs(Folder.path());
    logs.SetServerAndDatabase([] { return QStringLiteral("db1/ostrel"); });
    TSyncPreferenceValues preferences;
    preferences.SendLog = true;
    // The blanks around the address have to be trimmed before it is matched with the profile's
    // server, and the comma that ends the recipient list must not give an empty third recipient.
    preferences.SmtpHost = QStringLiteral(" 127.0.0.1 ");
    preferences.Recipients = QStringLiteral("drift@example.no, kari@example.no,");
    preferences.Sender = QStringLiteral("possync@example.no");
    logs.SetPreferences([&preferences] { return preferences; });
    logs.RunStarted(QDateTime::currentDateTime());
    const QStringList errorLog{QStringLiteral("Kasse 2 svarer ikke")};
    // The first list is the whole log and the second the errors; the error line is in both, while
    // the start line is in the first alone. That makes it possible to check below that the files
    // were not swapped.
    logs.SendLog({QStringLiteral("Starter automatisk innhenting på Ørje"), errorLog[0]}, errorLog);
    // SendLog returns before the mail has gone, and its end comes later through the event loop.
    EXPECT_TRUE(logs.MailPending()) << "the window goes on while the mail is on its way";
    WaitForMail(logs);

    ASSERT_TRUE(logs.LastMail().Succeeded) << logs.LastMail().Error.toStdString();
    ASSERT_EQ(Smtp.Mails().size(), 1);
    const TFakeSmtpServer::Mail mail = Smtp.Mails().first();
    EXPECT_TRUE(mail.Encrypted);
    EXPECT_EQ(mail.User, QStringLiteral("possync"));
    // One mail to both addresses, as the server saw them in the envelope, and not one mail for
    // each recipient.
    EXPECT_EQ(mail.To, (QStringList{"<drift@example.no>", "<kari@example.no>"}));
    EXPECT_TRUE(mail.Data.contains("Subject: OstrelPosSync logg")) << mail.Data.left(800).constData();
    EXPECT_EQ(QString::fromUtf8(Part(mail.Data, "text/plain")), QStringLiteral("Se vedlagt logg fra siste OstrelPosSync kjøring (db1/ostrel)"));
    const qsizetype log = mail.Data.indexOf("filename=\"OstrelPos.rtf\"");
    const qsizetype errors = mail.Data.indexOf("filename=\"OstrelPosError.rtf\"");
    EXPECT_GE(log, 0);
    EXPECT_GT(errors, log) << "the log first, then the error log";
    // RTF writes letters outside ASCII as their decimal code followed by a substitute character: å
    // is 229 and Ø is 216, each with "?" for readers that cannot show them.
    EXPECT_TRUE(Part(mail.Data, "filename=\"OstrelPos.rtf\"").contains("Starter automatisk innhenting p\\u229? \\u216?rje\\par"));
    const QByteArray errorRtf = Part(mail.Data, "filename=\"OstrelPosError.rtf\"");
    // \cf2 picks the second entry of the RTF colour table, so the error line is set in a colour of
    // its own.
    EXPECT_TRUE(errorRtf.contains("\\cf2 ") && errorRtf.contains("Kasse 2 svarer ikke"));
    EXPECT_FALSE(errorRtf.contains("Starter automatisk"));
    // The copies that went lie in the application folder.
    EXPECT_TRUE(ReadFile(Folder.filePath(QStringLiteral("OstrelPos.rtf"))).contains("\\u216?rje"));
    EXPECT_FALSE(mail.Data.contains("hemmelig-smtp"));
    // Read over the user's own connection, the password is refused; the login seen by the server
    // was thus not fetched by this session.
    EXPECT_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection,
                                       QStringLiteral("select Epp_Passord from EpostProfilHemmelig where Epp_ID = 61")),
                 Exception)
        << "the user's session cannot read the password";
}

TEST_F(PosSyncMailTest, AServerWithoutProfileOrABadSenderIsToldAndNothingGoes)
{
    // One object serves the three cases, so a failed mail must leave it ready to send the next
    // one.
    TPosSyncRunLogs logs(Folder.path());
    const struct {
        const char* Server;
        const char* Sender;
        const char* Says;
    } cases[] = {
        {"smtp.annen.no", "possync@example.no", "ingen e-postprofil bruker serveren smtp.annen.no"},
        {"127.0.0.1", "possync@example.no\r\nBcc: alle@example.no", "possync@example.no"},
        {"127.0.0.1", "", "Loggen kan ikke sendes: avsender e-post er ikke oppgitt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Server);
        TSyncPreferenceValues preferences;
        preferences.SmtpHost = QString::fromLatin1(c.Server);
        preferences.Recipients = QStringLiteral("drift@example.no");
        preferences.Sender = QString::fromLatin1(c.Sender);
        logs.SetPreferences([&preferences] { return preferences; });
        QStringList failed;
        // The handler writes to this turn's list and is disconnected before the list goes out of
        // scope; otherwise the next turn's failure would write to a list that no longer exists.
        const auto said = QObject::connect(&logs, &TPosSyncRunLogs::Failed, [&failed](const QString& m) { failed << m; });
        logs.SendLog({}, {});
        WaitForMail(logs);
        QObject::disconnect(said);
        const TOutboundOutcome& outcome = logs.LastMail();
        EXPECT_FALSE(outcome.Succeeded);
        // The failure is signalled exactly once, with the same text that LastMail keeps.
        EXPECT_EQ(failed, QStringList{outcome.Error});
        EXPECT_TRUE(outcome.Error.contains(QString::fromLatin1(c.Says))) << outcome.Error.toStdString();
    }
    // Checked after the three cases, so none of them, including the two with the right server,
    // handed over a mail.
    EXPECT_TRUE(Smtp.Mails().isEmpty());
}

} // namespace
