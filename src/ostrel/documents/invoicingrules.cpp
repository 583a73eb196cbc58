/*
 * Turns the operator's choices into plain values, without touching database or screen: a fault
 * text, a list of calls, an ORDER BY or the lines of a report. InvoiceChoiceFault returns its
 * refusal as text, while InvoicingCalls builds the argument sets and throws for the refusals it
 * makes itself. Both ask TestPrintActive about the test print, so they agree on when it applies.
 * The summary functions work only from the rows, time and user handed to them, and nothing here
 * keeps state between calls.
 */
#include "invoicingrules.h"

#include "core/exception.h"
#include "core/formatfloat.h"
#include "core/utilities.h"

#include <tuple>

namespace ostrel::documents {

// Each job type without a case of its own counts as external. The result becomes the Type of the
// calls InvoicingCalls builds, except for catalogue orders, which bring their own.
int InvoiceKind(TPrintJobType job)
{
    switch (job) {
    case TPrintJobType::pjtInternfaktura: return 0;
    case TPrintJobType::pjtPostordrefaktura: return 2;
    default: return 1;
    }
}

bool TestPrintVisible(const TInvoiceChoice& choice)
{
    return !choice.Copies && choice.Selection == TInvoiceSelection::OrderRange;
}

// TestPrint can still be true when the box is hidden, for example after a switch to copies. Ask
// this function rather than the field, or a leftover tick would turn a real run into a test print.
bool TestPrintActive(const TInvoiceChoice& choice)
{
    return TestPrintVisible(choice) && choice.TestPrint;
}

// The order of the checks decides which message is shown when several apply. Missing order numbers
// are not refused here; InvoicingCalls does that. The test-print check compares trimmed texts, not
// numbers, so "7" and "07" count as two orders.
std::optional<QString> InvoiceChoiceFault(const TInvoiceChoice& c)
{
    if (TestPrintActive(c) && c.FromOrder.trimmed() != c.ToOrder.trimmed())
        return QStringLiteral("Prøveutskrift kan kun brukes på et ordrenummer ad gangen");
    if (!c.Copies) {
        // A catalogue run needs neither department nor employee from the panel, because each
        // selected order carries its own.
        if (c.Department.trimmed().isEmpty() && !c.AllDepartments && c.Selection != TInvoiceSelection::Catalogue)
            return QStringLiteral("Du må velge en avdeling");
        if (c.OnlyEmployee && c.Selection != TInvoiceSelection::Catalogue && c.Employee.trimmed().isEmpty())
            return QStringLiteral("Du må velge en ansatt");
        if (c.Selection == TInvoiceSelection::OneCustomer && c.Customer.trimmed().isEmpty())
            return QStringLiteral("Du må velge en kunde");
        return std::nullopt;
    }
    if (c.CatalogueCopies)
        return std::nullopt;
    if (c.FromInvoice.trimmed().isEmpty())
        return QStringLiteral("Du må velge fra fakturanummer");
    if (c.ToInvoice.trimmed().isEmpty())
        return QStringLiteral("Du må velge til fakturanummer");
    // Compared as numbers, not texts: from 99 to 100 passes, although "100" sorts before "99" as
    // text. Equal numbers are allowed and mean one invoice.
    bool fromOk = false, toOk = false;
    const qint64 from = c.FromInvoice.trimmed().toLongLong(&fromOk);
    const qint64 to = c.ToInvoice.trimmed().toLongLong(&toOk);
    if (!fromOk || !toOk)
        return QStringLiteral("Fakturanummer må være et heltall");
    if (to < from)
        return QStringLiteral("Fra fakturanummer må være mindre eller lik til fakturanummer");
    return std::nullopt;
}

// " 42 " gives 42 and "0" gives 0; "", "abc", "-1" and a number too large for int give null.
QVariant OrderNumberOrNull(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok && n >= 0 ? QVariant(n) : QVariant();
}

QList<TLagFakturaCall> InvoicingCalls(const TInvoiceChoice& c, const QList<int>& departments,
                                      const QList<TCatalogueOrder>& catalogue)
{
    const bool catalogueChosen = c.Selection == TInvoiceSelection::Catalogue;
    if (c.Department.trimmed().isEmpty() && !c.AllDepartments && !catalogueChosen)
        throw Exception(QStringLiteral("Du må velge en avdeling først"));
    // Must stand before the test-print return below, so that a test print without order numbers is
    // refused too.
    if (c.Selection == TInvoiceSelection::OrderRange && (c.FromOrder.trimmed().isEmpty() || c.ToOrder.trimmed().isEmpty()))
        throw Exception(QStringLiteral("Du må velge et gyldig ordrenummer intervall"));
    if (TestPrintActive(c))
        return {};

    const int kind = InvoiceKind(c.Job);
    TLagFakturaCall call;
    call.Type = kind;
    // Empty text gives 0, which gets this far only with "Alle" or a catalogue run. The "Alle" loop
    // below replaces it, but an order range keeps it in its single call.
    call.Ik_Ku_Id = c.Department.trimmed().toInt();
    if (c.OnlyEmployee)
        call.An_Id = c.Employee.trimmed();
    if (c.Selection == TInvoiceSelection::OneCustomer) {
        // Zero has to be refused along with unreadable text, because a Ku_Id of 0 means all
        // customers and would widen the run.
        bool ok = false;
        call.Ku_Id = c.Customer.trimmed().toInt(&ok);
        if (!ok || call.Ku_Id <= 0)
            throw Exception(QStringLiteral("Kundenummeret %1 er ikke et gyldig kundenummer").arg(c.Customer.trimmed()));
    } else if (c.Selection == TInvoiceSelection::OrderRange) {
        call.Fra = OrderNumberOrNull(c.FromOrder);
        call.Til = OrderNumberOrNull(c.ToOrder);
    }

    QList<TLagFakturaCall> calls;
    // "Alle" goes with the selections it does not switch off: all orders or one customer.
    if (c.AllDepartments && !catalogueChosen && c.Selection != TInvoiceSelection::OrderRange) {
        // One call per department, equal in all but Ik_Ku_Id: departments 3 and 5 give two calls,
        // and an empty list gives none.
        for (const int department : departments) {
            TLagFakturaCall each = call;
            each.Ik_Ku_Id = department;
            calls.append(each);
        }
    } else if (catalogueChosen) {
        // The order's number is both ends of the range, so order 120 gives Fra 120 and Til 120.
        // Kind, department and employee come from the order, not from the panel. The values are
        // placed by position, so the field order of TLagFakturaCall matters here.
        for (const TCatalogueOrder& o : catalogue)
            calls.append({o.Or_Ku_ID, o.Ku_Type, o.Or_Eier_Ik_Ku_ID,
                          o.Or_An_ID.trimmed().isEmpty() ? QVariant() : QVariant(o.Or_An_ID.trimmed()), o.Or_ID, o.Or_ID});
    } else {
        calls.append(call);
    }
    return calls;
}

// The clauses name the table as ordre, so the query they are added to must use that name. The
// effectuation date comes from a scalar subquery, and orders with the same date fall back to their
// number.
QString InvoiceOrderBy(TInvoiceSort sort)
{
    switch (sort) {
    case TInvoiceSort::AsRegistered: return {};
    case TInvoiceSort::OrderNumber: return QStringLiteral("ORDER BY ordre.OR_ID");
    case TInvoiceSort::AsEffectuated:
        return QStringLiteral("ORDER BY (select e.Oe_Dato from OrdreEffektuert e where e.Oe_Or_ID = ordre.Or_ID), ordre.Or_ID");
    case TInvoiceSort::InvoiceNumber: return QStringLiteral("ORDER BY ordre.OR_FAKTURANUMMER");
    }
    return {};
}

namespace {

QString Padded(const QString& text, int width, Qt::Alignment align = Qt::AlignLeft)
{
    return PadText(text, QLatin1Char(' '), width, true, align);
}

} // namespace

// Walks the rows once, opening a group when the key differs from the previous row and closing it
// when it differs from the next. Two e-mail rows followed by one paper row give subtotals of 2 and
// 1 and a total of 3.
QStringList InvoiceSummaryLines(const QList<TSummaryRow>& rows, const QDateTime& when, const QString& user)
{
    const QString rule = QString(77, QLatin1Char('='));
    const QString dash = QString(77, QLatin1Char('-'));
    const auto amount = [](TCurrency v) { return FormatFloat(QStringLiteral("#,##0.00"), v); };
    const auto count = [](int n) { return FormatFloat(QStringLiteral("#,##0"), TCurrency(n)); };
    QStringList out;
    out << rule
        << QStringLiteral("FAKTURAOPPSUMMERING , utført %1 av %2")
               .arg(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss"), when), user)
        << rule << QString();

    int totalCount = 0, groupCount = 0;
    TCurrency total, groupSum;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const TSummaryRow& r = rows[i];
        // Only neighbouring rows are compared, so rows of one channel must lie together; otherwise
        // the channel gets several headings and subtotals.
        const auto key = [](const TSummaryRow& x) { return std::tuple(x.NotPrinted, x.Epost, x.E2b); };
        if (i == 0 || key(rows[i - 1]) != key(r)) {
            QString channels;
            if (r.Epost)
                channels += QStringLiteral("epost, ");
            if (r.E2b)
                channels += QStringLiteral("e2b (EHF), ");
            if (!r.Epost && !r.E2b)
                channels += QStringLiteral("papir");
            const QString heading = r.NotPrinted ? QStringLiteral("Ikke skrevet ut og ikke sendt (skulle vært sendt som : %1)").arg(channels)
                                                 : QStringLiteral("Send faktura som : ") + channels;
            out << QString() << dash << heading << QString()
                << QStringLiteral("Kundenr  Navn                          Fakturanummer    Fakturasum inkl. mva.") << dash;
        }
        ++groupCount;
        ++totalCount;
        groupSum += r.SumLevertInklMva;
        total += r.SumLevertInklMva;
        // These widths go with the column heading written above; change them together.
        out << Padded(QString::number(r.Ku_Id), 8) + QLatin1Char(' ') + Padded(r.Ku_Navn, 30) + QLatin1Char(' ')
                   + Padded(r.Or_Fakturanummer, 10) + QLatin1Char(' ') + Padded(amount(r.SumLevertInklMva), 25, Qt::AlignRight);
        if (i + 1 == rows.size() || key(rows[i + 1]) != key(r)) {
            out << QString() << dash
                << QStringLiteral("Subtotal: %1 stk, totalt inkl. mva: %2").arg(count(groupCount), amount(groupSum)) << dash
                << QString() << QString();
            groupCount = 0;
            groupSum = TCurrency();
        }
    }
    // With no rows the report is just its title and this total of 0.
    out << QString() << dash << QStringLiteral("Total: %1 stk, totalt inkl. mva: %2").arg(count(totalCount), amount(total))
        << rule;
    return out;
}

// The milliseconds keep apart the names of two summaries made within the same second.
QString InvoiceSummaryFileName(const QDateTime& when)
{
    return QStringLiteral("Fakturaoppsummering ") + when.toString(QStringLiteral("yyyy_MM_dd_hh_mm_ss_zzz")) + QStringLiteral(".txt");
}

} // namespace ostrel::documents
