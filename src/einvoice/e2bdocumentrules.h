// The rules of the e2b builder as plain values in and out: how a column value becomes the
// text of an element, the timestamp, the file names and the line references of an order
// line's data.
#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

class TDataSet;
class TField;

namespace ostrel::einvoice {

// The text a column value is written as, sign 1 or -1:
// - varchar and char (ftString): trimmed, every carriage return and apostrophe removed;
// - integers: their text, trimmed;
// - amounts (float and numeric): empty for null, else the value times the sign with two
//   decimals and a point, a minus sign before a negative value, no thousands separator;
// - dates and timestamps: empty for null, else yyyy-mm-dd (the time of day dropped);
// - every other type (text, yes/no, times, ...): its text, trimmed; the sign is not applied.
// A column the dataset lacks gives an empty text. A dataset not given, or a value that
// cannot be read or formatted, gives "ERROR: " and the error's message.
QString E2bValueText(const TDataSet* dataSet, const QString& column, int sign = 1);
QString E2bFieldText(const TField& field, int sign = 1);

// Now as the e2b file writes it: 2025-07-03T14:05:09.
QString E2bTimestamp(const QDateTime& dateTime);

// The folder, a separator unless the folder is empty or already ends in one, then the
// invoice number trimmed and the extension (".xml").
QString E2bFileName(const QString& folder, const QString& invoiceNumber, const QString& extension);

// The references of an order line's data (JSON text): the members of the object under key
// "e2b", in order, as (code, text); a string gives its content, a number or literal its JSON
// text. Text that is no JSON object, a missing key or a value of another shape ends the list
// there, without an error.
QList<QPair<QString, QString>> E2bLineRefs(const QString& lineData);

} // namespace ostrel::einvoice
