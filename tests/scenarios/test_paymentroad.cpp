// The payment road of Trinnel through the REST API service itself: a login that is only a
// member of r_OstrelUser starts Trinnel from its ini and finishes web orders of the demo shop,
// and ostrel-api, reached with Basic credentials, calls the loopback Vipps, Nets Easy and Klarna.
// The seams: what each provider did (captured once), the payment rows Trinnel and the service
// wrote, and the answers the service keeps by Idempotency-Key. A Nets Easy order finished and
// its return credited against the charge; a Klarna order's first capture by the service's
// ProcessPayment and a later one charged with the rest released; a Vipps capture and a
// refusal; an order of a provider instance reached with tickets, finished by two sessions at
// once, charged once.
#include "apiservice/apiservice.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "../apiservice/fakeprovideraccess.h"
#include "../apiservice/servicelogin.h"
#include "../fakes/fakepaymentproviders.h"
#include "testdatabase.h"
#include "testutil.h"
#include "tlsfixture.h"
#include "trinnel/tfrmbetaledlg.h"
#include "trinnel/tfrmordreenkel.h"
#include "trinnel/trinnelstartup.h"
#include "trinnelroad.h"

#include <QCryptographicHash>
#include <QTimer>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

using Fake = TFakePaymentProvider;

TEST(PaymentRoad, APlainUsersPaymentsGoThroughTheServiceToTheProvidersOnce)
{
    TTestDatabase db(QStringLiteral("betalingsvei"), "OSTREL_TEST_DEMO");
    const QString check = QStringLiteral("betalingsvei_sjekk");
    db.Connection(check);
    TPlainUser user;
    const auto serviceLogin = NewServiceLogin({user.Name()}, check);
    TTestCertificates certs;
    certs.TrustInThisProcess();
    Fake vipps(Fake::Kind::Vipps, certs.Server(), certs.ServerKey());
    Fake nets(Fake::Kind::NetsEasy, certs.Server(), certs.ServerKey());
    Fake klarna(Fake::Kind::Klarna, certs.Server(), certs.ServerKey());
    for (const char* id : {"ne-29001", "ne-29501"})
        nets.AddPayment(QString::fromLatin1(id), 127250);
    klarna.AddPayment(QStringLiteral("K-29002"), 127250);
    vipps.AddPayment(QStringLiteral("V-29003"), 127250);

    TApiServiceOptions options;
    options.Certificate = certs.Server();
    options.Key = certs.ServerKey();
    options.Database = serviceLogin->Params(db.Name());
    options.Threads = 4;
    options.Payments.UserName = QStringLiteral("trinnel");
    options.Payments.PasswordDigest = QCryptographicHash::hash("hemmelig", QCryptographicHash::Sha256);
    options.Payments.Vipps = FakeProviderAccess(vipps);
    options.Payments.NetsEasy = FakeProviderAccess(nets);
    options.Payments.Klarna = FakeProviderAccess(klarna);
    TApiService service(options);
    service.Start();
    const QString api = QStringLiteral("https://127.0.0.1:%1/").arg(service.Port());

    const auto sql = [&](const QString& text, const QVariantHash& params = {}) { TDataSet::Exec(check, text, params); };
    const auto value = [&](const QString& text, const QVariantHash& params = {}) { return TDataSet::SelectValue(check, text, params); };
    // ProcessPayment through the service's address of the settings; the second instance's
    // account reached at the service, its password known to the database only.
    sql(QStringLiteral("update Innstillinger set In_ApiUrl = :U"), {{QStringLiteral("U"), api}});
    sql(QStringLiteral("update BetalingstilbyderForekomst set Btf_Endepunkt = :U where Btf_Id = 2950"), {{QStringLiteral("U"), api}});
    sql(QStringLiteral("insert into BetalingstilbyderForekomstHemmelig (Btf_Id, Btf_Passord) values (2950, 'forekomst-passord')"));

    const TTrinnelRoadFiles files(db.Name(), user, api);
    TDialogRecorderScope boxes;

    const auto row = [&](int orId) {
        return value(QStringLiteral("select concat_ws('|', Orb_Orbt_Id, Orb_BekreftetBelop, Orb_NetsEasy_BelastningReferanse) "
                                    "from OrdreBetaling where Orb_Or_Id = :Or"),
                     {{QStringLiteral("Or"), orId}})
            .toString();
    };
    // The operations of an order's payment with the routes whose answers are kept under
    // their keys: "CAPTURE DONE netseasy/v1/chargepayment 200", in order.
    const auto kept = [&](int orId) {
        return value(QStringLiteral("select string_agg(concat_ws(' ', o.Bop_Art, o.Bop_Status, s.Brs_Rute, s.Brs_Status), ', ' "
                                    "order by o.Bop_Id, s.Brs_Rute) "
                                    "from BetalingOperasjon o join OrdreBetaling b on b.Orb_Id = o.Bop_Orb_Id "
                                    "left join BetalingRuteSvar s on s.Brs_Nokkel = o.Bop_Nokkel::text where b.Orb_Or_Id = :Or"),
                     {{QStringLiteral("Or"), orId}})
            .toString();
    };

    bool walked = false;
    const int exitCode = RunTrinnel({.CloseWhenShown = true, .WhenShown = [&](TfrmOrdreEnkel& form) {
        walked = true;
        TfrmBetaleDlg pay;
        pay.Model->Settings = form.PaymentSettings;

        // Nets Easy: the delivered amount charged once, the charge id, confirmed amount and type
        // written; the return credited against that charge.
        ASSERT_TRUE(pay.Execute(29001, true, TCurrency(), true));
        const Fake::Payment charged = nets.PaymentOf(QStringLiteral("ne-29001"));
        EXPECT_EQ(charged.Log, QStringList{QStringLiteral("CHARGE 49750")});
        ASSERT_EQ(charged.ChargeIds.size(), 1);
        const QString chargeId = charged.ChargeIds.first();
        EXPECT_EQ(row(29001), QStringLiteral("4|497.50|") + chargeId);
        EXPECT_TRUE(pay.Execute(29001, true, TCurrency(-250), false));
        EXPECT_EQ(nets.PaymentOf(QStringLiteral("ne-29001")).Log, (QStringList{QStringLiteral("CHARGE 49750"), QStringLiteral("REFUND 25000")}));
        const auto requests = nets.Requests();
        EXPECT_TRUE(std::any_of(requests.begin(), requests.end(), [&](const auto& r) {
            return r.method == "POST" && r.path == QStringLiteral("/v1/charges/%1/refunds").arg(chargeId);
        }));
        EXPECT_EQ(row(29001), QStringLiteral("4|-250.00|") + chargeId);
        EXPECT_EQ(kept(29001), QStringLiteral("CAPTURE DONE netseasy/v1/chargepayment 200, CREDIT DONE netseasy/v1/refundcharge 200"));

        // Klarna: the first capture is the service's ProcessPayment of the delivered amount.
        EXPECT_TRUE(pay.Execute(29002, true, TCurrency(), true));
        EXPECT_EQ(klarna.PaymentOf(QStringLiteral("K-29002")).Log, QStringList{QStringLiteral("CAPTURE 49750")});
        EXPECT_EQ(row(29002).section(QLatin1Char('|'), 1, 1), QStringLiteral("497.50"));
        // A later delivery is charged by Trinnel and the rest of the reservation released.
        sql(QStringLiteral("update Ordrelinje set Ol_Bestilt = 2, Ol_Pris = 310, Ol_Levert = 1 where Ol_ID = 290022"));
        EXPECT_TRUE(pay.Execute(29002, true, TCurrency(), true));
        const Fake::Payment later = klarna.PaymentOf(QStringLiteral("K-29002"));
        EXPECT_EQ(later.Log, (QStringList{QStringLiteral("CAPTURE 49750"), QStringLiteral("CAPTURE 38750"), QStringLiteral("RELEASE 38750")}));
        EXPECT_TRUE(later.Released);
        EXPECT_EQ(kept(29002).section(QStringLiteral(", "), 1),
                  QStringLiteral("CAPTURE DONE klarna/v3/capture 200, RELEASE DONE klarna/v3/releaseremainingauthorization 200"));

        // Vipps: a capture, then a refusal that is no success and writes nothing.
        EXPECT_TRUE(pay.Execute(29003, true, TCurrency(), true));
        EXPECT_EQ(vipps.PaymentOf(QStringLiteral("V-29003")).Captured, 49750);
        EXPECT_EQ(row(29003), QStringLiteral("2|497.50"));
        vipps.SetRefuse(true);
        EXPECT_FALSE(pay.Execute(29003, true, TCurrency(), false));
        vipps.SetRefuse(false);
        EXPECT_EQ(vipps.PaymentOf(QStringLiteral("V-29003")).Captured, 49750);
        EXPECT_EQ(row(29003), QStringLiteral("2|497.50"));

        // The instance's order finished by two sessions at once: one charge; the session that
        // comes while the charge is under way is refused and sends nothing.
        nets.SetDelayMs(500);
        TfrmBetaleDlg other;
        other.Model->Settings = form.PaymentSettings;
        QString refusal = QStringLiteral("not run");
        bool otherResult = false;
        QTimer::singleShot(150, [&] { refusal = RefusalOf([&] { otherResult = other.Execute(29501, true, TCurrency(), true); }); });
        EXPECT_TRUE(pay.Execute(29501, true, TCurrency(), true));
        nets.SetDelayMs(0);
        EXPECT_FALSE(otherResult);
        EXPECT_EQ(refusal, QStringLiteral("Betalingen behandles allerede av en annen bruker"));
        EXPECT_EQ(nets.PaymentOf(QStringLiteral("ne-29501")).Log, QStringList{QStringLiteral("CHARGE 49750")});
        EXPECT_EQ(row(29501), QStringLiteral("4|497.50|") + nets.PaymentOf(QStringLiteral("ne-29501")).ChargeIds.value(0));
        EXPECT_EQ(kept(29501), QStringLiteral("CAPTURE DONE netseasy/v1/chargepayment 200"));
    }});
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(walked) << boxes->Texts().join(QLatin1Char('\n')).toStdString();
    // Every ticket the sessions got was taken once, and the instance's password went nowhere.
    EXPECT_GT(value(QStringLiteral("select count(*) from BetalingForekomstBillett where Bfb_Btf_Id = 2950")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from BetalingForekomstBillett where Bfb_Brukt is null")).toInt(), 0);
    EXPECT_FALSE(boxes->Texts().join(QLatin1Char('\n')).contains(QStringLiteral("forekomst-passord")));
    RemoveConnection(check);
}

} // namespace
