// The article filter as a control: how the conditions bind ("Alle vilkår" / "Minst ett vilkår"),
// the conditions of the root list, and a row to add one (field, operator, value) or remove the
// chosen one. The database turns the filter into the articles it selects (dbo.VareFilterUtvalg).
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
    QPushButton *btnLeggTilVilkaar, *btnFjernVilkaar;

signals:
    void FilterChanged();

private:
    void Changed();
    ostrel::TVareFilter FFilter;
};
