/*
 * Keeps one row per till in memory and works out its icon from the fetch result, the send result
 * and the log. SetStatus and UpdateStatus create a row that is missing, while the methods for
 * single figures drop a value for an unknown till, so a status has to come first. Refresh judges
 * the rows by all log lines gathered since the last Clear. Sorted hands out an ordered copy and
 * leaves the rows in the order they were added.
 */
#include "oppgjorstatusrules.h"

#include <algorithm>

namespace ostrel::possync {

QString StatusIconText(int icon)
{
    switch (icon) {
    case 1: return QStringLiteral("OK");
    case 2: return QStringLiteral("Advarsel");
    case 3: return QStringLiteral("Feil");
    default: return QStringLiteral("Ingen");
    }
}

void TOppgjorStatusRows::Clear()
{
    FRows.clear();
    FLog.clear();
}

TStatusRow* TOppgjorStatusRows::Find(const QString& avdNr, const QString& kasseNr)
{
    // The numbers are compared as they stand, so "1" and "1 " are two tills; callers have to pass
    // them trimmed alike. The pointer holds until a row is appended.
    for (TStatusRow& r : FRows)
        if (r.Avdnr == avdNr && r.Kassenr == kasseNr)
            return &r;
    return nullptr;
}

TStatusRow& TOppgjorStatusRows::FindOrAppend(const QString& avdNr, const QString& kasseNr)
{
    if (TStatusRow* r = Find(avdNr, kasseNr))
        return *r;
    FRows.append(TStatusRow{});
    FRows.last().Avdnr = avdNr;
    FRows.last().Kassenr = kasseNr;
    // A department number that isn't a number gives 0 and so sorts after the positive ones.
    FRows.last().AvdnrSort = avdNr.toInt();
    return FRows.last();
}

void TOppgjorStatusRows::SetStatus(const TTillStatus& s)
{
    TStatusRow& r = FindOrAppend(s.AvdNr, s.KasseNr);
    r.AvdnrSort = s.AvdNr.toInt();
    r.Ik_Ku_Id = s.IkKuId;
    r.AvdNavn = s.AvdNavn;
    // A negative number means not known and keeps the figure already shown.
    if (s.DaysSinceBackup >= 0)
        r.DagerSidenBackup = s.DaysSinceBackup;
    const QVariant ok = s.Ok == TOKStatus::oksNull ? QVariant() : QVariant(s.Ok == TOKStatus::oksTrue);
    if (s.Type == TOppgjorStatusType::ostHentet)
        r.Hentet = ok;
    else if (s.Type == TOppgjorStatusType::ostSendt)
        r.Sendt = ok;
    else if (s.Type == TOppgjorStatusType::ostHentetNull)
        r.Hentet = QVariant();
    // Messages pile up on the row: "A" and then "B" gives "A,B,". A blank message adds nothing,
    // not even a comma.
    if (!s.AppendMsg.trimmed().isEmpty())
        r.Melding = r.Melding.trimmed() + s.AppendMsg + QLatin1Char(',');
    r.TidBrukt = s.TidBrukt;
}

void TOppgjorStatusRows::UpdateStatus(int ikKuId, const QString& avdNr, int status, const QString& kasseNr,
                                      const QString& avdNavn)
{
    const bool existed = Find(avdNr, kasseNr) != nullptr;
    TStatusRow& r = FindOrAppend(avdNr, kasseNr);
    // An existing row keeps its id and name; only the two results below are replaced.
    if (!existed) {
        r.Ik_Ku_Id = ikKuId;
        r.AvdNavn = avdNavn;
    }
    // Both results are set, never left null: status 6 means both done, while status 2 gives a
    // Sendt of false, which Refresh shows as an error when the run sends.
    r.Sendt = (status & 4) != 0;
    r.Hentet = (status & 2) != 0;
}

void TOppgjorStatusRows::UpdateSisteOppgjor(const QString& avdNr, const QString& kasseNr, const QDateTime& newest)
{
    if (TStatusRow* r = Find(avdNr, kasseNr))
        r->SisteOppgjor = newest;
}

void TOppgjorStatusRows::UpdateOpplastMbps(const QString& avdNr, const QString& kasseNr, double speed)
{
    if (TStatusRow* r = Find(avdNr, kasseNr))
        r->Opplast_mbps = speed;
}

void TOppgjorStatusRows::UpdateNonReconsiledSales(const QString& avdNr, const QString& kasseNr, int count)
{
    if (TStatusRow* r = Find(avdNr, kasseNr))
        r->AntSalgIkkeOppgjort = count;
}

void TOppgjorStatusRows::Refresh(const QList<TTillLogRow>& rows, bool fetching, bool sending)
{
    FLog += rows;
    for (TStatusRow& r : FRows) {
        // FLog grows until Clear, so one line of severity 3 keeps the till's icon at error through
        // later refreshes, even if its results turn good.
        const bool error = std::any_of(FLog.begin(), FLog.end(), [&r](const TTillLogRow& l) {
            return l.IkKuId == r.Ik_Ku_Id && l.KasseNr.trimmed() == r.Kassenr.trimmed() && l.Severity == 3;
        });
        const bool fetchFailed = !r.Hentet.isNull() && !r.Hentet.toBool();
        const bool sendFailed = !r.Sendt.isNull() && !r.Sendt.toBool();
        // Failure goes before "not done", and a result counts only when the run has that task.
        // Fetched but not yet sent gives 0 in a run that sends and 1 in one that only fetches.
        if (error || (fetchFailed && fetching) || (sendFailed && sending))
            r.StatusIcon = 3;
        else if ((r.Hentet.isNull() && fetching) || (r.Sendt.isNull() && sending))
            r.StatusIcon = 0;
        else
            r.StatusIcon = 1;
    }
}

QList<TStatusRow> TOppgjorStatusRows::Sorted() const
{
    QList<TStatusRow> rows = FRows;
    // Numbers sort by value, so 10 stands above 9. Equal numbers fall back to the text, and the
    // stable sort keeps a department's tills in the order they were added.
    std::stable_sort(rows.begin(), rows.end(), [](const TStatusRow& a, const TStatusRow& b) {
        if (a.AvdnrSort != b.AvdnrSort)
            return a.AvdnrSort > b.AvdnrSort;
        return a.Avdnr < b.Avdnr;
    });
    return rows;
}

QString TotalTimeText(const QList<TStatusRow>& rows)
{
    qint64 seconds = 0;
    for (const TStatusRow& r : rows)
        if (r.TidBrukt.isValid())
            seconds += QTime(0, 0).secsTo(r.TidBrukt);
    // Hours are not reduced to a day: 90000 seconds give "25:00:00".
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace ostrel::possync
