// "Velg formular manuelt": the print forms of one type with a tick each, for the order a print
// job is at. OK prints the ticked forms, "Bruk standard" leaves the choice to the rules,
// "Avbryt" stops the job. The ticks can be kept as the user's standard choice.
#pragma once

#include "core/ui/genericdlg.h"

#include <QList>

class QCheckBox;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmVelgFormularManueltDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmVelgFormularManueltDlg(QWidget* parent = nullptr);
    ~TfrmVelgFormularManueltDlg() override;

    // Lists the forms of the type with the standard ticks and shows the dialog: mrOk, mrCancel
    // ("Bruk standard" or closing) or mrAbort.
    TModalResult Execute(const QString& fotId);
    // Fills the list without showing it.
    void Fill(const QString& fotId);
    // The ticked forms, and the same as an SQL list "(-1,12,15)".
    QList<int> ChosenIds() const;
    QString Fo_Id_List() const;
    // Keeps the ticks as the standard choice (for every type: the key is shared).
    void SaveStandard();

    TDataSet* memFormular;
    TGrid* grFormular;
    TGridView* viewFormular;
    QCheckBox* cbApplyToAll;
    QPushButton* btnOK;
    QPushButton* btnBrukStandard;
    QPushButton* btnAvbryt;
    QPushButton* btnLagreStandard;

private:
    QString fCurrent_Fot_Id;
};
