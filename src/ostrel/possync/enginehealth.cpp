// The engine's health check of the tills' databases.
#include "ostrelpos.h"
#include "enginehosts.h"
#include "syncthread.h"

#include "core/exception.h"
#include "core/logging.h"

#include <QEventLoop>
#include <QScopeGuard>

namespace ostrel::possync {

// Walks the reopened till list row by row, connects to each till and gathers what its archiver
// view tells. A failure at one till is logged and the walk goes on; a cancel or a failure outside
// the tills' own handler ends it. No exception of these two types leaves the method: the caller
// gets the entries gathered so far, perhaps none.
THealthSummary TOstrelPos::CheckPosHealthStatus()
{
    THealthSummary summary;
    AddLog(QStringLiteral("STARTER HELSESJEKK"));
    CancelRequest = false;
    FCancelled = false;
    try {
        if (!FTarget.IsOpen())
            OpenTarget();
        ReopenTillList();
        AddLog(QStringLiteral("Antall kasser som skal behandles: %1").arg(FAvdeling.RecordCount()));
        emit StatusCleared();
        for (FAvdeling.First(); !FAvdeling.Eof();) {
            // A copy rather than a reference, so that the log lines and the result do not depend
            // on the till list's storage while the till is being worked on.
            const TTillRow row = FAvdeling.Row();
            try {
                if (ConnectToTill()) {
                    // A PostgreSQL till has no job agent whose failed jobs could be listed.
                    AddLog(QStringLiteral("Feilede jobber (avd. %1, kasse %2): ikke tilgjengelig")
                               .arg(row.Avdelingsnummer, row.TrimmedKasseNr()));
                    // The newest archived write-ahead log is the till's newest backup.
                    const auto r = FSource.Rows(QStringLiteral(
                        "select current_database()::text, last_archived_time::timestamp, "
                        "(current_date - last_archived_time::date) from pg_stat_archiver"));
                    for (const QVariantList& v : r) {
                        TLastBackupDate b;
                        b.Ik_Ku_ID = row.IkKuId;
                        b.Kassenr = row.TrimmedKasseNr();
                        b.AvdNr = row.Avdelingsnummer;
                        b.AvdNavn = row.AvdNavn;
                        b.DatabaseName = v.value(0).toString();
                        b.LastBackupDate = v.value(1).toDateTime();
                        // The time is null when the server has archived nothing yet. The entry is
                        // still added, with an invalid date and -1 days, so 0 keeps its meaning of
                        // archived today; an archive from the 3rd seen on the 10th gives 7.
                        b.DaysSinceLastBackup = v.value(2).isNull() ? -1 : v.value(2).toInt();
                        summary.LastBackupDates << b;
                    }
                    FSource.Close();
                } else {
                    AddLog(QStringLiteral("Klarte ikke å koble til (avd. %1, kasse %2)").arg(row.Avdelingsnummer, row.TrimmedKasseNr()),
                           true);
                }
            } catch (const TCancelException&) {
                // Passed on to the outer handler, since the handler below would log it as this
                // till's failure and go on to the next one.
                throw;
            } catch (const Exception& e) {
                AddLog(QStringLiteral("En feil oppstod i rutinen CheckPosHealthStatus: %1").arg(e.Message()), true);
            }
            // Stands outside the till's own try, so a cancel thrown here goes straight to the
            // outer handler.
            CheckCancel();
            // Leaving before the wait keeps the pause between tills only: three tills give two
            // pauses.
            if (!FAvdeling.Next())
                break;
            WaitForRetry();
        }
        AddLog(QStringLiteral("fullføRT HELSESJEKK"));
        SaveLogFiles();
    } catch (const TCancelException&) {
        AddLog(QStringLiteral("En feil oppstod i rutinen CheckPosHealthStatus: %1").arg(QStringLiteral("Avbrutt av bruker")), true);
    } catch (const Exception& e) {
        AddLog(QStringLiteral("En feil oppstod i rutinen CheckPosHealthStatus: %1").arg(e.Message()), true);
    }
    return summary;
}

} // namespace ostrel::possync
