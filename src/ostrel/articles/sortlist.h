// The order of colour and size values as their attribute values give it, so that the stock
// matrix shows S, M, L rather than L, M, S. Entries keep the order they were added in and may
// repeat; the first entry of a category and key decides.
#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

struct TSortItem {
    QString Category;
    QString KeyValue;
    int SortValue = 0;
};

class TSortList {
public:
    const QList<TSortItem>& Items() const { return FItems; }

    void Add(const QString& category, const QString& key, int value);
    void Clear();
    // The sort value of the first entry with this category and key; -1 for none, and for a
    // null or empty key.
    int FindSortValue(const QString& category, const QVariant& key) const;

private:
    QList<TSortItem> FItems;
    // The first entry of each category and key, so that a matrix of the whole assortment does
    // not search the list for every comparison.
    QHash<QPair<QString, QString>, int> FFirst;
};
