// The import file of a price offer's lines: tab-separated text, one article a line, in four
// layouts. Plain bytes in, checked rows out; a fault names its line and nothing is imported.
#pragma once

#include "core/currency.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace ostrel::offers {

enum class TImportFormat {
    PrisKostprisMengde = 0, // Varenr, pris, kostpris, anbef.mengde
    Rabatt = 1,             // Varenr, rabatt %
    Pris = 2,               // Varenr, pris
    Gruppe = 3,             // Varenr, one price per offer of the group
};

struct TImportRow {
    int Line = 0;           // the line of the file, from 1
    QString VaId;           // as written
    QList<TCurrency> Values; // in the order of the format's fields
};

// The largest import file that is read: a price offer's lines take some hundred kilobytes.
constexpr qint64 kMaxImportFileSize = 16 * 1024 * 1024;
// The text of the import file (core's DecodeTextFileBytes); Exception when it cannot be opened
// or is larger than kMaxImportFileSize, which is refused before it is read.
QString ReadImportFile(const QString& fileName);

// The rows of the text. Lines with an empty first field are skipped. Numbers take a decimal
// comma or point; in every format but the first, blanks inside a number are thousand
// separators. A line with too few fields or a field that is no number raises "Linje n: ...".
// groupOffers is the number of offers of the group (the fields of format 4).
QList<TImportRow> ParseImportFile(const QString& text, TImportFormat format, int groupOffers);

} // namespace ostrel::offers
