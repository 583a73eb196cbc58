// "Åpne med": the user picks the program that opens a file. The desktop's programs for the
// file's type come from their desktop entries (the applications folders of the XDG data
// folders, the user's own first); "Annet program..." takes any program file instead. The
// chosen program is started directly with the file as its argument, never through a shell.
#pragma once

#include "core/ui/genericdlg.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

namespace ostrel::ui {

// A program of the desktop that says it opens a type of file.
struct TDesktopProgram {
    QString Id;   // the entry's file name, "org.gnome.gedit.desktop"
    QString Name; // in Norwegian when the entry has it
    QString Exec; // the command line of the entry, its escapes undone
    QString EntryFile;
};

// The desktop's programs for fileName's type (or a type it is a kind of), by name.
QList<TDesktopProgram> DesktopProgramsFor(const QString& fileName);

// The program and its arguments that an entry's command line means for fileName: the
// line split as the desktop entry format quotes it, the file put where a field code asks
// for it (%f and %F as the path, %u and %U as a file address) or last when none does, the
// other field codes filled or dropped. An empty program when the line is empty or its
// quotes do not close.
struct TCommand {
    QString Program;
    QStringList Arguments;
};
TCommand DesktopCommand(const TDesktopProgram& program, const QString& fileName);

} // namespace ostrel::ui

class TfrmOpenWith : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmOpenWith(const QString& fileName, QWidget* parent = nullptr);

    QLabel* lblFil;
    QListWidget* lbProgrammer;
    QPushButton* btnAnnetProgram;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    const QList<ostrel::ui::TDesktopProgram>& Programs() const { return FPrograms; }
    // Shows the dialog; true when a program was started with the file.
    bool Execute();

private:
    void StartChosen();
    void StartOther();
    void Start(const ostrel::ui::TCommand& command);

    QString FFileName;
    QList<ostrel::ui::TDesktopProgram> FPrograms;
};
