// The price page "Kalkyler": named, not yet active price calculations of the article (planned
// purchase price, currency, rate, duty, costs, freight, fixed margin), the cost price that
// follows (tfrakalkylerules.h) and a planned price per price category with its margin.
// Calculations are made, copied, deleted (with their prices, in one transaction), priced by
// the database (UpdateKalkylePris2) and activated by hand, which copies them into the article
// and its prices in one transaction (the replaced prices go to the price history). The page
// "Valutakostpriser" holds the calculation's cost price per cost-price type. The datasets,
// their statements and the computations are the model's (kalkylemodel.h); the frame lays
// out the list, the inputs and the pages and calls the model from its menu and editors.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QTabWidget;
class QToolButton;
class TDataSet;
class TGridView;
class TKalkyleModel;

class TfraKalkyle : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKalkyle(QWidget* parent = nullptr);
    ~TfraKalkyle() override;

    TKalkyleModel* const model;
    // The model's datasets (see kalkylemodel.h).
    TDataSet* const qryKalkyle;
    TDataSet* const qryPriskalkyle;
    TDataSet* const qryVarekostprisKalkyle;
    TGridView* viewKalkyle;
    TGridView* viewPriskalkyle;
    TGridView* viewVarekostprisKalkyle;
    QTabWidget* pcKalkylePriser;
    QWidget* tsKalkylePriser;
    QWidget* tsValutakostpriser;
    QComboBox* cbVpk_Be_Id;
    QComboBox* cbVpk_Vu_Id;
    QLineEdit* edtVpk_Kostpris;
    QMenu* pmKalkyle;
    QAction* pmiNyKalkyle;
    QAction* pmiKopierKalkyle;
    QAction* pmiSlettKalkyle;
    QAction* pmiOppdaterPriser;
    QAction* pmiOppdaterPriserAvrunding;
    QAction* pmiAktiver;
    QToolButton* btnKurs;

    // Follows the article of vare (its field "Va_ID").
    void Execute(TDataSet* vare);
    // Reloads; with onlyWhenScrolled nothing happens unless another article is shown.
    void Refresh(bool onlyWhenScrolled);
    // Writes a pending edit; drops one (the article's edit is cancelled).
    void PostChanges();
    void CancelChanges();
};
