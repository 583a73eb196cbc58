// The delivery details' e-mail of a Halvmark installation, as a plain user against a
// loopback SMTP server: the confirmation attached, the status told, the log line at the top,
// a status of 0 refused, and a failed or cancelled sending that leaves the log as it was.
#include "ordreformtest.h"

#include "ostrel/orders/ordermail.h"

#include "core/ui/partinterfaces.h"

#include <QPlainTextEdit>
#include <QPointer>
#include "core/ui/tfrmsendbyemail.h"
#include "core/ui/windowregistry.h"
#include "../../fakes/fakesmtpserver.h"
#include "../../support/inprocessoutbound.h"

namespace {

// The order print dialog's stand-in: a confirmation file per order.
class TTestConfirmation : public QWidget, public IOrderConfirmationPdf {
public:
    explicit TTestConfirmation(QWidget* owner) : QWidget(owner) {}
    // Writes the order number into the file, so a test can tell from the mail's bytes which order
    // was rendered. The QFile is local and closes on return, so the content is on disk before the
    // caller gets the path.
    QList<QString> PrintOrdrebekreftelse2(int orId) override
    {
        const QString name = Dir().filePath(QStringLiteral("Ordrebekreftelse %1.pdf").arg(orId));
        QFile f(name);
        f.open(QIODevice::WriteOnly);
        f.write("%PDF-1.4 bekreftelse " + QByteArray::number(orId));
        return {name};
    }
    // One directory for the whole process, made at the first call. The path handed out stays valid
    // after the widget is gone.
    static QTemporaryDir& Dir()
    {
        static QTemporaryDir dir;
        return dir;
    }
};

class OrdreFormMailTest : public OrdreFormTest {
protected:
    // Seeds order 1 with status 1, one recipient and an earlier log text, and a standard mail
    // profile whose port is that of the Smtp member. A mail sent by the form therefore ends up in
    // Smtp.Mails().
    void BeforeConnect() override
    {
        OrdreFormTest::BeforeConnect();
        Sql(QStringLiteral("update Innstillinger set In_Firmanavn = 'Halvmark Selskapsmat AS';"
                           "insert into Prosjekt (Pkt_ID, Pkt_Navn) values (7, 'Julebord');"
                           "update Ordre set Or_Pkt_ID = 7, Or_Dato = '2026-01-02 09:00', Or_An_ID = 'ADM' where Or_ID = 1;"
                           "insert into Ordrelevering (Od_Or_ID, Od_Leveringssted, Od_TidStart, Od_Navn, Od_Epost, Od_Status, Od_Fritekst3)"
                           " values (1, 'Festsalen', '2026-01-20 18:00', 'Kari Nordmann', 'kari@example.no', 1, 'tidligere');"
                           "insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Avsender, Epp_Mailserver, Epp_Port, Epp_Standard)"
                           " values (9, 'Ordre', 'ordre@example.no', 'Halvmark <ordre@example.no>', '127.0.0.1', :P, 1)"),
            {{QStringLiteral("P"), Smtp.Port()}});
    }
    void SetUp() override
    {
        OrdreFormTest::SetUp();
        // The form finds its print dialog by this name, so the name must match the one it looks
        // up. The widget belongs to the owner passed in.
        TPartRegistry::Register(QStringLiteral("TOrdreUtskriftForm"), [](QWidget* owner) { return new TTestConfirmation(owner); });
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
    }
    void TearDown() override
    {
        // Released before the base class tears down. Left to the destructor, it would outlive
        // everything TearDown removes.
        Outbound.reset();
        OrdreFormTest::TearDown();
    }
    // Read from the database and not from the form's dataset, so it shows what was saved.
    QString Log() { return Value(QStringLiteral("select Od_Fritekst3 from Ordrelevering where Od_Or_ID = 1")).toString(); }
    TFakeSmtpServer Smtp;
    std::unique_ptr<TInProcessOutbound> Outbound;
};

TEST_F(OrdreFormMailTest, TheConfirmationGoesWithTheStatusAndTheSendingIsLogged)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Settle();
    // Turns null if the window is deleted, so the last check can look at the form without touching
    // freed memory.
    const QPointer<TOrdreForm> shown(form);
    QString subject, body, to, attachment;
    // Set up before the click, because the dialog is modal and the click does not return until it
    // closes. The texts are copied out here as the dialog may be gone afterwards.
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* mail) {
        subject = mail->ledSubject->text();
        body = mail->Body->toPlainText();
        to = mail->ledTo->text();
        attachment = QFileInfo(mail->ledAttachment->text()).fileName();
        mail->btnSend->click();
    });
    form->Mail->btnSendEPost->click();
    Settle();
    EXPECT_EQ(subject, QStringLiteral("Din bestilling av 02.jan.2026, med ordre nr. 1"));
    EXPECT_EQ(body, QStringLiteral("Din bestilling er: Godkjent"));
    EXPECT_EQ(to, QStringLiteral("kari@example.no"));
    EXPECT_EQ(attachment, QStringLiteral("Ordrebekreftelse 1.pdf"));
    ASSERT_EQ(Smtp.Mails().size(), 1) << Shown().toStdString();
    EXPECT_EQ(Smtp.Mails().first().To, QStringList{QStringLiteral("<kari@example.no>")});
    // The 22 bytes of the file become 32 base64 characters, short enough to stand on one line of
    // the mail, so a plain search finds them.
    EXPECT_TRUE(Smtp.Mails().first().Data.contains(QByteArray("%PDF-1.4 bekreftelse 1").toBase64()));
    // The newest sending first, then what the log held.
    const QString log = Log();
    // Only the end is compared, since the entry starts with the time of sending. A carriage return
    // parts it from the older text.
    EXPECT_TRUE(log.endsWith(QStringLiteral(", sendt e-post : Din bestilling er: Godkjent\rtidligere"))) << log.toStdString();
    EXPECT_TRUE(shown.isNull() || !shown->isVisible()) << "a Halvmark order window closes once the order is sent";
}

TEST_F(OrdreFormMailTest, AChangedStatusIsToldAndARegisteredOneRefused)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    Settle();
    // The status changed since the details were read: both are named. Cancelled: nothing logged.
    Choose(Child<QComboBox>(form, "cbOd_Status"), 2);
    QString body;
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* mail) {
        body = mail->Body->toPlainText();
        mail->btnCancel->click();
    });
    form->Mail->btnSendEPost->click();
    Settle();
    EXPECT_EQ(body, QStringLiteral("Status er endret fra Godkjent til Avvist"));
    EXPECT_EQ(Value(QStringLiteral("select Od_Status from Ordrelevering where Od_Or_ID = 1")).toInt(), 2) << "the edit was saved first";
    EXPECT_EQ(Log(), QStringLiteral("tidligere"));
    EXPECT_TRUE(Smtp.Mails().isEmpty());

    // A server that refuses the recipient: told in the status box, the dialog stays, nothing is logged.
    Smtp.RefuseRecipients(true);
    // Both values are read inside the handler, right after the failed send and before the cancel
    // closes the dialog.
    bool stayed = false;
    QString status;
    WhenModalOf<TfrmSendByEMail>([&](TfrmSendByEMail* mail) {
        mail->btnSend->click();
        stayed = mail->isVisible();
        status = mail->StatusMemo->toPlainText();
        mail->btnCancel->click();
    });
    (*Boxes)->Shown.clear();
    form->Mail->btnSendEPost->click();
    Settle();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(status.startsWith(QStringLiteral("Kunne ikke sende e-post: e-postserveren tok ikke imot mottakeren kari@example.no")))
        << status.toStdString();
    EXPECT_EQ(Log(), QStringLiteral("tidligere"));

    // Registered: refused before anything is rendered or asked.
    Sql(QStringLiteral("update Ordrelevering set Od_Status = 0 where Od_Or_ID = 1"));
    // The status was changed behind the dataset's back; without the refresh the form would still
    // hold 2.
    form->model->OrdreLevering->Refresh();
    try {
        // Called directly and not by a click, so the exception comes straight to the catch below.
        form->Mail->btnSendEPostClick();
        ADD_FAILURE() << "sent";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du må velge status godkjent eller avvist før du kan sende e-post."));
    }
}

TEST(OrdreMail, TheTextsOfTheDeliveryDetailsMail)
{
    using namespace ostrel::orders;
    // Two different statuses give the text of a change, from the first to the second; two equal
    // ones, as 2 and 2 below, give the plain status text.
    EXPECT_EQ(DeliveryMailBody(0, 1), QStringLiteral("Status er endret fra Registrert til Godkjent"));
    EXPECT_EQ(DeliveryMailBody(2, 2), QStringLiteral("Din bestilling er: Avvist"));
    // The day is written without a leading zero, the time with them, and the new entry goes before
    // the old log.
    EXPECT_EQ(DeliveryMailLog(QDateTime(QDate(2026, 3, 5), QTime(8, 4, 9)), QStringLiteral("x"), QStringLiteral("før")),
              QStringLiteral("5 mar 2026 08:04:09, sendt e-post : x\rfør"));
}

} // namespace
