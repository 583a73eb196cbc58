// The invoicing run's rules as tables of cases: the faults of the invoice panel's choices, the
// LagFaktura calls each selection makes, the sort orders, the summary's text and the journal's
// customer types and dates.
#include "ostrel/documents/fakturajournal.h"
#include "ostrel/documents/invoicingrules.h"

#include "core/exception.h"

#include <gtest/gtest.h>

using namespace ostrel::documents;

namespace {

// Builds the base that the tables below vary: one department and a selection, with the other
// fields left at the defaults of TInvoiceChoice. The cases lean on those defaults; for example, no
// Job is set here, yet the untouched choice is expected to yield calls of kind 1.
TInvoiceChoice NewInvoices(TInvoiceSelection selection)
{
    TInvoiceChoice c;
    c.Department = QStringLiteral("1000");
    c.Selection = selection;
    return c;
}

} // namespace

// Each row applies one change to a choice that is valid on its own, so a reported fault comes from
// that change alone. The texts are compared in full, which pins the wording the user sees.
TEST(InvoicingRules, TheFaultsOfAChoiceComeInTheirOrder)
{
    struct Case {
        const char* name;
        std::function<void(TInvoiceChoice&)> change;
        const char* fault; // nullptr: none
    };
    const Case cases[] = {
        {"all orders of a department", [](TInvoiceChoice&) {}, nullptr},
        {"no department", [](TInvoiceChoice& c) { c.Department.clear(); }, "Du må velge en avdeling"},
        {"all departments need none", [](TInvoiceChoice& c) { c.Department.clear(); c.AllDepartments = true; }, nullptr},
        {"employee left empty", [](TInvoiceChoice& c) { c.OnlyEmployee = true; }, "Du må velge en ansatt"},
        {"customer left empty", [](TInvoiceChoice& c) { c.Selection = TInvoiceSelection::OneCustomer; }, "Du må velge en kunde"},
        {"test print of a range",
         [](TInvoiceChoice& c) {
             // The two ends differ, 500 and 501, so the range spans more than one order and a test
             // print is refused.
             c.Selection = TInvoiceSelection::OrderRange;
             c.FromOrder = QStringLiteral("500");
             c.ToOrder = QStringLiteral("501");
             c.TestPrint = true;
         },
         "Prøveutskrift kan kun brukes på et ordrenummer ad gangen"},
        {"test print of one order",
         [](TInvoiceChoice& c) {
             c.Selection = TInvoiceSelection::OrderRange;
             // Equal ends make a range of exactly one order, which a test print accepts.
             c.FromOrder = c.ToOrder = QStringLiteral("500");
             c.TestPrint = true;
         },
         nullptr},
        {"a test print box hidden by another choice does not count",
         [](TInvoiceChoice& c) {
             // The selection stays AllNotPrinted here, and ToOrder is empty. If the rule looked at
             // TestPrint without the selection, the unequal ends 500 and "" would give the fault
             // of the range case above.
             c.FromOrder = QStringLiteral("500");
             c.TestPrint = true;
         },
         nullptr},
        {"copies without a first number", [](TInvoiceChoice& c) { c.Copies = true; }, "Du må velge fra fakturanummer"},
        {"copies without a last number",
         [](TInvoiceChoice& c) {
             c.Copies = true;
             c.FromInvoice = QStringLiteral("10");
         },
         "Du må velge til fakturanummer"},
        {"copies backwards",
         [](TInvoiceChoice& c) {
             c.Copies = true;
             c.FromInvoice = QStringLiteral("10");
             c.ToInvoice = QStringLiteral("9");
         },
         "Fra fakturanummer må være mindre eller lik til fakturanummer"},
        {"copies compared as numbers, not texts",
         [](TInvoiceChoice& c) {
             c.Copies = true;
             // As texts "9" sorts after "10", so a string comparison would call this interval
             // backwards. As numbers 9 is below 10 and the choice stands.
             c.FromInvoice = QStringLiteral("9");
             c.ToInvoice = QStringLiteral("10");
         },
         nullptr},
        {"copies of the catalogue need no numbers",
         [](TInvoiceChoice& c) {
             c.Copies = true;
             // This flag lifts the demand for both numbers: FromInvoice and ToInvoice are still
             // empty, as in the first copies case, yet no fault is expected.
             c.CatalogueCopies = true;
         },
         nullptr},
    };
    for (const Case& c : cases) {
        // A fresh choice per row keeps the change of one case from leaking into the next.
        TInvoiceChoice choice = NewInvoices(TInvoiceSelection::AllNotPrinted);
        c.change(choice);
        const auto fault = InvoiceChoiceFault(choice);
        // No fault and an empty text compare as equal here. The check on c.fault is needed because
        // a std::string must not be built from a null pointer.
        EXPECT_EQ(fault.value_or(QString()).toStdString(), c.fault ? std::string(c.fault) : std::string()) << c.name;
    }
}

TEST(InvoicingRules, EachSelectionMakesItsLagFakturaCalls)
{
    const QList<int> departments = {1000, 1001};
    // The two orders differ in customer, kind, department and owner, so a call that took any of
    // these from the panel's choice would show. The first owner has a trailing blank that must be
    // gone in the call, and the second has no owner at all.
    const QList<TCatalogueOrder> catalogue = {{10002, 1, 1000, QStringLiteral("KN "), 901}, {10001, 0, 1001, QString(), 902}};
    struct Case {
        const char* name;
        std::function<void(TInvoiceChoice&)> change;
        // Compared as a list, so the order of the calls counts as well as their content.
        QList<TLagFakturaCall> calls;
    };
    const Case cases[] = {
        {"all orders of the department", [](TInvoiceChoice&) {}, {{0, 1, 1000, {}, {}, {}}}},
        {"every department",
         [](TInvoiceChoice& c) { c.AllDepartments = true; },
         {{0, 1, 1000, {}, {}, {}}, {0, 1, 1001, {}, {}, {}}}},
        {"one customer of one employee, internal invoices",
         [](TInvoiceChoice& c) {
             // The job decides the second value of the call: internal invoices give 0 here, and
             // mail-order invoices give 2 in the next case.
             c.Job = TPrintJobType::pjtInternfaktura;
             c.Selection = TInvoiceSelection::OneCustomer;
             c.Customer = QStringLiteral("10002");
             c.OnlyEmployee = true;
             // Blanks on both sides are trimmed, so " KN " reaches the call as "KN".
             c.Employee = QStringLiteral(" KN ");
         },
         {{10002, 0, 1000, QStringLiteral("KN"), {}, {}}}},
        {"an order range, mail-order invoices",
         [](TInvoiceChoice& c) {
             c.Job = TPrintJobType::pjtPostordrefaktura;
             c.Selection = TInvoiceSelection::OrderRange;
             c.FromOrder = QStringLiteral("100");
             // Text that is no number leaves the upper bound of the call empty while the lower
             // bound stays 100. An empty ToOrder is treated differently: it is refused at the end
             // of this test.
             c.ToOrder = QStringLiteral("x");
         },
         {{0, 2, 1000, {}, 100, {}}}},
        {"the catalogue, one call per order with its own customer, kind and owner",
         [](TInvoiceChoice& c) { c.Selection = TInvoiceSelection::Catalogue; },
         {{10002, 1, 1000, QStringLiteral("KN"), 901, 901}, {10001, 0, 1001, {}, 902, 902}}},
        {"a test print calls nothing",
         [](TInvoiceChoice& c) {
             c.Selection = TInvoiceSelection::OrderRange;
             // Both ends are the same order, so the choice passes the test print rule and the
             // empty list is a result, not a refusal.
             c.FromOrder = c.ToOrder = QStringLiteral("500");
             c.TestPrint = true;
         },
         {}},
    };
    for (const Case& c : cases) {
        TInvoiceChoice choice = NewInvoices(TInvoiceSelection::AllNotPrinted);
        c.change(choice);
        // Each case gets both departments and both catalogue orders, so a selection that used them
        // without being asked to would produce extra calls.
        EXPECT_EQ(InvoicingCalls(choice, departments, catalogue), c.calls) << c.name;
    }

    // Refusals end the run before any call.
    TInvoiceChoice none = NewInvoices(TInvoiceSelection::AllNotPrinted);
    none.Department.clear();
    EXPECT_THROW(InvoicingCalls(none, departments, catalogue), Exception);
    TInvoiceChoice range = NewInvoices(TInvoiceSelection::OrderRange);
    range.FromOrder = QStringLiteral("1");
    // Caught by hand because the message is checked too. Without the ADD_FAILURE after the call,
    // the test would pass silently when nothing is thrown.
    try {
        InvoicingCalls(range, departments, catalogue);
        ADD_FAILURE() << "an open range was taken";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Du må velge et gyldig ordrenummer intervall"));
    }
}

TEST(InvoicingRules, TheKindOfEachInvoiceJobIsItsCustomersType)
{
    EXPECT_EQ(InvoiceKind(TPrintJobType::pjtInternfaktura), 0);
    EXPECT_EQ(InvoiceKind(TPrintJobType::pjtEksternfaktura), 1);
    EXPECT_EQ(InvoiceKind(TPrintJobType::pjtPostordrefaktura), 2);
    // The registered order needs no sorting, so its text is empty. For the invoice number only the
    // column's presence is checked, not the whole clause.
    EXPECT_TRUE(InvoiceOrderBy(TInvoiceSort::AsRegistered).isEmpty());
    EXPECT_TRUE(InvoiceOrderBy(TInvoiceSort::InvoiceNumber).contains(QStringLiteral("OR_FAKTURANUMMER")));
}

TEST(InvoicingRules, TheSummaryGroupsInvoicesByChannelWithSubtotalsAndATotal)
{
    const QDateTime when(QDate(2026, 3, 4), QTime(5, 6, 7, 89));
    // The two flags pick the group: neither gives "papir", the first alone "epost", both "epost,
    // e2b (EHF)". Each row lands in a group of its own, so each subtotal equals its row, and the
    // total is 1234.50 + 99.90 + 10.00 = 1344.40. The first name is longer than its column and is
    // cut after 30 characters.
    const QList<TSummaryRow> rows = {
        {10003, QStringLiteral("Svalbard Handel AS med et svært langt navn"), QStringLiteral("700001"), false, false,
         TCurrency::Parse(QStringLiteral("1234.5"))},
        {10002, QStringLiteral("Butikk Bergen AS"), QStringLiteral("700002"), true, false, TCurrency::Parse(QStringLiteral("99.9"))},
        {10001, QStringLiteral("Kari Nordmann"), QStringLiteral("700003"), true, true, TCurrency::Parse(QStringLiteral("10"))},
    };
    const QStringList lines = InvoiceSummaryLines(rows, when, QStringLiteral("kari"));
    const QString dash(77, QLatin1Char('-'));
    const QString rule(77, QLatin1Char('='));
    // Amounts are right-aligned in 25 characters: 17 blanks before the 8 of "1 234,50", and 20
    // before the 5 of "99,90". The thousands are parted by a no-break space, which an ordinary
    // blank would not match.
    const QStringList expected = {
        rule,
        QStringLiteral("FAKTURAOPPSUMMERING , utført 04.03.2026 05:06:07 av kari"),
        rule,
        QString(),
        QString(), dash, QStringLiteral("Send faktura som : papir"), QString(),
        QStringLiteral("Kundenr  Navn                          Fakturanummer    Fakturasum inkl. mva."), dash,
        QStringLiteral("10003    Svalbard Handel AS med et svær 700001     ") + QString(17, QLatin1Char(' ')) + QStringLiteral("1\u00A0234,50"),
        QString(), dash, QStringLiteral("Subtotal: 1 stk, totalt inkl. mva: 1\u00A0234,50"), dash, QString(), QString(),
        QString(), dash, QStringLiteral("Send faktura som : epost, "), QString(),
        QStringLiteral("Kundenr  Navn                          Fakturanummer    Fakturasum inkl. mva."), dash,
        QStringLiteral("10002    Butikk Bergen AS               700002     ") + QString(20, QLatin1Char(' ')) + QStringLiteral("99,90"),
        QString(), dash, QStringLiteral("Subtotal: 1 stk, totalt inkl. mva: 99,90"), dash, QString(), QString(),
        QString(), dash, QStringLiteral("Send faktura som : epost, e2b (EHF), "), QString(),
        QStringLiteral("Kundenr  Navn                          Fakturanummer    Fakturasum inkl. mva."), dash,
        QStringLiteral("10001    Kari Nordmann                  700003     ") + QString(20, QLatin1Char(' ')) + QStringLiteral("10,00"),
        QString(), dash, QStringLiteral("Subtotal: 1 stk, totalt inkl. mva: 10,00"), dash, QString(), QString(),
        QString(), dash, QStringLiteral("Total: 3 stk, totalt inkl. mva: 1\u00A0344,40"), rule,
    };
    EXPECT_EQ(lines, expected) << lines.join(QLatin1Char('\n')).toStdString();

    // Nothing invoiced: the heading and a total of nothing.
    const QStringList empty = InvoiceSummaryLines({}, when, QStringLiteral("kari"));
    // Skips the three heading lines and the blank after them. No group block may follow, only the
    // total.
    EXPECT_EQ(empty.mid(4), QStringList({QString(), dash, QStringLiteral("Total: 0 stk, totalt inkl. mva: 0,00"), rule}));
    // Two runs in the same second get different files.
    EXPECT_EQ(InvoiceSummaryFileName(when), QStringLiteral("Fakturaoppsummering 2026_03_04_05_06_07_089.txt"));
    // The heading shows seconds, but the file name also carries milliseconds, so 089 and 090 give
    // two names.
    EXPECT_NE(InvoiceSummaryFileName(when), InvoiceSummaryFileName(when.addMSecs(1)));
}

TEST(InvoicingRules, TheJournalTakesTheChosenCustomerTypesUpToToday)
{
    // One choice is carried through the whole test, and each step builds on the boxes and dates
    // left by the one before. All three customer boxes start out ticked.
    TJournalChoice c;
    c.Til = QDate(2026, 3, 31);
    EXPECT_EQ(JournalCustomerTypes(c), QList<int>({0, 1, 2}));
    // Clearing these two removes types 0 and 2, which leaves type 1 for Firmakunder.
    c.Internkunder = c.Internett = false;
    EXPECT_EQ(JournalCustomerTypes(c), QList<int>({1}));
    c.Firmakunder = false;
    EXPECT_TRUE(JournalCustomerTypes(c).isEmpty()); // no box: every type

    const QDate today(2026, 3, 31);
    // Today itself is still allowed as the last day. Fra is not set, but that is no fault while
    // Utvalg is off.
    EXPECT_FALSE(JournalChoiceFault(c, today).has_value());
    c.Til = today.addDays(1);
    EXPECT_EQ(JournalChoiceFault(c, today).value_or(QString()), QStringLiteral("Du kan ikke lage fakturajournal fremover i tid"));
    // Back to a valid last day, so that the missing first date is the only fault left to report.
    c.Til = today;
    c.Utvalg = true;
    EXPECT_EQ(JournalChoiceFault(c, today).value_or(QString()), QStringLiteral("Du må velge fra og med fakturadato"));
    c.Fra = QDate(2026, 3, 1);
    EXPECT_FALSE(JournalChoiceFault(c, today).has_value());
}
