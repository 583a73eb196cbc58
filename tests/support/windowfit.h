// Whether a window fits the screen the windows were drawn for, 1600 x 1000, where it shares the
// main window with the docked search catalogue, the band, the work area's and the container's
// tabs and the status bar: its record page must then need no scrolling.
#pragma once

#include <QSize>
#include <gtest/gtest.h>

class QGroupBox;
class QLineEdit;
class QWidget;

namespace ostrel::test {

// What the main window keeps of 1600 x 1000 for a window: the catalogue (about 510) beside the
// work area, the band, the tabs and the status bar (about 190) around it.
inline constexpr QSize kRoomBesideTheCatalogue(1600 - 540, 1000 - 210);

// What a window of its own (a dialog, the report designer) has of 1600 x 1000: the screen less
// the window manager's title bar and frame (about 30) and the desktop's panel (about 40).
inline constexpr QSize kRoomOfTheScreen(1600 - 10, 1000 - 70);

// The least size at which the window's record page shows without scroll bars.
QSize NeededSize(const QWidget* form);
// Succeeds when the window needs no more than the room beside the catalogue.
::testing::AssertionResult FitsBesideTheCatalogue(const QWidget* form);
// Succeeds when a window of its own needs no more than the room of the screen, nor was given
// more to open with.
::testing::AssertionResult FitsTheScreen(const QWidget* window);
// Succeeds when the shown window, its frame included, lies whole on its screen's free area.
::testing::AssertionResult WhollyOnItsScreen(const QWidget* window);
// Sizes the window's container (the tab or sub-window it sits on) so the window itself is given
// size, and lays it out; returns the size the window got (its least size where that is more).
QSize SizeInItsContainer(QWidget* form, QSize size);
// Succeeds when the edit's text, as its font measures it, shows whole within the edit.
::testing::AssertionResult TextFits(const QLineEdit* edit);
// Succeeds when the box's title, as its font measures it, stands whole within the box's width.
::testing::AssertionResult TitleFits(const QGroupBox* box);

} // namespace ostrel::test
