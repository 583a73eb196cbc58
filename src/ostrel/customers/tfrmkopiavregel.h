// "Kopiere regler": copies the article rules selected in the rules frame to the departments
// checked here, leaving each rule's own department and departments that already have the
// identical rule alone.
#pragma once

#include "core/ui/genericdlg.h"

class QLabel;
class QListWidget;
class QPushButton;
class TfraKundeVare;

class TfrmKopiAvRegel : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmKopiAvRegel(QWidget* parent = nullptr);

    bool Execute(TfraKundeVare* AfraKundeVare);
    // Inserts the copies; returns the number of rules made.
    int KopierRegler();

    QLabel* lblRegel;
    QListWidget* clbAvdelinger; // items carry Ik_Ku_Id (UserRole) and Ik_Aktiv (UserRole + 1)
    QPushButton* btnVelgAlle;
    QPushButton* btnFjernAlle;
    QPushButton* btnVelgAktive;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    void UpdateOk();
    TfraKundeVare* FFrame = nullptr;
};
