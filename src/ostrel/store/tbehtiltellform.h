// "Lage varetelling fra varebeholdning": new stock counts from the current stock of the chosen
// departments, one count each, by the database for the period, article-group interval and
// counting method chosen.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class TVaretellingForm;

class TBehTilTellForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TBehTilTellForm(QWidget* parent = nullptr);
    // Fills the departments and shows the dialog; true when it closed with OK.
    bool Execute(TVaretellingForm* AVaretellingForm);
    // Makes the counts of the ticked departments; false (the dialog stays) when a choice is wrong.
    bool Lag();
    // The departments that are not blocked, in department-number order.
    void FillDepartments();

    TVaretellingForm* CurrentVaretellingForm = nullptr;
    QLineEdit* edtPeriode;
    QLineEdit* edtFomVaregruppe;
    QLineEdit* edtTomVaregruppe;
    QRadioButton* rbMetode[4];
    QCheckBox* chkIkkeSalgsvarer;
    QListWidget* lstLager;
    QPushButton* btnVelgAlle;
    QPushButton* btnFjernAlle;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;
    // The ids of the counts made by the last OK.
    QList<int> Laget;
};
