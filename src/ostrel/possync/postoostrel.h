// The fetch data module: brings one till's new rows and reference tables into the ERP
// database. Execute runs the steps of the step table (fetchcatalogue.h) in order: each copy
// step reads its till query with its values bound and copies the rows with COPY into its
// import table, tagged with the department, the till, the time and the run's batch key; then
// ExecuteDtsFromPos moves the batch into the till tables, the copied hours are marked at the
// till, the batch is removed and every phase is written to the transfer log dts_logg.
//
// Both connections are the caller's and inside its transactions: the caller commits the ERP's
// first and the till's after it, or rolls both back when Execute throws.
#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>

namespace ostrel::db {
class TPgConnection;
}

namespace ostrel::possync {

struct TFetchStep;

class TdmPOStoOstrel {
public:
    // Progress: percent 0 to 100 of the current step and a text.
    using TProgress = std::function<void(int percent, const QString& message)>;

    void SetSourceConnection(ostrel::db::TPgConnection* till) { FTill = till; }
    void SetDestinationConnection(ostrel::db::TPgConnection* erp) { FErp = erp; }
    void SetIk_Ku_ID(int id) { FIkKuId = id; }
    int Ik_Ku_ID() const { return FIkKuId; }
    void SetKasseNr(const QString& kasseNr) { FKasseNr = kasseNr.trimmed(); }
    const QString& KasseNr() const { return FKasseNr; }
    // The batch key of the last run (set anew by Execute).
    const QString& UnID() const { return FUnId; }
    void SetOnProgress(TProgress progress) { FProgress = std::move(progress); }
    // The cancel request: the next progress report of a run throws.
    std::atomic<bool> CheckForCancel{false};

    // Runs every step for the till of Ik_Ku_ID and KasseNr. Throws Exception with "Feil ved
    // overføring til avd %d kassenr %s. %s feilet (p=%d): %s" when a step fails.
    void Execute();
    // One line per transfer-log write of this module's life.
    const QStringList& LogFile() const { return FLogFile; }
    // Writes LogFile to the file (by default "PosToOstrelLog.txt" in the current folder).
    void SaveLog(const QString& fileName = QStringLiteral("PosToOstrelLog.txt")) const;

    // The state of the last run, for its caller.
    int FirstOpId() const { return FFirstOpId; }
    int TillVersion() const { return FVersion; }
    int Step() const { return FP; }

private:
    void RunStep(const TFetchStep& step);
    void Copy(const TFetchStep& step);
    void Startup();
    int HoursMode();
    void StartStep(const QString& name);
    void ReportProgress(const QString& text, int position, bool force, int total);
    void WriteTransferLog(int type);

    ostrel::db::TPgConnection* FTill = nullptr;
    ostrel::db::TPgConnection* FErp = nullptr;
    int FIkKuId = 0;
    QString FKasseNr;
    QString FUnId;
    TProgress FProgress;
    int FFirstOpId = 1;
    int FVersion = 0;
    int FP = 0;
    QString FAvdelingsnummer;
    QString FCurrent;
    QStringList FLogFile;
    QStringList FHourIds;      // the hours copied by this run, as the till numbers them
    QStringList FStaffIds;     // the department's staff the ERP database knows
};

} // namespace ostrel::possync
