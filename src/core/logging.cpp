/*
 * Turns log calls into entries and hands them to the registered sinks. The level methods build a
 * TLogEntry, whose constructor stamps the time, fixes the exception text and binds the values to
 * the template's holes. Log then appends the logger's properties and passes the same entry to the
 * sinks, which may render it later on another thread. One shared mutex guards the sink list and
 * the properties: logging and reading take it shared, changes take it exclusively.
 */
#include "core/logging.h"
#include "core/exception.h"
#include "core/jsonwriter.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMetaProperty>
#include <QObject>
#include <mutex>

namespace {

// ASCII only, unlike QChar::isLetterOrNumber: a letter such as ø ends the name, so "{Beløp}" is no
// hole and stays plain text.
bool isNameChar(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

struct Hole {
    qsizetype start; // 0-based index of '{'
    qsizetype length;
    QString name;
};

// Holes are "{Name}" or "{@Name}" with Name of letters, digits and underscores, found
// left to right without overlap.
QList<Hole> findHoles(const QString& text)
{
    QList<Hole> holes;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (text[i] != QLatin1Char('{')) {
            ++i;
            continue;
        }
        qsizetype j = i + 1;
        if (j < n && text[j] == QLatin1Char('@'))
            ++j;
        const qsizetype nameStart = j;
        while (j < n && isNameChar(text[j]))
            ++j;
        if (j > nameStart && j < n && text[j] == QLatin1Char('}')) {
            // For "Read {File}" the brace is at 5 and j stops at 10, which gives start 5, length 6
            // and the name "File". An '@' counts in the length but not in the name.
            holes.append({i, j - i + 1, text.mid(nameStart, j - nameStart)});
            i = j + 1;
        } else {
            // Moves on by one character only, so a hole may begin inside the failed attempt:
            // "{{Id}" yields the hole at index 1.
            ++i;
        }
    }
    return holes;
}

QString isoLocalWithOffset(const QDateTime& utc)
{
    const QDateTime local = utc.toLocalTime();
    QString text = local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
    const int offset = local.offsetFromUtc();
    if (offset == 0)
        return text + QLatin1Char('Z');
    // The offset is in seconds and its sign is written separately, so the divisions work on a
    // positive number: -12600 gives 210 minutes and "-03:30".
    const int a = std::abs(offset) / 60;
    text += offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    text += QStringLiteral("%1:%2").arg(a / 60, 2, 10, QLatin1Char('0')).arg(a % 60, 2, 10, QLatin1Char('0'));
    return text;
}

} // namespace

QJsonValue ObjectToJson(const QObject* object)
{
    if (!object)
        return QJsonValue::Null;
    QJsonObject o;
    const QMetaObject* mo = object->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // An unnamed object would otherwise carry an empty objectName in each event. The loop
        // starts at property 0, so inherited properties are included.
        if (qstrcmp(p.name(), "objectName") == 0 && object->objectName().isEmpty())
            continue;
        o.insert(QString::fromLatin1(p.name()), QJsonValue::fromVariant(p.read(object)));
    }
    return o;
}

// ---------------------------------------------------------------------------------------

TLogEntry::TLogEntry(TLogLevel Level, const std::exception* E, const QString& Template, TLogValues Args)
    : TLogEntry(Level, E, Template, QList<QJsonValue>(Args))
{
}

TLogEntry::TLogEntry(TLogLevel Level, const std::exception* E, const QString& Template,
                     const QList<QJsonValue>& Args)
    : FTimestamp(QDateTime::currentDateTimeUtc()), FLevel(Level), FTemplate(Template)
{
    // The text is taken now and the pointer is not kept, so the exception need not outlive the
    // constructor, even when a queued sink renders the entry later.
    if (E)
        FExceptionText = ExceptionLogText(*E);
    Bind(Args);
}

void TLogEntry::Bind(const QList<QJsonValue>& values)
{
    const QList<Hole> holes = findHoles(FTemplate);
    const qsizetype bound = std::min(holes.size(), values.size());
    FArguments.reserve(bound);
    // The hole's 0-based start becomes the 1-based StartIndex, which FormatTemplate turns back;
    // change both together. Three holes with two values bind two, and the third has no argument.
    for (qsizetype j = 0; j < bound; ++j)
        FArguments.append({holes[j].name, values[j], int(holes[j].start + 1), int(holes[j].length)});
}

void TLogEntry::AddArgument(const TLogArgument& Argument) { FArguments.append(Argument); }

ILogEntry& TLogEntry::WithArgument(const QString& Name, const QObject* Value)
{
    FArguments.append({Name, ObjectToJson(Value), -1, 0});
    return *this;
}

ILogEntry& TLogEntry::WithArgument(const QString& Name, const QVariant& Value)
{
    FArguments.append({Name, QJsonValue::fromVariant(Value), -1, 0});
    return *this;
}

ILogEntry& TLogEntry::WithArgument(const QString& Name, const QJsonValue& Value)
{
    FArguments.append({Name, Value, -1, 0});
    return *this;
}

QString TLogEntry::LevelTag(TLogLevel level)
{
    // Indexed by the enum value without a range check, so the order and number of tags must match
    // TLogLevel; the same holds for LevelName.
    static const char* const tags[] = {"VRB", "DBG", "INF", "WRN", "ERR", "FTL"};
    return QString::fromLatin1(tags[level]);
}

QString TLogEntry::LevelName(TLogLevel level)
{
    static const char* const names[] = {"Verbose", "Debug", "Information", "Warning", "Error", "Fatal"};
    return QString::fromLatin1(names[level]);
}

QString TLogEntry::FormatTemplate() const
{
    QString line = isoLocalWithOffset(FTimestamp);
    line += QLatin1Char(' ') + LevelTag(FLevel) + QLatin1Char(' ');
    // The line is assembled from pieces of the template instead of replacing holes in place.
    // Positions therefore stay valid whatever the length of a value, and a value that contains
    // "{Name}" is not expanded again.
    qsizetype copied = 0; // template characters copied so far
    for (const TLogArgument& a : FArguments) {
        if (a.StartIndex < 0)
            continue;
        const qsizetype at = a.StartIndex - 1;
        // Arguments must come in template order. One that starts inside text already copied is
        // skipped, as the piece before it would have a negative length.
        if (at < copied)
            continue;
        line += QStringView(FTemplate).mid(copied, at - copied);
        line += QString::fromUtf8(ostrel::json::ValueText(a.Value));
        // With "Read {File} now", StartIndex 6 and Length 6, at is 5: "Read " is copied, the value
        // follows, and copying resumes at 11 with " now".
        copied = at + a.Length;
    }
    // The rest of the template also brings along holes that got no value, braces included.
    line += QStringView(FTemplate).mid(copied);
    if (!FExceptionText.isEmpty())
        line += QStringLiteral(" (") + FExceptionText + QLatin1Char(')');
    return line;
}

QByteArray TLogEntry::FormatCompactJsonUtf8() const
{
    // Members by name; a later argument replaces the value of an earlier member in place.
    QList<QPair<QString, QJsonValue>> members;
    // Room for the four members put below besides the arguments.
    members.reserve(FArguments.size() + 4);
    auto put = [&members](const QString& name, const QJsonValue& value) {
        for (auto& m : members)
            if (m.first == name) {
                m.second = value;
                return;
            }
        members.append({name, value});
    };
    put(QStringLiteral("@t"), FTimestamp.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z'));
    put(QStringLiteral("@mt"), FTemplate);
    if (!FExceptionText.isEmpty())
        put(QStringLiteral("@x"), FExceptionText);
    put(QStringLiteral("@l"), LevelName(FLevel));
    // Log appends the logger's properties after the bound values, so a property wins over a hole
    // of the same name here, while the text line still shows the hole's value.
    for (const TLogArgument& a : FArguments)
        put(a.Name, a.Value);

    QByteArray out;
    out.reserve(256);
    ostrel::json::ObjectWriter w(out);
    for (const auto& m : members)
        w.Member(m.first, m.second);
    w.End();
    return out;
}

QString TLogEntry::FormatCompactJson() const { return QString::fromUtf8(FormatCompactJsonUtf8()); }

// ---------------------------------------------------------------------------------------

TLogger::~TLogger()
{
    ClearSinks();
}

void TLogger::AddSink(ILogSinkPtr Sink)
{
    std::unique_lock lock(FLock);
    FSinks.append(std::move(Sink));
}

void TLogger::SyncAndClose()
{
    // Works on a copy, so a sink that waits long for its queue does not keep the lock. The shared
    // pointers keep the sinks alive even if ClearSinks runs meanwhile.
    QList<ILogSinkPtr> sinks;
    {
        std::shared_lock lock(FLock);
        sinks = FSinks;
    }
    for (const auto& s : sinks) {
        try {
            s->SyncAndClose();
        } catch (...) {
        }
    }
}

void TLogger::DrainAfterCrash(int ms)
{
    // The crashing thread may hold the lock; then nothing can be drained safely.
    if (!FLock.try_lock_shared())
        return;
    // as_const keeps QList from detaching, which could allocate memory. The sinks are drained in
    // turn and each may use the full ms: two sinks with 500 can take about a second.
    for (const auto& s : std::as_const(FSinks))
        s->DrainWithin(ms);
    FLock.unlock_shared();
}

void TLogger::ClearSinks()
{
    SyncAndClose();
    QList<ILogSinkPtr> released;
    {
        std::unique_lock lock(FLock);
        // The exclusive lock waits for running Log calls. Entries queued since SyncAndClose are
        // not lost, as a queued sink writes what it holds before it is destroyed.
        released.swap(FSinks);
    }
    released.clear(); // queued sinks join their writer threads here, outside the lock
}

int TLogger::SinkCount() const
{
    std::shared_lock lock(FLock);
    return int(FSinks.size());
}

TLogger& TLogger::WithProperty(const QString& Name, const QJsonValue& Value)
{
    std::unique_lock lock(FLock);
    for (auto& a : FArguments)
        if (a.Name == Name) {
            a.Value = Value;
            return *this;
        }
    FArguments.append({Name, Value, -1, 0});
    return *this;
}

TLogger& TLogger::WithProperty(const QString& Name, const QVariant& Value)
{
    // Converts before any lock is taken and leaves locking to the QJsonValue overload; FLock is
    // not recursive, so locking here too would deadlock.
    return WithProperty(Name, QJsonValue::fromVariant(Value));
}

TLogger& TLogger::WithProperty(const QString& Name, const QObject* Value)
{
    return WithProperty(Name, ObjectToJson(Value));
}

QList<TLogArgument> TLogger::Properties() const
{
    std::shared_lock lock(FLock);
    return FArguments;
}

void TLogger::ClearProperties()
{
    std::unique_lock lock(FLock);
    FArguments.clear();
}

void TLogger::Log(const ILogEntryPtr& Entry)
{
    // Held through the writes, so a sink's Write must not call AddSink or WithProperty on this
    // thread: they would wait for this very lock.
    std::shared_lock lock(FLock);
    // Must precede the first Write, because a queued sink's thread may start rendering the entry
    // at once. Properties have StartIndex -1 and so appear in the JSON event but not in the text
    // line.
    for (const auto& a : FArguments)
        Entry->AddArgument(a);
    for (const auto& s : FSinks) {
        try {
            s->Write(Entry);
        } catch (...) {
            // A sink never fails the caller.
        }
    }
}

void TLogger::Log(TLogLevel Level, const std::exception* E, const QString& Template, TLogValues Args)
{
    Log(std::make_shared<TLogEntry>(Level, E, Template, Args));
}

// No level is filtered out: debug entries reach the same sinks as errors.
void TLogger::LogDebug(const QString& T, TLogValues A) { Log(llDebug, nullptr, T, A); }
void TLogger::LogDebug(const std::exception& E, const QString& T, TLogValues A) { Log(llDebug, &E, T, A); }
void TLogger::LogInformation(const QString& T, TLogValues A) { Log(llInformation, nullptr, T, A); }
void TLogger::LogInformation(const std::exception& E, const QString& T, TLogValues A) { Log(llInformation, &E, T, A); }
void TLogger::LogWarning(const QString& T, TLogValues A) { Log(llWarning, nullptr, T, A); }
void TLogger::LogWarning(const std::exception& E, const QString& T, TLogValues A) { Log(llWarning, &E, T, A); }
void TLogger::LogError(const QString& T, TLogValues A) { Log(llError, nullptr, T, A); }
void TLogger::LogError(const std::exception& E, const QString& T, TLogValues A) { Log(llError, &E, T, A); }

TLogger& Logger()
{
    // Built on the first call, with concurrent first calls made to wait by the language. Its
    // destructor runs at normal process exit and flushes the sinks.
    static TLogger logger;
    return logger;
}
