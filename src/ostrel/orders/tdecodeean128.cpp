#include "tdecodeean128.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Scanners and barcode fonts send the FNC1 group separator as GS (29), as one of eight
// Latin-1 characters, or written out as "~" with the three digits of one of those eight.
bool IsSeparatorCode(int code)
{
    return (code >= 202 && code <= 205) || (code >= 212 && code <= 215);
}

// Length of the separator at index i (1 or 4), 0 when there is none there.
int SeparatorAt(const QString& s, qsizetype i)
{
    const char16_t c = s.at(i).unicode();
    if (c == 29 || IsSeparatorCode(c))
        return 1;
    if (c != u'~' || i + 3 >= s.size())
        return 0;
    int code = 0;
    for (qsizetype k = i + 1; k <= i + 3; ++k) {
        const char16_t d = s.at(k).unicode();
        if (d < u'0' || d > u'9')
            return 0;
        code = code * 10 + (d - u'0');
    }
    return IsSeparatorCode(code) ? 4 : 0;
}

// First separator at or after index from: its index and length, or -1.
std::pair<qsizetype, int> NextSeparator(const QString& s, qsizetype from)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (const int len = SeparatorAt(s, i))
            return {i, len};
    return {-1, 0};
}

// Element strings whose length the GS1 tables fix (identifier and data together).
int PredefinedLength(int ai)
{
    if (ai == 0)
        return 20;
    if (ai >= 1 && ai <= 3)
        return 16;
    if (ai == 4)
        return 18;
    if (ai >= 11 && ai <= 19)
        return 8;
    if (ai == 20)
        return 4;
    if (ai >= 31 && ai <= 36)
        return 10;
    if (ai == 41)
        return 16;
    return 0;
}

int IdentifierLength(int prefix)
{
    if (prefix <= 22 || prefix == 30 || prefix == 37 || prefix >= 90)
        return 2;
    if (prefix == 24 || prefix == 25 || (prefix >= 40 && prefix <= 42))
        return 3;
    if ((prefix >= 31 && prefix <= 36) || prefix == 39 || (prefix >= 70 && prefix <= 81))
        return 4;
    return 0;
}

bool IsDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

// Plain decimal digits within the range of a 32-bit integer, else -1.
double IntegerOrMinusOne(QStringView data)
{
    qint64 v = 0;
    for (const QChar c : data) {
        if (!IsDigit(c))
            return -1;
        v = v * 10 + (c.unicode() - u'0');
        if (v > std::numeric_limits<qint32>::max())
            return -1;
    }
    return double(v);
}

} // namespace

bool TDecodeEAN128::Decode(const QString& sEan128)
{
    const QString& text = sEan128;
    if (text.isEmpty())
        return false;
    // Each round reads one element from pos on; the rest, starting at the separator that
    // ended it, is read the same way. A loop over one text, so a long hostile code costs
    // neither stack nor copies.
    qsizetype pos = 0;
    qsizetype c1 = text.indexOf(QLatin1String("]C1"));
    // Once a search finds no separator from some index on, none lies beyond it either.
    qsizetype noSeparatorFrom = text.size();
    const auto nextSeparator = [&](qsizetype from) -> std::pair<qsizetype, int> {
        if (from >= noSeparatorFrom)
            return {-1, 0};
        const auto found = NextSeparator(text, from);
        if (found.first < 0)
            noSeparatorFrom = from;
        return found;
    };
    for (;;) {
        if (c1 >= 0 && c1 < pos)
            c1 = text.indexOf(QLatin1String("]C1"), pos);
        qsizetype start = pos;
        if (c1 >= 0)
            start = c1 + 3;
        else if (const auto [sep, sepLen] = nextSeparator(pos); sep >= 0)
            start = sep + sepLen;
        if (start + 2 > text.size() || !IsDigit(text.at(start)) || !IsDigit(text.at(start + 1)))
            return false;
        const int ai = (text.at(start).unicode() - u'0') * 10 + (text.at(start + 1).unicode() - u'0');

        qsizetype length = text.size() - start;
        if (const auto [sep, sepLen] = nextSeparator(start + 1); sep >= 0)
            length = sep - start;
        else if (text.size() - start > 2 && PredefinedLength(ai) > 0)
            length = std::min<qsizetype>(PredefinedLength(ai), text.size() - start);

        const QStringView element = QStringView(text).mid(start, length);
        const QStringView data = element.mid(IdentifierLength(ai));
        if (!data.isEmpty()) {
            if (ai == 1)
                FDecodedEAN13 = data.toString();
            else if (ai == 30)
                FCountOfItems = IntegerOrMinusOne(data);
            else if (ai == 37)
                FNumberOfUnitsContained = IntegerOrMinusOne(data);
        }
        pos = start + length;
        if (pos >= text.size())
            return true;
    }
}
