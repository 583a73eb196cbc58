// TE2BData reads the invoices and credit notes of an e2b Invoice Interchange file into
// documents, one per Invoice element, by the element names the e2b files of this system are
// written with. A credit note (InvoiceType 381) states its amounts positive and is read with
// them negative. The XML is read by the e-invoice document object within its bounds (no
// document type declaration, no entities, limited size and depth). A fault ends the reading
// with its text in LastError(); the invoice control then refuses the whole file.
#pragma once

#include "ediorder.h"

#include <QByteArray>
#include <QString>
#include <functional>

class TXMLNode;

namespace ostrel::receivables {

class TE2BData {
public:
    TOrders E2BOrders;
    bool DisplayDebugMessages = false;

    TOrder& CurrentOrder();
    TOrderline& CurrentOrderLine();

    // Reads the file's invoices. Returns false when the reading stopped on a fault, whose
    // message is then LastError() for the caller to show.
    bool ParseE2BFileToOrder(const QString& fileName);
    // The same from the file's bytes.
    bool ParseE2BToOrder(const QByteArray& data);

    const QString& LastError() const { return FLastError; }

private:
    void ReadInterchange(const TXMLNode& interchange);
    void ReadInvoice(const TXMLNode& invoice);
    bool Run(const std::function<void()>& read);

    TOrder* FCurrentOrder = nullptr;
    TOrderline* FCurrentLine = nullptr;
    QString FLastError;
};

} // namespace ostrel::receivables
