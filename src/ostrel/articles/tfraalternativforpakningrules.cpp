/*
 * Turns flat category rows into a sorted list of leaves, each with its path of names. One pass
 * settles which parent a row may hang under, and the later passes follow only those checked links,
 * so the climb from a leaf to the top always ends.
 */
#include "tfraalternativforpakningrules.h"

#include <QHash>
#include <QSet>
#include <algorithm>

namespace ostrel::articles {

QList<TKategoriBlad> KategoriBlader(const QList<TKategoriRad>& rows)
{
    // The map points into rows, so the list must stay unchanged while it is in use. When two rows
    // share an Id, the later one is found.
    QHash<int, const TKategoriRad*> byId;
    for (const TKategoriRad& r : rows)
        byId.insert(r.Id, &r);
    // The parent a row hangs under: none when missing or when following parents comes back.
    const auto parentOf = [&byId](const TKategoriRad& r) -> const TKategoriRad* {
        if (r.HovedId.isNull() || !byId.contains(r.HovedId.toInt()))
            return nullptr;
        QSet<int> seen{r.Id};
        for (const TKategoriRad* p = byId.value(r.HovedId.toInt()); p;) {
            // With row 1 under 2 and row 2 under 1, the climb from 1 meets 1 again: both lose
            // their parent and come out as leaves. A row hanging under either of them does too.
            if (seen.contains(p->Id))
                return nullptr;
            seen.insert(p->Id);
            p = p->HovedId.isNull() ? nullptr : byId.value(p->HovedId.toInt());
        }
        return byId.value(r.HovedId.toInt());
    };
    QSet<int> parents;
    QHash<int, const TKategoriRad*> parentById;
    for (const TKategoriRad& r : rows)
        if (const TKategoriRad* p = parentOf(r)) {
            parents.insert(p->Id);
            parentById.insert(r.Id, p);
        }
    QList<TKategoriBlad> leaves;
    for (const TKategoriRad& r : rows) {
        if (parents.contains(r.Id))
            continue;
        QStringList path{r.Navn};
        for (const TKategoriRad* p = parentById.value(r.Id); p; p = parentById.value(p->Id))
            path.prepend(p->Navn);
        leaves.append({r.Id, path.join(QLatin1Char('.'))});
    }
    std::sort(leaves.begin(), leaves.end(), [](const TKategoriBlad& a, const TKategoriBlad& b) {
        const int c = QString::localeAwareCompare(a.Sti, b.Sti);
        return c != 0 ? c < 0 : a.Id < b.Id;
    });
    return leaves;
}

} // namespace ostrel::articles
