// "Oppgi pris inkl. mva.": a line price typed including VAT at one of the VAT rates, and the
// price without VAT it gives.
#pragma once

#include "core/currency.h"
#include "core/ui/genericdlg.h"

class QComboBox;
class QLineEdit;
class QPushButton;

class TfrmPrisInklMva : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPrisInklMva(QWidget* parent = nullptr);
    // Opens with the rate chosen and the price including VAT; true on OK.
    bool Execute(TCurrency mvaSats, TCurrency prisInklMva);
    TCurrency GetPrisEksMva() const;
    TCurrency GetPrisInklMva() const { return FPrisInklMva; }
    TCurrency MvaSats() const;

    QLineEdit* edPrisInklMva;
    QComboBox* edMvaSats;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void OkClick();
    TCurrency FPrisInklMva;
};
