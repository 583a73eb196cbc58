/*
 * Reads the process environment afresh on each call and trims each value, so a blank variable
 * counts as unset; SSH_CONNECTION gets its turn only when CLIENTNAME is blank.
 */
#include "core/wts.h"

#include <QProcessEnvironment>

QString TWTS::ClientName() const
{
    const auto env = QProcessEnvironment::systemEnvironment();
    const QString name = env.value(QStringLiteral("CLIENTNAME")).trimmed();
    if (!name.isEmpty())
        return name;
    // "address port localaddress localport"
    const QString ssh = env.value(QStringLiteral("SSH_CONNECTION")).trimmed();
    if (!ssh.isEmpty())
        return ssh.section(QLatin1Char(' '), 0, 0);
    return {};
}

QString TWTS::DomainName() const
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("CLIENTDOMAIN")).trimmed();
}
