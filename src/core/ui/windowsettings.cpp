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

QVariant StoredValue(const QSettings& settings, const QString& name)
{
    if (settings.contains(name))
        return settings.value(name);
    for (const QString& key : settings.childKeys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return settings.value(key);
    return QVariant();
}

void StoreValue(QSettings& settings, const QString& name, const QVariant& value)
{
    for (const QString& key : settings.childKeys())
        if (key != name && key.compare(name, Qt::CaseInsensitive) == 0)
            settings.remove(key);
    settings.setValue(name, value);
}

std::optional<int> StoredInt(const QSettings& settings, const QString& name)
{
    bool ok = false;
    const int value = StoredValue(settings, name).toString().trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<bool> StoredBool(const QSettings& settings, const QString& name)
{
    const QString text = StoredValue(settings, name).toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? std::optional<bool>(number != 0) : std::nullopt;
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
