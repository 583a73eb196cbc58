// Article discounts of one customer group: the lower half of the "Kundegrupper" page. New rows
// take the shown group and the discount of the box "Rabatt %" (when it holds 0 to 100);
// "Oppdater" gives every selected row the box's discount.
#pragma once

#include "core/ui/genericframe.h"

#include <QVariant>

class QLineEdit;
class QPushButton;
class TDataSet;
class TGridView;

class TfraKundegruppeRabatt : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKundegruppeRabatt(QWidget* parent = nullptr);

    // Shows the discounts of a customer group.
    void Execute(const QVariant& kgId);
    // The discount of the box: a number from 0 to 100 in the user's number format, else none.
    static bool ReadDiscount(const QString& text, double& discount);
    void UpdateSelected();

    TDataSet* qryKundegruppeVareRabatt;
    TGridView* viewRabatt;
    QLineEdit* edtRabatt;
    QPushButton* btnOppdater;

private:
    QVariant FKgId;
};
