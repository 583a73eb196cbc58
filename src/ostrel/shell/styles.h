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
// Gives the application the kit's widget style, if it has another; the colours stay. The
// start does it before its first window, so that what is made before the user's style is
// known (the login, the main window's icons) is made in the style it is drawn in.
void InstallKitStyle();
// Applies the style to the whole application.
void ApplyStyle(const QString& skinName);
// The band colour of a colour scheme.
QColor RibbonColour(const QString& scheme);

} // namespace ostrel::shell
