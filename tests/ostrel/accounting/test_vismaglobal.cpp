// The Visma Global client against the in-process accounting server: logon results, account
// and currency look-ups, error texts, rounding and account columns, the customer register's
// new and changed customers, and the voucher batch protocol with a refused column.
#include "globalclient.h"

#include "core/dataset.h"
#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::accounting;

namespace {

// The plan holds a single row, so ku_type_1_debitor gives 1500 and a look-up of another key must
// fail. Tests call the client through global and prepare or inspect the server behind it through
// s.
struct Client : TStandInClient {
    Client() { global.OstrelAccountPlan = {{QStringLiteral("ku_type_1_debitor"), 1500}}; }
};

// Runs f and returns the text of the Exception it throws, or an empty string when it returns
// normally, so an empty expectation means the call went through. Exceptions of other types are not
// caught here and fail the test.
QString MessageOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const Exception& e) {
        return e.Message();
    }
    return QString();
}

TEST(VismaGlobal, LogonResults)
{
    // Code 0 is the one result that must not throw. The others must end their text with the code,
    // and 3 gets the wording for unknown errors with its number added.
    const struct { int result; const char* message; } cases[] = {
        {0, ""},
        {11, "Feil på bruker Kode 11"},
        {12, "Feil BAPI Kode 12"},
        {14, "Feil bruker Kode 14"},
        {16, "Feil DB Kode 16"},
        {21, "For mange brukere Kode 21"},
        {3, "Ukjent feil ved pålogging til Vismal Global Kode 3"},
    };
    for (const auto& c : cases) {
        // A new client per case keeps the logon values recorded in one case from passing for those
        // of the next.
        Client client;
        client.s->LogonResult = c.result;
        const QString m = MessageOf([&] {
            client.global.Logon(QStringLiteral("F0001"), QString(), QString(), QStringLiteral("12345678901234567890"));
        });
        EXPECT_EQ(m, QString::fromUtf8(c.message)) << c.result;
        // The four values must arrive in this order and uncut even when the logon is refused; the
        // 20-character last one would reveal a length limit.
        EXPECT_EQ(client.s->LogonValues,
                  (QStringList{QStringLiteral("F0001"), QString(), QString(), QStringLiteral("12345678901234567890")}));
    }
}

TEST(VismaGlobal, AccountsAndCurrencies)
{
    Client client;
    // Keys are matched with their case: the same key in capitals is not found, and the error
    // repeats the key exactly as it was asked for.
    EXPECT_EQ(client.global.GetAccount(QStringLiteral("ku_type_1_debitor")), 1500);
    EXPECT_EQ(MessageOf([&] { client.global.GetAccount(QStringLiteral("ku_type_2_debitor")); }),
              QStringLiteral("Konto ku_type_2_debitor ble ikke funnet"));
    EXPECT_EQ(MessageOf([&] { client.global.GetAccount(QStringLiteral("KU_TYPE_1_DEBITOR")); }),
              QStringLiteral("Konto KU_TYPE_1_DEBITOR ble ikke funnet"));
    // Numbers come without leading zeros, such as 4 for AFA. Lower-case, unknown and empty codes
    // give -1 rather than an exception, so a caller has to test for it.
    const struct { const char* code; int no; } cases[] = {
        {"NOK", 578}, {"EUR", 999}, {"SEK", 752}, {"USD", 840}, {"PLN", 616}, {"RUR", 643},
        {"ARM", 51},  {"AFA", 4},   {"eur", -1},  {"XYZ", -1},  {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TVismaGlobal::GetCurrencyNumber(QString::fromLatin1(c.code)), c.no) << c.code;
}

TEST(VismaGlobal, ErrorTexts)
{
    Client client;
    TVismaVoucherEntry entry(&client.global);
    // CheckResult turns a non-zero code into an exception carrying the server's text for it, and
    // lets 0 pass silently.
    client.s->MessageTexts.insert(7, QStringLiteral("Kontoen er sperret"));
    EXPECT_EQ(entry.GetErrorMessage(7), QStringLiteral("Kontoen er sperret"));
    EXPECT_EQ(MessageOf([&] { entry.CheckResult(7); }), QStringLiteral("Kontoen er sperret"));
    EXPECT_EQ(MessageOf([&] { entry.CheckResult(0); }), QString());
    // When the text itself cannot be fetched, the code is still named in a fallback text, so the
    // original error number is not lost.
    client.s->MessageTextFails = true;
    EXPECT_EQ(entry.GetErrorMessage(7), QStringLiteral("Klarte ikke å fø feiltekst for feilkode 7"));
}

TEST(VismaGlobal, AmountsAndColumns)
{
    Client client;
    TVismaVoucherEntry entry(&client.global);
    // The rounding cases: 0.125 goes down to 0.12 while 0.375 goes up to 0.38, so plain half-up
    // would fail the first row; 10.005 must give 10.01, so half-to-even on the decimals would fail
    // the third. Negative amounts mirror positive ones. Zero takes the same columns as a positive
    // amount.
    const struct { double amount, rounded; int column, column2; } cases[] = {
        {0.125, 0.12, 1238, 1239}, {0.375, 0.38, 1238, 1239}, {10.005, 10.01, 1238, 1239},
        {-10.005, -10.01, 1239, 1238}, {-0.375, -0.38, 1239, 1238}, {0, 0, 1238, 1239}, {1234.567, 1234.57, 1238, 1239},
    };
    double sum = 0;
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(entry.AssignAmount(c.amount), c.rounded) << c.amount;
        // AssignAmount also adds to Difference, and what it adds is the rounded amount. After the
        // first two rows it is 0.12 + 0.38 = 0.50. Summing raw amounts would leave a remainder on
        // vouchers whose rounded lines balance.
        sum += c.rounded;
        EXPECT_DOUBLE_EQ(entry.Difference, sum) << c.amount;
        // The two functions are each other's opposite: an amount of zero or more gives 1238 and
        // then 1239, a negative one 1239 and then 1238.
        EXPECT_EQ(TVismaVoucherEntry::GetPropertyFromAmount(c.amount), c.column) << c.amount;
        EXPECT_EQ(TVismaVoucherEntry::GetPropertyFromAmount2(c.amount), c.column2) << c.amount;
    }
    // Day 1 is 31 December 1899, so day 0 is the day before it. The second date catches a slip in
    // the leap years between.
    EXPECT_EQ(GlobalDayNumber(QDate(1899, 12, 31)), 1);
    EXPECT_EQ(GlobalDayNumber(QDate(2026, 12, 19)), 46375);
}

TEST(VismaGlobal, LogLines)
{
    Client client;
    TVismaVoucherEntry entry(&client.global);
    entry.WriteLog(QStringLiteral("uten logg"), 2); // no list: nothing to do
    QStringList log;
    entry.Log = &log;
    const char* words[] = {"Warning", "Error", "Info", "Conf", "Unknown"};
    // Kinds 0 to 3 have their own word; 7 stands for a value outside that range, which is logged
    // as Unknown instead of being dropped.
    const int kinds[] = {0, 1, 2, 3, 7};
    for (int i = 0; i < 5; ++i)
        entry.WriteLog(QStringLiteral("tekst"), kinds[i]);
    ASSERT_EQ(log.size(), 5);
    // Only the shape of the time stamp is checked, since the clock differs from run to run: eight
    // digits, the time, then a blank before the kind word.
    const QRegularExpression stamp(QStringLiteral("^\\d{8} \\d\\d:\\d\\d:\\d\\d "));
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(stamp.match(log[i]).hasMatch()) << log[i].toStdString();
        EXPECT_TRUE(log[i].endsWith(QStringLiteral(" %1: tekst").arg(QString::fromLatin1(words[i])))) << log[i].toStdString();
    }
}

// A customer query as the transfer dialog opens it, in memory.
struct Customers {
    // The dataset has no connection, so its fields must be declared by hand before it is opened.
    TDataSet ds{nullptr, QStringLiteral("qryKunde")};
    Customers()
    {
        // The order of these fields matters: Add fills them by position, so a new field needs its
        // value at the same place there and the loop bound of 10 raised.
        const struct { const char* name; TFieldType type; } fields[] = {
            {"KU_ID", TFieldType::ftInteger},       {"KU_NAVN", TFieldType::ftString},    {"KU_ADRESSE1", TFieldType::ftString},
            {"KU_ADRESSE2", TFieldType::ftString},  {"KU_PO_ID", TFieldType::ftString},   {"PO_NAVN", TFieldType::ftString},
            {"KU_TELEFON", TFieldType::ftString},   {"KU_SPERRET", TFieldType::ftBoolean}, {"Ku_Inp_Id", TFieldType::ftInteger},
            {"Bb_Regnskap_Id", TFieldType::ftInteger},
        };
        for (const auto& f : fields)
            ds.DeclareField(QString::fromLatin1(f.name), f.type);
        ds.Open();
    }
    // Appends and posts one row with fixed address and telephone values. The cursor stays on the
    // added row, so a test calls First before it sends the rows. A null inp or bb stands for a
    // customer without that value.
    void Add(int id, const QString& navn, bool sperret, const QVariant& inp, const QVariant& bb)
    {
        ds.Append();
        const QVariant values[] = {id, navn, QStringLiteral("Gate 1"), QStringLiteral("Postboks 2"), QStringLiteral("0150"),
                                   QStringLiteral("OSLO"), QStringLiteral("22 33 44 55"), sperret, inp, bb};
        for (int i = 0; i < 10; ++i)
            ds.Fields().at(i)->SetValue(values[i]);
        ds.Post();
    }
};

TEST(VismaGlobal, CustomersCreatedAndUpdated)
{
    Client client;
    // 1001 exists with its own receivable account and a blocked flag the register set.
    client.s->Customers.insert(QStringLiteral("1001"), {{1434, 1001}, {1460, 1510}, {1442, 3}, {2531, 1}});
    // Starts as blocked although its row below says false, so a flag sent by mistake would show as
    // 0.
    client.s->Customers.insert(QStringLiteral("49000"), {{1434, 49000}, {2531, 1}});
    TVismaCustomer customer(&client.global);
    Customers q;
    q.Add(1001, QStringLiteral("Ærlig AS"), false, QVariant(), QVariant());
    q.Add(1002, QStringLiteral("Ny kunde"), true, 44, 2);
    q.Add(49000, QStringLiteral("Avdeling"), false, 5, QVariant());
    q.ds.First();
    customer.AddCustomer(q.ds);
    // AddCustomer works from the current row to the end and does not rewind, so the caller places
    // the cursor.
    EXPECT_TRUE(q.ds.Eof());

    // Traces the three customers. For 1002, 44 lands in 3584 and 2 in 1442. For 1001 both are
    // null: 3584 gets 99999999, while 1442 keeps its old 3. Its false KU_SPERRET turns the stored
    // 1 in 2531 into 0. The receivable account 1500 from the plan reaches only the new customer.
    const struct { const char* key; int column; QVariant value; } cases[] = {
        {"1001", 1449, QStringLiteral("Ærlig AS")}, {"1001", 1450, QStringLiteral("Ærlig AS")},
        {"1001", 1460, 1510},  // kept: written for new customers only
        {"1001", 1442, 3},     // no payment terms: left as the register had it
        {"1001", 2531, 0},     {"1001", 3584, 99999999}, {"1001", 1438, 1}, {"1001", 1461, 99999999}, {"1001", 1444, 1},
        {"1002", 1434, 1002},  {"1002", 1460, 1500},     {"1002", 1442, 2}, {"1002", 2531, 1}, {"1002", 3584, 44},
        {"1002", 1451, QStringLiteral("Gate 1")}, {"1002", 4032, QStringLiteral("Postboks 2")},
        {"1002", 1452, QStringLiteral("0150")},   {"1002", 1454, QStringLiteral("OSLO")},
        {"1002", 1478, QStringLiteral("22 33 44 55")},
        {"49000", 2531, 1},    // 49000 and above: the blocked flag is not sent
        {"49000", 3584, 5},
    };
    for (const auto& c : cases) {
        const TGlobalRecord r = client.s->Customers.value(QString::fromLatin1(c.key));
        // Compared as text, so it does not matter whether a number was stored as integer or
        // double. A column that was never written reads as an empty text and fails.
        EXPECT_EQ(r.value(c.column).toString(), c.value.toString()) << c.key << " " << c.column;
    }
    // The register already held 1001 and 49000, so only 1002 needs bcAddNew.
    EXPECT_EQ(client.s->Calls.count(QStringLiteral("bcAddNew")), 1);
    EXPECT_EQ(client.s->Calls.count(QStringLiteral("bcSaveRecord")), 2);
}

TEST(VismaGlobal, CustomerFailures)
{
    {
        // Nothing to send: no server call at all.
        Client client;
        TVismaCustomer customer(&client.global);
        Customers q;
        q.Add(1, QStringLiteral("A"), false, QVariant(), QVariant());
        // Last followed by Next leaves the cursor past the final row. The dataset has a row but
        // nothing left to send, which must not be mistaken for a reason to start over.
        q.ds.Last();
        q.ds.Next();
        customer.AddCustomer(q.ds);
        EXPECT_TRUE(client.s->Calls.isEmpty());
    }
    {
        // Without the receivable account the first new customer is refused before it is
        // stored; the one before stays, the one after is not sent.
        Client client;
        // Customer 7 still goes through, because the receivable account is looked up for new
        // customers only.
        client.global.OstrelAccountPlan.clear();
        client.s->Customers.insert(QStringLiteral("7"), {{1434, 7}});
        TVismaCustomer customer(&client.global);
        Customers q;
        q.Add(7, QStringLiteral("Finnes"), false, QVariant(), QVariant());
        q.Add(8, QStringLiteral("Ny"), false, QVariant(), QVariant());
        q.Add(9, QStringLiteral("Ny 2"), false, QVariant(), QVariant());
        q.ds.First();
        EXPECT_EQ(MessageOf([&] { customer.AddCustomer(q.ds); }), QStringLiteral("Konto ku_type_1_debitor ble ikke funnet"));
        EXPECT_EQ(client.s->Customers.keys(), QStringList{QStringLiteral("7")});
        // The cursor stays on the refused row, so the caller can tell which customer stopped the
        // run.
        EXPECT_EQ(q.ds.FieldByName(QStringLiteral("KU_ID"))->AsInteger(), 8);
    }
    {
        // A refused key and a refused save give the server's text.
        Client client;
        client.s->MessageTexts.insert(31, QStringLiteral("Ugyldig kundenummer"));
        client.s->RefuseColumn.insert(1434, 31);
        TVismaCustomer customer(&client.global);
        Customers q;
        q.Add(10, QStringLiteral("X"), false, QVariant(), QVariant());
        q.ds.First();
        EXPECT_EQ(MessageOf([&] { customer.AddCustomer(q.ds); }), QStringLiteral("Ugyldig kundenummer"));
        // The key is set before the look-up, so a refused key must end the call before a record is
        // fetched.
        EXPECT_FALSE(client.s->Calls.contains(QStringLiteral("bcFetchEqual")));
        client.s->RefuseColumn.clear();
        client.s->RefuseSave = 32;
        // The failed call left the cursor on the row, so the same customer is tried again here.
        // Code 32 has no registered text, which gives the general one with the number.
        EXPECT_EQ(MessageOf([&] { customer.AddCustomer(q.ds); }), QStringLiteral("Feil nr. 32 i regnskapssystemet"));
        EXPECT_TRUE(client.s->Customers.isEmpty());
        // Locating a customer the register lacks is an error to the caller, not an empty result.
        EXPECT_EQ(MessageOf([&] { customer.LocateCustomer(10); }), QStringLiteral("Feil nr. 204 i regnskapssystemet"));
    }
}

// Two vouchers of two lines each, the way the builders fill a batch.
void FillBatch(TVismaVoucherEntry& e, const QDate& day)
{
    // The order is fixed: bind, open the batch, then for each line NewLine, the voucher number and
    // the values, and last the save.
    e.EstablishAndBind();
    e.OpenBatch(day);
    // first marks the line that opens a voucher: true draws a new number and false stays on the
    // current one, so the four lines become two vouchers. The odd 100.004 shows that amounts are
    // rounded on the way in.
    const struct { bool first; double amount; int account; } lines[] = {
        {true, 100.004, 1500}, {false, -100.004, 3000}, {true, -25.5, 1500}, {false, 25.5, 3000}};
    for (const auto& l : lines) {
        e.NewLine();
        e.SetVoucherNo(l.first);
        e.UpdateDate(1234, day);
        e.UpdateStr(1235, QStringLiteral("Faktura"));
        // The sign chooses the side and the amount is stored without it: -100.004 on 3000 becomes
        // 100.00 in 1241 with 3000 in 1239.
        e.PostAmount(l.amount, l.account);
    }
    // Called with true, a refused save throws, which the last block of RefusedValueCancelsTheBatch
    // relies on.
    e.SaveBatch(true);
}

TEST(VismaGlobal, VoucherBatch)
{
    Client client;
    client.s->NextBatchNo = 41;
    client.s->NextVoucherNo = 7001;
    TVismaVoucherEntry entry(&client.global);
    const QDate day(2026, 12, 18);
    FillBatch(entry, day);
    EXPECT_EQ(entry.Buntnr, 41);
    ASSERT_EQ(client.s->Batches.size(), 1);
    const TGlobalBatch& b = client.s->Batches.first();
    EXPECT_EQ(b.Head.value(1196).toInt(), 41);
    EXPECT_EQ(b.Head.value(1203).toDouble(), 46374.0);
    EXPECT_EQ(b.Head.value(1205).toString(), QStringLiteral("Ostrel"));
    ASSERT_EQ(b.Lines.size(), 4);
    // The second voucher has the signs turned: -25.5 on 1500 is a credit there. The side a line
    // does not use was never written and reads as 0.
    const struct { int voucher; double amount; int debit, credit; } expected[] = {
        {7001, 100.0, 1500, 0}, {7001, 100.0, 0, 3000}, {7002, 25.5, 0, 1500}, {7002, 25.5, 3000, 0}};
    for (int i = 0; i < 4; ++i) {
        const TGlobalRecord& l = b.Lines[i];
        EXPECT_EQ(l.value(1233).toInt(), expected[i].voucher) << i;
        EXPECT_DOUBLE_EQ(l.value(1241).toDouble(), expected[i].amount) << i;
        EXPECT_EQ(l.value(1238).toInt(), expected[i].debit) << i;
        EXPECT_EQ(l.value(1239).toInt(), expected[i].credit) << i;
        EXPECT_EQ(l.value(1234).toDouble(), 46374.0) << i;
    }
    // 100 - 100 - 25.5 + 25.5: the running difference returns to zero once both vouchers are
    // complete.
    EXPECT_DOUBLE_EQ(entry.Difference, 0.0);
    EXPECT_EQ(client.s->Calls.count(QStringLiteral("bcChangeLine")), 4); // lines 1 to 3, then 1 before saving
}

TEST(VismaGlobal, RefusedValueCancelsTheBatch)
{
    // Each refusal strikes at another place: 1241 at the first line's amount, 1239 at the second
    // line, the first to be credited, and 1203 in the batch head.
    const struct { int column; int code; const char* message; } cases[] = {
        {1241, 55, "Beløpet er ugyldig"}, {1239, 56, "Kontoen finnes ikke"}, {1203, 57, "Datoen er stengt"}};
    for (const auto& c : cases) {
        Client client;
        client.s->MessageTexts.insert(c.code, QString::fromUtf8(c.message));
        TVismaVoucherEntry entry(&client.global);
        FillBatch(entry, QDate(2026, 1, 5)); // an earlier batch stays stored
        client.s->RefuseColumn.insert(c.column, c.code);
        const QString m = MessageOf([&] {
            try {
                FillBatch(entry, QDate(2026, 1, 6));
            } catch (...) {
                // FillBatch does not clean up after itself, so whoever catches the error must
                // cancel and then pass it on. The checks below want one cancel, the earlier batch
                // kept and no batch left open.
                entry.CancelBatch();
                throw;
            }
        });
        EXPECT_EQ(m, QString::fromUtf8(c.message));
        EXPECT_EQ(client.s->Batches.size(), 1) << c.column;
        EXPECT_EQ(client.s->CancelCount, 1) << c.column;
        EXPECT_FALSE(entry.BatchOpen());
    }
    {
        Client client;
        TVismaVoucherEntry entry(&client.global);
        client.s->EstablishResult = 0;
        EXPECT_EQ(MessageOf([&] { entry.EstablishAndBind(); }), QStringLiteral("Klarte ikke bcEstablishData"));
        // Establishing is put right first, so that the next call gets as far as the bind and fails
        // there.
        client.s->EstablishResult = 1;
        client.s->BindResult = false;
        EXPECT_EQ(MessageOf([&] { entry.EstablishAndBind(); }), QStringLiteral("Klarte ikke bcBindData"));
        // A refused new batch gives a fixed text, without the server's code 9.
        client.s->RefuseNewBatch = 9;
        EXPECT_EQ(MessageOf([&] { entry.OpenBatch(QDate(2026, 1, 1)); }), QStringLiteral("Feil ved oppretting av ny bunt"));
    }
    {
        // A refused save is reported where the builder tests it, and passes where it does not.
        Client client;
        client.s->RefuseSave = 60;
        TVismaVoucherEntry entry(&client.global);
        EXPECT_EQ(MessageOf([&] { FillBatch(entry, QDate(2026, 1, 6)); }), QStringLiteral("Feil nr. 60 i regnskapssystemet"));
        EXPECT_TRUE(client.s->Batches.isEmpty());
    }
}

TEST(VismaGlobal, NoServerInstalled)
{
    // The factory is shared by the whole process. Without one, constructing the client already
    // throws, before a logon can be tried.
    SetGlobalServerFactory(nullptr);
    EXPECT_EQ(MessageOf([] { TVismaGlobal g(nullptr); }), QStringLiteral("Visma Global er ikke installert på denne maskinen"));
    SetGlobalServerFactory([] { return std::make_unique<TGlobalStandIn>(); });
    TVismaGlobal g(nullptr);
    EXPECT_NO_THROW(g.Logon(QStringLiteral("F1"), QString(), QString(), QString()));
    SetGlobalServerFactory(nullptr);
}

} // namespace
