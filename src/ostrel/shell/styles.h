// The styles of the program in place of skins: a named look (widget style and colours)
// applied to every window at once. Names of the classic skins map to the nearest style
// ("Office2010Black" is "Black"); an unknown or empty name gives the default "Blue".
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

namespace ostrel::shell {

// The styles a user can choose, in menu order.
QStringList StyleNames();
// The style a (skin) name stands for.
QString ResolveStyleName(const QString& skinName);
// Applies the style to the whole application.
void ApplyStyle(const QString& skinName);
// The band colour of a colour scheme.
QColor RibbonColour(const QString& scheme);

} // namespace ostrel::shell
