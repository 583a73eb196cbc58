/*
 * Turns text values into typed handler arguments, handler results into answers, and a path into
 * the entry that serves it. The registration functions fill the registry, where AddEntry files
 * each route under its lower-case path and builds a pattern if it has placeholders. Find tries the
 * exact path first and then the patterns. Value keys are lower-case both where Find stores them
 * and where the ReadArg overloads look them up.
 */
#include "apiroutes.h"
#include "api/models/modelmapping.h"

namespace ostrel::apiservice {

namespace {

// The flag tells an absent value from one that was sent empty, which the returned text alone
// cannot.
QString Value(const TApiServiceCall& call, QLatin1StringView key, bool& present)
{
    const auto it = call.Values.constFind(QString(key).toLower());
    present = it != call.Values.constEnd();
    return present ? *it : QString();
}

// The quoted text is cut to 100 characters to keep the answer short. Both texts go into one arg
// call, so a "%1" in the value is not replaced in turn.
[[noreturn]] void BadValue(QLatin1StringView key, const QString& text)
{
    throw EApiHttpError(400, QStringLiteral("Ugyldig verdi for %1: %2").arg(QString(key), text.left(100)));
}

// Empty text, "12a" and "3000000000" (beyond 32 bits) all end in a 400.
qint32 ParseInt(QLatin1StringView key, const QString& text)
{
    bool ok = false;
    const qint32 value = text.toInt(&ok);
    if (!ok)
        BadValue(key, text);
    return value;
}

} // namespace

// The unnamed pointer only selects the overload by type; the registry passes a null one and it is
// never read.
qint32 ReadArg(const TApiServiceCall& call, QLatin1StringView key, qint32*)
{
    bool present = false;
    const QString text = Value(call, key, present);
    if (!present)
        throw EApiHttpError(400, QStringLiteral("Mangler parameter %1").arg(QString(key)));
    return ParseInt(key, text);
}

// Only "true" and "false" count, in any case; "1" or an empty value answers 400.
bool ReadArg(const TApiServiceCall& call, QLatin1StringView key, bool*)
{
    bool present = false;
    const QString text = Value(call, key, present);
    if (!present)
        throw EApiHttpError(400, QStringLiteral("Mangler parameter %1").arg(QString(key)));
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    BadValue(key, text);
}

TNullable<QString> ReadArg(const TApiServiceCall& call, QLatin1StringView key, TNullable<QString>*)
{
    bool present = false;
    const QString text = Value(call, key, present);
    return present ? TNullable<QString>(text) : TNullable<QString>();
}

// Only absence gives no value: a key sent with empty text still goes to ParseInt and answers 400.
TNullable<qint32> ReadArg(const TApiServiceCall& call, QLatin1StringView key, TNullable<qint32>*)
{
    bool present = false;
    const QString text = Value(call, key, present);
    return present ? TNullable<qint32>(ParseInt(key, text)) : TNullable<qint32>();
}

TApiAnswer ModelAnswer(const IapiModel* model)
{
    if (!model)
        return TApiAnswer{204, {}, {}, {}};
    return TApiAnswer{200, "application/json; charset=utf-8", model->Serialize(), {}};
}

TApiAnswer BooleanAnswer(bool value)
{
    return TApiAnswer{200, "application/json; charset=utf-8", value ? "true" : "false", {}};
}

// An empty string is still a value and answers 200; 204 is for no value at all.
TApiAnswer TextAnswer(const TNullable<QString>& value)
{
    if (!value.HasValue())
        return TApiAnswer{204, {}, {}, {}};
    QByteArray body;
    ostrel::api::WriteValue(body, value.Value());
    return TApiAnswer{200, "application/json; charset=utf-8", body, {}};
}

TApiAnswer FileAnswer(const IapiFileResult* file)
{
    if (!file)
        return TApiAnswer{204, {}, {}, {}};
    TApiAnswer answer{200, file->GetMimeType().toLatin1(), file->GetStream(), {}};
    if (answer.ContentType.isEmpty())
        answer.ContentType = "application/octet-stream";
    QString name = file->GetFilename();
    // The name travels inside a quoted header parameter.
    name.remove(QRegularExpression(QStringLiteral(R"([\x00-\x1f"\\])")));
    // A name of a"b\c.pdf has become abc.pdf by now. If nothing is left, the file goes out without
    // this header.
    if (!name.isEmpty())
        answer.Headers.append(qMakePair(QByteArray("Content-Disposition"), "attachment; filename=\"" + name.toUtf8() + '"'));
    return answer;
}

} // namespace ostrel::apiservice

TApiAnswer TApiAnswer::Text(int status, const QString& message)
{
    return TApiAnswer{status, "text/plain; charset=utf-8", message.toUtf8(), {}};
}

// Builds the pattern piece by piece: literal text is escaped, and each placeholder becomes a group
// matching one path segment. "Order/{id}/Lines" matches "order/17/lines" and captures "17" for the
// key "id", but it does not match "order/17/3/lines".
void TApiRouteRegistry::AddEntry(ostrel::api::Verb method, const QString& path,
                                 std::function<TApiAnswer(TApiServiceCall&, bool)> invoke)
{
    auto entry = std::make_unique<Entry>();
    entry->Method = method;
    entry->Path = path;
    entry->Invoke = std::move(invoke);
    static const QRegularExpression placeholder(QStringLiteral(R"(\{([^}/]+)\})"));
    QString pattern;
    qsizetype done = 0;
    for (auto it = placeholder.globalMatch(path); it.hasNext();) {
        const auto m = it.next();
        pattern += QRegularExpression::escape(path.mid(done, m.capturedStart() - done)) + QStringLiteral("([^/]+)");
        entry->PathKeys << m.captured(1);
        done = m.capturedEnd();
    }
    // Only here does the text after the last placeholder join the pattern; a path without
    // placeholders needs none.
    if (!entry->PathKeys.isEmpty()) {
        pattern += QRegularExpression::escape(path.mid(done));
        entry->Pattern = QRegularExpression(QLatin1Char('^') + pattern + QLatin1Char('$'),
                                            QRegularExpression::CaseInsensitiveOption);
    }
    // Must come before the move, which leaves entry null. The pointer stays valid as FEntries
    // grows, because the vector moves the owning pointers and not the entries.
    FExact.insert(path.toLower(), entry.get());
    FEntries.push_back(std::move(entry));
}

const TApiRouteRegistry::Entry* TApiRouteRegistry::Find(const QString& path, QHash<QString, QString>& values) const
{
    // Placeholder routes are in FExact too, under their literal text, so a hit counts only if the
    // entry has no keys.
    if (const Entry* exact = FExact.value(path.toLower()); exact && exact->PathKeys.isEmpty())
        return exact;
    // Patterns are tried in the order they were added and the first match wins, so registration
    // order matters where two overlap.
    for (const auto& entry : FEntries) {
        if (entry->PathKeys.isEmpty())
            continue;
        const auto m = entry->Pattern.match(path);
        if (!m.hasMatch())
            continue;
        // Group 0 is the whole match, so key i belongs to group i + 1.
        for (qsizetype i = 0; i < entry->PathKeys.size(); ++i)
            values.insert(entry->PathKeys[i].toLower(), m.captured(int(i + 1)));
        return entry.get();
    }
    return nullptr;
}

QStringList TApiRouteRegistry::Missing() const
{
    QStringList missing;
// Expanded once for each route of the table. The lookup works for placeholder routes as well,
// since AddEntry files them under their unexpanded path.
#define OSTREL_API_CHECK_ROUTE(Controller, Name, ...)                                                     \
    if (!FExact.contains(ostrel::api::routes::Controller##Name.Path().toLower()))                         \
        missing << ostrel::api::routes::Controller##Name.Path();
    OSTREL_API_ALL_ROUTES(OSTREL_API_CHECK_ROUTE)
#undef OSTREL_API_CHECK_ROUTE
    return missing;
}

// The order of the groups is also the order in which Find tries their patterns.
void RegisterAllRoutes(TApiRouteRegistry& registry)
{
    RegisterStatusRoutes(registry);
    RegisterProductOrderRoutes(registry);
    RegisterDeliveryRoutes(registry);
    RegisterTaskRoutes(registry);
    RegisterReportRoutes(registry);
    RegisterWarehouseRoutes(registry);
    RegisterProductRoutes(registry);
}
