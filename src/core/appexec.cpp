/*
 * Runs an external program in three steps: Execute settles the working folder, resolves the
 * program to an absolute path, and then either detaches it or waits for it. Problems with the
 * folder are thrown before ErrNo is touched; later failures store a code in ErrNo and then throw.
 * GetErrorString turns the current ErrNo into text, so it is called after Execute.
 */
#include "core/appexec.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kAccessDenied = 5;
constexpr int kBadFormat = 11;

// Recognises "/", "\" and a drive root such as "C:\". These must keep their separator: "/" would
// become empty, which Execute takes as no folder, and "C:" means the drive's current folder.
bool IsRoot(const QString& path)
{
    return path == QLatin1String("/") || path == QLatin1String("\\")
           || (path.size() == 3 && path.at(1) == u':' && (path.at(2) == u'\\' || path.at(2) == u'/'));
}

} // namespace

TAppExec::TAppExec(QObject* owner) : QObject(owner) {}

void TAppExec::SetExePath(const QString& path)
{
    if (path == FExePath)
        return;
    FExePath = path;
    // Drops one separator: "/opt/app/" is stored as "/opt/app".
    if ((FExePath.endsWith(u'\\') || FExePath.endsWith(u'/')) && !IsRoot(FExePath))
        FExePath.chop(1);
}

void TAppExec::SetWindowState(TWindowState state)
{
    if (state == FWindowState)
        return;
    FWindowState = state;
    // The two fields change together here, and their defaults (Normal and 1) agree, so the early
    // return above is right from the start.
    FShowCommand = state == TWindowState::Minimized ? 2 : state == TWindowState::Maximized ? 3 : 1;
}

void TAppExec::Clear()
{
    ErrNo = -1;
    ExeName.clear();
    FExePath.clear();
    ExeParams.clear();
}

// Codes without a text, such as 7 or -2, leave text untouched, so callers should set it
// beforehand. From 32 upwards the answer is "No error", which includes kStillActive (259).
void TAppExec::GetErrorString(QString& text) const
{
    switch (ErrNo) {
    case -1: text = QStringLiteral("No execution"); break;
    case 0: text = QStringLiteral("System was out of memory, executable file was corrupt, or relocations were invalid"); break;
    case 2: text = QStringLiteral("File was not found"); break;
    case 3: text = QStringLiteral("Path was not found"); break;
    case 5: text = QStringLiteral("Attempt was made to dynamically link to a task, or there was a sharing or network-protection error"); break;
    case 6: text = QStringLiteral("Library required separate data segments for each task"); break;
    case 8: text = QStringLiteral("There was insufficient memory to start the application"); break;
    case 10: text = QStringLiteral("Windows version was incorrect"); break;
    case 11: text = QStringLiteral("Executable file was invalid. Either it was not a Windows application or there was an error in the .EXE image"); break;
    case 12: text = QStringLiteral("Application was designed for a different operating system"); break;
    case 13: text = QStringLiteral("Application was designed for MS-DOS 4.0"); break;
    case 14: text = QStringLiteral("Type of executable file was unknown"); break;
    case 15: text = QStringLiteral("Attempt was made to load a real-mode application (developed for an earlier version of Windows)"); break;
    case 16: text = QStringLiteral("Attempt to load second instance of an executable containing multiple data segments not marked read-only"); break;
    case 19: text = QStringLiteral("Attempt was made to load a compressed executable file. The file must be decompressed before it can be loaded"); break;
    case 20: text = QStringLiteral("Dynamic-link library (DLL) file was invalid. One of the DLLs required to run this application was corrupt"); break;
    case 21: text = QStringLiteral("Application requires 32-bit extensions"); break;
    default:
        if (ErrNo >= 32)
            text = QStringLiteral("No error");
        break;
    }
}

void TAppExec::Execute()
{
    // The working folder is the started program's own; this program's folder stays as it is.
    QString folder;
    if (ChangeDir && !FExePath.isEmpty()) {
        const QFileInfo dir(FExePath);
        if (!dir.exists() || !dir.isDir())
            throw EAppExecChDir(QStringLiteral("Finner ikke mappen %1").arg(FExePath));
        // For a folder, the execute permission is what allows entering it.
        if (!dir.isExecutable())
            throw EAppExecChDir(QStringLiteral("Har ikke tilgang til mappen %1").arg(FExePath));
        folder = dir.absoluteFilePath();
    }
    // Stores the code before throwing, so a handler can read ErrNo. It never returns, and the code
    // after each call relies on that.
    const auto fail = [this](int code, const QString& text) {
        ErrNo = code;
        throw EAppExecWinExec(text);
    };
    const QString name = ExeName.trimmed();
    if (name.isEmpty())
        fail(kFileNotFound, QStringLiteral("Det er ikke valgt noe program som skal startes"));
    // A bare name is looked up in the program search path alone, never in a working folder.
    QString program;
    if (name.contains(u'/') || name.contains(u'\\')) {
        // With the folder /opt/app, "bin\tool" becomes /opt/app/bin/tool; an absolute name ignores
        // the folder.
        const QFileInfo file(QDir(folder.isEmpty() ? QDir::currentPath() : folder), QString(name).replace(u'\\', u'/'));
        // If bin itself is missing the code is 3; if just tool is missing it is 2.
        if (!file.exists())
            fail(file.dir().exists() ? kFileNotFound : kPathNotFound, QStringLiteral("Finner ikke programmet %1").arg(name));
        if (file.isDir() || !file.isExecutable())
            fail(kAccessDenied, QStringLiteral("%1 er ikke et program som kan startes").arg(name));
        program = file.absoluteFilePath();
    } else {
        program = QStandardPaths::findExecutable(name);
        if (program.isEmpty())
            fail(kFileNotFound, QStringLiteral("Finner ikke programmet %1").arg(name));
    }

    if (!Wait) {
        QProcess process;
        process.setProgram(program);
        process.setArguments(ExeParams);
        process.setWorkingDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
        process.setStandardInputFile(QProcess::nullDevice());
        if (!process.startDetached())
            fail(kBadFormat, QStringLiteral("Klarte ikke å starte programmet %1").arg(name));
        return;
    }
    // On the heap because it may have to outlive this call: destroying a QProcess kills a program
    // that is still running.
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments(ExeParams);
    process->setWorkingDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start();
    if (!process->waitForStarted(-1)) {
        // Deleted first, since fail throws and would leave the object behind.
        delete process;
        fail(kBadFormat, QStringLiteral("Klarte ikke å starte programmet %1").arg(name));
    }
    // Blocks the calling thread. Zero or a negative WaitMSeconds becomes -1, which waits without
    // limit.
    if (!process->waitForFinished(WaitMSeconds > 0 ? WaitMSeconds : -1)) {
        // Still running: it goes on by itself, and the process object goes when it ends.
        ErrNo = kStillActive;
        // The deletion needs a running event loop in this thread.
        QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
        return;
    }
    ErrNo = process->exitStatus() == QProcess::NormalExit ? process->exitCode() : -2;
    delete process;
}
