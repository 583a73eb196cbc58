// The payment road of Trinnel, walked from the demo shop by a login that is only a member of
// r_OstrelUser: Trinnel starts offscreen from its ini, lists the web orders with payments, opens
// one with two payment rows and reads their statuses, answers the maximum credit of a return,
// takes payment silently of an order whose provider has no operations (nothing is written),
// and writes an order error row.
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "testdatabase.h"
#include "testutil.h"
#include "trinnel/betalemodel.h"
#include "trinnel/tfrmbetaledlg.h"
#include "trinnel/tfrmordreenkel.h"
#include "trinnel/trinnelstartup.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(TrinnelPaymentRoad, APlainUserStartsTrinnelAndWorksTheOrdersPayments)
{
    TTestDatabase db(QStringLiteral("trinnelvei"), "OSTREL_TEST_DEMO");
    TPlainUser user;
    QTemporaryDir dir;
    ResetApplicationFolder(dir.path() + QStringLiteral("/trinnel"));
    const QString passFile = dir.path() + QStringLiteral("/pgpass");
    const QString server = TPlainUser::TcpServer();
    WriteFile(passFile, QStringLiteral("%1:%2:%3:%4:%5\n")
                            .arg(server.section(QLatin1Char(':'), 0, 0), server.section(QLatin1Char(':'), 1, 1), db.Name(),
                                 user.Name(), user.Password())
                            .toUtf8());
    QFile::setPermissions(passFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    qputenv("PGPASSFILE", passFile.toLocal8Bit());
    WriteFile(dir.path() + QStringLiteral("/Trinnel.ini"),
              QStringLiteral("[Connection]\nServer=%1\nDatabase=%2\nUserName=%3\n").arg(server, db.Name(), user.Name()).toUtf8());
    TDialogRecorderScope boxes;
    const QSqlDatabase check = db.Connection(QStringLiteral("vei_sjekk"));
    const auto count = [&](const QString& sql) { return TDataSet::SelectValue(QStringLiteral("vei_sjekk"), sql).toInt(); };
    const int paymentsBefore = count(QStringLiteral("select count(*) from OrdreBetaling where Orb_Or_Id = 23002 and Orb_Orbt_Id = 1"));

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
    }});
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(walked) << boxes->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from OrdreBetaling where Orb_Or_Id = 23002 and Orb_Orbt_Id = 1")), paymentsBefore);
    EXPECT_EQ(count(QStringLiteral("select count(*) from BetalingOperasjon")), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from Ordrefeilmelding where Of_Or_Id = 23002 and Of_Handling = 'CAPTURE_FROM_OMS'")), 1);
    qunsetenv("PGPASSFILE");
    ResetApplicationFolder();
    RemoveConnection(QStringLiteral("vei_sjekk"));
}

} // namespace
