// "Rekvisisjon" on the customer card: the named persons allowed to buy on the customer's
// credit at the till, with their limits. A credit sale at the till requires one.
#pragma once

#include "core/ui/genericframe.h"

class QTabWidget;
class QLineEdit;
class TDataSet;
class TGridView;

class TfraRekvisisjon : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraRekvisisjon(QWidget* parent = nullptr);

    TDataSet* qryRekvisisjon;
    QTabWidget* pcRekvisisjon;
    QWidget* tsListe;
    QWidget* tsDetaljer;
    TGridView* viewRekvisisjon;

    // The requisitions of customer Ku_Id; MainDataSource is the card's customer, put into
    // edit whenever a requisition is added or edited so the card's save posts it.
    void Execute(int Ku_Id, TDataSet* MainDataSource);
    void NyRekvisisjon();
    void VisDetaljer();

private:
    int FKuId = -1;
    TDataSet* FMain = nullptr;
};
