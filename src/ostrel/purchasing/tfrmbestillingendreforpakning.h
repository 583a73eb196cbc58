// "Ulik forpakning": a purchase-order line whose packaging differs from its article's. Each
// "Oppdater varekort" copies the line's value (quantity per unit, quantity per carton) into
// the article after a question. Shown only when at least one value differs.
#pragma once

#include "tframottaksregistreringrules.h"

#include "core/ui/genericdlg.h"

class QLabel;
class QPushButton;

class TfrmBestillingEndreForpakning : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmBestillingEndreForpakning(QWidget* parent = nullptr);

    // Reads the line and its article; shows the dialog modally when a value differs. True when
    // it was shown.
    bool Execute(int blId);

    QLabel* lblAntPrEnhet;
    QLabel* lblMengdePrKartong;
    QPushButton* btnOppdaterAntPrEnhet;
    QPushButton* btnOppdaterMengdePrKartong;
    QPushButton* btnLukk;

private:
    void Read();
    void Update(bool antPrEnhet);
    int FBlId = 0;
    ostrel::purchasing::TPackaging FPackaging;
};
