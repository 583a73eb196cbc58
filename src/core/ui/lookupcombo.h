// A drop-down that chooses a key by showing a name: its items are the rows of a lookup query,
// each with the key as item data, so a "dataField" binding stores the key and shows the name.
//
//   FillLookupCombo(cbLeverandor, QStringLiteral("select Le_ID, Le_Navn from Leverandor order by Le_Navn"));
#pragma once

#include <QString>
#include <QVariantHash>

class QComboBox;
class TDataSet;

namespace ostrel::ui {

// Fills combo from the first two columns of the rows of sql on the main connection (key,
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
