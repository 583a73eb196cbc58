// The invoicing run of the order print dialog's invoice jobs (internal, external and mail-order
// invoices), callable on its own: new invoices are made by LagFaktura for the selection in one
// transaction, the REST API service is told of each finished order, the invoice summary is
// written, and the print-job engine prints, previews, mails and exports exactly the invoices
// made. Copies print earlier invoices by invoice number or the catalogue's orders. The test
// print previews one order's invoice form and changes nothing.
#pragma once

#include "invoicingrules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class TfrmPrintJob;

namespace ostrel::documents {

// The output options of the dialog that the engine takes.
struct TInvoiceOutput {
    bool Preview = false;   // "Forhåndsvis"
    bool Print = false;     // "Utskrift til skriver"
    bool Mail = false;      // "Send pr. e-post"
    TSetOfOstrelInvoiceExportFormats ExportFormats;
    int Copies = 0;
    QString PrinterName;
};

class TInvoicingRun {
public:
    TInvoiceChoice Choice;
    TInvoiceOutput Output;
    QList<TCatalogueOrder> Catalogue; // the catalogue list, for the catalogue choices
    // Where the summary's Log folder lies; the application folder when empty.
    QString SummaryFolder;
    // Called with the engine before it runs (the dialog's own settings; tests).
    std::function<void(TfrmPrintJob&)> OnCreateJob;

    // The checks of the dialog's validation and, for new invoices, the question whether to
    // invoice. False when the run must not start (the fault was shown, or the answer was not Yes).
    bool ValidateSelection();
    // The run; boxes through the dialog service. Raises nothing from the invoicing or printing:
    // their errors are shown.
    void LagFakturaer();

    // After the run: the orders invoiced (or the test print's order), the summary file written.
    const QList<int>& Invoiced() const { return FInvoiced; }
    // The orders of the selection left uninvoiced because their document could not be printed,
    // as the run names them.
    const QStringList& NotInvoiced() const { return FNotInvoiced; }
    // The orders the print job made a document of.
    const QList<int>& Printed() const { return FPrinted; }
    const QString& SummaryFile() const { return FSummaryFile; }

private:
    bool Invoice();
    void SendFinalizedOrder(int orderId);
    void PrintInvoices();

    QList<int> FInvoiced;
    QStringList FNotInvoiced;
    QList<int> FPrinted;
    bool FSummaryWanted = false;
    QString FSummaryFile;
};

} // namespace ostrel::documents
