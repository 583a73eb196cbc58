// The goods-receipt suites: a purchase order in euro for warehouse 1000 with two lines of
// demo articles, nothing delivered yet, and helpers that read the stock and run statements as
// the plain user.
#pragma once

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"

#include "../../support/plainuserwindowtest.h"
#include "../../support/testdatabase.h"

#include <functional>

namespace receipttest {

inline constexpr int kBestilling = 990001;
inline constexpr int kLinje1 = 990011; // article 100001, 10 ordered
inline constexpr int kLinje2 = 990012; // article 100002, 4 ordered

inline QString Main() { return ostrel::db::kMainConnection; }

inline QVariant Mine(const QString& sql, const QVariantHash& params = {}) { return MainValue(sql, params); }

inline QString Refusal(const std::function<void()>& f) { return RefusalOf(f); }

class ReceiptTest : public TPlainUserWindowTest {
protected:
    void SetUp() override
    {
        TPlainUserWindowTest::SetUp();
        Sql(QStringLiteral("insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Vu_ID, Be_Vu_Kurs, Be_Ik_Ku_Id) "
                           "values (:Be, 1, 1, 'EUR', 11.25, 1000)"),
            {{QStringLiteral("Be"), kBestilling}});
        Sql(QStringLiteral("insert into Bestillingslinje (Bl_Id, Bl_Be_Id, Bl_Va_Id, Bl_Bestilt, Bl_Antall, Bl_Levert, Bl_Pris, Bl_Status) "
                           "values (:L1, :Be, '100001', 10, 10, 0, 20, 1), (:L2, :Be, '100002', 4, 4, 0, 50, 1)"),
            {{QStringLiteral("Be"), kBestilling}, {QStringLiteral("L1"), kLinje1}, {QStringLiteral("L2"), kLinje2}});
    }
    // Quantity on hand of an article in warehouse 1000.
    double Stock(const char* vaId)
    {
        return Value(QStringLiteral("select coalesce((select Bh_Antall from Beholdning where Bh_Va_Id = :Va and Bh_Ik_Ku_Id = 1000), 0)"),
                     {{QStringLiteral("Va"), QString::fromLatin1(vaId)}})
            .toDouble();
    }
    double Delivered(int blId)
    {
        return Value(QStringLiteral("select Bl_Levert from Bestillingslinje where Bl_Id = :Bl"), {{QStringLiteral("Bl"), blId}}).toDouble();
    }
};

} // namespace receipttest
