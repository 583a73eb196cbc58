// A named command of the order window in one of its menus: the action belongs to the window,
// where role rights and shortcuts find it by its component name.
#pragma once

#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace ostrel::orders {

QAction* AddCommand(QWidget* window, QMenu* menu, const char* name, const QString& caption);

} // namespace ostrel::orders
