// A tab bar that can lay its tabs on several rows (and measures each caption once, as
// TMeasuredTabBar). Off (the default) it is a plain QTabBar:
// one row, long captions elided, scroll buttons when the tabs do not fit. On, every tab
// shows its whole caption and the tabs wrap onto as many rows as the width needs; the rows
// of more than one fill the width, and the row holding the current tab stands next to the
// page, the others keeping their turn behind it. Tabs on the left or right side wrap into
// columns the same way.
//
// QTabBar::tabRect() and tabAt() know only the single row; ShownTabRect() and ShownTabAt()
// give where a tab is drawn and clicked in either mode. Buttons placed on tabs
// (setTabButton, closable tabs) are not moved onto the rows.
#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include "core/ui/measuredtabbar.h"

class TTabBar : public TMeasuredTabBar {
    Q_OBJECT
public:
    explicit TTabBar(QWidget* parent = nullptr);

    void SetMultiLine(bool on);
    bool MultiLine() const { return FMultiLine; }
    // The rows (columns on a side) the tabs take; 1 while off.
    int RowCount() const;
    QRect ShownTabRect(int index) const;
    // The visible tab drawn at pos; -1 when none.
    int ShownTabAt(const QPoint& pos) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void tabLayoutChange() override;

private:
    struct TLayout {
        QList<QRect> Rects; // per tab index; empty for a hidden tab
        QList<QList<int>> Rows; // visible tab indexes per row, in tab order
        int Extent = 0;         // height of the rows together (width on a side)
    };
    bool Wrapping() const;
    bool Vertical() const;
    // The tabs laid along a run of the given length (the bar's width, its height on a side).
    TLayout Arrange(int length) const;
    // The length the bar gets: the tab widget's side less its corner widgets, else its own.
    int AvailableLength() const;

    bool FMultiLine = false;
    Qt::TextElideMode FElideModeOff = Qt::ElideNone;
    bool FScrollButtonsOff = true;
    int FHover = -1;
    QSize FLaidOutHint;
};
