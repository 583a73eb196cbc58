// Typed relations from one customer to others (head office, owning department, ...), on the
// card's tab "Relasjoner". A relation saved without a type is a head-office relation; the
// owner relation can be changed but not deleted here.
#pragma once

#include "core/ui/genericframe.h"

class QLabel;
class TDataSet;
class TGrid;
class TGridView;

class TfraKundeRelasjon : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKundeRelasjon(QWidget* parent = nullptr);

    void Execute(int Ku_ID);

    int CurrentKu_Id = -1;
    QLabel* lblForklaring;
    TDataSet* qryKundeRelasjon;
    TDataSet* qryKundeRelasjonType;
    TDataSet* qryKundeListe;
    TGrid* grdRelasjon;
    TGridView* viewRelasjon;
};
