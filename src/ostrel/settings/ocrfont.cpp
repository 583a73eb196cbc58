/*
 * Converts the OCR font between the settings text, TOcrFont and QFont. A stored text goes through
 * ParseOcrFont and ToQFont to become a font, and a font comes back through FromQFont and
 * FormatOcrFont.
 */
#include "ocrfont.h"

namespace ostrel::settings {

namespace {
// The text before the n-th ";" (0-based), empty when the field has no ";" after it.
QString Field(const QString& text, int n)
{
    // In "Arial;10;B;" with n = 1, start moves to 6 and the next ";" is at 8, so the two
    // characters "10" are returned.
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int end = text.indexOf(QLatin1Char(';'), start);
        if (end < 0)
            return QString();
        start = end + 1;
    }
    const int end = text.indexOf(QLatin1Char(';'), start);
    return end < 0 ? QString() : text.mid(start, end - start);
}
} // namespace

TOcrFont ParseOcrFont(const QString& text)
{
    TOcrFont font;
    font.Name = Field(text, 0).trimmed();
    bool ok = false;
    const int size = Field(text, 1).trimmed().toInt(&ok);
    // Zero and negative sizes become 10 too.
    font.Size = ok && size > 0 ? size : 10;
    const QString style = Field(text, 2).toUpper();
    font.Bold = style.contains(QLatin1Char('B'));
    font.Italic = style.contains(QLatin1Char('I'));
    font.Underline = style.contains(QLatin1Char('U'));
    font.StrikeOut = style.contains(QLatin1Char('S'));
    return font;
}

QString FormatOcrFont(const TOcrFont& font)
{
    QString style;
    if (font.Bold)
        style += QLatin1Char('B');
    if (font.Italic)
        style += QLatin1Char('I');
    if (font.Underline)
        style += QLatin1Char('U');
    if (font.StrikeOut)
        style += QLatin1Char('S');
    return QStringLiteral("%1;%2;%3;").arg(font.Name).arg(font.Size).arg(style);
}

QFont ToQFont(const TOcrFont& font, const QFont& base)
{
    QFont f = base;
    // An empty family would replace the one in base, so it is skipped.
    if (!font.Name.isEmpty())
        f.setFamily(font.Name);
    f.setPointSize(font.Size);
    f.setBold(font.Bold);
    f.setItalic(font.Italic);
    f.setUnderline(font.Underline);
    f.setStrikeOut(font.StrikeOut);
    return f;
}

TOcrFont FromQFont(const QFont& font)
{
    // pointSize() is -1 for a font sized in pixels; the size is then 10.
    return {.Name = font.family(),
            .Size = font.pointSize() > 0 ? font.pointSize() : 10,
            .Bold = font.bold(),
            .Italic = font.italic(),
            .Underline = font.underline(),
            .StrikeOut = font.strikeOut()};
}

} // namespace ostrel::settings
