// Credit orders from a fetched settlement's credit sales, as a plain user posts them: which
// receipts are credit sales, the orders and lines they become, a receipt whose order was made
// before (linked, or found by date and references) getting none again, a header that cannot be
// written failing the settlement, a department that invoices its own credit sales getting no
// orders but its store sales, and two sessions at once making each order once.
#include "ostrel/possync/storeposting.h"

#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/pgconnection.h"
#include "textprint.h"
#include "../../support/plainuserfixture.h"
#include "../../support/testdatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace ostrel::possync;

namespace {

// Settlement 700 of till 11 of department 1000, whose credit sales the ERP invoices; 11009 is
// the anonymous customer, 11010 the click-and-collect customer.
//  1 customer 11004, payment form 6, a line under an alias with a text of its own: credit sale
//  2 customer 99999 (not in the ERP), no payment: credit sale, on customer 12000
//  3 customer 11005 paid in cash: no
//  4 the anonymous customer without payment: no
//  5 the anonymous customer with payment form 6: credit sale
//  6 customer 11006 without payment, but an account payment (the till's payment article): no
//  7 customer 1 (no end customer) with payment form 6: no
const char* const kFixture = R"(
update Internkunde set Ik_Fakturaregel = 1 where Ik_Ku_ID = 1000;
update Innstillinger set In_Anonym_Ku_ID = 11009, In_KlikkOgHent_Ku_ID = 11010;
insert into PosBetalingsform (Pos_Bf_Id, Pos_Bf_Navn) values (6, 'Kreditt') on conflict do nothing;
insert into PosOppgjor (Pos_Op_Id, Pos_Op_Ik_Ku_ID, Pos_Op_KasseNr, Pos_Op_Tidspunkt) values (700, 1000, '11', '2030-05-02 20:00');
insert into Posordre (Pos_Id, Pos_Or_Id, Pos_Or_Ik_Ku_Id, Pos_Or_KasseNr, Pos_Or_Op_Id, Pos_Or_Tidspunkt, Pos_Or_Status,
                      Pos_Or_Ku_Id, Pos_Or_Ika_Id, Pos_Or_Rekvisisjonsnummer) values
  (800001, 1, 1000, '11', 700, '2030-05-02 10:15', 0, 11004, '1', 'R''1'),
  (800002, 2, 1000, '11', 700, '2030-05-02 10:45', 0, 99999, '1', null),
  (800003, 3, 1000, '11', 700, '2030-05-02 11:00', 0, 11005, '1', null),
  (800004, 4, 1000, '11', 700, '2030-05-02 11:10', 0, 11009, '1', null),
  (800005, 5, 1000, '11', 700, '2030-05-02 11:20', 0, 11009, '1', null),
  (800006, 6, 1000, '11', 700, '2030-05-02 11:30', 0, 11006, '1', null),
  (800007, 7, 1000, '11', 700, '2030-05-02 11:40', 0, 1, '1', null);
insert into PosBetaling (Pos_Bet_Pos_Id, Pos_Bet_Id, Pos_Bet_Bf_Id, Pos_Bet_Beloep) values
  (800001, 1, 6, 305), (800003, 1, 1, 50), (800005, 1, 6, 50), (800007, 1, 6, 50);
insert into PosOrdrelinje (Pos_Ol_Pos_Id, Pos_Ol_Id, Pos_Ol_Va_Id, Pos_Ol_Antall, Pos_Ol_Salgspris, Pos_Ol_Rabatt,
                           Pos_Ol_Mvasats, Pos_Ol_Slettet) values
  (800001, 1, '100001', 2, 125, 10, 25, 0), (800001, 2, 'alias1 ', 1, 80, 0, 25, 0), (800001, 3, '100001', 7, 125, 0, 25, 1),
  (800002, 1, '100001', 1, 50, 0, 25, 0), (800003, 1, '100001', 1, 50, 0, 25, 0), (800004, 1, '100001', 1, 50, 0, 25, 0),
  (800005, 1, '200001', 1, 50, 0, 15, 0), (800006, 1, 'BETALING', 1, 50, 0, 0, 0), (800007, 1, '100001', 1, 50, 0, 25, 0);
insert into PosOrdrelinjeTekst (Pos_Olt_Pos_Id, Pos_Olt_Ol_Id, Pos_Olt_Navn) values (800001, 2, 'Egen tekst');
)";

TSettlementRef Settlement()
{
    return {.IkKuId = 1000, .KasseNr = QStringLiteral("11"), .OppgjorId = 700, .TillDbVersion = 225,
            .BetalingVaId = QStringLiteral("BETALING")};
}

QString Resolve(const QString& va)
{
    return va.compare(QStringLiteral("alias1"), Qt::CaseInsensitive) == 0 ? QStringLiteral("100002") : va;
}

class CreditOrderTest : public PlainUserTest {
protected:
    void SetUp() override
    {
        PlainUserTest::SetUp();
        Sql(QString::fromLatin1(kFixture));
        FFirst = Value(QStringLiteral("select LI_NesteLedigeID from LedigID where LI_Attributt = 'OR_ID'")).toInt();
    }

    // The orders made from the receipts, their headers and lines, by receipt, as text; ids
    // counted from the first free order number.
    QString Orders()
    {
        return Value(QStringLiteral(R"(
select string_agg(concat_ws(' ', p.Pos_Or_Id, o.Or_ID - :First, o.Or_Ku_ID, o.Or_Ordretype, o.Or_Dato, o.Or_VaarRef, '[' || o.Or_DeresRef || ']',
                            (select string_agg(concat_ws(',', l.Ol_Va_ID, l.Ol_Navn, trim_scale(l.Ol_Bestilt), trim_scale(l.Ol_Levert),
                                                         trim_scale(l.Ol_Pris), trim_scale(l.Ol_Rabatt), trim_scale(l.Ol_Mvasats)), ';' order by l.Ol_ID)
                               from Ordrelinje l where l.Ol_Or_ID = o.Or_ID)), ' / ' order by p.Pos_Or_Id)
  from Posordre p join Ordre o on o.Or_ID = p.Pos_Or_Kreditt_Or_Id
 where p.Pos_Id between 800001 and 800007)"),
                     {{QStringLiteral("First"), FFirst}})
            .toString();
    }
    int FFirst = 0;
};

const char* const kAllThree =
    "1 0 11004 3 2030-05-02 10:15:00 Bong 1 ved Kasse Oslo [R'1] 100001,Pute lin grå,2,2,100,10,25;100002,Egen tekst,1,1,64,0,25 / "
    "2 1 12000 3 2030-05-02 10:45:00 Bong 2 ved Kasse Oslo [] 100001,Pute lin grå,1,1,40,0,25 / "
    "5 2 11009 3 2030-05-02 11:20:00 Bong 5 ved Kasse Oslo [] 200001,Kaffe 500 g,1,1,43.4783,0,15";

TEST_F(CreditOrderTest, EachCreditSaleBecomesADirectOrderWithItsLinesOnce)
{
    ostrel::db::TPgConnection erp;
    erp.OpenAsMainConnection(QStringLiteral("test_creditorders"));
    QStringList log;
    TStorePosting posting(Resolve, [&](const QString& line, bool) { log << line; });
    erp.Begin();
    const QList<TCreditOrder> made = posting.CreateCreditOrders(erp, Settlement());
    erp.Commit();
    ASSERT_EQ(made.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(made[i].New);
        EXPECT_EQ(made[i].OrId, FFirst + i) << "consecutive numbers from the id generator";
    }
    EXPECT_EQ(Orders(), QString::fromUtf8(kAllThree));
    EXPECT_EQ(log.value(0), QStringLiteral("Oppretter ordrenr. %1 fra kredittsalg bong nr 1").arg(FFirst));

    // Again: every receipt is reported as made before, and no line is added anywhere.
    log.clear();
    erp.Begin();
    const QList<TCreditOrder> again = posting.CreateCreditOrders(erp, Settlement());
    erp.Commit();
    ASSERT_EQ(again.size(), 3);
    for (const TCreditOrder& o : again)
        EXPECT_FALSE(o.New);
    EXPECT_EQ(log.value(2), QStringLiteral("Ordrenr. %1 fra kredittsalg bong nr 5 er opprettet tidligere").arg(FFirst + 2));
    EXPECT_EQ(Orders(), QString::fromUtf8(kAllThree));
}

TEST_F(CreditOrderTest, AReceiptWhoseOrderWasMadeBeforeGetsNoneAlsoAfterANewOne)
{
    // Receipt 2's order exists by date and references (its link was lost), receipt 5 is linked.
    Sql(QStringLiteral("insert into Ordre (Or_ID, Or_Ku_ID, Or_Ordretype, Or_Dato, Or_VaarRef, Or_DeresRef) values "
                       "(990001, 12000, 3, '2030-05-02 10:45', 'Bong 2 ved Kasse Oslo', ''), "
                       "(990002, 11009, 3, '2030-05-02 11:20', 'annet', ''); "
                       "update Posordre set Pos_Or_Kreditt_Or_Id = 990002 where Pos_Id = 800005"));
    ostrel::db::TPgConnection erp;
    erp.OpenAsMainConnection(QStringLiteral("test_creditorders"));
    TStorePosting posting(Resolve, {});
    erp.Begin();
    const QList<TCreditOrder> made = posting.CreateCreditOrders(erp, Settlement());
    erp.Commit();
    ASSERT_EQ(made.size(), 3);
    EXPECT_TRUE(made[0].New);
    EXPECT_EQ(made[1].OrId, 990001);
    EXPECT_FALSE(made[1].New);
    EXPECT_EQ(made[2].OrId, 990002);
    EXPECT_FALSE(made[2].New);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordrelinje where Ol_Or_ID in (990001, 990002)")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Or_ID - :First from Ordre where Or_VaarRef like 'Bong % ved %' and Or_ID < 990000"),
                    {{QStringLiteral("First"), FFirst}})
                  .toInt(),
              0)
        << "one new order only";
}

TEST_F(CreditOrderTest, AHeaderThatCannotBeWrittenFailsTheSettlementAndLeavesNothing)
{
    // The department has no warehouse: no header can be written for its credit sales.
    Sql(QStringLiteral("delete from KundeRelasjon where Krl_Fra_Ku_ID = 1000 and Krl_Krt_ID = 'INV'"));
    ostrel::db::TPgConnection erp;
    erp.OpenAsMainConnection(QStringLiteral("test_creditorders"));
    TStorePosting posting(Resolve, {});
    erp.Begin();
    EXPECT_EQ(RefusalOf([&] { posting.PostSettlement(erp, Settlement()); }),
              QStringLiteral("Kredittordre for bong 1 kan ikke opprettes for avdelingsnummer 1, kassenummer 11: "
                             "avdelingen må ha ett lager og kunden 11004 må finnes"));
    erp.Rollback();
    EXPECT_EQ(Orders(), QString());
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID >= :First"), {{QStringLiteral("First"), FFirst}}).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Posordre where Pos_Id between 800001 and 800007 "
                                   "and (Pos_Or_Kreditt_Or_Id is not null or Pos_Or_OppdatertBeholdning is not null)"))
                  .toInt(),
              0);
}

TEST_F(CreditOrderTest, ADepartmentThatInvoicesItsOwnCreditSalesGetsOnlyItsStoreSales)
{
    Sql(QStringLiteral("update Internkunde set Ik_Fakturaregel = 0 where Ik_Ku_ID = 1000"));
    ostrel::db::TPgConnection erp;
    erp.OpenAsMainConnection(QStringLiteral("test_creditorders"));
    QStringList warnings;
    TStorePosting posting(Resolve, [&](const QString& line, bool warning) {
        if (warning)
            warnings << line;
    });
    erp.Begin();
    posting.PostSettlement(erp, Settlement());
    erp.Commit();
    EXPECT_EQ(Orders(), QString());
    EXPECT_EQ(warnings, QStringList{QStringLiteral("Kredittordrer i oppgjør 700 for avdeling 1 blir ikke opprettet. De må faktureres i avdelingens egen backoffice.")});
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Posordre where Pos_Id between 800001 and 800007 and Pos_Or_OppdatertBeholdning is not null"))
                  .toInt(),
              7);
}

TEST_F(CreditOrderTest, TwoSessionsPostingTheSettlementAtOnceMakeEachOrderOnce)
{
    const QString database = QSqlDatabase::database(ostrel::db::kMainConnection).databaseName();
    const auto failed = RunAsTwoPlainUsers(database, QStringLiteral("kreditt"), [](const QString& conn, int) {
        QSqlQuery q(QSqlDatabase::database(conn));
        if (!q.exec(QStringLiteral("select count(*) from dbo.LagKredittordrer(1000, '11', 700, 'BETALING', '{alias1}', '{100002}')")))
            throw Exception(q.lastError().text());
    });
    EXPECT_TRUE(failed[0].isEmpty() && failed[1].isEmpty()) << failed[0].toStdString() << " / " << failed[1].toStdString();
    EXPECT_EQ(Orders(), QString::fromUtf8(kAllThree));
    EXPECT_EQ(Value(QStringLiteral("select count(*) from Ordre where Or_ID >= :First"), {{QStringLiteral("First"), FFirst}}).toInt(), 3);
}

} // namespace

TEST_F(CreditOrderTest, TheMissingOrderOfOneReceiptIsMadeByHandOnce)
{
    ostrel::db::TPgConnection erp;
    erp.OpenAsMainConnection(QStringLiteral("test_creditorders"));
    TStorePosting posting(Resolve, {});
    // Receipt 1 paid with payment form 6: an order with VAT at the department's rate and the
    // requisition as their reference; receipt 2 has no payment, and is no credit sale here.
    erp.Begin();
    const std::optional<TCreditOrder> made = posting.CreateCreditOrderForReceipt(erp, 1000, QStringLiteral("11"), 1);
    const std::optional<TCreditOrder> none = posting.CreateCreditOrderForReceipt(erp, 1000, QStringLiteral("11"), 2);
    const std::optional<TCreditOrder> again = posting.CreateCreditOrderForReceipt(erp, 1000, QStringLiteral("11"), 1);
    erp.Commit();
    ASSERT_TRUE(made && again);
    EXPECT_TRUE(made->New);
    EXPECT_FALSE(none);
    EXPECT_FALSE(again->New);
    EXPECT_EQ(again->OrId, made->OrId);
    EXPECT_EQ(Orders(), QStringLiteral("1 0 11004 3 2030-05-02 10:15:00 Bong 1 ved Kasse Oslo [Rekv.nr.: R'1 ] "
                                       "100001,Pute lin grå,2,2,100,10,25;100002,Egen tekst,1,1,64,0,25"));
    EXPECT_EQ(Value(QStringLiteral("select concat_ws(',', Or_MvaBeregnes, trim_scale(Or_MvaSats), (Or_Kav_Id is null)::text) from Ordre where Or_ID = :Or"),
                    {{QStringLiteral("Or"), made->OrId}})
                  .toString(),
              QStringLiteral("1,25,true"));
}
