// The synchronisation window's scheduled run with the log files connected, offscreen as a
// plain user on a till of its own: the run's folder Log/yyyymmddhhnnss/ of its start with the
// log and the error log in rich text, "Send logg" without a server told in the error log, and
// the closing logs "OstrelPos.log" and "OstrelPosError.log" in the same rich text.
#include "ostrel/possync/ostrelpossyncmain.h"
#include "ostrel/possync/possyncmainwindow.h"
#include "ostrel/possync/possyncstandalone.h"
#include "ostrel/possync/registerwindows.h"
#include "ostrel/possync/syncpreferencestore.h"
#include "ostrel/possync/syncwindowsettings.h"

#include "core/applicationpath.h"
#include "core/dialogs.h"

#include "sendfixture.h"

#include "../../support/testutil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

constexpr int kWait = 60000;

QByteArray Read(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class SyncWindowLogsTest : public SendTest {
protected:
    void SetUp() override
    {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home.path());
        ResetApplicationFolder(Folder.filePath(QStringLiteral("ostrelpossync")));
        SetDialogService(std::make_shared<TRecordingDialogService>());
        // The window finds the preferences dialog by class name, as in the programs.
        ostrel::possync::registerWindows();
        Erp(QStringLiteral("update InternkundeKasse set Ikk_Aktiv = 0"));
        Erp(QStringLiteral("delete from PosSynkPlanlagtKjoring"));
    }
    void TearDown() override
    {
        SetDialogService(nullptr);
        ResetApplicationFolder();
        SendTest::TearDown();
    }
    QTemporaryDir Home, Folder;
};

TEST_F(SyncWindowLogsTest, AScheduledRunWritesItsFolderAndClosingWritesTheLogsInRichText)
{
    NewTill();
    TSyncPreferenceValues preferences;
    preferences.SendLog = true; // and no server: the mail cannot go
    SaveSyncPreferences(*SyncSettings(), preferences);

    TSyncWindowContext context;
    context.StandAlone = true;
    context.TargetLogin = ErpLogin();
    context.Sleep = [](int) {};
    context.Clock = [] { return QDateTime(QDate(2031, 4, 8), QTime(4, 0, 5)); };
    context.LogFolder = Folder.path();
    std::unique_ptr<TfrmOstrelPosSyncMain> window(CreateForm<TfrmOstrelPosSyncMain>(context));
    ConnectSyncLogFiles(*window);
    window->show();
    ASSERT_TRUE(WaitFor([&] { return !window->ServerAndDatabase().isEmpty(); }, kWait)) << window->LogLines().join('\n').toStdString();
    window->cbKunHent->setChecked(true);
    window->edtStartTid->setTime(QTime(4, 0));
    window->cbAutoStart->setChecked(true);
    bool finished = false;
    QObject::connect(window.get(), &TfrmOstrelPosSyncMain::RunFinished, [&finished] { finished = true; });
    // The timer's tick, at once.
    window->RunOnEngine([](TOstrelPos& engine) { engine.DoOnTimer(); });
    const QString mailError = QStringLiteral("Loggen kan ikke sendes: utgående e-post server er ikke oppgitt");
    ASSERT_TRUE(WaitFor([&] { return finished && window->ErrorLogLines().join('\n').contains(mailError); }, kWait))
        << window->LogLines().join('\n').toStdString();

    const QString run = Folder.path() + QStringLiteral("/Log/20310408040005/");
    const QByteArray log = Read(run + QStringLiteral("OstrelPos.rtf"));
    EXPECT_TRUE(log.startsWith("{\\rtf1")) << run.toStdString();
    EXPECT_TRUE(log.contains("Starter automatisk innhenting\\par"));
    EXPECT_TRUE(log.contains("OnAutoStartDone\\par"));
    EXPECT_TRUE(Read(run + QStringLiteral("OstrelPosError.rtf")).startsWith("{\\rtf1"));

    window->cbAutoStart->setChecked(false);
    window->close();
    const QByteArray closing = Read(Folder.filePath(QStringLiteral("OstrelPos.log")));
    EXPECT_TRUE(closing.startsWith("{\\rtf1"));
    EXPECT_TRUE(closing.contains("\\cf2 ")) << "the mail's failure in red";
    EXPECT_TRUE(Read(Folder.filePath(QStringLiteral("OstrelPosError.log"))).contains("Loggen kan ikke sendes"));
}

// Started hidden behind its icon, the stand-alone window takes its stored settings at once:
// the automatic start is on without anyone opening the window.
TEST_F(SyncWindowLogsTest, TheStandAloneWindowStartedHiddenTakesItsAutomaticStart)
{
    WriteUdlFile(Folder.filePath(QStringLiteral("Ostrel.UDL")));
    {
        auto settings = SyncSettings();
        TSyncWindowSettings stored;
        stored.AutoStart = true;
        stored.AutoStartTime = QTime(3, 30);
        stored.SystemTray = true;
        stored.Save(*settings);
    }
    std::unique_ptr<QWidget> made(CreatePosSyncMainWindow(true));
    auto* window = dynamic_cast<TfrmOstrelPosSyncMain*>(made.get());
    ASSERT_TRUE(window);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(window->RunAsStandAlone());
    EXPECT_TRUE(window->cbAutoStart->isChecked());
    EXPECT_EQ(window->edtStartTid->time(), QTime(3, 30));
    EXPECT_TRUE(WaitFor([&] { return !window->ServerAndDatabase().isEmpty(); }, kWait)) << window->LogLines().join('\n').toStdString();
    window->cbAutoStart->setChecked(false);
}

} // namespace
