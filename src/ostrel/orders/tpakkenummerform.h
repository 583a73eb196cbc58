// "Scann eller tast inn postens pakkenummer (kolli)": the packages of one order with their
// consignment number, carrier and times; a package is tracked at its carrier's address, and
// reported missing (or no longer missing) through the REST API service.
#pragma once

#include "core/ui/genericdlg.h"

class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TPakkeNummerForm : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TPakkeNummerForm(QWidget* parent = nullptr);
    ~TPakkeNummerForm() override;

    // Reads the order's packages.
    void SetOrdreID(int orId);
    // Shows the dialog; true when closed with "Lukk".
    bool Execute(int orId);

    TDataSet* qryKolli;
    TDataSet* qryTransportoer;
    TGrid* grKolli;
    TGridView* viewKolli;
    QPushButton* btnNy;
    QPushButton* btnSlett;
    QPushButton* btnLagre;
    QPushButton* btnAvbryt;
    QPushButton* btnOppdater;
    QPushButton* btnSporPakke;
    QPushButton* btnSavnet;
    QPushButton* btnLukk;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    void UpdateButtons();
    void SporPakke();
    void Savnet();
    // Asks about a row not yet saved; false: the dialog stays open.
    bool MayClose();
    int FOrdreID = -1;
};
