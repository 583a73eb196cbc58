/*
 * Works as a small state machine fed one key at a time. Typed digits gather as text in FTyping and
 * are parsed into FValue after each key, so the value and the display keep step. An operation key
 * moves FValue to FAccumulator and waits; the next operation key or "=" lets Apply join the two.
 * FNewNumber tells whether FValue is a finished number or one still being typed. Keys work
 * strictly from left to right: 2 + 3 * 4 = gives 20.
 */
#include "core/calculator.h"

#include <cmath>

namespace {
// TCurrency holds about ±9.2e14; results beyond this are errors, never wrapped around.
constexpr double kLimit = 9.0e14;
} // namespace

void TCalculator::Reset(TCurrency value)
{
    FValue = value;
    FAccumulator = {};
    FOperation = QChar();
    FTyping.clear();
    FError = false;
    FNewNumber = true;
}

void TCalculator::Press(const QString& keys)
{
    for (QChar k : keys)
        Press(k);
}

void TCalculator::SetError()
{
    FError = true;
    FValue = {};
    FOperation = QChar();
    FTyping.clear();
    FNewNumber = true;
}

// Joins FAccumulator and FValue into FValue and uses up the pending operation, so a second "="
// changes nothing.
void TCalculator::Apply()
{
    if (FOperation.isNull())
        return;
    const TCurrency a = FAccumulator, b = FValue;
    const char op = FOperation.toLatin1();
    FOperation = QChar();
    if (op == '/' && b == TCurrency())
        return SetError();
    // Tried in floating point first, because TCurrency throws when out of range and the calculator
    // must show its error state instead.
    const double approx = op == '+' ? a.ToDouble() + b.ToDouble()
                        : op == '-' ? a.ToDouble() - b.ToDouble()
                        : op == '*' ? a.ToDouble() * b.ToDouble()
                                    : a.ToDouble() / b.ToDouble();
    if (!(std::fabs(approx) < kLimit))
        return SetError();
    FValue = op == '+' ? a + b : op == '-' ? a - b : op == '*' ? a * b : a / b;
}

void TCalculator::Press(QChar key)
{
    const char k = key.toLatin1();
    if (k == 'C' || k == 'c')
        return Reset();
    if (FError)
        return;
    if (key.isDigit() || k == ',' || k == '.') {
        if (FNewNumber) {
            FTyping.clear();
            FNewNumber = false;
        }
        if (!key.isDigit()) {
            if (FTyping.contains(QLatin1Char('.')))
                return;
            if (FTyping.isEmpty() || FTyping == QStringLiteral("-"))
                FTyping += QLatin1Char('0');
            FTyping += QLatin1Char('.');
        } else {
            // With "12.3456" typed the point is at 2 and the size 7; 7 - 2 is above 4, so a
            // further digit is dropped.
            const int point = FTyping.indexOf(QLatin1Char('.'));
            if (point >= 0 && FTyping.size() - point > 4)
                return; // four decimals are all an amount holds
            int digits = 0;
            for (QChar c : FTyping)
                digits += c.isDigit() ? 1 : 0;
            // Fourteen whole digits stay below the range of TCurrency, so the typed text can be
            // parsed.
            if (point < 0 && digits >= 14)
                return;
            // A lone zero gives way to the digit: "0" then 5 becomes "5", "-0" becomes "-5".
            if (FTyping == QStringLiteral("0") || FTyping == QStringLiteral("-0"))
                FTyping.chop(1);
            FTyping += key;
        }
        TCurrency::TryParse(FTyping.endsWith(QLatin1Char('.')) ? FTyping + QLatin1Char('0') : FTyping, FValue);
        return;
    }
    switch (k) {
    case '<':
        // A finished result has no typed digits to rub out.
        if (FNewNumber || FTyping.isEmpty())
            return;
        FTyping.chop(1);
        if (FTyping.isEmpty() || FTyping == QStringLiteral("-"))
            FTyping = QStringLiteral("0");
        TCurrency::TryParse(FTyping.endsWith(QLatin1Char('.')) ? FTyping + QLatin1Char('0') : FTyping, FValue);
        return;
    case '~':
        FValue = -FValue;
        // A number being typed must change sign in its text too, or the next digit would parse the
        // old sign back into FValue.
        if (!FNewNumber)
            FTyping = FTyping.startsWith(QLatin1Char('-')) ? FTyping.mid(1) : QLatin1Char('-') + FTyping;
        return;
    case '+':
    case '-':
    case '*':
    case '/':
        // A second operation key in a row only replaces the first.
        if (!FNewNumber || FOperation.isNull())
            Apply();
        if (FError)
            return;
        FAccumulator = FValue;
        FOperation = key;
        FNewNumber = true;
        FTyping.clear();
        return;
    // The operation stays pending: 200 + 10 % puts 20 on the display, and "=" then gives 220.
    case '%':
        // a + b % adds b per cent of a; a * b % multiplies by b hundredths.
        if (FOperation == QLatin1Char('+') || FOperation == QLatin1Char('-'))
            FValue = FAccumulator * FValue / TCurrency(100);
        else
            FValue = FValue / TCurrency(100);
        FNewNumber = true;
        FTyping.clear();
        return;
    case '=':
        Apply();
        FNewNumber = true;
        FTyping.clear();
        return;
    default:
        return;
    }
}

QString TCalculator::Display(QChar decimalPoint) const
{
    if (FError)
        return QStringLiteral("Feil");
    // Typed text is shown as it stands, so "12." and "12.50" keep their point and zeros while
    // typing.
    QString text = FNewNumber || FTyping.isEmpty() ? FValue.ToPlainString() : FTyping;
    text.replace(QLatin1Char('.'), decimalPoint);
    return text;
}
