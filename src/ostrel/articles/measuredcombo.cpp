#include "measuredcombo.h"

#include <QEvent>
#include <QHash>
#include <QIcon>
#include <QStyle>

namespace {

// The hints measured in this process by what they were measured from. Few item sets occur
// (the suppliers and producers as the articles shown have them), so the hash is simply
// emptied when it grows past a bound.
QHash<QString, QSize>& Measurements()
{
    static QHash<QString, QSize> measured;
    return measured;
}
constexpr qsizetype kMaxMeasurements = 64;

} // namespace

QString TMeasuredCombo::MeasureKey(bool minimum) const
{
    QString key;
    key.reserve(32 * (count() + 4));
    const QChar sep(u'\x1f');
    key += minimum ? u'm' : u's';
    key += sep + font().key() + sep + QString::number(logicalDpiX()) + sep + QString::number(devicePixelRatio()) + sep +
           QString::number(quintptr(style()), 16) + sep + style()->name() + sep + QString::number(iconSize().width()) + u'x' +
           QString::number(iconSize().height()) + sep + QString::number(minimumContentsLength()) + sep +
           QString::number(int(isEditable())) + QString::number(int(hasFrame())) + sep + placeholderText() + sep +
           QString::number(count());
    for (int i = 0; i < count(); ++i) {
        key += sep;
        key += itemIcon(i).isNull() ? u'-' : u'i';
        key += itemText(i);
    }
    return key;
}

QSize TMeasuredCombo::Measured(bool minimum) const
{
    // Measured as Qt measures only for the policy Qt keeps a hint for after the first asking.
    if (sizeAdjustPolicy() != QComboBox::AdjustToContentsOnFirstShow)
        return minimum ? QComboBox::minimumSizeHint() : QComboBox::sizeHint();
    std::optional<QSize>& kept = minimum ? FMinimumSizeHint : FSizeHint;
    if (kept)
        return *kept;
    const QString key = MeasureKey(minimum);
    QHash<QString, QSize>& measured = Measurements();
    if (const auto it = measured.constFind(key); it != measured.cend()) {
        kept = *it;
        return *kept;
    }
    kept = minimum ? QComboBox::minimumSizeHint() : QComboBox::sizeHint();
    if (measured.size() >= kMaxMeasurements)
        measured.clear();
    measured.insert(key, *kept);
    return *kept;
}

QSize TMeasuredCombo::sizeHint() const
{
    return Measured(false);
}

QSize TMeasuredCombo::minimumSizeHint() const
{
    return Measured(true);
}

void TMeasuredCombo::changeEvent(QEvent* event)
{
    // Qt measures again after these; so does the combo.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        FSizeHint.reset();
        FMinimumSizeHint.reset();
    }
    QComboBox::changeEvent(event);
}
