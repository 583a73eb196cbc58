// A number editor with a calculator: the user types an amount, or opens the calculator from
// the button at the right (or F4, Alt+Down), works the amount out there and takes the result
// into the editor with "=" or Enter (Escape leaves the editor as it was). The amount is an
// exact decimal of four places shown in the user's number format; its value is the decimal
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

// The calculator that drops down under a TCalcEdit; its keys are named buttons
// ("btnKalk0".."btnKalk9", "btnKalkKomma", "btnKalkPluss", "btnKalkMinus", "btnKalkGange",
// "btnKalkDele", "btnKalkProsent", "btnKalkFortegn", "btnKalkSlett", "btnKalkTilbake",
// "btnKalkLik") over the display "edtKalkVindu".
class TCalcPopup : public QFrame {
    Q_OBJECT
public:
    explicit TCalcPopup(TCalcEdit* edit);
    TCalculator& Calculator() { return FCalculator; }
    QLineEdit* edtKalkVindu;
    // Presses a key as its button would; "=" takes the result into the editor and closes.
    void PressKey(QChar key);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void ShowDisplay();
    TCalcEdit* FEdit;
    TCalculator FCalculator;
};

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
