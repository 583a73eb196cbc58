// The row numbers at the left of a grid view. Its width is what the widest number needs: the
// view asks after every reset of its rows, and measuring the numbers of a hundred rows each
// time was a good part of showing a small result, so the measure is kept per font and number
// of digits. Its sections are kept as pictures (keptheader.h).
#pragma once

#include "core/ui/keptheader.h"

#include <QHash>

class TGridRowHeader : public TKeptSectionsHeader {
public:
    explicit TGridRowHeader(QWidget* parent);
    QSize sizeHint() const override;
    // While held, the header is no narrower than it is now: a search's first rows, which
    // the whole result replaces a moment later, do not narrow it for fewer digits (the
    // grid's every column would be fitted and drawn again twice).
    void HoldWidth(bool hold);

private:
    mutable QHash<QString, QSize> FHints;
    int FHeldWidth = 0;
};
