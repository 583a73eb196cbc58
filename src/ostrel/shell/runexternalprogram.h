// "Kjør eksternt program": the program file of a user-defined button, its arguments and the
// folder it runs in.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;
class QToolButton;

class TfrmRunExternalProgram : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRunExternalProgram(QWidget* parent = nullptr);
    QString CurrentProgramName() const;

    QLineEdit* beProgram;
    QToolButton* btnVelg;
    QLineEdit* beArguments;     // as typed on a command line: "a b" is one argument
    QLineEdit* beWorkingFolder; // empty: the program's own folder
    QToolButton* btnVelgMappe;
    QPushButton *btnOK, *btnCancel;
    // The file chooser (a file dialog); tests answer it.
    static inline std::function<QString()> ChooseProgram;
    // The folder chooser; tests answer it.
    static inline std::function<QString()> ChooseFolder;
};
