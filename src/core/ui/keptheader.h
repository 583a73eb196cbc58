// A header whose sections, as the style draws them, are kept as pictures: a grid's row
// numbers and column captions come again with every search and every step of scrolling, and
// the style's section and caption cost some 15,000 instructions each, a tenth of drawing a
// screenful of rows. A section is drawn by the style once for each text, size, state and
// direction, and laid down from then on; the pictures are dropped when the header's font,
// palette or style changes. A section with colours or an icon of its own, or on a painter
// that is not a plain one (ostrel::ui::PlainPainter), is drawn by the header as before.
#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>

class TKeptSectionsHeader : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    // Draws section logical in rect as QHeaderView::paintSection does, from its picture.
    void PaintKept(QPainter* painter, const QRect& rect, int logical) const;

private:
    // What a section's picture shows, besides the header's font, style and palette.
    struct TSectionKey {
        QString Text;
        int Width, Height, State, Position, Selected, Sort, Alignment, Elide, Target, Direction;
        bool operator==(const TSectionKey&) const = default;
    };
    friend size_t qHash(const TSectionKey& key, size_t seed);
    mutable QHash<TSectionKey, QPixmap> FSections;
    mutable QFont FSectionsFont; // the font the pictures were drawn in
    mutable qint64 FSectionsPalette = 0;
    mutable const QStyle* FSectionsStyle = nullptr;
};
