// "Varen kan ikke leveres fra valgt lager": an article the order's from-warehouse cannot
// deliver goes on an order from another warehouse that can (the main department or
// department 10001, with the article on a shelf or in stock), or on this order all the same.
#pragma once

#include "core/currency.h"
#include "core/ui/genericdlg.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmLeggVarePaaAnnenOrdre : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmLeggVarePaaAnnenOrdre(QWidget* parent = nullptr);
    ~TfrmLeggVarePaaAnnenOrdre() override;

    enum TResultat { lvAvbrutt = 0, lvAnnenOrdre = 1, lvOverstyr = 2 };
    // Shows the article with the ordered quantity suggested. On lvAnnenOrdre the chosen
    // department and quantity are in ValgtLager and Antall.
    TResultat Execute(int fraLager, const QString& vaId, TCurrency antall);

    int ValgtLager() const { return FValgtLager; }
    TCurrency Antall() const { return FAntall; }

    TDataSet* qryValidFromStock;
    QLabel* stVa_Id;
    QLineEdit* dxmeAntall;
    TGrid* grLager;
    TGridView* viewLager;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnOverstyr;

private:
    void OkClick();
    int FValgtLager = 0;
    TCurrency FAntall;
};
