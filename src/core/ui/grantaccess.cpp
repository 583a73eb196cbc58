/*
 * Takes the login's rights rows in order and applies those whose owner is the component's class
 * name, by bound field or by component name. Execute reaches everything the component owns,
 * ExecuteOnPart only what lies within one part. Both then hook the grid views they cover, so that
 * columns created later send the owner's rows through Apply again, narrowed to that one view.
 */
#include "core/ui/grantaccess.h"
#include "core/dataset.h"
#include "core/rightsrows.h"
#include "core/ui/components.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

void SetEditReadOnly(QWidget* w, bool readOnly)
{
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(w)) {
        spin->setReadOnly(readOnly);
        return;
    }
    // The binding keeps a rights lock across record moves.
    if (qobject_cast<QLineEdit*>(w))
        TDBBinding::SetRightsReadOnly(w, readOnly);
}

// Which components an application reaches: all, only the columns of one view (a view
// that made its columns after the window's rights were applied), or only one part of the
// window and what it holds (a part made after the window was shown).
struct TReach {
    const TGridView* OnlyView = nullptr;
    const QObject* OnlyWithin = nullptr;
    bool Includes(const QObject* o) const
    {
        // OnlyWithin decides alone when set, and OnlyView is then ignored. The walk starts at o
        // itself, so the part counts as within itself; a null o gives false.
        if (OnlyWithin) {
            for (const QObject* p = o; p; p = p->parent())
                if (p == OnlyWithin)
                    return true;
            return false;
        }
        if (!OnlyView)
            return true;
        const auto* column = qobject_cast<const TGridColumn*>(o);
        return column && column->View() == OnlyView;
    }
};

void ApplyToColumn(TGridColumn* column, bool visible, bool enabled)
{
    column->SetRightsVisible(visible);
    column->SetEditing(enabled);
}

void ApplyByName(QObject* component, bool visible, bool enabled)
{
    auto* widget = qobject_cast<QWidget*>(component);
    if (widget) {
        // QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the
        // tab widget. Hiding the page alone would leave its tab in the bar, hence the switch by
        // index and the early return.
        auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (const int index = tabs ? tabs->indexOf(widget) : -1; index >= 0) {
            tabs->setTabVisible(index, visible);
            tabs->setTabEnabled(index, enabled);
            return;
        }
    }
    if (auto* column = qobject_cast<TGridColumn*>(component)) {
        ApplyToColumn(column, visible, enabled);
    } else if (auto* own = dynamic_cast<IGrantAccess*>(component)) {
        // The row's two flags are not passed on: being named only sets off the component's own
        // rights pass.
        own->GrantAccess();
    } else if (auto* menu = qobject_cast<QMenu*>(component)) {
        // QMenu is a QWidget too, so this branch must stay ahead of the plain widget one:
        // setVisible(true) on the menu would open it as a popup, while its menuAction stands for
        // the entry in the parent menu.
        menu->menuAction()->setEnabled(enabled);
        menu->menuAction()->setVisible(visible);
    } else if (widget) {
        widget->setEnabled(enabled);
        widget->setVisible(visible);
    } else if (auto* action = qobject_cast<QAction*>(component)) {
        action->setEnabled(enabled);
        action->setVisible(visible);
    }
}

void ApplyByField(const QList<QObject*>& components, const TReach& reach, const QString& name, bool visible,
                  bool enabled)
{
    const QString part = name.toUpper();
    for (QObject* o : components) {
        // Columns need the whole field name, bound widgets only a part of it: a row named Navn
        // reaches an edit bound to KundeNavn, but not a column of that field.
        if (auto* grid = qobject_cast<TGrid*>(o)) {
            for (TGridView* view : grid->Views())
                for (TGridColumn* column : view->Columns())
                    if (reach.Includes(column) && column->FieldName().compare(name, Qt::CaseInsensitive) == 0)
                        ApplyToColumn(column, visible, enabled);
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        const QString field = TDBBinding::FieldNameOf(w);
        if (!reach.Includes(w) || field.isEmpty() || !field.toUpper().contains(part))
            continue;
        w->setVisible(visible);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            SetEditReadOnly(w, !enabled);
        else
            w->setEnabled(enabled);
    }
}

void Apply(QObject* AComponent, const TReach& reach)
{
    const QList<TRightsRow>& rows = TRightsRows::Current();
    const QString owner = QString::fromLatin1(AComponent->metaObject()->className());
    QList<QObject*> components;
    QHash<QString, QObject*> byName;
    bool collected = false;
    for (const TRightsRow& row : rows) {
        if (row.ObjektEier != owner)
            continue;
        // Components are gathered at the first matching row, so a class without rows costs no
        // search. The map keeps the first component of each lower-case name; a later one with the
        // same name is not reached by name.
        if (!collected) {
            components = ostrel::ui::OwnedComponents(AComponent);
            for (QObject* o : components)
                if (!o->objectName().isEmpty() && !byName.contains(o->objectName().toLower()))
                    byName.insert(o->objectName().toLower(), o);
            collected = true;
        }
        if (row.Type == 1)
            ApplyByField(components, reach, row.ObjektNavn, row.Synlig, row.Tilgjengelig);
        else if (QObject* component = byName.value(row.ObjektNavn.toLower()); component && reach.Includes(component))
            ApplyByName(component, row.Synlig, row.Tilgjengelig);
    }
}

// A view without columns of its own makes them when its dataset opens, after the window was
// shown: the owner's rows reach those columns then. within: where the views are (the owner,
// or a part of it made later).
void FollowColumnsCreated(QObject* AComponent, QObject* within)
{
    static const char* const kHooked = "ostrelRightsFollowColumns";
    for (TGridView* view : ostrel::ui::OwnedComponentsOf<TGridView>(within)) {
        // The mark keeps a view at one connection when Execute runs again or a part holding the
        // same view is handled, so new columns do not get the rows several times over.
        if (view->property(kHooked).toBool())
            continue;
        view->setProperty(kHooked, true);
        // The connection ends with the view, its context object; the QPointer covers an owner that
        // is destroyed first.
        QObject::connect(view, &TGridView::ColumnsCreated, view, [owner = QPointer<QObject>(AComponent), view] {
            if (owner)
                ostrel::ui::RunGuarded([&] { Apply(owner, TReach{view}); });
        });
    }
}

} // namespace

bool TGrantAccess::Execute(QObject* AComponent)
{
    Apply(AComponent, TReach{});
    FollowColumnsCreated(AComponent, AComponent);
    return true;
}

void TGrantAccess::ExecuteOnPart(QObject* AComponent, QObject* part)
{
    Apply(AComponent, TReach{nullptr, part});
    FollowColumnsCreated(AComponent, part);
}
