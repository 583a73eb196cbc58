/*
 * Wraps the tabs onto several rows by working out its own rectangles beside QTabBar's single-row
 * layout. Arrange is the core: the size hints, painting, hit testing and row count all call it
 * afresh, so no stored layout can go stale. Size hints feed it the length the bar can get, drawing
 * and the mouse the length it has. While Wrapping() is false, the overrides hand over to QTabBar.
 * FHover and FLaidOutHint are the state kept between events, and tabLayoutChange renews both.
 */
#include "core/ui/tabbar.h"

#include <QHelpEvent>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QStyleOptionTab>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolTip>
#include <algorithm>

TTabBar::TTabBar(QWidget* parent) : TMeasuredTabBar(parent)
{
}

void TTabBar::SetMultiLine(bool on)
{
    // Also protects the saved modes: a second switch-on would otherwise overwrite them with the
    // multi-line values.
    if (on == FMultiLine)
        return;
    if (on) {
        // Whole captions on the rows; what the single row used comes back when switched off.
        FElideModeOff = elideMode();
        FScrollButtonsOff = usesScrollButtons();
    }
    // Set before the calls below, so a layout they cause already follows the new mode.
    FMultiLine = on;
    FHover = -1;
    // An invalid size differs from any real hint, so the next tabLayoutChange in multi-line mode
    // asks for new geometry.
    FLaidOutHint = QSize();
    setElideMode(on ? Qt::ElideNone : FElideModeOff);
    setUsesScrollButtons(on ? false : FScrollButtonsOff);
    updateGeometry();
    update();
}

bool TTabBar::Wrapping() const
{
    return FMultiLine && count() > 0;
}

bool TTabBar::Vertical() const
{
    switch (shape()) {
    case RoundedWest:
    case RoundedEast:
    case TriangularWest:
    case TriangularEast:
        return true;
    default:
        return false;
    }
}

// Works in three steps: breaks the tabs into rows, picks the place of each row by its distance
// from the page, and spreads the spare room. With length 300 and tabs of 120, 100, 90 and 150, the
// third would reach 310, so the rows are 120 + 100 and 90 + 150; their spare 80 and 60 widen the
// tabs to 160, 140, 120 and 180.
TTabBar::TLayout TTabBar::Arrange(int length) const
{
    const bool vertical = Vertical();
    TLayout layout;
    layout.Rects.resize(count());
    QList<int> extent(count(), 0);
    int rowCross = 0;
    int used = 0;
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i))
            continue;
        const QSize hint = tabSizeHint(i);
        extent[i] = vertical ? hint.height() : hint.width();
        // The rows share one thickness, that of the thickest visible tab.
        rowCross = std::max(rowCross, vertical ? hint.width() : hint.height());
        // The test on used lets a tab longer than the whole length have a row to itself instead of
        // leaving an empty row before it. Rows are therefore never empty, which the divisions by
        // row.size() below rely on.
        if (layout.Rows.isEmpty() || (used > 0 && used + extent[i] > length)) {
            layout.Rows.append(QList<int>());
            used = 0;
        }
        layout.Rows.last().append(i);
        used += extent[i];
    }
    const int rows = int(layout.Rows.size());
    layout.Extent = rows * rowCross;
    // Stays 0 when there is no current tab or it is hidden, as a hidden tab is in no row.
    int currentRow = 0;
    for (int r = 0; r < rows; ++r)
        if (layout.Rows[r].contains(currentIndex()))
            currentRow = r;
    // North and west bars have the page after them, so the current row comes last there.
    const bool pageAfter = shape() == RoundedNorth || shape() == TriangularNorth || shape() == RoundedWest
        || shape() == TriangularWest;
    for (int r = 0; r < rows; ++r) {
        const QList<int>& row = layout.Rows[r];
        int spare = 0;
        // A single row keeps its natural tab sizes. An overlong tab would give a negative spare,
        // hence the floor of 0.
        if (rows > 1) {
            int sum = 0;
            for (int i : row)
                sum += extent[i];
            spare = std::max(length - sum, 0);
        }
        // Counts rows away from the page, with the current one at 0. With three rows and the
        // middle one current, rows 0, 1 and 2 get 2, 0 and 1; on a north bar they are then drawn
        // top, bottom and middle.
        const int fromPage = (r - currentRow + rows) % rows;
        const int cross = (pageAfter ? rows - 1 - fromPage : fromPage) * rowCross;
        int along = 0;
        // The remainder goes one pixel at a time to the first tabs: a spare of 10 over three tabs
        // adds 4, 3 and 3, so the row ends exactly at length.
        for (int k = 0; k < row.size(); ++k) {
            // The spare room of a row goes out evenly over its tabs.
            const int size = extent[row[k]] + spare / int(row.size()) + (k < spare % int(row.size()) ? 1 : 0);
            layout.Rects[row[k]] = vertical ? QRect(cross, along, rowCross, size) : QRect(along, cross, size, rowCross);
            along += size;
        }
    }
    return layout;
}

// Measures the tab widget rather than the bar, since the bar's own size follows from the hint
// being worked out and could hold it at an old width.
int TTabBar::AvailableLength() const
{
    auto* tabs = qobject_cast<QTabWidget*>(parentWidget());
    if (!tabs || tabs->tabBar() != this)
        return Vertical() ? height() : width();
    if (Vertical())
        return tabs->height();
    int length = tabs->width();
    const bool south = shape() == RoundedSouth || shape() == TriangularSouth;
    // isVisibleTo counts a corner widget even before the tab widget itself is on screen.
    for (Qt::Corner corner : {south ? Qt::BottomLeftCorner : Qt::TopLeftCorner, south ? Qt::BottomRightCorner : Qt::TopRightCorner})
        if (QWidget* widget = tabs->cornerWidget(corner); widget && widget->isVisibleTo(tabs))
            length -= widget->sizeHint().width();
    return std::max(length, 0);
}

int TTabBar::RowCount() const
{
    // With every tab hidden Arrange gives no rows; the answer is still 1.
    return Wrapping() ? std::max(int(Arrange(Vertical() ? height() : width()).Rows.size()), 1) : 1;
}

QRect TTabBar::ShownTabRect(int index) const
{
    if (!Wrapping())
        return tabRect(index);
    if (index < 0 || index >= count())
        return QRect();
    return Arrange(Vertical() ? height() : width()).Rects.at(index);
}

int TTabBar::ShownTabAt(const QPoint& pos) const
{
    if (!Wrapping())
        return tabAt(pos);
    // Hidden tabs have an empty rectangle, which contains no point, so they cannot be hit.
    const TLayout layout = Arrange(Vertical() ? height() : width());
    for (int i = 0; i < layout.Rects.size(); ++i)
        if (layout.Rects.at(i).contains(pos))
            return i;
    return -1;
}

QSize TTabBar::sizeHint() const
{
    if (!Wrapping())
        return QTabBar::sizeHint();
    const TLayout layout = Arrange(AvailableLength());
    QRect all;
    for (const QRect& r : layout.Rects)
        all |= r;
    return all.size().expandedTo(QSize(0, 0));
}

// Lets the bar shrink until the widest tab just fits, well below the full single-row width.
QSize TTabBar::minimumSizeHint() const
{
    if (!Wrapping())
        return QTabBar::minimumSizeHint();
    // The widest tab on a row of its own; the rows as many as the present length needs.
    int widest = 0;
    for (int i = 0; i < count(); ++i)
        if (isTabVisible(i))
            widest = std::max(widest, Vertical() ? tabSizeHint(i).height() : tabSizeHint(i).width());
    const int extent = Arrange(AvailableLength()).Extent;
    return Vertical() ? QSize(extent, widest) : QSize(widest, extent);
}

bool TTabBar::hasHeightForWidth() const
{
    // Qt layouts can ask for a height from a width but not the reverse, so bars on a side rely on
    // the size hints alone.
    return Wrapping() && !Vertical();
}

int TTabBar::heightForWidth(int width) const
{
    return hasHeightForWidth() ? Arrange(width).Extent : QTabBar::heightForWidth(width);
}

bool TTabBar::event(QEvent* event)
{
    if (Wrapping()) {
        switch (event->type()) {
        case QEvent::HoverEnter:
        case QEvent::HoverMove:
            // Repaints only when the pointer crosses to another tab, not on each move within one.
            if (const int at = ShownTabAt(static_cast<QHoverEvent*>(event)->position().toPoint()); at != FHover) {
                FHover = at;
                update();
            }
            break;
        case QEvent::HoverLeave:
            FHover = -1;
            update();
            break;
        case QEvent::ToolTip: {
            auto* help = static_cast<QHelpEvent*>(event);
            const int at = ShownTabAt(help->pos());
            if (const QString tip = at >= 0 ? tabToolTip(at) : QString(); !tip.isEmpty())
                QToolTip::showText(help->globalPos(), tip, this);
            else
                QToolTip::hideText();
            // Handled here in full; QTabBar would look the tab up by its single-row position.
            return true;
        }
        default:
            break;
        }
    }
    return QTabBar::event(event);
}

void TTabBar::paintEvent(QPaintEvent* event)
{
    if (!Wrapping()) {
        QTabBar::paintEvent(event);
        return;
    }
    const TLayout layout = Arrange(Vertical() ? height() : width());
    QStylePainter painter(this);
    const int current = currentIndex();
    if (drawBase()) {
        QStyleOptionTabBarBase base;
        base.initFrom(this);
        base.shape = shape();
        base.documentMode = documentMode();
        QStyleOptionTab overlapOption;
        overlapOption.shape = shape();
        if (const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, &overlapOption, this); overlap > 0) {
            switch (shape()) {
            case RoundedSouth:
            case TriangularSouth:
                base.rect = QRect(0, 0, width(), overlap);
                break;
            case RoundedEast:
            case TriangularEast:
                base.rect = QRect(0, 0, overlap, height());
                break;
            case RoundedWest:
            case TriangularWest:
                base.rect = QRect(width() - overlap, 0, overlap, height());
                break;
            default:
                base.rect = QRect(0, height() - overlap, width(), overlap);
                break;
            }
        }
        for (const QRect& r : layout.Rects)
            base.tabBarRect |= r;
        if (current >= 0)
            base.selectedTabRect = layout.Rects.at(current);
        painter.drawPrimitive(QStyle::PE_FrameTabBarBase, base);
    }
    const int rows = int(layout.Rows.size());
    // Filled in the loop when the current tab comes by, and drawn after it.
    QStyleOptionTab selected;
    for (int r = 0; r < rows; ++r) {
        const QList<int>& row = layout.Rows[r];
        for (int k = 0; k < row.size(); ++k) {
            const int i = row[k];
            QStyleOptionTab option;
            // Gives caption, icon and state; the rectangle, row and neighbour fields are then
            // replaced, because they depend on the wrapped rows.
            initStyleOption(&option, i);
            option.rect = layout.Rects.at(i);
            option.row = r;
            option.position = row.size() == 1 ? QStyleOptionTab::OnlyOneTab
                : k == 0                      ? QStyleOptionTab::Beginning
                : k == row.size() - 1         ? QStyleOptionTab::End
                                              : QStyleOptionTab::Middle;
            option.selectedPosition = k > 0 && row[k - 1] == current ? QStyleOptionTab::PreviousIsSelected
                : k + 1 < row.size() && row[k + 1] == current        ? QStyleOptionTab::NextIsSelected
                                                                     : QStyleOptionTab::NotAdjacent;
            option.state.setFlag(QStyle::State_MouseOver, i == FHover && isTabEnabled(i));
            if (i == current)
                selected = option; // drawn last, over its neighbours
            else
                painter.drawControl(QStyle::CE_TabBarTab, option);
        }
    }
    // A hidden current tab is in no row, so selected was not filled and must not be drawn.
    if (current >= 0 && isTabVisible(current))
        painter.drawControl(QStyle::CE_TabBarTab, selected);
}

void TTabBar::mousePressEvent(QMouseEvent* event)
{
    if (!Wrapping()) {
        QTabBar::mousePressEvent(event);
        return;
    }
    const int at = ShownTabAt(event->position().toPoint());
    // Sent for any button, and with -1 beside the tabs; only the left button goes on to change the
    // tab.
    emit tabBarClicked(at);
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    if (at >= 0 && isTabEnabled(at))
        setCurrentIndex(at);
}

void TTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!Wrapping()) {
        QTabBar::mouseDoubleClickEvent(event);
        return;
    }
    emit tabBarDoubleClicked(ShownTabAt(event->position().toPoint()));
    // Skips QTabBar's handler, which looks tabs up by the single row. QWidget's default passes the
    // event to mousePressEvent, so the second press can select a tab as well.
    QWidget::mouseDoubleClickEvent(event);
}

void TTabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    if (!FMultiLine)
        return;
    // Tabs may have been added, removed or moved, so the old index could point at another tab; the
    // next hover event finds it again.
    FHover = -1;
    // Only a change of size: the tab widget lays the bar out again on it, which lays the tabs
    // out again, which must not ask once more.
    if (const QSize hint = sizeHint(); hint != FLaidOutHint) {
        FLaidOutHint = hint;
        updateGeometry();
    }
    update();
}
