// A drop-down that chooses a key by showing a name: its items are the rows of a look-up of the
// catalogue (core/lookups.h), each with the key as item data, so a "dataField" binding stores
// the key and shows the name. In Designer a combo names its look-up beside its field:
//
//   <property name="dataField" stdset="0"><string>Ku_La_ID</string></property>
//   <property name="lookup" stdset="0"><string>Land</string></property>
//
// and a look-up with parameters takes them from fields of the same record, read again when
// one of them changes:
//
//   <property name="lookupParams" stdset="0"><string>La=Ku_La_ID</string></property>
//
// The form binding fills such combos; a combo laid out in code calls BindLookup. Either way
// the combo is filled again, keeping its value, when a table of its look-up changes.
#pragma once

#include <QString>
#include <QVariantHash>

class QComboBox;
class TDataSet;

namespace ostrel::ui {

extern const char* const kLookupProperty;       // "lookup"
extern const char* const kLookupParamsProperty; // "lookupParams"

struct TLookupArgs {
    QVariantHash Values;         // parameters of fixed value
    QString ParamFields;         // "Param=Field, ...": parameters from the current record
    TDataSet* DataSet = nullptr; // whose record; the combo's bound dataset when not given
    QString EmptyText;           // shown by the item for "no value" ("Alle varegrupper")
};

// Fills combo from the look-up of that name and keeps it filled. Raises when the catalogue has
// no such look-up, or a declared parameter is given no value or field.
void BindLookup(QComboBox* combo, const QString& name, const TLookupArgs& args = {});
// The look-up a combo was bound to; empty when none.
QString LookupOf(const QComboBox* combo);

// For a combo whose rows are no look-up of the catalogue (they depend on the window's state):
// fills combo from the first two columns of the rows of sql on the main connection (key,
// shown text); a first empty item stands for "no value" unless withEmpty is false. The
// current value is kept when it is still among the items.
void FillLookupCombo(QComboBox* combo, const QString& sql, const QVariantHash& params = {}, bool withEmpty = true);
// The same from an open dataset's fields.
void FillLookupCombo(QComboBox* combo, const TDataSet& source, const QString& keyField, const QString& textField,
                     bool withEmpty = true);
// The key (Qt::Key_Backspace, Qt::Key_Delete, ...) empties the choice: the combo goes to its
// item without a value, which a binding stores as no value. A combo without such an item keeps
// its choice.
void ClearWithKey(QComboBox* combo, int key);

} // namespace ostrel::ui
