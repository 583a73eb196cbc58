// Binds editor widgets to fields of a TDataSet: the widget shows the current record's value
// and a change by the user puts the dataset in edit state and sets the field. Supported:
// QLineEdit, QPlainTextEdit, QCheckBox (1/0), QComboBox (the item data when items carry
// data, else the text; an item whose data is a null value, such as nullptr, stands for an empty field), QSpinBox, QDoubleSpinBox, QDateEdit/QDateTimeEdit and QLabel
// (display only). Labels, and line edits while they are not being edited (no focus, or
// read-only), show the field's display text (TField::DisplayText); an edit with the focus shows
// the value as typed (TField::EditText: "1234,50"). A line edit's text is stored as it is typed;
// the field reads it (core/valuetext.h): text that is no number is refused at once with the
// field's message, a date that is none is kept as typed and refused by the save. Date editors may be empty
// (TNullableDateEdit). The bound field's name is kept on the widget, so the rights engine can
// find widgets by data field.
#pragma once

#include "core/dataset.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QLineEdit;

class QWidget;

class TDBBinding : public QObject {
    Q_OBJECT
public:
    explicit TDBBinding(TDataSet* dataSet, QObject* parent = nullptr);
    ~TDBBinding() override;

    // Binds widget to fieldName (case-insensitive); the widget is updated at once when the
    // dataset is open.
    void Bind(QWidget* widget, const QString& fieldName);
    void Unbind(QWidget* widget);
    TDataSet* DataSet() const { return FDataSet; }

    // The field name a widget is bound to, empty when it is not bound.
    static QString FieldNameOf(const QWidget* widget);
    static TDataSet* DataSetOf(const QWidget* widget);

    // A widget the role rights made read-only stays so, whatever its field says.
    static void SetRightsReadOnly(QWidget* widget, bool readOnly);
    static bool RightsReadOnly(const QWidget* widget);

    // Re-reads every widget from the current record.
    void Refresh();
    // Shows the current record's value in one bound widget again (a combo whose items were
    // read again); nothing for a widget that is not bound.
    static void ShowAgain(QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Link {
        QPointer<QWidget> widget;
        QString fieldName;
    };
    void Show(const Link& link);
    void Store(QWidget* widget);
    TField* FieldFor(const Link& link) const;

    QPointer<TDataSet> FDataSet;
    QList<Link> FLinks;
    bool FUpdating = false;
};

namespace ostrel::ui {
// The width a line edit needs to show text whole: the text, the room the edit keeps beside it
// and for the cursor, its margins and its frame, as its style draws it.
int LineEditWidthFor(const QLineEdit* edit, const QString& text);
} // namespace ostrel::ui
