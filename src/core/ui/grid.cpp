#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QMenu>
#include <QStackedLayout>
#include <QVBoxLayout>

TGrid::TGrid(QWidget* parent, const QString& name) : QWidget(parent)
{
    setObjectName(name);
    FPages = new QStackedLayout(this);
    FPages->setContentsMargins(0, 0, 0, 0);
}

TGrid::TGrid(QWidget* parent) : TGrid(parent, QString()) {}

TGridView* TGrid::AddView(const QString& name)
{
    return new TGridView(this, name);
}

void TGrid::AdoptView(TGridView* view)
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(view);
    layout->addWidget(view->Footer());
    view->Footer()->hide();
    FPages->addWidget(page);
}

QList<TGridView*> TGrid::Views() const
{
    QList<TGridView*> views;
    for (int i = 0; i < FPages->count(); ++i)
        if (auto* v = FPages->widget(i)->findChild<TGridView*>(QString(), Qt::FindDirectChildrenOnly))
            views << v;
    return views;
}

TGridView* TGrid::ActiveView() const
{
    QWidget* page = FPages->currentWidget();
    return page ? page->findChild<TGridView*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

void TGrid::SetActiveView(TGridView* view)
{
    if (view && Views().contains(view))
        FPages->setCurrentWidget(view->parentWidget());
}

TGrid* TGrid::OfPopupMenu(const QMenu* menu)
{
    QObject* component = menu ? menu->property("popupComponent").value<QObject*>() : nullptr;
    if (auto* view = qobject_cast<TGridView*>(component))
        return view->Grid();
    return qobject_cast<TGrid*>(component);
}
