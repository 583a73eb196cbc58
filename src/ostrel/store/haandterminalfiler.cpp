/*
 * Keeps the terminal's files under one folder, FFolder, set at construction and ending in a slash
 * so that paths are made by appending a name. Hent runs a fetch from whatever source its caller
 * passes in; HentFraKatalog gives it a file copy and clears the source afterwards. Reading hands
 * the file's bytes to the parsers of haandterminalrules. No other state is held: whether a file
 * exists is asked of the disk at each call.
 */
#include "haandterminalfiler.h"

#include "core/applicationpath.h"
#include "core/exception.h"
#include "core/textfiledecode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace ostrel::store {

namespace {

// A terminal file larger than this is not a terminal's: it is not read.
constexpr qint64 kMaxBytes = 64 * 1024 * 1024;

QString WithSeparator(QString path)
{
    path = QDir::fromNativeSeparators(path);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

// mkpath makes missing parents as well and accepts a folder that already exists, so callers need
// no check first.
QString MadeFolder(const QString& path)
{
    QDir().mkpath(path);
    return path;
}

// A file that is missing, cannot be opened or exceeds the limit gives empty bytes, which the
// parsers turn into an empty list. HarArbeidskopi is what tells a missing working copy from an
// empty one.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return ReadAtMost(f, kMaxBytes).value_or(QByteArray());
}

} // namespace

THaandTerminalFiler::THaandTerminalFiler(QString folder)
    : FFolder(WithSeparator(folder.isEmpty()
                                ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/Haandterminal")
                                : folder))
{
}

QString THaandTerminalFiler::RootDir(const QString& configured)
{
    const QString c = configured.trimmed();
    if (!c.isEmpty() && QFileInfo(c).isDir())
        return WithSeparator(c);
    return WithSeparator(GetApplicationFolder());
}

QString THaandTerminalFiler::InDir(const QString& configured)
{
    return MadeFolder(RootDir(configured) + QStringLiteral("In/"));
}

QString THaandTerminalFiler::DataFileName() const
{
    return FFolder + QStringLiteral("terminaldata.txt");
}

QString THaandTerminalFiler::PrivateFileName() const
{
    return FFolder + QStringLiteral("terminaldata_edited.txt");
}

QString THaandTerminalFiler::DevicePath(const QString& configured)
{
    // The path belongs to the terminal's own file system, so it keeps backslashes and does not go
    // through WithSeparator: "\Temp" gives "\Temp\".
    QString path = configured.trimmed();
    if (path.isEmpty())
        return QStringLiteral("\\My Documents\\");
    if (!path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('\\');
    return path;
}

QString THaandTerminalFiler::VareFileName() const
{
    return FFolder + QStringLiteral("vare.txt");
}

void THaandTerminalFiler::Hent(const std::function<void(const QString& target)>& fetch, const QDateTime& now) const
{
    MadeFolder(FFolder);
    const QString target = DataFileName();
    // With the old file gone, a fetch that leaves nothing behind makes the copy below fail instead
    // of passing old lines off as new.
    QFile::remove(target);
    fetch(target);
    const QString backup = MadeFolder(FFolder + QStringLiteral("TerminalBackup/")) + now.toString(QStringLiteral("yyyyMMddhhmmss")) +
                           QStringLiteral("_data.txt");
    // QFile::copy refuses to overwrite, so a second fetch within the same second has to remove the
    // first one's backup.
    QFile::remove(backup);
    if (!QFile::copy(target, backup))
        throw Exception(QStringLiteral("En feil oppstod ved kopiering av %1 til %2")
                            .arg(QDir::toNativeSeparators(target), QDir::toNativeSeparators(backup)));
}

void THaandTerminalFiler::HentFraKatalog(const QString& configured, const QDateTime& now) const
{
    const QString source = InDir(configured) + QStringLiteral("data.txt");
    Hent(
        [&](const QString& target) {
            if (!QFile::copy(source, target))
                throw Exception(QStringLiteral("En feil oppstod ved kopiering av %1 til %2")
                                    .arg(QDir::toNativeSeparators(source), QDir::toNativeSeparators(target)));
        },
        now);
    // The source goes last, once both the data file and its backup exist; an error before this
    // leaves it in place for another try.
    if (QFile::exists(source) && !QFile::remove(source))
        throw Exception(QStringLiteral("Klarte ikke å slette %1").arg(QDir::toNativeSeparators(source)));
}

TDataFil THaandTerminalFiler::LesData() const
{
    return LesDataFil(ReadFile(DataFileName()));
}

bool THaandTerminalFiler::HarArbeidskopi() const
{
    return QFileInfo::exists(PrivateFileName());
}

QList<TTerminalLinje> THaandTerminalFiler::LesArbeidskopi() const
{
    // The qualified name is needed: unqualified, the member function of the same name would be
    // found first and hide the parser.
    return ostrel::store::LesArbeidskopi(ReadFile(PrivateFileName()));
}

void THaandTerminalFiler::LagreArbeidskopi(const QList<TTerminalLinje>& linjer, const QDateTime& now) const
{
    MadeFolder(FFolder);
    if (HarArbeidskopi()) {
        const QString backup = MadeFolder(FFolder + QStringLiteral("TerminalBackup/Local/")) +
                               now.toString(QStringLiteral("yyyy-MM-dd-hh-mm-ss_")) + QStringLiteral("terminaldata_edited.txt");
        QFile::remove(backup);
        QFile::copy(PrivateFileName(), backup);
    }
    // QSaveFile writes beside the old copy and replaces it only at commit, so a failed write
    // leaves the previous working copy whole.
    QSaveFile f(PrivateFileName());
    if (!f.open(QIODevice::WriteOnly) || f.write(SkrivArbeidskopi(linjer)) < 0 || !f.commit())
        throw Exception(QStringLiteral("Klarte ikke å lagre %1").arg(QDir::toNativeSeparators(PrivateFileName())));
}

void THaandTerminalFiler::SlettArbeidskopi() const
{
    QFile::remove(PrivateFileName());
}

void THaandTerminalFiler::SlettFiler() const
{
    QFile::remove(DataFileName());
    SlettArbeidskopi();
}

} // namespace ostrel::store
