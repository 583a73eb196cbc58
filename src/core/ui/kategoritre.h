// Category trees (web-shop categories, article groups) from rows of id and parent id. A row's
// place does not depend on the order the rows come in: a category hangs under its parent
// wherever the parent stands in the rows; one whose parent is missing, or whose parents lead
// back to itself, stands at the top level. Siblings keep the order of the rows.
#pragma once

#include <QHash>
#include <QList>
#include <QVariant>

class QTreeWidget;
class QTreeWidgetItem;

namespace ostrel::ui {

struct TKategoriRad {
    int Id = 0;
    QVariant Forelder; // null: a top-level category
    QString Tekst;
};

// The parent each row gets in the tree: its own when that leads to the top, else -1.
QHash<int, int> ForeldreITre(const QList<TKategoriRad>& rader);

// Fills tree with one item per row (the id in the item's data of column 0, role Qt::UserRole);
// returns the items by id.
QHash<int, QTreeWidgetItem*> ByggKategoriTre(QTreeWidget* tree, const QList<TKategoriRad>& rader);

} // namespace ostrel::ui
