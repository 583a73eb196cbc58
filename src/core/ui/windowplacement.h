// Where a record-window container opens: the stored position and size, corrected to lie in
// the main window's client area. Plain values in, plain values out.
#pragma once

#include <QRect>

namespace ostrel::ui {

struct TWindowPlacement {
    int Top = 0;
    int Left = 0;
    int Width = 0;
    int Height = 0;
    int WindowState = 0; // 0 normal, 1 minimised, 2 maximised
};

// Missing values count as 0. A top outside the area becomes its top, a left outside it 0;
// a width (height) that is not positive or reaches past the area's right (bottom) edge
// becomes the distance to that edge.
TWindowPlacement FitPlacement(const TWindowPlacement& stored, const QRect& clientArea);

} // namespace ostrel::ui
