// What a change of the order header sets off: the numbers typed, what a customer brings, the
// from-warehouse that follows the owner, the terms taken from the customer or the supplier,
// the currency that follows the price category, the VAT of the order, the credit warning, and
// which columns the lines show. Plain values in, plain values out.
#pragma once

#include "orderfacts.h"
#include "tordreformrules.h"

#include "core/currency.h"

#include <QList>
#include <QString>
#include <optional>

namespace ostrel::orders {

// A number typed into a header field: nothing for an empty one, a fault for one that is no
// number.
struct TTypedNumber {
    std::optional<int> Number;
    QString Fault;
    bool operator==(const TTypedNumber&) const = default;
};
TTypedNumber TypedNumber(const QString& text);
// A from-warehouse typed as two characters is a department number (0 when it is no number).
std::optional<int> TypedDepartmentNumber(const QString& text);

// What a change of customer sets: no customer clears the agreement, the currency and its rate
// and the price category quietly; a customer found gives its agreement (when it has one) and
// its price category (when it differs).
struct TCustomerChange {
    TFieldValues Values;
    bool PriceCategoryChanged = false;
    std::optional<int> CreditDays; // of the customer found
    std::optional<int> Type;       // of the customer found
};
TCustomerChange CustomerChangeValues(int kuId, const std::optional<TCustomerFacts>& kunde, std::optional<int> piId);

// The customer's delivery address replaces the order's when its first line is filled in.
TFieldValues DeliveryAddressValues(const QString& kuLevAdresse1, const QVariant& kuLevAdresse2);

// What the order's owner sets off: a mail order of the pack-quantity installations is sent from
// the mail-order warehouse; else, without a department of the main window, from the owner's
// inventory.
enum class TFromWarehouseAfterOwner { Keep, MailOrderWarehouse, OwnersInventory };
TFromWarehouseAfterOwner FromWarehouseAfterOwner(bool packQuantities, int ordretype, int activeDepartment,
                                                 std::optional<int> owner);

// The currency of an order whose currency was chosen by hand: the price category's, else the
// local currency.
QString CurrencyOfOrder(const QString& piVuId, const QString& lokalVuId);

// Where the order's payment and delivery terms come from after a customer or supplier change.
enum class TBetingelserFra { Ingen, Kunde, Leverandor };
TBetingelserFra OrdreBetingelserFra(bool halvmark, int ordretype, std::optional<int> leId,
                                    std::optional<int> direkteordreLeId);

// The terms the order takes from there: the customer's both, as they are; the supplier's those
// it has.
TFieldValues TermsValues(TBetingelserFra fra, const std::optional<TSupplierTerms>& terms);

// The warning "Kredittgrensen er overskredet...": only while a new order is being inserted for
// a customer with credit days, no credit left, who is not a department, unless switched off.
// No credit limit (nothing) never warns.
bool VisKredittAdvarsel(int dagerKreditt, std::optional<TCurrency> tilgjengeligKreditt, bool inserting, bool avdeling,
                        bool ikkeVisVarsel);
inline const QString kKredittAdvarsel = QStringLiteral(
    "Kredittgrensen er overskredet. Ordren kan registreres, men du vil ikke få ut plukkliste på denne kunden.");

// The order currency of a price category: its own currency at the rate of the currency list,
// the main currency at 1 when it has none. A currency missing from the list gives rate 1 and
// Feil set (the caller raises kValutaFeil after setting it).
struct TValutaValg {
    QString VuId;
    TCurrency Kurs = 1;
    bool Feil = false;
    bool operator==(const TValutaValg&) const = default;
};
TValutaValg ValutaForPriskategori(const QString& piVuId, const QString& hovedVuId, std::optional<TCurrency> kurs);
inline const QString kValutaFeil = QStringLiteral("Klarte ikke å sette korrekt valutakurs. Prisene kan bli feil!");

// The ratio of the order currency (units per rate); 1 when unknown or 0.
TCurrency VuForhold(std::optional<TCurrency> forhold);

// The order's VAT rate when VAT is switched: on with rate 0 takes the general rate, off sets 0,
// otherwise it stays.
TCurrency MvaSatsVedBytte(bool mvaPaa, TCurrency sats, TCurrency generellSats);

// VAT of the order after a customer change: departments never pay VAT.
struct TKundeMva {
    bool Beregnes = false;
    TCurrency Sats;
    bool operator==(const TKundeMva&) const = default;
};
TKundeMva KundeMva(bool avdeling, bool beregnMva, TCurrency mvaSats);

// The lines show "Valutapris" and "Sum linje valuta" when the order currency, or the price
// category's, differs from the main currency, and then only while "Pris" is shown.
bool ValutaKolonnerSynlige(const QString& ordreVuId, const QString& hovedVuId, const QString& piVuId, bool prisSynlig);

// The line grid's columns that follow the order and the installation, by the call that shows
// them: the picked quantity of a replenishment order to the automated warehouse, the pack
// quantities and pickers of the pack-quantity installations, the automated warehouse's counts
// (for the orders it picks or fills; its delivered column wherever it is installed), the
// counts of a commission order, and the currency columns.
enum class TLineColumns { Picked, PackQuantities, Autostore, Commission, Currency };
struct TLineColumnInput {
    bool Replenishment = false;      // to-warehouse is the automated warehouse
    bool PackQuantities = false;
    bool AutostorePicked = false;    // the order has pick lists of the automated warehouse
    bool AutostoreInstalled = false;
    int Ordretype = 0;
    QString OrderCurrency, MainCurrency, PriceCategoryCurrency;
    bool PriceShown = false;
};
struct TColumnVisibility {
    QString Field;
    bool Visible = false;
    bool operator==(const TColumnVisibility&) const = default;
};
QList<TColumnVisibility> LineColumns(TLineColumns which, const TLineColumnInput& in);

} // namespace ostrel::orders
