// The order's own address without its window, as a plain user: the buffer loaded with the
// order, filled from the customer's addresses, edited, removed and saved in one statement.
#include "ostrel/orders/orderaddress.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "../../support/plainuserfixture.h"
#include "plainsessions.h"

#include <gtest/gtest.h>

using namespace ostrel::orders;

namespace {

// The expected ids count on the rows from SetUp: order 610 has no address, 611 has two, and 612
// shares one of them.
class OrderAddressTest : public PlainUserTest {
protected:
    // Setting the next free Adr_ID to 1000 puts rows made by a save above the seeded ids 921 to
    // 930. The tests can therefore name the first new row as 1000 and count new rows with Adr_Id
    // >= 1000.
    void SetUp() override
    {
        PlainUserTest::SetUp();
        // Order 610 without an address; order 611 with one of type 2 and one of type 4; order
        // 612 shares address 922 with order 611 (a back order's). Customer 10002 has address 930.
        Sql(QStringLiteral(R"(
            insert into Ordre (Or_ID, Or_Ku_ID, Or_Fra_Ik_Ku_ID, Or_Status) values (610, 10002, 1000, 0), (611, 10002, 1000, 0),
              (612, 10002, 1000, 0);
            insert into Adresse (Adr_Id, Adr_Adresse1, Adr_Adresse2, Adr_Po_Id, Adr_La_Id, Adr_At_Id) values
              (921, 'Lager 2', null, '5003', 'NO', 2), (922, 'Kaia 4', 'Port B', '0150', 'NO', 4),
              (930, 'Kundens vei 1', 'Bygg C', '9171', 'NO', 2);
            insert into OrdreAdresse (Oad_Or_Id, Oad_Adr_Id) values (611, 921), (611, 922), (612, 922);
            insert into KundeAdresse (Kad_Ku_Id, Kad_Adr_Id) values (10002, 930);
            update LedigID set LI_NesteLedigeID = 1000 where LI_Attributt = 'Adr_ID';)"));
    }
    QString OrderAddresses(int orId)
    {
        return Value(QStringLiteral("select coalesce(string_agg(a.Adr_Id || ':' || a.Adr_At_Id || ':' || coalesce(a.Adr_Adresse1, '-') || ':' ||"
                                    " coalesce(a.Adr_Adresse2, '-') || ':' || coalesce(a.Adr_Po_Id, '-'), ' ' order by a.Adr_Id), '')"
                                    " from OrdreAdresse oa join Adresse a on a.Adr_Id = oa.Oad_Adr_Id where oa.Oad_Or_Id = :O"),
                     {{QStringLiteral("O"), orId}})
            .toString();
    }
    int Count(const char* sql) { return Value(QString::fromLatin1(sql)).toInt(); }
};

TEST_F(OrderAddressTest, AnOrderWithoutAnAddressGetsANewRowWithTheTextAsTyped)
{
    TOrderAddress a;
    int edits = 0;
    a.OnEdit = [&] { ++edits; };
    a.Load(610);
    // -1 marks a buffer with no row behind it. Type 2 must come from the buffer's own default,
    // since order 610 has no address to read it from.
    EXPECT_EQ(a.Buffer().Adr_ID, -1);
    EXPECT_EQ(a.Buffer().Adr_Adrt_ID, 2);
    EXPECT_FALSE(a.Modified());
    EXPECT_EQ(edits, 0) << "a load is no edit";
    // The apostrophe would end an SQL literal, so the name only arrives whole if it is passed on
    // as data.
    a.SetLine(0, QStringLiteral("O'Briens vei 3"));
    a.SetPostcode(QStringLiteral("5003"));
    a.SetCountry(QStringLiteral("NO"));
    EXPECT_TRUE(a.Modified());
    // Three setters were called, and each one reports a single edit.
    EXPECT_EQ(edits, 3);
    a.Save(610);
    // The buffer takes over the id of the inserted row; with -1 still in it, the next save could
    // not tell that the row exists.
    EXPECT_EQ(a.Buffer().Adr_ID, 1000);
    EXPECT_FALSE(a.Modified());
    EXPECT_EQ(OrderAddresses(610), QStringLiteral("1000:2:O'Briens vei 3:-:5003"));
    // Saved again unchanged: nothing is written.
    a.Save(610);
    EXPECT_EQ(Count("select count(*) from Adresse where Adr_Id >= 1000"), 1);
}

TEST_F(OrderAddressTest, TheAlternativeAddressIsShownAndAChosenCustomerAddressIsCopied)
{
    TOrderAddress a;
    a.Load(611);
    // Order 611 has address 921 of type 2 and 922 of type 4; the buffer shows the one of type 4.
    EXPECT_EQ(a.Buffer().Adr_ID, 922);
    EXPECT_EQ(a.Buffer().Linjer[0], QStringLiteral("Kaia 4"));
    const QList<TKundeAdresse> list = TOrderAddress::CustomerAddresses(10002);
    ASSERT_EQ(list.size(), 1);
    a.Choose(list.first());
    EXPECT_EQ(a.Buffer().Adr_ID, 922) << "the buffer keeps its own id";
    a.Save(611);
    // Address 922 is the back order's too: the order gets a row of its own, the others stay.
    EXPECT_EQ(OrderAddresses(611), QStringLiteral("921:2:Lager 2:-:5003 1000:2:Kundens vei 1:Bygg C:9171"));
    EXPECT_EQ(OrderAddresses(612), QStringLiteral("922:4:Kaia 4:Port B:0150"));
    // The customer's address is a source to copy from and not a row to link to, so 930 keeps its
    // text and the order gets the same text under id 1000.
    EXPECT_EQ(Value(QStringLiteral("select Adr_Adresse1 from Adresse where Adr_Id = 930")).toString(), QStringLiteral("Kundens vei 1"));
    EXPECT_EQ(a.Buffer().Adr_ID, 1000);
    // Its own row now: changed in place.
    a.SetLine(1, QString());
    a.Save(611);
    // The empty second line is stored as null and shows as "-". The id is still 1000, because no
    // other order refers to that row.
    EXPECT_EQ(OrderAddresses(611), QStringLiteral("921:2:Lager 2:-:5003 1000:2:Kundens vei 1:-:9171"));
}

TEST_F(OrderAddressTest, RemovingTakesTheLinkAndTheRowOnlyWhenNothingElseRefersToIt)
{
    // The cases build on each other and must run in this order, as the database is not reset
    // between them. The second takes 922 away from order 611 but leaves the row for order 612;
    // only then does the third remove the last link and the row with it, so the rows left go 2, 2,
    // 1.
    const struct {
        int orId;
        const char* answer;
        const char* after;     // the order's addresses afterwards
        int rowsLeft;          // of 921 and 922
    } cases[] = {
        {611, "No", "921:2:Lager 2:-:5003 922:4:Kaia 4:Port B:0150", 2},
        {611, "Yes", "921:2:Lager 2:-:5003", 2}, // 922 stays: order 612 has it
        {612, "Yes", "", 1},                     // now nothing refers to 922
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.after);
        TOrderAddress a;
        a.Load(c.orId);
        // The answer has to be in place before Remove, which asks the question while it runs.
        Boxes->Answers = {QString::fromLatin1(c.answer) == QLatin1String("Yes") ? TModalResult::mrYes : TModalResult::mrNo};
        const bool removed = a.Remove();
        EXPECT_EQ(Boxes->Texts().last(), QStringLiteral("Dette vil fjerne adressen fra denne ordren. Fortsette?"));
        EXPECT_EQ(removed, QString::fromLatin1(c.answer) == QLatin1String("Yes"));
        // Saved after a "No" as well: a declined removal must leave nothing in the buffer that a
        // save would carry out.
        a.Save(c.orId);
        // As std::string the comparison goes by content; two plain char pointers would be compared
        // by address.
        EXPECT_EQ(OrderAddresses(c.orId).toStdString(), c.after);
        EXPECT_EQ(Count("select count(*) from Adresse where Adr_Id in (921, 922)"), c.rowsLeft);
    }
}

TEST_F(OrderAddressTest, AnUnknownPostcodeIsSavedWithItsPlaceNameUpperCased)
{
    TOrderAddress a;
    a.Load(610);
    a.SetLine(0, QStringLiteral("Fjellveien 9"));
    a.SetCountry(QStringLiteral("NO"));
    // The small x shows the conversion: both the new place and the address end up with 9999X.
    a.SetPostcode(QStringLiteral("9999x"));
    EXPECT_TRUE(a.NeedsPlaceName());
    a.SetNewPlaceName(QStringLiteral("Nordvik"));
    a.Save(610);
    EXPECT_EQ(Value(QStringLiteral("select Po_Navn from Poststed where Po_ID = '9999X' and Po_La_ID = 'NO'")).toString(),
              QStringLiteral("NORDVIK"));
    EXPECT_EQ(OrderAddresses(610), QStringLiteral("1000:2:Fjellveien 9:-:9999X"));
    // value_or turns a place that was not found into an empty text, so the check fails with a
    // readable difference.
    EXPECT_EQ(TOrderAddress::PlaceName(QStringLiteral("9999X"), QStringLiteral("NO")).value_or(QString()), QStringLiteral("NORDVIK"));
}

TEST_F(OrderAddressTest, AFailedSaveKeepsTheBufferChanged)
{
    TOrderAddress a;
    a.Load(610);
    // A line of 101 characters is refused by the save, which makes it fail after the buffer was
    // edited.
    a.SetLine(0, QString(101, QLatin1Char('x')));
    EXPECT_THROW(a.Save(610), Exception);
    EXPECT_TRUE(a.Modified());
    // The id stays -1, so the buffer still stands for an order without an address and a later save
    // would insert.
    EXPECT_EQ(a.Buffer().Adr_ID, -1);
    EXPECT_EQ(OrderAddresses(610), QString());
    // An order that does not exist is refused.
    a.SetLine(0, QStringLiteral("Vei 1"));
    EXPECT_THROW(a.Save(1234567), Exception);
}

TEST_F(OrderAddressTest, TwoSessionsGivingAnOrderItsFirstAddressLeaveItOne)
{
    // Four sessions call the save function with -1 as the address id, which says that the order
    // has no address yet. Each writes its own text, so the calls are not identical.
    const int refused = InPlainSessions(4, Value(QStringLiteral("select current_database()")).toString(), Role(),
                                        [](const QString& conn, int s) {
                                            TDataSet::SelectValue(conn,
                                                                  QStringLiteral("select dbo.LagreOrdreadresse(610, -1, false, array[:A]::text[], "
                                                                                 "'5003', 'NO', 2, null)"),
                                                                  {{QStringLiteral("A"), QStringLiteral("Vei %1").arg(s)}});
                                        });
    // The sessions that come later are not turned away; they must find the address the first one
    // made, which leaves one link and one row.
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(Count("select count(*) from OrdreAdresse where Oad_Or_Id = 610"), 1);
    EXPECT_EQ(Count("select count(*) from Adresse where Adr_Id >= 1000"), 1);
    // A buffer that still thinks the order has none finds that one.
    TOrderAddress a;
    a.Load(std::nullopt);
    a.SetLine(0, QStringLiteral("Sist skrevet"));
    a.Save(610);
    EXPECT_EQ(a.Buffer().Adr_ID, 1000);
    // The save replaces the whole address and not just the edited line: the postcode 5003 from the
    // sessions is gone, because this buffer never had one.
    EXPECT_EQ(OrderAddresses(610), QStringLiteral("1000:2:Sist skrevet:-:-"));
}

} // namespace
