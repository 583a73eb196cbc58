// "Kundeavtale" on the customer card: the agreements the customer is linked to, which of them
// is its main agreement, and the choice of another main agreement among them.
#pragma once

#include "core/ui/genericframe.h"

class QAction;
class QMenu;
class TDataSet;
class TGridView;

class TfraKundeavtaleKunde : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKundeavtaleKunde(QWidget* parent = nullptr);

    TDataSet* qryAvtaler;
    TGridView* viewAvtaler;
    QMenu* pmAvtaler;
    QAction *actApneKundeavtale, *actBrukSomHovedavtale;

    // The agreements of the customer of the card's customer dataset.
    void Execute(TDataSet* KundeDS);
    void ApneKundeavtale();
    void BrukSomHovedavtale();

private:
    TDataSet* FKunde = nullptr;
};
