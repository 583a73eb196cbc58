// "Utskrift av etiketter": prints a campaign's labels with a report the users designed
// themselves (table Rapport); every query of the layout with a parameter Ka_ID gets the
// campaign.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QComboBox;
class QPushButton;

class TfrmEtikettUtskrift : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEtikettUtskrift(QWidget* parent = nullptr);

    // Prints (or previews) when closed with OK; returns the modal result.
    TModalResult Execute(int Ka_ID);

    QComboBox* cbRapport;
    QCheckBox* cbVisPaaSkjerm;
    QPushButton *btnOK, *btnAvbryt;

    // Loads the chosen layout and previews or prints it for the campaign.
    void SkrivUt();

private:
    int FKa_ID = -1;
};
