// PDF forms written byte by byte for tests: a page with the text "Vaskemal" and text fields,
// saved with a classic cross-reference table or with a compressed cross-reference stream that
// keeps the dictionaries in a compressed object stream.
#pragma once

#include <QByteArray>
#include <QRectF>
#include <vector>

namespace ostrel::testing {

// A text field; with a parent it is the parent's kid (the parent holds the field type) and its
// widget is an object of its own, otherwise field and widget are one dictionary.
struct THandField {
    QByteArray Name;
    QRectF Rect; // x, y from the lower left corner of the page, y upwards
    QByteArray Parent;
};

enum class TXrefKind { Table, Stream };

// Objects numbered from 1 in the order added.
class THandMadePdf {
public:
    int Add(const QByteArray& body);
    void Set(int num, const QByteArray& body);
    // In the stream form, objects so marked go into one compressed object stream.
    void Compress(int num) { FCompressed.push_back(num); }
    QByteArray Save(TXrefKind kind, const QByteArray& trailerExtra = {}) const;

private:
    std::vector<QByteArray> FBodies;
    std::vector<int> FCompressed;
};

// A page of 200 by 200 units with "Vaskemal" written on it and the fields given.
QByteArray HandMadeForm(const std::vector<THandField>& fields, TXrefKind kind, const QByteArray& trailerExtra = {});

QByteArray Deflate(const QByteArray& data);

} // namespace ostrel::testing
