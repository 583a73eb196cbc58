// The invoice journal: every invoice made since the previous journal, with totals per owner,
// warehouse and customer type, the VAT per rate and the sales per article group. Once
// the operator confirms the printout, the journalled invoices get status bit 16, so each
// invoice is journalled once. With "Utvalg" the same list shows the invoices journalled within
// a period of invoice dates and nothing changes.
#pragma once

#include "tfrmprintjob.h"

#include <QDate>
#include <QList>
#include <QObject>

class TDataSet;

namespace ostrel::documents {

struct TJournalChoice {
    QDate Til;          // "Ta med til og med fakturadato:"
    bool Utvalg = false;
    QDate Fra;          // "Ta med fra og med fakturadato:", with "Utvalg"
    bool SortByInvoiceNumber = false; // "Fakturanummer", else "Kundenummer"
    bool Internkunder = true;
    bool Firmakunder = true;
    bool Internett = true; // "Postordre/internett"
};
// The customer types of the boxes that are on (0, 1, 2); empty takes every type.
QList<int> JournalCustomerTypes(const TJournalChoice& choice);
// The fault of the choice, nullopt when none.
std::optional<QString> JournalChoiceFault(const TJournalChoice& choice, const QDate& today);

} // namespace ostrel::documents

// The journal's report: its datasets (Ordre, qryMva, qryVaregruppe, qryOrdreUtvalg) and the
// pages of the journal, VAT and article-group sections, or of the period list with Utvalg.
class TQRFakturajournalForm : public QObject {
public:
    explicit TQRFakturajournalForm(QObject* owner = nullptr);
    bool Utvalg = false;
    TDataSet* Ordre = nullptr;
    TDataSet* qryMva = nullptr;
    TDataSet* qryVaregruppe = nullptr;
    TDataSet* qryOrdreUtvalg = nullptr;

    // Opens the chosen sections' datasets for the choice and lays out their pages.
    ostrel::report::TReportDocument Prepare(const ostrel::documents::TJournalChoice& choice);
    // The orders the journal list holds after Prepare.
    QList<int> ListedOrders() const;
};

namespace ostrel::documents {

class TFakturajournal {
public:
    TJournalChoice Choice;
    bool Preview = false;  // else printed with Request
    TPrintRequest Request;

    // The job: the question, the report, the confirmation and the status step. Returns the
    // number of invoices journalled (0 for a period list or an answer other than Yes).
    int PrintFakturajournal();
};

} // namespace ostrel::documents
