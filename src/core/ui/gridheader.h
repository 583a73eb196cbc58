// The column captions of a grid view, with a row of band captions above them when columns
// have bands: a band spans its neighbouring visible columns of the same band; a column
// without a band shows its caption over both rows. The view's filter row lies in its lower part.
#pragma once

#include "core/ui/keptheader.h"

#include <QHash>

class TGridView;

// Its sections are kept as pictures (keptheader.h).
class TGridHeader : public TKeptSectionsHeader {
public:
    explicit TGridHeader(TGridView* view);
    int BandHeight() const;
    // The view asks after every reset of its rows and as its columns come; measuring each
    // caption's text is then most of what a reload costs, so the measure is kept per set of
    // captions, font and style (a reload closes to no columns and opens to the same ones
    // again), for every header of the program: each window made again shows the same captions.
    QSize sizeHint() const override;

protected:
    QString BandOf(int logical) const;
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    TGridView* FView;
};
