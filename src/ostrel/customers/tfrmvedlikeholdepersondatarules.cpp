/*
 * Turns a stored document path into a file name below the archive folder, or into an empty string
 * when the path is refused, and words the message for files left behind. Both functions only build
 * text and touch no file.
 */
#include "tfrmvedlikeholdepersondatarules.h"

#include "archive/documentnames.h"

#include <QDir>

namespace ostrel::customers {

QString PersondataDokumentFil(const QString& folder, const QString& sti)
{
    const QString path = sti.trimmed();
    if (path.isEmpty() || ostrel::archive::IsWebAddress(path))
        return {};
    QString relative = path;
    // Only this copy gets forward slashes, so that "..\x" is caught like "../x"; the returned name
    // keeps the separators as stored.
    relative.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (relative.startsWith(QLatin1Char('/')) || (relative.size() > 1 && relative.at(1) == QLatin1Char(':')))
        return {};
    // Whole parts are compared: "a/../b" is refused, "a..b.pdf" passes.
    for (const QString& part : relative.split(QLatin1Char('/')))
        if (part == QLatin1String(".."))
            return {};
    const QString base = folder.trimmed();
    if (base.isEmpty())
        return {};
    return ostrel::archive::WithTrailingSeparator(base) + path;
}

QString PersondataFilFeilTekst(const QStringList& files)
{
    if (files.isEmpty())
        return {};
    const QString heading = files.size() == 1
                                ? QStringLiteral("Følgende fil kunne ikke slettes, og må slettes manuelt:")
                                : QStringLiteral("Følgende filer kunne ikke slettes, og må slettes manuelt:");
    return heading + QLatin1Char('\n') + files.join(QLatin1Char('\n'));
}

} // namespace ostrel::customers
