#include "batchfile.h"

#include "exception.h"

#include <QSaveFile>
#include <QStringConverter>

namespace ostrel {

QByteArray BatchFileBytes(const QStringList& lines, bool utf8Bom)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    if (utf8Bom)
        return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QStringEncoder ansi("windows-1252");
    return ansi.encode(text);
}

QStringList BatchFileLines(const QByteArray& bytes, bool* utf8Bom)
{
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    if (utf8Bom)
        *utf8Bom = bom;
    QString text = bom ? QString::fromUtf8(bytes.mid(3)) : QStringDecoder("windows-1252").decode(bytes);
    QStringList lines = text.split(QStringLiteral("\n"));
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void SaveFileAtOnce(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile f(fileName);
    // The buffer is written out before the commit: a commit whose own flush fails (a full disk)
    // would still rename the cut-off file over the old one.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.flush() || !f.commit())
        throw Exception(QStringLiteral("Klarte ikke å skrive filen %1: %2").arg(fileName, f.errorString()));
}

} // namespace ostrel
