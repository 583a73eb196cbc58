/*
 * Moves the synchronisation window's settings between QSettings and a plain struct. Load passes
 * stored values through typed readers that give nothing on a bad value, and then either keeps the
 * current value or falls back to a fixed default, depending on the setting. Save writes the same
 * keys back, so the key texts in the two methods must stay equal.
 */
#include "syncwindowsettings.h"

#include <QSettings>

namespace ostrel::possync {

namespace {

// A stored value read as its type; nothing when missing or not of that type.
std::optional<bool> ReadBool(const QSettings& s, const QString& key)
{
    // INI files hand booleans back as text and a store may also give numbers, so both forms are
    // accepted: " 1 " and "True" give true, the number 0 gives false, and "yes" gives nothing.
    const QVariant v = s.value(key);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        if (t == QLatin1String("true") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("false") || t == QLatin1String("0"))
            return false;
    }
    if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong)
        return v.toInt() != 0;
    return std::nullopt;
}

std::optional<int> ReadInt(const QSettings& s, const QString& key)
{
    const QVariant v = s.value(key);
    // A boolean is refused because QVariant would convert true to 1 and pass it off as a number.
    if (!v.isValid() || v.typeId() == QMetaType::Bool)
        return std::nullopt;
    bool ok = false;
    const int i = v.typeId() == QMetaType::QString ? v.toString().trimmed().toInt(&ok) : v.toInt(&ok);
    return ok ? std::optional<int>(i) : std::nullopt;
}

std::optional<QString> ReadString(const QSettings& s, const QString& key)
{
    const QVariant v = s.value(key);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    return std::nullopt;
}

std::optional<QTime> ReadTime(const QSettings& s, const QString& key)
{
    const QVariant v = s.value(key);
    if (v.typeId() == QMetaType::QTime && v.toTime().isValid())
        return v.toTime();
    if (v.typeId() == QMetaType::QString) {
        // "04:30" fails the first format and matches the second; "4:30" lacks the leading zero and
        // needs the third.
        for (const char* format : {"hh:mm:ss", "hh:mm", "h:mm"}) {
            const QTime t = QTime::fromString(v.toString().trimmed(), QLatin1String(format));
            if (t.isValid())
                return t;
        }
    }
    return std::nullopt;
}

template <typename T>
void Keep(T& target, const std::optional<T>& value)
{
    if (value)
        target = *value;
}

} // namespace

void TSyncWindowSettings::Load(QSettings& s, bool dtsAvailable)
{
    // An empty group returns before the fallbacks below, so even the settings with a default of
    // their own keep their current value.
    if (s.childKeys().isEmpty())
        return;
    Keep(ReplaceProductNoOnNoExist, ReadBool(s, QStringLiteral("ReplaceProductNoOnNoExist")));
    ReplacementProductNo = ReadString(s, QStringLiteral("ReplacementProductNo")).value_or(QString());
    // Zero, a negative number or unreadable text leaves the current Timeout in place.
    if (const auto t = ReadInt(s, QStringLiteral("Timeout")); t && *t >= 1)
        Timeout = *t;
    Keep(AutoStartTime, ReadTime(s, QStringLiteral("AutoStartTime")));
    if (const auto p = ReadInt(s, QStringLiteral("ProductsToSync")); p && *p >= 0 && *p <= 2)
        ProductsToSync = *p;
    Keep(SystemTray, ReadBool(s, QStringLiteral("SystemTray")));
    KunHent = ReadBool(s, QStringLiteral("KunHent")).value_or(false);
    HentSisteForst = ReadBool(s, QStringLiteral("HentSisteForst")).value_or(false);
    // DTS packages cannot be installed here: the choice is stored, never taken.
    IncludeDTS = dtsAvailable && ReadBool(s, QStringLiteral("IncludeDTS")).value_or(dtsAvailable);
    PlukkPrioritet = ReadBool(s, QStringLiteral("PlukkPrioritet")).value_or(false);
    // A stored -3 becomes 0, as does a missing value.
    ChangeNumberOfDays = std::max(0, ReadInt(s, QStringLiteral("ChangeNumberOfDays")).value_or(0));
    // The key differs from the field's name; Save writes under the same key.
    AutoStart = ReadBool(s, QStringLiteral("cbAutoStart")).value_or(false);
}

void TSyncWindowSettings::Save(QSettings& s) const
{
    s.setValue(QStringLiteral("ReplaceProductNoOnNoExist"), ReplaceProductNoOnNoExist);
    s.setValue(QStringLiteral("ReplacementProductNo"), ReplacementProductNo);
    s.setValue(QStringLiteral("Timeout"), Timeout);
    // Seconds are dropped: 04:00:30 is read back as 04:00:00. An invalid time gives empty text,
    // which ReadTime rejects.
    s.setValue(QStringLiteral("AutoStartTime"), AutoStartTime.toString(QStringLiteral("hh:mm")));
    s.setValue(QStringLiteral("ProductsToSync"), ProductsToSync);
    s.setValue(QStringLiteral("SystemTray"), SystemTray);
    s.setValue(QStringLiteral("KunHent"), KunHent);
    s.setValue(QStringLiteral("HentSisteForst"), HentSisteForst);
    s.setValue(QStringLiteral("IncludeDTS"), IncludeDTS);
    s.setValue(QStringLiteral("PlukkPrioritet"), PlukkPrioritet);
    s.setValue(QStringLiteral("ChangeNumberOfDays"), ChangeNumberOfDays);
    s.setValue(QStringLiteral("cbAutoStart"), AutoStart);
    s.sync();
}

} // namespace ostrel::possync
