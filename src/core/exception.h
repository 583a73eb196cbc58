// Base class of the system's own exceptions: each carries the (usually Norwegian) message
// that the user sees. Programming errors are not Exceptions; see the crash report.
#pragma once

#include <QString>
#include <QByteArray>
#include <exception>

class Exception : public std::exception {
public:
    explicit Exception(const QString& message) : FMessage(message), FUtf8(message.toUtf8()) {}
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.constData(); }

private:
    QString FMessage;
    QByteArray FUtf8;
};

// A statement the database refused, with the server's SQLSTATE code ("42501" for a missing
// right), so callers can tell a refusal from a failure.
class EDatabaseError : public Exception {
public:
    EDatabaseError(const QString& message, const QString& sqlState) : Exception(message), FSqlState(sqlState) {}
    const QString& SqlState() const noexcept { return FSqlState; }
    bool IsPermissionDenied() const noexcept { return FSqlState == QLatin1String("42501"); }

private:
    QString FSqlState;
};

// The silent exception: an operation cancelled on purpose (a refused insert, a declined
// question). Event guards swallow it without a box.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
};

[[noreturn]] inline void Abort()
{
    throw EAbort();
}

// The message of any exception, for logging and boxes.
inline QString ExceptionMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Exception*>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}
