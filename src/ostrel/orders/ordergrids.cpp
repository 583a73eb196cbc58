#include "ordergrids.h"

#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QLayout>

namespace ostrel::orders {

TGridView* NewGridView(QWidget* parent, QLayout* layout, const char* grid, const char* view, TDataSet* data,
                       const QList<std::pair<const char*, const char*>>& columns, bool editing)
{
    auto* g = new TGrid(parent, QString::fromLatin1(grid));
    TGridView* v = g->AddView(QString::fromLatin1(view));
    v->SetDataSet(data);
    v->AddColumns(columns, editing);
    layout->addWidget(g);
    return v;
}

} // namespace ostrel::orders
