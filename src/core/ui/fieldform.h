// The code-laid field form, for a page where a Designer form does not pay (a settings row of
// sixty fields, a register's edit panel): labelled fields bound to one dataset by its
// component name, on a page that scrolls or in a layout of the page. Editors are named after
// their column (edt<column>, chk<column>, cb<column>, mem<column>), their labels lbl<column>,
// the "..." buttons of choosers btn<column>; the window's binding binds them as it binds a
// Designer form's "dataField" editors.
//
//   TFieldForm f(page, "Innstillinger");
//   f.Text("In_Firmanavn", "Firmanavn:", 50);
//   f.Lookup("In_La_ID", "Land:", "Land");       // a look-up of the catalogue (core/lookups.h)
//   f.Folder("In_Eksportkatalog", "Eksportkatalog:");
#pragma once

#include <QString>
#include <QVariant>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;

class TFieldForm {
public:
    TFieldForm(QWidget* page, const QString& dataSet);
    TFieldForm(QWidget* page, QVBoxLayout* layout, const QString& dataSet); // into a layout of the page

    // The chooser behind a "..." button: returns the chosen text, empty when cancelled.
    using Choose = QString (*)(QWidget* parent, const QString& current);

    QLineEdit* Text(const QString& column, const QString& caption, int maxLength = 0);
    QCheckBox* Check(const QString& column, const QString& caption);
    // A combo filled from the look-up of that name in the catalogue, and kept filled.
    QComboBox* Lookup(const QString& column, const QString& caption, const QString& lookup);
    // At most maxHeight pixels high, the rows below it kept under it; QWIDGETSIZE_MAX: it takes
    // the rest of the page.
    QPlainTextEdit* Memo(const QString& column, const QString& caption, int maxHeight = 90);
    // A text with a "..." button that writes what choose returns into the field.
    QLineEdit* Chooser(const QString& column, const QString& caption, Choose choose);
    QLineEdit* Folder(const QString& column, const QString& caption);
    QLineEdit* File(const QString& column, const QString& caption);
    QLabel* Note(const QString& text);
    // Without a caption the widget lies in the fields' column, under the field before it.
    void Row(const QString& caption, QWidget* widget, const QString& column = QString());
    QWidget* Panel() const { return FPanel; }
    QFormLayout* Layout() const { return FForm; }
    // The label of the row of a widget.
    QLabel* LabelOf(QWidget* widget) const;

private:
    QWidget* FPanel;
    QFormLayout* FForm;
};

namespace ostrel::ui {

// Writes value into the field of the dataset a bound editor shows (editing first).
void WriteBoundField(QWidget* editor, const QVariant& value);
// The dialogs behind the "..." of folder and file fields; each returns an empty text (nothing
// changes) when cancelled. Dialogs are named dlgFolder and dlgFile.
QString ChooseFolder(QWidget* parent, const QString& current);
QString ChooseFile(QWidget* parent, const QString& current);

} // namespace ostrel::ui
