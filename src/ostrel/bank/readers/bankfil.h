// Reading one settlement file: its layout recognised by its first lines, then its records read
// into staging rows. A file is taken whole or not at all: the first record that cannot be read
// (a number, an amount or a date that is none, a record the layout refuses) fails the file
// with a Norwegian text naming the file and the line, and no row of it is given.
#pragma once

#include "ostrel/bank/readers/bankoppgjorlinje.h"
#include "ostrel/bank/readers/bankoppslag.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace ostrel::bank {

// The fourteen layouts in the order they are tried (0: none recognised).
enum class TBankFilFormat : int {
    Ukjent = 0,
    Nets = 1,
    Teller = 2,
    Rekordkode = 3,
    Nettbutikk = 4,
    Klarna = 5,
    Universalgavekort = 6,
    Diners = 7,
    Fakturaservice = 8,
    NetsGavekort = 9,
    Vipps = 10,
    Elavon = 11,
    CollectorBank = 12,
    NetsEasy1 = 13,
    NetsEasy2 = 14,
};

// A message a reader gives while the file is still read (an unknown letter, a file without
// transactions): the window shows it or writes it to the run log; it does not fail the file.
struct TBankFilMelding {
    enum TType { mtInfo, mtAdvarsel, mtFeil };
    TType Type = mtInfo;
    int Linje = 0; // 0: the file as a whole
    QString Tekst;
    bool operator==(const TBankFilMelding&) const = default;
};

// Why a file was refused: its name, the line (from 1; 0 when the file as a whole) and the
// reason in Norwegian; Tekst() joins them for a box or the run log.
struct TBankFilFeil {
    QString Fil;
    int Linje = 0;
    QString Grunn;
    QString Tekst() const;
};

struct TBankFilResultat {
    TBankFilFormat Format = TBankFilFormat::Ukjent;
    std::vector<TBankoppgjorLinje> Rader; // empty when the file failed
    QList<TBankFilMelding> Meldinger;
    std::optional<TBankFilFeil> Feil;
    bool Ok() const { return !Feil; }
};

// The largest settlement file read (a year of card settlements is a few MB); a larger one is
// refused before it is decoded, as its text and lines take some four times its size.
inline constexpr qsizetype MaksBankFilStorrelse = 100 * 1024 * 1024;

// The lines of a file's bytes: the encoding its byte-order mark names, else Windows-1252.
// Line ends are CR LF, LF or CR; a last line end gives no empty line after it.
QStringList BankFilLinjer(const QByteArray& innhold);

// The layout of the lines (the first test that holds decides).
TBankFilFormat GjenkjennBankFil(const QStringList& linjer);

// Recognises and reads a file (its name only names it in a failure). An unrecognised or empty
// file gives Format Ukjent, no rows and no failure.
TBankFilResultat LesBankFil(const QString& filnavn, const QByteArray& innhold, const IBankOppslag& oppslag);

} // namespace ostrel::bank
