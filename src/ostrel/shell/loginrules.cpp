/*
 * Turns the command line, the stored settings and the server's error texts into the login window's
 * decisions and Norwegian sentences. The functions work on their arguments alone and touch no
 * window, settings store or connection. LogsInByItself answers whether the login starts unasked,
 * and AutoLoginWaitMs how long it waits first.
 */
#include "loginrules.h"

namespace ostrel::shell {

TLoginArguments TLoginArguments::FromCommandLine(const QStringList& arguments)
{
    // value() gives an empty string past the end of the list, so a short command line needs no
    // length check.
    TLoginArguments a;
    a.Server = arguments.value(0);
    a.Database = arguments.value(1);
    a.Username = arguments.value(2);
    a.Password = arguments.value(3);
    a.AutoLogin = arguments.value(4);
    return a;
}

bool IsAutoLoginWord(const QString& text)
{
    // The text is not trimmed: "AutoLogin" matches, "autologin " with a trailing blank does not.
    return text.toUpper() == QStringLiteral("AUTOLOGIN");
}

bool LogsInByItself(const TLoginArguments& arguments, bool unattended)
{
    return unattended || IsAutoLoginWord(arguments.AutoLogin) || IsAutoLoginWord(arguments.Username) ||
           IsAutoLoginWord(arguments.Password);
}

int AutoLoginWaitMs(bool unattended, const QString& setting)
{
    bool ok = false;
    // For an empty or non-numeric text ok becomes false. Unattended, "0" means no wait and "60000"
    // is still taken, while "60001", "-5" and "1s" give the usual 1000.
    const int ms = setting.trimmed().toInt(&ok);
    return unattended && ok && ms >= 0 && ms <= 60000 ? ms : kAutoLoginWaitMs;
}

QString GreetingForHour(int hour)
{
    // Each limit belongs to the next greeting, and the tests must stay in rising order: 4 is
    // night, 5 morning, 12 afternoon, 18 evening.
    if (hour < 5)
        return QStringLiteral("God natt!");
    if (hour < 10)
        return QStringLiteral("God morgen!");
    if (hour < 12)
        return QStringLiteral("God formiddag!");
    if (hour < 18)
        return QStringLiteral("God ettermiddag!");
    return QStringLiteral("God kveld!");
}

bool IsFreshDatabase(bool hasSettingsRow, const QString& companyName)
{
    // The company name column compares without regard to case, as every text column does.
    return !hasSettingsRow || companyName.trimmed().compare(QStringLiteral("Ostrel"), Qt::CaseInsensitive) == 0;
}

QStringList RecentServersAfterLogin(const QStringList& recent, const QString& server)
{
    constexpr int kKept = 10;
    QStringList out;
    // The server goes first, so the duplicate test drops its older entry: "B" with the list a, b
    // gives B, a. A blank server only leaves the old list tidied.
    for (const QString& name : QStringList{server.trimmed()} + recent) {
        if (name.trimmed().isEmpty() || out.contains(name.trimmed(), Qt::CaseInsensitive))
            continue;
        out << name.trimmed();
        if (out.size() == kKept)
            break;
    }
    return out;
}

TLoginFailure DescribeLoginFailure(const QString& message, const QString& server, const QString& database)
{
    // The connection's own prefix says nothing the sentence does not.
    static const QString kPrefix = QStringLiteral("Kan ikke koble til databasen: ");
    QString detail = message.startsWith(kPrefix) ? message.mid(kPrefix.size()) : message;
    detail = detail.trimmed();
    const QString host = server.trimmed();
    const QString onServer = host.isEmpty() ? QStringLiteral("på denne maskinen") : QStringLiteral("på serveren ") + host;
    // Searches the detail by reference, so it sees the text after the prefix is cut off.
    const auto has = [&detail](const char* text) { return detail.contains(QLatin1String(text), Qt::CaseInsensitive); };

    QString sentence;
    // The order of the tests matters. A refused password can arrive in a text that also holds
    // "connection to server", so the contact test comes after the more exact ones; placed first,
    // it would report a wrong password as an unreachable server.
    if (has("password authentication failed") || has("no password supplied") || has("peer authentication failed") ||
        has("authentication failed") || (has("role \"") && has("does not exist")))
        sentence = QStringLiteral("Brukernavnet eller passordet er feil.");
    else if (has("database \"") && has("does not exist"))
        sentence = QStringLiteral("Databasen %1 finnes ikke %2.").arg(database.trimmed(), onServer);
    else if (has("permission denied for database") || has("not permitted to log in") || has("pg_hba.conf"))
        sentence = QStringLiteral("Du har ikke tilgang til databasen %1 %2.").arg(database.trimmed(), onServer);
    else if (has("could not connect") || has("connection refused") || has("could not translate host name") ||
             has("timeout expired") || has("timed out") || has("no route to host") || has("connection to server"))
        sentence = QStringLiteral("Får ikke kontakt med databaseserveren %1. Kontroller servernavnet og at serveren "
                                  "kjører.")
                       .arg(host.isEmpty() ? QStringLiteral("på denne maskinen") : host);
    else
        sentence = QStringLiteral("Pålogging til databasen %1 %2 mislyktes.").arg(database.trimmed(), onServer);
    return {sentence, detail};
}

} // namespace ostrel::shell
