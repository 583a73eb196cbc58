// Services the window and frame bases give the grids they own: per-user layouts of the
// marked views (tag 1) below "Windows/<class name>/<grid name>/<view name>", and the
// standard commands of the grids' popup menus.
#pragma once

#include <QList>
#include <QString>
#include <functional>

class QAction;
class QObject;
class TGrid;

namespace ostrel::ui {

void RestoreGridViews(QObject* owner, const QString& className);
void StoreGridViews(QObject* owner, const QString& className);

// Adds a command to the popup menu of every grid view owned by owner: the view's menu, else
// its grid's, else a new menu "<view name>_Popup" given to the view. A menu that already has
// an item named "<view name><nameSuffix>" or captioned caption gets nothing. The handler
// receives the grid the menu was popped up on. Returns the items added.
QList<QAction*> AddGridPopupItem(QObject* owner, const QString& caption, const QString& nameSuffix,
                                 const std::function<void(TGrid*)>& handler);

// "Lagre..." (the result export dialog on the grid) and "Beste tilpassing av kolonnebredde".
void AddStandardGridCommands(QObject* owner);

// Makes every field of the datasets below component read-only, or writable again (computed
// columns stay read-only); fields that a later opening brings follow the switch.
void SetDataFieldsReadOnly(QObject* component, bool readOnly);

} // namespace ostrel::ui
