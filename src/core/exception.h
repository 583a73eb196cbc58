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

// A statement the database refused. The message is a Norwegian sentence for the user (the
// text of our own functions' RAISE EXCEPTION as it stands); the server's own text is the
// detail, for the log and a box's details. The SQLSTATE code ("42501" for a missing right)
// lets callers tell a refusal from a failure.
class EDatabaseError : public Exception {
public:
    EDatabaseError(const QString& message, const QString& sqlState, const QString& detail = QString())
        : Exception(message), FSqlState(sqlState), FDetail(detail)
    {
    }
    const QString& SqlState() const noexcept { return FSqlState; }
    const QString& Detail() const noexcept { return FDetail; }
    bool IsPermissionDenied() const noexcept { return FSqlState == QLatin1String("42501"); }

private:
    QString FSqlState;
    QString FDetail;
};

// The silent exception: an operation cancelled on purpose (a refused insert, a declined
// question). Event guards swallow it without a box.
class EAbort : public Exception {
public:
    EAbort() : Exception(QStringLiteral("Operation aborted")) {}
    // With a message of its own, for a log that says what stopped the work.
    explicit EAbort(const QString& message) : Exception(message) {}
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

// What an exception carries beyond its message: the server's text of a database error.
inline QString ExceptionDetail(const std::exception& e)
{
    if (auto* db = dynamic_cast<const EDatabaseError*>(&e))
        return db->Detail();
    return QString();
}

// The message with its detail, as the log keeps it.
inline QString ExceptionLogText(const std::exception& e)
{
    const QString detail = ExceptionDetail(e);
    const QString message = ExceptionMessage(e);
    return detail.isEmpty() || detail == message ? message : message + QStringLiteral(" [") + detail + QLatin1Char(']');
}
