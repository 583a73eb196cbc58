#include "core/ui/plainglyphs.h"

#include <QGlyphRun>
#include <QSizeF>
#include <QString>

namespace ostrel::ui {

namespace {
// A window draws in a handful of fonts (its own, bold captions, a header's).
constexpr int kFacesKept = 4;
} // namespace

bool TPlainGlyphs::Glyphs(const QFont& font, int dpi, const QString& text, QGlyphRun& run, QSizeF& size) const
{
    // A font that prefers no shaping has the text engine map such characters to glyphs one
    // for one and move each by its advance: so does this.
    if (!(font.styleStrategy() & QFont::PreferNoShaping) || font.letterSpacing() != 0 || font.wordSpacing() != 0
        || font.capitalization() != QFont::MixedCase)
        return false;
    // Latin letters, digits, punctuation and spacing signs, which no script shapes; not the
    // controls, the soft hyphen or the combining marks.
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7f && u < 0xa0) || u == 0xad || u >= 0x300)
            return false;
    }
    const QRawFont* raw = RawFont(font, dpi);
    if (!raw)
        return false;
    const QList<quint32> indexes = raw->glyphIndexesForString(text);
    if (indexes.size() != text.size() || indexes.contains(0u))
        return false; // a character the font lacks is drawn from another font by the engine
    const QList<QPointF> advances = raw->advancesForGlyphIndexes(indexes, QRawFont::SeparateAdvances);
    QList<QPointF> positions;
    positions.reserve(advances.size());
    qreal x = 0;
    for (const QPointF& advance : advances) {
        positions.append(QPointF(x, 0));
        x += advance.x();
    }
    run.setRawFont(*raw);
    run.setGlyphIndexes(indexes);
    run.setPositions(positions);
    size = QSizeF(x, raw->ascent() + raw->descent());
    return true;
}

const QRawFont* TPlainGlyphs::RawFont(const QFont& font, int dpi) const
{
    for (qsizetype i = 0; i < FFaces.size(); ++i) {
        if (FFaces.at(i).Dpi == dpi && FFaces.at(i).Font == font) {
            if (i > 0)
                FFaces.move(i, 0);
            return &FFaces.first().Raw;
        }
    }
    QRawFont raw = QRawFont::fromFont(font);
    if (!raw.isValid())
        return nullptr;
    if (FFaces.size() == kFacesKept)
        FFaces.removeLast();
    FFaces.prepend(TFace{font, dpi, raw});
    return &FFaces.first().Raw;
}

} // namespace ostrel::ui
