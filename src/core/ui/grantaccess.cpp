#include "core/ui/grantaccess.h"
#include "core/dataset.h"
#include "core/rightsrows.h"
#include "core/ui/components.h"
#include "core/ui/dbbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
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

void ApplyByName(QObject* component, bool visible, bool enabled)
{
    auto* widget = qobject_cast<QWidget*>(component);
    if (widget) {
        auto* stack = qobject_cast<QStackedWidget*>(widget->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (const int index = tabs ? tabs->indexOf(widget) : -1; index >= 0) {
            tabs->setTabVisible(index, visible);
            tabs->setTabEnabled(index, enabled);
            return;
        }
    }
    if (auto* column = qobject_cast<TGridColumn*>(component)) {
        column->SetVisible(visible);
        column->SetEditing(enabled);
    } else if (auto* own = dynamic_cast<IGrantAccess*>(component)) {
        own->GrantAccess();
    } else if (auto* menu = qobject_cast<QMenu*>(component)) {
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

void ApplyByField(const QList<QObject*>& components, const QString& name, bool visible, bool enabled)
{
    const QString part = name.toUpper();
    for (QObject* o : components) {
        if (auto* grid = qobject_cast<TGrid*>(o)) {
            for (TGridView* view : grid->Views())
                for (TGridColumn* column : view->Columns())
                    if (column->FieldName().compare(name, Qt::CaseInsensitive) == 0) {
                        column->SetVisible(visible);
                        column->SetEditing(enabled);
                    }
            continue;
        }
        auto* w = qobject_cast<QWidget*>(o);
        const QString field = TDBBinding::FieldNameOf(w);
        if (field.isEmpty() || !field.toUpper().contains(part))
            continue;
        w->setVisible(visible);
        if (qobject_cast<QLineEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
            SetEditReadOnly(w, !enabled);
        else
            w->setEnabled(enabled);
    }
}

} // namespace

bool TGrantAccess::Execute(QObject* AComponent)
{
    const QList<TRightsRow>& rows = TRightsRows::Current();
    const QString owner = QString::fromLatin1(AComponent->metaObject()->className());
    QList<QObject*> components;
    QHash<QString, QObject*> byName;
    bool collected = false;
    for (const TRightsRow& row : rows) {
        if (row.ObjektEier != owner)
            continue;
        if (!collected) {
            components = ostrel::ui::OwnedComponents(AComponent);
            for (QObject* o : components)
                if (!o->objectName().isEmpty() && !byName.contains(o->objectName().toLower()))
                    byName.insert(o->objectName().toLower(), o);
            collected = true;
        }
        if (row.Type == 1)
            ApplyByField(components, row.ObjektNavn, row.Synlig, row.Tilgjengelig);
        else if (QObject* component = byName.value(row.ObjektNavn.toLower()))
            ApplyByName(component, row.Synlig, row.Tilgjengelig);
    }
    return true;
}
