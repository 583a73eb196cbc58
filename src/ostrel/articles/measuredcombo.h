// A drop-down of many rows (the article's supplier and producer: every supplier of the
// register) whose size hints Qt works out by measuring the text of every item, a thousand
// text layouts for each hint, at every opening of the window that holds it. The combo gives
// the hints Qt gives, measured once per process for the same items in the same font and style:
// the next combo with the same items takes them from then.
//
// As Qt's own for the default policy (adjusting to the contents on the first showing), a hint
// is taken at its first asking and kept until the font or style changes; other policies ask Qt
// every time.
#pragma once

#include <QComboBox>
#include <optional>

class TMeasuredCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;

private:
    // What Qt's hint is worked out from: the item texts and icons, font, style and the
    // properties that go into it; minimum tells the two hints apart.
    QString MeasureKey(bool minimum) const;
    QSize Measured(bool minimum) const;
    mutable std::optional<QSize> FSizeHint;
    mutable std::optional<QSize> FMinimumSizeHint;
};
