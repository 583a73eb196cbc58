// "Oppgi valutakurs": asks the exchange rate of one currency, showing the rate known so far.
// The user types the rate in the number format of the user's locale, or works it out on the
// rate box's calculator.
#pragma once

#include "core/ui/genericdlg.h"

class QLineEdit;
class TCalcEdit;
class QPushButton;

class TfrmNyValutaKurs : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmNyValutaKurs(QWidget* parent = nullptr);

    // Runs modally; the rate typed when the user confirms with OK, otherwise -1. "0" stands
    // in the rate field when the old rate is no number.
    double Execute(const QString& ValutaNavn, double GammelKurs);

    QLineEdit* edValutaNavn;
    TCalcEdit* caKurs;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    void Confirm();
    double FKurs = -1;
};
