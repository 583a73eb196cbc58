// The preferences of the till synchronisation in the user's settings: Kalvani/OstrelPosSync,
// group Smtp (all of them, not only the mail ones), under the names the program always used.
//
// The tills left out are a list of departments, or of a department and one of its tills,
// written one a line as "12" or "12/3". An exclusion stored in the old form, as a condition
// in SQL (value memExcludePOSListSQL), is never run: it is read only to tell that it is there,
// and the user is asked for the tills anew.
#pragma once

#include "syncpreferences.h"

#include <memory>

class QSettings;

namespace ostrel::possync {

// The store: QSettings Kalvani/OstrelPosSync (tests move it with QSettings::setPath).
std::unique_ptr<QSettings> SyncSettings();
inline const QString kSyncPreferencesGroup = QStringLiteral("Smtp");

// Reads every value of group Smtp into values: a value that is missing or cannot be read
// takes its default (SendPriceAndCustomer on, the sending time 00:00, everything else off or
// empty), except "Send logg" (Active), which is then left as it is.
void LoadSyncPreferences(QSettings& settings, TSyncPreferenceValues& values);
// Writes every value; the old SQL exclusion is removed, the tills left out replace it.
void SaveSyncPreferences(QSettings& settings, const TSyncPreferenceValues& values);

// The tills left out as text, one a line ("12", "12/3"), and back. Parsing refuses a line that
// is neither, naming it.
QString ExclusionText(const QList<TTillExclusion>& tills);
QList<TTillExclusion> ParseExclusionText(const QString& text);

} // namespace ostrel::possync
