// Text files for outside systems and the user's own files, written at once.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ostrel {

// Batch files are "ANSI" text for the outside systems: Windows-1252, lines ending CR LF; a
// list read from a file with a UTF-8 byte-order mark is written back the same way.
QByteArray BatchFileBytes(const QStringList& lines, bool utf8Bom = false);
// The lines of a batch file read back: UTF-8 after its byte-order mark, else Windows-1252.
QStringList BatchFileLines(const QByteArray& bytes, bool* utf8Bom = nullptr);
// Writes the bytes under a temporary name and renames it over the file: a failure leaves the
// old file or none, never half a file. Raises with a Norwegian message.
void SaveFileAtOnce(const QString& fileName, const QByteArray& bytes);

} // namespace ostrel
