// The stock-count fetch: the counted lines of a till's stock-count settlements not yet fetched
// are staged in the ERP database under a run key of their own, turned into the department's
// stock count by VessikToVaretell, and the settlements are stamped fetched on the till. The
// ERP transaction commits before the till's; any failure rolls both back, so the settlements
// wait for the next run (and one counted before adds nothing then).
#pragma once

#include "tillfetchstep.h"
#include "tillrow.h"

#include <QList>
#include <QString>
#include <functional>

namespace ostrel::db {
class TPgConnection;
}

namespace ostrel::possync {

// What the stock-count fetch needs of the engine that runs it.
class IStockCountEngine {
public:
    virtual ~IStockCountEngine() = default;
    // A line of the engine's log.
    virtual void AddLog(const QString& message, bool error) = 0;
    // The ERP article number for a till's article number; throws Exception when there is none.
    virtual QString ResolveItemNumber(const QString& tillVaId) = 0;
    // The department (customer id) with that department number among the listed tills; -1 when none.
    virtual int DepartmentOf(const QString& avdNr) = 0;
    // An unattended run replaced a missing article number: message is the notice for the
    // engine's OnAddLog (status 2, now), "Varenr. <missing> finnes ikke. Erstattet med <replacement>".
    virtual void ItemReplaced(const QString& missing, const QString& replacement, const QString& message) = 0;
};

struct TStockCountOptions {
    QString Periode;                              // the count's period, an integer (ÅÅÅÅMM or ÅÅÅÅMMn)
    bool RunAsService = false;                    // unattended: no dialogs
    QString ReplacementForNonExistingItemNumber;  // unattended: for numbers that resolve to nothing
    QString UserName;                             // the current user, recorded with the count
};

// The counted lines go to the ERP database in batches of at most this many rows.
constexpr int kStockCountBatch = 32;

// One till's stock counts.
class TVaretelling {
public:
    TVaretelling(IStockCountEngine& engine, ostrel::db::TPgConnection& till, ostrel::db::TPgConnection& erp,
                 int tillDbVersion, const QString& kasseNr, const TStockCountOptions& options);
    // The till in the till list: the fetch then holds the till's lock (the settlement fetch's,
    // LaasKasseHenting) in its ERP transaction, and a till another engine holds is skipped.
    void SetTill(const TTillRow& row) { FRow = row; FLock = true; }
    // Fetches the counts of the till; returns the ERP count's id. Throws after rolling back
    // ("Ingen varetelling å hente" when the till has none; ETillLocked, with both databases
    // untouched, when another engine holds the till).
    int Execute();
    // Stamps a till settlement fetched; a failure is logged and leaves the rest of the work.
    void FlagOppgjor(int opId);

private:
    QString ResolveLine(const QString& tillVaId);

    IStockCountEngine& FEngine;
    ostrel::db::TPgConnection& FTill;
    ostrel::db::TPgConnection& FErp;
    int FTillDbVersion;
    QString FKasseNr;
    TStockCountOptions FOptions;
    TTillRow FRow;
    bool FLock = false;
};

// Refuses a till whose database has open transactions or temporary settlements: its
// settlement may not be finished. Throws Exception with the message.
void RefuseBusyTill(ostrel::db::TPgConnection& till, const TTillRow& row);

// ExecuteVaretelling: every till of the till list in turn. connect opens the till connection
// for a till (SetupSourceConnection) and returns its database version; a busy till is refused
// (RefuseBusyTill) and one another engine holds skipped, both logged; a till that fails is
// logged and the run goes on; cancelled is asked between tills (true ends the run silently).
void ExecuteVaretelling(IStockCountEngine& engine, ostrel::db::TPgConnection& erp, ostrel::db::TPgConnection& till,
                        const QList<TTillRow>& tills,
                        const std::function<int(ostrel::db::TPgConnection& till, const TTillRow&)>& connect,
                        const TStockCountOptions& options, const std::function<bool()>& cancelled = {});

} // namespace ostrel::possync
