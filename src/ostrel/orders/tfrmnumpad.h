// The on-screen keypad of the scanner picking: a borderless window at the top right of the
// screen whose buttons type into a text box (digits, one comma, the sign, clear) and whose
// "ENTER" sends Enter to that box and closes the keypad. Shown without blocking.
#pragma once

#include "core/ui/genericform.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

class TfrmNumPad : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TfrmNumPad(QWidget* parent = nullptr);

    // The text box the buttons act on; with a parent form set, that form's focused text box.
    void SetInputControl(QLineEdit* edit) { FInput = edit; }
    QPointer<QWidget> ParentForm;
    QLineEdit* InputControl() const;

    // "0" to "9", ",", "-", "C" and "ENTER".
    void Press(const QString& button);
    QPushButton* Button(const QString& caption) const;
    void ShowAtTopRight();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QLineEdit> FInput;
};
