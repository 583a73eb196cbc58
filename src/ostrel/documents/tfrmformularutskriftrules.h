// The rules of the workstation print settings as plain values: the two stored bytes of a
// setting (bin position, copies), the copies a user may give, and the bin names a printer's
// paper sources go by.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <utility>

namespace ostrel::documents {

struct TInnstillinger {
    int Skuff = 0;        // position of the chosen bin in the bin list
    int AntallKopier = 0; // copies
};
// The first two bytes of the stored blob; an empty blob gives position 0 and no copies.
TInnstillinger ReadInnstillinger(const QByteArray& blob);
QByteArray WriteInnstillinger(const TInnstillinger& settings);

inline constexpr int kMinCopies = 0;
inline constexpr int kMaxCopies = 254;
// The copies of a typed text: nothing when it is no number in 0..254 (the window sets 1).
bool CopiesValid(const QString& text, int& copies);

// The bin list before a printer has told its own: "<Ikke angitt>", "A" to "D", number 0 each.
QList<std::pair<QString, int>> DefaultBins();
inline const QString kNoBin = QStringLiteral("<Ikke angitt>");

} // namespace ostrel::documents
