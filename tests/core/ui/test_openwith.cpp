// "Åpne med": the desktop's programs for a file's type read from desktop entries in folders
// of the test's own, their command lines filled in for the file, and the chosen program
// started with the file through the dialog.
#include "core/dialogs.h"
#include "core/ui/openwith.h"
#include "core/ui/shellservice.h"
#include "../../support/shellstandin.h"

#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace ostrel::ui;

namespace {

// Creates missing parent folders first, so a caller can name a path such as kde/lenke.desktop at
// once. A failed open marks the test as failed and leaves this helper, but ASSERT_TRUE returns
// from here only: the calling test goes on.
void Write(const QString& path, const QByteArray& text, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    f.close();
    // The owner's execute bit is added to the permissions the file already has. Without the flag
    // the file stays plain data, which the refusal of a file that is no program relies on.
    if (executable)
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

TEST(OpenWith, CommandLinesAreFilledInForTheFile)
{
    // The name holds a space and a shell substitution. It must come out as one unchanged argument,
    // neither split at the space nor expanded.
    const QString file = QStringLiteral("/dokumenter/Pris liste $(touch x).txt");
    // The form expected for %u and %U: the spaces become %20, while the dollar sign and the
    // parentheses stay as they are.
    const QString url = QStringLiteral("file:///dokumenter/Pris%20liste%20$(touch%20x).txt");
    // Quotes group and are then removed: the program in "/opt/mitt program/vis" keeps its space,
    // and --tittel="%c" becomes the single argument --tittel=Vis. A doubled percent sign gives
    // one, so 100%% becomes 100%. The last three rows leave no program to start: an unclosed
    // quote, an empty line, and a line that is nothing but a dropped icon code.
    const struct {
        const char* exec;
        QStringList expected; // program first; empty: refused
    } cases[] = {
        {"gedit %U", {"gedit", url}},
        {"libreoffice --writer %f", {"libreoffice", "--writer", file}},
        {"vis", {"vis", file}}, // no field code: the file goes last
        {"\"/opt/mitt program/vis\" --tittel=\"%c\" %F", {"/opt/mitt program/vis", "--tittel=Vis", file}},
        {"vis --fil=%f", {"vis", "--fil=" + file}},
        {"vis %i %k 100%% %u", {"vis", "/x/vis.desktop", "100%", url}}, // no icon is passed
        {"vis %d %f", {"vis", file}}, // a code the format gave up: dropped
        {R"(sh -c "echo \"\$1\" \\ ok" %f)", {"sh", "-c", R"(echo "$1" \ ok)", file}},
        {"  vis\t %f  ", {"vis", file}},
        {"vis \"ikke lukket %f", {}},
        {"", {}},
        {"%i", {}},
    };
    for (const auto& c : cases) {
        // Only the command line differs between rows. The name Vis is what %c expands to, and the
        // last path is what %k expands to.
        const TCommand command = DesktopCommand({QStringLiteral("vis.desktop"), QStringLiteral("Vis"),
                                                 QString::fromUtf8(c.exec), QStringLiteral("/x/vis.desktop")},
                                                file);
        // A refusal shows as an empty program. It needs its own branch, since the joined list
        // below would hold one empty string and so never equal an empty list.
        if (c.expected.isEmpty()) {
            EXPECT_TRUE(command.Program.isEmpty()) << c.exec;
            continue;
        }
        // Program and arguments are compared as one list, so a word that lands on the wrong side
        // of the split, or is split in two, fails the row.
        EXPECT_EQ(QStringList{command.Program} + command.Arguments, c.expected) << c.exec;
    }
}

// Gives each test a user folder and a system folder of desktop entries, plus a script that reports
// the arguments it was started with. The dialog finds the entries through the environment, so
// SetUp must run before a dialog is created and TearDown must put the variables back for later
// tests in the process.
class OpenWithDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        // The test's folders first; the machine's own after them (its file types are there).
        FKeptDataDirs = qgetenv("XDG_DATA_DIRS");
        // Kept apart from the value, because qgetenv returns an empty array both for an unset
        // variable and for an empty one, and TearDown restores the two differently.
        FHadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        FKeptDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", Dir.filePath(QStringLiteral("hjem")).toUtf8());
        // Setting the variable replaces the built-in default folders, so these are written out
        // when the machine had none set. Otherwise the shared file type database would not be
        // found.
        qputenv("XDG_DATA_DIRS", Dir.filePath(QStringLiteral("system")).toUtf8() + ':' +
                                     (FKeptDataDirs.isEmpty() ? QByteArray("/usr/local/share:/usr/share") : FKeptDataDirs));
        // A program that writes the arguments it was given, one per line.
        Script = Dir.filePath(QStringLiteral("bin/skriv"));
        Out = Dir.filePath(QStringLiteral("mottatt.txt"));
        // The script writes to a .tmp file and renames it when done. Received waits for the final
        // name to exist, so it can't read a half-written list. The quoted "$@" keeps an argument
        // with spaces whole.
        Write(Script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + Out.toUtf8() + ".tmp\"\nmv \"" +
                          Out.toUtf8() + ".tmp\" \"" + Out.toUtf8() + "\"\n",
              true);
        const QString system = Dir.filePath(QStringLiteral("system/applications/"));
        const QString home = Dir.filePath(QStringLiteral("hjem/applications/"));
        // The extra argument --fra-oppføring marks a start through this entry, which tells it from
        // a start of the same script as another program.
        Write(system + "skriv.desktop", "[Desktop Entry]\nType=Application\nName=Skriver\nName[nb]=Tekstskriver\nExec=" +
                                            Script.toUtf8() + " --fra-oppføring %f\nMimeType=text/plain;\n");
        // Named for C source only: it must be missing for the .txt document and present for
        // lager.c.
        Write(system + "kode.desktop", "[Desktop Entry]\nType=Application\nName=Kodeleser\nExec=kode %F\nMimeType=text/x-csrc;\n");
        Write(system + "bilder.desktop", "[Desktop Entry]\nType=Application\nName=Bilder\nExec=bilder %U\nMimeType=image/png;\n");
        Write(system + "vekk.desktop", "[Desktop Entry]\nType=Application\nName=Fjernet\nExec=vekk %f\nMimeType=text/plain;\n");
        // Same file name as the system entry above, but in the user's folder, which takes
        // precedence. Hidden=true there removes the program, though the system entry still claims
        // text/plain.
        Write(home + "vekk.desktop", "[Desktop Entry]\nType=Application\nName=Fjernet\nHidden=true\nExec=vekk\n");
        // TryExec points to a file that does not exist, so the entry counts as not installed even
        // though its type matches.
        Write(system + "mangler.desktop", "[Desktop Entry]\nType=Application\nName=Mangler\nTryExec=/finnes/ikke\n"
                                          "Exec=/finnes/ikke %f\nMimeType=text/plain;\n");
        Write(system + "kde/lenke.desktop", "[Desktop Entry]\nType=Link\nName=Lenke\nURL=https://x\nMimeType=text/plain;\n");
        // application/octet-stream is the general type behind any file, so a match on it alone
        // must not bring the program into the list. The action group after it has a Name and Exec
        // of its own, which do not belong to the main entry.
        Write(system + "kde/alle.desktop", "[Desktop Entry]\nName=Alt\nType=Application\nExec=alt\n"
                                           "MimeType=application/octet-stream;\n[Desktop Action Ny]\nName=Ny\nExec=ny %f\n");
        Document = Dir.filePath(QStringLiteral("dok/Pris liste $(touch x).txt"));
        Write(Document, "Prisliste\n");
    }
    void TearDown() override
    {
        if (FHadDataHome)
            qputenv("XDG_DATA_HOME", FKeptDataHome);
        else
            qunsetenv("XDG_DATA_HOME");
        // An empty XDG_DATA_DIRS means the same as an unset one, so no separate flag is kept for
        // it.
        if (FKeptDataDirs.isEmpty())
            qunsetenv("XDG_DATA_DIRS");
        else
            qputenv("XDG_DATA_DIRS", FKeptDataDirs);
    }
    // Names come in row order, so an index in this list is also a row in the dialog.
    QStringList Offered(const TfrmOpenWith& dialog) const
    {
        QStringList names;
        for (int i = 0; i < dialog.lbProgrammer->count(); ++i)
            names << dialog.lbProgrammer->item(i)->text();
        return names;
    }
    // Waits up to ten seconds with the event loop running, as the program is a separate process.
    // The file is removed after reading, so a later call waits for a new start and not for old
    // output. A timeout or an unreadable file gives an empty list.
    QStringList Received()
    {
        if (!QTest::qWaitFor([this] { return QFile::exists(Out); }, 10000))
            return {};
        QFile f(Out);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        // The script ends each argument with a line break, so the split leaves an empty last part,
        // which is skipped.
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QFile::remove(Out);
        return lines;
    }
    QTemporaryDir Dir;
    QString Script, Out, Document;
    QByteArray FKeptDataDirs, FKeptDataHome;
    bool FHadDataHome = false;
};

TEST_F(OpenWithDialog, OffersTheProgramsForTheFilesTypeAndStartsTheChosenOne)
{
    std::unique_ptr<TfrmOpenWith> dialog(CreateForm<TfrmOpenWith>(Document));
    // By their Norwegian names; entries taken away in the user's folder, whose program is
    // missing, that are links, or that are for another type or for any file at all are not
    // offered. (The machine's own programs for text may be offered beside them.)
    const QStringList offered = Offered(*dialog);
    EXPECT_TRUE(offered.contains(QStringLiteral("Tekstskriver"))) << offered.join(',').toStdString();
    for (const char* name : {"Skriver", "Kodeleser", "Bilder", "Fjernet", "Mangler", "Lenke", "Alt"})
        EXPECT_FALSE(offered.contains(QString::fromUtf8(name))) << name;
    EXPECT_EQ(dialog->lbProgrammer->currentRow(), 0);
    EXPECT_TRUE(dialog->btnOK->isEnabled());
    // The row is looked up by name, since the machine's own text programs may stand before it.
    dialog->lbProgrammer->setCurrentRow(int(offered.indexOf(QStringLiteral("Tekstskriver"))));
    dialog->btnOK->click();
    // Exactly two arguments prove that the file name was not split at its spaces.
    EXPECT_EQ(Received(), (QStringList{QStringLiteral("--fra-oppføring"), Document}));
    EXPECT_EQ(dialog->ModalResult(), TModalResult::mrOk);
    // Had a shell expanded the name, touch x would have left a file x, either beside the document
    // or in the test's working folder. Both places are checked.
    EXPECT_FALSE(QFile::exists(Dir.filePath(QStringLiteral("dok/x")))) << "the name ran as a command";
    EXPECT_FALSE(QFile::exists(QStringLiteral("x")));

    // A C source file is a kind of text: the programs for text are offered for it too.
    const QString source = Dir.filePath(QStringLiteral("dok/lager.c"));
    Write(source, "int main(void) { return 0; }\n");
    const std::unique_ptr<TfrmOpenWith> forC(CreateForm<TfrmOpenWith>(source));
    const QStringList forSource = Offered(*forC);
    EXPECT_TRUE(forSource.contains(QStringLiteral("Kodeleser")) && forSource.contains(QStringLiteral("Tekstskriver")))
        << forSource.join(',').toStdString();
}

TEST_F(OpenWithDialog, AnotherProgramIsStartedWithTheFileAlone)
{
    const TShellStandIn shellStandIn;
    QString answer;
    // The lambda holds a reference to answer, so each step below decides what the file picker
    // returns by changing that string. Empty stands for a cancelled picker.
    Shell().OpenFileName = [&answer](QWidget*, const QString&, const QString&) -> std::optional<QString> {
        if (answer.isEmpty())
            return std::nullopt;
        return answer;
    };
    auto boxes = std::make_shared<TRecordingDialogService>();
    SetDialogService(boxes);
    // Takes the recording service out again even when the ASSERT below ends the test early.
    const auto noBoxes = qScopeGuard([] { SetDialogService(nullptr); });
    std::unique_ptr<TfrmOpenWith> dialog(CreateForm<TfrmOpenWith>(Document));
    dialog->btnAnnetProgram->click(); // cancelled
    EXPECT_EQ(dialog->ModalResult(), TModalResult::mrNone);
    answer = Dir.filePath(QStringLiteral("mottatt-ikke-program.txt"));
    // Written without the execute bit: the file exists, yet can't be started.
    Write(answer, "tekst");
    dialog->btnAnnetProgram->click(); // not a program: refused with a message, the dialog stays
    EXPECT_EQ(dialog->ModalResult(), TModalResult::mrNone);
    // One box in total also shows that the cancelled picker gave no message. It is an ASSERT
    // because the next line indexes the list.
    ASSERT_EQ(boxes->Shown.size(), 1);
    EXPECT_EQ(boxes->Shown[0].text, answer + QStringLiteral(" er ikke et program som kan startes."));
    answer = Script;
    dialog->btnAnnetProgram->click();
    // No --fra-oppføring here: the script was started directly, not through its desktop entry.
    EXPECT_EQ(Received(), QStringList{Document});
    EXPECT_EQ(dialog->ModalResult(), TModalResult::mrOk);
}

TEST_F(OpenWithDialog, AFileNoProgramOpensLeavesOnlyAnotherProgram)
{
    // The content is plain text, but the file must not be taken for text, or Tekstskriver would be
    // offered.
    const QString file = Dir.filePath(QStringLiteral("dok/tegning.dxf"));
    Write(file, "0\nSECTION\n");
    std::unique_ptr<TfrmOpenWith> dialog(CreateForm<TfrmOpenWith>(file));
    ASSERT_EQ(dialog->lbProgrammer->count(), 0) << Offered(*dialog).join(',').toStdString();
    // With no row to choose there is nothing for OK to start, while the button for another program
    // still works.
    EXPECT_FALSE(dialog->btnOK->isEnabled());
    EXPECT_TRUE(dialog->lblFil->text().startsWith(QStringLiteral("Ingen programmer"))) << dialog->lblFil->text().toStdString();
    EXPECT_TRUE(dialog->btnAnnetProgram->isEnabled());
}

} // namespace
