#include "core/ui/lookupcombo.h"

#include "core/dataset.h"
#include "core/dbconnection.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QSignalBlocker>

namespace ostrel::ui {

namespace {

template <typename Fill>
void Refill(QComboBox* combo, bool withEmpty, Fill fill)
{
    const QVariant current = combo->currentData();
    const QSignalBlocker block(combo);
    combo->clear();
    if (withEmpty)
        combo->addItem(QString(), QVariant());
    fill();
    const int index = current.isValid() ? combo->findData(current) : -1;
    combo->setCurrentIndex(index >= 0 ? index : (withEmpty ? 0 : -1));
}

class TClearKeyFilter : public QObject {
public:
    TClearKeyFilter(QComboBox* combo, int key) : QObject(combo), FKey(key) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* combo = qobject_cast<QComboBox*>(watched);
        if (!combo || event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != FKey || !combo->isEnabled())
            return false;
        for (int i = 0; i < combo->count(); ++i)
            if (combo->itemData(i).isNull()) {
                combo->setCurrentIndex(i);
                return true;
            }
        return false;
    }

private:
    int FKey;
};

} // namespace

void ClearWithKey(QComboBox* combo, int key)
{
    combo->installEventFilter(new TClearKeyFilter(combo, key));
}

void FillLookupCombo(QComboBox* combo, const TDataSet& source, const QString& keyField, const QString& textField,
                     bool withEmpty)
{
    Refill(combo, withEmpty, [&] {
        const TField* key = source.FieldByName(keyField);
        const TField* text = source.FieldByName(textField);
        for (int row = 0; row < source.RecordCount(); ++row)
            combo->addItem(source.CellValue(row, text->Index()).toString(), source.CellValue(row, key->Index()));
    });
}

void FillLookupCombo(QComboBox* combo, const QString& sql, const QVariantHash& params, bool withEmpty)
{
    TDataSet q;
    q.SetConnectionName(ostrel::db::kMainConnection);
    q.SetSQL(sql);
    for (auto it = params.begin(); it != params.end(); ++it)
        q.ParamByName(it.key()).SetValue(it.value());
    q.Open();
    Refill(combo, withEmpty, [&] {
        for (int row = 0; row < q.RecordCount(); ++row)
            combo->addItem(q.CellValue(row, 1).toString(), q.CellValue(row, 0));
    });
}

} // namespace ostrel::ui
