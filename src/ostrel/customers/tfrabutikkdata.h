// "Butikkdata" on a department's customer card: the department's active store staff, kept by
// personnel controllers.
#pragma once

#include "core/ui/genericframe.h"

class TDataSet;
class TGridView;

class TfraButikkdata : public TfraGeneric {
    Q_OBJECT
public:
    explicit TfraButikkdata(QWidget* parent = nullptr);

    TDataSet* qryInternkundeAnsatt;
    TGridView* dbgInternkundeAnsattDBTableView1;

    // Loads the active staff of the department and tells the host the list to act on.
    void ExecuteOstrelPOS(int Ik_Ku_Id);
    // Cancels a pending staff edit.
    void Cancel();

signals:
    void DetailActionDataSourceChanged(TDataSet* dataSource);

private:
    int FIk_Ku_Id = -1;
};
