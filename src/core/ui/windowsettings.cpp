#include "core/ui/windowsettings.h"

#include <QObject>
#include <QSettings>

namespace ostrel::ui {

QString WindowKey(const QString& className)
{
    return QStringLiteral("Windows/") + className;
}

std::unique_ptr<QSettings> UserSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("Kalvani"), QStringLiteral("Ostrel"));
}

int Tag(const QObject* component)
{
    return component ? component->property("Tag").toInt() : 0;
}

void SetTag(QObject* component, int tag)
{
    if (component)
        component->setProperty("Tag", tag);
}

} // namespace ostrel::ui
