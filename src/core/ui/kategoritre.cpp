/*
 * Turns category rows into a tree: ForeldreITre settles which parent each row gets, and
 * ByggKategoriTre creates the items and hangs them accordingly.
 */
#include "kategoritre.h"

#include <QSet>
#include <QTreeWidget>

namespace ostrel::ui {

QHash<int, int> ForeldreITre(const QList<TKategoriRad>& rader)
{
    QHash<int, int> parent;
    // From here on -1 stands for no parent, so it cannot serve as a real id.
    for (const TKategoriRad& r : rader)
        parent.insert(r.Id, r.Forelder.isNull() || !r.Forelder.isValid() ? -1 : r.Forelder.toInt());
    QHash<int, int> result;
    for (const TKategoriRad& r : rader) {
        int p = parent.value(r.Id);
        if (p != -1 && !parent.contains(p))
            p = -1; // the parent is not among the rows
        // Follow the parents up: reaching the row itself (or a loop above it) means no way to the top.
        QSet<int> seen{r.Id};
        // With 1 under 2, 2 under 1 and 3 under 1, the walk from 3 goes 1, 2, 1 and stops at the
        // repeat, so all three become top-level.
        for (int at = p; at != -1; at = parent.contains(at) ? parent.value(at) : -1) {
            if (seen.contains(at)) {
                p = -1;
                break;
            }
            seen.insert(at);
        }
        result.insert(r.Id, p);
    }
    return result;
}

QHash<int, QTreeWidgetItem*> ByggKategoriTre(QTreeWidget* tree, const QList<TKategoriRad>& rader)
{
    tree->clear();
    const QHash<int, int> parent = ForeldreITre(rader);
    QHash<int, QTreeWidgetItem*> items;
    // All items exist before one is placed, since a parent may come after its child in the rows.
    for (const TKategoriRad& r : rader) {
        auto* item = new QTreeWidgetItem(QStringList{r.Tekst});
        item->setData(0, Qt::UserRole, r.Id);
        items.insert(r.Id, item);
    }
    for (const TKategoriRad& r : rader) {
        const int p = parent.value(r.Id);
        if (p == -1)
            tree->addTopLevelItem(items.value(r.Id));
        else
            items.value(p)->addChild(items.value(r.Id));
    }
    return items;
}

} // namespace ostrel::ui
