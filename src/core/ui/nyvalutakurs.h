// Asks a new exchange rate for one currency: the currency's name and the old rate are
// shown, the user types the new rate in the number format of the user's locale.
#pragma once

#include "core/ui/genericdlg.h"

class QLineEdit;
class QPushButton;

class TfrmNyValutaKurs : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmNyValutaKurs(QWidget* parent = nullptr);

    // Runs modally; the rate typed when the user confirms with OK, otherwise -1. "0" stands
    // in the rate field when the old rate is no number.
    double Execute(const QString& ValutaNavn, double GammelKurs);

    QLineEdit* edValutaNavn;
    QLineEdit* caKurs;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    void Confirm();
    double FKurs = -1;
};
