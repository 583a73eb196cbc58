// The program launcher: a small script that writes its working folder, its arguments one a
// line and then ends with the exit code it is told, started directly (no shell in between).
#include "core/appexec.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Each test gets a temporary folder of its own, removed with the fixture. Both the working folder
// and the script have blanks in their names, so a path that is split at a blank fails in the tests
// that start the script.
class AppExecTest : public ::testing::Test {
protected:
    // The script is steered through the environment: SOV is the number of seconds it sleeps and
    // KODE its exit code, 0 when unset. It writes args.txt by a relative name, so the place where
    // the file turns up shows which folder the program was started in.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        QDir d(Dir.path());
        ASSERT_TRUE(d.mkdir(QStringLiteral("mappe med blanke")));
        Folder = d.filePath(QStringLiteral("mappe med blanke"));
        Program = d.filePath(QStringLiteral("skriv args.sh"));
        QFile f(Program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Each argument framed by [ ] so that blanks at the ends would show.
        f.write("#!/bin/sh\npwd > args.txt\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\" >> args.txt; done\n"
                "[ -n \"$SOV\" ] && sleep \"$SOV\"\nexit ${KODE:-0}\n");
        // Closing writes out what is still buffered, so the whole script is on disk before a test
        // starts it.
        f.close();
        // A new file has no right to be executed. Without this bit the start would be refused, as
        // it is for the plain text file in the failure cases.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // The first line is the working folder and the rest are the arguments in order. A file that
    // does not exist yet gives an empty list, which lets a test poll for it.
    QStringList Written() const
    {
        QFile f(QDir(Folder).filePath(QStringLiteral("args.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    QTemporaryDir Dir;
    QString Folder, Program;
};

TEST_F(AppExecTest, ArgumentsArriveWholeInTheWorkingFolderAndTheExitCodeIsKept)
{
    TAppExec exec;
    exec.ExeName = Program;
    // What a shell would split, expand or run arrives as it was given.
    exec.ExeParams = {QStringLiteral("to ord"), QStringLiteral("\"sitert\""), QStringLiteral("$HOME"), QStringLiteral("; rm -rf ."),
                      QStringLiteral("*"), QStringLiteral(" blank "), QStringLiteral("æøå")};
    exec.SetExePath(Folder + u'/');
    exec.Wait = true;
    // The started program inherits this process's environment. The variable is removed right after
    // the call so that scripts started by later tests end with 0 again.
    qputenv("KODE", "3");
    exec.Execute();
    qunsetenv("KODE");
    EXPECT_EQ(exec.ErrNo, 3);
    const QStringList lines = Written();
    // One line for the folder and seven for the arguments. It is an ASSERT because the next lines
    // index into the list.
    ASSERT_EQ(lines.size(), 8) << lines.join(u'|').toStdString();
    // Both sides are made canonical because a temporary folder can be reached through a symbolic
    // link, and pwd may then write it in another form.
    EXPECT_EQ(QDir(lines[0]).canonicalPath(), QDir(Folder).canonicalPath());
    EXPECT_EQ(lines.mid(1), (QStringList{QStringLiteral("[to ord]"), QStringLiteral("[\"sitert\"]"), QStringLiteral("[$HOME]"),
                                         QStringLiteral("[; rm -rf .]"), QStringLiteral("[*]"), QStringLiteral("[ blank ]"),
                                         QStringLiteral("[æøå]")}));
    // This program's own folder is left as it was.
    EXPECT_NE(QDir::current().canonicalPath(), QDir(Folder).canonicalPath());
}

TEST_F(AppExecTest, WithoutWaitingTheProgramRunsOnItsOwn)
{
    TAppExec exec;
    exec.ExeName = Program;
    exec.SetExePath(Folder);
    exec.Execute();
    // Without a wait there is no exit code to take over, so the starting value stays.
    EXPECT_EQ(exec.ErrNo, -1);
    QElapsedTimer t;
    t.start();
    // Execute may return before the script has written anything, so the file is polled for up to
    // ten seconds. No arguments were given, which leaves the folder's line alone.
    while (Written().isEmpty() && t.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_EQ(Written().size(), 1);
}

// The script sleeps three seconds while the wait lasts 200 ms. Returning in less than 2.5 seconds
// therefore shows that Execute gave up waiting and did not stay until the script ended.
TEST_F(AppExecTest, AWaitThatRunsOutLeavesTheProgramRunningWithTheStillActiveCode)
{
    TAppExec exec;
    exec.ExeName = Program;
    exec.SetExePath(Folder);
    exec.Wait = true;
    exec.WaitMSeconds = 200;
    qputenv("SOV", "3");
    QElapsedTimer t;
    t.start();
    exec.Execute();
    qunsetenv("SOV");
    EXPECT_LT(t.elapsed(), 2500);
    EXPECT_EQ(exec.ErrNo, TAppExec::kStillActive);
}

TEST_F(AppExecTest, FailuresAreToldInNorwegianWithTheirCodes)
{
    struct Case {
        QString Name, Path;
        bool ChDir;
        int ErrNo;
        QString Message, ErrorText;
    };
    const QString missingFolder = Dir.filePath(QStringLiteral("borte"));
    const QString plainFile = Dir.filePath(QStringLiteral("tekst.txt"));
    // Creates an empty file without the right to execute, which exists but cannot be started: the
    // case for code 5.
    QFile(plainFile).open(QIODevice::WriteOnly);
    const QList<Case> cases = {
        {Dir.filePath(QStringLiteral("finnes ikke.sh")), QString(), false, 2,
         QStringLiteral("Finner ikke programmet %1").arg(Dir.filePath(QStringLiteral("finnes ikke.sh"))), QStringLiteral("File was not found")},
        {QStringLiteral("ostrel-finnes-ikke-program"), QString(), false, 2, QStringLiteral("Finner ikke programmet ostrel-finnes-ikke-program"),
         QStringLiteral("File was not found")},
        {missingFolder + QStringLiteral("/x.sh"), QString(), false, 3,
         QStringLiteral("Finner ikke programmet %1").arg(missingFolder + QStringLiteral("/x.sh")), QStringLiteral("Path was not found")},
        {plainFile, QString(), false, 5, QStringLiteral("%1 er ikke et program som kan startes").arg(plainFile),
         QStringLiteral("Attempt was made to dynamically link to a task, or there was a sharing or network-protection error")},
    };
    // Code 2 stands for a missing program in a folder that exists or a bare name that is not
    // found, and 3 for a missing folder. ErrNo is read after the exception, so Execute has to set
    // it before it throws.
    for (const Case& c : cases) {
        TAppExec exec;
        exec.ExeName = c.Name;
        exec.SetExePath(c.Path);
        try {
            exec.Execute();
            ADD_FAILURE() << c.Name.toStdString();
        } catch (const EAppExecWinExec& e) {
            EXPECT_EQ(e.Message(), c.Message);
        }
        EXPECT_EQ(exec.ErrNo, c.ErrNo) << c.Name.toStdString();
        QString text;
        exec.GetErrorString(text);
        EXPECT_EQ(text, c.ErrorText) << c.Name.toStdString();
    }
    // A working folder that is not there: nothing starts, the code stays.
    TAppExec exec;
    exec.ExeName = Program;
    exec.SetExePath(missingFolder);
    EXPECT_THROW(exec.Execute(), EAppExecChDir);
    EXPECT_EQ(exec.ErrNo, -1);
    // Without changing folder the missing one does not matter; the program runs in ours.
    exec.ChangeDir = false;
    exec.Wait = true;
    const QString here = QDir::currentPath();
    // The current folder belongs to the whole process. It is moved so that args.txt lands where
    // Written looks for it, and put back straight after the call.
    QDir::setCurrent(Folder);
    exec.Execute();
    QDir::setCurrent(here);
    EXPECT_EQ(exec.ErrNo, 0);
    EXPECT_EQ(Written().size(), 1);
}

TEST(AppExec, TheWorkingFolderLosesATrailingSeparatorButARootKeepsIt)
{
    const QList<std::pair<QString, QString>> cases = {
        {QStringLiteral("C:\\DMP\\"), QStringLiteral("C:\\DMP")}, {QStringLiteral("C:\\"), QStringLiteral("C:\\")},
        {QStringLiteral("\\"), QStringLiteral("\\")},           {QStringLiteral("/srv/butikk/etiketter/"), QStringLiteral("/srv/butikk/etiketter")},
        {QStringLiteral("/"), QStringLiteral("/")},             {QStringLiteral("/srv/butikk"), QStringLiteral("/srv/butikk")},
    };
    for (const auto& [given, kept] : cases) {
        TAppExec exec;
        exec.SetExePath(given);
        EXPECT_EQ(exec.ExePath(), kept) << given.toStdString();
    }
    TAppExec exec;
    exec.ExeName = QStringLiteral("x");
    exec.ExeParams = {QStringLiteral("a")};
    exec.SetExePath(QStringLiteral("/srv/butikk/"));
    exec.Wait = true;
    exec.ErrNo = 7;
    exec.SetWindowState(TAppExec::TWindowState::Minimized);
    // Clear empties what describes one run (program, arguments, folder and code) but keeps how
    // programs are run: Wait stays true and the window state still gives show command 2.
    exec.Clear();
    EXPECT_EQ(exec.ErrNo, -1);
    EXPECT_TRUE(exec.ExeName.isEmpty() && exec.ExeParams.isEmpty() && exec.ExePath().isEmpty());
    EXPECT_TRUE(exec.Wait);
    EXPECT_EQ(exec.ShowCommand(), 2);
    QString text = QStringLiteral("uendret");
    exec.GetErrorString(text);
    EXPECT_EQ(text, QStringLiteral("No execution"));
    // Codes without a text leave the caller's text alone.
    for (int code : {1, 4, 7, 22, 31, -5}) {
        exec.ErrNo = code;
        QString unchanged = QStringLiteral("uendret");
        exec.GetErrorString(unchanged);
        EXPECT_EQ(unchanged, QStringLiteral("uendret")) << code;
    }
    // The text variable still holds "No execution" from the call above, so this also shows that a
    // code with a text replaces what was there.
    exec.ErrNo = 32;
    exec.GetErrorString(text);
    EXPECT_EQ(text, QStringLiteral("No error"));
}

} // namespace
