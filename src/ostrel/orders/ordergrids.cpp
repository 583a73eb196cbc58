/*
 * Builds a list grid in a layout, handing back its view, and hangs a save-to-Excel popup menu on
 * such a view. The grid enters the layout after its view has been bound to the dataset and given
 * its columns.
 */
#include "ordergrids.h"

#include "core/ui/grid.h"
#include "core/ui/eventguard.h"
#include "core/ui/gridview.h"
#include "core/ui/searchenginesaveresult.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <memory>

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

void AddSaveToExcelMenu(QWidget* owner, TGrid* grid, TGridView* view, QMenu*& menu, QAction*& action)
{
    menu = new QMenu(owner);
    menu->setObjectName(QStringLiteral("pmLinjer"));
    action = menu->addAction(QStringLiteral("Åpne i Excel..."));
    action->setObjectName(QStringLiteral("pmiExcel"));
    view->SetPopupMenu(menu);
    // The owner is the context object, so the connection ends with it. The grid is captured as a
    // bare pointer and must live as long as the owner. The dialog is made anew for each trigger
    // and deleted afterwards, also when Execute throws.
    QObject::connect(action, &QAction::triggered, owner, ostrel::ui::Guarded([grid] {
                         std::unique_ptr<TfrmSearchEngineSaveResult> dialog(CreateForm<TfrmSearchEngineSaveResult>());
                         dialog->Execute(grid);
                     }));
}

} // namespace ostrel::orders
