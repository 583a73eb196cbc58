// "Rabatt" on the customer card: the customer's fixed discount percentages on single articles.
// A new row takes the percentage typed in "Rabatt %" when it is one; "Oppdater" sets it on
// every selected row. Each row is read back after it is saved.
#pragma once

#include "core/ui/genericframe.h"


class QLineEdit;
class QPushButton;
class TDataSet;
class TGridView;

class TfraKundeRabatt : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraKundeRabatt(QWidget* parent = nullptr);

    TDataSet* qryKundeRabatt;
    TGridView* viewKundeRabatt;
    QLineEdit* meRabatt;
    QPushButton* btnOppdater;

    void Execute(int Ku_Id);
    // The percentage of meRabatt on every selected row; refused before anything changes.
    void Oppdater();

private:
    int FKuId = -1;
};
