// The rows of the synchronisation's status frame without widgets: one per till with its fetch
// and send result, and the rules that set them (SetStatus, UpdateStatus, the status icon).
#pragma once

#include "ostrelpos.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

namespace ostrel::possync {

struct TStatusRow {
    QString Avdnr;
    QString AvdNavn;
    QString Kassenr;
    QVariant Hentet; // null: not done; false: failed; true: done
    QVariant Sendt;
    QString Melding; // messages, each followed by ","
    QTime TidBrukt;
    QVariant DagerSidenBackup;
    int StatusIcon = 0; // 0 "Ingen", 1 "OK", 2 "Advarsel", 3 "Feil"
    int Ik_Ku_Id = 0;
    QDateTime SisteOppgjor;
    QVariant AntSalgIkkeOppgjort;
    int AvdnrSort = 0;
    QVariant Opplast_mbps;
};

QString StatusIconText(int icon);
// The footer's sum of the time used by the tills, "hh:mm:ss" (hours beyond a day go on counting).
QString TotalTimeText(const QList<TStatusRow>& rows);

class TOppgjorStatusRows {
public:
    const QList<TStatusRow>& Rows() const { return FRows; }
    const QList<TTillLogRow>& LogRows() const { return FLog; }
    void Clear();
    void SetStatus(const TTillStatus& status);
    // Status bit value 2: fetched, bit value 4: sent.
    void UpdateStatus(int ikKuId, const QString& avdNr, int status, const QString& kasseNr, const QString& avdNavn);
    void UpdateSisteOppgjor(const QString& avdNr, const QString& kasseNr, const QDateTime& newest);
    void UpdateOpplastMbps(const QString& avdNr, const QString& kasseNr, double speed);
    void UpdateNonReconsiledSales(const QString& avdNr, const QString& kasseNr, int count);
    // Appends the log rows and sets every row's icon from its log and the run's tasks.
    void Refresh(const QList<TTillLogRow>& rows, bool fetching, bool sending);
    // Sorted as the frame shows them: numeric department number descending, then the number.
    QList<TStatusRow> Sorted() const;

private:
    TStatusRow* Find(const QString& avdNr, const QString& kasseNr);
    TStatusRow& FindOrAppend(const QString& avdNr, const QString& kasseNr);
    QList<TStatusRow> FRows;
    QList<TTillLogRow> FLog;
};

} // namespace ostrel::possync
