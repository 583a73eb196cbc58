// The fetch of one till, as the engine's fetch run (TOstrelPos::ExecuteOppgjor) drives it:
// the engine lists the tills, connects to each, refuses one with open transactions or
// temporary settlements, and hands the connected till to the step with what it needs.
#pragma once

#include "tillrow.h"

#include "core/exception.h"

#include <QDateTime>
#include <QString>
#include <QTime>

namespace ostrel::db {
class TPgConnection;
}

namespace ostrel::possync {

// The engine's options that the fetch of a till reads.
struct TTillFetchOptions {
    bool IncludeGiftVoucher = false;  // import gift cards
    bool IncludeCreditCoupon = false; // import credit notes
    bool IncludeDtsOstrelPos = false; // only chooses the status text of a till with nothing to fetch
};

// What the engine gives the step for the one till it fetches.
class ITillFetchContext {
public:
    virtual ~ITillFetchContext() = default;
    // The ERP database (the engine's own connection) and the connected till. The step opens
    // and ends the transactions on both.
    virtual ostrel::db::TPgConnection& Erp() = 0;
    virtual ostrel::db::TPgConnection& Till() = 0;
    virtual const TTillRow& Row() const = 0;
    // in_dbversion of the till's settings row, read when it was connected.
    virtual int TillDbVersion() const = 0;
    virtual const TTillFetchOptions& Options() const = 0;
    // The engine's log (AddLog): the visible log, the till's log in the status frame.
    virtual void Log(const QString& message, bool isError = false,
                     TKasseLogSeverity severity = TKasseLogSeverity::klsNone) = 0;
    // Progress of the current step, 0..100.
    virtual void Progress(int percent, const QString& message) = 0;
    // Throws the silent abort (EAbort) when the user has cancelled: call it in long loops.
    virtual void CheckCancel() = 0;
    // Takes the till's lock in the ERP transaction now open on Erp(): while that transaction
    // lasts, no other engine fetches the till. Throws ETillLocked when another engine holds
    // it; the engine then skips the till with that message.
    virtual void LockTill() = 0;
    // The ERP article number to post a till's article number as (article-number replacement):
    // the number itself, its alias's article or the replacement number; logs a change and
    // throws Exception when none is found.
    virtual QString ResolveItemNumber(const QString& vaId) = 0;
    // The status frame's row of the till: the result (SetStatus; a negative backup age leaves
    // the shown one, an empty message adds none), the newest settlement and the receipts not
    // yet in a settlement.
    virtual void SetStatus(int daysSinceBackup, const QTime& timeUsed, const QString& appendMessage, TOKStatus ok,
                           TOppgjorStatusType type) = 0;
    virtual void UpdateSisteOppgjor(const QDateTime& newest) = 0;
    virtual void UpdateNonReconciledSales(int count) = 0;
};

// Another engine is fetching the till now (its lock is taken).
class ETillLocked : public Exception {
public:
    using Exception::Exception;
};

// The settlement fetch of one till. Throws Exception when the till could not be fetched;
// whatever it had not committed is rolled back on both sides by then.
class ITillFetchStep {
public:
    virtual ~ITillFetchStep() = default;
    virtual void FetchTill(ITillFetchContext& context) = 0;
};

} // namespace ostrel::possync
