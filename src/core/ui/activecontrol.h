// The control a user works in, as the search catalogue and the search panels see it: the
// record window on the active tab of the current container in the main window's work area,
// the control of it that last had the focus (the focus itself may have moved on into the
// catalogue), and the data field behind a control.
#pragma once

#include <QString>

class QWidget;
class TDataSet;
class TfrmGenericMDIForm;

namespace ostrel::ui {

// The field behind a control: a bound editor (or an edit inside one, such as the line edit
// of a combo box or a date edit) gives its field and dataset; a grid view the field of its
// focused column over the view's dataset. Empty when the control has none.
struct TBoundField {
    QWidget* Control = nullptr; // the bound editor or grid view
    TDataSet* DataSet = nullptr;
    QString FieldName;
    bool IsEmpty() const { return FieldName.isEmpty(); }
};
TBoundField BoundFieldOf(QWidget* control);

// The record window on the active tab of the current container; nullptr when there is none.
TfrmGenericMDIForm* ActiveRecordWindow();
// The control of that window that has, or last had, the focus; nullptr when none.
QWidget* ActiveRecordControl();

} // namespace ostrel::ui
