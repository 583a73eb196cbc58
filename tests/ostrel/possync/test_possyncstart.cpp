// The stand-alone program's start without a database: the log file of the day it started,
// the folder property, SystemTray true, false and missing with and without a notification
// area, the store-type filter of its ini, the icon's click, and the scheduled runs' log folder.
#include "ostrel/possync/ostrelpos.h"
#include "ostrel/possync/possyncstandalone.h"
#include "ostrel/possync/syncpreferencestore.h"

#include "core/applicationpath.h"
#include "core/exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// These tests run the stand-alone program's start-up functions against two temporary directories,
// one standing in for the user's settings store and one for the program's folder. The fixture
// redirects both before a test body runs, and gtest builds a fresh fixture per test, so no ini,
// log or setting is carried from one test to the next. File-based tests write their input below
// App() and hand the path to the function or object under test. Settings tests go through
// SyncSettings instead, and the tray test needs no file at all.
class PosSyncStartTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // QSettings takes a new path only into objects created afterwards, so this has to come
        // before a test's first SyncSettings().
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, Home.path());
        ResetApplicationFolder(Folder.filePath(QStringLiteral("ostrelpossync")));
    }
    // gtest calls TearDown before the fixture's members are destroyed, so the application folder
    // is reset while Folder still exists on disk.
    void TearDown() override { ResetApplicationFolder(); }
    // QTemporaryDir::path() has no trailing slash; adding it here lets the tests append relative
    // names directly.
    QString App() const { return Folder.path() + QLatin1Char('/'); }
    QTemporaryDir Home, Folder;
};

TEST_F(PosSyncStartTest, TheLogFolderIsThatOfTheStartDayWithoutLeadingZeros)
{
    // The month is written as a plain number, 7 and not 07, and the day is in none of the three
    // expected paths: 5 January 2026 gives Log/2026/1.
    EXPECT_EQ(PosSyncLogFile(QDate(2025, 7, 31)), App() + QStringLiteral("Log/2025/7/OstrelPosSync.log"));
    EXPECT_EQ(PosSyncLogFile(QDate(2026, 1, 5)), App() + QStringLiteral("Log/2026/1/OstrelPosSync.log"));
    EXPECT_EQ(PosSyncLogFile(QDate(2025, 12, 1)), App() + QStringLiteral("Log/2025/12/OstrelPosSync.log"));
    // The name comes from the directory that holds the program, not from the program file itself.
    EXPECT_EQ(OstrelPosSyncName(QStringLiteral("/opt/butikk-nord/ostrelpossync")), QStringLiteral("butikk-nord"));
}

TEST_F(PosSyncStartTest, SystemTrayHidesTheWindowOnlyWhereThereIsANotificationArea)
{
    const struct {
        const char* Name;
        QVariant Stored; // invalid: missing
        bool Wanted;
    } cases[] = {
        {"missing", QVariant(), false},
        {"true", true, true},
        {"false", false, false},
        {"true as text", QStringLiteral("true"), true},
        {"unreadable", QStringLiteral("kanskje"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto settings = SyncSettings();
        // Starts the case from an empty store, so that a value written by the case before cannot
        // answer for this one.
        settings->clear();
        // Storing an invalid QVariant would still create the key, so the missing case must write
        // nothing at all.
        if (c.Stored.isValid())
            settings->setValue(QStringLiteral("SystemTray"), c.Stored);
        // QVariant::toBool gives true for any text except an empty one, "0" and "false". Expecting
        // false for "kanskje" therefore rules out a bare conversion: text that is not a truth
        // value counts as no.
        EXPECT_EQ(SystemTrayWanted(*settings), c.Wanted);
        EXPECT_EQ(StartsHidden(SystemTrayWanted(*settings), true), c.Wanted);
        EXPECT_FALSE(StartsHidden(SystemTrayWanted(*settings), false)) << "without a notification area the window shows";
    }
}

TEST_F(PosSyncStartTest, StoreTypesAreWholeNumbersOrTheStartIsRefused)
{
    // A file of its own per case: QSettings keeps what it read of a file changed within the second.
    int n = 0;
    // An empty Result means accepted without a filter, which differs from nullptr. QSettings
    // returns an unquoted value with commas as a string list and a quoted one as a single string,
    // so both spellings are covered; "1, 4,12" also shows that spaces are dropped.
    const struct {
        const char* Ini;
        const char* Result; // nullptr: refused
    } cases[] = {
        {"", ""},
        {"[Filter]\nButikktyper=\n", ""},
        {"[Filter]\nButikktyper=4\n", "4"},
        {"[Filter]\nButikktyper=1, 4,12\n", "1,4,12"},
        {"[Filter]\nButikktyper=\"1,4\"\n", "1,4"},
        {"[Filter]\nButikktyper=1,x\n", nullptr},
        {"[Filter]\nButikktyper=1) OR (1=1\n", nullptr},
        {"[Filter]\nButikktyper=2.5\n", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Ini);
        const QString ini = App() + QStringLiteral("%1/OstrelPosSync.ini").arg(++n);
        // QFile::open creates a file but not its directory, so the numbered folder must exist
        // first.
        QDir().mkpath(QFileInfo(ini).path());
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.Ini);
        f.close();
        if (c.Result) {
            EXPECT_EQ(ReadButikktyper(ini), QString::fromLatin1(c.Result));
        } else {
            try {
                ReadButikktyper(ini);
                // ADD_FAILURE records the failure without leaving the test, so the remaining cases
                // still run.
                ADD_FAILURE() << "not refused";
            } catch (const Exception& e) {
                EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Butikktyper i OstrelPosSync.ini (seksjon Filter) må være hele tall")))
                    << e.Message().toStdString();
            }
        }
    }
    // The window is given them; without a data-link file there is no window.
    const QString ini = App() + QStringLiteral("OstrelPosSync.ini");
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("[Filter]\nButikktyper=1,4\n");
    f.close();
    EXPECT_FALSE(StandAloneContext(App() + QStringLiteral("Ostrel.UDL"), ini)) << "no data-link file: the program ends";
    QFile udl(App() + QStringLiteral("Ostrel.UDL"));
    ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
    // The text is UTF-16 little-endian behind its byte order mark. The literal is split because
    // "d" is a hex digit and would otherwise be read into the \xFE escape. The length, 2 + 8 * 2 =
    // 18, must be given, as a plain C string would end at the first zero byte, after three bytes.
    udl.write(QByteArray("\xFF\xFE" "d\0b\0n\0a\0m\0e\0=\0x\0", 18));
    udl.close();
    const auto context = StandAloneContext(App() + QStringLiteral("Ostrel.UDL"), ini);
    ASSERT_TRUE(context);
    EXPECT_TRUE(context->StandAlone);
    EXPECT_EQ(context->Butikktyper, QStringLiteral("1,4"));
    ASSERT_TRUE(context->TargetLogin);
    EXPECT_EQ(context->TargetLogin->Database, QStringLiteral("x"));
}

TEST_F(PosSyncStartTest, AClickOnTheIconShowsAndHidesTheWindow)
{
    QWidget window;
    // Declared after the window it works on, so it is destroyed first.
    TPosSyncTray tray(&window);
    EXPECT_FALSE(window.isVisible());
    // Emitting the icon's signal by hand stands in for the user's click, so the test does not
    // depend on the desktop having a notification area.
    emit tray.Icon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    emit tray.Icon()->activated(QSystemTrayIcon::Context);
    EXPECT_TRUE(window.isVisible()) << "only a click toggles";
    emit tray.Icon()->activated(QSystemTrayIcon::Trigger);
    EXPECT_FALSE(window.isVisible());
}

TEST_F(PosSyncStartTest, AScheduledRunWritesItsFolderAndTellsAMailThatCannotGo)
{
    TPosSyncRunLogs logs(App());
    QStringList failed;
    QObject::connect(&logs, &TPosSyncRunLogs::Failed, [&failed](const QString& m) { failed << m; });
    // The run's folder is named by its start time to the second with leading zeros, 04:00:02 on 31
    // July 2025 giving 20250731040002, unlike the unpadded month of the program's own log.
    logs.RunStarted(QDateTime(QDate(2025, 7, 31), QTime(4, 0, 2)));
    const QStringList errorLog{QStringLiteral("Kasse 2: {ingen forbindelse}")};
    // The error text is in both lists: the first fills OstrelPos.rtf, the second
    // OstrelPosError.rtf. Braces delimit groups in RTF, so those in the message must come out
    // escaped, or the text would be taken as markup.
    logs.RunDone({QStringLiteral("Starter automatisk innhenting"), errorLog[0], QStringLiteral("OnAutoStartDone")}, errorLog);
    const QString folder = App() + QStringLiteral("Log/20250731040002/");
    EXPECT_EQ(logs.Files().CurrentLogFolder(), folder);
    QFile log(folder + QStringLiteral("OstrelPos.rtf")), errors(folder + QStringLiteral("OstrelPosError.rtf"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    const QByteArray logText = log.readAll(), errorText = errors.readAll();
    EXPECT_TRUE(logText.contains("Starter automatisk innhenting\\par"));
    EXPECT_TRUE(logText.contains("\\cf2 Kasse 2: \\{ingen forbindelse\\}\\cf1\\par")) << "the error red in the log too";
    EXPECT_TRUE(logText.contains("OnAutoStartDone"));
    EXPECT_TRUE(errorText.contains("\\cf2 Kasse 2: \\{ingen forbindelse\\}"));
    EXPECT_FALSE(errorText.contains("Starter automatisk"));
    EXPECT_TRUE(failed.isEmpty());

    // No mail server has been set up, so the mail must fail. The whole list is compared below,
    // which also proves that Failed was emitted just once.
    logs.SendLog({}, {});
    EXPECT_EQ(logs.LastMail().Error, QStringLiteral("Loggen kan ikke sendes: utgående e-post server er ikke oppgitt"));
    EXPECT_EQ(failed, QStringList{logs.LastMail().Error}) << "the failure goes to the error log";
}

} // namespace
