// A named grid with one named view over a dataset, placed in a layout: how the order window's
// pages and dialogs lay out their lists.
#pragma once

#include <QList>
#include <utility>

class QLayout;
class QWidget;
class TDataSet;
class TGridView;

namespace ostrel::orders {

// Columns are (field, caption) pairs, read-only unless editing.
TGridView* NewGridView(QWidget* parent, QLayout* layout, const char* grid, const char* view, TDataSet* data,
                       const QList<std::pair<const char*, const char*>>& columns, bool editing = false);

} // namespace ostrel::orders
