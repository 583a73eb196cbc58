/*
 * Works out where the program file lies and derives the other folders from it.
 * GetApplicationFolder computes its answer on first use, following deploy.ini when there is one,
 * and caches it until ResetApplicationFolder clears it. The cached folder and the program override
 * are read and written under one mutex.
 */
#include "core/applicationpath.h"
#include "core/inifile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSettings>
#include <climits>
#include <cstdio>

namespace {

QMutex gMutex;
// Empty means not computed yet.
QString gFolder;
QString gExeOverride;
std::function<void(const QString&)> gNotifier;

QString withSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

void notify(const QString& text)
{
    if (gNotifier)
        gNotifier(text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

} // namespace

QString GetExeName()
{
    {
        QMutexLocker lock(&gMutex);
        if (!gExeOverride.isEmpty())
            return gExeOverride;
    }
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    // Without an application object Qt cannot give the path, so the link to the running program is
    // read from /proc.
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

QString GetExeNameWithExt(const QString& Ext)
{
    const QFileInfo exe(GetExeName());
    // Just the last extension is replaced: "a.b.exe" with ".ini" gives "a.b.ini".
    return exe.path() + QLatin1Char('/') + exe.completeBaseName() + Ext;
}

QString GetApplicationFolder()
{
    {
        // The lock is released before the computation because GetExeName takes the same mutex,
        // which is not recursive.
        QMutexLocker lock(&gMutex);
        if (!gFolder.isEmpty())
            return gFolder;
    }
    const QString programFolder = withSeparator(QFileInfo(GetExeName()).absolutePath());
    QString folder = programFolder;
    const QString deployIni = programFolder + QStringLiteral("deploy.ini");
    if (QFileInfo::exists(deployIni)) {
        const TIniFile ini(deployIni);
        QString value = ini.ReadString(QStringLiteral("deploy"), QStringLiteral("folder"), QStringLiteral("."));
        value.replace(QLatin1Char('\\'), QLatin1Char('/')); // a folder written with Windows separators
        // An absolute value replaces the program folder. From /opt/x/bin/, "..\data" ends as
        // /opt/x/data/.
        const QString combined = QDir(programFolder).filePath(value);
        // An unusable path is reported, and the program folder stays in effect.
        if (combined.size() >= PATH_MAX || combined.contains(QChar(0)))
            notify(QStringLiteral("Finner ikke deploy folder ") + combined);
        else
            folder = withSeparator(QDir::cleanPath(QFileInfo(combined).absoluteFilePath()));
    }
    QMutexLocker lock(&gMutex);
    gFolder = folder;
    return gFolder;
}

QString GetInstalledModuleFolder()
{
    // Starts from the program file, so deploy.ini does not affect it.
    return QDir::cleanPath(QFileInfo(GetExeName()).absoluteDir().filePath(QStringLiteral(OSTREL_INSTALLED_MODULE_DIR)));
}

QString GetProgramFilesFolder(const QString& name)
{
    const QString own = QDir(GetApplicationFolder()).filePath(name);
    if (QFileInfo(own).isDir())
        return own;
    return QDir::cleanPath(
        QFileInfo(GetExeName()).absoluteDir().filePath(QStringLiteral(OSTREL_INSTALLED_DATA_DIR "/") + name));
}

void SetApplicationPathNotifier(std::function<void(const QString&)> notifier)
{
    QMutexLocker lock(&gMutex);
    gNotifier = std::move(notifier);
}

void ResetApplicationFolder(const QString& exeName)
{
    QMutexLocker lock(&gMutex);
    gFolder.clear();
    gExeOverride = exeName;
}
