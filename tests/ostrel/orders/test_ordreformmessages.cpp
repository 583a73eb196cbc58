// The order window's pick-up SMS as a plain user, sent by the service's worker (in-process) to
// a loopback SMS gateway: the recipient and text offered, the message sent with the gateway's
// password that only the service reads, and a failed send that says so and leaves the dialog
// open.
#include "ordreformtest.h"

#include "ostrel/orders/ordermessages.h"

#include "core/ui/tfrmnysms.h"
#include "../../fakes/fakehttpserver.h"
#include "../../support/inprocessoutbound.h"

#include <QListWidget>

namespace {

class OrdreFormMessagesTest : public OrdreFormTest {
protected:
    void BeforeConnect() override
    {
        OrdreFormTest::BeforeConnect();
        Sql(QStringLiteral("update Innstillinger set IN_SMSUrl = :U, IN_SMSKundenr = 4711;"
                           "insert into InnstillingerHemmelig (Inh_ID, In_SMSPassord) values (1, 'gw&pass')"
                           " on conflict (Inh_ID) do update set In_SMSPassord = excluded.In_SMSPassord;"
                           "update Ordre set Or_Telefon = '+47 900 11 222', Or_Dato = '2026-12-03 10:00' where Or_ID = 1"),
            {{QStringLiteral("U"), Gateway.BaseUrl() + QStringLiteral("/")}});
    }
    void SetUp() override
    {
        OrdreFormTest::SetUp();
        Outbound = std::make_unique<TInProcessOutbound>(FParams);
    }
    void TearDown() override
    {
        Outbound.reset();
        OrdreFormTest::TearDown();
    }
    TFakeHttpServer Gateway;
    std::unique_ptr<TInProcessOutbound> Outbound;
};

TEST_F(OrdreFormMessagesTest, ThePickupSmsGoesToTheOrdersTelephoneThroughTheGateway)
{
    TOrdreForm* form = LocateOrder(1);
    ASSERT_TRUE(form);
    int status = 500;
    Gateway.SetResponder([&](const TFakeHttpServer::Request&) { return TFakeHttpServer::Response{.status = status}; });
    QString phone, text;
    bool statusHidden = false;
    WhenModalOf<TfrmNySMS>([&](TfrmNySMS* dlg) {
        phone = dlg->txtPhone->text();
        text = dlg->txtSMS->toPlainText();
        statusHidden = !dlg->lbStatus->isVisibleTo(dlg);
        // The gateway fails first: told, nothing closes; then it answers with a redirect.
        dlg->btnSend->click();
        EXPECT_TRUE(dlg->isVisible());
        status = 302;
        dlg->btnSend->click();
    });
    form->Messages->btnSMS->trigger();
    Settle();
    EXPECT_EQ(phone, QStringLiteral("+47 900 11 222"));
    EXPECT_EQ(text, QStringLiteral("Ref. OrdreNr. 1. Dato 03.des.2026. Kjære kunde, din bestilling er nå ankommet og kan hentes i "
                                   "butikken sin åpningstid. Ta med ordrenummer og legitimasjon. Med vennlig hilsen Ostrel Demo AS"));
    EXPECT_TRUE(statusHidden);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Kunne ikke sende SMS: HTTP/1.1 500"))) << Shown().toStdString();
    EXPECT_FALSE(Shown().contains(QStringLiteral("gw&pass")));
    ASSERT_EQ(Gateway.Requests().size(), 2);
    EXPECT_TRUE(Gateway.Requests().last().rawQuery.startsWith(
        QStringLiteral("fct=1&cti=4711&pwd=gw%26pass&phn=%2B4790011222&msg=Ref.%20OrdreNr.%201.%20Dato%2003.des.2026.%20Kj%C3%A6re")))
        << Gateway.Requests().last().rawQuery.toStdString();
    // The password went with the service's request alone: never handed to the user's session,
    // which cannot read it.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from HemmelighetUtlevering where Hu_Bruker = :R"), {{QStringLiteral("R"), FRole}}).toInt(), 0);
    EXPECT_ANY_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select dbo.SmsPassord(dbo.SmsSending())")));
    EXPECT_ANY_THROW(TDataSet::SelectValue(ostrel::db::kMainConnection, QStringLiteral("select In_SMSPassord from InnstillingerHemmelig")));

    (*Boxes)->Shown.clear();
    // The delivery details' button, on their page.
    Child<QTabWidget>(form, "pcOrdre")->setCurrentWidget(Child<QWidget>(form, "tsLevering"));
    Settle();
    form->Messages->cxButton1->click();
    EXPECT_EQ(Shown(), QStringLiteral("Kan implementeres senere om ønskelig"));
}

} // namespace
