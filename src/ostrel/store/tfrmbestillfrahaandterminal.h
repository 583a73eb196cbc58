// "Oppdater bestillinger fra håndterminal": books the hand terminal's quantities as delivered
// on the open purchase-order lines of a receiving department, oldest order first, and what
// they cannot take on new orders delivered at once, through dbo.OppdaterBestillingerFraTerminal,
// and shows what was booked. It runs once: after the run "Avbryt" becomes "Lukk", which offers
// to empty the hand terminal's list.
#pragma once

#include "core/ui/genericdlg.h"


class QComboBox;
class QLabel;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmBestillFraHaandTerminal : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmBestillFraHaandTerminal(QWidget* parent = nullptr);
    // Shows the dialog modally.
    void Execute();
    // "OK": validates, books and shows the result; false when nothing was run.
    bool Run();
    // "Avbryt" before a run, "Lukk" after it.
    void Lukk();
    bool HasRun() const { return FRun; }

    QLabel* lblTekst;
    QComboBox* cbBrukerkode;
    QComboBox* cbAvdeling;
    QLabel* lblHint;
    QLabel* lblResultat;
    TGrid* grResultat;
    TGridView* viewResultat;
    TDataSet* memResultat;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    bool FRun = false;
};
