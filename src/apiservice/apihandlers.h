// Small shared pieces of the route handlers.
#pragma once

#include "apiroutes.h"
#include "core/dataset.h"

#include <QStringList>
#include <functional>

namespace ostrel::apiservice {

// Runs a query on the call's connection and hands each row to row.
void ForEachRow(const QString& connection, const QString& sql, const QVariantHash& params,
                const std::function<void(const TDataSet&)>& row);

bool OrderExists(const QString& connection, qint32 orderId);
// The order with its lines as the service's order model; nullptr when there is none.
std::shared_ptr<IapiProductOrderDto> LoadOrder(const QString& connection, qint32 orderId);

// A JSON object as indented "key: value" lines, for plain documents.
QStringList JsonLines(const QJsonObject& object, const QString& indent = QString());

std::shared_ptr<IapiFileResult> PdfFile(const QString& fileName, const QString& title, const QStringList& lines);

// The answer of a route to an outside system that the service has no connection to.
QString NotConnected(const QString& system);

} // namespace ostrel::apiservice
