/*
 * Creates an action owned by the window and adds it to window and menu, so a shortcut works with
 * the menu closed.
 */
#include "ordercommand.h"

#include <QAction>
#include <QMenu>
#include <QWidget>

namespace ostrel::orders {

QAction* AddCommand(QWidget* window, QMenu* menu, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, window);
    a->setObjectName(QString::fromLatin1(name));
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    window->addAction(a);
    menu->addAction(a);
    return a;
}

} // namespace ostrel::orders
