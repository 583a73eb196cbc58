// The hand terminal's scanned lines without widgets: the "data.txt" reader, the working copy
// the list is kept in between sessions, the merge of lines of one article and the check for
// lines without an article number.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace ostrel::store {

// One row of the list: the number as scanned, the article it resolved to (empty when none),
// the article's name and supplier's number, and the quantity.
struct TTerminalLinje {
    QString Terminal_Va_Id;
    QString Va_Id;
    QString Va_Navn;
    double Antall = 0;
    QString Lev_Va_Id;
    bool operator==(const TTerminalLinje&) const = default;
};

// A line of "data.txt" as the terminal wrote it.
struct TScannetLinje {
    QString Nummer; // everything before the separator, untrimmed
    double Antall = 0;
    bool operator==(const TScannetLinje&) const = default;
};

struct TDataFil {
    QList<TScannetLinje> Linjer; // the lines read, up to a quantity that could not be read
    int AntallLinjer = 0;        // lines of the text, those without a separator included
    // Set when a quantity could not be read: the reading ended there.
    std::optional<QString> Feil;
};

// A quantity as the terminal writes it: blanks around it allowed, "." or "," as the decimal
// mark, an optional sign and exponent; nothing else.
std::optional<double> LesTerminalAntall(const QString& text);

// The text of a scanned-lines file: lines end in CR LF, LF or CR; the number is what stands
// before the first separator (kept exactly), the quantity what follows it; a line without the
// separator is passed over; a quantity that cannot be read ends the reading with a fault,
// the lines before it kept.
TDataFil LesDataFil(const QString& text, QChar separator = QLatin1Char(','));
// The same from the file's bytes: a byte-order mark names UTF-8 or UTF-16, else UTF-8 when the
// bytes are, else Windows-1252.
TDataFil LesDataFil(const QByteArray& bytes, QChar separator = QLatin1Char(','));

// The working copy: a line of the field names, then one line per row, values separated by TAB,
// a TAB, line break or backslash inside a value written as \t, \n, \r or \\, the quantity with
// "." as decimal mark. Read back by field name; lines that cannot be read are passed over.
QByteArray SkrivArbeidskopi(const QList<TTerminalLinje>& linjer);
QList<TTerminalLinje> LesArbeidskopi(const QByteArray& bytes);

// "Samle like varenr": one row per article number (the exact value; rows without one merge
// into one), in the order each first appears, with the quantities summed and the scanned
// number of the first of them. Names and supplier's numbers are left for the caller
// to resolve again.
QList<TTerminalLinje> SamleLikeVarenr(const QList<TTerminalLinje>& linjer);

// The first row (0-based) whose article number is blank; nullopt when every row has one.
std::optional<int> ForsteLinjeUtenVarenr(const QList<TTerminalLinje>& linjer);

// The list as the receipt's database function takes it: article numbers and quantities, in
// list order, as array literals for one parameter each; rows without article number are left
// out.
struct TTerminalListe {
    QString Va;     // text[]
    QString Antall; // numeric[], "." as decimal mark
};
TTerminalListe TerminalListe(const QList<TTerminalLinje>& linjer);
// The list cut into batches of at most `size` rows in list order, as the orders are made from
// it: 300 rows give 128, 128 and 44; an empty list gives none.
QList<QList<TTerminalLinje>> TerminalPartier(const QList<TTerminalLinje>& linjer, int size = 128);
// The text of a booking's status in the receipt's result.
QString BookingStatusTekst(const QString& status);

} // namespace ostrel::store
