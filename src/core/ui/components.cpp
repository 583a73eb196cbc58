#include "core/ui/components.h"
#include "core/ui/genericform.h"
#include "core/ui/genericframe.h"

#include <QMenu>
#include <QWidget>

namespace ostrel::ui {

namespace {
bool OwnsItsOwn(const QObject* o)
{
    // By meta-object, not by class name: this runs for every object of a window, many times
    // while it is made, shown and freed.
    if (qobject_cast<const TfraGeneric*>(o) || qobject_cast<const TfrmGenericForm*>(o))
        return true;
    // Popup menus are windows too, but their items belong to the owner of the menu.
    const auto* w = qobject_cast<const QWidget*>(o);
    return w && w->isWindow() && !qobject_cast<const QMenu*>(o);
}

void Collect(QObject* parent, QList<QObject*>& out)
{
    for (QObject* child : parent->children()) {
        out << child;
        if (!OwnsItsOwn(child))
            Collect(child, out);
    }
}
} // namespace

QList<QObject*> OwnedComponents(QObject* owner)
{
    QList<QObject*> out;
    if (owner)
        Collect(owner, out);
    return out;
}

QVariant DynamicProperty(const QObject* o, const char* name)
{
    if (!o)
        return {};
    const QByteArrayView wanted(name);
    const QList<QByteArray> names = o->dynamicPropertyNames();
    for (const QByteArray& n : names)
        if (n == wanted)
            return o->property(name);
    return {};
}

} // namespace ostrel::ui
