// The row numbers at the left of a grid view. Its width is what the widest number needs: the
// view asks after every reset of its rows, and measuring the numbers of a hundred rows each
// time was a good part of showing a small result, so the measure is kept per font and number
// of digits.
#pragma once

#include <QHash>
#include <QHeaderView>

class TGridRowHeader : public QHeaderView {
public:
    explicit TGridRowHeader(QWidget* parent);
    QSize sizeHint() const override;

private:
    mutable QHash<QString, QSize> FHints;
};
