// The price page of the article window: one sales price per price category with margin (DG %
// and DB, per country where the category is priced from a cost-price type), the article's
// cost price per cost-price type, the price history, and the purchase inputs of the article
// (purchase price, currency, rate, duty, miscellaneous costs, freight, fixed margin,
// surcharge) with the resulting cost price and weighted cost price.
//
// The lists, their statements and the cost-price computations are the model's (prismodel.h):
// entered prices stay in its list until the window saves the article (SavePrices) or cancels
// it (CancelPriceChanges). The frame shows the model, binds the purchase inputs to the
// article's fields and builds the pages and menus. The rules are in tfraprisrules.h.
#pragma once

#include "core/ui/genericframe.h"

#include <memory>

namespace Ui {
class TfraPris;
}
class QMenu;
class TDataSet;
class TDBBinding;
class TGridView;
class TPrisModel;

class TfraPris : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraPris(QWidget* parent = nullptr);
    ~TfraPris() override;

    std::unique_ptr<Ui::TfraPris> ui;
    TPrisModel* const model;
    // The model's datasets (see prismodel.h).
    TDataSet* const memPris;
    TDataSet* const qryPris;
    TDataSet* const qryPrisLand;
    TDataSet* const memPrisLand;
    TDataSet* const qryPrisFakta;
    TDataSet* const qryVarekostpris;
    TDataSet* const qryPrishistorikk;
    QMenu* pmPris;
    QMenu* pmKurs;
    // The grids of the pages "Valutakostpriser" and "Historiske priser", made when their page is
    // first shown; nullptr before.
    TGridView* viewKostpris = nullptr;
    TGridView* viewHistorikk = nullptr;

    // Binds the frame to the window's article dataset and loads everything for its article.
    void Execute(TDataSet* vare);
    TDataSet* VareDataSet() const;
    void Refresh();
    void OpenDataSets();
    // Va_KostPris from the article's purchase inputs, then the current cost-price type's.
    void CalculateCostPrice();
    void PostChanges();
    bool PriceChanged() const;
    void SavePrices();
    void CancelPriceChanges();
    void UpdateAllCostprices();
    void InsertPris(bool roundIt);
    void UpdatePris(bool doRounding);
    // The local currency of the installation (settings row), and the main currency.
    static QString LocalCurrency();
    static QString MainCurrency();

private:
    void MakePage(QWidget* page);
    // The rate, freight surcharge and weighted cost price shown; reopen: read the facts afresh.
    void ShowPurchaseFacts(bool reopen = true);
    void BuildRateMenu();

    TDBBinding* FBinding = nullptr;
};
