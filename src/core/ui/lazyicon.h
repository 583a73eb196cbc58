// A style's standard icon that is loaded when it is first drawn, not when it is assigned:
// the first standard icon makes the style read the icon theme, which a window can do after
// it is on the screen. Each picture loads once for the process and is shared by every icon
// that shows it.
#pragma once

#include <QIcon>
#include <QStyle>
#include <functional>
#include <thread>

namespace ostrel::ui {

// An icon whose pictures load gives, called once when it is first drawn or measured.
QIcon DeferredIcon(std::function<QIcon()> load);

// With a theme name: the icon theme's icon of that name where the theme has one.
QIcon LazyStandardIcon(QStyle::StandardPixmap pixmap, const QString& themeName = QString());

// Makes every standard icon asked for so far with the application's present style, as their
// first paint would (a theme's icon looked up, the style's files noted); for the start to do
// while it waits for the database.
void LoadLazyStandardIcons();

// Qt reads the desktop's icon theme the first time an icon of it is asked for: its index of
// folders (some 650 for hicolor), some 30 million instructions. This reads it on a thread of
// its own for as long as the object lives, which the login does while it waits for the server.
// Qt's icon loader is not made for two threads at once: while the object lives, the thread
// that made it must ask for no icon and draw nothing.
class TIconThemeReadAhead {
public:
    TIconThemeReadAhead();
    ~TIconThemeReadAhead(); // waits for the thread
    TIconThemeReadAhead(const TIconThemeReadAhead&) = delete;
    TIconThemeReadAhead& operator=(const TIconThemeReadAhead&) = delete;

private:
    std::thread FThread;
};

} // namespace ostrel::ui
