// The components a window or frame owns, as role rights, layouts and popup commands see
// them: its descendants in the object tree, without the insides of embedded frames and
// forms and of separate windows parented to it (each of those owns its own components).
#pragma once

#include <QList>
#include <QObject>

namespace ostrel::ui {

QList<QObject*> OwnedComponents(QObject* owner);

template <typename T>
QList<T*> OwnedComponentsOf(QObject* owner)
{
    QList<T*> out;
    for (QObject* o : OwnedComponents(owner))
        if (auto* t = qobject_cast<T*>(o))
            out << t;
    return out;
}

} // namespace ostrel::ui
