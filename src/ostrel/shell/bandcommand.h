// "Legg til kommando...": the commands of the main window an administrator may put on a group
// of the band or on the quick-access bar, found by their caption or component name.
#pragma once

#include <QDialog>
#include <QList>

class QAction;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace ostrel::shell {

class TfrmBandCommand : public QDialog {
    Q_OBJECT
public:
    // commands in the order offered; barCaption names the bar in the title.
    TfrmBandCommand(const QList<QAction*>& commands, const QString& barCaption, QWidget* parent = nullptr);
    // The command chosen, or nullptr.
    QAction* Chosen() const;

    QLineEdit* edtSok;
    QListWidget* lstKommandoer;
    QPushButton *btnOK, *btnCancel;

private:
    void Filter(const QString& text);
    QList<QAction*> FCommands;
};

} // namespace ostrel::shell
