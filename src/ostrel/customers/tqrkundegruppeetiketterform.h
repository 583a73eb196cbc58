// Address labels of the customers of one group: A4 portrait, three columns of eleven labels
// of 69.85 x 25.4 mm. Each row of qryKunde holds the three labels of one line of labels.
#pragma once

#include "core/report/genericqr.h"

class TDataSet;

class TQRKundeGruppeEtiketterForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRKundeGruppeEtiketterForm(QWidget* parent = nullptr);

    // The labels have no page frame.
    void FormCreate() override;
    // Opens the labels of the group's customers; the caption names the group.
    void OpenGroup(int kgId);

    TDataSet* qryKunde;
};
