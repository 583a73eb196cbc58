/*
 * Sizes the row number column from a stored measure and can keep it from narrowing while rows are
 * being replaced.
 */
#include "core/ui/gridrowheader.h"

TGridRowHeader::TGridRowHeader(QWidget* parent) : TKeptSectionsHeader(Qt::Vertical, parent) {}

QSize TGridRowHeader::sizeHint() const
{
    const QString key = font().key() + QLatin1Char('\n') + QString::number(QString::number(count()).size())
                        + QLatin1Char('\n') + QString::number(defaultSectionSize());
    auto it = FHints.constFind(key);
    if (it == FHints.cend()) {
        if (FHints.size() > 16)
            FHints.clear();
        it = FHints.insert(key, QHeaderView::sizeHint());
    }
    if (FHeldWidth > it->width())
        return {FHeldWidth, it->height()};
    return *it;
}

void TGridRowHeader::HoldWidth(bool hold)
{
    // Repeated holds keep the largest width so far; releasing, or holding while hidden, sets 0,
    // and the measure alone counts again.
    FHeldWidth = hold && isVisible() ? std::max(width(), FHeldWidth) : 0;
}
