// Small builders shared by the panels of the order print dialog.
#pragma once

#include <QList>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ostrel::documents {

template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A caption beside field, in field's parent, whose "&" key moves to the field.
QLabel* Caption(const QString& text, QWidget* field);
// A field that takes digits only.
QLineEdit* NumberEdit(QWidget* owner, const char* name);
// An order or customer number field with the main window's search behind its "..." button,
// which writes the chosen number into the field.
enum class TSearch { Ordre, Kunde };
QWidget* WithSearch(QLineEdit* edit, TSearch search);
// The key of a look-up combo's choice, 0 for none; choosing a key.
int Key(const QComboBox* combo);
void ChooseKey(QComboBox* combo, int key);
// Unchecks every radio button of a panel's choice.
void ClearChoice(const QList<QRadioButton*>& buttons);

} // namespace ostrel::documents
