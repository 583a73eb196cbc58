#include "mainformrules.h"

namespace ostrel::shell {

QString MainCaption(const QString& title, const QString& companyName)
{
    return QStringLiteral("%1 %2 - %3").arg(title, QStringLiteral("Enterprise"), companyName.trimmed());
}

QString TitleAndVersion(const QString& title, const QString& version)
{
    return QStringLiteral("%1 (%2)").arg(title, version);
}

QString HintPanelText(const QString& hint, const QString& title, const QString& version)
{
    if (!hint.isEmpty() && hint != QStringLiteral("Ostrel"))
        return hint;
    return TitleAndVersion(title, version);
}

QString UserPanelText(const QString& runAsUser, const QString& userName)
{
    return QStringLiteral("Bruker: ") + (runAsUser.isEmpty() ? userName : runAsUser);
}

QString ChooseSkinName(const QString& employeeTheme, const QString& registrySkin)
{
    return employeeTheme.trimmed().isEmpty() ? registrySkin : employeeTheme.trimmed();
}

QString RibbonColourScheme(const QString& skinName)
{
    return skinName.isEmpty() ? QStringLiteral("Blue") : skinName;
}

int RestoredNavigationWidth(int currentWidth, int storedWidth)
{
    return storedWidth > currentWidth ? storedWidth : currentWidth;
}

bool ShouldTrimWorkingSet(qint64 nowMs, qint64 lastInputMs, bool minimised)
{
    return minimised || nowMs - lastInputMs > kIdleTrimAfterMs;
}

} // namespace ostrel::shell
