// The rules of a department's frame as plain values: the till configuration file, what a save
// does with a missing accounting unit, and the bit sets of the department row.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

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

} // namespace ostrel::customers
