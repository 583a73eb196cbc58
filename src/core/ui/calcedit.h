// A number editor with a calculator: the user types an amount, or opens the calculator from
// the button at the right (or F4, Alt+Down), works the amount out there and takes the result
// into the editor with "=" or Enter (Escape leaves the editor as it was). The amount is an
// exact decimal of four places shown in Norwegian (decimal comma); its value is the decimal
// text numeric columns hold ("12.5"), null when the editor is empty, so grid delegates and
// bindings read and write it as the field's own value.
#pragma once

#include "core/calculator.h"

#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QVariant>

class QAction;
class QPushButton;
class TCalcEdit;

// A calculator's keys and display: named buttons ("btnKalk0".."btnKalk9", "btnKalkKomma",
// "btnKalkPluss", "btnKalkMinus", "btnKalkGange", "btnKalkDele", "btnKalkProsent",
// "btnKalkFortegn", "btnKalkSlett", "btnKalkTilbake", "btnKalkLik") over the display
// "edtKalkVindu". It drops down under a TCalcEdit, or stands in a window of its own.
class TCalculatorPad : public QWidget {
    Q_OBJECT
public:
    explicit TCalculatorPad(QWidget* parent = nullptr);
    TCalculator& Calculator() { return FCalculator; }
    void Reset(TCurrency value);
    QLineEdit* edtKalkVindu;
    // Presses a key as its button would.
    void PressKey(QChar key);
    // A key typed on the keyboard (digits, operators, Enter for "=", Backspace, Delete for
    // "C"); false when it is none of these.
    bool TypeKey(QKeyEvent* event);

Q_SIGNALS:
    // "=" gave a result.
    void Equals(TCurrency value);

private:
    TCalculator FCalculator;
};

// The calculator that drops down under a TCalcEdit: "=" takes the result into the editor and
// closes it, Escape closes it.
class TCalcPopup : public QFrame {
    Q_OBJECT
public:
    explicit TCalcPopup(TCalcEdit* edit);
    TCalculatorPad* Pad;
    QLineEdit* edtKalkVindu;
    void PressKey(QChar key) { Pad->PressKey(key); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// "Kalkulator": the calculator in a small window of its own beside the caller's window.
QWidget* ShowCalculatorWindow(QWidget* parent);

class TCalcEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QVariant value READ Value WRITE SetValue USER true)
public:
    explicit TCalcEdit(QWidget* parent = nullptr);

    // Null when empty; the decimal text of the amount otherwise; the text itself when it is
    // no number (the caller's check tells the user).
    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The amount typed, when the text is one.
    bool TryAmount(TCurrency& amount) const;

    // Opens the calculator with the editor's amount (0 when it holds none).
    void ShowCalculator();
    TCalcPopup* Popup() const { return FPopup; }
    QAction* CalculatorAction() const { return FAction; }
    // Takes a result from the calculator into the editor.
    void TakeResult(TCurrency value);

Q_SIGNALS:
    void ResultTaken();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QAction* FAction;
    QPointer<TCalcPopup> FPopup;
};
