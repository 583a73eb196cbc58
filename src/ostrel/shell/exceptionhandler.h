// What happens to an exception that reaches the application instead of a handler's guard.
//
// The system's own errors (Exception and the runtime errors of libraries) are shown as
// "Følgende er feil:" with their message, and the program goes on. Programming errors (the
// logic errors of the standard library, failed casts and accesses, exhausted memory, and
// anything that is no std::exception) are written to a crash report in the log folder,
// which the user is told about. Both are logged with the record-window class of the active
// window and written to the error log table feillogg.
//
// Fatal signals (segmentation faults, bus and arithmetic errors, illegal instructions,
// aborts) and std::terminate write a crash report of their own before the process ends.
#pragma once

#include <QApplication>
#include <QString>
#include <exception>

namespace ostrel::shell {

// The errors of the program itself, as opposed to the system's own errors.
bool IsProgrammingError(const std::exception* e);

// The record-window class of the active container; "Unknown" when the active window is
// none.
QString ActiveWindowClassForLog();

// The text of a crash report.
QString ComposeCrashReport(const QString& exceptionClass, const QString& message, const QString& windowClass);
// Writes a crash report into the log folder; returns its path, empty when it could not be
// written.
QString WriteCrashReport(const QString& report);

// Logs an exception ("Ostrel unntak i MDI vindu-klasse ...", with the report when extensive
// logging is on) and writes it to feillogg when connected. Never raises.
void LogExceptionToDatabase(const QString& message, const QString& bugReport);

// Shows or reports one exception that reached the application (e is null for objects that
// are no std::exception).
void HandleApplicationException(const std::exception* e);

// Fatal signals and std::terminate write a crash report into the log folder.
void InstallCrashHandlers();

// Errors caught by the windows' guard take the same road as those reaching the application.
void InstallGuardReporter();

} // namespace ostrel::shell

// The application object of Ostrel: exceptions that leave an event handler unguarded end
// here instead of ending the program.
class TOstrelApplication : public QApplication {
    Q_OBJECT
public:
    TOstrelApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
