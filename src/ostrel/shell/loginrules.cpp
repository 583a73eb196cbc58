#include "loginrules.h"

namespace ostrel::shell {

TLoginArguments TLoginArguments::FromCommandLine(const QStringList& arguments)
{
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
    return text.toUpper() == QStringLiteral("AUTOLOGIN");
}

int AutoLoginWaitMs(bool unattended, const QString& setting)
{
    bool ok = false;
    const int ms = setting.trimmed().toInt(&ok);
    return unattended && ok && ms >= 0 && ms <= 60000 ? ms : kAutoLoginWaitMs;
}

QString GreetingForHour(int hour)
{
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

} // namespace ostrel::shell
