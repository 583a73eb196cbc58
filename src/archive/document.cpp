/*
 * Holds tag names trimmed and without blanks.
 */
#include "archive/document.h"

#include <algorithm>

namespace ostrel::archive {

void TDocTags::Add(const QString& name)
{
    const QString n = name.trimmed();
    if (n.isEmpty() || FNames.contains(n, Qt::CaseInsensitive))
        return;
    // The binary search needs the list already sorted by this same comparison, so every insertion
    // has to go through Add.
    const auto at = std::lower_bound(FNames.begin(), FNames.end(), n, [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    FNames.insert(at, n);
}

void TDocTags::Assign(const QStringList& names)
{
    FNames.clear();
    for (const QString& n : names)
        Add(n);
}

} // namespace ostrel::archive
