// The pocket calculator behind the calculator editors: keys in, the display out. Numbers are
// exact decimals with four places (TCurrency), as the amounts the editors hold. A result out
// of range or a division by zero shows "Feil" until the calculator is cleared.
#pragma once

#include "core/currency.h"

#include <QChar>
#include <QString>

class TCalculator {
public:
    // Starts over with value on the display (what the editor held).
    void Reset(TCurrency value = {});
    // One key: '0'..'9', ',' or '.', '+', '-', '*', '/', '=', '%', 'C' (clear), '<'
    // (rub out the last digit typed), '~' (change sign). Other keys are ignored.
    void Press(QChar key);
    void Press(const QString& keys); // each in turn

    // The display with decimalPoint as the decimal separator ("Feil" after an error).
    QString Display(QChar decimalPoint = QLatin1Char(',')) const;
    bool HasError() const { return FError; }
    // The number on the display (the last result or the number being typed).
    TCurrency Value() const { return FValue; }

private:
    void Apply();
    void SetError();

    TCurrency FValue;       // on the display
    TCurrency FAccumulator; // left operand of the pending operation
    QChar FOperation;       // pending operation, null when none
    QString FTyping;        // digits being typed ("12.5"), empty when the display shows a result
    bool FError = false;
    bool FNewNumber = true; // the next digit starts a new number
};
