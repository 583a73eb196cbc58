/*
 * Adds a strip of band captions to a column header and makes room for the view's filter row.
 * BandHeight() gives the strip's height, and sizing, section painting and band painting all use it
 * so that they agree. sizeHint() takes the caption measure from a shared store and adds both
 * heights afterwards; paintSection() keeps a banded caption below the strip; paintEvent() then
 * draws the bands over the painted sections.
 */
#include "core/ui/gridheader.h"

#include "core/ui/gridview.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

TGridHeader::TGridHeader(TGridView* view) : TKeptSectionsHeader(Qt::Horizontal, view), FView(view)
{
    setSectionsClickable(true);
    setHighlightSections(true);
}

int TGridHeader::BandHeight() const
{
    // A band on a hidden column counts as well, so the strip can be there with no band drawn in
    // it.
    for (const TGridColumn* c : FView->FColumns)
        if (!c->Band().isEmpty())
            return fontMetrics().height() + 8;
    return 0;
}

namespace {
// Qt's measure of a header's captions by what it depends on; headers live on the GUI thread.
QHash<QString, QSize>& measuredHints()
{
    static QHash<QString, QSize> hints;
    return hints;
}
} // namespace

QSize TGridHeader::sizeHint() const
{
    // Whatever changes the base measure has to go into this key; the band and filter heights stay
    // out because they are added to a copy below.
    QString key = font().key() + QLatin1Char('\t') + style()->name() + QLatin1Char('\t') + QString::number(logicalDpiY())
                  + QLatin1Char(isSortIndicatorShown() ? 's' : '-');
    if (QAbstractItemModel* m = model())
        for (int i = 0, n = count(); i < n; ++i)
            key += QLatin1Char(isSectionHidden(i) ? '\r' : '\n') + m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
    QHash<QString, QSize>& hints = measuredHints();
    auto it = hints.constFind(key);
    if (it == hints.cend()) {
        if (hints.size() > 256)
            hints.clear();
        it = hints.insert(key, QHeaderView::sizeHint());
    }
    QSize s = *it;
    s.rheight() += BandHeight() + FView->FilterRowHeight();
    return s;
}

QString TGridHeader::BandOf(int logical) const
{
    const TGridColumn* c = FView->ColumnOfSection(logical);
    return c ? c->Band() : QString();
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    const int band = BandOf(logical).isEmpty() ? 0 : BandHeight();
    PaintKept(painter, rect.adjusted(0, band, 0, -FView->FilterRowHeight()), logical);
}

void TGridHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    const int height = BandHeight();
    if (height == 0)
        return;
    QPainter p(viewport());
    const int n = count();
    for (int v = 0; v < n;) {
        const int logical = logicalIndex(v);
        const QString band = BandOf(logical);
        if (isSectionHidden(logical) || band.isEmpty()) {
            ++v;
            continue;
        }
        const int left = sectionViewportPosition(logical);
        int right = left + sectionSize(logical);
        int w = v + 1;
        // Hidden sections are stepped over without ending the run: widths 50, hidden, 70 of one
        // band from left 10 give right 60, then 130, so one caption 120 wide.
        for (; w < n; ++w) {
            const int next = logicalIndex(w);
            if (isSectionHidden(next))
                continue;
            if (BandOf(next) != band)
                break;
            right = sectionViewportPosition(next) + sectionSize(next);
        }
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.rect = QRect(left, 0, right - left, height);
        option.text = band;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::Middle;
        option.sortIndicator = QStyleOptionHeader::None;
        style()->drawControl(QStyle::CE_Header, &option, &p, this);
        // The visible section that ended the run is looked at next, as the possible start of
        // another band.
        v = w;
    }
}
