#include "archive/privatetemp.h"

#include "core/exception.h"
#include "core/utilities.h"

#include <QMutex>
#include <QTemporaryDir>
#include <memory>

namespace ostrel::archive {

QString PrivateTempFolder()
{
    static QMutex mutex;
    static std::unique_ptr<QTemporaryDir> folder;
    QMutexLocker lock(&mutex);
    if (!folder || !folder->isValid()) {
        // mkdtemp: a fresh name, mode 0700.
        folder = std::make_unique<QTemporaryDir>(GetTempFolder() + QStringLiteral("ostrel-XXXXXX"));
        if (!folder->isValid())
            throw Exception(QStringLiteral("Klarte ikke å opprette en midlertidig katalog: %1").arg(folder->errorString()));
    }
    return folder->path() + QLatin1Char('/');
}

} // namespace ostrel::archive
