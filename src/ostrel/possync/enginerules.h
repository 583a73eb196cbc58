// The synchronisation engine's rules, apart from its connections, threads and signals: what
// a log line looks like and what a service is told of it, when the schedule fires, how a
// till's article number is resolved, and how the ERP login is written for a connection string.
#pragma once

#include "tillrow.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QTime>

namespace ostrel::possync {

class TEngineRules {
public:
    // The status a service's OnAddLog gets for a line given with severity: 2 warning, 1 error,
    // 4 any other; 0 for kls_OK, whose lines (errors among them) the service is not given.
    static int ServiceStatus(TKasseLogSeverity severity);
    // The text a service is given: "AvdID <id>, KasseNr <till>: <msg>" while the till list
    // stands on a till, the message alone otherwise; empty for a blank message.
    static QString ServiceText(const QString& msg, const TTillRow* row);
    // A line of the visible log: "dd.mm.yyyy hh:mm:ss  : <msg>".
    static QString LogLine(const QDateTime& stamp, const QString& msg);
    // The schedule fires in the minute of its start time (hour and minute compared).
    static bool IsScheduledMinute(const QTime& now, const QTime& start);

    // How a till's article number was resolved against the ERP's articles and aliases.
    enum class TResolved { Own, Alias, Replacement, ReplacementAlias, None };
    // The ERP article number for the till's number vaId (trimmed): the number itself, the
    // article of its alias, the replacement number or the article of the replacement's
    // alias; articles and aliases are keyed in lower case. None leaves result the trimmed number.
    static TResolved ResolveItemNumber(const QSet<QString>& articles, const QHash<QString, QString>& aliases,
                                       const QString& vaId, const QString& replacement, QString& result);

    // "key=value" as libpq reads it: a value that holds blanks, quotes or
    // backslashes in single quotes with quotes and backslashes escaped; empty for an empty value.
    static QString ConnInfoFragment(const QString& key, const QString& value);
};

} // namespace ostrel::possync
