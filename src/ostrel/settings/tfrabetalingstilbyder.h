// "Betalingstilbyder": the products of every payment provider (only account and reserved
// days are edited) and the provider instances with their end point, user and password. The
// password is written to a table only administrators reach and never shown.
#pragma once

#include "core/ui/genericframe.h"

class QTabWidget;
class TDataSet;
class TGridView;
namespace ostrel::settings {
class TSecretEdit;
}

class TfraBetalingstilbyder : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraBetalingstilbyder(QWidget* parent = nullptr);

    void Execute();
    // The list of the shown page; the hosting window acts on it.
    TDataSet* MainDataSet() const { return FMainDataSet; }

    TDataSet* qryProdukter;
    TDataSet* tblForekomst;
    QTabWidget* pcBetalingstilbyder;
    ostrel::settings::TSecretEdit* edtBtf_Passord;

private:
    void PageChanged();
    TDataSet* FMainDataSet = nullptr;
};
