// A grid with one view over a dataset, laid into a page of the price-offer windows.
#pragma once

#include <QList>
#include <utility>

class QWidget;
class TDataSet;
class TGridView;

namespace ostrel::offers {

// The grid named grid with its view named view on data, with the columns (field, caption),
// editable when asked, added to the page's layout.
TGridView* GridOn(QWidget* page, const char* grid, const char* view, TDataSet* data,
                  const QList<std::pair<const char*, const char*>>& columns, bool editing);

} // namespace ostrel::offers
