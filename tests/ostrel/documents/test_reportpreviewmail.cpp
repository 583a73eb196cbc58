// "Send pr. e-post" of the report preview as a plain user: the export is attached in the
// e-mail dialog and reaches a loopback SMTP server whole from the service's worker, over the
// standard e-mail profile.
#include "printjobtest.h"

#include "core/report/reportpreview.h"
#include "core/ui/shellservice.h"
#include "core/ui/tfrmsendbyemail.h"
#include "apiservice/outboundmail.h"
#include "../../fakes/fakesmtpserver.h"
#include "../../support/inprocessoutbound.h"
#include "../../support/tlsfixture.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Connects the preview to a real sending path: the dialog hands the mail to the service's worker,
// run inside the test, which delivers it over the network to a server on this machine.
class PreviewMailTest : public TPlainUserWindowTest {
protected:
    // The server is built from the certificates, and members are built in the order they are
    // declared, so Certificates must stay above Smtp. The login given here must match the profile
    // stored in SetUp.
    PreviewMailTest() : Smtp(Certificates.Server(), Certificates.ServerKey(), QStringLiteral("rapport"), QStringLiteral("hemmelig")) {}
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        // The sender must accept the test's own certificate authority. The path is shared by the
        // process, so TearDown clears it again.
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
        // The other profiles lose their standard mark first, which leaves profile 41 as the only
        // one the dialog can pick as standard. The port comes from the running server.
        Sql(QStringLiteral("update EpostProfil set Epp_Standard = 0;"
                           "insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_Mailserver, Epp_Port, Epp_TLS,"
                           " Epp_Brukernavn, Epp_VisDialog, Epp_Standard)"
                           " values (41, 'Rapporter', 'rapport@example.no', 'Ostrel Rapport <rapport@example.no>', '127.0.0.1', :P, 0,"
                           " 'rapport', 1, 1);"
                           "insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (41, 'hemmelig')"),
            {{QStringLiteral("P"), Smtp.Port()}});
    }
    void TearDown() override
    {
        // The worker is stopped first, while the settings and the base fixture it was started with
        // are still in place.
        Outbound.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        TPlainUserWindowTest::TearDown();
    }
    TTestCertificates Certificates;
    TFakeSmtpServer Smtp;
    std::unique_ptr<TInProcessOutbound> Outbound;
};

TEST_F(PreviewMailTest, TheExportIsMailedWithItsAttachmentIntact)
{
    QTemporaryDir dir;
    ostrel::report::TReportDocument doc;
    // The document is built by hand, one page with one line of text, so no database or layout is
    // involved. The title matters: it becomes the mail's subject.
    doc.Title = QStringLiteral("Salgsrapport");
    const int font = doc.FontIndex(ostrel::report::TReportFont{.Family = QStringLiteral("DejaVu Sans")});
    doc.Pages.push_back({{ostrel::report::TDrawOp{.kind = ostrel::report::TDrawOp::Text, .font = font,
                                                   .rect = QRectF(20, 20, 100, 8), .text = QStringLiteral("Omsetning pr. avdeling")}}});
    TfrmReportPreview preview(doc);
    auto& shell = ostrel::ui::Shell();
    const auto keep = shell.SaveFileName;
    const QString file = dir.filePath(QStringLiteral("salg.pdf"));
    // Answers the save dialog with a fixed path. The shell is shared, so the earlier function is
    // kept and put back after the mail is sent.
    shell.SaveFileName = [&](QWidget*, const QString&, const QString&, const QString&) -> std::optional<QString> { return file; };
    QString attachment, subject, status;
    // The handler must be in place before the action is triggered, because the trigger does not
    // return until the modal dialog is closed.
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* mail) {
        attachment = mail->ledAttachment->text();
        subject = mail->ledSubject->text();
        mail->ledTo->setText(QStringLiteral("sjef@example.no"));
        mail->btnSend->click();
        // Without the cancel a failed sending would leave the dialog open and the test hanging.
        // The status text is saved for the failure message below.
        if (mail->ModalResult() == TModalResult::mrNone) { // not sent: the dialog stays
            status = mail->StatusMemo->toPlainText();
            mail->btnCancel->click();
        }
    });
    preview.actMail->trigger();
    Settle();
    shell.SaveFileName = keep;

    EXPECT_EQ(attachment, file);
    EXPECT_EQ(subject, QStringLiteral("Salgsrapport"));
    // Taking the first mail of an empty list is not allowed, so the test must stop here when
    // nothing has arrived.
    ASSERT_EQ(Smtp.Mails().size(), 1) << (*Boxes)->Texts().join(u'\n').toStdString() << status.toStdString();
    const TFakeSmtpServer::Mail mail = Smtp.Mails().first();
    EXPECT_TRUE(mail.Encrypted);
    EXPECT_EQ(mail.To, QStringList{QStringLiteral("<sjef@example.no>")});
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    QByteArray body = mail.Data;
    // Base64 in a mail is broken into lines. With the line ends removed it is one unbroken run,
    // and the whole file's encoding can be searched for as a single piece.
    body.replace("\r\n", "");
    EXPECT_TRUE(body.contains(pdf.readAll().toBase64())) << "the attachment arrived as written";
    EXPECT_TRUE(mail.Data.contains("salg.pdf"));
}

} // namespace
