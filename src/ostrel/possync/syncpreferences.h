// The synchronisation preferences the synchronisation window copies into its engine: the mail
// of the logs, the accumulation after the fetch, the send options with the deletion weekdays,
// the synchronised run and the tills left out of the scheduled run. The preferences dialog
// (class TfrmSyncPreferences, made by class name) keeps and stores them; the window reads them
// through ISyncPreferences.
#pragma once

#include <QList>
#include <QString>
#include <QTime>

namespace ostrel::possync {

// A department left out by its number, or one of its tills.
struct TTillExclusion {
    int Avdelingsnummer = 0;
    QString Kassenummer; // empty: every till of the department
    bool operator==(const TTillExclusion&) const = default;
};

struct TSyncPreferenceValues {
    // Mail of the logs after a scheduled run ("Send logg").
    bool SendLog = false;
    QString SmtpHost;
    QString Sender;
    QString Recipients; // comma-separated
    // "Automatisk akkumulering etter innhenting", with the article statistics.
    bool AutoAccumulate = false;
    bool AccumulateStatistics = false;
    bool SendCustomerAndPrice = false;
    bool DeleteItemsOnSend = false;
    QList<int> DeleteItemsWeekDays; // Monday 1 .. Sunday 7
    // "Aktiver synkronisert kjøring": the send waits for the nightly job or the sending time.
    bool SynchronizedRun = false;
    QTime StartSendingTime;
    // Departments (Ik_Ku_ID) whose tills the scheduled run leaves out; bound as values.
    QList<int> ExcludedDepartments;
    // Departments by number, or a department's till, left out (the preferences dialog's list);
    // bound as values.
    QList<TTillExclusion> ExcludedTills;
    // An exclusion stored in the old form, a condition in SQL, was found; it is never run.
    bool HasOldExclusion = false;
    bool operator==(const TSyncPreferenceValues&) const = default;
};

// What the window asks of the preferences dialog.
class ISyncPreferences {
public:
    virtual ~ISyncPreferences() = default;
    // The stored preferences (read again from the settings).
    virtual TSyncPreferenceValues Values() const = 0;
    // Shows the dialog modally; true when the operator saved.
    virtual bool Execute() = 0;
};

} // namespace ostrel::possync
