/*
 * Turns edit masks into Qt input masks and decides by field name and length how article numbers
 * are treated. The mask converter reads one character at a time and keeps no state besides its
 * position. The name tests ignore case and differ only in how strictly they match and what they
 * leave out.
 */
#include "core/ui/editmask.h"

#include <QStringList>

namespace ostrel::ui {

QString EditMaskToInputMask(const QString& editMask)
{
    // Parts are separated by semicolons: the first is the mask, the second is not used, and the
    // first character of the third is the blank. "00/00;1;_" becomes "99/99;_".
    const QStringList parts = editMask.split(QLatin1Char(';'));
    const QString mask = parts.value(0);
    if (mask.isEmpty())
        return {};
    const QString blank = parts.size() > 2 && !parts[2].isEmpty() ? parts[2].left(1) : QStringLiteral("_");
    // Characters with a meaning in a Qt mask; as literals they need a backslash, so "D00" becomes
    // "\D99;_".
    static const QString qtMeta = QStringLiteral("AaNnXx90Dd#HhBb><!\\[]{}");
    QString out;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        const QChar c = mask[i];
        switch (c.unicode()) {
        case '\\':
            // The escaped character is consumed here and not translated; a backslash at the very
            // end is dropped.
            if (i + 1 < mask.size()) {
                const QChar lit = mask[++i];
                out += qtMeta.contains(lit) ? QStringLiteral("\\") + lit : QString(lit);
            }
            break;
        case '!': break;
        case '<':
            // The pair "<>" ends case conversion, which Qt writes as "!"; a "!" in the source mask
            // is therefore dropped above.
            if (i + 1 < mask.size() && mask[i + 1] == QLatin1Char('>')) {
                out += QLatin1Char('!');
                ++i;
            } else {
                out += QLatin1Char('<');
            }
            break;
        case '>': out += QLatin1Char('>'); break;
        case 'L': out += QLatin1Char('A'); break;
        case 'l': out += QLatin1Char('a'); break;
        case 'A': out += QLatin1Char('N'); break;
        case 'a': out += QLatin1Char('n'); break;
        case 'C': out += QLatin1Char('X'); break;
        case 'c': out += QLatin1Char('x'); break;
        // The digits trade places: in Qt, 9 requires a digit and 0 permits one.
        case '0': out += QLatin1Char('9'); break;
        case '9': out += QLatin1Char('0'); break;
        case '#': out += QLatin1Char('#'); break;
        case '_': out += QLatin1Char(' '); break;
        default: out += qtMeta.contains(c) ? QStringLiteral("\\") + c : QString(c); break;
        }
    }
    return out + QLatin1Char(';') + blank;
}

bool IsArticleNumberGroupField(const QString& fieldName)
{
    const QString n = fieldName.toUpper();
    return n.startsWith(QStringLiteral("VA_ID")) || n.contains(QStringLiteral("_VA_ID"));
}

bool IsArticleNumberMaskField(const QString& fieldName)
{
    const QString n = fieldName.toUpper();
    return IsArticleNumberGroupField(n) && !n.contains(QStringLiteral("P_DEFAULT_VA_ID")) &&
           !n.contains(QStringLiteral("IN_VA_ID_MASK"));
}

bool IsArticleNumberGridField(const QString& fieldName)
{
    const QString n = fieldName.toUpper();
    // Looser than IsArticleNumberGroupField: "XVA_ID" matches here but not there.
    return n.contains(QStringLiteral("VA_ID")) && !n.contains(QStringLiteral("IN_VA_ID_MASK"));
}

QString GroupedArticleNumber(const QString& number)
{
    const auto groups = [&number](int first, int second) {
        return number.left(first) + QLatin1Char('-') + number.mid(first, second) + QLatin1Char('-') +
               number.mid(first + second);
    };
    // Length alone picks the grouping, so number must come without dashes. "1234567890" gives
    // "1234-567-890" and "123456789012" gives "123456-789-012"; other lengths are returned
    // unchanged.
    switch (number.size()) {
    case 9:
    case 10: return groups(4, 3);
    case 11:
    case 12: return groups(6, 3);
    default: return number;
    }
}

} // namespace ostrel::ui
