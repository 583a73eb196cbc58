// The user's program buttons: the arguments typed as on a command line reach the program
// split at blanks with double quotes keeping blanks together, nothing of them run by a shell;
// the working folder is the one given, else the program's own.
#include "ostrel/shell/runexternalprogram.h"
#include "ostrel/shell/userbuttons.h"

#include "core/exception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// The script writes its file in its own time, so the file is polled every 20 ms for up to ten
// seconds. An empty list means that the end mark never came.
QStringList WaitForLines(const QString& file)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(f.readAll());
            // The shell creates the file before the first line is written, so its existence proves
            // nothing. Only the last line, "slutt", shows that the output is whole.
            if (text.endsWith(QLatin1String("slutt\n")))
                return text.split(u'\n', Qt::SkipEmptyParts);
        }
        QThread::msleep(20);
    }
    return {};
}

TEST(ExternalProgram, ArgumentsAndWorkingFolderOfAProgramButton)
{
    QTemporaryDir dir;
    QDir d(dir.path());
    ASSERT_TRUE(d.mkdir(QStringLiteral("program")) && d.mkdir(QStringLiteral("arbeid her")));
    const QString program = d.filePath(QStringLiteral("program/vis.sh"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Prints the working folder, then each argument in brackets on a line of its own, then the
        // end mark. The brackets show where an argument begins and ends, so "[to ord]" is one and
        // not two. The output goes beside the script by way of $0, and is found there whatever the
        // working folder is.
        f.write("#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; echo slutt; } > \"$(dirname \"$0\")/ut.txt\"\n");
        f.close();
        // Without the execute right the system would refuse to start the script through its "#!"
        // line.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    const QString out = d.filePath(QStringLiteral("program/ut.txt"));
    struct Case {
        QString Arguments, Folder;
        QStringList Expected; // after the working folder
        QString ExpectedFolder;
    };
    // The third case is full of shell syntax that must arrive as plain text: "$(touch hakk)" is
    // merely split at its blank into "$(touch" and "hakk)". Three double quotes in a row stand for
    // one literal quote, so the last argument keeps its quotes.
    const QList<Case> cases = {
        {QString(), QString(), {}, d.filePath(QStringLiteral("program"))},
        {QStringLiteral("\"to ord\" tre"), d.filePath(QStringLiteral("arbeid her")), {QStringLiteral("[to ord]"), QStringLiteral("[tre]")},
         d.filePath(QStringLiteral("arbeid her"))},
        {QStringLiteral("$(touch hakk) ;ls |cat `id` \"\"\"sitat\"\"\""), QString(),
         {QStringLiteral("[$(touch]"), QStringLiteral("[hakk)]"), QStringLiteral("[;ls]"), QStringLiteral("[|cat]"),
          QStringLiteral("[`id`]"), QStringLiteral("[\"sitat\"]")},
         d.filePath(QStringLiteral("program"))},
    };
    for (const Case& c : cases) {
        // A finished file from the case before would satisfy WaitForLines at once, so it is
        // removed before the program starts.
        QFile::remove(out);
        ostrel::shell::StartExternalProgram(program, c.Arguments, c.Folder);
        const QStringList lines = WaitForLines(out);
        ASSERT_FALSE(lines.isEmpty()) << c.Arguments.toStdString();
        // Both sides are made canonical, since the temporary folder may be reached through a
        // symbolic link and pwd may then print another path to the same place.
        EXPECT_EQ(QDir(lines.first()).canonicalPath(), QDir(c.ExpectedFolder).canonicalPath()) << c.Arguments.toStdString();
        // Leaves out the folder at the front and "slutt" at the end: two arguments give four
        // lines, and mid(1, 2) keeps the middle two. With no arguments the result is an empty
        // list.
        EXPECT_EQ(lines.mid(1, lines.size() - 2), c.Expected) << c.Arguments.toStdString();
    }
    // Had a shell run the touch of the third case, the file would lie here, as that case works in
    // the program's own folder.
    EXPECT_FALSE(QFile::exists(d.filePath(QStringLiteral("program/hakk"))));
    // A working folder that is gone is said.
    try {
        ostrel::shell::StartExternalProgram(program, QString(), d.filePath(QStringLiteral("borte")));
        ADD_FAILURE();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Finner ikke mappen %1").arg(d.filePath(QStringLiteral("borte"))));
    }
}

TEST(ExternalProgram, TheDialogPicksTheWorkingFolder)
{
    TfrmRunExternalProgram dialog;
    // The static hook answers in place of a folder window, so the click returns without anyone
    // having to choose. It is cleared after the click so that it does not outlast the test.
    TfrmRunExternalProgram::ChooseFolder = [] { return QStringLiteral("/srv/butikk/valgt"); };
    dialog.btnVelgMappe->click();
    TfrmRunExternalProgram::ChooseFolder = nullptr;
    EXPECT_EQ(dialog.beWorkingFolder->text(), QStringLiteral("/srv/butikk/valgt"));
    EXPECT_TRUE(dialog.beArguments->text().isEmpty());
}

} // namespace
