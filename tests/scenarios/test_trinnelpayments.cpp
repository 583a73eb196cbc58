// The payment road of Trinnel, walked from the demo shop by a login that is only a member of
// r_OstrelUser: Trinnel starts offscreen from its ini, lists the web orders with payments, opens
// one with two payment rows and reads their statuses, answers the maximum credit of a return,
// takes payment silently of an order whose provider has no operations (nothing is written),
// and writes an order error row. Through the payment routes (a loopback stand-in of the REST
// API service): a Nets Easy web order finished (its delivered amount charged, the charge id,
// confirmed amount and type written) and its return credited against the charge; a Vipps
// capture and a refusal; a later Klarna Checkout capture that charges and releases the rest.
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "../fakes/fakepaymentroutes.h"
#include "testdatabase.h"
#include "tlsfixture.h"
#include "testutil.h"
#include "trinnel/betalemodel.h"
#include "trinnel/tfrmbetaledlg.h"
#include "trinnel/tfrmordreenkel.h"
#include "trinnel/trinnelstartup.h"
#include "trinnelroad.h"

#include <gtest/gtest.h>

namespace {

TEST(TrinnelPaymentRoad, APlainUserStartsTrinnelAndWorksTheOrdersPayments)
{
    TTestDatabase db(QStringLiteral("trinnelvei"), "OSTREL_TEST_DEMO");
    TPlainUser user;
    // The payment routes: the ini's account, and the web shop's provider instance reading
    // without its password (only the REST service has that).
    TTestCertificates certs;
    certs.TrustInThisProcess();
    TFakePaymentRoutes routes(certs.Server(), certs.ServerKey(), QStringLiteral("trinnel"), QStringLiteral("hemmelig"));
    routes.AddAccount(QStringLiteral("nettbutikk"), QString());
    routes.AddPayment(QStringLiteral("0f2d6c1e9a7b4c3d8e5f6a7b8c9d0e1f"), 127250);
    routes.AddPayment(QStringLiteral("ne-29001"), 127250);
    routes.AddPayment(QStringLiteral("V-29003"), 127250);
    routes.AddPayment(QStringLiteral("K-29002"), 127250, 10000);
    const TTrinnelRoadFiles files(db.Name(), user, routes.BaseUrl());
    TDialogRecorderScope boxes;
    const QSqlDatabase check = db.Connection(QStringLiteral("vei_sjekk"));
    const auto count = [&](const QString& sql) { return TDataSet::SelectValue(QStringLiteral("vei_sjekk"), sql).toInt(); };
    const int paymentsBefore = count(QStringLiteral("select count(*) from OrdreBetaling where Orb_Or_Id = 23002 and Orb_Orbt_Id = 1"));
    TDataSet::Exec(QStringLiteral("vei_sjekk"), QStringLiteral("update BetalingstilbyderForekomst set Btf_Endepunkt = :E where Btf_Id = 1"),
                   {{QStringLiteral("E"), routes.BaseUrl()}});
    const auto row = [&](int orId) {
        return TDataSet::SelectValue(QStringLiteral("vei_sjekk"),
                                     QStringLiteral("select concat_ws('|', Orb_Orbt_Id, Orb_BekreftetBelop, Orb_NetsEasy_BelastningReferanse) "
                                                    "from OrdreBetaling where Orb_Or_Id = :Or"),
                                     {{QStringLiteral("Or"), orId}})
            .toString();
    };

    bool walked = false;
    const int exitCode = RunTrinnel({.CloseWhenShown = true, .WhenShown = [&](TfrmOrdreEnkel& form) {
        walked = true;
        // The list: the seven web orders among the orders with payments; a search narrows it.
        EXPECT_GE(form.qryOrdreliste->RecordCount(), 7);
        form.Search(QStringLiteral("23006"));
        ASSERT_EQ(form.qryOrdreliste->RecordCount(), 1);
        EXPECT_EQ(form.qryOrdreliste->FieldByName(QStringLiteral("Bt_Navn"))->AsString(), QStringLiteral("Nets Easy"));

        // The order with two payment rows, in its payment window.
        TfrmBetaleDlg dlg(&form);
        dlg.Model->Settings = form.PaymentSettings;
        dlg.Prepare(23006);
        QStringList statuses;
        for (TDataSet* rows = dlg.Model->qryOrdreBetaling; !rows->Eof(); rows->Next())
            statuses << rows->FieldByName(QStringLiteral("Status"))->AsString();
        EXPECT_EQ(statuses, (QStringList{QStringLiteral("Reservert"), QStringLiteral("Trukket delvis")}));
        EXPECT_FALSE(dlg.btnSlett->isHidden());

        // The return's credit is capped at the delivered amount of a Nets Easy order.
        const TMaxCreditAmountResponse credit = dlg.GetMaxCreditAmount(23006);
        EXPECT_TRUE(credit.OK);
        EXPECT_EQ(credit.Amount.ToString(2), QStringLiteral("497.50"));

        // "Ta betalt" silently on an order paid in the store: no provider, nothing written.
        EXPECT_FALSE(dlg.Execute(23002, true, TCurrency(), false));

        EXPECT_TRUE(TBetaleModel::LogOrderError(23002, QStringLiteral("CAPTURE_FROM_OMS"), QStringLiteral("Klarte ikke å trekke penger fra kunde")));

        // A Nets Easy web order finished: the delivered amount charged; then its return credited.
        TfrmBetaleDlg pay;
        pay.Model->Settings = form.PaymentSettings;
        EXPECT_TRUE(pay.Execute(29001, true, TCurrency(), true));
        EXPECT_EQ(routes.PaymentOf(QStringLiteral("ne-29001")).Captured, 49750);
        EXPECT_EQ(row(29001), QStringLiteral("4|497.50|ch-1-ne-29001"));
        EXPECT_TRUE(pay.Execute(29001, true, TCurrency(-250), false));
        EXPECT_EQ(routes.PaymentOf(QStringLiteral("ne-29001")).Refunds, QList<qint64>{25000});
        EXPECT_EQ(row(29001), QStringLiteral("4|-250.00|ch-1-ne-29001"));

        // Vipps: a capture, then a refusal that is no success.
        EXPECT_TRUE(pay.Execute(29003, true, TCurrency(), true));
        EXPECT_EQ(row(29003), QStringLiteral("2|497.50"));
        routes.SetRefuse(true);
        EXPECT_FALSE(pay.Execute(29003, true, TCurrency(), false));
        routes.SetRefuse(false);
        EXPECT_EQ(row(29003), QStringLiteral("2|497.50"));

        // A later Klarna Checkout capture charges the delivered amount and releases the rest.
        EXPECT_TRUE(pay.Execute(29002, true, TCurrency(), true));
        EXPECT_EQ(routes.PaymentOf(QStringLiteral("K-29002")).Captured, 10000 + 49750);
        EXPECT_TRUE(routes.PaymentOf(QStringLiteral("K-29002")).Released);
    }});
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(walked) << boxes->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from OrdreBetaling where Orb_Or_Id = 23002 and Orb_Orbt_Id = 1")), paymentsBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BetalingOperasjon join OrdreBetaling on Orb_Id = Bop_Orb_Id where Orb_Or_Id = 23002")), 0)
        << "nothing started for an order without provider";
    EXPECT_EQ(count(QStringLiteral("select count(*) from Ordrefeilmelding where Of_Or_Id = 23002 and Of_Handling = 'CAPTURE_FROM_OMS'")), 1);
    RemoveConnection(QStringLiteral("vei_sjekk"));
}

} // namespace
