// "Feil kvantum levert": a scan would deliver more (or, with negative amounts, less) than was
// ordered. The picked quantity blinks; O accepts and A cancels. No title-bar buttons, so the
// worker answers one of the two.
#pragma once

#include "core/currency.h"
#include "core/ui/genericdlg.h"

class QLabel;
class QTimer;

class TfrmFeilKvantumLevertDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmFeilKvantumLevertDlg(QWidget* parent = nullptr);

    // True only when accepted.
    bool Execute(TCurrency plukket, TCurrency forventet);

    QLabel* lblForventet;
    QLabel* lblPlukket;
    QTimer* tmBlink;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
