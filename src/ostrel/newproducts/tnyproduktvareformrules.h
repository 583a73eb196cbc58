// Rules of the new-product window as plain values: the size text and code from a variant's
// measures, its article number and name, the shown form of a nine-character article number,
// which rows are complete, the prices and cost prices of a row (the cost prices through the
// article price rules of core, shared with the article window), the margins, the volumes of the
// dimensions page and the checks before the product is created.
#pragma once

#include "core/currency.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

namespace ostrel::newproducts {

using TOptMoney = std::optional<TCurrency>;
using TOptNumber = std::optional<double>;

// A number as a float field without format shows it: shortest text, decimal comma.
QString ShownNumber(const TOptNumber& value);

struct TNetMeasures {
    TOptNumber Bredde, Lengde, Hoyde, Vekt, Volum, Diameter; // Va_Vd_b_netto, _l_, _h_, nettovekt, volum, diameter
};
// "20x30x40 cm 500 ml ø 3" (GetDimensionText).
QString DimensionText(const TNetMeasures& m);
// The first shown measure of length, width, height, weight, volume, diameter without "," and
// ".", its first three characters padded on the left with "0"; empty without one.
QString DimensionCode(const TNetMeasures& m);

// A colour or size value of the attribute group (memAttributtLookup).
struct TLookupValue {
    int Agm_Type = 0; // 0 colour, 1 size
    int A_Id = 0;
    int Av_Id = 0;
    QString Av_Navn;
    QString Av_VarenrTekst;
};
// Whether a colour value is offered: with the Fennik rules only codes of exactly three characters.
bool OfferColour(const QString& varenrTekst, bool fennik);

// BuildArticleNumber: the product number, the size code and the colour code.
QString BuildArticleNumber(const QString& pId, const QString& sizeText, const QString& colour, const TNetMeasures& m,
                           const QList<TLookupValue>& lookup, bool lookupOpen, bool fennik);
// A nine-character number shown as 1000-025-01; any other as stored.
QString ShownArticleNumber(const QString& vaId);

// The article name: product name with the group's name part (or the full product name), the
// size text untrimmed, the colour in lower case, the suffix; at most 50 characters.
QString BuildVariantName(const QString& pNavn, const QString& pNavnFullstendig, const QString& vgVarenavn,
                         const QString& sizeText, const QString& colour, const QString& suffix);
// P_NavnFullstendig.
QString FullProductName(const QString& pNavn, const QString& vgVarenavn);

// IsSavable: article number, colour and size text given.
bool IsSavable(const QString& vaId, const QString& colour, const QString& sizeText);

// --- prices -------------------------------------------------------------------------------

// The purchase currency as the register holds it.
struct TCurrencyRate {
    bool Found = false;
    TOptMoney KursVedKalkyle, SisteVaremottakKurs, Kurs, Forhold;
};
// Product and variant cost price: misc cost + purchase price (the row's, else the product's)
// with freight (fraction, when not negative) and duty (when not negative) at the currency's rate.
TCurrency VariantCostPrice(const TOptMoney& vaPrisInn, const TOptMoney& pPrisInn, const TOptMoney& fraktfaktor,
                           const TOptMoney& toll, const TCurrencyRate& currency, const TOptMoney& diverseKost);

// A cost-price type row (memVareKostpris).
struct TKostprisType {
    int Vakt_Id = 0;
    QString Vakt_Navn;
    QString Vakt_Vu_Id;
    int To_Id = -1;
    QString To_Navn;
    TOptMoney Lb_Kostprisfaktor; // freight in per cent
    TOptMoney Vak_Toll;          // per cent
    TOptMoney Vak_Kurs;
    TOptMoney Vaf_Forhold;
    TOptMoney Vak_Diversekost;
    TOptMoney Vak_Salgsprispaaslag;
};
// CalculateCostPriceOfType from a purchase price (empty counts 0).
TCurrency TypeCostPrice(const TKostprisType& type, const TOptMoney& prisInn);

// A price category shown as a column (qryPriskategoriDetails).
struct TPriceCategory {
    int Pi_Id = 0;
    QString Pi_Navn; // the column, trailing blanks removed
    TOptMoney Pi_KostprisPaaslag;
    bool Pi_InklMva = false;
    bool Pi_BrukPsykologiskPris = false;
    QString Pi_Vu_ID;                // empty: local prices
    TCurrency Vu_Kurs = 1, Vu_Forhold = 1;
    std::optional<int> Pi_Vakt_ID;   // prices from that cost-price type
};
// The category's price in its own currency from the base (cost price or the type's column),
// before the psychological price.
TCurrency CategoryPrice(const TPriceCategory& c, const TOptMoney& base);
// How a category price is staged: local price and, with a currency, the currency price.
struct TStagedPrice {
    TOptMoney Prisen, ValutaPris;
    bool operator==(const TStagedPrice&) const = default;
};
TStagedPrice StagedPrice(const TPriceCategory& c, const TOptMoney& columnValue);

struct TVariantMargin {
    TCurrency DB, DG;
    bool operator==(const TVariantMargin&) const = default;
};
// Va_DB and Va_DG; a net price of 0 gives a margin percent of 100.
TVariantMargin VariantMargin(const TOptMoney& utsalgspris, const TOptMoney& kostpris, bool inklMva, const TOptMoney& mvaSats);

// --- dimensions page ----------------------------------------------------------------------

// h × b × l / 1000 in dm³; empty when a side is empty.
TOptNumber VolumeDm3(const TOptNumber& h, const TOptNumber& b, const TOptNumber& l);

// A kilogram box's text in grams ("1,5" gives 1500); empty when the text is no number.
TOptNumber KilogramsToGrams(const QString& text);
// The question before a gross weight above the limit (In_MaxBruttovekt, gram; 0 or empty asks
// nothing); empty when there is nothing to ask.
QString GrossWeightQuestion(const TOptNumber& grams, const TOptNumber& limit);

// A variant description's info of category 3 ends with "%".
QString DescriptionInfo(int bkId, const QString& info);

// --- checks -------------------------------------------------------------------------------

enum class TNyProduktPage { Product, Variants, Symbols, Tariff, Prices };

struct TEntryFault {
    QString Message;
    TNyProduktPage Page = TNyProduktPage::Product;
    QString Control; // the control to focus, or empty
    int Row = -1;    // the variant row, or -1
    bool operator==(const TEntryFault&) const = default;
};

// A variant row as the checks see it.
struct TCheckedVariant {
    QString Va_Id;
    QString Colour, SizeText;
    TOptNumber AntPrEnhet, FullBehIButikk, Bruttovekt, Nettovekt;
};

struct TEntryFormInput {
    bool SecondVersion = false;
    QString P_Id, P_Navn;
    QVariant P_Vg_Id, P_Agr_Id, P_Vk_Id, P_Ses_Id, P_Sti_Id, P_Pg_Id, P_AntPrEnhet, P_MengdePrKartong, P_MinLager,
        P_Le_Id, P_Vu_Id, P_La_Id, P_Toll;
    int Certifications = 0;
    bool RequiredAttributeMissing = false;
    int TariffSelections = 0;
    QList<TCheckedVariant> Variants;
    int Symbols = 0;
};
// Every fault of the entries, in the order of the checks (the duty comparison asks apart).
QList<TEntryFault> CheckEntryForm(const TEntryFormInput& in);

} // namespace ostrel::newproducts
