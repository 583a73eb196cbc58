// "Send som e-post" as a plain user, sent by the service's workers (in-process) to a loopback
// SMTP server: the rules of its fields as tables of cases; the dialog filled from the standard
// profile, asked and sent with its copy, reply-to and Message-ID, logged in with a password the
// user's session cannot read; the mail only to the profile's own server; a refused recipient
// left out; the failure told in the status box; the pick list of a customer's addresses; the
// sender without a window; Outlook; and the fields remembered when the dialog closes.
#include "core/smtpsender.h"
#include "core/ui/checkpopup.h"
#include "core/sendbyemailrules.h"
#include "core/ui/shellservice.h"
#include "core/ui/tfrmsendbyemail.h"
#include "core/ui/windowsettings.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "apiservice/outboundmail.h"
#include "../../fakes/fakesmtpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/plainuserwindowtest.h"
#include "../../support/tlsfixture.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace ostrel::mail;

namespace {

TEST(SendByEMailRules, ThePickListMergesWithWhatWasTyped)
{
    const QStringList listed{QStringLiteral("post@kunde.no"), QStringLiteral("faktura@kunde.no")};
    const struct {
        const char* to;
        QStringList ticked;
        const char* merged;
    } cases[] = {
        {"per@firma.no", listed, "per@firma.no;post@kunde.no;faktura@kunde.no"},
        // Unticked again: the typed address alone, whatever case the listed ones were in.
        {"per@firma.no;POST@kunde.no;faktura@kunde.no", {}, "per@firma.no"},
        {"post@kunde.no", {QStringLiteral("faktura@kunde.no")}, "faktura@kunde.no"},
        {";;", {QStringLiteral("post@kunde.no")}, "post@kunde.no"},
        {"", {}, ""},
    };
    // The rows share this one assertion, so the recipients are streamed out to tell which row
    // failed.
    for (const auto& c : cases)
        EXPECT_EQ(MergeRecipients(QString::fromUtf8(c.to), listed, c.ticked), QString::fromUtf8(c.merged)) << c.to;
}

TEST(SendByEMailRules, FieldsListsContextAndTransport)
{
    // Both fields count: the recipient needs an at sign, and a subject of nothing but blanks is as
    // good as none.
    EXPECT_TRUE(SendEnabled(QStringLiteral("kari@example.no"), QStringLiteral("Ordre")));
    EXPECT_FALSE(SendEnabled(QStringLiteral("kari"), QStringLiteral("Ordre"))) << "no at sign";
    EXPECT_FALSE(SendEnabled(QStringLiteral("kari@example.no"), QStringLiteral("  ")));
    EXPECT_FALSE(SendEnabled(QStringLiteral("  "), QStringLiteral("Ordre")));

    // Quotes let a path contain a blank, blanks around a name are trimmed, and the empty pieces
    // after the last name give no entries. With true as second argument a comma separates the
    // names too.
    EXPECT_EQ(FileNames(QStringLiteral("\"Faktura/a b.pdf\"; Faktura/c.csv ;;")), (QStringList{"Faktura/a b.pdf", "Faktura/c.csv"}));
    EXPECT_EQ(FileNames(QStringLiteral("a.pdf,b.pdf"), true), (QStringList{"a.pdf", "b.pdf"}));
    const std::pair<const char*, QStringList> recipients[] = {
        {" a@b.no; c@d.no ,e@f.no", {"a@b.no", "c@d.no", "e@f.no"}},
        {"a@b.no,", {"a@b.no"}}, // a direct send with no copy
        {" ;, ; ", {}},
    };
    // Semicolon and comma both separate here, even mixed in one text, and a text of separators
    // alone gives an empty list instead of a list of empty addresses.
    for (const auto& [text, addresses] : recipients)
        EXPECT_EQ(Addresses(QString::fromLatin1(text)), addresses) << text;

    // The trimmed server name has to be the whole word. A match on part of it would take
    // outlook.office365.com, an ordinary mail host, for the program.
    EXPECT_TRUE(IsOutlook(QStringLiteral(" Outlook ")));
    EXPECT_FALSE(IsOutlook(QStringLiteral("outlook.office365.com")));
    // The context comes back in lower case, an empty one is accepted as no context, and a code
    // that isn't known raises.
    EXPECT_EQ(CheckedContext(QStringLiteral("KU")), QStringLiteral("ku"));
    EXPECT_EQ(CheckedContext(QString()), QString());
    EXPECT_THROW(CheckedContext(QStringLiteral("ag")), Exception);

    // A mode out of range falls back to 0 and is not clamped to the nearest one.
    EXPECT_EQ(TlsMode(7), 0);
    EXPECT_EQ(TlsMode(3), 3);
    // With mode 1 both an unset port (0) and the plain default 25 turn into 465, while a port
    // chosen on purpose, such as 587, is kept. Without it 0 becomes 25.
    EXPECT_EQ(SmtpPort(0, 0), 25);
    EXPECT_EQ(SmtpPort(25, 1), 465);
    EXPECT_EQ(SmtpPort(0, 1), 465);
    EXPECT_EQ(SmtpPort(587, 1), 587);
}

// Each test gets its own loopback server with TLS and a login, the outbound workers running in
// this process, and profile 51 as the standard profile pointing at that server. The login given to
// the server must match the user name and password stored for the profile in SetUp, or each send
// over it is refused.
class SendByEMailTest : public TPlainUserWindowTest {
protected:
    SendByEMailTest() : Smtp(Certificates.Server(), Certificates.ServerKey(), QStringLiteral("ordre"), QStringLiteral("hemmelig")) {}
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // This path is shared by the whole process, so TearDown clears it again. It is set before
        // the workers start, so they can check the fake server's certificate from their first
        // send.
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
        // The standard flag is cleared on the existing profiles first, which leaves 51 as the one
        // standard profile. The port is bound as a parameter because it is known first when the
        // fake server runs, and the password goes in a table of its own, apart from the profile
        // the dialog shows.
        Sql(QStringLiteral("update EpostProfil set Epp_Standard = 0;"
                           "insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_SvarTil, Epp_Mailserver, Epp_Port,"
                           " Epp_Brukernavn, Epp_Standard)"
                           " values (51, 'Standard', 'ordre@example.no', 'Ostrel Ordre <ordre@example.no>', 'svar@example.no',"
                           " '127.0.0.1', :P, 'ordre', 1);"
                           "insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (51, 'hemmelig')"),
            {{QStringLiteral("P"), Smtp.Port()}});
    }
    void TearDown() override
    {
        // The reverse order of SetUp: the workers are stopped while the certificate path and the
        // base fixture they were started with are still there.
        Outbound.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        TPlainUserWindowTest::TearDown();
    }
    // The texts of the message boxes so far on one line, for the output of a failed check.
    QString Shown() const { return (*Boxes)->Texts().join(QLatin1Char('|')); }
    // The headers of a mail as it arrived, unfolded.
    static QByteArray Header(const TFakeSmtpServer::Mail& mail, const QByteArray& name)
    {
        for (const QByteArray& line : mail.Data.split('\n'))
            if (line.startsWith(name + ": "))
                return line.mid(name.size() + 2).trimmed();
        // A missing header reads as empty, so a comparison with an expected value fails in the
        // ordinary way.
        return {};
    }
    static void WriteFiles(const QStringList& names)
    {
        for (const QString& name : names) {
            QFile f(name);
            // A fatal assertion leaves just this helper, not the test that called it; the test
            // goes on without the remaining files.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("innhold " + name.toUtf8());
        }
    }
    // Members are constructed in the order they are declared, and the server's constructor takes
    // its certificate and key from this one. It must therefore stay above the server.
    TTestCertificates Certificates;
    TFakeSmtpServer Smtp;
    std::unique_ptr<TInProcessOutbound> Outbound;
};

TEST_F(SendByEMailTest, TheDialogSendsOverTheStandardProfileOnceAsked)
{
    TfrmSendByEMail mail;
    EXPECT_EQ(mail.windowTitle(), QStringLiteral("Send som e-post"));
    EXPECT_EQ(mail.ledHost->text(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(mail.ledHost->isReadOnly()) << "the mail goes to the profile's own server";
    EXPECT_EQ(mail.Profile(), 51);
    EXPECT_EQ(mail.ledFrom->text(), QStringLiteral("Ostrel Ordre <ordre@example.no>"));
    EXPECT_EQ(mail.ledReplyTo->text(), QStringLiteral("svar@example.no"));
    EXPECT_EQ(mail.GetMailLog(), (QStringList{QStringLiteral("Status..."), QString()}));
    EXPECT_EQ(mail.ledSubject->placeholderText(), QStringLiteral("Emne til denne e-posten"));
    EXPECT_EQ(mail.Body->placeholderText(), QStringLiteral("Meldingsteksten skriver du her..."));

    // Each flag starts as the opposite of what is expected, so the checks fail if the callback
    // below is never run.
    bool hidden = false, enabledWithoutAt = true, settingsShown = false;
    // Registered before ShowModal, which doesn't return until the dialog is closed; the callback
    // then works the open dialog. What it finds is kept in locals and checked afterwards.
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* dialog) {
        hidden = dialog->pnlSettings->isHidden();
        dialog->btnSettings->click();
        settingsShown = dialog->pnlSettings->isVisible();
        Type(dialog->ledTo, QStringLiteral("kari"));
        Type(dialog->ledSubject, QStringLiteral("Ordre 7"));
        enabledWithoutAt = dialog->btnSend->isEnabled();
        Type(dialog->ledTo, QStringLiteral("kari@example.no"));
        Type(dialog->ledCC, QStringLiteral("lager@example.no"));
        dialog->Body->setPlainText(QStringLiteral("Vedlagt."));
        (*Boxes)->Answers = {TModalResult::mrNo, TModalResult::mrYes};
        dialog->btnSend->click(); // No: nothing happens
        // The second click is made just when the first left the dialog open. Had the No sent the
        // mail, there would be one question instead of the two expected below.
        if (dialog->ModalResult() == TModalResult::mrNone)
            dialog->btnSend->click();
    });
    EXPECT_EQ(mail.ShowModal(), TModalResult::mrOk) << Shown().toStdString();
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(settingsShown);
    EXPECT_FALSE(enabledWithoutAt);
    EXPECT_EQ((*Boxes)->Texts(), (QStringList{"Vil du sende e-posten ?", "Vil du sende e-posten ?"}));
    EXPECT_TRUE(mail.MailSent());
    EXPECT_FALSE(mail.btnStandardProfil->isEnabled());
    // Fatal, since the next line takes the first mail and there must be one.
    ASSERT_EQ(Smtp.Mails().size(), 1);
    const TFakeSmtpServer::Mail got = Smtp.Mails().first();
    EXPECT_TRUE(got.Encrypted);
    EXPECT_EQ(got.User, QStringLiteral("ordre"));
    // These are the recipients given to the server, in angle brackets as received. The copy must
    // be among them, as a Cc header alone delivers nothing.
    EXPECT_EQ(got.To, (QStringList{"<kari@example.no>", "<lager@example.no>"}));
    EXPECT_EQ(Header(got, "Cc"), QByteArray("lager@example.no"));
    EXPECT_EQ(Header(got, "Reply-To"), QByteArray("svar@example.no"));
    EXPECT_TRUE(Header(got, "Message-ID").endsWith("@example.no>")) << got.Data.left(600).toStdString();
    EXPECT_TRUE(mail.GetMailLog().first().startsWith(QStringLiteral("Status: "))) << mail.GetMailLog().join('\n').toStdString();
    // The log tells that a login took place, while the next check keeps the password itself out of
    // it.
    EXPECT_TRUE(mail.GetMailLog().contains(QStringLiteral("Status: Logger inn")));
    EXPECT_FALSE(mail.GetMailLog().join(QLatin1Char('\n')).contains(QStringLiteral("hemmelig")));

    // The login went with the profile's password, which the user's session has no way to.
    const QString session = ostrel::db::kMainConnection;
    // Two ways to the password are tried from the user's own session, the table and the database
    // function, and both must raise. The count after them shows that no handing out was registered
    // on the user's role either.
    EXPECT_THROW(TDataSet::SelectValue(session, QStringLiteral("select Epp_Passord from EpostProfilHemmelig where Epp_ID = 51")), Exception);
    EXPECT_THROW(TDataSet::SelectValue(session, QStringLiteral("select dbo.EpostPassord(dbo.EpostSending(51), 51)")), Exception);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from HemmelighetUtlevering where Hu_Bruker = :R"), {{QStringLiteral("R"), FRole}}).toInt(), 0)
        << "no password handed out to the user";
}

TEST_F(SendByEMailTest, AFailingServerIsToldInTheStatusBoxAndNothingIsSent)
{
    // The fake server still expects the password from the fixture, so the login fails although the
    // profile is otherwise complete.
    Sql(QStringLiteral("update EpostProfilHemmelig set Epp_Passord = 'feil-passord' where Epp_ID = 51"));
    TfrmSendByEMail mail;
    bool stayed = false, statusShown = false;
    QString status;
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* dialog) {
        Type(dialog->ledTo, QStringLiteral("kari@example.no"));
        Type(dialog->ledSubject, QStringLiteral("Ordre 7"));
        // No answers are prepared here, yet the send gets as far as the server: the fake box lets
        // the question through by default.
        dialog->btnSend->click();
        // Read before Cancel is clicked, which sets the modal result and closes the dialog.
        // Afterwards it could not be seen that the failed send had left it open.
        stayed = dialog->ModalResult() == TModalResult::mrNone;
        statusShown = dialog->pnlSettings->isVisible();
        status = dialog->StatusMemo->toPlainText();
        dialog->btnCancel->click();
    });
    EXPECT_EQ(mail.ShowModal(), TModalResult::mrCancel);
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(statusShown);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Kunne ikke sende e-post: e-postserveren avviste brukernavn eller passord")))
        << status.toStdString();
    // The password that was tried must not be repeated to the user in the error text.
    EXPECT_FALSE(status.contains(QStringLiteral("feil-passord")));
    EXPECT_FALSE(mail.MailSent());
    EXPECT_TRUE(Smtp.Mails().isEmpty());
    EXPECT_EQ((*Boxes)->Texts(), QStringList{"Vil du sende e-posten ?"}) << "no box for the failure";
}

TEST_F(SendByEMailTest, ARecipientTheServerRefusesIsLeftOutOfTheDialogsSend)
{
    Smtp.RefuseRecipient(QStringLiteral("ukjent@example.no"));
    TfrmSendByEMail mail;
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* dialog) {
        Type(dialog->ledTo, QStringLiteral("ukjent@example.no;kari@example.no"));
        Type(dialog->ledSubject, QStringLiteral("Ordre 7"));
        dialog->btnSend->click();
        // Closes the dialog if the send failed, as ShowModal would otherwise wait forever. The
        // result is then mrCancel, and the check below fails with the status text.
        if (dialog->ModalResult() == TModalResult::mrNone)
            dialog->btnCancel->click();
    });
    EXPECT_EQ(mail.ShowModal(), TModalResult::mrOk) << mail.StatusMemo->toPlainText().toStdString();
    ASSERT_EQ(Smtp.Mails().size(), 1);
    EXPECT_EQ(Smtp.Mails().first().To, QStringList{"<kari@example.no>"});

    // Without the dialog one refused recipient fails the send, told as a warning and not raised.
    TfrmSendByEMail direct;
    direct.SendMail(QStringLiteral("Ordre 8"), QStringLiteral("x"), QStringLiteral("ukjent@example.no,kari@example.no"), QString());
    EXPECT_FALSE(direct.MailSent());
    EXPECT_EQ(Smtp.Mails().size(), 1);
    ASSERT_FALSE((*Boxes)->Texts().isEmpty());
    EXPECT_TRUE((*Boxes)->Texts().last().startsWith(
        QStringLiteral("Feil oppstod ved sending av dokument til ukjent@example.no,kari@example.no (Feil:Kunne ikke sende e-post: ")))
        << Shown().toStdString();
}

TEST_F(SendByEMailTest, ThePickListOffersTheCustomersAddressesButTheOneInTil)
{
    // The customer has post@ twice in different case, a blank field and faktura@, which is put in
    // the recipient field below. Both persons point at id 10002, but just Per belongs to table
    // 'ku'; Lev's 'le' means another table with the same number. That leaves per@ and post@ to
    // offer.
    Sql(QStringLiteral("update Kunde set Ku_Epost = 'post@kunde.no', Ku_Epost_Faktura = 'faktura@kunde.no',"
                       " Ku_Epost_Ordrebekreftelse = 'POST@kunde.no', Ku_Epost_Pakkseddel = ' ' where Ku_ID = 10002;"
                       "insert into Person (Pe_ID, Pe_Fk_ID, Pe_Tabell_ID, Pe_Navn, Pe_EMail) values"
                       " (9901, 10002, 'ku', 'Per', 'per@kunde.no'), (9902, 10002, 'le', 'Lev', 'lev@kunde.no')"));
    TfrmSendByEMail mail;
    // A refused context must not disturb the one already set: "KU" is stored as "ku", and the
    // failed "ag" after it changes nothing.
    EXPECT_THROW(mail.SetOstrelContext(QStringLiteral("xx")), Exception);
    mail.SetOstrelContext(QStringLiteral("KU"));
    EXPECT_THROW(mail.SetOstrelContext(QStringLiteral("ag")), Exception);
    EXPECT_EQ(mail.OstrelContext(), QStringLiteral("ku")) << "the previous context stays";
    mail.OstrelId = 10002;
    // Set before the dialog opens, because the list leaves out what the field holds at that time.
    // The callback replaces the text later, and faktura@ is still not offered.
    mail.ledTo->setText(QStringLiteral("faktura@kunde.no"));
    QStringList offered, merged;
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* dialog) {
        for (QAction* a : dialog->ccbEmailList->Items())
            offered << a->text();
        // The first pass over the items ticks them all and the second unticks them. The typed
        // address must come through both, first with the offered ones after it and then alone.
        Type(dialog->ledTo, QStringLiteral("sjef@firma.no"));
        for (QAction* a : dialog->ccbEmailList->Items())
            a->trigger();
        merged << dialog->ledTo->text();
        for (QAction* a : dialog->ccbEmailList->Items())
            a->trigger();
        merged << dialog->ledTo->text();
        dialog->btnCancel->click();
    });
    mail.ShowModal();
    // Distinct in any case, blanks left out, contact persons of the customer only.
    ASSERT_EQ(offered.size(), 2) << offered.join(',').toStdString();
    // Compared in lower case because post@ and POST@ are the same address and either spelling may
    // be the one offered.
    EXPECT_EQ(offered.join(QLatin1Char(',')).toLower(), QStringLiteral("per@kunde.no,post@kunde.no"));
    EXPECT_EQ(merged.value(0), QStringLiteral("sjef@firma.no;") + offered.join(QLatin1Char(';')));
    EXPECT_EQ(merged.value(1), QStringLiteral("sjef@firma.no"));
}

TEST_F(SendByEMailTest, AnotherProfileSendsOverItsOwnServerWithoutTheDialog)
{
    QTemporaryDir dir;
    // The blank in the first name is what makes the quotes in the attachment list below necessary.
    const QString a = dir.filePath(QStringLiteral("a b.pdf")), b = dir.filePath(QStringLiteral("b.csv"));
    WriteFiles({a, b});
    // A profile without a login: the plain fake takes it without TLS.
    TFakeSmtpServer plain;
    // Profile 52 has no sender, so its address must be used, and a reply-to that differs from the
    // standard profile's. Profile 53 has blanks around the server name, which must not keep it
    // from being recognised.
    Sql(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_SvarTil, Epp_Mailserver, Epp_Port, Epp_Standard)"
                       " values (52, 'Lager', 'lager@example.no', '', 'svar@firma.no', '127.0.0.1', :P, 0),"
                       " (53, 'Outlook', 'ut@example.no', '', '', ' Outlook ', 0, 0)"),
        {{QStringLiteral("P"), plain.Port()}});
    TfrmSendByEMail mail;
    mail.Silent = true;
    // The last argument asks for the dialog, but Silent overrules it; no callback is registered
    // here to close one. The third file is never written, and it must be left out without stopping
    // the mail.
    mail.SendWithProfile(52, QStringLiteral("kari@example.no"), QStringLiteral("Faktura"), QStringLiteral("Vedlagt."),
                         QStringLiteral("\"") + a + QStringLiteral("\";") + b + QStringLiteral(";") + dir.filePath(QStringLiteral("borte.pdf")),
                         true);
    EXPECT_TRUE(mail.MailSent()) << mail.LastError().toStdString();
    EXPECT_EQ(mail.ledHost->text(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE((*Boxes)->Texts().isEmpty()) << "silent: no dialog, no box for the missing file";
    EXPECT_TRUE(Smtp.Mails().isEmpty()) << "not the standard profile's server";
    ASSERT_EQ(plain.Mails().size(), 1);
    const TFakeSmtpServer::Mail got = plain.Mails().first();
    EXPECT_EQ(got.From, QStringLiteral("<lager@example.no>")) << "the profile's address when it has no sender";
    EXPECT_EQ(got.To, QStringList{"<kari@example.no>"}) << "an empty copy leaves the To addresses alone";
    EXPECT_EQ(Header(got, "Reply-To"), QByteArray("svar@firma.no"));
    EXPECT_TRUE(got.Data.contains("filename=\"a b.pdf\"")) << got.Data.left(800).toStdString();
    EXPECT_TRUE(got.Data.contains("filename=\"b.csv\""));
    EXPECT_FALSE(got.Data.contains("borte.pdf"));
    EXPECT_EQ(mail.GetMailLog(), (QStringList{QStringLiteral("Status..."), QString()})) << "silent use keeps the status box";

    // A profile whose server is "Outlook" goes to Outlook even when the dialog is asked for; here there is none.
    TfrmSendByEMail outlook;
    bool shown = false;
    // With an interval of 0 it fires whenever the event loop is idle, also inside a modal dialog's
    // own loop. A dialog shown by mistake is thus noted and cancelled instead of hanging the test.
    QTimer cancel; // ends a dialog that should not have come
    cancel.setInterval(0);
    QObject::connect(&cancel, &QTimer::timeout, &outlook, [&] {
        if (outlook.IsModal()) {
            shown = true;
            outlook.btnCancel->click();
        }
    });
    cancel.start();
    // Caught by hand instead of with EXPECT_THROW, so that the message can be checked to name
    // Outlook. Returning without an exception counts as a failure.
    try {
        outlook.SendWithProfile(53, QStringLiteral("kari@example.no"), QStringLiteral("Emne"), QString(), QString(), true);
        ADD_FAILURE() << "sent";
    } catch (const Exception& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("Outlook"))) << e.Message().toStdString();
    }
    EXPECT_FALSE(shown);
    // An id without a profile raises, and does not fall back to the standard profile.
    EXPECT_THROW(outlook.SendWithProfile(99, QStringLiteral("kari@example.no"), QStringLiteral("Emne"), QString(), QString(), false),
                 Exception);
}

TEST_F(SendByEMailTest, TheFieldsAreRememberedWhenTheDialogClosesUnlessToldNot)
{
    // Opens the user's settings anew on each call and reads one value under the window's key. A
    // value that isn't there becomes an empty string, and Qt holds a null and an empty string
    // equal, so the checks against QString() mean "nothing stored".
    const auto stored = [](const char* name) {
        const auto registry = ostrel::ui::UserSettings();
        registry->beginGroup(ostrel::ui::WindowKey(QStringLiteral("TfrmSendByEMail")));
        return ostrel::ui::StoredValue(*registry, QString::fromLatin1(name)).toString();
    };
    {
        // Each dialog lives in a block of its own, so it is destroyed before the settings are
        // read. The order of the blocks matters: the two that must write nothing come before the
        // one that does, while the store is still empty.
        TfrmSendByEMail never; // never shown: nothing written
        never.ledTo->setText(QStringLiteral("ingen@example.no"));
    }
    EXPECT_EQ(stored("To"), QString());
    {
        TfrmSendByEMail ignored;
        // Set before the dialog is shown, and closed with Cancel just like the dialog below that
        // does write. The flag is what makes the difference.
        ignored.IgnoreRegistry = true;
        WhenModalOf<TfrmSendByEMail>([](TfrmSendByEMail* dialog) {
            dialog->ledTo->setText(QStringLiteral("ignorert@example.no"));
            dialog->btnCancel->click();
        });
        ignored.ShowModal();
    }
    EXPECT_EQ(stored("To"), QString());
    {
        TfrmSendByEMail mail;
        WhenModalOf<TfrmSendByEMail>([](TfrmSendByEMail* dialog) {
            dialog->ledFrom->setText(QStringLiteral("Lager <lager@example.no>"));
            dialog->ledTo->setText(QStringLiteral("kari@example.no"));
            dialog->ledCC->setText(QStringLiteral("lager@example.no"));
            // Cancel is enough for the fields to be remembered; nothing has to be sent.
            dialog->btnCancel->click();
        });
        mail.ShowModal();
    }
    EXPECT_EQ(stored("Host"), QString()) << "the server is the profile's, not the user's";
    EXPECT_EQ(stored("From"), QStringLiteral("Lager <lager@example.no>"));
    EXPECT_EQ(stored("To"), QStringLiteral("kari@example.no"));
    EXPECT_EQ(stored("CC"), QStringLiteral("lager@example.no"));
    // The remembered sender comes back before the profile's; "Hent fra standard epost profil" takes the profile's.
    TfrmSendByEMail again;
    // The sender is the user's remembered one while the server still comes from the profile, so
    // the two are filled from different sources. The button then replaces the sender.
    EXPECT_EQ(again.ledFrom->text(), QStringLiteral("Lager <lager@example.no>"));
    EXPECT_EQ(again.ledHost->text(), QStringLiteral("127.0.0.1"));
    again.btnStandardProfil->click();
    EXPECT_EQ(again.ledFrom->text(), QStringLiteral("Ostrel Ordre <ordre@example.no>"));
}

TEST_F(SendByEMailTest, AttachmentsAreAddedAndOpenedAndTheDialogFitsTheScreen)
{
    QTemporaryDir dir;
    const QString a = dir.filePath(QStringLiteral("a.pdf")), b = dir.filePath(QStringLiteral("b.pdf"));
    WriteFiles({a, b});
    auto& shell = ostrel::ui::Shell();
    const auto chooser = shell.OpenFileNames;
    const auto opener = shell.OpenDocument;
    QStringList opened;
    shell.OpenFileNames = [&](QWidget*, const QString&) { return QStringList{a, b}; };
    shell.OpenDocument = [&](const QString& name) {
        opened << name;
        return true;
    };
    TfrmSendByEMail mail;
    EXPECT_FALSE(mail.btnShowAttachment->isEnabled());
    mail.ledAttachment->setText(dir.filePath(QStringLiteral("borte.pdf")));
    // The chosen files are added after what the field already holds, joined with "; " and with the
    // platform's separators. The name already there stays, even though no such file exists.
    mail.btnAttachment->click();
    EXPECT_EQ(mail.ledAttachment->text(), QDir::toNativeSeparators(dir.filePath(QStringLiteral("borte.pdf"))) + QStringLiteral("; ") +
                                              QDir::toNativeSeparators(a) + QStringLiteral("; ") + QDir::toNativeSeparators(b));
    ASSERT_TRUE(mail.btnShowAttachment->isEnabled());
    mail.btnShowAttachment->click();
    EXPECT_EQ(opened, (QStringList{a, b})) << "a name that is no file is not opened";
    shell.OpenFileNames = chooser;
    shell.OpenDocument = opener;

    // With the settings panel shown it still fits the screen the windows are drawn for.
    mail.btnSettings->click();
    // In each direction the larger of the layout's own minimum and the one set on the window. The
    // settings panel is opened first because it adds to the space needed.
    const QSize needed = mail.minimumSizeHint().expandedTo(mail.minimumSize());
    EXPECT_LE(needed.width(), 1600);
    EXPECT_LE(needed.height(), 1000);
}

} // namespace
