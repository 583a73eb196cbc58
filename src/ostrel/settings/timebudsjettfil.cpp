/*
 * Turns the raw bytes of an import file into budget rows, one step at a time. The bytes are
 * decoded and cut into lines, the first line decides the separator, and each line is then split
 * and its four fields converted. The functions share no state, so the caller carries the separator
 * and the line number from step to step. Input that does not fit raises an exception and gives no
 * partial row.
 */
#include "timebudsjettfil.h"

#include "core/exception.h"

#include <QLocale>
#include <QStringDecoder>

namespace ostrel::settings {

namespace {
bool isBlank(QChar c)
{
    return c.unicode() <= 0x20;
}

// An empty or blank text gives a null QVariant, so a missing budget stays distinct from a budget
// of 0. The comma becomes a point before parsing: "37,5" is returned as "37.5", while "1.234,5"
// turns into "1.234.5" and raises.
QVariant budget(const QString& text, int lineNo, const QString& line)
{
    const QString value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed();
    if (value.isEmpty())
        return {};
    bool ok = false;
    const double hours = QLocale::c().toDouble(value, &ok);
    if (!ok || !std::isfinite(hours))
        throw Exception(QStringLiteral("Linje %1: budsjettet «%2» er ikke et tall: %3").arg(lineNo).arg(text, line));
    return value; // exact as written, for a numeric column
}

// Unlike a budget, an empty text is an error here, as are "5,0" and a number outside the range of
// int.
int whole(const QString& text, const char* what, int lineNo, const QString& line)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("Linje %1: %2 «%3» er ikke et heltall: %4")
                            .arg(lineNo)
                            .arg(QString::fromUtf8(what), text, line));
    return value;
}
} // namespace

QStringList LesTimebudsjettLinjer(const QByteArray& data)
{
    QString text;
    if (data.startsWith("\xEF\xBB\xBF")) {
        text = QString::fromUtf8(data.mid(3));
    } else if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(data.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        text = decoder(data.mid(2));
    } else {
        // Latin-1 gives every byte a character, so it can only be the fallback; tried first, it
        // would never fail and UTF-8 would not be recognised.
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(data);
        if (utf8.hasError())
            text = QString::fromLatin1(data);
    }
    // The pair has to go first, or each CR LF would end up as two line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    // Only one empty line is dropped: "a\n\n" still gives "a" and an empty line, which TolkLinje
    // rejects with 0 fields. Empty data gives an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QChar VelgSkilletegn(const QString& firstLine)
{
    // The semicolon is tested before the comma because a line such as 12;5;37,5;40 holds both, the
    // comma being a decimal sign there.
    if (firstLine.contains(QLatin1Char(';')))
        return QLatin1Char(';');
    if (firstLine.contains(QLatin1Char('\t')))
        return QLatin1Char('\t');
    return QLatin1Char(',');
}

QStringList DelLinje(const QString& line, QChar separator)
{
    QStringList fields;
    const int n = int(line.size());
    int p = 0;
    const auto skipBlanks = [&] {
        // A tab counts as a blank, so the test against the separator keeps tab-separated lines
        // from losing their empty fields.
        while (p < n && isBlank(line[p]) && line[p] != separator)
            ++p;
    };
    skipBlanks();
    while (p < n) {
        QString field;
        if (line[p] == QLatin1Char('"')) {
            ++p;
            while (p < n) {
                if (line[p] == QLatin1Char('"')) {
                    if (p + 1 < n && line[p + 1] == QLatin1Char('"')) {
                        field += QLatin1Char('"');
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                field += line[p++];
            }
        } else {
            // The field may be empty: in 12;5;;40 the second of two adjacent separators stops the
            // scan at once, which keeps the third field as an empty one. With a comma as
            // separator, 37,5 has to stand in quotes to remain one field.
            const int start = p;
            while (p < n && !isBlank(line[p]) && line[p] != separator)
                ++p;
            field = line.mid(start, p - start);
        }
        fields << field;
        skipBlanks();
        if (p < n && line[p] == separator) {
            if (p + 1 == n)
                fields << QString(); // a separator at the end: an empty last field
            ++p;
            skipBlanks();
        }
    }
    return fields;
}

TTimebudsjettLinje TolkLinje(const QString& line, QChar separator, int lineNo)
{
    const QStringList f = DelLinje(line, separator);
    if (f.size() != 4)
        throw Exception(QStringLiteral("Linje %1 har %2 felt, ikke 4: %3").arg(lineNo).arg(f.size()).arg(line));
    TTimebudsjettLinje row;
    row.Avdeling = whole(f[0], "avdelingen", lineNo, line);
    row.Uke = whole(f[1], "uken", lineNo, line);
    row.DenneMnd = budget(f[2], lineNo, line);
    row.NesteMnd = budget(f[3], lineNo, line);
    return row;
}

} // namespace ostrel::settings
