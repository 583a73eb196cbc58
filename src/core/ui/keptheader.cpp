/*
 * Paints header sections from a cache of pictures: paintSection hands over to PaintKept, which
 * builds a key from the section's style option, has the style draw the picture on a miss, and lays
 * it down in the section's rectangle. The key leaves out the section's index and its place on
 * screen, so sections that look alike share one picture.
 */
#include "core/ui/keptheader.h"

#include "core/ui/kitstyle.h"

#include <QPainter>
#include <QStyle>

namespace {
// Sections of a few screenfuls in their states.
constexpr int kSectionsKept = 512;
} // namespace

size_t qHash(const TKeptSectionsHeader::TSectionKey& key, size_t seed)
{
    return qHashMulti(seed, key.Text, key.Width, key.Height, key.State, key.Position, key.Selected, key.Sort,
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
    // Read before the section's own settings are filled in, so that a different key afterwards
    // shows that the section brought colours of its own.
    const qint64 palette = opt.palette.cacheKey();
    initStyleOptionForIndex(&opt, logical);
    // A picture needs a plain painter; a section with colours (its palette changed) or an
    // icon of its own is left to the header.
    if (!ostrel::ui::PlainPainter(painter) || !opt.icon.isNull() || opt.palette.cacheKey() != palette) {
        QHeaderView::paintSection(painter, rect, logical);
        return;
    }
    // The size is checked before a picture is added, so the cache can reach 513; the next paint to
    // get here then drops them all and starts afresh.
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
        QImage image(rect.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter section(&image);
        section.setFont(painter->font());
        section.setLayoutDirection(painter->layoutDirection());
        // The picture has its own origin, so the section is drawn at 0,0 and drawPixmap alone puts
        // it in its place.
        opt.rect = QRect(QPoint(0, 0), rect.size());
        style()->drawControl(QStyle::CE_Header, &opt, &section, this);
        section.end();
        kept = FSections.insert(key, QPixmap::fromImage(std::move(image)));
    }
    painter->drawPixmap(rect.topLeft(), *kept);
}
