/*
 * Turns a document's path into one relative to the document root, by resolving both on disk and
 * cutting the root off the front.
 */
#include "varedokument.h"

#include "core/exception.h"

#include <QDir>
#include <QFileInfo>

namespace ostrel::articles {

QString OutsideRootMessage(const QString& root)
{
    return QStringLiteral("Filen finnes ikke på korrekt område. Filer for bruk i Ostrel må ligge under ") + root;
}

QString RelativeDocumentPath(const QString& root, const QString& file)
{
    const QString canonicalRoot = root.trimmed().isEmpty() ? QString() : QFileInfo(root).canonicalFilePath();
    const QString canonicalFile = QFileInfo(file).canonicalFilePath();
    // canonicalFilePath gives an empty string for a path that does not exist, so a missing file
    // raises here too.
    if (canonicalRoot.isEmpty() || canonicalFile.isEmpty())
        throw Exception(OutsideRootMessage(root));
    // The closing slash keeps siblings out: with root /data/dok the prefix is /data/dok/, so
    // /data/dokument/a.pdf raises while /data/dok/a.pdf gives a.pdf.
    const QString prefix = canonicalRoot.endsWith(QLatin1Char('/')) ? canonicalRoot : canonicalRoot + QLatin1Char('/');
    if (!canonicalFile.startsWith(prefix) || canonicalFile.size() == prefix.size())
        throw Exception(OutsideRootMessage(root));
    return canonicalFile.mid(prefix.size());
}

} // namespace ostrel::articles
