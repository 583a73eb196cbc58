// Barcodes on reports and labels, drawn as vectors by the zint library so they stay sharp on
// any printer and in PDF files. A symbology is named by a short word in layouts ("ean13",
// "code128", "qr", ...); the data is the barcode's text as the symbology takes it (GS1-128
// with its application identifiers in brackets, "[00]" + 18 digits for an SSCC).
#pragma once

#include <QFont>
#include <QRectF>
#include <QString>
#include <QStringList>

class QPainter;

namespace ostrel::report {

// The symbology names layouts may use, in the order the designer offers them.
QStringList BarcodeSymbologies();
bool IsBarcodeSymbology(const QString& name);

// Empty when the data can be drawn in the symbology, else a Norwegian message saying why not
// (wrong length, a character the symbology cannot hold, a wrong check digit).
QString CheckBarcode(const QString& symbology, const QString& data);

// Draws the barcode into rect (device units). One-dimensional codes fill the rectangle; square
// codes keep their shape and are centred. Data that cannot be drawn shows a short message in
// the rectangle instead, so a wrong number on a label is seen rather than left out.
void PaintBarcode(QPainter& painter, const QRectF& rect, const QString& symbology, const QString& data, bool showText,
                  const QFont& textFont);

} // namespace ostrel::report
