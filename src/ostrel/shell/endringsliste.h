// "Oversikt over endringer": shows a text file of changes and asks whether to go on.
#pragma once

#include "core/ui/genericdlg.h"

class QPlainTextEdit;
class QPushButton;

class TfrmEndringsListe : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEndringsListe(QWidget* parent = nullptr);
    // Loads the file and shows it modally; true when closed with "Last ned".
    bool Execute(const QString& fileName);

    QPlainTextEdit* memChanges;
    QPushButton *btnLastNed, *btnAvbryt, *btnNotepad;

private:
    QString FFileName;
};
