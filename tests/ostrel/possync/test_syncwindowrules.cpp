// The synchronisation window's rules without widgets: the window settings stored and read back
// with missing and wrongly typed values, the options as the engine takes them, the preferences
// copied into the engine (the deletion weekdays replacing its list), the health rows, the tab
// captions, the refusal to close and the till picker's condition.
#include "ostrel/possync/syncwindowrules.h"
#include "ostrel/possync/velginternkundekasse.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Saves one set of values to an ini file and reads it back through a second QSettings on the same
// path. Qt shares the pending changes between settings objects of one process, so the second
// object sees them without a sync() in between.
TEST(SyncWindowSettings, StoredValuesComeBack)
{
    QTemporaryDir dir;
    QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    TSyncWindowSettings s;
    s.ReplaceProductNoOnNoExist = true;
    s.ReplacementProductNo = QStringLiteral("ERSTATT");
    s.Timeout = 12;
    s.AutoStartTime = QTime(2, 30);
    s.ProductsToSync = 1;
    s.SystemTray = true;
    s.KunHent = true;
    s.HentSisteForst = true;
    s.IncludeDTS = true;
    s.PlukkPrioritet = true;
    s.ChangeNumberOfDays = 7;
    s.AutoStart = true;
    s.Save(settings);
    QSettings again(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    TSyncWindowSettings r;
    // The second argument says whether DTS can be had. With false, the stored true for IncludeDTS
    // must come back as false while the other values come back as saved.
    r.Load(again, false);
    EXPECT_TRUE(r.ReplaceProductNoOnNoExist);
    EXPECT_EQ(r.ReplacementProductNo, QStringLiteral("ERSTATT"));
    EXPECT_EQ(r.Timeout, 12);
    EXPECT_EQ(r.AutoStartTime, QTime(2, 30));
    EXPECT_EQ(r.ProductsToSync, 1);
    EXPECT_TRUE(r.SystemTray && r.KunHent && r.HentSisteForst && r.PlukkPrioritet && r.AutoStart);
    EXPECT_FALSE(r.IncludeDTS) << "never taken where DTS cannot be had";
    EXPECT_EQ(r.ChangeNumberOfDays, 7);
}

// One stored value at a time, over settings that hold other values: missing or wrongly typed,
// a value without a default stays, one with a default gets it.
TEST(SyncWindowSettings, MissingAndWronglyTypedValues)
{
    // Most held values differ from the defaults, so the table can tell a value that stays from one
    // that is reset: KunHent is held as true and becomes false when its key is missing, while
    // SystemTray is held as true and remains so.
    TSyncWindowSettings held;
    held.ReplacementProductNo = QStringLiteral("HELD");
    held.Timeout = 9;
    held.AutoStartTime = QTime(1, 15);
    held.ProductsToSync = 0;
    held.SystemTray = true;
    held.KunHent = true;
    held.ChangeNumberOfDays = 3;
    held.AutoStart = true;
    struct Case {
        const char* Key;
        QVariant Stored; // invalid: the key is missing
        // Asked of the settings after Load. It is a predicate because the fields have different
        // types.
        std::function<bool(const TSyncWindowSettings&)> Expected;
    };
    // Timeout keeps 9 for a missing key, for "fem" and for 0, since a wait of 0 is not accepted.
    // "25:99" is no time, so 1:15 stays, while "03:45" replaces it. ProductsToSync refuses 7 as
    // out of range. KunHent falls back to false for "ja takk", and ChangeNumberOfDays to 0 for
    // "x", because these two have defaults.
    const Case cases[] = {
        {"Timeout", QVariant(), [](const TSyncWindowSettings& s) { return s.Timeout == 9; }},
        {"Timeout", QStringLiteral("fem"), [](const TSyncWindowSettings& s) { return s.Timeout == 9; }},
        {"Timeout", 0, [](const TSyncWindowSettings& s) { return s.Timeout == 9; }},
        {"AutoStartTime", QStringLiteral("25:99"), [](const TSyncWindowSettings& s) { return s.AutoStartTime == QTime(1, 15); }},
        {"AutoStartTime", QStringLiteral("03:45"), [](const TSyncWindowSettings& s) { return s.AutoStartTime == QTime(3, 45); }},
        {"ProductsToSync", 7, [](const TSyncWindowSettings& s) { return s.ProductsToSync == 0; }},
        {"SystemTray", QStringLiteral("kanskje"), [](const TSyncWindowSettings& s) { return s.SystemTray; }},
        {"SystemTray", QVariant(), [](const TSyncWindowSettings& s) { return s.SystemTray; }},
        {"SystemTray", false, [](const TSyncWindowSettings& s) { return !s.SystemTray; }},
        {"ReplacementProductNo", QVariant(), [](const TSyncWindowSettings& s) { return s.ReplacementProductNo.isEmpty(); }},
        {"KunHent", QVariant(), [](const TSyncWindowSettings& s) { return !s.KunHent; }},
        {"KunHent", QStringLiteral("ja takk"), [](const TSyncWindowSettings& s) { return !s.KunHent; }},
        {"ChangeNumberOfDays", QStringLiteral("x"), [](const TSyncWindowSettings& s) { return s.ChangeNumberOfDays == 0; }},
        {"cbAutoStart", QVariant(), [](const TSyncWindowSettings& s) { return !s.AutoStart; }},
        {"IncludeDTS", QVariant(), [](const TSyncWindowSettings& s) { return !s.IncludeDTS; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Stored.toString().toStdString());
        // A new folder for each case, so that no key stored by an earlier case is found by a later
        // one.
        QTemporaryDir dir;
        QSettings settings(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
        TSyncWindowSettings full = held;
        // All keys are saved first and then one is taken out. A store without any keys is a
        // different case, in which Load leaves even the defaults alone, so a missing key can only
        // be tested among others that exist.
        full.Save(settings);
        settings.remove(QLatin1String(c.Key));
        // An invalid QVariant leaves the key removed; any other value is written in place of the
        // saved one, whatever its type.
        if (c.Stored.isValid())
            settings.setValue(QLatin1String(c.Key), c.Stored);
        settings.sync();
        // Load works on top of what the object already holds, so it has to start from the held
        // values for "stays" to mean anything.
        TSyncWindowSettings s = held;
        s.Load(settings, false);
        EXPECT_TRUE(c.Expected(s));
    }
    // No stored settings at all: nothing changes, the defaults included.
    QTemporaryDir dir;
    QSettings empty(dir.filePath(QStringLiteral("e.ini")), QSettings::IniFormat);
    TSyncWindowSettings s = held;
    // In the loop above a missing key turned KunHent and AutoStart to false and emptied
    // ReplacementProductNo. Here all three keys are missing as well, yet the held values remain,
    // because the store is empty as a whole.
    s.Load(empty, true);
    EXPECT_EQ(s.ReplacementProductNo, QStringLiteral("HELD"));
    EXPECT_TRUE(s.KunHent);
    EXPECT_TRUE(s.AutoStart);
}

// OptionsOf gathers the window settings and the choices that are not stored with them, and
// ApplyEngineOptions writes the result into the engine. The same engine is used twice, so the
// second call must also overwrite what the first one left.
TEST(SyncWindowRules, TheOptionsAsTheEngineTakesThem)
{
    TSyncWindowSettings s;
    s.Timeout = 7;
    s.ProductsToSync = 1;
    s.ChangeNumberOfDays = 14;
    s.ReplacementProductNo = QStringLiteral(" ERSTATT ");
    s.KunHent = true;
    TOstrelPos engine;
    // The period is trimmed on the way: " 203104 " reaches the engine as "203104".
    ApplyEngineOptions(engine, OptionsOf(s, true, true, QStringLiteral(" 203104 "), false));
    EXPECT_EQ(engine.RetryWaitTime, 7);
    EXPECT_EQ(engine.VareOppdateringUtvalg, TVareOppdateringUtvalg::vopEndrede);
    EXPECT_EQ(engine.DagerSidenEndring, 14);
    EXPECT_EQ(engine.ReplacementVa_Id, QString()) << "no replacement while its box is off";
    EXPECT_TRUE(engine.ReceiveDataOnly);
    EXPECT_TRUE(engine.FlagAsSentAfterUpdate);
    EXPECT_TRUE(engine.IncludeVaretellingOnOppgjor);
    EXPECT_EQ(engine.VaretellingPeriode, QStringLiteral("203104"));
    EXPECT_FALSE(engine.IncludeExtraSaleProducts);
    EXPECT_FALSE(engine.IncludeDTS_OstrelPOS);
    // With the box on, the number held all along is passed on, trimmed from " ERSTATT " to
    // "ERSTATT". ProductsToSync 0 now gives vopIngen where 1 gave vopEndrede.
    s.ReplaceProductNoOnNoExist = true;
    s.ProductsToSync = 0;
    ApplyEngineOptions(engine, OptionsOf(s, false, false, QString(), true));
    EXPECT_EQ(engine.ReplacementVa_Id, QStringLiteral("ERSTATT"));
    EXPECT_EQ(engine.VareOppdateringUtvalg, TVareOppdateringUtvalg::vopIngen);
    // The number of days only matters for index 1, the choice that becomes vopEndrede, so the
    // field is enabled for that one alone.
    const std::pair<int, bool> days[] = {{0, false}, {1, true}, {2, false}};
    for (const auto& [index, enabled] : days)
        EXPECT_EQ(AntDagerEnabled(index), enabled) << index;
}

// The weekdays of the preferences replace the engine's list: a day taken out is gone.
TEST(SyncWindowRules, ThePreferencesReplaceTheEnginesWeekdaysAndExclusion)
{
    TOstrelPos engine;
    TSyncPreferenceValues p;
    p.DeleteItemsOnSend = true;
    // The 3 given twice is listed once and 9, which is no weekday, is dropped, so the engine gets
    // "1" and "3".
    p.DeleteItemsWeekDays = {1, 3, 3, 9};
    p.ExcludedDepartments = {1000, 1002};
    p.SynchronizedRun = true;
    p.StartSendingTime = QTime(5, 30);
    ApplySyncPreferences(engine, p);
    EXPECT_EQ(engine.DeleteItemsWeekDays, (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_TRUE(engine.DeleteItemsOnSendOption);
    EXPECT_TRUE(engine.SynchonizedRun);
    EXPECT_EQ(engine.StartSendingTime, QTime(5, 30));
    // ExcludePosListSQL() gives the condition back with its numbers written in, while Values()
    // holds the same numbers for binding.
    EXPECT_EQ(engine.Avdeling().ExcludePosListSQL(), QStringLiteral("AND Ik_Ku_Id NOT IN (1000,1002)"));
    EXPECT_EQ(engine.Avdeling().Values(), (QVariantList{1000, 1002})) << "the departments are bound as values";
    p.DeleteItemsWeekDays = {5};
    p.ExcludedDepartments.clear();
    // Applied to the same engine again: {5} after {1,3} must leave 5 alone, and an emptied
    // department list must clear the old condition and not merely skip it.
    ApplySyncPreferences(engine, p);
    EXPECT_EQ(engine.DeleteItemsWeekDays, QStringList{QStringLiteral("5")});
    EXPECT_EQ(engine.Avdeling().ExcludePosListSQL(), QString());
}

TEST(SyncWindowRules, HealthRowsCaptionsAndTheRefusalToClose)
{
    // Three databases, one for each way a row can look: no backup date, a backup 6000 days old and
    // one from yesterday. The rows keep the order of the summary.
    THealthSummary summary;
    TLastBackupDate none;
    none.DatabaseName = QStringLiteral("kasse1");
    TLastBackupDate old;
    old.DatabaseName = QStringLiteral("kasse2");
    old.LastBackupDate = QDateTime(QDate(2010, 1, 1), QTime(3, 0));
    old.DaysSinceLastBackup = 6000;
    TLastBackupDate recent;
    recent.LastBackupDate = QDateTime(QDate(2031, 4, 6), QTime(3, 0));
    recent.DaysSinceLastBackup = 1;
    summary.LastBackupDates = {none, old, recent};
    const QList<THealthRow> rows = HealthRows(summary);
    ASSERT_EQ(rows.size(), 3);
    // Without a backup date both cells are null variants, so the row cannot be mistaken for one
    // with zero days.
    EXPECT_TRUE(rows[0].LastBackupDate.isNull() && rows[0].DaysSinceLastBackup.isNull());
    // Only the count is left out for the old backup; its date is still shown.
    EXPECT_EQ(rows[1].LastBackupDate.toDateTime(), old.LastBackupDate);
    EXPECT_TRUE(rows[1].DaysSinceLastBackup.isNull()) << "above 5000 days no count is shown";
    EXPECT_EQ(rows[2].DaysSinceLastBackup.toInt(), 1);

    EXPECT_EQ(LogTabCaption(0), QStringLiteral("Logg"));
    EXPECT_EQ(LogTabCaption(12), QStringLiteral("Logg (12)"));
    // The error tab's caption is two words without a count and one word with it, and both
    // spellings are compared exactly.
    EXPECT_EQ(ErrorLogTabCaption(0), QStringLiteral("Feil logg"));
    EXPECT_EQ(ErrorLogTabCaption(3), QStringLiteral("Feillogg (3)"));

    // An empty text means the window may close. The second number is written into the message, and
    // a first number above zero refuses by itself even when the second is 0.
    EXPECT_EQ(CloseRefusal(0, 0), QString());
    EXPECT_EQ(CloseRefusal(0, 2), QStringLiteral("Du kan ikke avslutte programmet, fordi det er fortsatt 2 prosesser (tråder) aktive"));
    EXPECT_FALSE(CloseRefusal(1, 0).isEmpty());
}

TEST(TillPicker, TheConditionOfTheSyncVersions)
{
    struct Case {
        bool posSync, dotNet;
        const char* line;
    };
    // Both flags and neither flag give the same condition, without a version. A till whose version
    // is null counts as version 0. The two leading blanks belong to the text and are compared too.
    const Case cases[] = {
        {true, false, "  ikk_aktiv=1 and ( Ikk_SynkVersjon is null or Ikk_SynkVersjon = 0 )"},
        {false, true, "  ikk_aktiv=1 and Ikk_SynkVersjon = 1"},
        {true, true, "  ikk_aktiv=1"},
        {false, false, "  ikk_aktiv=1"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TillPickerCondition(c.posSync, c.dotNet), QString::fromLatin1(c.line)) << c.posSync << c.dotNet;
}

} // namespace
