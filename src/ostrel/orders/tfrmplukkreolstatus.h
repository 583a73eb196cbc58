// "Status for plukk-reoler": the locations of one article on the shelves of a department and
// type (picking shelves by default), where the staff mark a location empty ("Tom", a
// double-click turns it) or filled again. A shelf named first is listed first.
#pragma once

#include "core/ui/genericdlg.h"

#include <QVariant>

class QPushButton;
class TDataSet;
class TGrid;
class TGridView;

class TfrmPlukkReolStatus : public TGenericDlgForm {
    Q_OBJECT
public:
    explicit TfrmPlukkReolStatus(QWidget* parent = nullptr);

    // Each closes the list and sets its parameter.
    void SetVa_ID(const QString& vaId);
    void SetIk_Ku_Id(const QVariant& ikKuId); // null: the main department
    void SetRo_Ret_ID(int roRetId);
    void SetRo_Id(const QString& roId);
    void OpenData();
    // Opens the list when closed; true when it has a row.
    bool GetHasData();
    // Marks the current location empty, or filled when it was empty.
    void ToggleEmpty();

    QString fVa_ID;
    QVariant fIk_Ku_Id;
    int fRo_Ret_ID = 2;
    QString fRo_Id;
    TDataSet* qryVareReol;
    TGrid* grVareReol;
    TGridView* viewVareReol;
    QPushButton* btnLukk;

private:
    void SetParameters();
};
