// The main window's 16-pixel image list: the symbols that windows show by number, such as a
// search panel's tab symbol or the mark of the quick button last used. The pictures are the
// style's standard icons, each loaded when first drawn.
#pragma once

#include <QIcon>

namespace ostrel::ui {

// The symbol of an image index; a null icon for -1 and for an index that has no picture.
QIcon MainImage16(int imageIndex);

} // namespace ostrel::ui
