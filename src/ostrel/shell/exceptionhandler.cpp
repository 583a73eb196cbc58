#include "exceptionhandler.h"
#include "mainform.h"
#include "recordcommands.h"

#include "core/applicationpath.h"
#include "core/datamodul.h"
#include "core/ui/eventguard.h"
#include "core/dbconnection.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/logging.h"
#include "core/loggingsetup.h"
#include "core/transaction.h"
#include "core/ui/genericmdicontainer.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>

#include <any>
#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <execinfo.h>
#include <fcntl.h>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <unistd.h>
#include <variant>

namespace ostrel::shell {

namespace {

const QString kUnknown = QStringLiteral("Unknown");

QString demangled(const char* name)
{
    int status = 0;
    char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    const QString out = QString::fromLatin1(status == 0 && readable ? readable : name);
    std::free(readable);
    return out;
}

QString stackTrace()
{
    void* frames[64];
    const int count = backtrace(frames, 64);
    char** symbols = backtrace_symbols(frames, count);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QString::fromLocal8Bit(symbols ? symbols[i] : "?");
    std::free(symbols);
    return lines.join(QLatin1Char('\n'));
}

QString crashFolder()
{
    return GetApplicationFolder() + QStringLiteral("Log/");
}

// The file a fatal signal writes to, made ready beforehand: a signal handler may not
// allocate.
char gSignalReportPath[4096] = {};
volatile std::sig_atomic_t gReportWritten = 0;

void writeAll(int fd, const char* text)
{
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0)
            return;
        text += n;
        left -= size_t(n);
    }
}

extern "C" void onFatalSignal(int sig)
{
    if (!gReportWritten && gSignalReportPath[0]) {
        gReportWritten = 1;
        const int fd = ::open(gSignalReportPath, O_WRONLY | O_CREAT | O_APPEND, 0644);
        if (fd >= 0) {
            writeAll(fd, "Ostrel feilrapport\nSignal: ");
            writeAll(fd, sig == SIGSEGV   ? "SIGSEGV (ugyldig minnetilgang)"
                         : sig == SIGBUS  ? "SIGBUS (ugyldig minnetilgang)"
                         : sig == SIGFPE  ? "SIGFPE (aritmetisk feil)"
                         : sig == SIGILL  ? "SIGILL (ugyldig instruksjon)"
                         : sig == SIGABRT ? "SIGABRT (avbrutt)"
                                          : "annet signal");
            writeAll(fd, "\n\nStakk:\n");
            void* frames[64];
            backtrace_symbols_fd(frames, backtrace(frames, 64), fd);
            ::close(fd);
        }
        // The last entries before the crash are often the ones that explain it.
        Logger().DrainAfterCrash(2000);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void onTerminate()
{
    QString cls = QStringLiteral("std::terminate");
    QString message;
    if (std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& e) {
            cls = demangled(typeid(e).name());
            message = ExceptionMessage(e);
        } catch (...) {
            cls = QStringLiteral("ukjent objekt");
        }
    }
    gReportWritten = 1; // the abort below must not write a second report
    try {
        const QString report = ComposeCrashReport(cls, message, ActiveWindowClassForLog());
        WriteCrashReport(report);
        Logger().LogError(QStringLiteral("Ostrel avsluttes etter en programfeil: {ErrorMessage}"), {message});
        Logger().SyncAndClose();
    } catch (...) {
    }
    std::abort();
}

} // namespace

bool IsProgrammingError(const std::exception* e)
{
    if (!e)
        return true;
    if (dynamic_cast<const Exception*>(e))
        return false;
    return dynamic_cast<const std::logic_error*>(e) || dynamic_cast<const std::bad_alloc*>(e) ||
           dynamic_cast<const std::bad_cast*>(e) || dynamic_cast<const std::bad_typeid*>(e) ||
           dynamic_cast<const std::bad_function_call*>(e) || dynamic_cast<const std::bad_variant_access*>(e) ||
           dynamic_cast<const std::bad_optional_access*>(e) || dynamic_cast<const std::bad_any_cast*>(e) ||
           dynamic_cast<const std::bad_exception*>(e);
}

QString ActiveWindowClassForLog()
{
    TfrmGenericMDIContainer* container = ActiveContainer();
    return container ? container->GenericMDIClass() : kUnknown;
}

QString ComposeCrashReport(const QString& exceptionClass, const QString& message, const QString& windowClass)
{
    QStringList lines;
    lines << QStringLiteral("Ostrel feilrapport")
          << QStringLiteral("Tidspunkt: ") + QDateTime::currentDateTime().toString(Qt::ISODateWithMs)
          << QStringLiteral("Program: ") + GetExeName()
          << QStringLiteral("Versjon: ") + QStringLiteral(OSTREL_VERSION_STRING)
          << QStringLiteral("Bruker: ") + CurrentUserName() << QStringLiteral("Maskin: ") + CurrentMachineName()
          << QStringLiteral("Vindu-klasse: ") + windowClass << QStringLiteral("Unntak: ") + exceptionClass
          << QStringLiteral("Melding: ") + message << QString() << QStringLiteral("Stakk:") << stackTrace();
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString WriteCrashReport(const QString& report)
{
    QDir().mkpath(crashFolder());
    const QString path = crashFolder() + QStringLiteral("Ostrel_feilrapport_%1_%2.txt")
                                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss_zzz")))
                                             .arg(QCoreApplication::applicationPid());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return {};
    file.write(report.toUtf8());
    return path;
}

void LogExceptionToDatabase(const QString& message, const QString& bugReport)
{
    try {
        const QString windowClass = ActiveWindowClassForLog();
        if (MainForm && MainForm->actiExtensiveLoggingToggle->isChecked())
            Logger().LogError(QStringLiteral("Ostrel unntak i MDI vindu-klasse {MDIClassName} melding {ErrorMessage} "
                                             "rapport {BugReport}"),
                              {windowClass, message, bugReport});
        else
            Logger().LogError(QStringLiteral("Ostrel unntak i MDI vindu-klasse {MDIClassName} melding {ErrorMessage}"),
                              {windowClass, message});
        if (dmDataModul && dmDataModul->Connected())
            dmDataModul->LogToErrorLog(message.left(255).trimmed(),
                                       windowClass == kUnknown ? QString() : windowClass.left(1024).trimmed());
    } catch (...) {
        // Logging never raises a second error.
    }
}

void HandleApplicationException(const std::exception* e)
{
    const QString message = e ? ExceptionMessage(*e) : QStringLiteral("Ukjent feil");
    const QString detail = e ? ExceptionDetail(*e) : QString();
    const QString logged = e ? ExceptionLogText(*e) : message;
    const QString cls = e ? demangled(typeid(*e).name()) : QStringLiteral("ukjent objekt");
    try {
        TScopedTransaction::RollbackOpen(ostrel::db::kMainConnection);
    } catch (...) {
    }
    const QString report = ComposeCrashReport(cls, logged, ActiveWindowClassForLog());
    if (IsProgrammingError(e)) {
        const QString path = WriteCrashReport(report);
        LogExceptionToDatabase(message, report);
        try {
            ShowError(QStringLiteral("Det har oppstått en programfeil (%1): %2\nEn feilrapport er lagret i %3")
                          .arg(cls, message, path.isEmpty() ? QStringLiteral("(kunne ikke lagres)") : path));
        } catch (...) {
        }
        return;
    }
    QPointer<QWidget> active = QApplication::activeWindow();
    try {
        ShowError(QStringLiteral("Følgende er feil:"), message, detail);
    } catch (...) {
    }
    if (active)
        active->activateWindow();
    LogExceptionToDatabase(logged, report);
}

void InstallGuardReporter()
{
    ostrel::ui::SetGuardReporter([](const std::exception* e) { HandleApplicationException(e); });
}

void InstallCrashHandlers()
{
    QDir().mkpath(crashFolder());
    const QByteArray path = QFile::encodeName(
        crashFolder() + QStringLiteral("Ostrel_feilrapport_%1_%2.txt")
                            .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")))
                            .arg(QCoreApplication::applicationPid()));
    std::strncpy(gSignalReportPath, path.constData(), sizeof(gSignalReportPath) - 1);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT})
        std::signal(sig, onFatalSignal);
    std::set_terminate(onTerminate);
}

} // namespace ostrel::shell

TOstrelApplication::TOstrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TOstrelApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EAbort&) {
        TScopedTransaction::RollbackOpen(ostrel::db::kMainConnection);
    } catch (const std::exception& e) {
        ostrel::shell::HandleApplicationException(&e);
    } catch (...) {
        ostrel::shell::HandleApplicationException(nullptr);
    }
    return false;
}
