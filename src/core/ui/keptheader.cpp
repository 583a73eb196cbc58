#include "core/ui/keptheader.h"

#include <QPaintEngine>
#include <QPainter>
#include <QStyle>

namespace {
// Sections of a few screenfuls in their states.
constexpr int kSectionsKept = 512;
} // namespace

size_t qHash(const TKeptSectionsHeader::TSectionKey& key, size_t seed)
{
    return qHashMulti(seed, key.Text, key.Width, key.Height, key.Ratio, key.State, key.Position, key.Selected, key.Sort,
                      key.Alignment, key.Elide, key.Target, key.Direction);
}

void TKeptSectionsHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    PaintKept(painter, rect, logical);
}

void TKeptSectionsHeader::PaintKept(QPainter* painter, const QRect& rect, int logical) const
{
    if (!rect.isValid())
        return;
    // The section's option as the header makes it to draw the section itself.
    QStyleOptionHeaderV2 opt;
    initStyleOption(&opt);
    const qint64 palette = opt.palette.cacheKey();
    const QBrush button = opt.palette.brush(QPalette::Button);
    const QBrush window = opt.palette.brush(QPalette::Window);
    initStyleOptionForIndex(&opt, logical);
    const QPaintEngine* engine = painter->paintEngine();
    // A picture needs a raster painter moved by whole pixels; a section with colours or an
    // icon of its own is left to the header.
    const QTransform transform = painter->deviceTransform();
    if (!engine || engine->type() != QPaintEngine::Raster || transform.type() > QTransform::TxTranslate
        || transform.dx() != qRound(transform.dx()) || transform.dy() != qRound(transform.dy())
        || painter->opacity() != 1.0 || painter->compositionMode() != QPainter::CompositionMode_SourceOver
        || !opt.icon.isNull() || opt.palette.cacheKey() != palette || button != opt.palette.brush(QPalette::Button)
        || window != opt.palette.brush(QPalette::Window)) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    if (painter->font() != FSectionsFont || palette != FSectionsPalette || style() != FSectionsStyle
        || FSections.size() > kSectionsKept) {
        FSections.clear();
        FSectionsFont = painter->font();
        FSectionsPalette = palette;
        FSectionsStyle = style();
    }
    const TSectionKey key{opt.text,
                          rect.width(),
                          rect.height(),
                          qRound(ratio * 100),
                          int(opt.state),
                          int(opt.position),
                          int(opt.selectedPosition),
                          int(opt.sortIndicator),
                          int(opt.textAlignment),
                          int(opt.textElideMode),
                          opt.isSectionDragTarget ? 1 : 0,
                          int(opt.direction)};
    auto kept = FSections.constFind(key);
    if (kept == FSections.cend()) {
        QImage image((QSizeF(rect.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter section(&image);
        section.setFont(painter->font());
        section.setLayoutDirection(painter->layoutDirection());
        opt.rect = QRect(QPoint(0, 0), rect.size());
        style()->drawControl(QStyle::CE_Header, &opt, &section, this);
        section.end();
        kept = FSections.insert(key, QPixmap::fromImage(std::move(image)));
    }
    const QPixmap& pixmap = *kept;
    painter->drawPixmap(rect.topLeft(), pixmap);
}
