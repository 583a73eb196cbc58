// The lead times of purchase orders as a plain user on the demo shop: a port pair with days
// above 0 wins, a pair with 0 days falls back to the receiving department's days at the
// supplier, then to the supplier's own, then 0; the given ports of the suggestion dates, the
// production days, and a line's transit days through its shipment.
#include "ostrel/purchasing/tdmbestillingdata.h"

#include "../../support/plainuserfixture.h"

#include <gtest/gtest.h>

using ostrel::purchasing::TdmBestillingData;

namespace {

class LeadTimeTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Ports 9001 -> 9002 with 0 days, 9001 -> 9003 with 12; order 881001 to warehouse 1000
        // from supplier 4014.
        Sql(QStringLiteral(R"(
            insert into Frakttid (Frt_POL_Ss_Id, Frt_POD_Ss_Id, Frt_AntDager) values (9001, 9002, 0), (9001, 9003, 12);
            insert into Bestilling (Be_ID, Be_Le_ID, Be_Status, Be_Ik_Ku_ID, Be_Ss_ID, Be_POD_Ss_ID)
              values (881001, 4014, 0, 1000, 9001, 9002);
            insert into Sending (Se_ID, Se_POL_Ss_ID, Se_POD_Ss_ID) values (881201, 9001, 9003), (881202, 9001, 9002);)"));
    }
    // The department's days at the supplier (null: no row) and the supplier's own.
    void Terms(const QVariant& avdeling, const QVariant& leverandor, const QVariant& produksjon = QVariant())
    {
        Sql(QStringLiteral("delete from InternkundeLeverandor where Ikl_Le_Id = 4014 and Ikl_Ik_Ku_Id = 1000"));
        if (!avdeling.isNull())
            Sql(QStringLiteral("insert into InternkundeLeverandor (Ikl_Le_Id, Ikl_Ik_Ku_Id, Ikl_FraktTid) values (4014, 1000, :D)"),
                {{QStringLiteral("D"), avdeling}});
        Sql(QStringLiteral("update Leverandor set Le_Frakttid = :L, Le_Produksjonstid = :P where Le_ID = 4014"),
            {{QStringLiteral("L"), leverandor}, {QStringLiteral("P"), produksjon}});
    }
    TdmBestillingData Data;
};

TEST_F(LeadTimeTest, TransportDaysFallBackInTheirOrder)
{
    const QVariant null;
    const struct {
        int pod;
        QVariant avdeling, leverandor;
        int dager;
        const char* why;
    } cases[] = {
        {9003, 9, 5, 12, "the port pair's days"},
        {9002, 9, 5, 9, "a pair with 0 days falls back to the department's days at the supplier"},
        {9002, 0, 5, 0, "the department's 0 days are its days"},
        {9002, null, 5, 5, "without the department's row the supplier's"},
        {9004, null, null, 0, "nothing known"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Terms(c.avdeling, c.leverandor);
        Sql(QStringLiteral("update Bestilling set Be_POD_Ss_ID = :P where Be_ID = 881001"), {{QStringLiteral("P"), c.pod}});
        EXPECT_EQ(Data.FinnTransportTid(881001), c.dager);
        // The same through the ports given, whatever the order's own.
        Sql(QStringLiteral("update Bestilling set Be_POD_Ss_ID = null where Be_ID = 881001"));
        EXPECT_EQ(Data.FinnTransportTidPolPod(881001, 9001, c.pod), c.dager);
    }
    EXPECT_EQ(Data.FinnTransportTid(889999), 0) << "no such order";
}

TEST_F(LeadTimeTest, GivenPortsWithoutTheOrderAndProductionDays)
{
    Terms(9, 5, 21);
    // Without the order the port pair's days are taken whatever they are.
    EXPECT_EQ(Data.FinnTransportTidPolPod(889999, 9001, 9003), 12);
    EXPECT_EQ(Data.FinnTransportTidPolPod(889999, 9001, 9002), 0);
    EXPECT_EQ(Data.FinnTransportTidPolPod(889999, 9001, 9004), 0);
    EXPECT_EQ(Data.FinnTransportTidPolPod(881001, QVariant(), QVariant()), 9) << "no ports: the department's days";

    EXPECT_EQ(Data.FinnProduksjonsTid(881001), 21);
    Terms(9, 5);
    EXPECT_EQ(Data.FinnProduksjonsTid(881001), 0);
    EXPECT_EQ(Data.FinnProduksjonsTid(889999), 0);
}

TEST_F(LeadTimeTest, LineTransitThroughItsShipment)
{
    Terms(9, 5);
    using L = TdmBestillingData::TLinje;
    const struct {
        L linje;
        int dager;
        const char* why;
    } cases[] = {
        {{.Se_ID = 881201, .Pol_Ss_ID = 9001, .Pod_Ss_ID = 9002, .Ik_Ku_ID = 1000, .Le_ID = 4014}, 12, "the shipment's ports"},
        {{.Se_ID = 881202, .Pol_Ss_ID = 9001, .Pod_Ss_ID = 9003, .Ik_Ku_ID = 1000, .Le_ID = 4014, .Ny = true}, 12,
         "a shipment pair with 0 days: a new line takes the order's ports"},
        {{.Se_ID = 881202, .Pol_Ss_ID = 9001, .Pod_Ss_ID = 9003, .Ik_Ku_ID = 1000, .Le_ID = 4014}, 9,
         "a stored line does not take the order's ports"},
        {{.Pol_Ss_ID = 9001, .Pod_Ss_ID = 9002, .Ik_Ku_ID = 1000, .Le_ID = 4014, .Ny = true}, 9, "the department's days"},
        {{.Ik_Ku_ID = 1001, .Le_ID = 4014}, 5, "another department: the supplier's days"},
        {{}, 0, "nothing known"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Data.TransittDagerForLinje(c.linje), c.dager) << c.why;
}

} // namespace
