// "Stil": choosing an employee's theme. The list holds the styles the main window offers;
// every change of the choice (or of "Ikke bruk tema") is handed to a callback at once, so the
// caller can show it while the dialog is open.
#pragma once

#include "core/ui/genericdlg.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmStil : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmStil(QWidget* parent = nullptr);

    // Selects the current theme (none when it is not in the list), sets "Forenklet
    // grensesnitt", runs modally; true when closed with OK. onChange gets the chosen theme
    // name, or an empty one while "Ikke bruk tema" is ticked.
    bool Execute(const QString& currentTheme, bool simplified, const std::function<void(const QString&)>& onChange);
    QString ChosenTheme() const;
    bool Simplified() const;

    QComboBox* cbSkinName;
    QCheckBox* chkIkkeBrukTema;
    QCheckBox* chkForenkletGrensesnitt;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void Changed();
    std::function<void(const QString&)> FOnChange;
};
