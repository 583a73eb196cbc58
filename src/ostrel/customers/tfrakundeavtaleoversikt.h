// "Kundeavtaler" on the price-offer window: the customer agreements that include the offer,
// with the state of the offer on each, and the agreement window opened on one of them.
#pragma once

#include "core/ui/genericframe.h"
#include "core/ui/partinterfaces.h"

class QAction;
class QMenu;
class TDataSet;
class TGridView;

class TfraKundeavtaleOversikt : public TfraGeneric, public IExecuteByKey {
    Q_OBJECT
public:
    explicit TfraKundeavtaleOversikt(QWidget* parent = nullptr);

    TDataSet* qryKundeavtaler;
    TGridView* viewKundeavtaler;
    QMenu* pmKundeavtaler;
    QAction* actApneKundeavtale;

    // The agreements of price offer Pr_Id.
    void Execute(const QVariant& Pr_Id) override;
    void ApneKundeavtale();
};
