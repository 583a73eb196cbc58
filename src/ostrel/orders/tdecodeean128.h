// Reads the element strings of a scanned GS1-128 code and keeps what picking needs: the GTIN
// (application identifier 01), the count (30) and the contained units (37). No database, no
// window; the scanner-picking frame runs short codes through one when it has one attached.
#pragma once

#include <QString>

class TDecodeEAN128 {
public:
    TDecodeEAN128() = default;

    // True when every element string of the text was read; false when the text is empty or an
    // element does not start with two digits (the elements before it are kept). Values are
    // not reset between calls: a code without identifier 30 keeps the previous count.
    bool Decode(const QString& sEan128);

    double CountOfItems() const { return FCountOfItems; }
    double NumberOfUnitsContained() const { return FNumberOfUnitsContained; }
    const QString& DecodedEAN13() const { return FDecodedEAN13; }

private:
    double FCountOfItems = -1;
    double FNumberOfUnitsContained = -1;
    QString FDecodedEAN13;
};
