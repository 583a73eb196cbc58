// The status of purchase orders and their lines in the database, as a plain user on the demo
// shop: the lines follow an order that is sent or taken back, a sent order neither goes back
// nor is deleted unless the installation allows it, a line of a sent and exported order is
// not deleted, new rows start as being registered, and two users setting one order's status
// from the same status: one wins, the other is told.
#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"

#include <gtest/gtest.h>

namespace {

const QString kConn = ostrel::db::kMainConnection;

class PurchaseOrderStatusTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Order 880001 (being registered) and its lines in every status; 880002 sent with a
        // partly delivered, a delivered-nothing and a cancelled line.
        Sql(QStringLiteral(R"(
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Ik_Ku_ID) values (880001, 4014, 0, 1000), (880002, 4014, 1, 1000);
            insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Va_ID, BL_Bestilt, Bl_Antall, BL_Levert, BL_Status) values
              (880101, 880001, null, 5, 5, 0, 0), (880102, 880001, null, 5, 5, 2, 2), (880103, 880001, null, 5, 5, 5, 3),
              (880104, 880001, null, 5, 5, 0, 4), (880105, 880001, null, 5, 5, 0, 1),
              (880201, 880002, null, 5, 5, 2, 1), (880202, 880002, null, 5, 5, 0, 1), (880203, 880002, null, 5, 5, 0, 4),
              (880204, 880002, null, 5, 5, 0, 3);)"));
    }
    QString Lines(int beId)
    {
        return Value(QStringLiteral("select string_agg(BL_Status::text, '' order by BL_ID) from Bestillingslinje where BL_Be_ID = :B"),
                     {{QStringLiteral("B"), beId}})
            .toString();
    }
    int Status(int beId)
    {
        return Value(QStringLiteral("select Be_Status from Bestilling where Be_ID = :B"), {{QStringLiteral("B"), beId}}).toInt();
    }
    // What the plain user is told by sql; empty when it went through.
    static QString Refusal(const QString& sql)
    {
        try {
            TDataSet::Exec(kConn, sql);
            return {};
        } catch (const Exception& e) {
            return e.Message();
        }
    }
    void AllowAfterSent(bool on)
    {
        Sql(QStringLiteral("update Innstillinger set In_KanSletteBestillingEtterSendt = :On"), {{QStringLiteral("On"), on ? 1 : 0}});
    }
};

TEST_F(PurchaseOrderStatusTest, LinesFollowAnOrderSentAndTakenBack)
{
    // Sent: the registered, back-ordered and delivered lines become ordered, the cancelled stays.
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.BestillingSettStatus(880001, 0, 1)")).toInt(), 3);
    EXPECT_EQ(Status(880001), 1);
    EXPECT_EQ(Lines(880001), QStringLiteral("11141"));

    // Taken back where allowed: only lines with nothing delivered and not cancelled.
    AllowAfterSent(true);
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.BestillingSettStatus(880002, 1, 0)")).toInt(), 2);
    EXPECT_EQ(Status(880002), 0);
    EXPECT_EQ(Lines(880002), QStringLiteral("1040"));

    // Other transitions leave the lines alone.
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.BestillingSettStatus(880001, 1, 2)")).toInt(), 0);
    EXPECT_EQ(Lines(880001), QStringLiteral("11141"));
    TDataSet::Exec(kConn, QStringLiteral("select dbo.BestillingSettStatus(880001, 2, 4)"));
    EXPECT_EQ(Lines(880001), QStringLiteral("11141"));

    // Every line with more ordered than delivered becomes ordered, whatever its status (also
    // the cancelled one).
    Sql(QStringLiteral("update Bestillingslinje set BL_Status = 3 where BL_ID = 880201"));
    EXPECT_EQ(TDataSet::SelectValue(kConn, QStringLiteral("select dbo.BestillingslinjerSettIBestilling(880002)")).toInt(), 4);
    EXPECT_EQ(Lines(880002), QStringLiteral("1111"));
}

TEST_F(PurchaseOrderStatusTest, GuardsRefuseThePlainUser)
{
    Sql(QStringLiteral("insert into BestillingEksportLogg (Beel_Be_ID, Beel_EksportStatus, Beel_MaalSystem) values (880002, 1, 'Lager')"));
    const struct {
        const char* name;
        const char* sql;
        const char* refusal; // empty: goes through
    } cases[] = {
        {"sent back to registered", "select dbo.BestillingSettStatus(880002, 1, 0)",
         "Du kan ikke endre status fra \"I bestilling\" til \"Under registrering\""},
        {"a sent order deleted", "delete from Bestilling where Be_ID = 880002",
         "Denne bestillingen kan ikke slettes fordi den er sendt. Du kan sette status til \"Avbestilt\""},
        {"a line of a sent exported order deleted", "delete from Bestillingslinje where BL_ID = 880202",
         "Denne bestillingslinjen kan ikke slettes fordi bestillingen er sendt. Du kan sette status til \"Avbestilt\""},
        {"the status written directly", "update Bestilling set Be_Status = 3 where Be_ID = 880001", "tilgang"},
        {"a line's status written directly", "update Bestillingslinje set BL_Status = 3 where BL_ID = 880101", "tilgang"},
        {"a new order already sent", "insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Ik_Ku_ID) values (880003, 4014, 1, 1000)",
         "En ny bestilling registreres med status \"Under registrering\""},
        {"a new line already ordered",
         "insert into Bestillingslinje (BL_ID, BL_Be_ID, BL_Bestilt, Bl_Antall, BL_Status) values (880106, 880001, 1, 1, 1)",
         "En ny bestillingslinje registreres med status \"Under registrering\""},
        {"the status the user did not see", "select dbo.BestillingSettStatus(880002, 0, 1)", "endret av en annen bruker"},
        {"a line's status the user did not see", "select dbo.BestillingslinjeSettStatus(880201, 0, 3)", "endret av en annen bruker"},
        {"no such status", "select dbo.BestillingSettStatus(880001, 0, 7)", "Ugyldig status"},
        // An exported order still being registered lets its lines go; a new order starts registered.
        {"a line of an order being registered deleted", "delete from Bestillingslinje where BL_ID = 880101", ""},
        {"a new order", "insert into Bestilling (Be_ID, Be_Le_ID, Be_Ik_Ku_ID) values (880004, 4014, 1000)", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString refusal = Refusal(QString::fromUtf8(c.sql));
        if (!*c.refusal)
            EXPECT_TRUE(refusal.isEmpty()) << refusal.toStdString();
        else
            EXPECT_TRUE(refusal.contains(QString::fromUtf8(c.refusal))) << refusal.toStdString();
    }
    EXPECT_EQ(Status(880002), 1);
    EXPECT_EQ(Lines(880002), QStringLiteral("1143"));

    // The installation that allows it lets the sent, exported order lose its lines and go.
    AllowAfterSent(true);
    EXPECT_EQ(Refusal(QStringLiteral("delete from Bestillingslinje where BL_Be_ID = 880002")), QString());
    EXPECT_EQ(Refusal(QStringLiteral("delete from Bestilling where Be_ID = 880002")), QString());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Bestilling where Be_ID in (880002, 880003)")).toInt(), 0);
}

TEST_F(PurchaseOrderStatusTest, ALineStatusGoesThroughItsFunction)
{
    TDataSet::Exec(kConn, QStringLiteral("select dbo.BestillingslinjeSettStatus(880101, 0, 3)"));
    EXPECT_EQ(Lines(880001), QStringLiteral("32341"));
}

TEST_F(PurchaseOrderStatusTest, TwoUsersSendingOneOrderAtOnce)
{
    int changed[2] = {-1, -1};
    const QString db = Value(QStringLiteral("select current_database()")).toString();
    const auto failed = RunAsTwoPlainUsers(db, QStringLiteral("beststatus"), [&](const QString& conn, int i) {
        changed[i] = TDataSet::SelectValue(conn, QStringLiteral("select dbo.BestillingSettStatus(880001, 0, 1)")).toInt();
    });
    const int winner = failed[0].isEmpty() ? 0 : 1;
    EXPECT_TRUE(failed[winner].isEmpty());
    EXPECT_TRUE(failed[1 - winner].contains(QStringLiteral("endret av en annen bruker"))) << failed[1 - winner].toStdString();
    EXPECT_EQ(changed[winner], 3);
    EXPECT_EQ(Status(880001), 1);
    EXPECT_EQ(Lines(880001), QStringLiteral("11141"));
}

} // namespace
