// The rules of goods receipt as plain values: what may be typed on a receipt of each status,
// when the exchange rate is confirmed and which rate a line takes, when the packaging dialog
// runs, the deviation bit sets, and the order of the receipt control form.
#pragma once

#include "core/currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ostrel::purchasing {

// Receipt status (Mk_Status): 0 "Under registrering", 1 "Klart for kontroll", 2 "Kontrollert".
QStringList ReceiptStatusTexts();

// A received quantity (Bld_MottattAntall) typed on a receipt of this status: the warning that
// refuses it, or empty.
QString ReceivedQuantityRefusal(int status);

// A controlled quantity (Bld_Antall) typed or cleared on a receipt of this status.
enum class TControlledStep { Accept, Refuse, ConfirmRate };
struct TControlledDecision {
    TControlledStep Step = TControlledStep::Accept;
    QString Refusal; // the warning when refused
};
TControlledDecision ControlledQuantityDecision(int status, bool hasValue, bool rateConfirmed);
// Whether a confirmed rate still holds after a controlled quantity was typed.
bool RateStaysConfirmed(bool wasConfirmed, bool hasValue, int status);

// Before a receipt line is saved: the warning that refuses it, or empty.
QString LinePostRefusal(int status, bool hasControlledQuantity);
// The rate a saved line takes: the one confirmed last, when the rate is confirmed for the
// receipt or the line has none yet; nothing otherwise (or when no rate is confirmed).
std::optional<TCurrency> LineRate(bool rateConfirmed, bool lineHasRate, TCurrency newRate);

// Whether a received quantity calls for the packaging check: the setting is on and the
// quantity, rounded to a whole number (halves to even), is at least 1.
bool PackagingCheckNeeded(bool checkSetting, TCurrency quantity);

// The question before a receipt with lines without a controlled quantity is set to
// "Kontrollert"; empty when every line has one.
QString UncontrolledLinesQuestion(int count);

// The column the user fills in this status (shaded in the grid); empty for "Kontrollert".
QString FillColumn(int status);

// Whether the rate must be asked for: the order's currency is not the receiving side's.
bool RateMustBeAsked(const QString& receivingCurrency, const QString& orderCurrency);

// Deviations as a bit set: bit n is the n-th deviation in the list's order.
QList<bool> DeviationChecks(qint64 mask, int count);
qint64 DeviationMask(const QList<bool>& checks);

// The packaging of a line against its article (missing values as 0).
struct TPackaging {
    std::optional<TCurrency> VaAntPrEnhet, BlAntPrEnhet, VaMengdePrKartong, BlMengdePrKartong;
};
bool AntPrEnhetDiffers(const TPackaging& p);
bool MengdePrKartongDiffers(const TPackaging& p);
QString AntPrEnhetQuestion(const TPackaging& p);
QString MengdePrKartongQuestion(const TPackaging& p);

// The ORDER BY line of the receipt control form.
QString ControlFormOrderBy(bool groupByProduct, bool byArticle);

} // namespace ostrel::purchasing
