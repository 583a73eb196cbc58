/*
 * Walks the components a form owns and ties them to datasets by their dynamic properties. BindForm
 * first reads the parameterless look-ups in one go, then visits each component: a grid view gets
 * its dataset, a combo its look-up, and a widget with a field name a binding. namedDataSet
 * resolves names for all of these, and the caller's default dataset serves combos and editors but
 * not grid views. What is already bound is skipped, so a later call adds only what is new.
 */
#include "core/ui/formbinding.h"
#include "core/datasetdecl.h"
#include "core/exception.h"
#include "core/ui/components.h"
#include "core/ui/dbbinding.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/lookupcombo.h"
#include "core/lookups.h"

#include <QComboBox>
#include <QHash>
#include <QWidget>

namespace ostrel::ui {

const char* const kDataFieldProperty = "dataField";
const char* const kDataSetProperty = "dataSet";

namespace {

// The dataset named on the widget or its nearest parent up to the form; nullptr when none is named.
TDataSet* namedDataSet(QWidget* form, QObject* widget)
{
    // The walk starts at the widget itself, so the nearest name wins: an editor without a name, in
    // a group box naming "A" on a form naming "B", gets "A".
    for (QObject* o = widget; o; o = o->parent()) {
        const QString name = DynamicProperty(o, kDataSetProperty).toString();
        if (!name.isEmpty()) {
            TDataSet* d = FindDataSetOf(form, name);
            if (!d)
                throw Exception(QStringLiteral("Datasettet %1 til %2 finnes ikke i %3")
                                    .arg(name, widget->objectName(), QString::fromLatin1(form->metaObject()->className())));
            return d;
        }
        // The form's own property has been read by now; going further would pick up a name from a
        // window that hosts the form.
        if (o == form)
            break;
    }
    return nullptr;
}

// A combo naming its look-up is filled before its field shows, so the value finds its item.
void bindLookup(QWidget* form, QComboBox* combo, TDataSet* defaultDataSet)
{
    const QString name = DynamicProperty(combo, kLookupProperty).toString();
    if (name.isEmpty() || !LookupOf(combo).isEmpty())
        return;
    const QString params = DynamicProperty(combo, kLookupParamsProperty).toString();
    TDataSet* d = nullptr;
    // A dataset is looked for only when there are parameters to take from it, so a combo without
    // them never raises here over an unknown dataset name.
    if (!params.isEmpty()) {
        d = namedDataSet(form, combo);
        if (!d)
            d = defaultDataSet;
    }
    BindLookup(combo, name, {.ParamFields = params, .DataSet = d});
}

} // namespace

namespace {

// The look-ups of the combos not bound yet that take no parameters: while a window is made,
// they are read together before the combos fill one by one.
void readLookupsTogether(const QList<QObject*>& components)
{
    QList<const TLookupDecl*> decls;
    for (QObject* o : components)
        if (auto* combo = qobject_cast<QComboBox*>(o))
            if (const QString name = DynamicProperty(combo, kLookupProperty).toString();
                !name.isEmpty() && DynamicProperty(combo, kLookupParamsProperty).toString().isEmpty() && LookupOf(combo).isEmpty())
                decls << ostrel::lookups::FindLookup(name);
    ostrel::lookups::ReadTogether(decls);
}

} // namespace

QList<TDBBinding*> BindForm(QWidget* form, TDataSet* defaultDataSet)
{
    QHash<TDataSet*, TDBBinding*> bindings;
    QList<TDBBinding*> made;
    const QList<QObject*> components = OwnedComponents(form);
    readLookupsTogether(components);
    for (QObject* o : components) {
        if (auto* view = qobject_cast<TGridView*>(o)) {
            if (!view->DataSet())
                if (TDataSet* d = namedDataSet(form, view))
                    view->SetDataSet(d);
            continue;
        }
        // This must precede Bind below, which ties the combo to its field.
        if (auto* combo = qobject_cast<QComboBox*>(o))
            bindLookup(form, combo, defaultDataSet);
        auto* w = qobject_cast<QWidget*>(o);
        const QString field = DynamicProperty(w, kDataFieldProperty).toString();
        if (field.isEmpty() || TDBBinding::DataSetOf(w))
            continue;
        TDataSet* d = namedDataSet(form, w);
        if (!d)
            d = defaultDataSet;
        if (!d)
            throw Exception(QStringLiteral("Feltet %1 til %2 har ikke noe datasett i %3")
                                .arg(field, w->objectName(), QString::fromLatin1(form->metaObject()->className())));
        // The reference points into the hash, where a new key starts as nullptr, so the assignment
        // below stores the binding for later editors. Three editors on one dataset thus share one
        // TDBBinding, and made lists it once.
        TDBBinding*& binding = bindings[d];
        if (!binding) {
            binding = new TDBBinding(d, form);
            made << binding;
        }
        binding->Bind(w, field);
    }
    return made;
}

} // namespace ostrel::ui
