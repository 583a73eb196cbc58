/*
 * Turns paths, web addresses and typed text into file names, by string work alone except for the
 * existence test in FreeNumberedPath. FileNameOfUrl ends in PlainFileName, and FreeNumberedPath
 * builds its candidates with NumberedName, so each naming rule lives in one place.
 */
#include "archive/documentnames.h"

#include "core/utilities.h"

#include <QDir>
#include <QFileInfo>

namespace ostrel::archive {

QString PlainFileName(const QString& name)
{
    QString last = name;
    // Both separators count, whatever the platform: C:\inn/brev.pdf is cut to brev.pdf.
    const int cut = std::max(last.lastIndexOf(QLatin1Char('/')), last.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        last = last.mid(cut + 1);
    last = RemoveInvalidFileNameChars(last).trimmed();
    // Tested after cleaning and trimming, since dots with blanks around them show up only then.
    if (last == QLatin1String(".") || last == QLatin1String(".."))
        return QString();
    return last;
}

QString NumberedName(const QString& fileName, int number)
{
    // Only the last dot splits: arkiv.tar.gz with number 0 becomes arkiv.tar (0).gz.
    const int dot = fileName.lastIndexOf(QLatin1Char('.'));
    const QString base = dot >= 0 ? fileName.left(dot) : fileName;
    const QString ext = dot >= 0 ? fileName.mid(dot) : QString();
    return QStringLiteral("%1 (%2)%3").arg(base).arg(number).arg(ext);
}

std::optional<QString> FreeNumberedPath(const QString& path)
{
    const QFileInfo info(path);
    const QString folder = path.left(path.size() - info.fileName().size());
    for (int n = 0; n <= 255; ++n) {
        const QString candidate = folder + NumberedName(info.fileName(), n);
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
    return std::nullopt;
}

bool IsWebAddress(const QString& entry)
{
    return entry.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           entry.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

QString FileNameOfUrl(const QString& address)
{
    const QUrl url(address.trimmed());
    // The path as it went over the wire, decoded once as UTF-8.
    const QByteArray encoded = url.path(QUrl::FullyEncoded).toLatin1();
    // Decoding comes before the split, so an encoded slash also separates: x%2Fy.pdf gives y.pdf.
    const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(encoded));
    const QString name = PlainFileName(path.section(QLatin1Char('/'), -1));
    return name.isEmpty() ? QStringLiteral("Nedlasting") : name;
}

QString WithTrailingSeparator(const QString& folder)
{
    // An empty folder stays empty; adding a slash would turn it into the root.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QLatin1Char('/');
}

} // namespace ostrel::archive
