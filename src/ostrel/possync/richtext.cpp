/*
 * Builds a log as RTF in memory: RtfDocument puts a fixed header and a closing brace around the
 * lines and passes each text through RtfEscaped, so braces or backslashes in a text cannot disturb
 * the document's groups.
 */
#include "richtext.h"

namespace ostrel::possync {

QByteArray RtfEscaped(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}') {
            out += '\\';
            out += char(u);
        } else if (u == u'\t') {
            out += "\\tab ";
        } else if (u < 0x20 || u == 0x7F) {
            continue;
        } else if (u < 0x80) {
            out += char(u);
        } else {
            // A surrogate pair goes as its two units, as RTF readers expect.
            out += "\\u" + QByteArray::number(int(static_cast<short>(u))) + '?';
        }
    }
    return out;
}

QByteArray RtfDocument(const QList<TRichTextLine>& lines)
{
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fmodern Courier New;}}"
                     "{\\colortbl ;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                     "\\uc1\\f0\\fs20\\cf1\r\n";
    for (const TRichTextLine& line : lines) {
        if (line.Red)
            out += "\\cf2 " + RtfEscaped(line.Text) + "\\cf1\\par\r\n";
        else
            out += RtfEscaped(line.Text) + "\\par\r\n";
    }
    out += "}\r\n";
    return out;
}

} // namespace ostrel::possync
