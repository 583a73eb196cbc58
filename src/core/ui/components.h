// The components a window or frame owns, as role rights, layouts and popup commands see
// them: its descendants in the object tree, without the insides of embedded frames and
// forms and of separate windows parented to it (each of those owns its own components).
#pragma once

#include <QList>
#include <QObject>
#include <QVariant>

namespace ostrel::ui {

QList<QObject*> OwnedComponents(QObject* owner);

// The value of a property the programs give objects by name, in their forms or at run time (a
// dynamic property, never one of a class's own); invalid when o has none of that name. Read
// among o's dynamic properties first: QObject::property compares the name with every
// property of o's classes before it looks there, and the bindings ask every widget of a
// window for names most of them do not have.
QVariant DynamicProperty(const QObject* o, const char* name);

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
