// Binds a whole form in one call: every editor with a "dataField" property (set in Qt
// Designer as a dynamic string property) is bound to that field, every combo with a "lookup"
// property is filled from that look-up of the catalogue (core/ui/lookupcombo.h), and every
// grid view with a "dataSet" property (on the view or on its grid) shows that dataset.
//
// An editor's dataset is the one named by the "dataSet" property of the editor or of its
// nearest parent that has one (a tab page, a group box, the form itself), else the form's
// default dataset (a record window's main dataset). Names are component names: the form's own
// datasets first, then the data module's shared ones. The window and frame bases call it
// when they are created, so a Designer form needs no binding code of its own. Editors
// already bound by code, and the insides of embedded frames and forms, are left alone.
#pragma once

#include <QList>
#include <QString>

class QWidget;
class TDataSet;
class TDBBinding;

namespace ostrel::ui {

extern const char* const kDataFieldProperty; // "dataField"
extern const char* const kDataSetProperty;   // "dataSet"

// Raises (naming the widget) when a named dataset does not exist or an editor has none, or a
// look-up is not in the catalogue.
// Returns the bindings made, one per dataset; they are children of form.
QList<TDBBinding*> BindForm(QWidget* form, TDataSet* defaultDataSet = nullptr);

} // namespace ostrel::ui
