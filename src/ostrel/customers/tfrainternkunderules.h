// The rules of a department's frame as plain values: the till configuration file, what a save
// does with a missing accounting unit, the bit sets of the department row, which lists each
// page reads, what the accounting-system page shows, and the fixed choices of its columns.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <utility>

namespace ostrel::customers {

// The till configuration file: the lines of the till setup file as they are (none when there
// is no setup file), then the four receipt header lines, each after its code ("0060000" to
// "0060003") in the Norwegian 7-bit letters; Windows-1252 text, lines ending in CR LF.
QByteArray KasseKonfigurasjon(const QByteArray& setupFile, const QStringList& kassebong);

// Writes bytes into path, replacing a file there, trying up to attempts times; raises with the
// system's file error after the last.
void WriteFileRetrying(const QString& path, const QByteArray& bytes, int attempts = 5);
// Reads the whole file, trying up to attempts times; raises with the file error after the last.
QByteArray ReadFileRetrying(const QString& path, int attempts = 5);

// A department saved without an accounting unit: with exactly one unit it takes that one
// silently, with more the user is warned (and the save goes on), with none nothing happens.
enum class TRegnskapsenhetValg { Behold, TildelEneste, Advar };
TRegnskapsenhetValg RegnskapsenhetVedLagring(bool hasUnit, int unitCount);

// A bit of a bit set turned on or off.
int WithBit(int bits, int bit, bool on);

// The lists of the department (dataset names) a page reads when it is shown; none for a page
// that shows the department row alone.
QStringList ListerPaaSide(const QString& page);

// The accounting-system page: system 5 is posted to a client with its interface (client and
// BAPI shown), the others to an export folder; nothing of it shows before a system is chosen.
struct TRegnskapssystemVisning {
    bool Valgt = false;
    bool Klient = false;
    QString Etikett; // the caption of the client or folder row
};
TRegnskapssystemVisning RegnskapssystemVisning(const QVariant& system);

// A fixed choice of a column or combo: the value stored, the text shown.
using TValg = QList<std::pair<QVariant, QString>>;
// The text of a stored value among choices; fallback where none matches (a null matches none).
QString ValgTekst(const TValg& valg, const QVariant& value, const QString& fallback = {});

// The fixed choices of the department's columns by column name: status periods (Iks_Status),
// tills (Ikk_Aktiv, Ikk_AutentiseringType, Ikk_Provider, Ikk_SynkVersjon), where credit orders
// are invoiced (Ik_Fakturaregel) and the distribution mode (Ik_Distribusjonsmodus).
const TValg& FasteValg(const QString& column);

} // namespace ostrel::customers
