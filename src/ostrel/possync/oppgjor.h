// The settlement fetch of one till: everything new at the till brought into the ERP database,
// then every settlement not yet fetched posted and stamped fetched at the till.
//
// Each phase is a pair of transactions, one on each database: first the gift cards, credit
// notes and the fetch data module's copy of the new transactions, then one pair per
// settlement. The ERP's transaction commits before the till's. A till's commit that is lost
// after the ERP's leaves rows the next fetch meets again: the ERP keeps every till row by its
// department, till and id and every settlement's posted mark, so the next fetch posts nothing
// twice and only stamps at the till what it missed. The engine's lock of the till, taken in
// each ERP transaction, keeps a second engine out.
#pragma once

#include "postoostrel.h"
#include "tillfetchstep.h"

#include <QString>
#include <QStringList>

namespace ostrel::possync {

class ISettlementPosting;

class TOppgjor : public ITillFetchStep {
public:
    // The posting of each settlement (credit orders, store sales); none: settlements are only
    // marked and stamped.
    ISettlementPosting* Posting = nullptr;
    // Where the fetch data module's transfer log file "PosToOstrelLog.txt" and the trace of each
    // settlement's stamp "Oppgjor.<n>.txt" go (empty: the temporary folder).
    QString LogFolder;

    // Fetches the till. Throws Exception after rolling back the open pair of transactions.
    void FetchTill(ITillFetchContext& context) override;
    // The ids of the settlements of the till not yet fetched.
    static QStringList GetList(ostrel::db::TPgConnection& till);

    // The fetch data module of the last run (its transfer log lines, its state).
    TdmPOStoOstrel& Module() { return FModule; }
    int SettlementsPosted() const { return FPosted; }

private:
    struct TSettlement {
        int OpId = 0;
        QString Tidspunkt;
    };
    static QList<TSettlement> Settlements(ostrel::db::TPgConnection& till);
    void ShowHealth();
    void Begin();
    void CommitBoth();
    void RollbackBoth(const QString& error);
    void ImportCards(bool giftCards);
    void FetchSettlement(const TSettlement& s);
    QString KasseNr() const;
    const QString& AvdNr() const;
    QTime Elapsed() const;

    ITillFetchContext* FContext = nullptr;
    TdmPOStoOstrel FModule;
    int FPosted = 0;
    qint64 FStarted = 0;
    int FFileNameID = 0; // the stamps' trace files written by this object
};

} // namespace ostrel::possync
