// What the settlement fetch asks of the posting for each settlement it brought in.
#pragma once

#include <QString>

namespace ostrel::db {
class TPgConnection;
}

namespace ostrel::possync {

// One fetched settlement of one till, as the posting finds it in the ERP database's till tables.
struct TSettlementRef {
    int IkKuId = 0;         // the department (InternkundeKasse.Ikk_Ik_Ku_ID)
    QString KasseNr;        // the till (Ikk_Kassenummer)
    int OppgjorId = 0;      // the settlement's id at the till
    int TillDbVersion = 0;  // in_dbversion of the till it came from
    QString BetalingVaId;   // the till's payment article (In_Betaling_Va_Id): its receipts are account payments
};

// Runs inside the ERP transaction of that settlement, after its rows are in the ERP tables:
// the credit orders of its credit sales, then its store sales and hourly sales. Throws
// Exception when the settlement cannot be posted; the fetch then rolls both sides back.
class ISettlementPosting {
public:
    virtual ~ISettlementPosting() = default;
    virtual void PostSettlement(ostrel::db::TPgConnection& erp, const TSettlementRef& settlement) = 0;
};

} // namespace ostrel::possync
