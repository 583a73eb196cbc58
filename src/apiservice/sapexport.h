// The order export to the SAP system of the customer firm Sorvex: one semicolon-separated file
// per order, "Sap_<order>.txt" in the folder of the settings row's In_SapEksportMappe, written
// whole or not at all. Each line is one order line:
//   order;customer;line;article;ordered;delivered;price;discount
// with quantities and money in plain decimal text ("." as separator, no thousands), UTF-8,
// CR LF line ends, in line order.
#pragma once

#include <QList>
#include <QString>

namespace ostrel::apiservice {

// The file's text for an order; empty when the order does not exist.
QString SapExportText(const QString& connection, qint32 orderId);
// Writes every order's file; false when no folder is set, an order
// does not exist or a file cannot be written (the files of the orders before it stay).
bool WriteSapExport(const QString& connection, const QList<qint32>& orderIds);

} // namespace ostrel::apiservice
