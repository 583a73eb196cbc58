// A style's standard icon that is loaded when it is first drawn, not when it is assigned:
// the first standard icon makes the style read the icon theme, which a window can do after
// it is on the screen. Each icon loads once and is kept.
#pragma once

#include <QIcon>
#include <QStyle>

namespace ostrel::ui {

// With a theme name: the icon theme's icon of that name where the theme has one.
QIcon LazyStandardIcon(QStyle::StandardPixmap pixmap, const QString& themeName = QString());

} // namespace ostrel::ui
