/*
 * Corrects a stored window placement, position before size, because the room left for width and
 * height is measured from the corrected left and top.
 */
#include "core/ui/windowplacement.h"

namespace ostrel::ui {

TWindowPlacement FitPlacement(const TWindowPlacement& stored, const QRect& area)
{
    TWindowPlacement p = stored;
    const int right = area.x() + area.width();
    const int bottom = area.y() + area.height();
    if (p.Top < area.y() || p.Top > bottom)
        p.Top = area.y();
    if (p.Left < area.x() || p.Left > right)
        p.Left = 0;
    // With the right edge at 1000 and Left 300, a width of 900 becomes 700.
    if (p.Width <= 0 || p.Width > right - p.Left)
        p.Width = right - p.Left;
    if (p.Height <= 0 || p.Height > bottom - p.Top)
        p.Height = bottom - p.Top;
    if (p.WindowState < 0 || p.WindowState > 2)
        p.WindowState = 0;
    return p;
}

} // namespace ostrel::ui
