// A caption of the article page whose size hints, a text layout or three each time a window is
// made, are measured once per process for the same text, font, style and properties: the next
// label with the same gives the hints Qt gave the first. Labels of pictures, rich or selectable
// text measure as Qt's own do.
#pragma once

#include <QLabel>

class TMeasuredLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    struct THints {
        QSize Size, Minimum;
    };

private:
    // The hints measured for a label of the same; nullptr for a label Qt measures itself.
    const THints* Measured() const;
    // What Qt's measurement reads; empty for a label Qt must measure itself.
    QString MeasureKey() const;
};
