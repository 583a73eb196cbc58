// The rules of picking an order by scanner, as plain values: what a scanned code stands for,
// what the quantity box shows, when a total is a wrong quantity, the colour and status of a
// line and the texts the frame shows. The frame (tfraordreplukkscanner.h) only asks them.
#pragma once

#include "core/currency.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace ostrel::orders {

// The miscellaneous line an AutoStore pick list is confirmed on: article and name prefix.
inline constexpr const char* kAutostoreVaId = "4241100199";
inline constexpr const char* kAutostoreNavn = "AUTOSTORE ";

// A code of 20 or more characters (after a long code was resolved) is an internet order's
// package number.
bool ErPakkenummer(const QString& code);
// The 13 characters from position 8 of a code longer than 23 characters; nothing for a
// shorter code. The article is looked up as that text and as it is without each further
// leading zero.
std::optional<QString> LangKode(const QString& code);

// A code of 14 to 19 characters carrying "37" at characters 17 and 18: the article number in
// it and the count after it (negated when picking returns or negative amounts).
struct TKodeMedAntall {
    QString Kode;
    QString Antall;
};
std::optional<TKodeMedAntall> KodeMedAntall(const QString& code, bool pakkeAntall, bool negativ);
// A 13-character code beginning "10" in a pack-quantity installation is its 9 characters from
// position 3; any other code stays as it is.
QString PakkeKode(const QString& code, bool pakkeAntall);

// What the quantity box starts at and is reset to: "-1" when returning or negative, else "1".
QString StartAntall(bool negativ);

// The total a scan with "Auto levert" stores, and whether it is a wrong quantity.
TCurrency NyTotal(TCurrency antall, TCurrency naavaerende, TCurrency bestilt, bool levertLikBestilt);
bool FeilKvantum(TCurrency total, TCurrency bestilt, bool negativtAntall);

// Double-clicking a line: what the quantity box shows.
TCurrency DobbeltklikkAntall(TCurrency bestilt, TCurrency naavaerende, bool levertLikBestilt, bool autoLevert,
                             bool negativ);

// A quantity typed into the quantity box that is too long for a quantity is a barcode.
bool ErStrekkodeIAntall(const QString& text);
// A quantity typed in the grid above this is taken for a scanned barcode.
inline constexpr int kMaksGridAntall = 500000;

enum class TPlukkFarge { Splitt, Ekstralevert, LevertLikBestilt, ForLite, ForMye };
struct TPlukkLinje {
    TCurrency Bestilt, Antall, Rest; // Antall: the quantity field (delivered or picked)
    int Status = 0;                  // OL_Status; 1 extra delivered
    std::optional<TCurrency> MengdePrKartong, AntPrEnhet;
};
TPlukkFarge LinjeFarge(const TPlukkLinje& l);
// The background of the colour keys and of the lines of that colour (BGR numbers as stored).
int FargeKode(TPlukkFarge f);

// A colour key's click counts the lines under it: a line of that rest and OL_Status counts
// under the key of equal, too little or too much delivered by its rest, under the extra key
// when extra delivered; the split key counts none.
bool TellesUnder(TPlukkFarge key, TCurrency rest, int status);

// "Vis kun linjer med bestilt <> levert": of the rests the grid shows, those of lines left to
// pick (all but those that read as 0); with none left, a value no line has, so none shows.
QStringList VisteRester(const QStringList& rester);

// Whether the delivered quantity may be typed in the grid: never in replenishment, not on an
// AutoStore pick that is not picked in full, else when the quantity box may be typed in.
bool KanRedigereLevert(bool paafyll, bool autoPlukk, TCurrency tilAutoPlukk, TCurrency plukket, bool boksLaast);

// The columns of the picking grid: component name (after "viewMain"), field, caption, shown,
// editable, summed in the footer.
struct TPlukkKolonne {
    const char* Name;
    const char* Field;
    const char* Caption;
    bool Visible = true;
    bool Editing = false;
    bool Sum = false;
};
const QList<TPlukkKolonne>& PlukkKolonner();

// The group text of a pick status 0 to 3 ("Ekstra levert", "Eksakt plukket", ...); others read "Ukjent".
QString PlukkStatusTekst(int status, bool paafyll);

// lblMessage after a commit: empty unless the stored quantity is not 0 and differs from value.
QString KvantumEndretTekst(const QString& vaId, TCurrency lagret, TCurrency verdi, bool paafyll);
// The error-log line of an accepted wrong quantity.
QString FeilplukkTekst(int orId, TCurrency bestilt, TCurrency total);

} // namespace ostrel::orders
