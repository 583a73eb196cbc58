// The send data module: brings one till database up to date with the ERP database. The ERP
// database chooses the till's articles (KasseVareAlle into VareEksport under a session id of
// its own); then a fixed series of steps reads the ERP database, copies each result into an
// import table of the till (COPY) and merges the import tables into the till's own tables
// through the till schema's functions. No transaction spans the steps: a failure leaves the
// till with the steps before it done.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace ostrel::db {
class TPgConnection;
}

namespace ostrel::possync {

// Which articles the till gets; with iusChanged customers, discount cards and prices are also
// limited to the change window.
enum class TItemUpdateSelection { iusNone = 0, iusChanged = 1, iusAll = 2 };

// What runs where in one step of the send, for its condition.
enum class TSendGate {
    Always,
    Version,              // the till's version at least TSendStep::MinVersion
    SendPriceAndCustomer, // the option SendPriceAndCustomer
    DeleteItem,           // DeleteItem after the ERP settings narrowed it
    SendCurrency,         // the ERP settings' In_SendValutaTilkasse
};

// One step of the send's fixed series: its number, the labels it gives CurrentTransformation
// in order (none: the previous step's label stays) and its condition.
struct TSendStep {
    int No = 0;
    QStringList Labels;
    TSendGate Gate = TSendGate::Always;
    int MinVersion = 0;
};

// The send's steps in their order.
const QList<TSendStep>& SendSteps();

// What the module decides a step's condition from.
struct TSendConditions {
    int TillVersion = 0;
    bool SendPriceAndCustomer = false;
    bool DeleteItem = false;
    bool SendCurrency = false;
};
bool SendStepRuns(const TSendStep& step, const TSendConditions& conditions);

// The progress of one send as its caller sees it (Sender is the module).
using TProgressEvent = std::function<void(int progress, const QString& message)>;
// A log line of the send (a table done), through the engine's log.
using TSendLogEvent = std::function<void(const QString& message)>;

// The thinning of the progress notifications: row steps every 1000th row, the bulk copy every
// ten percentage points, each label once.
class TSendProgress {
public:
    TProgressEvent OnProgress;
    bool CheckForCancel = false;

    // Stores the label and tells "Forbereder overføring av <label>... ".
    void SetCurrentTransformation(const QString& label);
    const QString& CurrentTransformation() const { return FLabel; }
    // Nothing when total is 0; else, when forced or at every 1000th position, the percentage
    // and "<text>: <position> av <total>".
    void ReportProgress(const QString& text, int position, int total, bool forced);
    // The copy's progress handler: a new label, or a percentage at least ten above the last
    // one told.
    void LoaderProgress(int percent);
    void ResetLoader() { FLastForwarded = 0; }

private:
    QString FLabel;
    QString FLoaderLabel;
    int FLoaderPercent = -1;
    int FLastForwarded = 0;
};

class TdmOstrelToPOS {
public:
    TdmOstrelToPOS();
    ~TdmOstrelToPOS();
    TdmOstrelToPOS(const TdmOstrelToPOS&) = delete;
    TdmOstrelToPOS& operator=(const TdmOstrelToPOS&) = delete;

    // The ERP database and the till database; both in autocommit (no transaction open).
    ostrel::db::TPgConnection* SourceConnection = nullptr;
    ostrel::db::TPgConnection* DestinationConnection = nullptr;
    int Ik_Ku_ID = 0;
    QString KasseNr;
    TItemUpdateSelection ItemUpdateSelection = TItemUpdateSelection::iusChanged;
    int DagerSidenEndring = 30;
    bool SendPriceAndCustomer = false;
    bool DeleteItem = false;
    TProgressEvent OnProgress;
    bool CheckForCancel = false;
    // The till program's API password of this till, written to its settings row (step 15)
    // where the table has the column; never logged. Empty: none is written.
    std::function<QString()> TillApiPassword;
    // Called before each step that runs, with its number; a step may be made to fail here.
    std::function<void(int step)> BeforeStep;

    // Sends to the till given by Ik_Ku_ID and KasseNr. Returns normally on success; a failure
    // of a step raises Exception "OstrelToPOS failed: <label> SessionID: <id> <message>".
    void Execute(const TSendLogEvent& addLog = {});
    // The log list of the module, written to "OstrelToPosLog.txt" in the current folder.
    void SaveLog() const;

    // Set by Execute.
    bool SendCurrency = false;
    QString ReplaceItemNumber;
    QString CurrentTransformation() const { return FProgress.CurrentTransformation(); }
    const QString& SessionId() const { return FSessionId; }
    int TillVersion() const { return FTillVersion; }

private:
    class TRun;
    TSendProgress FProgress;
    bool FSettingsRead = false;
    bool FSettingsDeleteAllowed = false;
    QString FSessionId;
    int FTillVersion = 0;
    QStringList FLog;
};

} // namespace ostrel::possync
