// Starts another program: the program file, its arguments, optionally in a working folder and
// optionally waiting for it to end. The program is started directly with its argument list
// (each item reaches the program as one argument, exactly as given) and never through a
// shell, so no text of an argument can run anything else. Failures raise EAppExec.
#pragma once

#include "core/exception.h"

#include <QObject>
#include <QString>
#include <QStringList>

class EAppExec : public Exception {
public:
    using Exception::Exception;
};
// The working folder could not be used; nothing was started.
class EAppExecChDir : public EAppExec {
public:
    using EAppExec::EAppExec;
};
// The program could not be started.
class EAppExecWinExec : public EAppExec {
public:
    using EAppExec::EAppExec;
};

class TAppExec : public QObject {
    // Owned by its owner as any QObject; it has no signals of its own.
public:
    enum class TWindowState { Normal, Minimized, Maximized };

    explicit TAppExec(QObject* owner = nullptr);

    // The program: a path (relative ones from the working folder when ChangeDir is set), or a
    // bare name looked up in the program search path.
    QString ExeName;
    QStringList ExeParams;
    const QString& ExePath() const { return FExePath; }
    // A trailing separator is dropped, except from a root ("/", "\", "C:\").
    void SetExePath(const QString& path);
    bool ChangeDir = true;   // start the program in ExePath
    bool Wait = false;       // wait for the program to end
    int WaitMSeconds = 0;    // the longest wait; 0 waits as long as it runs
    TWindowState WindowState() const { return FWindowState; }
    void SetWindowState(TWindowState state);
    // The window show command of WindowState (1 normal, 2 minimised, 3 maximised).
    int ShowCommand() const { return FShowCommand; }
    // -1 before any start and after Clear; the error code after a failed start (2: no such
    // file, 3: no such folder, 5: not allowed); the exit code after a waited run (259 when the
    // wait ran out and the program still runs, -2 when it crashed).
    int ErrNo = -1;

    // Starts the program. Raises EAppExecChDir for a working folder that cannot be used and
    // EAppExecWinExec (Norwegian text naming the program) when it cannot be started.
    void Execute();
    // Forgets the program, its arguments and folder; the options stay.
    void Clear();
    // The fixed text of an error code; other codes leave text as it is.
    void GetErrorString(QString& text) const;

    static constexpr int kStillActive = 259;

private:
    QString FExePath;
    TWindowState FWindowState = TWindowState::Normal;
    int FShowCommand = 1;
};
