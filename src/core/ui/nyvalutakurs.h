// "Oppgi valutakurs": asks the exchange rate of one currency, showing the rate known so far.
// The user types the rate in the number format of the user's locale, or works it out on the
// rate box's calculator.
#pragma once

#include "core/currency.h"
#include "core/ui/genericdlg.h"

#include <optional>

class QLineEdit;
class TCalcEdit;
class QPushButton;

class TfrmNyValutaKurs : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmNyValutaKurs(QWidget* parent = nullptr);

    // Runs modally; the rate typed (exact, as a fixed-point amount) when the user confirms with
    // OK, otherwise -1. "0" stands in the rate field without an old rate.
    TCurrency Execute(const QString& ValutaNavn, std::optional<TCurrency> GammelKurs);

    QLineEdit* edValutaNavn;
    TCalcEdit* caKurs;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    void Confirm();
    TCurrency FKurs = -1;
};
