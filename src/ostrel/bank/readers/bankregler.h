// The rules every settlement reader shares: the recognition tests of the fourteen layouts in
// their fixed order, the two field splitters, amounts and dates read and written by fixed
// Norwegian rules (decimal comma, dd.mm.yyyy) whatever the machine's locale, and the repair of
// Norwegian letters of UTF-8 text that was read as Windows-1252.
#pragma once

#include "core/currency.h"
#include "core/exception.h"
#include "ostrel/bank/readers/bankfil.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::bank {

// A value of a record that cannot be read (a number, an amount or a date that is none). The
// message is Norwegian and names the value; the reader adds the file and the line.
class EBankKonvertering : public Exception {
public:
    using Exception::Exception;
};

// A line read field by field as TBankRegler::GetNextField and GetNextQuotedField read it,
// keeping its place instead of cutting the rest of the line off for every field.
class TFeltLinje {
public:
    explicit TFeltLinje(QString linje) : FLinje(std::move(linje)) {}
    bool isEmpty() const { return FPos >= FLinje.size(); }
    QString GetNextField(QChar skilletegn);
    QString GetNextQuotedField();
    // GetNextField without a copy: a view into the line, valid while the line lives.
    QStringView GetNextFieldView(QChar skilletegn);
    // What is left of the line.
    QString Rest() const { return FLinje.mid(FPos); }

private:
    QString FLinje;
    qsizetype FPos = 0;
};

class TBankRegler {
public:
    // The recognition tests, numbered by their place in the order (1 to 14).
    static bool ErLayout(int nummer, const QStringList& linjer);
    // The first test that holds, else Ukjent.
    static TBankFilFormat Gjenkjenn(const QStringList& linjer);

    // The next field up to the separator, a CR or an LF; the separator is consumed when at
    // least one character follows it; a remainder beginning with CR or LF becomes empty. The
    // field goes through StripQuotes.
    static QString GetNextField(QString& linje, QChar skilletegn);
    // The next field of a list of quoted fields ("a","b"); an unquoted field runs to the end
    // of the line. Quotes inside a field are not supported.
    static QString GetNextQuotedField(QString& linje);
    // The text without a double quote at each end (when it is at least 2 long and has both).
    static QString StripQuotes(const QString& tekst);

    // An amount: empty or blank is 0; the first "." counts as the decimal comma; else a sign,
    // digits and at most one decimal comma. Anything else throws EBankKonvertering.
    static TCurrency TextToAmount(QStringView tekst);
    // An amount written with a point or a comma as decimal separator; empty or blank is 0
    // when tomErNull, else refused like any text that is no amount.
    static TCurrency PunktBelop(const QString& tekst, bool tomErNull);
    // Two decimals, a point, a leading "-" for negative values ("1234.50").
    static QString AmountText(TCurrency belop);
    // The amount rounded the way AmountText writes it.
    static TCurrency ToDesimaler(TCurrency belop) { return belop.Rounded(2); }
    // The date-time in the Qt format given ("yyyyMMdd hh:mm:ss").
    static QString DateTimeText(const QString& format, const QDateTime& tid);

    // A date and time of a file as written there: a wall-clock time that no time zone moves
    // (held as UTC, stored as a timestamp without time zone).
    static QDateTime Tid(QDate dato, QTime tid = QTime(0, 0)) { return QDateTime(dato, tid, Qt::UTC); }
    // Of dd.mm.yyyy (any separators) characters 7-10, 4-5 and 1-2: "yyyymmdd".
    static QString PosisjonsDato(const QString& tekst);
    // Every character that is not a digit dropped.
    static QString SifferDato(const QString& tekst);
    // The Norwegian short date dd.mm.yyyy (day and month of one or two digits), optionally
    // followed by a blank and a time hh:mm or hh:mm:ss; anything else throws EBankKonvertering.
    static QDateTime RegionalDato(QStringView tekst);
    // The date a reader's date text denotes as stored: "yyyymmdd" or "yymmdd", optionally with
    // " hh:mm:ss", or an ISO yyyy-mm-dd (with " hh:mm:ss" or "Thh:mm:ssZ") or a dd.mm.yyyy
    // date; an empty text is 1 January 1900.
    // Anything else throws EBankKonvertering.
    static QDateTime LagretDato(const QString& tekst);
    // The date stored for a record that has none (the zero date, 30 December 1899).
    static QDateTime NullDato();
    // A whole number (blanks around allowed); anything else throws EBankKonvertering.
    static qint64 TekstTilHeltall(QStringView tekst);

    // The two-character forms of æ, ø, å, Æ, Ø, Å that UTF-8 gives when read as Windows-1252.
    static QString RepairLetters(const QString& tekst);
    // Maps the single characters that one layout's files carry for æ, ø, å, Æ, Ø, Å; every
    // other character above code 127 is given to rapport and kept.
    static QString CheckLetters(const QString& tekst, const std::function<void(QChar)>& rapport);
    // The message of such a character: "Ukjent tegn i linje ..." (the line cut after 500
    // characters, as a damaged file's line may be very long).
    static QString UkjentTegnTekst(const QString& linje, QChar tegn);

    // Mva_Sats of a VAT code; 0 when the code is not there.
    static TCurrency GetVatRate(const IBankOppslag& oppslag, int kode);
    // The payment intermediary (Bfi_Bfm_ID) of a brand: MasterCard, Visa and web shop 1,
    // Diners 2, Amex 3, the two gift cards 4, every other brand -1.
    static int Betalingsformidler(TBrand brand);
};

} // namespace ostrel::bank
