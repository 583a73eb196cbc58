// The article filter as a control: how the conditions bind ("Alle vilkår" / "Minst ett vilkår"),
// the conditions of the root list by their captions, and a row to add one (field, operator, value;
// a field with a register or yes/no picks its value from a list) or remove the chosen one. The
// database turns the filter into the articles it selects (dbo.VareFilterUtvalg).
#pragma once

#include "core/varefilter.h"

#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class TVareFilterControl : public QWidget {
    Q_OBJECT
public:
    explicit TVareFilterControl(QWidget* parent = nullptr);

    const ostrel::TVareFilter& Filter() const { return FFilter; }
    // The filter's JSON; empty text when it holds nothing.
    QString JsonStr() const { return FFilter.ToJsonStr(); }
    void SetJsonStr(const QString& json);

    // The condition of the add row (numbers as numbers), added to the root list.
    void AddCondition();
    void RemoveCondition();

    QComboBox *cbFilterBinding, *cbFilterFelt, *cbFilterOperator;
    QListWidget* lstFilter;
    QLineEdit* edFilterVerdi;
    // The value list of the chosen field, shown in place of edFilterVerdi when it has one.
    QComboBox* cbFilterVerdi;
    QPushButton *btnLeggTilVilkaar, *btnFjernVilkaar;

signals:
    void FilterChanged();

private:
    void Changed();
    void FieldChosen();
    void ShowConditions();
    ostrel::TVareFilter FFilter;
};
