// The price frame's record without its widgets: the price list of the shown article (memPris,
// one row per price category with its margin, DG % and DB), the margins per country of the
// current category (memPrisLand), the cost prices per cost-price type, the price history and
// the purchase facts, with the statements that insert, update and store the prices and compute
// the cost prices. The article is the window's dataset (SetVare); the frame (tfrapris.h) shows
// the model, tests may drive it alone. The rules are in tfraprisrules.h.
//
// Entered prices stay in memPris until the window saves the article (SavePrices) or cancels it
// (CancelPriceChanges); reloading the list for the same article (OpenDataSets, LoadPriceList)
// keeps them.
#pragma once

#include "tfraprisrules.h"

#include "core/recordmodel.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <optional>

class TField;

// An entry of the rate menu: its component name, its caption and the rate it sets (none: the
// currency has no such rate).
struct TRateChoice {
    QString Name, Caption;
    std::optional<TCurrency> Rate;
};

class TPrisModel : public TRecordModel {
    Q_OBJECT
public:
    explicit TPrisModel(QObject* parent = nullptr);
    ~TPrisModel() override;

    TDataSet* const memPris;          // the price list, one row per category
    TDataSet* const qryPris;          // the stored prices it is read from and written to
    TDataSet* const qryPrisLand;      // countries of the current price's category
    TDataSet* const qryVarekostpris;  // cost prices per cost-price type
    TDataSet* const qryPrishistorikk; // replaced prices and purchase-price changes
    TDataSet* const memPrisLand;      // the countries' margins, shown under the price list
    TDataSet* const qryPrisFakta;     // freight, currency and weighted cost price of the article

    // The window's article dataset; not owned.
    void SetVare(TDataSet* vare);
    TDataSet* Vare() const { return FVare; }
    // The article dataset; raises when none is set.
    TDataSet* VareDataSet() const;
    // Reads the prices, the cost prices and the purchase facts of the article; the price
    // history too when withHistory (its page shows).
    void OpenDataSets(bool withHistory);
    // Reads the stored prices again into the list, keeping what was typed for the article.
    void LoadPriceList();
    // A field of memPris was set: an entered price is posted at once.
    void PriceFieldChanged(const TField& field);
    // Va_KostPris from the article's purchase inputs, then the current cost-price type's.
    void CalculateCostPrice();
    void PostChanges();
    bool PriceChanged() const;
    void SavePrices();
    void CancelPriceChanges();
    void UpdateAllCostprices();
    void InsertPris(bool roundIt);
    void UpdatePris(bool doRounding);
    // What the purchase panel shows; all empty without an article. reopen: the facts are read
    // afresh, else only when not read yet.
    ostrel::articles::TPurchaseFactTexts PurchaseFacts(bool reopen);
    // The rates of the article's purchase currency the rate menu offers.
    QList<TRateChoice> RateChoices() const;
    // A rate of the menu taken as the article's last goods-receipt rate; the cost price follows.
    void SetPurchaseRate(TCurrency rate);
    // The local currency of the installation (settings row), and the main currency.
    static QString LocalCurrency();
    static QString MainCurrency();

private:
    QString VaId() const;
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
    bool SetFactParams();
    void RecalculateTypeCostPrice();
    void PriceListPosted();

    QPointer<TDataSet> FVare;
    bool bInitializing = false;
    QString FListVaId; // the article the list was filled for; cleared when typed prices are saved or dropped
};
