// Purchasing from abroad: the shipping places with the freight time in days between any two
// of them (computed from the inbound shipments on request), and the customs areas, quota
// categories, quota units and the share of a purchase order that counts against a trade
// licence.
#pragma once

#include "core/ui/registerframe.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TfraSkipningssted : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraSkipningssted(QWidget* parent = nullptr);

    void Execute();
    TDataSet* MainDataSet() const;

    QTabWidget* pcSkipningssted;
    TfraRegister* fraSteder;
    TDataSet* qryPOL;
    TDataSet* qryPOD;
    TDataSet* qryFrakttid;
    QCheckBox* cbPOLBenyttede;
    QCheckBox* cbPODBenyttede;
    QLineEdit* edtAntDager;
    QPushButton* btnBeregn;
    // The chosen place of loading and of discharge; -1 when none.
    int POL = -1;
    int POD = -1;

    void BeregnFraSendinger();

private:
    void ReadPlaces(TDataSet* list, bool onlyUsed);
    void PairChanged();
};

class TfraTollOgKvote : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraTollOgKvote(QWidget* parent = nullptr);

    void Execute();
    // The table of the page shown ("Standardverdier": the settings row).
    TDataSet* MainDataSet() const;

    QTabWidget* pcTollOgKvote;
    TfraRegister* fraTollomrade;
    TfraRegister* fraKvotekategori;
    TfraRegister* fraKvoteenhet;
    TfraRegister* fraStandardverdier;
};
