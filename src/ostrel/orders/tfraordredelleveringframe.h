// "Utlevering butikk": the hand-outs of an order in a store, each with the lines handed out
// and the customer's signature. Read-only.
#pragma once

#include "core/ui/genericframe.h"

class QLabel;
class QTreeWidget;

class TfraOrdreDelleveringFrame : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraOrdreDelleveringFrame(QWidget* parent = nullptr);
    // Loads the hand-outs of the order; the first one is current.
    void Execute(int orId);

    // A hand-out per top row ("Utlevert tidspunkt"), its lines beneath it.
    QTreeWidget* tvDelLevering;
    QLabel* imgSignatur;

private:
    void VisSignatur();
};
