// "Slette en vare med tilhørende tabeller": deletes an article with every row that refers to
// it, at once or queued for the night's deletion, after the database's own check (when the
// installation has one) and two questions; or marks it as discontinued instead. The log lists
// queued and deleted articles; a queued one can be taken off the list.
#pragma once

#include "core/ui/genericform.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TDataSet;
class TGridView;

class TSlettvareForm : public TfrmGenericForm {
    Q_OBJECT
public:
    explicit TSlettvareForm(QWidget* parent = nullptr);
    void FormCreate() override;

    QLineEdit* VarenrEdit;
    QLabel* VarenavnLabel;
    QCheckBox* cbSlettNesteNatt;
    QPushButton* OKBtn;
    QPushButton* btnIkkeAktiv;
    QPushButton* CancelBtn;
    QPushButton* btnShowLog;
    QPushButton* sBtnOpphevSletting;
    QWidget* pnlLogg;
    TGridView* viewLogg;
    TDataSet* qryLogg;

    // Looks the typed number up: the buttons are enabled only for an article that exists.
    void ValidateVarenr();
    void OKBtnClick();
    void btnIkkeAktivClick();
    void btnShowLogClick();
    void sBtnOpphevSlettingClick();

private:
    QString Varenr() const;
};
