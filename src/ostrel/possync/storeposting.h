// The posting of one fetched settlement in the ERP database: the credit orders of its credit
// sales (when the ERP invoices the department's credit sales), then its store sales and hourly
// sales. The work is done by the database's functions in the caller's transaction; this class
// resolves the till's article numbers through the engine and reports what was made.
#pragma once

#include "settlementposting.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ostrel::possync {

// The ERP article number for a till's article number (the engine's article-number
// replacement); throws Exception when neither the number nor the replacement exists.
using TResolveItemNumber = std::function<QString(const QString& tillVaId)>;
// A line for the engine's log; warning marks a line the operator must act on.
using TPostingLog = std::function<void(const QString& line, bool warning)>;

// A credit order of a receipt, as the posting made or found it.
struct TCreditOrder {
    int Bong = 0;      // the receipt's number at the till
    int OrId = 0;      // the ERP order
    bool New = false;  // made now; false: made before, nothing added
};

class TStorePosting : public ISettlementPosting {
public:
    TStorePosting(TResolveItemNumber resolve, TPostingLog log);

    // Where each posting leaves its statement as "Pluliste.<n>.txt", n counting the postings
    // of this object (empty: the temporary folder); written also when the posting fails.
    QString TraceFolder;

    void PostSettlement(ostrel::db::TPgConnection& erp, const TSettlementRef& settlement) override;

    // The steps of PostSettlement, each in the caller's transaction.
    QList<TCreditOrder> CreateCreditOrders(ostrel::db::TPgConnection& erp, const TSettlementRef& settlement);
    // Returns the number of sums posted (one per article and line status).
    int PostStoreSales(ostrel::db::TPgConnection& erp, const TSettlementRef& settlement);
    // The missing credit order of one receipt of a till paid with payment form 6, whatever its
    // settlement (the repair of credit orders that were not made). Nothing when the receipt is
    // no such credit sale; a receipt linked to its order gets no second one.
    std::optional<TCreditOrder> CreateCreditOrderForReceipt(ostrel::db::TPgConnection& erp, int ikKuId,
                                                            const QString& kasseNr, int bong);

private:
    // The settlement's till article numbers that the replacement changes, and what to.
    void ResolveItems(ostrel::db::TPgConnection& erp, const TSettlementRef& settlement);
    void ResolveNumbers(const QList<QVariantList>& numbers);
    // The same steps with the numbers resolved.
    QList<TCreditOrder> CreditOrders(ostrel::db::TPgConnection& erp, const TSettlementRef& settlement);
    int StoreSales(ostrel::db::TPgConnection& erp, const TSettlementRef& settlement);

    TResolveItemNumber FResolve;
    TPostingLog FLog;
    QStringList FFrom;
    QStringList FTo;
    int FFileNameID = 0;
};

} // namespace ostrel::possync
