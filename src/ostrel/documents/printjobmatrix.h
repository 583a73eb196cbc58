// The size matrix of an order for print forms that show an order as a grid: one row per
// product and colour, a column per size (at most 20). Built into an in-memory dataset that the
// layouts read as memOrdreLinjerMatrise, with the fields they know: Or_Id, ProduktId,
// Produktnavn, Opi_Tekst, AttributtGruppeNavn, AttributtGruppeId, FargeNavn, FargeId,
// StrNavn01..20, Levert01..19 and Lervert20, Bestillt01..20, Plassering, Kommentar01..20,
// SumBestiltPrProdukt, SumLevertPrProdukt.
#pragma once

#include <QString>

class TDataSet;

namespace ostrel::documents {

constexpr int kMatrixColumns = 20;

// The name of a size column's field: "StrNavn" and 3 give "StrNavn03"; the delivered field of
// column 20 is "Lervert20", as the layouts have it.
QString MatrixFieldName(const QString& prefix, int column);

// Declares the matrix fields, in their order, on an in-memory dataset.
void DeclareMatrixFields(TDataSet& matrix);

struct TMatrixOptions {
    bool ExcludeNonProducedProducts = false; // lines and shelves of products not produced left out
    bool SortByLocation = false;             // by shelf instead of product
};

// Rebuilds the matrix for the order. A product with more sizes than columns, and a line whose
// size has no column, are told in a message box; the building goes on.
void MakeDatasetAsMatrix(TDataSet& matrix, int orderId, const TMatrixOptions& options);

} // namespace ostrel::documents
