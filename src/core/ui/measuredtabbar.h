// A tab bar that measures each caption once. Qt lays a bar out again for every tab added,
// asking the size of every tab each time, and a window's page controls add their tabs one by
// one: this bar gives a tab the size Qt measures for its caption, measured once per process
// for the same font, resolution, style and bar settings (shape, eliding, document mode, icon
// size). A tab with an icon or a button on it is measured by Qt each time.
#pragma once

#include <QTabBar>
#include <memory>

class TMeasuredTabBar : public QTabBar {
    Q_OBJECT
public:
    explicit TMeasuredTabBar(QWidget* parent = nullptr);
    ~TMeasuredTabBar() override;

protected:
    QSize tabSizeHint(int index) const override;
    QSize minimumTabSizeHint(int index) const override;
    void changeEvent(QEvent* event) override;

private:
    struct TSizes;
    // The bar's own settings a tab's size follows; font, resolution and style change with an event.
    struct TShapeOf {
        QTabBar::Shape Shape = QTabBar::RoundedNorth;
        Qt::TextElideMode Elide = Qt::ElideNone;
        bool DocumentMode = false;
        QSize IconSize;
        bool operator==(const TShapeOf&) const = default;
    };
    TShapeOf ShapeOf() const;
    std::shared_ptr<TSizes> Sizes() const;
    QSize Measured(int index, bool minimum) const;

    mutable std::shared_ptr<TSizes> FSizes;
    mutable TShapeOf FShape;
};
