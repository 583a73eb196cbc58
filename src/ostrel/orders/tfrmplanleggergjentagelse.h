// The planner's recurrence dialog: the pattern (daily, weekly, monthly, yearly) and how long
// it runs, for every calendar of the program.
#pragma once

#include "core/recurrence.h"
#include "core/ui/genericdlg.h"

#include <QDateTime>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QStackedWidget;

class TfrmPlanleggerGjentagelse : public TGenericDlgForm {
    Q_OBJECT
public:
    TfrmPlanleggerGjentagelse(const QString& rule, const QDateTime& start, QWidget* parent = nullptr);
    explicit TfrmPlanleggerGjentagelse(QWidget* parent = nullptr)
        : TfrmPlanleggerGjentagelse(QString(), QDateTime::currentDateTime(), parent) {}

    // The rule as the dialog shows it now.
    ostrel::TRecurrence Rule() const;
    bool Removed() const { return FRemoved; }

    QRadioButton *rbDaglig, *rbUkentlig, *rbMaanedlig, *rbAarlig;
    QStackedWidget* pnlMonster;
    QRadioButton *rbHverNteDag, *rbHverUkedag;
    QSpinBox *edtDager, *edtUker, *edtMaanedDag, *edtMaaneder, *edtAarDag;
    QCheckBox* cbUkedag[7];
    QComboBox* cbAarMaaned;
    QRadioButton *rbIngenSlutt, *rbSluttEtter, *rbSluttDen;
    QSpinBox* edtAntall;
    QDateEdit* edtSluttDato;
    QPushButton *btnOK, *btnCancel, *btnSlett;

private:
    void Show(const ostrel::TRecurrence& rule);
    QDateTime FStart;
    bool FRemoved = false;
};

