// "Utskrift fra fakturakontroll": the choice of the invoice control's report ("Avviksliste"),
// of one control or all and of only the lines with deviations, then the preview.
#pragma once

#include "core/ui/genericdlg.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TfrmFakturakontroll;

class TfrmFakturakontrollUtskrift : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmFakturakontrollUtskrift(QWidget* parent = nullptr);
    // Remembers the calling window (whose current control the ID field restricts to) and
    // shows the dialog.
    void Execute(TfrmFakturakontroll* AfrmFakturakontroll);
    // The current control of the calling window (0 without one).
    int FkhId = 0;

    QListWidget* lbRapporter;
    QLineEdit* edFkhId;
    QCheckBox* cbKunMedAvvik;
    QPushButton *btnSkrivUt, *btnAvbryt;

private:
    void SkrivUt();
};
