// The rules of the synchronisation window that need no widgets: the option controls as the
// engine's properties, the preferences copied into the engine, the health rows, the tab
// captions and the refusal to close.
#pragma once

#include "ostrelpos.h"
#include "syncpreferences.h"
#include "syncwindowsettings.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

namespace ostrel::possync {

// "Ant. dager:" is used only for "Bare endringer".
inline bool AntDagerEnabled(int productsToSync) { return productsToSync == 1; }

// The window's options as the engine takes them.
struct TSyncEngineOptions {
    int RetryWaitTime = 5;
    bool ReverseProcessingOrder = false;
    bool UsePlukkPrioritet = false;
    bool ReceiveDataOnly = false;
    bool FlagAsSentAfterUpdate = false;
    bool IncludeVaretellingOnOppgjor = false;
    QString VaretellingPeriode;
    bool IncludeExtraSaleProducts = true;
    TVareOppdateringUtvalg VareOppdateringUtvalg = TVareOppdateringUtvalg::vopAlle;
    int DagerSidenEndring = 0;
    QString ReplacementVa_Id; // empty unless the replacement is ticked
};
TSyncEngineOptions OptionsOf(const TSyncWindowSettings& settings, bool flagAsSent, bool includeVaretelling,
                             const QString& periode, bool extraSale);
void ApplyEngineOptions(TOstrelPos& engine, const TSyncEngineOptions& options);

// The preferences the engine takes: the send options, the deletion weekdays (replacing the
// engine's list), the synchronised run and the departments left out of its till list.
// Raises when the till list refuses the exclusion.
void ApplySyncPreferences(TOstrelPos& engine, const TSyncPreferenceValues& preferences);
// The till list's exclusion of whole departments, "" when none.
QString ExclusionOf(const QList<int>& departments);

// One row of "Siste backup": no date unless there is a real one, no day count above 5000
// days or when the database has none to tell.
struct THealthRow {
    QString AvdNr, AvdNavn, Kassenr, DatabaseName;
    QVariant LastBackupDate;      // null when none
    QVariant DaysSinceLastBackup; // null when none
};
QList<THealthRow> HealthRows(const THealthSummary& summary);

// "Logg (%d)" / "Logg", "Feillogg (%d)" / "Feil logg".
QString LogTabCaption(int lines);
QString ErrorLogTabCaption(int lines);

// Why the window may not close now: a run of the engine, or workers still active; empty: it may.
QString CloseRefusal(int runs, int workers);

} // namespace ostrel::possync
