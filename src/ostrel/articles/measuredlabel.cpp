/*
 * Gives plain-text labels Qt's own size hints, measured once per process for labels alike in text
 * and properties. Both hint methods go through one lookup, which measures both sizes on a miss; a
 * label without a key asks Qt directly. The key is rebuilt at each asking, so a changed text or
 * font needs no reset.
 */
#include "measuredlabel.h"

#include <QHash>
#include <QPicture>
#include <QStyle>
#include <QTextDocument>

namespace {

// Few captions occur (those of the article page), so the hash is emptied past a bound.
QHash<QString, TMeasuredLabel::THints>& Measurements()
{
    static QHash<QString, TMeasuredLabel::THints> measured;
    return measured;
}
constexpr qsizetype kMaxMeasurements = 512;

} // namespace

QString TMeasuredLabel::MeasureKey() const
{
    const bool rich = textFormat() == Qt::RichText || textFormat() == Qt::MarkdownText ||
                      (textFormat() == Qt::AutoText && Qt::mightBeRichText(text()));
    // Content the key does not describe, such as a pixmap, gives an empty key, and nothing is
    // kept.
    if (rich || text().isEmpty() || !pixmap().isNull() || movie() || !picture().isNull() ||
        (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable)))
        return {};
    const QMargins m = contentsMargins();
    // Keeps neighbouring numbers apart: indent 1 with margin 12 would otherwise read like indent
    // 11 with margin 2.
    const QChar sep(u'\x1f');
    // Everything Qt's measurement of a plain text reads, besides the text itself.
    return QStringList{font().key(),
                       QString::number(logicalDpiX()),
                       QString::number(quintptr(style()), 16),
                       QString::number(int(alignment())),
                       QString::number(int(wordWrap())),
                       QString::number(indent()),
                       QString::number(margin()),
                       QString::number(frameWidth()),
                       QStringLiteral("%1,%2,%3,%4").arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom()),
                       QStringLiteral("%1,%2").arg(minimumWidth()).arg(minimumHeight()),
                       QString::number(maximumWidth()),
                       QString::number(int(layoutDirection())),
                       QString::number(int(textFormat()))}
               .join(sep) +
           sep + text();
}

// The pointer leads into the shared hash and holds only until its next change, so callers copy the
// size at once.
const TMeasuredLabel::THints* TMeasuredLabel::Measured() const
{
    ensurePolished(); // as Qt measures: after the style's polish
    const QString key = MeasureKey();
    if (key.isEmpty())
        return nullptr;
    QHash<QString, THints>& measured = Measurements();
    auto it = measured.constFind(key);
    if (it == measured.cend()) {
        // Emptied before the insert, so the new entry survives: with 512 kept, the next new key
        // leaves just one.
        if (measured.size() >= kMaxMeasurements)
            measured.clear();
        it = measured.insert(key, {QLabel::sizeHint(), QLabel::minimumSizeHint()});
    }
    return &*it;
}

QSize TMeasuredLabel::sizeHint() const
{
    const THints* hints = Measured();
    return hints ? hints->Size : QLabel::sizeHint();
}

QSize TMeasuredLabel::minimumSizeHint() const
{
    const THints* hints = Measured();
    return hints ? hints->Minimum : QLabel::minimumSizeHint();
}
