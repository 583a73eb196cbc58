// The rules the writers of the accounting transfer share: the account totals of one invoice,
// the KID (ZOD) of an invoice that has none, the VAT codes' ids in the accounting system, the
// small text routines of the file formats, the dialog's visibility rules, its log lines and
// the names of the files per owner. Plain values in, plain values out.
#pragma once

#include "core/currency.h"
#include "core/dialogs.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace ostrel::accounting {

enum class TKontoType { ktSalg, ktMva, ktGrunnlag, ktProsjektPluss, ktProsjektMinus, ktVarekost };

struct TKontoTotalItem {
    QString Konto;    // at most 10 characters
    QString Avdeling; // at most 10 characters
    QString Prosjekt; // at most 10 characters
    TCurrency Belop;
    TKontoType KontoType = TKontoType::ktSalg;
    QString MvaKode; // at most 2 characters
};

// The postings of the invoice being written, one item per combination, in the order made.
class TKontoTotal {
public:
    void Clear() { FItems.clear(); }
    void AddAmount(const QString& avdeling, const QString& konto, const QString& mvaKode, TKontoType type, TCurrency belop);
    void AddAmount(const QString& avdeling, const QString& konto, const QString& prosjekt, const QString& mvaKode,
                   TKontoType type, TCurrency belop);
    const QList<TKontoTotalItem>& Items() const { return FItems; }

private:
    QList<TKontoTotalItem> FItems;
};

// The MOD10 (Luhn) check digit of the digits of text (other characters skipped).
QString Mod10CheckDigit(const QString& text);

// The KID of an invoice: empty without an OCR font; the stored one when there is one; else the
// values of the settings' columns (comma text, "name:..." counts as name) left-padded with "0"
// to length - 1, and the check digit. column gives a column's text, or nothing when the
// selection has no such column (which raises "Finner ikke feltet %s for bruk i ZOD beregning").
QString InvoiceZod(const QString& ocrFont, const QVariant& storedZod, const QString& ocrFelter, int lengdeInklSjekk,
                   const std::function<std::optional<QString>(const QString&)>& column);

struct TMvakodeRad {
    int MvaId = 0;
    TCurrency Sats;
    QVariant EksportId; // null when the code has none
    QString Kode;       // the register's own code (Mva_Kode), empty when it has none
};
// The id of the first code with that rate in the accounting system: its export id, else its
// register code, else its number; "NOT_FOUND" when no code has the rate.
QString VatExportIdByRate(const QList<TMvakodeRad>& koder, TCurrency rate);
// The export id of the code (the last such row wins), else the default, else the code.
QString VatExportId(const QList<TMvakodeRad>& koder, int mvaId, const QString& standard);

// A voucher's postings add up to nothing (to the øre) or the writer refuses the whole run:
// raises "Bilaget for faktura %1 går ikke i balanse ..." with Norwegian amounts.
void CheckVoucherBalances(const QString& fakturanummer, TCurrency receivable, TCurrency postings);
// The VAT code of a line's rate as the invoice view gives it; a rate that the VAT register has
// no code for refuses the run, naming the invoice.
QString LineVatCode(const QString& fakturanummer, const QVariant& kode, TCurrency rate);

// Text routines of the formats.
QString ReplaceCharWith(const QString& text, QChar ch, const QString& replacement);
QString DigitsOnly(const QString& text);
QString AmountText(TCurrency value); // "0.00" with "."
QString RemoveCommas(const QString& text);
QString RemoveQuotes(const QString& text);
QString ReplaceCharByDash(QChar ch, const QString& text);
QString FitText(int width, QChar pad, bool padRight, const QString& text);
// "( 5,7)" for 5, 7, 5; "(-1)" for none.
QString OrderIdList(const QList<int>& ids);

// The dialog's format indexes.
enum TFilformat { ffErgoSoft = 0, ffMicro80, ffMamut, ffVismaBusiness, ffVismaGlobal, ffDIRegnskap, ffUniMicro, ffXledger };

// What the dialog shows for a format.
struct TSynlighet {
    bool Kunder = true, Innbetalinger = false, DosTegnsettAktiv = true, VismaKlient = false;
    bool VismaBusiness = false, VismaGlobal = false, DISystemer = false, XLedger = false;
    bool PosterPrVaregruppe = false, Vareforbruk = false, Leverandorfaktura = false;
    bool EnPosteringPrBunt = false, Ftp = false;
};
TSynlighet SynlighetFor(int format);

// One line of the transfer log: "yyyymmdd hh:nn:ss <kind>: message".
QString LogLine(const QDateTime& when, std::optional<TMsgDlgType> kind, const QString& message);

// faktura.txt with owner 17 gives faktura17.txt; the customer file of that gives faktura17.kunder.txt.
QString OwnerFileName(const QString& baseName, int owner);
QString CustomerFileName(const QString& fileName);
// The file name of an unattended run: folder (a separator added) + "faktura" + ddmmyyyy + ".txt".
QString UnattendedFileName(const QString& folder, const QDate& date);

// The registry value KundeEksport to the customer choice (0 new, 1 all, 2 none; else new).
int KundeEksportValg(const QVariant& stored);

} // namespace ostrel::accounting
