// A plain PDF document of text lines: A4 pages, Helvetica 10 pt, a bold title on the first
// page, as many pages as the lines need. Characters outside Latin-1 print as "?". The service
// uses it where a document's designed layout is not built (labels, invoices).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

QByteArray PlainTextPdf(const QString& title, const QStringList& lines);
