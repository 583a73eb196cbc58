// The regions of the chain ("Region"): id, region leader, code, name and status, and below
// them the region's departments whose customers are not blocked; "Åpne avdeling" opens the
// department's customer card.
#pragma once

#include "core/ui/genericmdiform.h"

class QAction;
class TGridView;

class TfrmRegion : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmRegion();

    TDataSet* tblRegion;
    TDataSet* qryAvdelinger;
    TGridView* viewAvdelinger;
    QAction* pmiAapneAvdeling;
    void AapneAvdeling();
};
