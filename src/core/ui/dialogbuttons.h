// Buttons of a dialog's button row, named as role rights and tests know them. The caller
// connects them.
#pragma once

class QBoxLayout;
class QHBoxLayout;
class QPushButton;
class QString;
class QWidget;

namespace ostrel::ui {

// A push button of owner named name, added to row.
QPushButton* AddButton(QWidget* owner, QBoxLayout* row, const char* name, const QString& caption);

// The OK and "Avbryt" buttons right-aligned in a row, named btnOK and btnCancel.
// okIsDefault: Enter presses OK.
QHBoxLayout* OkCancelButtons(QWidget* owner, QPushButton*& ok, QPushButton*& cancel, bool okIsDefault);

// One OK button, right-aligned and pressed by Enter, named btnOK.
QHBoxLayout* OkButton(QWidget* owner, QPushButton*& ok);

} // namespace ostrel::ui
