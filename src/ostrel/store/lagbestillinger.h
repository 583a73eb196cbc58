#pragma once

// Purchase orders made from the hand terminal's list: the list goes to a temporary table on
// the main connection in batches of 128 rows, then dbo.LagBestillingerFraVareListe makes the
// orders from it in one transaction; dbo.LagSamlebestilling merges them into existing ones.

#include "haandterminalrules.h"

#include <QList>
#include <QStringList>
#include <functional>

namespace ostrel::store {

struct TLagBestillingerValg {
    int Bestiller = 0; // the ordering department
    int TilLager = 0;  // the stock the orders are for
    bool ViaAgent = false;
    bool BrukAntSomLevert = false;
    QString An_Id;
};

struct TLagBestillingerResultat {
    QList<int> Bestillinger; // the new orders' ids
    QStringList Meldinger;   // messages for the user, in the order the database gave them
};

// Makes the orders. `batchSent` is told the number of rows of each batch as it is sent.
TLagBestillingerResultat LagBestillingerFraVareListe(const QList<TTerminalLinje>& linjer, const TLagBestillingerValg& valg,
                                                     const std::function<void(int)>& batchSent = {});
// Merges the given new orders into existing open ones; returns the orders the lines now stand on.
QList<int> LagSamlebestilling(const QList<int>& bestillinger);

} // namespace ostrel::store
