// Messages to outside services: the SMS gateway's encoding and its GET against a loopback HTTP
// server, and e-mail over SMTP against a loopback SMTP server with and without TLS.
#include "core/exception.h"
#include "core/smsgateway.h"
#include "core/smtpsender.h"
#include "../fakes/fakehttpserver.h"
#include "../fakes/fakesmtpserver.h"
#include "../support/tlsfixture.h"

#include <QDateTime>
#include <QTcpServer>
#include <gtest/gtest.h>

using namespace ostrel;

namespace {

// Checks what the SMS and e-mail senders put on the wire and what they tell the user when sending
// fails. The functions that encode a text, compose a message and pick out an address are compared
// with fixed strings. The senders run against loopback servers that record what reaches them: a
// test prepares the server, calls Send or SendMail, and reads the record as soon as the call
// returns. Failures arrive as Exception, whose message must begin with a Norwegian sentence.
TEST(SmsGateway, MessagesAreEncodedTheGatewaysWay)
{
    // Space, CR, LF and tab each become one %20, so the CRLF in the third row gives %20%20.
    // Escapes are built from UTF-8 bytes: å is C3 A5 and becomes %C3%A5. The fourth row holds
    // characters that pass through as they are, ä and é among them, while æ, ø and å are escaped.
    const struct {
        const char* text;
        const char* sent;
    } cases[] = {
        {"Hei og hopp & takk", "Hei%20og%20hopp%20%26%20takk"},
        {"Hentes på Ørje, i år", "Hentes%20p%C3%A5%20%C3%98rje%2C%20i%20%C3%A5r"},
        {"linje 1\r\nlinje 2", "linje%201%20%20linje%202"},
        {"ä é ~ ! * ( ) @ - _ .", "ä%20é%20~%20!%20*%20(%20)%20@%20-%20_%20."},
        {"a=b?c#d%e+f/g:h;i<j>k[l]m\\n^o`p{q|r}s\"t'u$v", "a%3Db%3Fc%23d%25e%2Bf%2Fg%3Ah%3Bi%3Cj%3Ek%5Bl%5Dm%5Cn%5Eo%60p%7Bq%7Cr%7Ds%22t%27u%24v"},
        {"£ ¤ § ¨ ´ Æ æ Å", "%C2%A3%20%C2%A4%20%C2%A7%20%C2%A8%20%C2%B4%20%C3%86%20%C3%A6%20%C3%85"},
        {"\t", "%20"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sms::EncodeMessage(QString::fromUtf8(c.text)).toStdString(), c.sent) << c.text;
    // Spaces inside the number go as well as those around it.
    EXPECT_EQ(sms::Recipient(QStringLiteral(" 900 12 345 ")), QStringLiteral("90012345"));
}

// GoogleTest builds a new fixture for each test, so the gateway starts with an empty record and a
// test counts only its own requests.
class SmsGatewaySend : public ::testing::Test {
protected:
    TFakeHttpServer Gateway;
    sms::TGatewayAccount Account() const
    {
        // The password holds & and =. Unescaped, p&w=d would be read as pwd=p followed by a
        // parameter w with the value d.
        return {.BaseUrl = Gateway.BaseUrl() + QStringLiteral("/"), .Account = QStringLiteral("4711"),
                .Password = QStringLiteral("p&w=d")};
    }
};

TEST_F(SmsGatewaySend, OneGetCarriesAccountRecipientAndMessageEachInItsOwnParameter)
{
    Gateway.SetResponder([](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{.status = 200, .body = "OK"}; });
    QStringList status;
    // Send must have its answer before it returns: the record and the status list are read right
    // below, with no event loop or wait between.
    sms::Send(Account(), QStringLiteral("+47 900 12 345"), QStringLiteral("Hei & velkommen"),
              [&](const QString& s) { status << s; });
    ASSERT_EQ(Gateway.Requests().size(), 1);
    const TFakeHttpServer::Request r = Gateway.Requests().first();
    EXPECT_EQ(r.method, QByteArray("GET"));
    // The raw query is compared, since a decoded one would hide a missing escape. The number loses
    // its spaces but keeps the country code, so +47 900 12 345 becomes %2B4790012345.
    EXPECT_EQ(r.path, QStringLiteral("/Gateway/Telenor_Send.aspx"));
    // A password or number with "&", "=" or "+" cannot make a parameter of its own.
    EXPECT_EQ(r.rawQuery, QStringLiteral("fct=1&cti=4711&pwd=p%26w%3Dd&phn=%2B4790012345&msg=Hei%20%26%20velkommen"));
    bool accept = false;
    // Header names have no fixed case in HTTP, so the name is lowered before the comparison; the
    // value must match exactly.
    for (const auto& [name, value] : r.headers)
        accept = accept || (name.toLower() == "accept" && value == "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    EXPECT_TRUE(accept);
    EXPECT_EQ(status.last(), QStringLiteral("Sendt"));
}

TEST_F(SmsGatewaySend, ARedirectIsASentMessageAndAnyOtherAnswerIsAFailureWithoutThePassword)
{
    const struct {
        int status;
        const char* told; // empty: sent
    } cases[] = {
        {302, ""},
        {500, "Kunne ikke sende SMS: HTTP/1.1 500"},
        {404, "Kunne ikke sende SMS: HTTP/1.1 404"},
        {301, "Kunne ikke sende SMS: HTTP/1.1 301"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The responder is replaced in every round and reads the status of the current case. Each
        // answer carries a Location, also the failures, so it is the status code alone that
        // decides: 302 counts as sent, 301 does not.
        Gateway.SetResponder([&](const TFakeHttpServer::Request&) {
            return TFakeHttpServer::Response{.status = c.status, .headers = {{"Location", "http://127.0.0.1:1/annet"}}};
        });
        try {
            sms::Send(Account(), QStringLiteral("90012345"), QStringLiteral("x"));
            // Reached only when Send did not throw, which is right just for the case with an empty
            // text.
            EXPECT_STREQ(c.told, "");
        } catch (const Exception& e) {
            // Every string starts with the empty one, so the test of *c.told is what makes an
            // exception in the 302 case fail.
            EXPECT_TRUE(e.Message().startsWith(QString::fromUtf8(c.told)) && *c.told) << e.Message().toStdString();
            // The password is looked for both as typed and as it stands in the query, because a
            // message that quoted the address would show the escaped form.
            EXPECT_FALSE(e.Message().contains(QStringLiteral("p&w")) || e.Message().contains(QStringLiteral("p%26w")));
        }
    }
    // Nobody listening: the reason, without the address's password.
    QTcpServer closed;
    // Port 0 lets the system choose a free port. It must be read before close(), after which
    // serverPort() returns 0; once closed, the port has no listener and the connection fails.
    closed.listen(QHostAddress::LocalHost, 0);
    const quint16 port = closed.serverPort();
    closed.close();
    sms::TGatewayAccount gone = Account();
    gone.BaseUrl = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    try {
        sms::Send(gone, QStringLiteral("90012345"), QStringLiteral("x"));
        ADD_FAILURE() << "sent";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Kunne ikke sende SMS: "))) << e.Message().toStdString();
        EXPECT_FALSE(e.Message().contains(QStringLiteral("p%26w")));
    }
    // A recipient of nothing but spaces has no number left and is refused with an exception.
    EXPECT_THROW(sms::Send(Account(), QStringLiteral("   "), QStringLiteral("x")), Exception);
}

TEST(SmtpMessage, HeadersAreEncodedAndAddressesThatCarryAHeaderAreRefused)
{
    // Only the sender's name has a letter outside ASCII, so From needs an encoded word while
    // Subject can stand as plain text.
    mail::TMailMessage m{.From = QStringLiteral("Ostrel Sørvis <ordre@example.no>"),
                         .To = {QStringLiteral("kari@example.no")},
                         .Subject = QStringLiteral("Din bestilling av 19.des.2026, med ordre nr. 7"),
                         .Body = QStringLiteral("Din bestilling er: Godkjent"),
                         .Attachments = {{.FileName = QStringLiteral("Ordre 7.pdf"), .Content = "%PDF-1.4", .MimeType = QStringLiteral("application/pdf")}}};
    // The date and the boundary are passed in, which makes the composed text the same on every run
    // and lets the checks use fixed strings.
    const QByteArray text = mail::ComposeMessage(m, QDateTime(QDate(2026, 12, 19), QTime(10, 0), Qt::UTC), "GRENSE");
    // Only the display name is encoded; the address in angle brackets stays readable, as mail
    // servers need it.
    EXPECT_TRUE(text.startsWith("From: =?UTF-8?B?" + QStringLiteral("Ostrel Sørvis").toUtf8().toBase64() + "?= <ordre@example.no>\r\n"))
        << text.left(120).toStdString();
    EXPECT_TRUE(text.contains("\r\nTo: kari@example.no\r\n"));
    EXPECT_TRUE(text.contains("\r\nSubject: Din bestilling av 19.des.2026, med ordre nr. 7\r\n"));
    EXPECT_TRUE(text.contains("\r\nDate: Sat, 19 Dec 2026 10:00:00 +0000\r\n"));
    EXPECT_TRUE(text.contains("Content-Type: multipart/mixed; boundary=\"GRENSE\""));
    EXPECT_TRUE(text.contains(QByteArray("Din bestilling er: Godkjent").toBase64()));
    // The empty line between the two CRLFs ends the part's headers, so the base64 content must
    // come directly after it.
    EXPECT_TRUE(text.contains("filename=\"Ordre 7.pdf\"\r\n\r\n" + QByteArray("%PDF-1.4").toBase64()));
    EXPECT_TRUE(text.endsWith("--GRENSE--\r\n"));

    // A subject with a line break stays one header.
    m.Subject = QStringLiteral("Hei\r\nBcc: alle@example.no");
    const QByteArray injected = mail::ComposeMessage(m, QDateTime::currentDateTimeUtc(), "G");
    // The words may remain inside the subject; what must not occur is Bcc: at the start of a line,
    // where it would be a header.
    EXPECT_FALSE(injected.contains("\r\nBcc:"));
    // In turn: a line break with a second header, two addresses in one, no @, an angle bracket
    // that is not closed, and a space inside the address.
    for (const char* bad : {"kari@example.no\r\nBcc: x@example.no", "kari@example.no, per@example.no", "kari", "<kari@example.no",
                            "a b@example.no"})
        EXPECT_THROW(mail::MailAddress(QString::fromLatin1(bad)), Exception) << bad;
    EXPECT_EQ(mail::MailAddress(QStringLiteral("\"Kari N.\" <kari@example.no>")), QStringLiteral("kari@example.no"));
}

TEST(SmtpSend, TheMessageGoesOverTlsWhenOfferedAndTheLoginOnlyOverTls)
{
    TTestCertificates certificates;
    TFakeSmtpServer tls(certificates.Server(), certificates.ServerKey(), QStringLiteral("ordre"), QStringLiteral("hemmelig"));
    // The body has a line with a single dot, which sent as it is would end the SMTP data early. It
    // travels as base64, with each \n turned into \r\n first.
    const mail::TMailMessage m{.From = QStringLiteral("ordre@example.no"),
                               .To = {QStringLiteral("Kari Nordmann <kari@example.no>")},
                               .Cc = {QStringLiteral("lager@example.no")},
                               .Subject = QStringLiteral("Status"),
                               .Body = QStringLiteral("Linje 1\n.\nLinje 3")};
    mail::TSmtpServer server{.Host = QStringLiteral("127.0.0.1"), .Port = tls.Port(), .UserName = QStringLiteral("ordre"),
                             .Password = QStringLiteral("hemmelig"), .CaFile = certificates.CaFile()};
    mail::SendMail(server, m);
    ASSERT_EQ(tls.Mails().size(), 1);
    const TFakeSmtpServer::Mail got = tls.Mails().first();
    EXPECT_TRUE(got.Encrypted);
    EXPECT_EQ(got.User, QStringLiteral("ordre"));
    EXPECT_EQ(got.From, QStringLiteral("<ordre@example.no>"));
    // The envelope gets bare addresses without display names, and the Cc recipient follows the To
    // recipient as one more delivery.
    EXPECT_EQ(got.To, (QStringList{QStringLiteral("<kari@example.no>"), QStringLiteral("<lager@example.no>")}));
    EXPECT_TRUE(got.Data.contains(QByteArray("Linje 1\r\n.\r\nLinje 3").toBase64()));
    // The command shows that the session began unencrypted and was then switched to TLS.
    EXPECT_TRUE(tls.Commands().contains(QStringLiteral("STARTTLS")));

    // Without a login the message goes in the clear to a server that offers no TLS.
    TFakeSmtpServer plain;
    mail::SendMail({.Host = QStringLiteral("127.0.0.1"), .Port = plain.Port()}, m);
    ASSERT_EQ(plain.Mails().size(), 1);
    EXPECT_FALSE(plain.Mails().first().Encrypted);

    // A login to a server without TLS is refused before the password is sent.
    TFakeSmtpServer noTls({}, {}, QStringLiteral("ordre"), QStringLiteral("hemmelig"));
    try {
        mail::SendMail({.Host = QStringLiteral("127.0.0.1"), .Port = noTls.Port(), .UserName = QStringLiteral("ordre"),
                        .Password = QStringLiteral("hemmelig")},
                       m);
        ADD_FAILURE() << "sent";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Kunne ikke sende e-post: e-postserveren 127.0.0.1 tilbyr ikke kryptert"))) << e.Message().toStdString();
    }
    EXPECT_TRUE(noTls.Mails().isEmpty());
    // The record is read after the failure: the client must give up before any AUTH command, since
    // that is what carries the login.
    for (const QString& c : noTls.Commands())
        EXPECT_FALSE(c.startsWith(QStringLiteral("AUTH"))) << c.toStdString();
}

TEST(SmtpSend, AFailedSendSaysSoAndNeverShowsThePassword)
{
    TTestCertificates certificates;
    TFakeSmtpServer server(certificates.Server(), certificates.ServerKey(), QStringLiteral("ordre"), QStringLiteral("hemmelig"));
    const mail::TMailMessage m{.From = QStringLiteral("ordre@example.no"), .To = {QStringLiteral("kari@example.no")},
                               .Subject = QStringLiteral("x"), .Body = QStringLiteral("y")};
    const mail::TSmtpServer base{.Host = QStringLiteral("127.0.0.1"), .Port = server.Port(), .UserName = QStringLiteral("ordre"),
                                 .Password = QStringLiteral("feil-passord"), .CaFile = certificates.CaFile()};
    // Gives the error's message, or "sendt" when nothing was thrown, so a send that wrongly
    // succeeds shows up as a plain text difference. The password check runs on each failure that
    // passes through here.
    const auto told = [&](const mail::TSmtpServer& s, const mail::TMailMessage& msg) {
        try {
            mail::SendMail(s, msg);
        } catch (const Exception& e) {
            EXPECT_FALSE(e.Message().contains(QStringLiteral("feil-passord")));
            return e.Message();
        }
        return QStringLiteral("sendt");
    };
    EXPECT_EQ(told(base, m), QStringLiteral("Kunne ikke sende e-post: e-postserveren avviste brukernavn eller passord"));
    mail::TSmtpServer right = base;
    right.Password = QStringLiteral("hemmelig");
    // Stays on for the rest of the test. The login is now right, so the failure comes from the
    // refused recipient.
    server.RefuseRecipients(true);
    EXPECT_TRUE(told(right, m).startsWith(QStringLiteral("Kunne ikke sende e-post: "))) << told(right, m).toStdString();
    mail::TMailMessage badTo = m;
    badTo.To = {QStringLiteral("kari@example.no\nBcc: x@example.no")};
    // The text names the address itself, which tells this refusal apart from the server's refusal
    // of recipients above.
    EXPECT_TRUE(told(right, badTo).startsWith(QStringLiteral("Kunne ikke sende e-post: E-postadressen")));
    EXPECT_TRUE(server.Mails().isEmpty());
}

} // namespace
