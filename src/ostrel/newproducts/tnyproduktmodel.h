// The new-product window without its widgets: the product row, the variant rows with their
// colour and size values, prices per price category and cost prices per cost-price type, the
// descriptive attributes, the descriptions of the product and of each variant, the dimensions,
// markets, symbols, certifications and customs tariff choices; the rules that tie them, the
// checks, and the creation: staging into the connection's ins* tables and dbo.sp_CreateProduct
// in one transaction. Tests drive it alone.
#pragma once

#include "tnyproduktvareformrules.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantHash>
#include <functional>

namespace ostrel::newproducts {

// A variant row (memVare). Values hold the row's fields by name; money as TCurrency.
struct TVariantRow {
    int RecId = 0;
    QVariantHash Values;
    QHash<QString, QVariant> CategoryPrices; // by category column name
    QHash<int, QVariant> TypeCosts;          // by cost-price type ("Vakt_Id_%d")
    QVariant Value(const char* field) const { return Values.value(QString::fromLatin1(field)); }
};

// memProduktAttributt and memProduktAttrDetail in one list: multi-valued rows may be several
// per attribute.
struct TAttributeRow {
    int A_Id = 0;
    QString A_Navn;
    bool Paakrevd = false;
    bool FlereVerdier = false;
    QVariant Av_Id; // null: none chosen
    QString Av_Navn;
    QVariant Desimaltall;
};

// A product or variant description row.
struct TDescriptionRow {
    QVariant Bk_Id;
    QVariant Bk_Sortering;
    QString B_Navn, Info, Gruppe;
    int ParentRecId = 0; // the variant row; 0 for the product's
};

// A selected customs tariff choice: first version a number and country, second version a
// catalogue entry with its country and rate.
struct TTariffChoice {
    QString Ttn_Id;
    QString La_Id;
    int Ttk_Id = 0;
    TOptMoney Sats;
};

class TNyProduktModel {
public:
    explicit TNyProduktModel(bool secondVersion = false);

    // Reads the settings, price categories, cost-price types and description categories, makes
    // the 21 empty rows (the first standard), the product descriptions and proposes a product
    // number held for this window.
    void Open();
    // Lets a held product number go (the window was cancelled).
    void Release();

    bool SecondVersion() const { return FSecond; }
    bool Fennik() const { return FFennik; }
    QString Mask() const { return FMask; }
    TCurrency KostprisPaaslag() const { return FKostprisPaaslag; }

    // The product row (memProdukt) and its rules.
    QVariant Product(const char* field) const { return FProduct.value(QString::fromLatin1(field)); }
    void SetProduct(const QString& field, const QVariant& value);

    QList<TVariantRow> Variants;
    void SetVariant(int row, const QString& field, const QVariant& value);
    void AppendVariant();
    void CopyToNext(int row);
    void ClearRow(int row);
    void SetStandard(int row);
    bool Savable(int row) const;
    QString SizeText(int row) const; // from the measures
    TVariantMargin Margin(int row) const;

    QList<TLookupValue> Lookup; // colours and sizes of the attribute group
    QStringList Colours() const;
    QStringList Sizes() const;
    int Farge_A_Id = 0, Storrelse_A_Id = 0;

    QList<TPriceCategory> Categories;
    QList<TKostprisType> CostTypes;
    void SetCostType(int row, const QString& field, const QVariant& value);
    // Recomputes the type columns of every row and their category prices (entering the
    // variants page after a type changed).
    void RecalculateTypeColumns();
    bool TypeCostChanged = false;

    QList<TAttributeRow> Attributes;
    QList<TDescriptionRow> ProductDescriptions;
    QList<TDescriptionRow> VariantDescriptions;
    QList<TDescriptionRow*> DescriptionsOf(int row);

    QVariantHash Dimensions; // insProduktDimensjoner's fields
    QList<int> Markets;      // kept out of
    QList<int> Symbols;
    QList<int> Certifications;
    QList<TTariffChoice> Tariffs;

    // The faults of the entries (the checks), in their order.
    QList<TEntryFault> Check() const;
    // The duty-rate questions to ask, each needing Yes to go on.
    QStringList DutyQuestions() const;
    // Stages everything and creates the product in one transaction; returns the articles made.
    // Raises "Feil ved lagring (...)" with what failed; then nothing was written.
    QStringList Save();

private:
    void ProposeNumber();
    void LoadCostTypes();
    void LoadCategories();
    void LoadCurrencyRelations();
    void LoadGroup();
    void LoadAttributeGroup();
    void CopyToVariants(const QString& pField, const QString& vaField, const QVariant& value);
    void CostPrice(int row);
    void CostPrices();
    void SalesPrice(int row);
    void CategoryPrices(int row, bool onlyWithType);
    void TypeColumns(int row);
    void NamingChanged(int row, const QString& field);
    TCurrency Psychological(const QString& currency, TCurrency price) const;
    QString NewNumber() const;

    bool FSecond = false;
    bool FFennik = false;
    bool FCalcSuspended = false;
    bool FCopying = false;
    QString FMask;
    QString FDrawn;
    TCurrency FKostprisPaaslag;
    QVariantHash FProduct;
    int FNextRecId = 1;
};

// Money of a field value: TCurrency, number or decimal text; empty for null or blank.
TOptMoney MoneyOf(const QVariant& v);
TOptNumber NumberOf(const QVariant& v);

} // namespace ostrel::newproducts
