/*
 * Moves files between the workstation and a terminal whose storage appears as a local folder.
 * Connect waits for that folder, and each file operation then goes through LocalPath, which checks
 * the connection again and turns a device path into a path below the folder. Failures are thrown
 * as Exception with a text for the user. The calls block the thread they run on, Connect for as
 * long as the wait time.
 */
#include "devicelink.h"

#include "core/exception.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

#include <algorithm>
#include <limits>

namespace ostrel::platform {

namespace {

// The terminal's paths are at most this long, as its file system allows.
constexpr int kMaxPath = 260;

bool FolderThere(const QString& folder)
{
    return !folder.isEmpty() && QFileInfo(folder).isDir();
}

// Whether path lies inside root (both canonical).
bool Inside(const QString& root, const QString& path)
{
    // The slash is added before comparing so that a sibling does not match: "/mnt/pda2/x" is not
    // inside "/mnt/pda". A root that already ends in a slash, such as "/", is used as it is.
    return path == root || path.startsWith(root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/'));
}

} // namespace

TDeviceLink::TDeviceLink(QString folder, int waitMs) : FFolder(std::move(folder)), FWaitMs(waitMs) {}

void TDeviceLink::Connect()
{
    // A negative wait counts as 0. The folder is looked at before the deadline, so even a wait of
    // 0 succeeds when the terminal is already there.
    QDeadlineTimer deadline(std::max(0, FWaitMs));
    while (!FolderThere(FFolder)) {
        if (deadline.hasExpired())
            throw Exception(QStringLiteral("Klarte ikke å koble til terminalen"));
        // Sleeps 50 ms at a time, less near the end: with 20 ms left it sleeps 20. The lower bound
        // of 1 keeps the loop from spinning.
        QThread::msleep(static_cast<unsigned long>(std::min<qint64>(50, std::max<qint64>(1, deadline.remainingTime()))));
    }
    FConnected = true;
}

void TDeviceLink::RequireConnected() const
{
    // FConnected stays true after Connect, so the folder is asked for again to notice a terminal
    // undocked since then.
    if (!FConnected || !FolderThere(FFolder))
        throw Exception(QStringLiteral("Klarte ikke å koble til terminalen"));
}

QString TDeviceLink::LocalPath(const QString& devicePath) const
{
    const auto invalid = [&] { return Exception(QStringLiteral("Ugyldig filnavn på terminalen (%1)").arg(devicePath)); };
    RequireConnected();
    // A path of 260 characters passes and one of 261 does not. A null character is refused as
    // well, as it could cut the name short in the file system.
    if (devicePath.size() > kMaxPath || devicePath.contains(QChar()))
        throw invalid();
    // The root is made canonical because Inside compares it with canonical paths. A root that is
    // itself reached through a link would otherwise match nothing.
    const QString root = QFileInfo(FFolder).canonicalFilePath();
    QStringList parts;
    // Both kinds of slash divide the path and empty parts are dropped, so "\My Documents\data.txt"
    // gives "My Documents" and "data.txt", and a leading slash does not make the path absolute.
    for (const QString& p : devicePath.split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        if (p == QLatin1String(".") || p == QLatin1String("..") || p.contains(QLatin1Char(':')))
            throw invalid();
        parts.append(p);
    }
    // A path of slashes alone would name the device folder itself, which is no file.
    if (parts.isEmpty())
        throw invalid();
    QString path = root;
    for (const QString& p : parts) {
        QString name = p;
        // The terminal's file names ignore case: an existing entry of another case is the one.
        const QDir dir(path);
        // Below a folder that does not exist yet there is nothing to match, and the name is used
        // as given.
        if (dir.exists()) {
            const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const auto same = std::find_if(entries.begin(), entries.end(),
                                           [&](const QString& e) { return e.compare(p, Qt::CaseInsensitive) == 0; });
            // An exact match wins over one that differs in case, which matters where the
            // workstation holds both "Data.txt" and "data.txt".
            if (same != entries.end() && !entries.contains(p))
                name = *same;
        }
        path += QLatin1Char('/') + name;
        // A link on the way must not lead out of the device folder.
        const QFileInfo info(path);
        // exists() follows links and is false for a broken one, hence the separate isSymLink(). A
        // broken link has an empty canonical path and is refused, while a name that is not there
        // yet passes, so new files can be made.
        if (info.exists() || info.isSymLink()) {
            const QString real = info.canonicalFilePath();
            if (real.isEmpty() || !Inside(root, real))
                throw invalid();
        }
    }
    return path;
}

void TDeviceLink::CopyFileFromTerminal(const QString& sourceFile, const QString& targetFile)
{
    const QString device = LocalPath(sourceFile);
    QFile source(device);
    // Open-always: a missing device file is made empty, so the local copy is empty too.
    if (!source.open(QIODevice::ReadWrite))
        throw Exception(QStringLiteral("Klarte ikke å åpne filen %1").arg(sourceFile));
    QFile target(targetFile);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(targetFile));
    const qint64 size = source.size();
    if (size < 0)
        throw Exception(QStringLiteral("Feil # %1. Klarte ikke å allokere buffer").arg(static_cast<int>(source.error())));
    const QByteArray bytes = source.read(size);
    if (bytes.size() != size)
        throw Exception(QStringLiteral("Feil # %1. Klarte ikke å lese filen (%2).").arg(static_cast<int>(source.error())).arg(sourceFile));
    // QFile buffers what is written, so a full disk may show up first in flush().
    if (target.write(bytes) != bytes.size() || !target.flush())
        throw Exception(QStringLiteral("Feil # %1. Klarte ikke å skrive filen (%2).").arg(static_cast<int>(target.error())).arg(targetFile));
}

void TDeviceLink::CopyFileToTerminal(const QString& sourceFile, const QString& targetFile, const TCopyProgress& callback)
{
    const QString device = LocalPath(targetFile);
    QFile target(device);
    if (!target.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Exception(QStringLiteral("Klarte ikke å opprette filen %1").arg(targetFile));
    QFile source(sourceFile);
    if (!source.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Klarte ikke å åpne filen %1").arg(sourceFile));
    const qint64 size = source.size();
    // The progress callback counts in 32 bits, so a file above 4294967295 bytes is refused before
    // any block is copied.
    if (size < 0 || size > std::numeric_limits<std::uint32_t>::max())
        throw Exception(QStringLiteral("Feil # %1. Klarte ikke å allokere buffer").arg(static_cast<int>(source.error())));
    const auto total = static_cast<std::uint32_t>(size);
    std::uint32_t copied = 0;
    do {
        // The last block is what remains: 150000 bytes go as 65535, 65535 and 18930, with
        // callbacks at 65535, 131070 and 150000.
        const std::uint32_t block = std::min(BlockSize, total - copied);
        const QByteArray bytes = source.read(block);
        // Fewer bytes than asked for means a read error or a file that shrank during the copy;
        // both end it.
        if (bytes.size() != static_cast<qsizetype>(block))
            throw Exception(QStringLiteral("Feil # %1. Klarte ikke å lese filen (%2).").arg(static_cast<int>(source.error())).arg(sourceFile));
        if (target.write(bytes) != bytes.size())
            throw Exception(QStringLiteral("Feil # %1. Klarte ikke å skrive filen (%2).").arg(static_cast<int>(target.error())).arg(targetFile));
        copied += block;
        if (callback)
            callback(copied, total);
    } while (copied < total);
    if (!target.flush())
        throw Exception(QStringLiteral("Feil # %1. Klarte ikke å skrive filen (%2).").arg(static_cast<int>(target.error())).arg(targetFile));
}

void TDeviceLink::DeleteFileOnTerminal(const QString& fileName)
{
    QString device;
    // Whatever LocalPath refuses, a missing connection included, is reported with the same text as
    // a failed delete.
    try {
        device = LocalPath(fileName);
    } catch (const Exception&) {
        throw Exception(QStringLiteral("Eg feil oppstod ved sletting av filen %1").arg(fileName));
    }
    if (!QFile::remove(device))
        throw Exception(QStringLiteral("Eg feil oppstod ved sletting av filen %1").arg(fileName));
}

} // namespace ostrel::platform
