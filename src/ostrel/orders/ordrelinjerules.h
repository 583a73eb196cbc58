// The rules of an order line that need no database: the line's calculated columns, price
// conversion between local and order currency, the fixed margin, the quantities an article is
// ordered and priced in, what a new line starts with, and the checks and texts of entering,
// saving and deleting a line. Money is exact (TCurrency).
#pragma once

#include "tordreformrules.h"

#include "core/currency.h"
#include "core/pricedecision.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

namespace ostrel::orders {

// What a line's calculated columns are made of.
struct TLinjeGrunnlag {
    TCurrency Bestilt, Levert, Pris, Rabatt, Kostpris, Mvasats;
    std::optional<TCurrency> ValutaPris;
    // Weighted cost, freight and duty per unit in the accounting unit of the from-warehouse.
    std::optional<TCurrency> RegnskapsenhetKostpris, RegnskapsenhetFraktKost, RegnskapsenhetTollKost;
    TCurrency Plukket;     // picked through the automated warehouse
    bool HarInternInfo = false;   // the product has internal information
    int LinjeStatus = 0;   // 1: shown without pick status
    int OrdreStatus = 0;
    bool PrisInklMva = false;     // the order's price category is entered with VAT
    bool AutostorePaafyll = false; // replenishment order to the automated warehouse
};

struct TLinjeBeregning {
    TCurrency Antall;  // the quantity the sums count: ordered until delivery has begun
    TCurrency Linjesum;
    std::optional<TCurrency> ValutaLinjeSum;
    TCurrency Kostprislinjesum;
    std::optional<TCurrency> VektetKostprisLinjesum;
    TCurrency PrisInklMva;
    TCurrency DB;
    std::optional<TCurrency> DG; // none when the line sum is 0
    TCurrency Rest;
    int PlukkStatus = 0; // 0 none shown, 1 complete, 2 short, 3 over
    std::optional<TCurrency> RegnskapsenhetFraktKostTotal, RegnskapsenhetTollKostTotal; // of the delivered quantity
    int WarningImageIndex = -1; // 0: the warning symbol is shown
};

TLinjeBeregning BeregnLinje(const TLinjeGrunnlag& linje);

// Local price of a price in the order's currency, and back: rate Or_Vu_Kurs per Vu_Forhold units.
TCurrency LokalPrisAvValuta(TCurrency valutaPris, TCurrency kurs, TCurrency forhold);
TCurrency ValutaPrisAvLokal(TCurrency lokalPris, TCurrency kurs, TCurrency forhold);

// The cost price of an article sold at a fixed margin (percent of the price).
TCurrency KostprisVedFastDekningsgrad(TCurrency pris, TCurrency dekningsgrad);

// The discount of a line against 100 and the article's maximum (100 when it has none).
enum class TRabattSjekk { Ok, OverHundre, OverMaks };
TRabattSjekk SjekkRabatt(TCurrency rabatt, std::optional<TCurrency> maksRabatt);
QString MaksRabattSpoersmaal(std::optional<TCurrency> maksRabatt, TCurrency rabatt);
inline const QString kRabattOverHundre = QStringLiteral("Rabatt kan ikke være større enn 100%");

// A delivered quantity beyond a million either way is questioned.
bool StortLevertAntall(TCurrency levert);
QString StortLevertAntallSpoersmaal(TCurrency levert);

// Who picked the line after a save: the user when the delivered quantity changed to above 0,
// nobody when it is 0, else as it was. The user name is cut to 15 characters.
QString Plukker(TCurrency levert, std::optional<TCurrency> forrigeLevert, const QString& plukketAv,
                const QString& bruker);

// The automated warehouse keeps a line whose expected goods are not all received or whose
// picking is not all confirmed: its delivered quantity may not be set above 0 by hand.
struct TAutostoreLinje {
    TCurrency TilAutoMottak, Mottatt; // goods receipt expected and confirmed
    TCurrency TilAutoPlukk, Plukket;  // picking scheduled and confirmed
};
bool AutostoreHolderLinjen(const TAutostoreLinje& a, TCurrency levert, std::optional<TCurrency> forrigeLevert);
inline const QString kAutostoreLevert = QStringLiteral("Kan ikke sette levert antall på ordre i AutoStore");

// A line that makes effectuation ask about currency prices: in a foreign-currency order a line
// without a currency price or whose local price is more than 20 percent away from the currency
// price times the rate; in an order in the profile currency a line with a currency price.
bool ValutaprisAvviker(bool ordreIProfilValuta, TCurrency pris, std::optional<TCurrency> valutaPris, TCurrency kurs);

// One line of the automated warehouse's pick status: scheduled and confirmed quantities.
struct TPlukkstatusLinje {
    int OlId = 0;
    TCurrency Planlagt, Bekreftet;
};
struct TPlukkstatus {
    TCurrency Planlagt, Bekreftet;
    bool operator==(const TPlukkstatus&) const = default;
};
// The pick status by line: a line listed more than once adds up.
QHash<int, TPlukkstatus> SumPickStatus(const QList<TPlukkstatusLinje>& linjer);

// The line each part line hangs under while a part article is expanded: a part of level n
// under the line of level n - 1 added last, level 1 under the article's own line; a level
// that skips one hangs under none (0).
class TPartLineHeads {
public:
    explicit TPartLineHeads(int headOlId) : FHeads{headOlId} {}
    // The head of the next part line of that level; the deeper levels are done with.
    int HeadFor(int level);
    void Added(int olId) { FHeads.append(olId); }

private:
    QVector<int> FHeads;
};

// A sale agreement may block an article or want the user to confirm it.
enum class TAgreementSale { Allowed, Blocked, Confirm };
TAgreementSale AgreementSale(int sperretForSalg, int advarselVedSalg);

// The cost price of an article with a fixed margin at that price; nothing without one.
std::optional<TCurrency> FixedMarginCostPrice(TCurrency pris, TCurrency dekningsgrad);

// The line as it is left when the user declines a discontinued article: no article, no price.
TFieldValues DeclinedArticleValues();
// "Varens beholdning er <n>".
QString StockWarningText(TCurrency beholdning);

// Where the grid stands after a line was deleted: on the same row, or the last when that one
// went; told to find its place itself when part lines went with it.
struct TRowAfterDelete {
    bool PartsWent = false;
    std::optional<int> Row;
    bool operator==(const TRowAfterDelete&) const = default;
};
TRowAfterDelete RowAfterLineDelete(int row, int rows, int deletedParts);

// An amount as a line field takes it.
QVariant LineAmount(TCurrency v);

// What a new line of the order starts with: the order's VAT switch and rate, printed, status
// 0, no amounts, no currency price, registered by the user, not yet changed.
TFieldValues NewLineValues(int orId, bool mvaBeregnes, TCurrency mvaSats, const QString& bruker);

// The quantity a line is priced at: the delivered one once delivery has begun.
TCurrency PriceQuantity(TCurrency levert, TCurrency bestilt);
// The units per pack as a whole number; 1 when it is none, not a number or not whole.
int WholeUnitsPerPack(const QVariant& antPrEnhet);
// A new line of the pack-quantity installations orders the article's maximum stock in packs.
TCurrency PackOrderedQuantity(TCurrency maksLager, const QVariant& antPrEnhet);
// What the other warehouse is proposed to deliver when the from-warehouse cannot.
TCurrency OtherWarehouseQuantity(TCurrency antPrEnhet, TCurrency maksLager);
// Of the pack-quantity installations, the departments 10000 and 10001 are asked whether they
// can deliver an article not kept in an outside warehouse.
bool CheckDeliverableFrom(bool eksternLager, std::optional<int> fraLager);

// A discontinued article with no stock is entered only when the user says so.
bool AskDiscontinued(int utgaatt, TCurrency beholdning);
// The line's VAT rate is the article's for the customer when the order has VAT and the customer
// is no department; else 0.
bool LineVatFromArticle(int kuType, bool mvaBeregnes);

// The currency facts the price look-up of a line is made with: rate 1 when the order has none,
// the ratio only for a foreign currency.
TOrderCurrency LinePriceCurrency(bool foreign, TCurrency kurs, TCurrency forhold, bool hasAgreement);
// The order's currency is foreign: set, and not the local one.
bool ForeignCurrency(const QString& ordreVuId, const QString& lokalVuId);

// A price typed in the order's currency (Norwegian, blanks aside); nothing for none or 0.
std::optional<TCurrency> TypedCurrencyPrice(const QString& text);

// A direct order's line of another supplier's article is kept only when the user says so; the
// default supplier of direct orders takes any article.
bool AskOtherSupplier(int ordretype, int ordreLeId, int direkteordreLeId, int vareLeId);

// What the save of a line writes beside the user's values: the empty amounts become 0, and the
// picker follows the delivered quantity (Plukker).
TFieldValues LineSaveCompletions(const QStringList& emptyFields, TCurrency levert, std::optional<TCurrency> forrigeLevert,
                                 const QString& plukketAv, const QString& bruker);
const QStringList& LineZeroWhenEmptyFields();

// An order to the automated warehouse keeps its delivered quantities: a delivered quantity is
// not typed into a saved line, nor into a new line once one is set.
bool DeliveredRefusedByAutostore(bool tilAutostore, bool editing, TCurrency levert);
inline const QString kDeliveredToAutostoreRefused =
    QStringLiteral("Du kan ikke endre \"Levert antall\" på ordre hvor til-lager er Autostore");
// Why "delivered as ordered" may not run on the order; empty when it may.
QString DeliveredAsOrderedRefusal(bool inserting, bool tilAutostore, int status);

// What the save of a commission order's line does with its counts.
enum class TCommissionCounts { None, Delete, Save };
TCommissionCounts CommissionCountsAfterSave(int ordretype, TCurrency opptalt, TCurrency solgt, TCurrency retur);

// The question before a line with a delivered quantity is deleted; empty for none.
QString DeleteDeliveredLineQuestion(TCurrency levert);
// The word that the article's latest receipt came in another packaging.
QString NewPackagingText(const QString& vaEnhet, const QString& blEnhet, const QString& vaAntPrEnhet,
                          const QString& blAntPrEnhet);

// A column of the line query as the line grid shows it: its caption; an empty caption hides it
// (the keys and the facts only the rules read).
struct TLineQueryColumn {
    QString Name;
    QString Caption;
};
const QList<TLineQueryColumn>& LineQueryColumns();

// A calculated column of a line, shown after the query's columns: money and percent with two
// decimals (an empty format shows the number as it stands), the pick status and the warning
// as whole numbers, the automated warehouse's counts hidden until the window shows them.
struct TLineCalcColumn {
    QString Name;
    QString Caption;
    QString Format;
    bool Integer = false;
    bool Visible = true;
};
const QList<TLineCalcColumn>& LineCalculatedColumns();

// What the warning column shows: the warning symbol for image 0, else nothing.
QString LineWarningText(const QVariant& imageIndex);

// The order goes to the automated warehouse: the setting names its department and the
// to-warehouse is that one.
bool AutostoreWarehouse(const QVariant& autostoreSetting, const QVariant& tilLager);

// The automated warehouse's columns of a line: a replenishment order's "AutoStore" column shows
// the goods expected; otherwise both follow the pick status once it is read (nothing before).
struct TAutostoreColumns {
    std::optional<TCurrency> TilAutoPlukk, AutoLevert;
    bool operator==(const TAutostoreColumns&) const = default;
};
TAutostoreColumns AutostoreColumns(bool paafyll, std::optional<TCurrency> tilAutoMottak,
                                   const std::optional<TPlukkstatus>& status);

} // namespace ostrel::orders
