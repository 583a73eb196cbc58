// Small helpers of the area's windows laid out in code: a widget named for its role rights, a
// combo over a look-up of the catalogue, and a combo's key as a value (no key: null).
#pragma once

#include "core/ui/lookupcombo.h"

#include <QComboBox>
#include <QString>
#include <QVariant>

namespace ostrel::newproducts {

template <typename T>
T* Named(T* widget, const char* name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

inline QComboBox* LookupCombo(QWidget* parent, const char* name, const char* lookup)
{
    auto* combo = Named(new QComboBox(parent), name);
    ostrel::ui::BindLookup(combo, QString::fromLatin1(lookup));
    return combo;
}

inline QVariant ComboValue(const QComboBox* combo)
{
    const QVariant v = combo->currentData();
    return v.isValid() && !v.toString().isEmpty() ? v : QVariant();
}

// Shows the key's item, else the empty item when the list has one.
inline void SetComboValue(QComboBox* combo, const QVariant& value)
{
    const int i = value.isNull() ? -1 : combo->findData(value);
    combo->setCurrentIndex(i >= 0 ? i : (combo->count() > 0 && combo->itemData(0).toString().isEmpty() ? 0 : -1));
}

} // namespace ostrel::newproducts
