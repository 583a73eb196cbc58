// Trinnel started offscreen from "Trinnel.ini" in an application folder of its own: a user name
// logs in with the password of libpq's password file, the log is written under Log/<year>/<month>,
// (a file a day), the splash window shows the name and version until the main window shows, the
// second connection is open, and a refused connection is told and ends the run without a main window.
#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/verinfo.h"
#include "testdatabase.h"
#include "testutil.h"
#include "trinnel/tfrmordreenkel.h"
#include "trinnel/trinnelstartup.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The splash windows that are still there.
QStringList splashWindows()
{
    // Hidden windows are in topLevelWidgets too, so a splash that was merely hidden and not
    // destroyed would still be found. Names are returned rather than a count, for use in the
    // failure text.
    QStringList names;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QStringLiteral("frmSplash"))
            names << w->objectName();
    return names;
}

class TrinnelStartup : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The path passed is that of a program file in the folder; "Trinnel.ini" and Log/ are then
        // looked for beside it, where the helpers below write and read.
        ResetApplicationFolder(FDir.path() + QStringLiteral("/trinnel"));
        FPassFile = FDir.path() + QStringLiteral("/pgpass");
        // libpq looks at this variable when it connects, so it must be set before RunTrinnel. The
        // file itself does not exist until WritePassFile is called, and a test that leaves that
        // out has no password to offer.
        qputenv("PGPASSFILE", FPassFile.toLocal8Bit());
    }
    void TearDown() override
    {
        // The environment and the application folder belong to the whole process and are put back,
        // so that later tests don't point into a deleted folder.
        qunsetenv("PGPASSFILE");
        ResetApplicationFolder();
    }
    void WriteIni(const QString& server, const QString& database, const QString& user)
    {
        // The NetsEasy password is there for the log check: it must be in the settings that are
        // read but never turn up in the log. An empty user leaves "UserName=" without a value.
        WriteFile(FDir.path() + QStringLiteral("/Trinnel.ini"),
                  QStringLiteral("[Connection]\nServer=%1\nDatabase=%2\nUserName=%3\n[NetsEasy]\nPassword=hemmelig-ini\n")
                      .arg(server, database, user)
                      .toUtf8());
    }
    void WritePassFile(const TPlainUser& user, const QString& database)
    {
        const QString server = TPlainUser::TcpServer();
        const QString host = server.section(QLatin1Char(':'), 0, 0);
        const QString port = server.section(QLatin1Char(':'), 1, 1);
        // One line in libpq's form host:port:database:user:password. The five values are filled in
        // by a single arg call, so a percent sign in the password is not taken for a placeholder.
        WriteFile(FPassFile, QStringLiteral("%1:%2:%3:%4:%5\n").arg(host, port, database, user.Name(), user.Password()).toUtf8());
        // On Unix, libpq ignores a password file that the group or others can read, and the login
        // would then fail for lack of a password.
        QFile::setPermissions(FPassFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QString LogText() const
    {
        const QDate today = QDate::currentDate();
        // The month in the folder has no leading zero while the file name has one: March gives
        // folder 3 and "03" in the name. A missing file gives an empty text.
        QFile f(FDir.path() + QStringLiteral("/Log/%1/%2/Trinnel_%3.log")
                    .arg(today.year())
                    .arg(today.month())
                    .arg(today.toString(QStringLiteral("yyyyMMdd"))));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir FDir;
    QString FPassFile;
    TDialogRecorderScope Boxes;
};

TEST_F(TrinnelStartup, AUserNameLogsInWithThePasswordFileAndListsTheOrders)
{
    TTestDatabase db(QStringLiteral("trinnel"), "OSTREL_TEST_DEMO");
    TPlainUser user;
    WritePassFile(user, db.Name());
    WriteIni(TPlainUser::TcpServer(), db.Name(), user.Name());
    QString login, secondLogin;
    // The start values can't pass the checks below, so a WhenShown that is never called makes the
    // test fail instead of leaving it with nothing to check.
    int rows = -1;
    QStringList splashTexts;
    QStringList splashesWhenShown{QStringLiteral("not run")};
    // CloseWhenShown ends the run once the main window has shown, so the call returns by itself.
    // What the checks need is copied out inside the callbacks, because the data module is gone
    // after the run.
    const int exitCode = RunTrinnel({.CloseWhenShown = true,
                                     .WhenShown =
                                         [&](TfrmOrdreEnkel& form) {
                                             login = dmDataModul->sUserName();
                                             rows = form.qryOrdreliste->RecordCount();
                                             EXPECT_LE(form.minimumSizeHint().width(), 1600);
                                             EXPECT_LE(form.minimumSizeHint().height(), 1000);
                                             splashesWhenShown = splashWindows();
                                             // The second connection is open, as the same login.
                                             if (QSqlDatabase::database(ostrel::db::kSecondConnection, false).isOpen())
                                                 secondLogin = TDataSet::SelectValue(ostrel::db::kSecondConnection,
                                                                                     QStringLiteral("select session_user"))
                                                                   .toString();
                                         },
                                     .WhenSplashShown =
                                         [&](QWidget& splash) {
                                             EXPECT_TRUE(splash.isVisible());
                                             EXPECT_TRUE(splash.windowFlags().testFlag(Qt::SplashScreen));
                                             for (const QLabel* label : splash.findChildren<QLabel*>())
                                                 splashTexts << label->text();
                                         }});
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(login, user.Name()) << "the user name is the server's";
    EXPECT_EQ(secondLogin, user.Name());
    EXPECT_EQ(splashTexts, (QStringList{QStringLiteral("Trinnel"), QStringLiteral("Versjon: ") + ProgramFileVersion()}));
    EXPECT_TRUE(splashesWhenShown.isEmpty()) << "the splash closes when the main window shows: "
                                             << splashesWhenShown.join(u',').toStdString();
    EXPECT_GE(rows, 7) << "the demo shop's web orders with payments";
    EXPECT_TRUE(Boxes->Shown.isEmpty()) << Boxes->Texts().join(QLatin1Char('\n')).toStdString();
    const QString log = LogText();
    // This check also guards the two after it: an empty or missing log would hold no password
    // either. The word searched for next is the beginning of the ini file's password, so it finds
    // that too.
    EXPECT_TRUE(log.contains(QStringLiteral("Trinnel finished normally"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("hemmelig")));
    EXPECT_FALSE(log.contains(user.Password()));
}

TEST_F(TrinnelStartup, ARefusedConnectionIsToldAndEndsWithoutAMainWindow)
{
    TTestDatabase db(QStringLiteral("trinnel"), "OSTREL_TEST_DEMO");
    TPlainUser user;
    WriteIni(TPlainUser::TcpServer(), db.Name(), user.Name()); // no password file line
    bool shown = false;
    // A refused connection is told to the user and counts as an ordinary end with exit code 0;
    // code 1 is for an error that escapes, as in the next test.
    EXPECT_EQ(RunTrinnel({.CloseWhenShown = true, .WhenShown = [&](TfrmOrdreEnkel&) { shown = true; }}), 0);
    EXPECT_FALSE(shown);
    EXPECT_TRUE(splashWindows().isEmpty());
    // ASSERT, not EXPECT, since the next line reads the first box and there must be one.
    ASSERT_EQ(Boxes->Shown.size(), 1);
    EXPECT_TRUE(Boxes->Shown[0].text.startsWith(QStringLiteral("Følgende er feil:"))) << Boxes->Shown[0].text.toStdString();
}

TEST_F(TrinnelStartup, AnErrorThatEscapesIsLoggedAndEndsWithExitCode1)
{
    TTestDatabase db(QStringLiteral("trinnel"), "OSTREL_TEST_DEMO");
    TPlainUser user;
    WritePassFile(user, db.Name());
    WriteIni(TPlainUser::TcpServer(), db.Name(), user.Name());
    // The exception leaves the callback inside RunTrinnel, which catches it and turns it into the
    // exit code; it does not reach the test. The log must hold both the heading and the
    // exception's own text.
    EXPECT_EQ(RunTrinnel({.CloseWhenShown = true,
                          .WhenShown = [](TfrmOrdreEnkel&) { throw Exception(QStringLiteral("Ordrelisten kunne ikke leses")); }}),
              1);
    const QString log = LogText();
    EXPECT_TRUE(log.contains(QStringLiteral("Error in Trinnel"))) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Ordrelisten kunne ikke leses")));
}

TEST_F(TrinnelStartup, WithoutAUserNameTheLoginIsTheOperatingSystems)
{
    TTestDatabase db(QStringLiteral("trinnel"), "OSTREL_TEST_DEMO");
    const auto env = ostrel::db::FromEnvironment();
    // The empty user name leaves the choice of login to the connection, and no password file is
    // written here.
    WriteIni(env.host, db.Name(), QString());
    QString login;
    EXPECT_EQ(RunTrinnel({.CloseWhenShown = true, .WhenShown = [&](TfrmOrdreEnkel&) { login = dmDataModul->sUserName(); }}), 0);
    // Only checked for being filled in, since the account name differs from machine to machine. If
    // the login fails, the text of the boxes shown is printed.
    EXPECT_FALSE(login.isEmpty()) << Boxes->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dmDataModul == nullptr) << "the data module goes with the run";
}

} // namespace
