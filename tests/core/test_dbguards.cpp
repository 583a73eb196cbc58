// What the guards of the invoice, payment, package and customer rows, the accounting marks,
// the FTP passwords and the caller's name mean to a plain user, and what the database itself
// still does with those rows.
#include "dbrightsfixture.h"

#include "core/transaction.h"

namespace {

// Rows are set up and read back over kCheck, while kUser is the connection whose rights are tried.
// Keeping them apart matters: a setup statement run as the user could itself be refused, and a
// read-back as the user could be limited by the same guards.
class GuardsTest : public PlainUserRightsTest {
protected:
    static void Sql(const QString& sql) { TDataSet::Exec(kCheck, sql); }
    static QVariant Value(const QString& sql) { return TDataSet::SelectValue(kCheck, sql); }
    static QVariant UserValue(const QString& sql) { return TDataSet::SelectValue(kUser, sql); }
    // Order id of customer 91, owned by department 92, with the status and invoice number given.
    static void Order(int id, int status, const QString& number = QStringLiteral("null"))
    {
        // Tests call Order several times, so the customer may already be there; the conflict
        // clause lets the second call pass.
        Sql(QStringLiteral("insert into dbo.Kunde (Ku_ID, Ku_Navn) values (91, 'Kari') on conflict do nothing"));
        // The number is spliced in as SQL text, not bound, so the default "null" becomes an SQL
        // null and "880011" a numeric literal.
        Sql(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Ku_ID, Or_Eier_Ik_Ku_ID, Or_Status, Or_Fakturanummer) "
                           "values (%1, 91, 92, %2, %3)")
                .arg(id)
                .arg(status)
                .arg(number));
    }
};

TEST_F(GuardsTest, AnInvoiceIsNumberedOncePerSeriesAndTheLedgerFollowsItsNumber)
{
    // A user's new order carries no invoice; a KID copied along is left behind.
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Fakturanummer) values (9001, 7)")), QStringLiteral("42501"));
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Fakturadato) values (9001, now())")), QStringLiteral("42501"));
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Forfallsdato) values (9001, now())")), QStringLiteral("42501"));
    // This insert is accepted, unlike the three before it, so the value has to be read back to see
    // that it was dropped. Id 9001 is still free here because a refused insert leaves no row.
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_ZOD) values (9001, '0000880001')")), QString());
    EXPECT_TRUE(Value(QStringLiteral("select Or_ZOD from dbo.Ordre where Or_ID = 9001")).isNull());

    // One number once per series: the common one (0) and a department's own.
    Order(9002, 12);
    Order(9003, 12);
    // Setting the number is all the test does; it inserts no ledger row, so the item found under
    // Re_ID 880001 was written by the database.
    Sql(QStringLiteral("update dbo.Ordre set Or_Fakturanummer = 880001 where Or_ID = 9002"));
    EXPECT_EQ(Value(QStringLiteral("select Re_Tekst from dbo.Reskontro where Re_ID = 880001")).toString(),
              QStringLiteral("Faktura 880001"));
    // The SQLSTATE is checked as well as the exception: 23505 is a unique violation, so an update
    // failing for another reason does not pass as a duplicate number.
    try {
        Sql(QStringLiteral("update dbo.Ordre set Or_Fakturanummer = 880001 where Or_ID = 9003"));
        ADD_FAILURE() << "two invoices of one series share a number";
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.SqlState(), QStringLiteral("23505"));
    }
    // This row gives department 93 a series of its own. Department 92 has none here, so its orders
    // fall in the common series 0.
    Sql(QStringLiteral("insert into dbo.Fakturanummerserie (Fns_Ik_Ku_ID, Fns_NesteNummer) values (93, 1)"));
    Sql(QStringLiteral("insert into dbo.Ordre (Or_ID, Or_Eier_Ik_Ku_ID, Or_Status, Or_Fakturanummer) values (9004, 93, 12, 880001)"));
    // Order 9002 gives 0 and order 9004 gives 93. Order 9003 is missing from the list because its
    // update failed and left it without a number.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Or_Fakturaserie::text, ',' order by Or_ID) from dbo.Ordre "
                                   "where Or_Fakturanummer = 880001"))
                  .toString(),
              QStringLiteral("0,93"));

    // A changed number takes the invoice's ledger item along, with what is linked to it.
    Sql(QStringLiteral("insert into dbo.Reskontro (Re_ID, Re_Ku_ID, Re_Type, Re_Dato, Re_Belop, Re_Kobling_Re_ID) "
                       "values (1900000001, 91, 2, now(), -100, 880001)"));
    Sql(QStringLiteral("update dbo.Ordre set Or_Fakturanummer = 880002 where Or_ID = 9002"));
    // Each item reads id:link:text. The invoice item is linked to itself, so both its id and its
    // link move from 880001 to 880002. Item 1900000001 keeps its id and only its link follows. It
    // has no text, and without coalesce the null would make its whole string null and string_agg
    // would skip it.
    EXPECT_EQ(Value(QStringLiteral("select string_agg(Re_ID || ':' || Re_Kobling_Re_ID || ':' || coalesce(Re_Tekst, ''), ' ' "
                                   "order by Re_ID) from dbo.Reskontro where Re_Ku_ID = 91"))
                  .toString(),
              QStringLiteral("880002:880002:Faktura 880002 1900000001:880002:"));
}

TEST_F(GuardsTest, PaymentsAndPackagesOfAnInvoicedOrderStayAsInvoiced)
{
    Order(9010, 0);
    Order(9011, 12, QStringLiteral("880011"));
    Sql(QStringLiteral("insert into dbo.OrdreBetaling (Orb_Id, Orb_Or_Id, Orb_BekreftetBelop) values (9011, 9011, 100), (9012, 9010, 50)"));
    // Payment 9013 belongs to the open order 9010 but has a Orb_Forskudd_Bilagsnummer, so the
    // cases below also try to change and delete such a row.
    Sql(QStringLiteral("insert into dbo.OrdreBetaling (Orb_Id, Orb_Or_Id, Orb_Forskudd, Orb_Forskudd_Bilagsnummer) "
                       "values (9013, 9010, 20, 4711)"));
    Sql(QStringLiteral("insert into dbo.Kolli (Kol_ID, Kol_Or_Id) values ('K-9011', 9011)"));
    // The cases run in order against the same rows. Package K-9010 must be inserted before the
    // last case deletes it, and each refused case leaves its row in place for the next one.
    const struct {
        const char* sql;
        const char* state; // empty: allowed
    } cases[] = {
        {"insert into dbo.OrdreBetaling (Orb_Or_Id, Orb_BekreftetBelop) values (9011, 1000)", "42501"},
        {"update dbo.OrdreBetaling set Orb_BekreftetBelop = 1000 where Orb_Id = 9011", "42501"},
        {"update dbo.OrdreBetaling set Orb_Or_Id = 9011 where Orb_Id = 9012", "42501"},
        {"delete from dbo.OrdreBetaling where Orb_Id = 9011", "42501"},
        {"update dbo.OrdreBetaling set Orb_Forskudd = 2000 where Orb_Id = 9013", "42501"},
        {"delete from dbo.OrdreBetaling where Orb_Id = 9013", "42501"},
        {"insert into dbo.OrdreBetaling (Orb_Or_Id, Orb_Forskudd, Orb_Forskudd_Bilagsnummer) values (9010, 1, 1)", "42501"},
        {"insert into dbo.Kolli (Kol_ID, Kol_Or_Id) values ('K-9011-2', 9011)", "42501"},
        {"update dbo.Kolli set Kol_Or_Id = 9010 where Kol_ID = 'K-9011'", "42501"},
        {"delete from dbo.Kolli where Kol_ID = 'K-9011'", "42501"},
        // an open order's packages are the user's work; its payments are written by the
        // payment functions alone (what the provider answered)
        {"update dbo.OrdreBetaling set Orb_BekreftetBelop = 60 where Orb_Id = 9012", "42501"},
        {"insert into dbo.OrdreBetaling (Orb_Or_Id, Orb_AutorisertBelop) values (9010, 10)", "42501"},
        {"select dbo.LagreBekreftetBelop(9012, gen_random_uuid(), 60)", "42501"},
        {"insert into dbo.Kolli (Kol_ID, Kol_Or_Id) values ('K-9010', 9010)", ""},
        {"delete from dbo.Kolli where Kol_ID = 'K-9010'", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(QString::fromUtf8(c.sql)), QString::fromLatin1(c.state)) << c.sql;
    // The refusals must also have left the data alone. Only payment 9011 counts here, with 100;
    // the refused insert would have made it 1100, the moved payment 9012 would have made it 150,
    // and the delete would have removed it.
    EXPECT_EQ(Value(QStringLiteral("select sum(Orb_BekreftetBelop) from dbo.OrdreBetaling where Orb_Or_Id = 9011")).toInt(), 100);
}

TEST_F(GuardsTest, TheTransferMarksOnlyItsNewInvoicesAndAChangedCustomerIsSentAgain)
{
    Order(9020, 4);
    Order(9021, 8);
    Sql(QStringLiteral("update dbo.Ordre set Or_Or_Id = 9020 where Or_ID = 9021")); // collected under 9020
    // Empty and null arrays are tried separately because in SQL a length test on a null array
    // yields null, not true, and can slip past a check written for empty ones. The last two calls
    // name one existing order each, with status 4 and 8.
    const char* const refused[] = {
        "select dbo.RegnskapMarkerOverfort('Xledger', 'tom.csv', '{}', '{}', '{}')",
        "select dbo.RegnskapMarkerOverfort('Xledger', 'tom.csv', null, null, null)",
        "select dbo.RegnskapMarkerOverfort('Xledger', 'x.csv', '{9020}', '{}', '{}')",
        "select dbo.RegnskapMarkerOverfort('Xledger', 'x.csv', '{9021}', '{}', '{}')",
    };
    // P0001 is the code of an exception raised inside a function. The user may therefore call it,
    // and the refusal comes from its own checks; a missing right would give 42501.
    for (const char* sql : refused)
        EXPECT_EQ(Refusal(QString::fromUtf8(sql)), QStringLiteral("P0001")) << sql;
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.Regnskapsfil")).toInt(), 0);
    EXPECT_EQ(Value(QStringLiteral("select Or_Status from dbo.Ordre where Or_ID = 9021")).toInt(), 8);

    // The flag follows what the customer file carries; a user does not set it.
    Sql(QStringLiteral("update dbo.Kunde set Ku_OverTilRegnskap = 0 where Ku_ID = 91"));
    // The note is changed before the name because the flag starts at 0: once the name has set it
    // to 1, an unwanted change caused by the note could no longer be seen.
    EXPECT_EQ(Refusal(QStringLiteral("update dbo.Kunde set Ku_DivInfo = 'notat' where Ku_ID = 91")), QString());
    EXPECT_EQ(Value(QStringLiteral("select Ku_OverTilRegnskap from dbo.Kunde where Ku_ID = 91")).toInt(), 0);
    EXPECT_EQ(Refusal(QStringLiteral("update dbo.Kunde set Ku_Navn = 'Kari Nordmann' where Ku_ID = 91")), QString());
    EXPECT_EQ(Value(QStringLiteral("select Ku_OverTilRegnskap from dbo.Kunde where Ku_ID = 91")).toInt(), 1);
}

TEST_F(GuardsTest, NoUserIsHandedAnFtpServersPassword)
{
    // The service uploads and fetches; no function hands a program the password any more.
    Sql(QStringLiteral("insert into dbo.EdiServer (Eds_ID, Eds_KildeKatalog) values ('HENT', '/ut')"));
    Sql(QStringLiteral("insert into dbo.EdiServerHemmelig (Eds_ID, Eds_Passord) values ('HENT', 'p-hent')"));
    // The two codes differ in meaning: 42501 says the table exists but the user may not read it,
    // 42883 that no function matches that name and those argument types.
    const char* const refused[][2] = {
        {"select Eds_Passord from dbo.EdiServerHemmelig", "42501"},
        {"select dbo.FakturakontrollHenting('HENT')", "42883"},
        {"select dbo.FakturakontrollFtpPassord('x', 'HENT')", "42883"},
        {"select dbo.RegnskapFtpOpplasting('HENT')", "42883"},
        {"select dbo.RegnskapFtpPassord('x', 'HENT')", "42883"},
        {"select dbo.EdiServerOpplasting(1)", "42883"},
        {"select dbo.EdiServerPassord('x', 1)", "42883"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(Refusal(QString::fromUtf8(c[0])), QString::fromLatin1(c[1])) << c[0];
    // A call with 42883 rules out only the signature tried. The name patterns, ending in % and
    // ignoring case, also catch a rights entry for the same name with other arguments.
    EXPECT_EQ(Value(QStringLiteral("select count(*) from dbo.DbRettighet where Dbr_Objekt ilike any "
                                   "(array['EdiServerOpplasting%', 'EdiServerPassord%', 'RegnskapFtp%', 'FakturakontrollHenting%', "
                                   "'FakturakontrollFtpPassord%'])"))
                  .toInt(),
              0);
    // A transfer that marks nothing records no file, and so gives the accounting upload none.
    EXPECT_EQ(Refusal(QStringLiteral("select dbo.RegnskapMarkerOverfort('Xledger', 'tom.csv', '{}', '{}', '{}')")),
              QStringLiteral("P0001"));
}

TEST_F(GuardsTest, ASessionActingAsAGroupRecordsItsLogin)
{
    Order(9030, 0);
    // The last argument, false, makes the role last for the session and not just the transaction,
    // so it still holds for the statements that follow on this connection. From here current_user
    // is the group, while session_user remains the login.
    TDataSet::SelectValue(kUser, QStringLiteral("select set_config('role', 'r_OstrelUser', false)"));
    EXPECT_EQ(UserValue(QStringLiteral("select dbo.GetCurrentUser()::text")).toString(), user->Name());
    // The insert leaves Ok_Bruker out, so the name read back below is the one the database filled
    // in.
    EXPECT_EQ(Refusal(QStringLiteral("insert into dbo.OrdreHistorikk (Ok_Or_ID, Ok_Type) values (9030, 'X')")), QString());
    EXPECT_EQ(Refusal(QStringLiteral("select dbo.LagNyLoginTicket()")), QString());
    EXPECT_EQ(Value(QStringLiteral("select Ok_Bruker::text from dbo.OrdreHistorikk where Ok_Or_ID = 9030")).toString(), user->Name());
    // The ticket call's own result is not kept, so its row is found as the one with the highest
    // Alt_ID.
    EXPECT_EQ(Value(QStringLiteral("select Alt_Bruker::text from dbo.LoginTicket order by Alt_ID desc limit 1")).toString(),
              user->Name());
}

} // namespace
