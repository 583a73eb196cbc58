// The orders related to the shown order, in either direction of the relation, once each,
// with at most 200 lines of the related order chosen; "Åpne ordre" shows that order.
#pragma once

#include "core/ui/genericframe.h"

#include <QVariant>
#include <functional>

class QAction;
class QMenu;
class TDataSet;
class TGridView;

class TfraOrdrerelasjon : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraOrdrerelasjon(QWidget* parent = nullptr);
    // Reads the relations of the order and the lines of the first.
    void Execute(const QVariant& orId);
    void Leave();

    TDataSet* qryOrdrerelasjon;
    TDataSet* qryOrdrelinje;
    TGridView* viewRelasjon;
    TGridView* viewLinje;
    QMenu* pmRelasjon;
    QAction* pmiAapneOrdre;
    // Asked to show an order (the window opens it).
    std::function<void(int orId)> OnSearchForOrder;
};
