// TE2BData reads one e2b Invoice Interchange invoice from a file into a document. The XML is
// read by the e-invoice document object within its bounds (no document type declaration, no
// entities, limited size and depth). A fault ends the reading with its text in LastError();
// what was read before it stays in E2BOrders, as the invoice control imports it all the same.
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

    // Reads the file's invoice. Returns false when the reading stopped on a fault, whose
    // message is then LastError() for the caller to show.
    bool ParseE2BFileToOrder(const QString& fileName);
    // The same from the file's bytes.
    bool ParseE2BToOrder(const QByteArray& data);

    const QString& LastError() const { return FLastError; }

private:
    void ReadInvoice(const TXMLNode& interchange);
    bool Run(const std::function<void()>& read);

    TOrder* FCurrentOrder = nullptr;
    TOrderline* FCurrentLine = nullptr;
    QString FLastError;
};

} // namespace ostrel::receivables
