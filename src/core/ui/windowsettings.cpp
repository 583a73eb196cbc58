/*
 * Reads and writes settings so that a value's name matches in any letter case and an unchanged
 * value costs no write. StoreValue clears other spellings and hands over to PutValue, which asks
 * HoldsValue before writing. StoredInt and StoredBool parse the text that StoredValue finds. Tag
 * and SetTag do not use the store: they keep a number as a dynamic property of the object.
 */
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
    // childKeys lists the current group only, so a name in a subgroup is found by its exact path
    // alone.
    for (const QString& key : settings.childKeys())
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return settings.value(key);
    return QVariant();
}

bool HoldsValue(const QSettings& settings, const QString& key, const QVariant& value)
{
    if (!settings.contains(key))
        return false;
    const QVariant stored = settings.value(key);
    if (stored == value)
        return true;
    // Read back from the file a number or a yes/no is its text.
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::QString:
        // A stored "5" equals the number 5 and "true" equals true, but "1" does not equal true and
        // is written anew.
        return stored.typeId() == QMetaType::QString && stored.toString() == value.toString();
    default:
        return false;
    }
}

void PutValue(QSettings& settings, const QString& key, const QVariant& value)
{
    if (!HoldsValue(settings, key, value))
        settings.setValue(key, value);
}

void StoreValue(QSettings& settings, const QString& name, const QVariant& value)
{
    // childKeys returns a list of its own, so removing keys during the loop does not disturb it.
    for (const QString& key : settings.childKeys())
        if (key != name && key.compare(name, Qt::CaseInsensitive) == 0)
            settings.remove(key);
    PutValue(settings, name, value);
}

std::optional<int> StoredInt(const QSettings& settings, const QString& name)
{
    bool ok = false;
    // Absent or empty text fails toInt as "abc" does, which leaves ok false.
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
