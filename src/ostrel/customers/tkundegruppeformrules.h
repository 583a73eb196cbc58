// Rules of "Kundegruppefunksjoner": the group list's texts, the target group edit that keeps
// digits only, and the checks before a mass update.
#pragma once

#include <QString>

namespace ostrel::customers {

// What remains of text typed or pasted into the target group: its digits 0 to 9, in order.
QString GroupDigitsOnly(const QString& text);

// The width the ids of the group list are right-aligned in: enough for the highest id.
int GroupIdWidth(int highestId);

// One entry of the group list: the id right-aligned in width, two blanks and the first 50
// characters of the name.
QString GroupListText(int id, const QString& name, int width);

// The error before a mass update, empty when it may be asked: a target must be typed and a
// source chosen.
QString GroupChangeFault(const QString& target, bool sourceChosen);

} // namespace ostrel::customers
