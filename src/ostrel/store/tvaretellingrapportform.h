// "Utskrifter fra varetelling": the printed reports of the stock counts, run from the stock
// count window's print command: the value list and the per-article list of the shown count,
// and the quantity list of the chosen departments' counts of a period, which marks those counts
// "Avviksliste utskrevet".
#pragma once

#include "core/ui/genericdlg.h"

#include <functional>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class TGenericQRForm;
class TVaretellingForm;

class TVaretellingRapportForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TVaretellingRapportForm(QWidget* parent = nullptr);
    // Keeps the window and shows the dialog until the user closes it.
    void Execute(TVaretellingForm* AVaretellingForm);
    // Fills the departments that are not blocked, in department-number order.
    void FillDepartments();
    // Runs the chosen report: its layouts are previewed or printed through Output.
    void Start();

    TVaretellingForm* CurrentVaretellingForm = nullptr;
    QListWidget* lbRapporter; // "Tilgjengelige rapporter:"
    QGroupBox* gbVerdier;
    QCheckBox* cbVektetKostpris;
    QGroupBox* gbAntall;     // "Varetellingsliste med antall"
    QLineEdit* edtPeriode;
    QListWidget* lstAvdelinger;
    QCheckBox* cbIkkeVisTeoretisk;
    QCheckBox* cbKunAvvik;
    QCheckBox* cbStorreEnn;
    QLineEdit* edtStorreEnn;
    QLineEdit* edtSoner;
    QCheckBox* cbAntallVektet;
    QGroupBox* gbPrArtikkel;
    QCheckBox* cbPrArtikkelKunAvvik;
    QCheckBox* cbForhandsvisning; // "&Forhåndsvisning"
    QPushButton* btnStart;
    QPushButton* btnAvbryt;

    // Where a laid-out report goes: preview or print as "&Forhåndsvisning" says, unless replaced.
    std::function<void(TGenericQRForm*)> Output;

private:
    void Chosen();
};
