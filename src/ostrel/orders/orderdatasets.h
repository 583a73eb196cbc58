// The datasets of the order model as the database gives them: their SQL, keys and writes. The
// order model (ordermodel.h) adds its field rules and events to the order and the delivery.
#pragma once

#include "core/datasetdecl.h"

namespace ostrel::orders {

// "Ordre": every column of the order, the invoice number of its collective order, whether it
// has pick lists of the automated warehouse or orders collected into it, and the price
// category's name and VAT entry. No rows until the base loads a window of orders by key.
TDataSetDecl OrdreDataSet();
// "Kunde": the order's customer with its postcode and department number (master "Ordre").
TDataSetDecl OrdreKundeDataSet();
// "FraKunde": the departments a from-warehouse is chosen among, by department number.
TDataSetDecl FraKundeDataSet();
// "qryStatusFortolling": who cleared the order through customs, and when (master "Ordre").
TDataSetDecl StatusFortollingDataSet();
// "qryDimensjoner": volume (dm³), net and gross weight (kg) of the order's lines. Parameter :Or_ID.
TDataSetDecl DimensjonerDataSet();
// "OrdreLevering": the order's delivery details; their place, start and name are required.
TDataSetDecl OrdreleveringDataSet();
// "VareInfo": the facts of a line's article shown beside the grid (dbo.OrdrelinjeVareInfo of the article,
// the from-warehouse, the receiving department and the customer).
TDataSetDecl VareInfoDataSet();

} // namespace ostrel::orders
