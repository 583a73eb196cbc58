// "Kobling av formular mot utskrift": the rules of one print form at a time as check lists,
// one page per order property, and the form's e-mail flag. "Lagre" saves the shown form's
// rules and closes with OK; changing to another form with unsaved ticks asks first.
#pragma once

#include "core/ui/genericdlg.h"

#include <QList>

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

class TfrmFormularRegel : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmFormularRegel(QWidget* parent = nullptr);

    // Shows the rules of the form (when it is listed) as the current one.
    void SelectForm(int foId);
    int CurrentFormId() const { return Prev_Fo_ID; }
    void LoadRules();
    void SaveRules();

    QComboBox* lcbFormular;
    QLabel* lblBeskrivelse;
    QTabWidget* pcRegler;
    QList<QListWidget*> Lists; // in the order of the rule pages
    QCheckBox* cbSendEpost;
    QPushButton* btnLagre;
    QPushButton* btnAvbryt;
    QAction* VelgAlle;
    QAction* VelgIngen;

private:
    void FormChanged(int index);
    void TickAll(QListWidget* list, bool ticked);
    void Changed();

    int Prev_Fo_ID = -1;
    bool FLoading = false;
    QListWidget* FPopupList = nullptr;
};
