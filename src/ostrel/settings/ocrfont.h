// The OCR font of the settings row as text: fields separated and ended by ";" — name, size,
// and the style letters B (bold), I (italic), U (underline), S (strike-out) in that order.
// Arial at 10 points in bold is "Arial;10;B;".
#pragma once

#include <QFont>
#include <QString>

namespace ostrel::settings {

struct TOcrFont {
    QString Name;
    int Size = 10;
    bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
};

// Reads the text; a field without its ";" is empty, a size that is not a whole number is 10,
// other letters are ignored.
TOcrFont ParseOcrFont(const QString& text);
QString FormatOcrFont(const TOcrFont& font);

// The font a dialog is preset with (what the text does not say keeps base's value), and back.
QFont ToQFont(const TOcrFont& font, const QFont& base);
TOcrFont FromQFont(const QFont& font);

} // namespace ostrel::settings
