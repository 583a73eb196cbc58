/*
 * Moves the synchronisation preferences between the settings group and TSyncPreferenceValues, and
 * turns the list of left-out tills into text and back. Loading and saving use the same key names,
 * so a key must be changed in both or the stored value is lost, odd spellings included. Both
 * methods enter the group first and leave it at the end, and the caller gets its QSettings back
 * outside the group. The till list travels as one text value: ExclusionText writes it and
 * ParseExclusionText checks it on the way in.
 */
#include "syncpreferencestore.h"

#include "core/exception.h"
#include "core/ui/windowsettings.h"

#include <QRegularExpression>
#include <QSettings>

namespace ostrel::possync {

namespace {

const QString kOldExclusion = QStringLiteral("memExcludePOSListSQL");
const QString kExcludedTills = QStringLiteral("ExcludedTills");

QString StoredText(const QSettings& settings, const QString& name)
{
    const QVariant v = ostrel::ui::StoredValue(settings, name);
    return v.canConvert<QString>() ? v.toString() : QString();
}

// The fallback applies when StoredBool finds no usable value, so a stored "off" is still returned
// as off.
bool StoredFlag(const QSettings& settings, const QString& name, bool missing)
{
    return ostrel::ui::StoredBool(settings, name).value_or(missing);
}

// Takes a day from 0 to 6 and does not check it; 0 gives "DeleteItemsDayOne". The weekday list
// counts from 1, so callers add one: day 2 is "DeleteItemsDayThree" and weekday 3, Wednesday.
QString DayName(int day)
{
    static const char* const names[] = {"One", "Two", "Three", "Four", "Five", "Six", "Seven"};
    return QStringLiteral("DeleteItemsDay") + QLatin1String(names[day]);
}

// A time stored as "hh:mm" or "hh:mm:ss" (or as a time value); invalid when it is neither.
QTime StoredTime(const QSettings& settings, const QString& name)
{
    const QVariant v = ostrel::ui::StoredValue(settings, name);
    if (v.typeId() == QMetaType::QTime)
        return v.toTime();
    const QString text = v.toString().trimmed();
    // The whole text must match a format. "07:30:15" is taken by the first and "07:30" by the
    // second, while "7:30" gets through only by the last, which allows a single-digit hour.
    for (const char* format : {"HH:mm:ss", "HH:mm", "H:mm"}) {
        const QTime t = QTime::fromString(text, QLatin1String(format));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

std::unique_ptr<QSettings> SyncSettings()
{
    return std::make_unique<QSettings>(QStringLiteral("Kalvani"), QStringLiteral("OstrelPosSync"));
}

void LoadSyncPreferences(QSettings& settings, TSyncPreferenceValues& v)
{
    settings.beginGroup(kSyncPreferencesGroup);
    v.SendLog = StoredFlag(settings, QStringLiteral("Active"), v.SendLog);
    v.SmtpHost = StoredText(settings, QStringLiteral("Server"));
    v.Recipients = StoredText(settings, QStringLiteral("Receipients"));
    v.Sender = StoredText(settings, QStringLiteral("Sender"));
    v.AutoAccumulate = StoredFlag(settings, QStringLiteral("AutomaticAccumulate"), false);
    v.AccumulateStatistics = StoredFlag(settings, QStringLiteral("AutomaticUpdateStatistics"), false);
    v.SendCustomerAndPrice = StoredFlag(settings, QStringLiteral("SendPriceAndCustomer"), true);
    v.DeleteItemsOnSend = StoredFlag(settings, QStringLiteral("DeleteItems"), false);
    v.DeleteItemsWeekDays.clear();
    for (int day = 0; day < 7; ++day)
        if (StoredFlag(settings, DayName(day), false))
            v.DeleteItemsWeekDays << day + 1;
    v.SynchronizedRun = StoredFlag(settings, QStringLiteral("SynchonizedRun"), false);
    const QTime sending = StoredTime(settings, QStringLiteral("StartSendingTime"));
    // Seconds are dropped, since saving writes hours and minutes only: 07:30:45 becomes 07:30.
    v.StartSendingTime = sending.isValid() ? QTime(sending.hour(), sending.minute()) : QTime(0, 0);
    v.HasOldExclusion = !StoredText(settings, kOldExclusion).trimmed().isEmpty();
    // Caught here so that a refused list does not stop the load or skip endGroup() below. Parsing
    // is all or nothing: one bad line also drops the good ones.
    try {
        v.ExcludedTills = ParseExclusionText(StoredText(settings, kExcludedTills));
    } catch (const Exception&) {
        // A list edited by hand into something else leaves out no till; the dialog shows it empty.
        v.ExcludedTills.clear();
    }
    settings.endGroup();
}

void SaveSyncPreferences(QSettings& settings, const TSyncPreferenceValues& v)
{
    settings.beginGroup(kSyncPreferencesGroup);
    using ostrel::ui::StoreValue;
    StoreValue(settings, QStringLiteral("Active"), v.SendLog);
    StoreValue(settings, QStringLiteral("Server"), v.SmtpHost);
    StoreValue(settings, QStringLiteral("Receipients"), v.Recipients);
    StoreValue(settings, QStringLiteral("Sender"), v.Sender);
    StoreValue(settings, QStringLiteral("AutomaticAccumulate"), v.AutoAccumulate);
    StoreValue(settings, QStringLiteral("AutomaticUpdateStatistics"), v.AccumulateStatistics);
    StoreValue(settings, QStringLiteral("SendPriceAndCustomer"), v.SendCustomerAndPrice);
    StoreValue(settings, QStringLiteral("DeleteItems"), v.DeleteItemsOnSend);
    // All seven days are written, the unticked ones as false, so that a day ticked earlier does
    // not stay on.
    for (int day = 0; day < 7; ++day)
        StoreValue(settings, DayName(day), v.DeleteItemsWeekDays.contains(day + 1));
    StoreValue(settings, QStringLiteral("SynchonizedRun"), v.SynchronizedRun);
    StoreValue(settings, QStringLiteral("StartSendingTime"), v.StartSendingTime.toString(QStringLiteral("HH:mm")));
    StoreValue(settings, kExcludedTills, ExclusionText(v.ExcludedTills));
    // The names are compared without regard to case, to catch the old value however it was
    // written. childKeys() returns a list of its own, so removing a key does not disturb the loop.
    // After this a load no longer reports an old exclusion.
    for (const QString& key : settings.childKeys())
        if (key.compare(kOldExclusion, Qt::CaseInsensitive) == 0)
            settings.remove(key);
    settings.endGroup();
}

QString ExclusionText(const QList<TTillExclusion>& tills)
{
    QStringList lines;
    for (const TTillExclusion& t : tills)
        lines << (t.Kassenummer.isEmpty() ? QString::number(t.Avdelingsnummer)
                                          : QStringLiteral("%1/%2").arg(t.Avdelingsnummer).arg(t.Kassenummer));
    return lines.join(QLatin1Char('\n'));
}

// Blank lines are skipped and duplicates kept once, in the order of first appearance:
// "12/3;7;12/3" gives till 3 of department 12, then the whole of department 7.
QList<TTillExclusion> ParseExclusionText(const QString& text)
{
    // Nine digits at most keep the department number within an int, so toInt() below cannot
    // overflow.
    static const QRegularExpression line(QStringLiteral(R"(^\s*(\d{1,9})\s*(?:/\s*([0-9A-Za-z]{1,20})\s*)?$)"));
    QList<TTillExclusion> result;
    // "\r\n" stands first so that it counts as one break.
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n|;")))) {
        if (raw.trimmed().isEmpty())
            continue;
        const auto m = line.match(raw);
        if (!m.hasMatch())
            throw Exception(QStringLiteral("«%1» er ingen avdeling eller kasse. Skriv én på hver linje: avdelingsnummeret "
                                           "(«12») eller avdelingsnummer og kassenummer («12/3»).")
                                .arg(raw.trimmed()));
        // Without a till part the second capture is empty, which is how the list marks a whole
        // department. Till numbers stay text, so "12/3" and "12/03" are different entries, while
        // "012/3" equals "12/3".
        const TTillExclusion t{m.captured(1).toInt(), m.captured(2)};
        if (!result.contains(t))
            result << t;
    }
    return result;
}

} // namespace ostrel::possync
