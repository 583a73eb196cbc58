// "Kjør eksternt program": picks the program file of a user-defined button.
#pragma once

#include <QDialog>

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
    QPushButton *btnOK, *btnCancel;
    // The file chooser (a file dialog); tests answer it.
    static inline std::function<QString()> ChooseProgram;
};
