/*
 * Computes and decides for order lines from plain values handed in: sums, margins, currency
 * conversion, VAT, discount limits, warehouse checks, and the texts of questions and refusals.
 * Nothing here reads or writes a dataset; rules that change a line return TFieldValues, which
 * TOrdrelinjeRegler writes in list order. An absent optional or null value means "none" and is
 * kept apart from zero throughout. The functions hold no state between calls except
 * TPartLineHeads, which remembers the heads of the part-line levels, and the column tables, which
 * are built once on first use.
 */
#include "ordrelinjerules.h"

#include "ordrestatus.h"

#include "core/formatfloat.h"

#include <algorithm>

namespace ostrel::orders {

namespace {

const TCurrency kHundre = 100;

// Multiplies before dividing, so the division comes last: 250 with a 10 discount is 250 * 90 / 100
// = 225.
TCurrency Netto(TCurrency beloep, TCurrency rabatt)
{
    return beloep * (kHundre - rabatt) / kHundre;
}

TCurrency Abs(TCurrency v)
{
    return v < TCurrency() ? -v : v;
}

} // namespace

// Fills the calculated columns of one line. The quantity chosen first drives the sums below it, so
// it must stay ahead of them; optional inputs that are absent leave their results unset.
TLinjeBeregning BeregnLinje(const TLinjeGrunnlag& l)
{
    TLinjeBeregning b;
    // Before osEffektuert a line with nothing delivered is valued at the ordered quantity: ordered
    // 10, delivered 0 gives 10, delivered 4 gives 4. From osEffektuert on only the delivered
    // quantity counts, so an undelivered line sums to zero.
    b.Antall = (l.OrdreStatus < osEffektuert && l.Levert == TCurrency()) ? l.Bestilt : l.Levert;
    b.Linjesum = Netto(l.Pris * b.Antall, l.Rabatt);
    if (l.ValutaPris)
        b.ValutaLinjeSum = Netto(*l.ValutaPris * b.Antall, l.Rabatt);
    b.Kostprislinjesum = b.Antall * l.Kostpris;
    if (l.RegnskapsenhetKostpris)
        b.VektetKostprisLinjesum = b.Antall * *l.RegnskapsenhetKostpris;
    // A unit price before discount. When prices exclude VAT it is added here: 100 at rate 25 gives
    // 100 * 125 / 100 = 125.
    b.PrisInklMva = l.PrisInklMva ? l.Pris : l.Pris * (kHundre + l.Mvasats) / kHundre;
    b.DB = b.Linjesum - b.Kostprislinjesum;
    // A zero line sum would divide by zero, for instance at 100 % discount, so DG then keeps its
    // initial value. A sum of 200 with cost 150 gives DB 50 and DG 25.
    if (b.Linjesum != TCurrency())
        b.DG = b.DB * kHundre / b.Linjesum;
    // Freight and customs totals follow the delivered quantity, not b.Antall, so a line still
    // valued at its ordered quantity carries none of these costs yet.
    if (l.RegnskapsenhetFraktKost)
        b.RegnskapsenhetFraktKostTotal = l.Levert * *l.RegnskapsenhetFraktKost;
    if (l.RegnskapsenhetTollKost)
        b.RegnskapsenhetTollKostTotal = l.Levert * *l.RegnskapsenhetTollKost;
    // 0 is the value LineWarningText turns into a sign; -1 gives an empty text there.
    b.WarningImageIndex = l.HarInternInfo ? 0 : -1;
    // On a replenishment order the picked quantity stands in for the delivered one when the
    // remainder is worked out.
    b.Rest = l.Bestilt - (l.AutostorePaafyll ? l.Plukket : l.Levert);
    if (l.LinjeStatus == 1)
        b.PlukkStatus = 0;
    else
        b.PlukkStatus = b.Rest == TCurrency() ? 1 : (b.Rest > TCurrency() ? 2 : 3);
    return b;
}

// The rate applies to forhold units of the currency, which must not be zero: a price of 10 at rate
// 1150 per 100 is 10 * 1150 / 100 = 115. ValutaPrisAvLokal is the inverse.
TCurrency LokalPrisAvValuta(TCurrency valutaPris, TCurrency kurs, TCurrency forhold)
{
    return valutaPris * kurs / forhold;
}

TCurrency ValutaPrisAvLokal(TCurrency lokalPris, TCurrency kurs, TCurrency forhold)
{
    // Multiplying first keeps the four decimals of a small rate.
    return lokalPris * forhold / kurs;
}

// The cost price that leaves the given margin on the price: price 200 at margin 30 gives 70 * 200
// / 100 = 140.
TCurrency KostprisVedFastDekningsgrad(TCurrency pris, TCurrency dekningsgrad)
{
    return (kHundre - dekningsgrad) * pris / kHundre;
}

// The limit of 100 is tested first, so a higher article maximum cannot let a discount above 100
// through. Without a maximum the limit is 100 and OverMaks cannot occur. A discount equal to the
// maximum is accepted.
TRabattSjekk SjekkRabatt(TCurrency rabatt, std::optional<TCurrency> maksRabatt)
{
    if (rabatt > kHundre)
        return TRabattSjekk::OverHundre;
    if (rabatt > maksRabatt.value_or(kHundre))
        return TRabattSjekk::OverMaks;
    return TRabattSjekk::Ok;
}

QString MaksRabattSpoersmaal(std::optional<TCurrency> maksRabatt, TCurrency rabatt)
{
    return QStringLiteral("Denne varen har en maksimal rabatt på %1. Vil du likevel rabattere %2?")
        .arg(FormatFloat(QStringLiteral("0.00"), maksRabatt.value_or(kHundre)),
             FormatFloat(QStringLiteral("0.00"), rabatt));
}

bool StortLevertAntall(TCurrency levert)
{
    return Abs(levert) > TCurrency(1000000);
}

QString StortLevertAntallSpoersmaal(TCurrency levert)
{
    return QStringLiteral("Er det virkelig levert et så stort antall som %1 enheter?")
        .arg(FormatFloat(QStringLiteral("#,##0.00"), levert));
}

// Nothing delivered clears the picker. A positive quantity that differs from the previous one, or
// has no previous one, names the user, cut to 15 characters. An unchanged or negative quantity
// keeps the picker already there.
QString Plukker(TCurrency levert, std::optional<TCurrency> forrigeLevert, const QString& plukketAv,
                const QString& bruker)
{
    if (levert == TCurrency())
        return QString();
    if (levert > TCurrency() && (!forrigeLevert || *forrigeLevert != levert))
        return bruker.left(15).trimmed();
    return plukketAv;
}

// True when three things hold: receipt or picking at the automated warehouse is unfinished, the
// delivered quantity changed, and it is positive. With 5 to pick and 3 picked, changing delivered
// from 0 to 2 holds the line; lowering it to 0 does not.
bool AutostoreHolderLinjen(const TAutostoreLinje& a, TCurrency levert, std::optional<TCurrency> forrigeLevert)
{
    const bool venter = a.TilAutoMottak != a.Mottatt || a.TilAutoPlukk != a.Plukket;
    const bool endret = !forrigeLevert || *forrigeLevert != levert;
    return venter && endret && levert > TCurrency();
}

// With ordreIProfilValuta any currency price at all is a deviation; otherwise a missing one is,
// and an existing one deviates when converted it differs by more than 20 % of the price.
bool ValutaprisAvviker(bool ordreIProfilValuta, TCurrency pris, std::optional<TCurrency> valutaPris, TCurrency kurs)
{
    if (ordreIProfilValuta)
        return valutaPris.has_value();
    if (!valutaPris)
        return true;
    // A zero price is replaced by 1 as divisor only. Price 100 against 10 at rate 11.5 is 15 % off
    // and passes; at rate 12.5 it is 25 % off and deviates.
    const TCurrency deler = pris == TCurrency() ? TCurrency(1) : pris;
    return Abs((pris - *valutaPris * kurs) * kHundre / deler) > TCurrency(20);
}

QHash<int, TPlukkstatus> SumPickStatus(const QList<TPlukkstatusLinje>& linjer)
{
    QHash<int, TPlukkstatus> status;
    for (const TPlukkstatusLinje& l : linjer) {
        // The subscript creates an empty entry the first time an id is met, so repeated lines add
        // up: planned 3 and 2 give 5.
        TPlukkstatus& s = status[l.OlId];
        s.Planlagt += l.Planlagt;
        s.Bekreftet += l.Bekreftet;
    }
    return status;
}

// Resizing to the level drops heads remembered deeper down, so a later line cannot be attached to
// a part of an earlier branch. Level 0 or below empties the list, and the look-up outside it then
// yields the default 0, no head.
int TPartLineHeads::HeadFor(int level)
{
    FHeads.resize(std::max(level, 0));
    return FHeads.value(level - 1);
}

// A block wins over a warning when both are set.
TAgreementSale AgreementSale(int sperretForSalg, int advarselVedSalg)
{
    if (sperretForSalg != 0)
        return TAgreementSale::Blocked;
    return advarselVedSalg != 0 ? TAgreementSale::Confirm : TAgreementSale::Allowed;
}

// A margin of zero means the article has no fixed margin. Returning nothing matters, as the
// formula would otherwise set the cost price equal to the price.
std::optional<TCurrency> FixedMarginCostPrice(TCurrency pris, TCurrency dekningsgrad)
{
    if (dekningsgrad == TCurrency())
        return std::nullopt;
    return KostprisVedFastDekningsgrad(pris, dekningsgrad);
}

// Descriptive fields and the currency price become null, while price and cost become zero.
TFieldValues DeclinedArticleValues()
{
    TFieldValues v{{"Ol_Va_ID", QVariant()}};
    for (const char* f : {"Ol_Navn", "Va_le_Id", "Va_AntPrEnhet", "Varegruppe", "Va_OppgiSerienr", "Ol_ValutaPris"})
        v.append({f, QVariant()});
    v << TFieldValue{"Ol_Pris", LineAmount(0)} << TFieldValue{"Ol_Kostpris", LineAmount(0)};
    return v;
}

QString StockWarningText(TCurrency beholdning)
{
    return QStringLiteral("Varens beholdning er %1").arg(FormatFloat(QStringLiteral("0.00"), beholdning));
}

// When part lines went as well, the old row number no longer tells where the neighbour is, so no
// row is given. Otherwise the position is kept but capped at the last row: row 5 with 4 rows left
// gives 4.
TRowAfterDelete RowAfterLineDelete(int row, int rows, int deletedParts)
{
    if (deletedParts > 0)
        return {true, std::nullopt};
    if (rows == 0)
        return {};
    return {false, std::min(row, rows)};
}

// Passes the amount on as decimal text, so it does not go through a binary floating-point value.
QVariant LineAmount(TCurrency v)
{
    return v.ToPlainString();
}

TFieldValues NewLineValues(int orId, bool mvaBeregnes, TCurrency mvaSats, const QString& bruker)
{
    TFieldValues v{{"Ol_Or_ID", orId},     {"Ol_MvaBeregnes", mvaBeregnes ? 1 : 0}, {"Ol_Mvasats", LineAmount(mvaSats)},
                   {"Ol_Utskrift", 1},     {"Ol_Status", 0}};
    for (const char* f : {"Ol_Kostpris", "Ol_Pris", "Ol_Rabatt", "Ol_Bestilt", "Ol_Levert"})
        v.append({f, LineAmount(0)});
    // The currency price starts null and not zero, because BeregnLinje and ValutaprisAvviker treat
    // a missing price differently from a price of zero.
    v << TFieldValue{"Ol_ValutaPris", QVariant()} << TFieldValue{"Ol_InsBruker", bruker}
      << TFieldValue{"Ol_UpdDato", QVariant()} << TFieldValue{"Ol_UpdBruker", QVariant()}
      << TFieldValue{"Va_FastDekningsgrad", QVariant()};
    return v;
}

TCurrency PriceQuantity(TCurrency levert, TCurrency bestilt)
{
    return levert != TCurrency() ? levert : bestilt;
}

// Empty, unreadable or fractional pack sizes count as 1: 12 gives 12, 2.5 gives 1. The null test
// and the parse must precede the rounding test, which reads the parsed number.
int WholeUnitsPerPack(const QVariant& antPrEnhet)
{
    TCurrency n;
    if (antPrEnhet.isNull() || !TCurrency::TryParse(antPrEnhet.toString().trimmed(), n) || n.Rounded(0) != n)
        return 1;
    return int(n.ToDouble());
}

TCurrency PackOrderedQuantity(TCurrency maksLager, const QVariant& antPrEnhet)
{
    return maksLager * WholeUnitsPerPack(antPrEnhet);
}

// Uses the pack size as it stands, fractions included: 2.5 with a maximum of 4 gives 10, where
// PackOrderedQuantity would give 4.
TCurrency OtherWarehouseQuantity(TCurrency antPrEnhet, TCurrency maksLager)
{
    return antPrEnhet * maksLager;
}

bool CheckDeliverableFrom(bool eksternLager, std::optional<int> fraLager)
{
    return !eksternLager && fraLager && (*fraLager == 10000 || *fraLager == 10001);
}

bool AskDiscontinued(int utgaatt, TCurrency beholdning)
{
    return utgaatt == 1 && beholdning <= TCurrency();
}

bool LineVatFromArticle(int kuType, bool mvaBeregnes)
{
    return kuType != 0 && mvaBeregnes;
}

// A zero rate becomes 1, so dividing by it stays possible. The ratio is forced to 1 on a local
// order, whatever the caller passes.
TOrderCurrency LinePriceCurrency(bool foreign, TCurrency kurs, TCurrency forhold, bool hasAgreement)
{
    TOrderCurrency c;
    c.Foreign = foreign;
    c.Kurs = kurs == TCurrency() ? TCurrency(1) : kurs;
    c.Forhold = foreign ? forhold : TCurrency(1);
    c.HasAgreement = hasAgreement;
    return c;
}

// An empty order currency counts as local. Case and surrounding blanks are ignored, so " nok"
// matches "NOK".
bool ForeignCurrency(const QString& ordreVuId, const QString& lokalVuId)
{
    const QString valuta = ordreVuId.trimmed();
    return !valuta.isEmpty() && valuta.compare(lokalVuId.trimmed(), Qt::CaseInsensitive) != 0;
}

// Ordinary and non-breaking spaces are removed first, so "1 250" reads as 1250. Zero is refused
// like unreadable text.
std::optional<TCurrency> TypedCurrencyPrice(const QString& text)
{
    TCurrency verdi;
    if (!TCurrency::TryParse(text.trimmed().remove(QChar(0xa0)).remove(QLatin1Char(' ')), verdi) || verdi == TCurrency())
        return std::nullopt;
    return verdi;
}

// Asks only on a direct order whose supplier is not direkteordreLeId and differs from the
// article's: supplier 7 with direkteordreLeId 1 and an article from 9 asks, an article from 7 does
// not.
bool AskOtherSupplier(int ordretype, int ordreLeId, int direkteordreLeId, int vareLeId)
{
    return ordretype == kDirekteordre && ordreLeId != direkteordreLeId && vareLeId != ordreLeId;
}

const QStringList& LineZeroWhenEmptyFields()
{
    static const QStringList felter{"Ol_Rabatt", "Ol_Bestilt", "Ol_Levert", "Ol_Kostpris"};
    return felter;
}

TFieldValues LineSaveCompletions(const QStringList& emptyFields, TCurrency levert, std::optional<TCurrency> forrigeLevert,
                                 const QString& plukketAv, const QString& bruker)
{
    TFieldValues v;
    for (const QString& f : LineZeroWhenEmptyFields())
        if (emptyFields.contains(f))
            v.append({f, LineAmount(0)});
    // The picker is written only if it changes, and a cleared one as null instead of an empty
    // text. Null and empty strings compare equal in Qt, so a line without a picker gets no
    // needless write.
    if (const QString plukker = Plukker(levert, forrigeLevert, plukketAv, bruker); plukker != plukketAv)
        v.append({"Ol_PlukketAv", plukker.isEmpty() ? QVariant() : QVariant(plukker)});
    return v;
}

// On an existing line even a delivered quantity of zero is refused; on a new one zero passes,
// since that is its starting value.
bool DeliveredRefusedByAutostore(bool tilAutostore, bool editing, TCurrency levert)
{
    return tilAutostore && (editing || levert != TCurrency());
}

// The first matching reason is returned, and an empty text means the command may go on. Status
// above 3 locks the order, with osTilbud excepted.
QString DeliveredAsOrderedRefusal(bool inserting, bool tilAutostore, int status)
{
    if (inserting)
        return QStringLiteral("Du må lagre ordren først.");
    if (tilAutostore)
        return kDeliveredToAutostoreRefused;
    if (status > 3 && status != osTilbud)
        return kOrdreLaastTekst;
    return {};
}

// Counts are deleted only when all three are zero; a single non-zero one, negative too, saves
// them.
TCommissionCounts CommissionCountsAfterSave(int ordretype, TCurrency opptalt, TCurrency solgt, TCurrency retur)
{
    if (ordretype != kKommisjonsordre)
        return TCommissionCounts::None;
    if (opptalt == TCurrency() && solgt == TCurrency() && retur == TCurrency())
        return TCommissionCounts::Delete;
    return TCommissionCounts::Save;
}

// An empty text means no question is needed. Negative deliveries ask as well.
QString DeleteDeliveredLineQuestion(TCurrency levert)
{
    if (levert == TCurrency())
        return {};
    return QStringLiteral("Linjen du prøver å slette har levert antall %1. Vil du likevel slette ?")
        .arg(FormatFloat(QStringLiteral("0.00"), levert));
}

QString NewPackagingText(const QString& vaEnhet, const QString& blEnhet, const QString& vaAntPrEnhet,
                          const QString& blAntPrEnhet)
{
    return QStringLiteral("Det finnes varer med ny forpakning. Enheten bør endres fra %1 til %2 og antall pr. "
                          "enhet bør endres fra %3 til %4")
        .arg(vaEnhet, blEnhet, vaAntPrEnhet, blAntPrEnhet);
}

const QList<TLineQueryColumn>& LineQueryColumns()
{
    static const QList<TLineQueryColumn> kolonner = [] {
        const char* const tabell[][2] = {
            {"Ol_ID", ""},              {"Ol_Or_ID", "Ordrenr"},        {"Ol_Va_ID", "Varenr"},
            {"Ol_Navn", "Varenavn"},      {"Ol_Bestilt", "Bestilt"},      {"Ol_Levert", "Levert"},
            {"Ol_Pris", "Pris"},          {"Ol_ValutaPris", "Valutapris"}, {"Ol_Rabatt", "Rabatt %"},
            {"Ol_Kostpris", "Kostpris"},  {"Ol_MvaBeregnes", ""},         {"Ol_Mvasats", "Mva"},
            {"Ol_Utskrift", "Utskrift"},  {"Ol_Status", "Status"},        {"Ol_Hoved_Ol_ID", "Hovedlinje"},
            {"Ol_PlukketAv", "Plukket av"}, {"Ol_PlukketDato", "Plukket dato"}, {"Ol_InsDato", "Registrert"},
            {"Ol_InsBruker", "Reg. av"},  {"Ol_UpdDato", "Endret"},       {"Ol_UpdBruker", "Endret av"},
            {"Lokasjon", "Lokasjon"},     {"Va_AntPrEnhet", "Pr.enhet"},  {"Varegruppe", "Varegruppe"},
            {"Ol_Plukket", ""},           {"P_InfoIntern", ""},           {"TilAutoMottak", ""},
            {"Mottatt", ""},              {"Plukket", ""},                {"Ol_RegnskapsenhetKostpris", "Vektet kostpris"},
            {"Ol_RegnskapsenhetFraktKost", "Vektet fraktkost"},           {"Ol_RegnskapsenhetTollKost", "Vektet tollkost"},
            {"Sesong", "Sesong"},         {"Va_MengdePrKartong", ""},
            {"TomPlukkReol", ""},         {"Vg_Miljogebyr", ""},          {"Miljogebyr", "Miljøgebyr"},
            {"Opprinnelsesland", "Opprinnelsesland"}, {"Sortimentskategori", "Sortimentskategori"}, {"Or_Or_Id", ""},
            // What the line's rules read, not shown.
            {"Ol_Data", ""},              {"Va_FastDekningsgrad", ""},    {"Va_le_Id", ""},
            {"Va_OppgiSerienr", ""},
        };
        QList<TLineQueryColumn> k;
        // Captions hold Norwegian letters and must be read as UTF-8; the field names are plain
        // ASCII.
        for (const auto& [navn, tekst] : tabell)
            k.append({QString::fromLatin1(navn), QString::fromUtf8(tekst)});
        return k;
    }();
    return kolonner;
}

const QList<TLineCalcColumn>& LineCalculatedColumns()
{
    static const QList<TLineCalcColumn> kolonner = [] {
        const char* const tabell[][3] = {
            {"OL_Linjesum", "Linjesum", "#,##0.00"},
            {"ValutaLinjeSum", "Linjesum valuta", "#,##0.00"},
            {"Kostprislinjesum", "Kostpris linjesum", "#,##0.00"},
            {"PrisInklMva", "Pris inkl. mva", "#,##0.00"},
            {"DB", "DB", "#,##0.00"},
            {"DG", "DG %", "0.00"},
            {"Ol_Rest", "Rest", ""},
            {"PlukkStatus", "Plukkstatus", ""},
            {"VektetKostprisLinjesum", "Vektet kostpris linjesum", "#,##0.00"},
            {"Ol_RegnskapsenhetFraktKostTotal", "Fraktkost totalt", "#,##0.00"},
            {"Ol_RegnskapsenhetTollKostTotal", "Tollkost totalt", "#,##0.00"},
            {"TilAutoPlukk", "AutoStore", ""},
            {"AutoLevert", "Lev. fra Autostore", ""},
            {"WarningImageIndex", "Info", ""},
        };
        QList<TLineCalcColumn> k;
        for (const auto& [navn, tekst, format] : tabell) {
            const QString n = QString::fromLatin1(navn);
            // Integer type and visibility are decided by comparing names, so renaming one of these
            // four columns in the table requires the same change here.
            k.append({.Name = n, .Caption = QString::fromUtf8(tekst), .Format = QString::fromLatin1(format),
                      .Integer = n == QLatin1String("PlukkStatus") || n == QLatin1String("WarningImageIndex"),
                      .Visible = n != QLatin1String("TilAutoPlukk") && n != QLatin1String("AutoLevert")});
        }
        return k;
    }();
    return kolonner;
}

QString LineWarningText(const QVariant& imageIndex)
{
    return imageIndex.toInt() == 0 ? QStringLiteral("⚠") : QString();
}

// The null test is needed because a null setting converts to 0, which would match an order without
// a to-warehouse.
bool AutostoreWarehouse(const QVariant& autostoreSetting, const QVariant& tilLager)
{
    return !autostoreSetting.isNull() && autostoreSetting.toInt() == tilLager.toInt();
}

TAutostoreColumns AutostoreColumns(bool paafyll, std::optional<TCurrency> tilAutoMottak,
                                   const std::optional<TPlukkstatus>& status)
{
    TAutostoreColumns k;
    // A replenishment order shows tilAutoMottak even when no pick status is set; other orders show
    // the planned quantity. Without a status the columns stay empty, which differs from a status
    // of zero.
    k.TilAutoPlukk = paafyll ? tilAutoMottak : status ? std::optional(status->Planlagt) : std::nullopt;
    k.AutoLevert = status ? std::optional(status->Bekreftet) : std::nullopt;
    return k;
}

} // namespace ostrel::orders
