// The article groups the offer dialogs pick from: every group under a parent of its own, as
// "id name", each a tick box carrying the group's id. Ctrl+A ticks them all.
#pragma once

#include <QList>

class QListWidget;
class QWidget;

namespace ostrel::offers {

// The list named name, filled.
QListWidget* VaregruppeListe(QWidget* parent, const char* name);
// The ids of the ticked groups, in the list's order.
QList<int> TickedGroups(const QListWidget* list);
// Ticks every group, or none.
void TickAllGroups(QListWidget* list, bool ticked);

} // namespace ostrel::offers
