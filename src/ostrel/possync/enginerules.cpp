/*
 * Turns values handed in by the engine into status numbers, log texts, schedule answers, article
 * numbers and pieces of a connection string. The functions are static, keep no state between calls
 * and do not call each other, so no order of calls is needed. Lookup tables and the current till
 * row come in as arguments and are only read.
 */
#include "enginerules.h"

namespace ostrel::possync {

int TEngineRules::ServiceStatus(TKasseLogSeverity severity)
{
    // There is no default case, so a severity added to the enum gives 4 until it has a case of its
    // own here.
    switch (severity) {
    case TKasseLogSeverity::kls_OK: return 0;
    case TKasseLogSeverity::kls_Warning: return 2;
    case TKasseLogSeverity::kls_Error: return 1;
    case TKasseLogSeverity::klsNone: break;
    }
    return 4;
}

QString TEngineRules::ServiceText(const QString& msg, const TTillRow* row)
{
    if (msg.trimmed().isEmpty())
        return QString();
    // The till number and the message are filled in by one call, so a message that itself holds
    // "%1" is kept as written. The till number goes in untrimmed.
    return row ? QStringLiteral("AvdID %1, KasseNr %2: %3").arg(row->IkKuId).arg(row->KasseNr, msg) : msg;
}

QString TEngineRules::LogLine(const QDateTime& stamp, const QString& msg)
{
    return QStringLiteral("%1  : %2").arg(stamp.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")), msg);
}

bool TEngineRules::IsScheduledMinute(const QTime& now, const QTime& start)
{
    // Seconds are ignored: a start of 02:30 matches from 02:30:00 to 02:30:59, so more than one
    // tick can match. Both times must be valid, because two invalid ones would compare equal.
    return now.isValid() && start.isValid() && now.hour() == start.hour() && now.minute() == start.minute();
}

TEngineRules::TResolved TEngineRules::ResolveItemNumber(const QSet<QString>& articles,
                                                         const QHash<QString, QString>& aliases, const QString& vaId,
                                                         const QString& replacement, QString& result)
{
    // The tills' article numbers come from fixed-width columns: they are looked up trimmed.
    result = vaId.trimmed();
    // Lower case serves the lookup only: "AB12 " is looked up as "ab12", and when that is an
    // article the result is "AB12".
    const QString own = result.toLower();
    const QString other = replacement.trimmed();
    if (articles.contains(own))
        return TResolved::Own;
    // With the alias "a7" pointing to "100", the till's "A7" gives "100". The till's own number
    // and its alias are both tried before the replacement.
    if (const auto a = aliases.constFind(own); a != aliases.constEnd()) {
        result = *a;
        return TResolved::Alias;
    }
    if (!other.isEmpty() && articles.contains(other.toLower())) {
        result = other;
        return TResolved::Replacement;
    }
    // The test for an empty replacement keeps an alias stored under an empty key from being taken
    // as a match.
    if (const auto a = aliases.constFind(other.toLower()); !other.isEmpty() && a != aliases.constEnd()) {
        result = *a;
        return TResolved::ReplacementAlias;
    }
    return TResolved::None;
}

QString TEngineRules::ConnInfoFragment(const QString& key, const QString& value)
{
    if (value.isEmpty())
        return QString();
    bool quote = false;
    QString escaped;
    // The backslash goes in before the character it escapes: o'neil becomes o\'neil and is then
    // put in quotes. A blank only asks for the quotes.
    for (const QChar c : value) {
        if (c == QLatin1Char('\'') || c == QLatin1Char('\\')) {
            escaped += QLatin1Char('\\');
            quote = true;
        } else if (c.isSpace()) {
            quote = true;
        }
        escaped += c;
    }
    return key + QLatin1Char('=') + (quote ? QLatin1Char('\'') + escaped + QLatin1Char('\'') : escaped);
}

} // namespace ostrel::possync
