// The running balance of the stock transactions list and the document behind a row, as tables
// of cases.
#include "ostrel/articles/tfrmbeholdningstransaksjonerapirules.h"

#include <gtest/gtest.h>

using namespace ostrel::articles;

namespace {

// Checks the rules that turn today's stock and a list of history rows into a running balance, and
// those that give a document's type text, window and number. H builds the history rows and adds
// transaction data when it gets a reference type other than 0. Two tests pass such rows, newest
// first, with a fixed current time and compare the result row by row; the last runs the text,
// window and number rules over tables of cases.
TBeholdningHistorikk H(int id, double before, const QDateTime& when, int refType = 0, const QVariant& ref = {})
{
    TBeholdningHistorikk h{.Id = id, .Dato = when, .AntallFoer = before};
    if (refType != 0) {
        h.HarTransaksjon = true;
        h.RefType = refType;
        h.RefId = ref;
        // Five seconds before the history's own time, so a test can tell which of the two times a
        // row shows.
        h.TransaksjonDato = when.addSecs(-5);
        h.TransaksjonType = 1;
    }
    return h;
}

TEST(StockTransactionRules, TheBalanceRunsBackFromTheCurrentStock)
{
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const QDateTime t(QDate(2026, 5, 1), QTime(8, 0));
    struct Row {
        int id;
        // Each row ends where the newer one began. From stock 4: 5 before gives -1, then 8 before
        // and 5 after gives -3, then 6 before and 8 after gives 2.
        double before, quantity, after;
        // -1 marks the row of the current stock, and -2 a history row without a transaction.
        int refType;
    };
    const struct Case {
        const char* what;
        double stock;
        QList<TBeholdningHistorikk> history;
        QList<Row> expected;
    } cases[] = {
        {"three movements, newest first",
         4,
         {H(30, 5, t, 1, 77), H(20, 8, t.addDays(-1)), H(10, 6, t.addDays(-2), 4, "12")},
         {{kBeholdningNaaId, 4, 0, 4, -1}, {30, 5, -1, 4, 1}, {20, 8, -3, 5, -2}, {10, 6, 2, 8, 4}}},
        {"no history: the current stock alone", 7, {}, {{kBeholdningNaaId, 7, 0, 7, -1}}},
        // A period that ended in the past: the newest row is measured against today's stock.
        {"later movements outside the period", 10, {H(5, 3, t)}, {{kBeholdningNaaId, 10, 0, 10, -1}, {5, 3, 7, 10, -2}}},
        {"negative stock", -2, {H(8, 1, t, 2, "K1")}, {{kBeholdningNaaId, -2, 0, -2, -1}, {8, 1, -3, -2, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<TBeholdningstransaksjon> rows = Beholdningstransaksjoner(c.stock, now, c.history);
        // Stops here on a different length, since the loop indexes both lists by the same number.
        ASSERT_EQ(rows.size(), c.expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].Id, c.expected[i].id);
            EXPECT_DOUBLE_EQ(rows[i].BalanceBeforeTransaction, c.expected[i].before);
            EXPECT_DOUBLE_EQ(rows[i].Quantity, c.expected[i].quantity);
            EXPECT_DOUBLE_EQ(rows[i].BalanceAfterTransaction, c.expected[i].after);
            EXPECT_EQ(rows[i].RefType, c.expected[i].refType);
        }
    }
}

TEST(StockTransactionRules, TimeAndReferenceComeFromTheTransactionWhenThereIsOne)
{
    const QDateTime now(QDate(2026, 6, 1), QTime(12, 0));
    const QDateTime t(QDate(2026, 5, 1), QTime(8, 0));
    // A transaction that has a reference but no time of its own: the reference must still be shown
    // while the time falls back to the history.
    TBeholdningHistorikk noDate = H(3, 1, t, 3, 4711);
    noDate.TransaksjonDato = QDateTime();
    const QList<TBeholdningstransaksjon> rows = Beholdningstransaksjoner(2, now, {H(4, 1, t, 1, 991), noDate, H(2, 1, t)});
    // The row of the current stock comes first, followed by the three history rows in the order
    // given.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].Time, now);
    EXPECT_TRUE(rows[0].RefId.isEmpty());
    EXPECT_EQ(rows[1].Time, t.addSecs(-5)) << "the transaction's time";
    EXPECT_EQ(rows[1].RefId, QStringLiteral("991"));
    EXPECT_EQ(rows[2].Time, t) << "the history's time when the transaction has none";
    EXPECT_EQ(rows[2].RefId, QStringLiteral("4711"));
    EXPECT_EQ(rows[3].Time, t);
    EXPECT_TRUE(rows[3].RefId.isEmpty());
    EXPECT_FALSE(rows[3].TransactionType.isValid());
}

TEST(StockTransactionRules, TypeTextsWindowsAndDocumentNumbers)
{
    const struct {
        int refType;
        const char* text;
        const char* window;
    } types[] = {{1, "Ordre", "TOrdreForm"},      {2, "Butikksalg (POS)", ""}, {3, "Bestilling", "TBestillingForm"},
                 {4, "Varetelling", "TVaretellingForm"}, {-1, "Beholdning nå", ""},  {-2, "Saldo", ""},
                 {5, "Ukjent", ""},                {0, "Ukjent", ""}};
    for (const auto& c : types) {
        SCOPED_TRACE(c.refType);
        EXPECT_EQ(RefTypeText(c.refType), QString::fromUtf8(c.text));
        EXPECT_EQ(BilagVindu(c.refType), QString::fromLatin1(c.window));
    }
    // The whole text must be an integer, though blanks around it are accepted: " 45 " gives 45 and
    // "12A" nothing. 99999999999 does not fit in 32 bits, so the number has to stay a qint64.
    const struct {
        const char* ref;
        std::optional<qint64> number;
    } refs[] = {{"123", 123}, {" 45 ", 45}, {"-7", -7}, {"0", 0}, {"12A", std::nullopt}, {"ORD-5", std::nullopt},
                {"", std::nullopt}, {"1.5", std::nullopt}, {"99999999999", 99999999999}};
    for (const auto& c : refs) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(BilagNummer(QString::fromLatin1(c.ref)), c.number);
    }
}

} // namespace
