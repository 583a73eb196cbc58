// "Regnskapsenhet": accounting units, which departments are linked to. A unit names its
// cost-price type, currency, outside client id and the customer its invoices go to; below it,
// the departments linked to it ("Åpne kunde" opens the department's customer).
#pragma once

#include "core/ui/registerframe.h"

class QAction;
class QLabel;

class TfraRegnskapsenhet : public TfraRegister {
    Q_OBJECT
public:
    explicit TfraRegnskapsenhet(QWidget* parent = nullptr);

    void Execute() override;
    void OpenCustomer();

    TDataSet* qryRegnskapsenhet;
    TDataSet* qryAvdelinger;
    TGridView* viewAvdelinger;
    QAction* actAapneKunde;
    QLabel* lblFakturamottaker;

private:
    void ShowRecipient();
};
