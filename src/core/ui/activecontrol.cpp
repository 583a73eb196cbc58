#include "core/ui/activecontrol.h"

#include "core/ui/applicationcontext.h"
#include "core/ui/dbbinding.h"
#include "core/ui/genericmdicontainer.h"
#include "core/ui/genericmdiform.h"
#include "core/ui/gridcolumn.h"
#include "core/ui/gridview.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace ostrel::ui {

TBoundField BoundFieldOf(QWidget* control)
{
    for (QWidget* w = control; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (const QString field = TDBBinding::FieldNameOf(w); !field.isEmpty())
            return {w, TDBBinding::DataSetOf(w), field};
        // Designer names the field of an editor that is bound later.
        if (const QString field = w->property("dataField").toString(); !field.isEmpty())
            return {w, nullptr, field};
        if (auto* view = qobject_cast<TGridView*>(w)) {
            const TGridColumn* column = view->FindColumnOfIndex(view->currentIndex());
            return column ? TBoundField{view, view->DataSet(), column->FieldName()} : TBoundField{};
        }
    }
    return {};
}

TfrmGenericMDIForm* ActiveRecordWindow()
{
    if (!TApplicationContext::Exists())
        return nullptr;
    QMdiArea* area = TApplicationContext::Instance().MDIClient();
    // The current window stays current while the focus is in the catalogue beside the area.
    QMdiSubWindow* sub = area ? area->currentSubWindow() : nullptr;
    auto* container = sub ? qobject_cast<TfrmGenericMDIContainer*>(sub->widget()) : nullptr;
    if (!container || container->IsClosed())
        return nullptr;
    return container->GetMDIFromTabsheet(container->pcMain->currentWidget());
}

QWidget* ActiveRecordControl()
{
    TfrmGenericMDIForm* window = ActiveRecordWindow();
    // A widget keeps the child that last had the focus, also after the focus left it.
    return window ? window->focusWidget() : nullptr;
}

} // namespace ostrel::ui
