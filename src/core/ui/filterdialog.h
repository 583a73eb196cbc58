// The filter dialog of ShowFilterDialog: conditions on the fields of one dataset, joined by
// "and" or "or", given back as filter text. Field names come from the dataset and values are
// written as literals (text in apostrophes with embedded apostrophes doubled, numbers of
// numeric fields bare), so the text can stand in a WHERE clause or a grid's filter.
#pragma once

#include "core/ui/genericdlg.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;
class QVBoxLayout;
class TDataSet;

// The conditions editor (component cxDBFilter).
class TFilterControl : public QWidget {
    Q_OBJECT
public:
    enum TOperator { opEqual, opNotEqual, opLess, opLessOrEqual, opGreater, opGreaterOrEqual, opContains,
                     opBeginsWith, opIsEmpty, opIsNotEmpty };

    explicit TFilterControl(QWidget* parent = nullptr);
    void SetDataSet(TDataSet* dataSet); // the fields offered; clears the conditions

    // Adds a condition row (the first field and "=" when fieldName is empty); returns its index.
    int AddCondition(const QString& fieldName = QString(), TOperator op = opEqual, const QString& value = QString());
    void RemoveCondition(int index);
    int ConditionCount() const { return int(FRows.size()); }
    void SetMatchAll(bool all); // "and" between the conditions, else "or"

    // The filter text; conditions without a value (where one is needed) are left out.
    QString FilterText() const;
    // The conditions as entered, for callers that build their own statement from them (with
    // the values as parameters) rather than from the filter text.
    struct TCondition {
        QString FieldName;
        TOperator Op = opEqual;
        QString Value;
    };
    QList<TCondition> Conditions() const;
    bool MatchAll() const;
    // One condition as filter text; empty when it is incomplete.
    static QString ConditionText(const QString& fieldName, bool numericField, TOperator op, const QString& value);

private:
    struct Row {
        QWidget* box;
        QComboBox* field;
        QComboBox* op;
        QLineEdit* value;
    };
    QPointer<TDataSet> FDataSet;
    QList<Row> FRows;
    QVBoxLayout* FRowsLayout;
    QComboBox* FMatch;
};

class TfrmFilter : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmFilter(TDataSet* dataSet, QWidget* parent = nullptr);

    TFilterControl* cxDBFilter;
    QPushButton* btnLeggTil;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
};
