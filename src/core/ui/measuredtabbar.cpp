#include "core/ui/measuredtabbar.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QStyle>

// The sizes Qt gives a tab of a caption (no icon, no buttons), by caption.
struct TMeasuredTabBar::TSizes {
    QHash<QString, QSize> Sizes, MinimumSizes;
};

namespace {
constexpr qsizetype kMaxContexts = 16;
} // namespace

TMeasuredTabBar::TMeasuredTabBar(QWidget* parent) : QTabBar(parent) {}

TMeasuredTabBar::~TMeasuredTabBar() = default;

QSize TMeasuredTabBar::tabSizeHint(int index) const
{
    return Measured(index, false);
}

QSize TMeasuredTabBar::minimumTabSizeHint(int index) const
{
    return Measured(index, true);
}

void TMeasuredTabBar::changeEvent(QEvent* event)
{
    // Qt measures again after these; so does the bar.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        FSizes.reset();
    QTabBar::changeEvent(event);
}

TMeasuredTabBar::TShapeOf TMeasuredTabBar::ShapeOf() const
{
    return {shape(), elideMode(), documentMode(), iconSize()};
}

std::shared_ptr<TMeasuredTabBar::TSizes> TMeasuredTabBar::Sizes() const
{
    if (FSizes && FShape == ShapeOf())
        return FSizes;
    FShape = ShapeOf();
    const QChar sep(u'\x1f');
    const QString context = font().key() + sep + QString::number(logicalDpiX()) + sep + QString::number(devicePixelRatio()) + sep +
                            QString::number(quintptr(style()), 16) + sep + style()->name() + sep +
                            QString::number(int(FShape.Shape)) + sep + QString::number(int(FShape.Elide)) + sep +
                            QString::number(int(FShape.DocumentMode)) + sep + QString::number(FShape.IconSize.width()) + u'x' +
                            QString::number(FShape.IconSize.height());
    // By what the sizes are measured from besides the caption.
    static QHash<QString, std::shared_ptr<TSizes>> all;
    auto known = all.find(context);
    if (known == all.end()) {
        if (all.size() >= kMaxContexts)
            all.clear(); // a bar holds on to the sizes it measures by
        known = all.insert(context, std::make_shared<TSizes>());
    }
    FSizes = *known;
    return FSizes;
}

QSize TMeasuredTabBar::Measured(int index, bool minimum) const
{
    const auto measure = [&] { return minimum ? QTabBar::minimumTabSizeHint(index) : QTabBar::tabSizeHint(index); };
    if (!tabIcon(index).isNull() || tabButton(index, LeftSide) || tabButton(index, RightSide))
        return measure();
    // Held here: measuring may lay the bar out and so come back to this.
    const std::shared_ptr<TSizes> held = Sizes();
    QHash<QString, QSize>& sizes = minimum ? held->MinimumSizes : held->Sizes;
    const QString caption = tabText(index);
    if (const auto known = sizes.constFind(caption); known != sizes.constEnd())
        return *known;
    const QSize size = measure();
    return *sizes.insert(caption, size);
}
