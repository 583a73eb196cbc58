// The decisions of the daily settlement window that need no widget: the franchise filter of
// its lists, the status menu's direction, the typed correction of a department-day's cash,
// what a transfer page offers for its system, and the export name it proposes.
#pragma once

#include "core/currency.h"

#include <QDate>
#include <QString>
#include <optional>

namespace ostrel::accounting {

// The company name as the Visma client: no spaces, the Norwegian letters plain (Å -> A).
QString CompactClientName(const QString& name);

// The franchise parameter of the lists: -1 every department, 1 franchise departments only,
// 0 own departments only.
int FranchiseFilter(bool showFranchise, bool franchiseOnly);

// The status menu sets booked unless at least half of the selected settlements are booked.
struct TStatusChange {
    bool SetBooked = true;
    QString Caption;
};
TStatusChange StatusChangeOf(int booked, int selected);

// A typed correction: spaces and no-break spaces between thousands are dropped; nothing for
// an empty text; an error naming the text when it is no amount.
std::optional<TCurrency> ParseCorrection(const QString& text);
// A correction as the field shows it: two decimals with a decimal comma.
QString CorrectionText(const TCurrency& amount);

// "Overfør på nytt" is offered for Visma Global (0), Visma Business (2) and Xledger (4);
// "PowerOffice tilpasset" for Visma Business only.
bool OffersTransferAgain(int system);
bool OffersPowerOffice(int system);

// The export name a transfer page shows for its system when the settings hold stored: the
// Visma client (the company's compact name when none is stored), or for DI-Regnskap (1) and
// Visma Business (2) the file, by default "DIImport<date>_<kind>.xml" where only the
// alternative page names the kind ("Kasse" on the settlements, "Kontant" on the cash).
QString ProposedExportName(int system, const QString& stored, bool alternative, bool settlementView,
                           const QDate& today, const QString& companyName);

} // namespace ostrel::accounting
