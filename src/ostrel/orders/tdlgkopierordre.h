// "Kopier ordre": the share of the quantities and which quantities and prices the copy of
// the shown order takes.
#pragma once

#include "ordercopy.h"

#include "core/ui/genericdlg.h"

class QCheckBox;
class QPushButton;
class QSpinBox;

class TdlgKopierOrdre : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TdlgKopierOrdre(QWidget* parent = nullptr);

    int QuantityPercentage() const;
    bool CopyOrderedQuantity() const;
    bool CopyDeliveredQuantity() const;
    bool UseCurrentPrice() const;
    ostrel::orders::TOrderCopyChoice Choice() const;

    QSpinBox* spnPercent;
    QCheckBox* cbCopyOrderedQuantity;
    QCheckBox* cbCopyDeliveredQuantity;
    QCheckBox* cbUseCurrentPrice;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};
