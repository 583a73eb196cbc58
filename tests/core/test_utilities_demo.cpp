// The utilities' probes of the shop's own tables, on a copy of the demo shop.
#include "test_datamodul_fixture.h"
#include "core/utilities.h"

#include <QSqlDatabase>

namespace {

// Qt looks the connection up by name on each call, so it must have been registered under this name
// before a test runs.
QSqlDatabase Db()
{
    return QSqlDatabase::database(QStringLiteral("datamodul_test"));
}

} // namespace

// The expectations run in order on one database, and a change made by Sql() stays in force for
// those below it. The untouched shop therefore has to be probed first.
TEST_F(DataModulTest, ProbesOfTheShopsTables)
{
    EXPECT_TRUE(IsVatPresent(Db()));
    EXPECT_EQ(GetMainCurrencyId(Db()), QStringLiteral("NOK"));

    // The country matches in either case, and a code counts only within its own country: 0150 is
    // found for NO but not for SE. The last code carries quotes and an "or"; it has to be compared
    // as one value and so matches no row.
    const struct {
        const char *country, *code;
        bool exists;
    } postcodes[] = {{"NO", "0150", true}, {"no", "0150", true}, {"SE", "0150", false},
                     {"SE", "11122", true}, {"NO", "0150' or '1'='1", false}};
    for (const auto& c : postcodes)
        EXPECT_EQ(PostalCodeExists(QString::fromLatin1(c.country), QString::fromLatin1(c.code), Db()), c.exists)
            << c.country << " " << c.code;

    // 1000 is the main department; 1001 a department that 1000 comes to own below.
    const struct {
        // Two equal numbers count, and so does 1001 with the main department 1000. The reverse
        // pair 1000, 1001 must be false here, or the insert below would prove nothing.
        int owner, department;
        bool of;
    } departments[] = {{1001, 1001, true}, {1001, 1000, true}, {1000, 1001, false}, {10001, 1001, false}};
    for (const auto& c : departments)
        EXPECT_EQ(IsCustomerOfDepartment(Db(), c.owner, c.department), c.of) << c.owner << " " << c.department;
    // The row leads from department 1001 to its owner 1000, and it alone turns the pair 1000, 1001
    // from false to true.
    Sql(QStringLiteral("insert into KundeRelasjon (Krl_Fra_Ku_ID, Krl_Til_Ku_ID, Krl_Krt_ID) values (1001, 1000, 'OWN')"));
    EXPECT_TRUE(IsCustomerOfDepartment(Db(), 1000, 1001));
    // An owned customer that is no department does not count.
    EXPECT_FALSE(IsCustomerOfDepartment(Db(), 1000, 10001));

    // The rows stay and only their rates become 0, so this shows that rates of zero count as no
    // VAT.
    Sql(QStringLiteral("update Mvakode set Mva_Sats = 0; update Internkunde set Ik_MvaSats = 0"));
    EXPECT_FALSE(IsVatPresent(Db()));
    // GetMainCurrencyId() has already answered NOK above, so an answer kept from that call would
    // show up here.
    Sql(QStringLiteral("update Profil set Pro_Vu_ID = 'EUR' where Pro_ID = 1"));
    EXPECT_EQ(GetMainCurrencyId(Db()), QStringLiteral("EUR"));
    // Without a main customer in the settings there is no way to a currency, and the result is an
    // empty string instead of an exception.
    Sql(QStringLiteral("update Innstillinger set In_Hoved_Ik_Ku_ID = null"));
    EXPECT_EQ(GetMainCurrencyId(Db()), QString());
}

TEST_F(DataModulTest, PicturePathsAfterTheSettings)
{
    Sql(QStringLiteral("insert into Varebilde (Vbl_Id, Vbl_FilNavn) values (600, 'pute.jpg'), (5, 'pledd.jpg')"));
    // With complete 0 a numbered subfolder goes between folder and file name, 2 for id 600 and 0
    // for id 5; with 1 they are joined directly. A missing slash is added and backslashes become
    // slashes.
    const struct {
        const char* folder;
        int complete;
        int id;
        const char* path;
    } cases[] = {
        {"/srv/bilder/", 0, 600, "/srv/bilder/2/pute.jpg"},
        {"/srv/bilder", 0, 5, "/srv/bilder/0/pledd.jpg"},
        {"/srv/bilder/", 1, 600, "/srv/bilder/pute.jpg"},
        {"\\\\filer\\bilder", 1, 600, "//filer/bilder/pute.jpg"},
        {"/srv/bilder/", 0, 601, ""}, // no such picture
        {"", 1, 600, ""},             // no folder: not a name relative to the working folder
    };
    for (const auto& c : cases) {
        Sql(QStringLiteral("update Innstillinger set In_BildeSti = :S, In_BildeStiErKomplett = :K"),
            {{QStringLiteral("S"), QString::fromLatin1(c.folder)}, {QStringLiteral("K"), c.complete}});
        EXPECT_EQ(GetPicturePath(c.id, Db()), QString::fromLatin1(c.path)) << c.folder << " " << c.id;
    }
}

TEST_F(DataModulTest, PaymentOfAPaymentLine)
{
    // The payment tables come with bank settlement; a stand-in with their key columns.
    Sql(QStringLiteral("create temp table innbetalinglinje (il_id integer primary key, il_ib_id integer)"));
    // A temporary table is visible only to the connection that made it, so Sql() and Db() must use
    // the same one.
    Sql(QStringLiteral("insert into innbetalinglinje values (1, 77), (2, null)"));
    EXPECT_EQ(GetPaymentIdOfLine(1, Db()), 77);
    // A line without a payment and a line that does not exist both give -1, so a caller can't tell
    // them apart.
    EXPECT_EQ(GetPaymentIdOfLine(2, Db()), -1);
    EXPECT_EQ(GetPaymentIdOfLine(3, Db()), -1);
}

// The demo shop's registers to search in: numbers handed out later come after its rows, and
// what its orders and purchase orders point to exists.
TEST_F(DataModulTest, TheDemoShopsOrdersCustomersAndSuppliersHangTogether)
{
    ConnectModule();
    const struct {
        const char* Counter;
        const char* Highest;
    } counters[] = {{"OR_ID", "select max(Or_ID) from Ordre"},
                    {"KU_ID_TYPE_1", "select max(Ku_ID) from Kunde where Ku_ID < 500000"},
                    {"KU_ID_TYPE_2", "select max(Ku_ID) from Kunde"}};
    // Greater, not equal: a number equal to the highest would collide with an existing row. The
    // first customer counter is held only against numbers below 500000, the second against them
    // all.
    for (const auto& c : counters)
        EXPECT_GT(Module().GetID(QString::fromLatin1(c.Counter)), Value(QString::fromLatin1(c.Highest)).toInt()) << c.Counter;
    // Each left join keeps the rows that found no partner, so the count must be 0. A null
    // reference finds no partner either and counts too. A postal code must match on both number
    // and country.
    const char* const dangling[] = {
        "select count(*) from Ordre left join Kunde on Ku_ID = Or_Ku_ID where Ku_ID is null",
        "select count(*) from Ordrelinje left join Ordre on Or_ID = Ol_Or_ID where Or_ID is null",
        "select count(*) from Ordrelinje left join Vare on Va_ID = Ol_Va_ID where Va_ID is null",
        "select count(*) from Bestilling left join Leverandor on Le_ID = Be_Le_ID where Le_ID is null",
        "select count(*) from Kunde left join Poststed on Po_ID = Ku_Po_ID and Po_La_ID = Ku_La_ID where Po_ID is null",
    };
    for (const char* sql : dangling)
        EXPECT_EQ(Value(QString::fromLatin1(sql)).toInt(), 0) << sql;
    // This tests one bit and ignores the others, so a status of 8, 9 or 12 counts alike.
    EXPECT_GE(Value(QStringLiteral("select count(*) from Ordre where Or_Status & 8 = 8 and Or_Fakturanummer is not null")).toInt(), 100);
    EXPECT_GE(Value(QStringLiteral("select count(*) from Leverandor where Le_Post_La_Id = 'SE'")).toInt(), 100);
}
