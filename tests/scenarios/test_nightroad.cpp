// The night road of OstrelPosSync walked from the demo shop as a plain user: the program's
// window made from "Ostrel.UDL" and the stored settings, its automatic start reached on an
// injected clock; the scheduled run fetches both tills' settlements, sends to both tills and
// fetches the stock count, writes the run's log folder and mails its logs through the service's
// e-mail dispatch to a loopback SMTP server. The next day the window in the main program
// fetches a new settlement of one picked till.
#include "ostrel/possync/ostrelpossyncmain.h"
#include "ostrel/possync/possyncmainwindow.h"
#include "ostrel/possync/registerwindows.h"
#include "ostrel/possync/syncpreferencestore.h"
#include "ostrel/possync/syncwindowsettings.h"

#include "core/applicationpath.h"
#include "core/dialogs.h"
#include "apiservice/outboundmail.h"
#include "../fakes/fakesmtpserver.h"
#include "../ostrel/possync/sendfixture.h"
#include "../ostrel/possync/tillfixture.h"
#include "../support/inprocessoutbound.h"
#include "../support/tlsfixture.h"

#include "../support/testutil.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::possync;
using ostrel::db::TPgConnection;

namespace {

// The shared limit for every wait on the window: connecting, the night run with its mail, and the
// fetch of the picked till.
constexpr int kWait = 90000;

// The settlements are closed the evening before the run. The injected clock stands ten seconds
// past the 02:00 start, and the name of the run's log folder is built from that moment.
const QDateTime kSettled(QDate(2031, 3, 3), QTime(18, 0));
const QDateTime kNight(QDate(2031, 3, 4), QTime(2, 0, 10));

class NightRoadTest : public SendTest {
protected:
    // The user name and password must stay equal to those of e-mail profile 71 inserted in SetUp.
    NightRoadTest() : Smtp(Certificates.Server(), Certificates.ServerKey(), QStringLiteral("possync"), QStringLiteral("hemmelig-smtp")) {}
    void SetUp() override
    {
        // QSettings applies a new path only to objects created afterwards, so this comes before
        // anything opens the settings.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home.path());
        ResetApplicationFolder(Folder.filePath(QStringLiteral("ostrelpossync")));
        SetDialogService(std::make_shared<TRecordingDialogService>());
        ostrel::possync::registerWindows();
        // Lets the mail client accept the test certificate that the loopback server presents.
        ostrel::apiservice::SmtpCaFile = Certificates.CaFile();
        // The login comes from the environment, but the database is the fixture's own, so the
        // dispatch reads the profile inserted below.
        auto params = ostrel::db::FromEnvironment();
        params.database = FErpName;
        Outbound = std::make_unique<TInProcessOutbound>(params);
        // Emptied so that the single row expected after the run can only be this night's.
        Erp(QStringLiteral("delete from PosSynkPlanlagtKjoring"));
        // The port is taken from the running fake server. The address and host are the same as the
        // Sender and SmtpHost the test saves in its preferences.
        Erp(QStringLiteral("insert into EpostProfil (Epp_ID, Epp_Navn, Epp_EPost, Epp_Mailserver, Epp_Port, Epp_Brukernavn)"
                           " values (71, 'Kasselogg', 'possync@example.no', '127.0.0.1', $1, 'possync')"),
            {Smtp.Port()});
        Erp(QStringLiteral("insert into EpostProfilHemmelig (Epp_ID, Epp_Passord) values (71, 'hemmelig-smtp')"));
    }
    void TearDown() override
    {
        // Ended first, while the CA file is still set and before the base class tears down, since
        // its parameters name the fixture's database.
        Outbound.reset();
        ostrel::apiservice::SmtpCaFile.clear();
        SetDialogService(nullptr);
        ResetApplicationFolder();
        SendTest::TearDown();
    }
    // Lists the ids of the settlements that carry an update time, in ascending order: with 1 and 2
    // stamped and 3 not, the result is "1,2". The coalesce gives an empty string when none is
    // stamped.
    static QString Stamped(const TTillDatabase& till)
    {
        return TillValue(till, QStringLiteral("select coalesce(string_agg(op_id::text, ',' order by op_id), '') from oppgjor "
                                              "where op_oppdaterttidspunkt is not null"))
            .toString();
    }
    QTemporaryDir Home, Folder;
    // Must stay declared before Smtp: members are built in declaration order, and Smtp's
    // constructor takes the certificate and key from here.
    TTestCertificates Certificates;
    TFakeSmtpServer Smtp;
    std::unique_ptr<TInProcessOutbound> Outbound;
};

TEST_F(NightRoadTest, TheScheduledRunFetchesSendsCountsLogsAndMails)
{
    TTillDatabase& a = NewTill();
    TTillDatabase& b = NewTill();
    // There is no where clause, so every other till row is switched off and the run has just these
    // two to visit.
    Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = case when Ikk_Ik_Ku_ID = 1000 and Ikk_Kassenummer in ($1, $2) "
                       "then 1 else 0 end"),
        {a.KasseNr(), b.KasseNr()});
    PrepareRoadTill(a);
    PrepareRoadTill(b);
    AddRoadSettlement(a, kSettled, 1, 2, 2);
    AddRoadSettlement(b, kSettled, 1, 1, 1);
    AddRoadSettlement(b, kSettled, 2, 1, 2, QStringLiteral("VARETELLING"));
    WriteUdlFile(Folder.filePath(QStringLiteral("Ostrel.UDL")));
    {
        auto settings = SyncSettings();
        TSyncWindowSettings window;
        window.AutoStart = true;
        window.AutoStartTime = QTime(2, 0);
        window.ProductsToSync = 2;
        window.Save(*settings);
        TSyncPreferenceValues preferences;
        preferences.SendLog = true;
        preferences.SmtpHost = QStringLiteral("127.0.0.1");
        preferences.Recipients = QStringLiteral("drift@example.no");
        preferences.Sender = QStringLiteral("possync@example.no");
        preferences.SendCustomerAndPrice = true;
        SaveSyncPreferences(*settings, preferences);
    }

    std::unique_ptr<QWidget> made(CreatePosSyncMainWindow(false, [](TSyncWindowContext& context) {
        context.Clock = [] { return kNight; };
        context.Sleep = [](int) {};
    }));
    // A borrowed pointer; made owns the window, and this one is invalid once made is reset.
    auto* window = dynamic_cast<TfrmOstrelPosSyncMain*>(made.get());
    ASSERT_TRUE(window);
    window->show();
    ASSERT_TRUE(WaitFor([&] { return !window->ServerAndDatabase().isEmpty(); }, kWait)) << window->LogLines().join('\n').toStdString();
    EXPECT_TRUE(window->cbAutoStart->isChecked()) << "the stored automatic start";
    window->edtVaretellingPeriode->setText(QStringLiteral("203103"));
    window->cbVaretelling->setChecked(true);
    // The box is already checked from the stored settings, and checking it again would signal
    // nothing. Going off and on makes a real change after the stock count and its period are
    // filled in.
    window->cbAutoStart->setChecked(false);
    window->cbAutoStart->setChecked(true); // the options copied into the schedule
    // The timer's tick at the start time.
    window->RunOnEngine([](TOstrelPos& engine) { engine.DoOnTimer(); });
    // An error line about the log also ends the wait, so a failed mailing is reported by the
    // checks below instead of running into the time limit.
    ASSERT_TRUE(WaitFor([&] { return Smtp.Mails().size() == 1 || window->ErrorLogLines().join('\n').contains(QStringLiteral("Loggen")); }, kWait))
        << window->LogLines().join('\n').toStdString();
    const QString log = window->LogLines().join('\n');

    // Fetched from both tills, the stock count among them.
    EXPECT_EQ(Stamped(a), QStringLiteral("1"));
    EXPECT_EQ(Stamped(b), QStringLiteral("1,2")) << log.toStdString();
    EXPECT_EQ(ErpValue(QStringLiteral("select count(*) from Posordre where Pos_Or_Ik_Ku_Id = 1000 and Pos_Or_KasseNr = $1"), {a.KasseNr()}).toInt(), 2);
    // The join gives one row per counted line, and the period is the one typed into the window.
    EXPECT_EQ(ErpValue(QStringLiteral("select count(*) from varetelling v join varetellinglinje l on l.VL_Vt_ID = v.Vt_ID "
                                      "where v.Vt_Ik_Ku_ID = 1000 and v.Vt_Periode = 203103"))
                  .toInt(),
              2);
    // Sent to both.
    for (const TTillDatabase* till : {&a, &b})
        EXPECT_GT(TillValue(*till, QStringLiteral("select count(*) from vare")).toInt(), 0) << till->KasseNr().toStdString();
    EXPECT_EQ(ErpValue(QStringLiteral("select count(*) from PosSynkPlanlagtKjoring")).toInt(), 1);

    // The run's folder of its start, and the mail with both logs.
    const QString run = Folder.path() + QStringLiteral("/Log/20310304020010/");
    // The folder is the clock's time as year to second: 2031-03-04 02:00:10 gives 20310304020010.
    QFile rtf(run + QStringLiteral("OstrelPos.rtf"));
    ASSERT_TRUE(rtf.open(QIODevice::ReadOnly)) << run.toStdString();
    EXPECT_TRUE(rtf.readAll().contains("Synkronisering fullf\\u248?rt"));
    EXPECT_TRUE(QFile::exists(run + QStringLiteral("OstrelPosError.rtf")));
    ASSERT_EQ(Smtp.Mails().size(), 1) << window->ErrorLogLines().join('\n').toStdString();
    const TFakeSmtpServer::Mail mail = Smtp.Mails().first();
    EXPECT_TRUE(mail.Encrypted);
    EXPECT_EQ(mail.To, QStringList{"<drift@example.no>"});
    EXPECT_TRUE(mail.Data.contains("Subject: OstrelPosSync logg"));
    EXPECT_LT(mail.Data.indexOf("filename=\"OstrelPos.rtf\""), mail.Data.indexOf("filename=\"OstrelPosError.rtf\""));
    // indexOf gives -1 for a missing name, which would pass the order check above; this makes sure
    // the first attachment is there.
    EXPECT_GE(mail.Data.indexOf("filename=\"OstrelPos.rtf\""), 0);
    window->cbAutoStart->setChecked(false);
    made.reset();

    // The next day in the main program: the window on the program's own login fetches a new
    // settlement of the one till picked; the other till's new settlement waits for the night.
    AddRoadSettlement(a, kSettled.addDays(1), 2, 1, 1);
    AddRoadSettlement(b, kSettled.addDays(1), 3, 1, 1);
    TSyncWindowContext context;
    context.Sleep = [](int) {};
    std::unique_ptr<TfrmOstrelPosSyncMain> office(CreateForm<TfrmOstrelPosSyncMain>(context));
    office->show();
    ASSERT_TRUE(WaitFor([&] { return !office->ServerAndDatabase().isEmpty(); }, kWait)) << office->LogLines().join('\n').toStdString();
    EXPECT_FALSE(office->actiAvslutt->isVisible());
    // Stands in for the till picker: it adds till a alone and returns true as an accepted choice.
    office->PickTills = [&a](QWidget*, bool, TKasseCollection& picked) {
        TKasseItem& item = picked.Add();
        item.Ik_Ku_ID = a.IkKuId();
        item.Kassenr = a.KasseNr();
        item.Avdnr = QStringLiteral("1");
        return true;
    };
    bool finished = false;
    // Connected before the action is triggered, so that even a run that ends quickly is noticed.
    QObject::connect(office.get(), &TfrmOstrelPosSyncMain::RunFinished, [&finished] { finished = true; });
    office->actiTaOppgjor->trigger();
    ASSERT_TRUE(WaitFor([&] { return finished; }, kWait)) << office->LogLines().join('\n').toStdString();
    EXPECT_EQ(office->ErrorLogLines(), QStringList{}) << office->LogLines().join('\n').toStdString();
    EXPECT_EQ(Stamped(a), QStringLiteral("1,2"));
    // Till b now also holds settlement 3, which must stay unstamped.
    EXPECT_EQ(Stamped(b), QStringLiteral("1,2")) << "a till not picked is not fetched";
    // The two orders from the night plus the one of the new settlement.
    EXPECT_EQ(ErpValue(QStringLiteral("select count(*) from Posordre where Pos_Or_Ik_Ku_Id = 1000 and Pos_Or_KasseNr = $1"), {a.KasseNr()}).toInt(), 3);
}

} // namespace
