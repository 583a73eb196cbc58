// The process-wide structured logger. A log call names a level, an optional exception, a
// message template with named holes ("Fil {FileName} ble lest") and the values for the
// holes, bound by position. The entry renders itself as one text line for log files and
// as one compact JSON event for the log server; sinks (loggingsinks.h) write it.
//
//   Logger().LogInformation("e2b-xml-filen {FileName} ble opprettet for fakturanr. {InvoiceNo}",
//                           {fileName, invoiceNo});
#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QVariant>
#include <exception>
#include <initializer_list>
#include <memory>
#include <shared_mutex>
#include <type_traits>

class QObject;

enum TLogLevel { llVerbose, llDebug, llInformation, llWarning, llError, llFatal };

// One named value of an entry. StartIndex is the 1-based position of the hole's opening
// brace in the template, -1 for a value without a hole; Length covers the braces.
struct TLogArgument {
    QString Name;
    QJsonValue Value;
    int StartIndex = -1;
    int Length = 0;
};

using TLogValues = std::initializer_list<QJsonValue>;

class ILogEntry {
public:
    virtual ~ILogEntry() = default;
    virtual void AddArgument(const TLogArgument& Argument) = 0;
    // Each appends an argument without a hole and returns the entry, so calls chain.
    virtual ILogEntry& WithArgument(const QString& Name, const QObject* Value) = 0;
    virtual ILogEntry& WithArgument(const QString& Name, const QVariant& Value) = 0;
    virtual ILogEntry& WithArgument(const QString& Name, const QJsonValue& Value) = 0;
    template <typename T>
        requires(!std::is_pointer_v<std::decay_t<T>> && std::is_constructible_v<QJsonValue, const T&>)
    ILogEntry& WithArgument(const QString& Name, const T& Value)
    {
        return WithArgument(Name, QJsonValue(Value));
    }
    virtual QString FormatCompactJson() const = 0;
    virtual QString FormatTemplate() const = 0;
    // The compact JSON event as UTF-8, as it goes over the wire.
    virtual QByteArray FormatCompactJsonUtf8() const = 0;
};

using ILogEntryPtr = std::shared_ptr<ILogEntry>;

class TLogEntry final : public ILogEntry {
public:
    // Timestamp is taken now, in UTC. Values bind to the template's holes by position;
    // surplus values are dropped, holes without a value stay literal.
    TLogEntry(TLogLevel Level, const std::exception* E, const QString& Template, TLogValues Args);
    TLogEntry(TLogLevel Level, const std::exception* E, const QString& Template, const QList<QJsonValue>& Args);

    using ILogEntry::WithArgument;
    void AddArgument(const TLogArgument& Argument) override;
    ILogEntry& WithArgument(const QString& Name, const QObject* Value) override;
    ILogEntry& WithArgument(const QString& Name, const QVariant& Value) override;
    ILogEntry& WithArgument(const QString& Name, const QJsonValue& Value) override;
    QString FormatCompactJson() const override;
    QByteArray FormatCompactJsonUtf8() const override;
    QString FormatTemplate() const override;

    QDateTime Timestamp() const { return FTimestamp; }
    void SetTimestamp(const QDateTime& utc) { FTimestamp = utc; }
    TLogLevel Level() const { return FLevel; }
    const QString& Template() const { return FTemplate; }
    const QString& ExceptionText() const { return FExceptionText; }
    const QList<TLogArgument>& Arguments() const { return FArguments; }

    static QString LevelTag(TLogLevel level);  // "VRB" ... "FTL"
    static QString LevelName(TLogLevel level); // "Verbose" ... "Fatal"

private:
    void Bind(const QList<QJsonValue>& values);

    QDateTime FTimestamp;
    TLogLevel FLevel;
    QString FExceptionText;
    QString FTemplate;
    QList<TLogArgument> FArguments;
};

class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(const ILogEntryPtr& Entry) = 0;
    // Returns when everything written so far has reached its destination.
    virtual void SyncAndClose() = 0;
    // On the crash path (a fatal signal): waits at most ms for what is queued to be written,
    // taking no lock it would wait for and allocating nothing. True when nothing is left.
    virtual bool DrainWithin(int ms) { return true; }
};

using ILogSinkPtr = std::shared_ptr<ILogSink>;

class TLogger {
public:
    TLogger() = default;
    ~TLogger();
    TLogger(const TLogger&) = delete;
    TLogger& operator=(const TLogger&) = delete;

    void AddSink(ILogSinkPtr Sink);
    void ClearSinks(); // SyncAndClose, then releases every sink
    void SyncAndClose();
    // The crash path's SyncAndClose: bounded, without waiting for a lock (see ILogSink).
    void DrainAfterCrash(int ms);
    int SinkCount() const;

    // Sets a property every entry carries; a property of the same name is replaced in place.
    TLogger& WithProperty(const QString& Name, const QJsonValue& Value);
    TLogger& WithProperty(const QString& Name, const QVariant& Value);
    TLogger& WithProperty(const QString& Name, const QObject* Value);
    template <typename T>
        requires(!std::is_pointer_v<std::decay_t<T>> && std::is_constructible_v<QJsonValue, const T&>)
    TLogger& WithProperty(const QString& Name, const T& Value)
    {
        return WithProperty(Name, QJsonValue(Value));
    }
    QList<TLogArgument> Properties() const;
    void ClearProperties();

    // Appends the properties and hands the entry to every sink; a failing sink is skipped.
    void Log(const ILogEntryPtr& Entry);
    void Log(TLogLevel Level, const std::exception* E, const QString& Template, TLogValues Args = {});

    void LogDebug(const QString& Template, TLogValues Args = {});
    void LogDebug(const std::exception& E, const QString& Template, TLogValues Args = {});
    void LogInformation(const QString& Template, TLogValues Args = {});
    void LogInformation(const std::exception& E, const QString& Template, TLogValues Args = {});
    void LogWarning(const QString& Template, TLogValues Args = {});
    void LogWarning(const std::exception& E, const QString& Template, TLogValues Args = {});
    void LogError(const QString& Template, TLogValues Args = {});
    void LogError(const std::exception& E, const QString& Template, TLogValues Args = {});

private:
    mutable std::shared_mutex FLock;
    QList<ILogSinkPtr> FSinks;
    QList<TLogArgument> FArguments;
};

// The one logger of the process; it exists before any other code runs.
TLogger& Logger();

// A QObject's properties as a JSON object (the object form of WithArgument/WithProperty).
QJsonValue ObjectToJson(const QObject* object);
