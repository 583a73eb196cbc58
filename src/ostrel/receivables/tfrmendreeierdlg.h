// "Endre eier": the owner department of a ledger row; the list can be closed by role rights
// through its label "Eier:".
#pragma once

#include "core/ui/genericdlg.h"

#include <QVariant>

class QComboBox;
class QLabel;
class QPushButton;

class TfrmEndreEierDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmEndreEierDlg(QWidget* parent = nullptr);
    // True when OK was pressed with a department chosen (in Eier).
    bool Execute(int reId);

    QVariant Eier;
    QLabel *lblBilagsnummer, *lblBelop, *lblEier;
    QComboBox* cbEier;
    QPushButton *btnOK, *btnAvbryt;

private:
    void UpdateOk();
};
