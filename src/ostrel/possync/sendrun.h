// The send run: every selected till in turn gets the send data module's Execute, then its
// gift-card articles. Each till has one turn; a failure of one till is logged and the run goes
// on with the next after the pause between tills.
#pragma once

#include "tdmostreltopos.h"
#include "tillsendstep.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

namespace ostrel::db {
class TPgConnection;
}

namespace ostrel::possync {

// One till of the run, as the till list gives it.
struct TSendTill {
    int IkKuId = 0;     // Ikk_Ik_Ku_Id
    QString Avdnr;      // Ik_Avdelingsnummer
    QString KasseNr;    // Ikk_Kassenummer as stored
    QString AvdNavn;    // Ku_Adresse1
};

// What the run needs of the engine that drives it. Calls come from the run's thread; a host
// shared by worker threads serialises them itself.
class ISendRunHost {
public:
    virtual ~ISendRunHost() = default;
    // The engine's log (AddLog with severity kls_OK; error lines set only the error flag).
    virtual void AddLog(const QString& message, bool isError) = 0;
    // Opens the till's connection (with the engine's retries). Throws Exception.
    virtual void ConnectTill(const TSendTill& till, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& tillDb) = 0;
    // The silent abort (EAbort) when a cancel was asked for.
    virtual void CheckCancel() = 0;
    // The pause between tills (RetryWaitTime), honouring a cancel.
    virtual void WaitForRetry() = 0;
    // The till's result in the status frame: phase ostSendt, ok or not, message, time used.
    virtual void SetSendStatus(const TSendTill& till, bool ok, const QString& message, qint64 milliseconds) = 0;
    // After each till: the engine's log files and the per-till log lines.
    virtual void TillDone(const TSendTill& till) = 0;
};

struct TSendRunOptions {
    TItemUpdateSelection Selection = TItemUpdateSelection::iusNone;
    bool SendCustomerAndPrice = false;
    int DagerSidenEndring = 0;
    bool DeleteItems = false;   // the engine's switch and today's weekday together
    TProgressEvent OnProgress;
    // Called before each step of the module (see TdmOstrelToPOS::BeforeStep).
    std::function<void(int step)> BeforeStep;
};

// Articles are deleted on send only on the weekdays listed ("1" Monday to "7" Sunday).
bool DeleteItemsThisDay(const QStringList& weekDays, const QDate& today);

// "Server: <server>, database: <database>" of the ERP connection, for the window's caption.
QString GetTargetServerAndDatabaseName(ostrel::db::TPgConnection& erp);
// The next free number of the counter name (GetID).
int GetTargetId(ostrel::db::TPgConnection& erp, const QString& name);

// "ingen varer", "kun endringer", "alle varer".
QString SelectionText(TItemUpdateSelection selection);

// Refuses a till whose database has open transactions: its settlement may not be finished.
void RefuseOpenTransactions(ostrel::db::TPgConnection& tillDb, const TSendTill& till);

// The send step's view of one till of a run driven through an ISendRunHost.
class THostTillContext : public ITillSendContext {
public:
    THostTillContext(ISendRunHost& host, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& tillDb,
                     const TSendTill& till, const TSendRunOptions& options);
    ostrel::db::TPgConnection& Erp() override { return FErp; }
    ostrel::db::TPgConnection& Till() override { return FTillDb; }
    const TTillRow& Row() const override { return FRow; }
    int TillDbVersion() const override;
    const TTillFetchOptions& Options() const override { return FFetchOptions; }
    void Log(const QString& message, bool isError, TKasseLogSeverity) override { FHost.AddLog(message, isError); }
    void Progress(int percent, const QString& message) override;
    void CheckCancel() override { FHost.CheckCancel(); }
    void LockTill() override {}
    QString ResolveItemNumber(const QString& vaId) override { return vaId; }
    void SetStatus(int daysSinceBackup, const QTime& timeUsed, const QString& appendMessage, TOKStatus ok,
                   TOppgjorStatusType type) override;
    void UpdateSisteOppgjor(const QDateTime&) override {}
    void UpdateNonReconciledSales(int) override {}
    const TTillSendOptions& SendOptions() const override { return FSendOptions; }

private:
    ISendRunHost& FHost;
    ostrel::db::TPgConnection& FErp;
    ostrel::db::TPgConnection& FTillDb;
    TSendTill FTill;
    TTillRow FRow;
    TTillFetchOptions FFetchOptions;
    TTillSendOptions FSendOptions;
    TProgressEvent FOnProgress;
};

// The send run over the tills, in their order, on the ERP connection erp (its own thread's).
void ExecuteDTSToPos(ISendRunHost& host, ostrel::db::TPgConnection& erp, const QList<TSendTill>& tills,
                     const TSendRunOptions& options);

// The till's gift-card articles: the ERP settings' In_Gavekort_Va_ID, when the till has it,
// else none; nothing changes when the settings name none.
void SendGavekortVare(ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& tillDb);

} // namespace ostrel::possync
