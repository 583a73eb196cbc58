// "Samle plukkliste": per warehouse department and article, how many units to pick for all
// open orders together, from which shelves, and the orders that need them. A4 landscape on
// the report base's page frame; a new page for every warehouse.
#pragma once

#include "core/report/genericqr.h"

#include <QList>
#include <optional>

class TDataSet;

class TQRSamlePlukklisteForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRSamlePlukklisteForm(QWidget* parent = nullptr);
    void FormCreate() override;

    // Narrows both order queries: the customers (all when empty), the warehouse (all when
    // unset) and the order types (by default the ordinary orders, type 1). Closes them.
    void SetSelection(const QList<int>& customers, std::optional<int> warehouse, const QList<int>& orderTypes);
    // Opens the article rows, with the order lines following them.
    void OpenData();

    TDataSet* Ordre;
    TDataSet* qryOrdrelinje;
    TDataSet* qryPlukkLokasjon;
};
