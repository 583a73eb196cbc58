// What the engine gives the runs it drives: the fetch of one till (TTillStepContext), the
// send run and the stock-count fetch on the engine's own connections (TEngineRunHost), and
// the workers of the threaded send on theirs (TThreadedSendHost).
#pragma once

#include "ostrelpos.h"
#include "sendrun.h"
#include "stockcount.h"
#include "tillfetchstep.h"

#include "core/exception.h"

#include <QMutexLocker>

#include <QHash>
#include <QThread>

namespace ostrel::possync {

// What the engine gives a step for the till it stands on.
class TTillStepContext : public ITillFetchContext {
public:
    TTillStepContext(TOstrelPos& engine, const TTillRow& row) : FEngine(engine), FRow(row)
    {
        FFetch.IncludeGiftVoucher = engine.IncludeGiftVoucherOnOppgjor;
        FFetch.IncludeCreditCoupon = engine.IncludeCreditCouponOnOppgjor;
        FFetch.IncludeDtsOstrelPos = engine.IncludeDTS_OstrelPOS;
    }
    ostrel::db::TPgConnection& Erp() override { return FEngine.FTarget; }
    ostrel::db::TPgConnection& Till() override { return FEngine.FSource; }
    const TTillRow& Row() const override { return FRow; }
    int TillDbVersion() const override { return FEngine.FDbVersion.toInt(); }
    const TTillFetchOptions& Options() const override { return FFetch; }
    void Log(const QString& message, bool isError, TKasseLogSeverity severity) override
    {
        FEngine.AddLog(message, isError, severity);
    }
    void Progress(int percent, const QString& message) override { emit FEngine.Progress(percent, message); }
    void CheckCancel() override { FEngine.CheckCancel(); }
    void LockTill() override
    {
        if (!FEngine.FTarget.InTransaction())
            throw Exception(QStringLiteral("Kassen låses bare i en transaksjon i Ostrel-databasen."));
        if (!FEngine.FTarget.Value(QStringLiteral("select dbo.LaasKasseHenting($1, $2)"), {FRow.IkKuId, FRow.TrimmedKasseNr()})
                 .toBool())
            throw ETillLocked(QStringLiteral("Henter ikke oppgjør (avd. %1, kasse %2), fordi en annen synkronisering "
                                             "henter fra kassen nå")
                                  .arg(FRow.Avdelingsnummer, FRow.TrimmedKasseNr()));
    }
    QString ResolveItemNumber(const QString& vaId) override
    {
        QString result;
        FEngine.ResolveItemNumber(vaId, result);
        return result;
    }
    void SetStatus(int daysSinceBackup, const QTime& timeUsed, const QString& appendMessage, TOKStatus ok,
                   TOppgjorStatusType type) override
    {
        FEngine.SetStatusOfRow(FRow, daysSinceBackup, timeUsed, appendMessage, ok, type);
    }
    void UpdateSisteOppgjor(const QDateTime& newest) override
    {
        emit FEngine.SisteOppgjorUpdated(FRow.Avdelingsnummer, FRow.TrimmedKasseNr(), newest);
    }
    void UpdateNonReconciledSales(int count) override
    {
        emit FEngine.NonReconciledSalesUpdated(FRow.Avdelingsnummer, FRow.TrimmedKasseNr(), count);
    }

private:
    TOstrelPos& FEngine;
    TTillRow FRow;
    TTillFetchOptions FFetch;
};

// The engine as the send run and the stock-count fetch see it: its log, its connection to
// the till the till list stands on, its cancel and pauses, its status frame and its article
// numbers.
class TEngineRunHost : public ISendRunHost, public IStockCountEngine {
public:
    explicit TEngineRunHost(TOstrelPos& engine) : FEngine(engine) {}

    void AddLog(const QString& message, bool isError) override
    {
        FEngine.AddLog(message, isError, TKasseLogSeverity::kls_OK);
    }
    // Stands the till list on the till, so that the log reaches its row, and connects.
    void ConnectTill(const TSendTill& till, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& tillDb) override
    {
        if (!FEngine.FAvdeling.Locate(till.IkKuId, till.KasseNr) || !FEngine.ConnectToTill(erp, tillDb)) {
            const QString message = QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2)")
                                        .arg(till.Avdnr, till.KasseNr.trimmed());
            FEngine.AddLog(message, true);
            throw Exception(message);
        }
    }
    void CheckCancel() override { FEngine.CheckCancel(); }
    void WaitForRetry() override { FEngine.WaitForRetry(); }
    void SetSendStatus(const TSendTill& till, bool ok, const QString& message, qint64 milliseconds) override
    {
        TTillRow row;
        row.IkKuId = till.IkKuId;
        row.Avdelingsnummer = till.Avdnr;
        row.AvdNavn = till.AvdNavn;
        row.KasseNr = till.KasseNr;
        FEngine.SetStatusOfRow(row, -1, QTime(0, 0).addMSecs(int(milliseconds)), message,
                               ok ? TOKStatus::oksTrue : TOKStatus::oksFalse, TOppgjorStatusType::ostSendt);
    }
    void TillDone(const TSendTill& till) override
    {
        FEngine.EnsureTargetConnection(till.IkKuId, till.KasseNr);
        FEngine.RefreshStatusFrame(true);
        FEngine.SaveLogFiles();
    }

    QString ResolveItemNumber(const QString& tillVaId) override
    {
        QString result;
        FEngine.ResolveItemNumber(tillVaId, result);
        return result;
    }
    int DepartmentOf(const QString& avdNr) override
    {
        for (const TTillRow& row : FEngine.FAvdeling.Rows())
            if (row.Avdelingsnummer.trimmed() == avdNr.trimmed())
                return row.IkKuId;
        return -1;
    }
    void ItemReplaced(const QString&, const QString&, const QString& message) override
    {
        emit FEngine.AddLogEvent(message, FEngine.Now(), 2);
    }

private:
    TOstrelPos& FEngine;
};


// The engine as the workers of the threaded send see it. Each worker works on connections of
// its own; what the workers share of the engine (its log, the tills' log items, the status
// frame's signals) is changed under the engine's log lock, and the engine's own connections
// and till list position are not touched. The log lines of a worker go to the till it works on.
class TThreadedSendHost : public ISendRunHost {
public:
    explicit TThreadedSendHost(TOstrelPos& engine) : FEngine(engine) {}

    void AddLog(const QString& message, bool isError) override
    {
        QMutexLocker lock(&FEngine.FLogLock);
        const auto current = FCurrent.constFind(QThread::currentThread());
        FEngine.AddLogFor(current == FCurrent.constEnd() ? nullptr : &*current, message, isError,
                          TKasseLogSeverity::kls_OK);
    }
    void ConnectTill(const TSendTill& till, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& tillDb) override
    {
        TTillRow row;
        {
            QMutexLocker lock(&FEngine.FLogLock);
            row = RowOf(till);
            FCurrent.insert(QThread::currentThread(), row);
        }
        QString version;
        if (!FEngine.ConnectRow(row, erp, tillDb, version, [this] { WaitForRetry(); })) {
            const QString message = QStringLiteral("Klarte ikke å koble til avdelingsnummer %1 kassenummer %2)")
                                        .arg(till.Avdnr, till.KasseNr.trimmed());
            AddLog(message, true);
            throw Exception(message);
        }
    }
    void CheckCancel() override { FEngine.CheckCancel(); }
    void WaitForRetry() override
    {
        AddLog(QStringLiteral("Venter i %1 sekunder på neste forsøk").arg(FEngine.RetryWaitTime), false);
        FEngine.Wait(FEngine.RetryWaitTime * 1000);
    }
    void SetSendStatus(const TSendTill& till, bool ok, const QString& message, qint64 milliseconds) override
    {
        QMutexLocker lock(&FEngine.FLogLock);
        FEngine.SetStatusOfRow(RowOf(till), -1, QTime(0, 0).addMSecs(int(milliseconds)), message,
                               ok ? TOKStatus::oksTrue : TOKStatus::oksFalse, TOppgjorStatusType::ostSendt);
    }
    void TillDone(const TSendTill&) override
    {
        QMutexLocker lock(&FEngine.FLogLock);
        FEngine.RefreshStatusFrame(true);
    }

private:
    // The till's row of the engine's till list (which stays as it is while workers run).
    TTillRow RowOf(const TSendTill& till) const
    {
        for (const TTillRow& row : FEngine.FAvdeling.Rows())
            if (row.IkKuId == till.IkKuId && row.TrimmedKasseNr() == till.KasseNr.trimmed())
                return row;
        TTillRow row;
        row.IkKuId = till.IkKuId;
        row.Avdelingsnummer = till.Avdnr;
        row.AvdNavn = till.AvdNavn;
        row.KasseNr = till.KasseNr;
        return row;
    }

    TOstrelPos& FEngine;
    QHash<QThread*, TTillRow> FCurrent; // the till each worker works on
};

} // namespace ostrel::possync
