// "Statistisk analyse": order lines summed by a row field and a column field of the user's
// choice, with totals. The sums are made by the server; the page shows the table.
#pragma once

#include "core/ui/genericmdiform.h"

class QComboBox;
class QPushButton;
class QStandardItemModel;
class QTableView;

class TfrmPivot : public TfrmGenericMDIForm {
    Q_OBJECT
public:
    TfrmPivot();
    void FormCreate() override;

    QComboBox *cbRader, *cbKolonner, *cbVerdi;
    QPushButton* btnOppfrisk;
    QTableView* pgData;

    void Refresh();

private:
    QStandardItemModel* FModel;
};
