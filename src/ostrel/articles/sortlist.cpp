/*
 * Keeps the entries in a list and their deciding values in a hash beside it; Add and Clear change
 * both, so a lookup never answers from removed entries.
 */
#include "sortlist.h"

void TSortList::Add(const QString& category, const QString& key, int value)
{
    FItems.append({category, key, value});
    const QPair<QString, QString> k{category, key};
    if (!FFirst.contains(k)) // a later duplicate does not win
        FFirst.insert(k, value);
}

void TSortList::Clear()
{
    FItems.clear();
    FFirst.clear();
}

int TSortList::FindSortValue(const QString& category, const QVariant& key) const
{
    if (key.isNull() || key.toString().isEmpty())
        return -1;
    return FFirst.value({category, key.toString()}, -1);
}
