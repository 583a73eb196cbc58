// The alternative assortment of a packaging type is chosen among the leaves of the article
// category tree, each shown with the names of its parents, "." between the levels.
#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace ostrel::articles {

struct TKategoriRad {
    int Id = 0;
    QString Navn;
    QVariant HovedId; // the parent; null at the top
};
struct TKategoriBlad {
    int Id = 0;
    QString Sti; // "Top.Middle.Leaf"
};

// The leaves in path order. The tree is built from an id map, whatever the rows' order; a row
// whose parent is missing, or whose parents lead round in a circle, stands at the top.
QList<TKategoriBlad> KategoriBlader(const QList<TKategoriRad>& rows);

} // namespace ostrel::articles
