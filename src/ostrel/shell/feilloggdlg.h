// "Kommentarer til Ostrel": a comment or an error report written into the error log.
#pragma once

#include "core/ui/genericdlg.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;

class TFeilloggDlgForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TFeilloggDlgForm(QWidget* parent = nullptr);
    void FormCreate() override;

    QComboBox* cbBrukerkode;
    QPlainTextEdit* meBeskrivelse;
    QPushButton *btnOK, *btnCancel;

private:
    void Save();
};
