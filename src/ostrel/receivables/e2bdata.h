// TE2BData reads the invoices and credit notes of an e2b Invoice Interchange file into
// documents, one per Invoice element, by the element names the e2b files of this system are
// written with. A credit note (InvoiceType 381) states its amounts positive and is read with
// them negative. The XML is read as it streams past (libxml2's SAX reader, opened at its first
// use): the values of each invoice go into its document and nothing else is kept. An outside
// file is read within bounds (its size, element depth, a text's length, invoices and lines; no
// document type declaration, no entities). A fault ends the reading with its text in
// LastError(); the invoice control then refuses the whole file. The first fault of an invoice
// is told once the file is read through: a file that is no well-formed XML is told so, and a
// fault of one invoice of several names which.
#pragma once

#include "ediorder.h"

#include <QByteArray>
#include <QString>
#include <functional>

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

    // A supplier's largest e2b file, a month of invoices in one interchange, is some hundred
    // megabytes; twice that is read.
    static constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

private:
    class TStream;
    bool Run(const std::function<void()>& read);

    TOrder* FCurrentOrder = nullptr;
    TOrderline* FCurrentLine = nullptr;
    QString FLastError;
};

} // namespace ostrel::receivables
