// The rules of the invoicing run as plain values in and out: the choices of the invoice panel,
// their validation, the calls of LagFaktura they make, the sort order of the printed invoices
// and the text of the invoice summary.
#pragma once

#include "printjobrules.h"

#include "core/currency.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace ostrel::documents {

// Which effectuated orders a new-invoice run takes.
enum class TInvoiceSelection {
    AllNotPrinted, // "Alle som ikke er utskrevet før"
    OneCustomer,   // "Til kundenummer:"
    OrderRange,    // "Ordrenr.:"
    Catalogue,     // "Katalogutvalg"
};

// "Som registrert", "Ordrenummer", "Som effektuert", "Fakturanummer".
enum class TInvoiceSort { AsRegistered, OrderNumber, AsEffectuated, InvoiceNumber };

// An order selected in the search catalogue, as its list shows it.
struct TCatalogueOrder {
    int Or_Ku_ID = 0;
    int Ku_Type = 0;
    int Or_Eier_Ik_Ku_ID = 0;
    QString Or_An_ID;
    int Or_ID = 0;
};

// What the operator chose in the invoice panel. Texts are the fields as typed.
struct TInvoiceChoice {
    TPrintJobType Job = TPrintJobType::pjtEksternfaktura;
    bool Copies = false; // "Kopi av tidligere utskrevne"

    // New invoices.
    QString Department; // the department lookup's key (Ik_Ku_ID) as text, empty when none
    bool AllDepartments = false;
    bool OnlyEmployee = false; // "Brukerkode:"
    QString Employee;
    TInvoiceSelection Selection = TInvoiceSelection::AllNotPrinted;
    QString Customer;
    QString FromOrder, ToOrder;
    bool TestPrint = false; // "Kun prøveutskrift (ingen oppdatering)" checked

    // Copies.
    QString FromInvoice, ToInvoice;
    bool CatalogueCopies = false;

    TInvoiceSort Sort = TInvoiceSort::AsRegistered;
};

// The invoice kind of a job: 0 internal, 1 external, 2 mail-order; the customers' Ku_Type.
int InvoiceKind(TPrintJobType job);
// The test-print box shows only for new invoices chosen by order number.
bool TestPrintVisible(const TInvoiceChoice& choice);
bool TestPrintActive(const TInvoiceChoice& choice);

// The first fault of the choice before the run (nullopt when none); the question whether to
// invoice comes after it.
std::optional<QString> InvoiceChoiceFault(const TInvoiceChoice& choice);

// One call of LagFaktura: customer (0 all), kind, department, employee (null all), order range
// (nulls open).
struct TLagFakturaCall {
    int Ku_Id = 0;
    int Type = 0;
    int Ik_Ku_Id = 0;
    QVariant An_Id;
    QVariant Fra;
    QVariant Til;
    bool operator==(const TLagFakturaCall&) const = default;
};

// The calls of a new-invoice run (none for a test print). departments are the Ik_Ku_IDs of
// every department, for "Alle". Raises Exception with the refusal of a run that lacks its
// department or order numbers.
QList<TLagFakturaCall> InvoicingCalls(const TInvoiceChoice& choice, const QList<int>& departments,
                                      const QList<TCatalogueOrder>& catalogue);
// A text that is a non-negative integer, as a number; null otherwise.
QVariant OrderNumberOrNull(const QString& text);

// The ORDER BY of the invoices printed, empty for "Som registrert".
QString InvoiceOrderBy(TInvoiceSort sort);

// --- the invoice summary -------------------------------------------------------------------------

struct TSummaryRow {
    int Ku_Id = 0;
    QString Ku_Navn;
    QString Or_Fakturanummer;
    bool Epost = false;
    bool E2b = false;
    TCurrency SumLevertInklMva;
    bool NotPrinted = false; // invoiced, but the run made no document of it: not sent either
};
// The lines of the summary of rows (already in the order of their channels, the invoices not
// printed last) made at when by user.
QStringList InvoiceSummaryLines(const QList<TSummaryRow>& rows, const QDateTime& when, const QString& user);
// "Fakturaoppsummering yyyy_MM_dd_hh_mm_ss_zzz.txt".
QString InvoiceSummaryFileName(const QDateTime& when);

} // namespace ostrel::documents
