// The row numbers at the left of a grid view. Its width is what the widest number needs: the
// view asks after every reset of its rows, and measuring the numbers of a hundred rows each
// time was a good part of showing a small result, so the measure is kept per font and number
// of digits. A number's section, as the style draws it, is kept as a picture: the same
// numbers come again with every search and every step of scrolling, and the style's section
// and caption cost a tenth of drawing a screenful of rows.
#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QPixmap>

class TGridRowHeader : public QHeaderView {
public:
    explicit TGridRowHeader(QWidget* parent);
    QSize sizeHint() const override;
    // While held, the header is no narrower than it is now: a search's first rows, which
    // the whole result replaces a moment later, do not narrow it for fewer digits (the
    // grid's every column would be fitted and drawn again twice).
    void HoldWidth(bool hold);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;

private:
    // What a section's picture shows, besides the header's font, style and palette (the
    // pictures are dropped when those change).
    struct TSectionKey {
        QString Text;
        int Width, Height, Ratio, State, Position, Selected, Sort, Alignment, Elide, Target, Direction;
        bool operator==(const TSectionKey&) const = default;
    };
    friend size_t qHash(const TSectionKey& key, size_t seed);
    mutable QHash<QString, QSize> FHints;
    mutable QHash<TSectionKey, QPixmap> FSections;
    mutable QFont FSectionsFont; // the font the pictures were drawn in
    mutable qint64 FSectionsPalette = 0;
    mutable const QStyle* FSectionsStyle = nullptr;
    int FHeldWidth = 0;
};
