/*
 * Splits a shop's server setting into host and port, and a relative document path into folders and
 * file name; the first falls back to a default port, the second throws on a path it refuses.
 */
#include "webshoprules.h"

#include "core/exception.h"

#include <QRegularExpression>

namespace ostrel::webshop {

TServerAddress ServerAddress(const QString& server, int defaultPort)
{
    const QString s = server.trimmed();
    const qsizetype colon = s.lastIndexOf(QLatin1Char(':'));
    if (colon > 0 && s.indexOf(QLatin1Char(':')) == colon) { // one colon: a port (an IPv6 address has several)
        bool ok = false;
        const int port = s.mid(colon + 1).toInt(&ok);
        if (ok && port >= 1 && port <= 65535)
            return {s.left(colon), port};
    }
    return {s, defaultPort};
}

TDocumentPath DocumentPath(const QString& relativePath)
{
    const QString path = relativePath.trimmed();
    QStringList parts = path.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    // Besides a leading slash, a colon as second character counts as absolute, so "C:\x.pdf" is
    // refused.
    const bool absolute = path.startsWith(QLatin1Char('/')) || path.startsWith(QLatin1Char('\\'))
                          || (path.size() > 1 && path[1] == QLatin1Char(':'));
    for (const QString& part : parts)
        if (absolute || part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            throw Exception(QStringLiteral("Dokumentets sti kan ikke sendes til internett: %1").arg(relativePath));
    TDocumentPath result;
    // split gives at least one part, so there is one to take; "a\b/c.pdf" leaves the folders a and
    // b.
    result.FileName = parts.takeLast();
    result.Folders = parts;
    return result;
}

} // namespace ostrel::webshop
