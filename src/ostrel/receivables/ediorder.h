// The documents a supplier's file holds: an order, order response or invoice head with its
// lines, named after the columns of ordre and ordrelinje so the invoice control can copy
// them across. Amounts, prices, quantities and percentages are fixed-point (TCurrency, four
// decimals); nothing here touches the database.
#pragma once

#include "core/currency.h"

#include <QDateTime>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace ostrel::receivables {

class TOrderline {
public:
    int Ol_ID = 0;
    int Ol_Or_ID = 0;
    QString Ol_Va_ID;       // our article number
    QString Ol_Va_Alias_ID; // the supplier's article number
    QString Ol_Va_EAN_ID;   // the EAN
    QString Ol_Navn;
    int Ol_LinjeNr = 0;
    bool Ol_MvaBeregnes = false;
    TCurrency Ol_MiljoAvgift;

    TCurrency Ol_Bestilt() const { return FBestilt; }
    TCurrency Ol_Bekreftet() const { return FBekreftet; }
    TCurrency Ol_Levert() const { return FLevert; }
    TCurrency Ol_Pris() const { return FPris; }
    TCurrency Ol_Rabatt() const { return FRabatt; }
    TCurrency Ol_Mvasats() const { return FMvasats; }
    void SetOl_Bestilt(TCurrency v) { FBestilt = v; ComputeSums(); }
    void SetOl_Bekreftet(TCurrency v) { FBekreftet = v; }
    void SetOl_Levert(TCurrency v) { FLevert = v; ComputeSums(); }
    void SetOl_Pris(TCurrency v) { FPris = v; ComputeSums(); }
    void SetOl_Rabatt(TCurrency v) { FRabatt = v; ComputeSums(); }
    // Also sets Ol_MvaBeregnes to rate > 0.
    void SetOl_Mvasats(TCurrency v);

    // A sum given by the file is kept; otherwise it is computed once from quantity, price,
    // discount and VAT rate as soon as quantity and price are both non-zero, and then kept.
    TCurrency Ol_Linjesum();
    TCurrency Ol_LinjesumInkMva();
    void SetOl_Linjesum(TCurrency v) { FLinjesum = v; }
    void SetOl_LinjesumInkMva(TCurrency v) { FLinjesumInkMva = v; }

    // The line as text for a message box, one label and value a line.
    QString ShowOrderLine();

private:
    void ComputeSums();

    TCurrency FBestilt, FBekreftet, FLevert, FPris, FRabatt, FMvasats, FLinjesum, FLinjesumInkMva;
};

enum class TEDIMessageType { ediOrder, ediOrdrsp, ediInvoc };
enum class TE2BInvoiceType { e2bFaktura, e2bKreditnota };

class TOrder {
public:
    TOrder() = default;
    TOrder(const TOrder&) = delete;
    TOrder& operator=(const TOrder&) = delete;

    int Or_ID() const { return FOr_ID; }
    // Also sets Ol_Or_ID of every line.
    void SetOr_ID(int value);

    int Or_Fakturanummer = 0;
    QDateTime Or_Dato, Or_Fakturadato, Or_Forfallsdato, Or_LevDato; // null when not given
    QString Or_Vu_ID;
    int Or_Eier_Ik_Ku_ID = 0;
    QString Or_Ekstern_Eier_Ik_Ku_ID;
    int Or_Ku_ID = 0;
    QString Or_Ekstern_Ku_ID;
    int Or_Le_ID = 0;
    QString Or_Ekstern_Le_ID;
    int Or_Til_Ik_Ku_ID = 0;
    QString Or_Ekstern_Til_Ik_KU_ID;
    int Or_Fra_Ik_Ku_ID = 0;
    QString Or_DeresRef, Or_VaarRef, Or_ZOD;
    TCurrency Or_Rabatt, Or_Porto, Or_Gebyr, Or_SumMva, Or_MvaGrunnlag, Or_Oreavrunding;
    void SetOr_Ordresum(TCurrency v) { FOrdresum = v; }
    void SetOr_OrdresumInkMva(TCurrency v) { FOrdresumInkMva = v; }
    void SetOr_MvaSats(TCurrency v) { FMvaSats = v; }
    void SetOr_MvaBeregnes(bool v) { FMvaBeregnes = v; }

    // Derived when the file gave none (and then kept): the sums of the lines, VAT when there
    // is a VAT amount, and the rate from VAT amount and total as a percentage with two
    // decimals.
    TCurrency Or_Ordresum();
    TCurrency Or_OrdresumInkMva();
    bool Or_MvaBeregnes();
    TCurrency Or_MvaSats();
    // The values as the file gave them, without deriving (for reading while the file is
    // still being read).
    TCurrency StoredOrdresum() const { return FOrdresum; }
    TCurrency StoredMvaSats() const { return FMvaSats; }
    bool StoredMvaBeregnes() const { return FMvaBeregnes; }

    // Messages of EDIFACT files; e2b documents are invoices and leave it at ediInvoc.
    TEDIMessageType EdiOrderType = TEDIMessageType::ediInvoc;
    QString RefNumber;
    // e2b documents: a credit note (InvoiceType 381) carries its amounts negative.
    TE2BInvoiceType E2BInvoiceType = TE2BInvoiceType::e2bFaktura;

    int Count() const { return FCount; }
    // A line stays where it is while more are added. std::out_of_range beyond the lines.
    TOrderline& Items(int index);
    TOrderline& Add();

private:
    int FOr_ID = 0;
    TCurrency FOrdresum, FOrdresumInkMva, FMvaSats;
    bool FMvaBeregnes = false;
    // The lines in blocks that never move, each twice the size of the one before (the first
    // holds kFirstBlock): a message of a hundred lines is a few allocations, not a hundred, and
    // so is its freeing.
    static constexpr int kFirstBlock = 4;
    std::vector<std::unique_ptr<TOrderline[]>> FBlocks;
    int FCount = 0;
};

using TOrders = std::vector<std::unique_ptr<TOrder>>;

// A number of a file with its decimal mark: digits with an optional sign and that one mark;
// anything else (another mark, letters, blanks inside) counts as 0.
TCurrency FileNumber(QStringView text, QChar decimalMark);
// a + b, refused with the amount error beyond the range of TCurrency (a file's amounts are
// added up, and a hostile file can make them as large as it likes).
TCurrency CheckedAdd(TCurrency a, TCurrency b);
// A whole number of a file, within the integer range; raises a Norwegian error naming the
// text otherwise.
int FileInt(QStringView text);
// A number of a file that must be one (a quantity, a price, an amount): as FileNumber, but
// text that is no number, empty included, raises a Norwegian error naming what and the text.
TCurrency StrictFileNumber(QStringView text, QChar decimalMark, const QString& what);
// A value of a file quoted in a message: cut to a few dozen characters, so a hostile file
// cannot fill the user's screen or the log.
QString FileQuote(QStringView text);

} // namespace ostrel::receivables
