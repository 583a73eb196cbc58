// "Bestillinger": what the orders made from the hand terminal's list are for: the user code
// they are registered with, the ordering department and the stock, the agent road and whether
// the list's quantities are taken as delivered. "OK" keeps the dialog open on a missing user
// code and on a department the main department does not own.
#pragma once

#include "core/ui/genericdlg.h"

#include <QVariant>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TdlgBestillFraTil : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TdlgBestillFraTil(int antallVarer, QWidget* parent = nullptr);

    QVariant Bestiller() const; // null when none is chosen
    QVariant TilLager() const;  // null when none is chosen
    bool ViaAgent() const;
    bool BrukAntSomLevert() const;
    QString An_Id() const;

    // "OK": checks the choice; raises the reason when it cannot be used, else ends the dialog.
    void Ok();

    QLabel* lblAntall;
    QComboBox* cbBrukerkode;
    QComboBox* cbBestiller;
    QComboBox* cbTilLager;
    QCheckBox* cbViaAgent;
    QCheckBox* cbBrukAntSomLevert;
    QPushButton* btnOK;
    QPushButton* btnAvbryt;

private:
    // "Til lager:" follows "Bestiller:": the stock that holds the department's inventory.
    void BestillerEndret();
    int FHoved = 0;
};

// "Meldinger": the messages the order run gave, to be confirmed.
class TfrmBestillingFraVarelisteResultat : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmBestillingFraVarelisteResultat(const QStringList& meldinger, QWidget* parent = nullptr);
    class TDataSet* memMeldinger;
    QPushButton* btnOK;
};
