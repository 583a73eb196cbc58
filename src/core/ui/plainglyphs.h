// Text drawn straight from a font's glyphs where the text engine would do no more than map
// each character to its glyph and move on by its advance.
//
// A font that prefers no shaping (the programs' font, see styles.cpp) has the text engine do
// just that for Latin, Greek and Cyrillic text; laying such a line out, only to draw it, was
// the larger part of drawing a grid's cell. Glyphs() gives what the engine would place, from
// the font's own glyph indexes and advances; the grid's tests compare the two drawings pixel
// for pixel.
#pragma once

#include <QFont>
#include <QList>
#include <QRawFont>

class QGlyphRun;
class QSizeF;
class QString;

namespace ostrel::ui {

class TPlainGlyphs {
public:
    // The glyphs of text in font (as resolved for a device of dpi), placed from the left end
    // of the text's base line, and the text's size (its advance, and the font's ascent and
    // descent); false where the text engine would do more (a font that shapes, spacing or
    // capitals of the font's own, controls, combining marks, characters of other scripts or
    // one the font lacks).
    bool Glyphs(const QFont& font, int dpi, const QString& text, QGlyphRun& run, QSizeF& size) const;

private:
    struct TFace {
        QFont Font;
        int Dpi = 0;
        QRawFont Raw;
    };
    const QRawFont* RawFont(const QFont& font, int dpi) const;
    mutable QList<TFace> FFaces; // the fonts drawn last, the latest first
};

} // namespace ostrel::ui
