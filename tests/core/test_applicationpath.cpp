/*
 * Checks how the program's folder is found: it is the executable's own folder unless a deploy.ini
 * beside it names another, relative or absolute. The fixture gives ResetApplicationFolder the path
 * of an executable in a temporary folder. The answer is kept until the next reset, so a test that
 * changes deploy.ini must reset before it asks again.
 */
#include "core/applicationpath.h"
#include "../support/testutil.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ApplicationPathTest : public ::testing::Test {
protected:
    QTemporaryDir root;
    QString prog() const { return root.filePath(QStringLiteral("Prog/ostrel")); }
    void SetUp() override
    {
        QDir().mkpath(root.filePath(QStringLiteral("Prog")));
        ResetApplicationFolder(prog());
    }
    // The folder is shared by the whole process, so the temporary one must not stay behind for
    // other tests.
    void TearDown() override { ResetApplicationFolder(); }
};

TEST_F(ApplicationPathTest, DeployIniMovesTheFolder)
{
    const struct {
        QByteArray ini;
        QString expected;
    } cases[] = {
        {QByteArray(), root.filePath(QStringLiteral("Prog/"))},
        {"[deploy]\nother=1\n", root.filePath(QStringLiteral("Prog/"))},
        {"[deploy]\nfolder=../felles\n", root.filePath(QStringLiteral("felles/"))},
        {"[Deploy]\nFolder=..\\felles\n", root.filePath(QStringLiteral("felles/"))}, // written on Windows
        {"[deploy]\nfolder=" + root.filePath(QStringLiteral("abs/dir")).toUtf8() + "\n",
         root.filePath(QStringLiteral("abs/dir/"))},
    };
    for (const auto& c : cases) {
        const QString ini = root.filePath(QStringLiteral("Prog/deploy.ini"));
        QFile::remove(ini);
        // A null array means no deploy.ini at all, which is why the previous case's file is
        // removed first.
        if (!c.ini.isNull())
            WriteFile(ini, c.ini);
        ResetApplicationFolder(prog());
        EXPECT_EQ(GetApplicationFolder(), c.expected) << c.ini.constData();
    }
}

TEST_F(ApplicationPathTest, ExeNameWithOtherExtension)
{
    EXPECT_EQ(GetExeNameWithExt(QStringLiteral(".ini")), root.filePath(QStringLiteral("Prog/ostrel.ini")));
    ResetApplicationFolder(root.filePath(QStringLiteral("Prog/ostrel.bin")));
    EXPECT_EQ(GetExeNameWithExt(QStringLiteral(".log")), root.filePath(QStringLiteral("Prog/ostrel.log")));
}

// The file is written after the first answer and no reset follows, so it has no effect.
TEST_F(ApplicationPathTest, ComputedOnceUntilReset)
{
    const QString first = GetApplicationFolder();
    WriteFile(root.filePath(QStringLiteral("Prog/deploy.ini")), "[deploy]\nfolder=../x\n");
    EXPECT_EQ(GetApplicationFolder(), first);
}

} // namespace
