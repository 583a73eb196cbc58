// "Tilleggslevering": the scanned article is not on the order; asks whether to add it.
// O confirms and A cancels from the keyboard, as the scanner worker's hands stay on it.
#pragma once

#include "core/ui/genericdlg.h"

class QLabel;
class QPushButton;

class TfrmEkstraLevertDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEkstraLevertDlg(QWidget* parent = nullptr);

    // True only for "OK, Legg til!".
    bool Execute(const QString& vaId, const QString& skille, const QString& navn);

    QLabel* lblVare;
    QPushButton* btnOK;
    QPushButton* btnCancel;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
