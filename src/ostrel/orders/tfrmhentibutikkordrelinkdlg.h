// "Internettordrer som skal utleveres i butikk": a package number scanned into a store order.
// Shows the internet order that owns the package and the store it is to be fetched in; OK
// only when that store is the store order's customer, and then the package is linked.
#pragma once

#include "core/ui/genericdlg.h"

class QLabel;
class QPushButton;
class TDataSet;

class TfrmHentIButikkOrdreLinkDlg : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmHentIButikkOrdreLinkDlg(QWidget* parent = nullptr);

    // True when the worker confirmed (and the link was written).
    bool Execute(int butikkOrId, const QString& kolId);

    TDataSet* msqryData;
    QLabel* lblOrdrenummer;
    QLabel* lblButikk;
    QLabel* lblAntallKolli;
    QLabel* imgOK;
    QLabel* imgStopp;
    QLabel* pnlFeil;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    bool Riktig() const;
    QString ButikkTekst() const;
    int FButikkOrId = 0;
    QString FKolId;
};
