// The price page of the article window: one sales price per price category with margin (DG %
// and DB, per country where the category is priced from a cost-price type), the article's
// cost price per cost-price type, the price history, and the purchase inputs of the article
// (purchase price, currency, rate, duty, miscellaneous costs, freight, fixed margin,
// surcharge) with the resulting cost price and weighted cost price.
//
// Entered prices stay in the frame's list (memPris) until the window saves the article
// (SavePrices) or cancels it (CancelPriceChanges); reloading the list for the same article
// (Execute, Refresh, a page switch) keeps them. The rules are in tfraprisrules.h.
#pragma once

#include "core/ui/genericframe.h"

#include "tfraprisrules.h"

#include <QHash>
#include <QPointer>
#include <memory>

namespace Ui {
class TfraPris;
}
class QMenu;
class TDataSet;
class TDBBinding;
class TGridView;

class TfraPris : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraPris(QWidget* parent = nullptr);
    ~TfraPris() override;

    std::unique_ptr<Ui::TfraPris> ui;
    TDataSet* memPris;          // the price list, one row per category
    TDataSet* qryPris;          // the stored prices it is read from and written to
    TDataSet* qryPrisLand;      // countries of the current price's category
    TDataSet* memPrisLand;      // their margins, shown under the price list
    TDataSet* qryPrisFakta;     // freight, currency and weighted cost price of the article
    TDataSet* qryVarekostpris;  // cost prices per cost-price type
    TDataSet* qryPrishistorikk; // replaced prices and purchase-price changes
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
    QString VaId() const;
    void LoadPriceList();
    void SetPriceParams();
    void FillPriceList();
    // The prices typed into the list of the shown article and not saved yet, by category.
    QHash<int, TCurrency> TypedPrices();
    struct TCountryMargin {
        QString Land, Valuta;
        ostrel::articles::TMargin Margin;
    };
    QList<TCountryMargin> CountryMargins(const QVariant& piId, TCurrency retailPrice);
    void FillCountryList();
    void ComputeMargin();
    // The rate, freight surcharge and weighted cost price shown; reopen: read the facts afresh.
    void ShowPurchaseFacts(bool reopen = true);
    bool SetFactParams();
    void RecalculateTypeCostPrice();
    void BuildRateMenu();

    QPointer<TDataSet> FVare;
    TDBBinding* FBinding = nullptr;
    bool bInitializing = false;
    QString FListVaId; // the article the list was filled for; cleared when typed prices are saved or dropped
    std::optional<TCurrency> FCostBeforeEdit;
};
