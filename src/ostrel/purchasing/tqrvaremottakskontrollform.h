// "Varemottakskontroll": the form the warehouse fills in by hand when the goods of a purchase
// order arrive, one row per line (ordered, delivered so far, whether the measures are to be
// checked), with boxes for the problems met and the comment. Sorted as entered or by article,
// optionally grouped by product.
#pragma once

#include "core/report/genericqr.h"

class QCheckBox;
class QComboBox;
class TDataSet;

class TQRVaremottakskontrollForm : public TGenericQRForm {
    Q_OBJECT
public:
    explicit TQRVaremottakskontrollForm(QWidget* parent = nullptr);
    void FormCreate() override;
    void OnValidateSelection(QObject* Sender) override;

    // The purchase order of the form.
    void SetBe_Id(int beId);

    QComboBox* cbSortering;
    QCheckBox* cbGruppering;
    TDataSet* qryKontroll;

private:
    int FBeId = 0;
};
