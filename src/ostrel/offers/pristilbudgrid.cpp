/*
 * Builds a grid inside a page, gives its view the dataset before the columns, and returns the
 * view; the page must already have a layout.
 */
#include "pristilbudgrid.h"

#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QLayout>
#include <QWidget>

namespace ostrel::offers {

TGridView* GridOn(QWidget* page, const char* grid, const char* view, TDataSet* data,
                  const QList<std::pair<const char*, const char*>>& columns, bool editing)
{
    auto* g = new TGrid(page, QLatin1String(grid));
    TGridView* v = g->AddView(QLatin1String(view));
    v->SetDataSet(data);
    v->AddColumns(columns, editing);
    page->layout()->addWidget(g);
    return v;
}

} // namespace ostrel::offers
