// A named grid with one named view over a dataset, placed in a layout: how the order window's
// pages and dialogs lay out their lists.
#pragma once

#include <QList>
#include <utility>

class QAction;
class QLayout;
class QMenu;
class QWidget;
class TDataSet;
class TGrid;
class TGridView;

namespace ostrel::orders {

// Columns are (field, caption) pairs, read-only unless editing.
TGridView* NewGridView(QWidget* parent, QLayout* layout, const char* grid, const char* view, TDataSet* data,
                       const QList<std::pair<const char*, const char*>>& columns, bool editing = false);

// The view's popup menu "pmLinjer" with "Åpne i Excel..." ("pmiExcel"), which saves the grid
// through the grid-export dialog.
void AddSaveToExcelMenu(QWidget* owner, TGrid* grid, TGridView* view, QMenu*& menu, QAction*& action);

} // namespace ostrel::orders
