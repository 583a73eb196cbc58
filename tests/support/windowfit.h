// Whether a window fits the screen the windows were drawn for, 1600 x 1000, where it shares the
// main window with the docked search catalogue, the band, the work area's and the container's
// tabs and the status bar: its record page must then need no scrolling.
#pragma once

#include <QSize>
#include <gtest/gtest.h>

class QGroupBox;
class QWidget;

namespace ostrel::test {

// What the main window keeps of 1600 x 1000 for a window: the catalogue (about 510) beside the
// work area, the band, the tabs and the status bar (about 190) around it.
inline constexpr QSize kRoomBesideTheCatalogue(1600 - 540, 1000 - 210);

// The least size at which the window's record page shows without scroll bars.
QSize NeededSize(const QWidget* form);
// Succeeds when the window needs no more than the room beside the catalogue.
::testing::AssertionResult FitsBesideTheCatalogue(const QWidget* form);
// Sizes the window's container (the tab or sub-window it sits on) so the window itself is given
// size, and lays it out; returns the size the window got (its least size where that is more).
QSize SizeInItsContainer(QWidget* form, QSize size);
// Succeeds when the box's title, as its font measures it, stands whole within the box's width.
::testing::AssertionResult TitleFits(const QGroupBox* box);

} // namespace ostrel::test
