// Invoice controls in the database, as a plain user: approval and its withdrawal only through
// the status function, two sessions approving one control at once approve it once, and a
// control posted to the accounts keeps its status.
#include "receivablesfixture.h"

#include "core/dataset.h"
#include "core/dbconnection.h"

#include <gtest/gtest.h>

using namespace receivablestest;

namespace {

int NewControl(int status)
{
    const int id = Mine(QStringLiteral("select coalesce(max(Fkh_Id), 0) + 1 from Fakturakontrollhode")).toInt();
    TDataSet::Exec(Main(), QStringLiteral("insert into Fakturakontrollhode (Fkh_Id, Fkh_Fakturanr, Fkh_Status, Fkh_FakturaTotal) "
                                          "values (:Id, 4711, :S, 1250.50)"),
                   {{QStringLiteral("Id"), id}, {QStringLiteral("S"), status}});
    return id;
}

int SetStatus(int id, int from)
{
    return Mine(QStringLiteral("select dbo.SettFakturakontrollStatus(:Id, :Fra)"),
                {{QStringLiteral("Id"), id}, {QStringLiteral("Fra"), from}})
        .toInt();
}

} // namespace

TEST_F(ReceivablesTest, InvoiceControlApprovedOnlyThroughItsFunction)
{
    const int id = NewControl(2);
    EXPECT_EQ(SetStatus(id, 2), 10);
    EXPECT_EQ(SetStatus(id, 10), 2);
    EXPECT_EQ(SetStatus(id, 2), 10);

    const auto refusal = [&](const std::function<void()>& f) { return Refusal(f); };
    EXPECT_EQ(refusal([&] { SetStatus(id, 2); }),
              QStringLiteral("Fakturakontroll nr. %1 er endret av en annen bruker. Hent den frem på nytt.").arg(id));
    EXPECT_EQ(refusal([&] { SetStatus(999999, 0); }), QStringLiteral("Finner ikke fakturakontroll nr. 999999."));
    EXPECT_EQ(refusal([&] { NewControl(10); }), QStringLiteral("En ny fakturakontroll kan ikke være godkjent."));
    try {
        TDataSet::Exec(Main(), QStringLiteral("update Fakturakontrollhode set Fkh_Status = 2 where Fkh_Id = %1").arg(id));
        ADD_FAILURE() << "a plain user wrote the status";
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.IsPermissionDenied()) << e.Message().toStdString();
    }
    // The other columns stay the user's to correct.
    TDataSet::Exec(Main(), QStringLiteral("update Fakturakontrollhode set Fkh_Info = 'sjekket' where Fkh_Id = %1").arg(id));

    // Posted by the accounting transfer: closed to approval and its withdrawal.
    Sql(QStringLiteral("update Fakturakontrollhode set Fkh_Status = 26 where Fkh_Id = %1").arg(id));
    EXPECT_EQ(refusal([&] { SetStatus(id, 26); }),
              QStringLiteral("Fakturakontrollen er overført til regnskap, og status kan ikke endres."));
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(':', Fkh_Status, Fkh_Info) from Fakturakontrollhode where Fkh_Id = %1").arg(id)).toString(),
              QStringLiteral("26:sjekket"));
}

TEST_F(ReceivablesTest, TwoSessionsApproveAnInvoiceControlOnce)
{
    const int id = NewControl(2);
    const auto runs = AtOnce(QStringLiteral("select dbo.SettFakturakontrollStatus(:Id, 2)"), {{QStringLiteral("Id"), id}});
    const int first = runs[0].Error.isEmpty() ? runs[0].Value.toInt() : -1;
    const int second = runs[1].Error.isEmpty() ? runs[1].Value.toInt() : -1;
    const QString& error1 = runs[0].Error;
    const QString& error2 = runs[1].Error;
    // One approves; the other finds the control changed and is told so.
    const QString changed = QStringLiteral("Fakturakontroll nr. %1 er endret av en annen bruker. Hent den frem på nytt.").arg(id);
    EXPECT_TRUE((first == 10 && error2 == changed) || (second == 10 && error1 == changed))
        << first << " " << second << " " << error1.toStdString() << " / " << error2.toStdString();
    EXPECT_EQ(Value(QStringLiteral("select Fkh_Status from Fakturakontrollhode where Fkh_Id = %1").arg(id)).toInt(), 10);
}
