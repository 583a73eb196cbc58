/*
 * Translates the window's settings and the stored preferences into engine properties, and works
 * out what the window shows for backups, log tabs and a refused close. Options go in two steps:
 * OptionsOf builds a plain struct from the settings, and ApplyEngineOptions copies it into the
 * engine. Preferences go straight to the engine through ApplySyncPreferences. The engine's till
 * list has its own ordering and exclusions, which are set through Avdeling().
 */
#include "syncwindowrules.h"

#include <QStringList>

namespace ostrel::possync {

TSyncEngineOptions OptionsOf(const TSyncWindowSettings& s, bool flagAsSent, bool includeVaretelling,
                             const QString& periode, bool extraSale)
{
    TSyncEngineOptions o;
    // A wait of zero or less becomes 1.
    o.RetryWaitTime = std::max(1, s.Timeout);
    o.ReverseProcessingOrder = s.HentSisteForst;
    o.UsePlukkPrioritet = s.PlukkPrioritet;
    o.ReceiveDataOnly = s.KunHent;
    o.FlagAsSentAfterUpdate = flagAsSent;
    o.IncludeVaretellingOnOppgjor = includeVaretelling;
    o.VaretellingPeriode = periode.trimmed();
    o.IncludeExtraSaleProducts = extraSale;
    // Only 0 and 1 are tested, so any other index, -1 included, means all products.
    o.VareOppdateringUtvalg = s.ProductsToSync == 0   ? TVareOppdateringUtvalg::vopIngen
                              : s.ProductsToSync == 1 ? TVareOppdateringUtvalg::vopEndrede
                                                      : TVareOppdateringUtvalg::vopAlle;
    o.DagerSidenEndring = s.ChangeNumberOfDays;
    o.ReplacementVa_Id = s.ReplaceProductNoOnNoExist ? s.ReplacementProductNo.trimmed() : QString();
    return o;
}

void ApplyEngineOptions(TOstrelPos& e, const TSyncEngineOptions& o)
{
    e.RetryWaitTime = o.RetryWaitTime;
    e.ReverseProcessingOrder = o.ReverseProcessingOrder;
    e.UsePlukkPrioritet = o.UsePlukkPrioritet;
    // The till list is told the ordering separately; a change to either ordering option has to
    // reach it as well as the engine.
    e.Avdeling().SetOrdering(o.UsePlukkPrioritet, o.ReverseProcessingOrder);
    e.ReceiveDataOnly = o.ReceiveDataOnly;
    e.FlagAsSentAfterUpdate = o.FlagAsSentAfterUpdate;
    e.IncludeVaretellingOnOppgjor = o.IncludeVaretellingOnOppgjor;
    e.VaretellingPeriode = o.VaretellingPeriode;
    e.IncludeExtraSaleProducts = o.IncludeExtraSaleProducts;
    e.VareOppdateringUtvalg = o.VareOppdateringUtvalg;
    e.DagerSidenEndring = o.DagerSidenEndring;
    e.ReplacementVa_Id = o.ReplacementVa_Id;
    // One setting feeds both replacement properties, so they are equal after this call, and both
    // are empty when the replacement is not ticked.
    e.ReplacementForNonExistingItemNumber = o.ReplacementVa_Id;
    e.IncludeDTS_OstrelPOS = false;
}

// Departments 3 and 8 give "AND Ik_Ku_Id NOT IN (3,8)". An empty list returns no text, because
// "NOT IN ()" is not valid SQL. Only integers are written into the condition.
QString ExclusionOf(const QList<int>& departments)
{
    if (departments.isEmpty())
        return QString();
    QStringList ids;
    for (const int id : departments)
        ids << QString::number(id);
    return QStringLiteral("AND Ik_Ku_Id NOT IN (%1)").arg(ids.join(QLatin1Char(',')));
}

void ApplySyncPreferences(TOstrelPos& e, const TSyncPreferenceValues& p)
{
    e.SendCustomerAndPrice = p.SendCustomerAndPrice;
    e.DeleteItemsOnSendOption = p.DeleteItemsOnSend;
    // The engine takes the weekdays as text. Numbers outside 1 to 7 and repeats are left out: 0,
    // 3, 3, 9 becomes just "3".
    QStringList days;
    for (const int d : p.DeleteItemsWeekDays)
        if (d >= 1 && d <= 7 && !days.contains(QString::number(d)))
            days << QString::number(d);
    e.DeleteItemsWeekDays = days;
    e.SynchonizedRun = p.SynchronizedRun;
    e.StartSendingTime = p.StartSendingTime;
    e.Avdeling().SetExcludePosListSQL(ExclusionOf(p.ExcludedDepartments));
    if (!p.ExcludedTills.isEmpty()) {
        QList<QPair<int, QString>> tills;
        for (const TTillExclusion& t : p.ExcludedTills)
            tills.append({t.Avdelingsnummer, t.Kassenummer});
        e.Avdeling().SetExcludedTills(tills);
    }
}

// Each backup entry gives one row, in the same order, even when both its date and its day count
// are left null.
QList<THealthRow> HealthRows(const THealthSummary& summary)
{
    QList<THealthRow> rows;
    for (const TLastBackupDate& b : summary.LastBackupDates) {
        THealthRow r{b.AvdNr, b.AvdNavn, b.Kassenr, b.DatabaseName, QVariant(), QVariant()};
        // A date in 1900 or earlier counts as no backup.
        if (b.LastBackupDate.isValid() && b.LastBackupDate.date().year() > 1900)
            r.LastBackupDate = b.LastBackupDate;
        // Both ends are included: 0 and 5000 are shown, -1 and 5001 leave the field null.
        if (b.DaysSinceLastBackup >= 0 && b.DaysSinceLastBackup <= 5000)
            r.DaysSinceLastBackup = b.DaysSinceLastBackup;
        rows << r;
    }
    return rows;
}

QString LogTabCaption(int lines) { return lines > 0 ? QStringLiteral("Logg (%1)").arg(lines) : QStringLiteral("Logg"); }

QString ErrorLogTabCaption(int lines)
{
    return lines > 0 ? QStringLiteral("Feillogg (%1)").arg(lines) : QStringLiteral("Feil logg");
}

// Workers are checked first, so with one run and two workers the message names the two workers.
QString CloseRefusal(int runs, int workers)
{
    if (workers > 0)
        return QStringLiteral("Du kan ikke avslutte programmet, fordi det er fortsatt %1 prosesser (tråder) aktive").arg(workers);
    if (runs > 0)
        return QStringLiteral("Du kan ikke avslutte programmet mens synkroniseringen pågår. Trykk «Avbryt» og vent til "
                              "den har stoppet.");
    return QString();
}

} // namespace ostrel::possync
