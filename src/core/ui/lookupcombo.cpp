/*
 * Fills combo boxes with a key and a text per item and keeps the chosen key across refills.
 * BindLookup hangs a link object on the combo, which reads the look-up's rows and reads them again
 * when a table of the look-up or a parameter field of the record changes. The FillLookupCombo
 * forms fill once and follow nothing. Both ways end in Refill, and both read their rows before it
 * empties the combo, so a read that raises leaves the old items in place.
 */
#include "core/ui/lookupcombo.h"

#include "core/dataset.h"
#include "core/dbconnection.h"
#include "core/exception.h"
#include "core/lookups.h"
#include "core/ui/components.h"
#include "core/ui/dbbinding.h"
#include "core/ui/eventguard.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <memory>

namespace ostrel::ui {

const char* const kLookupProperty = "lookup";
const char* const kLookupParamsProperty = "lookupParams";

namespace {

const char* const kLinkProperty = "ostrelLookupLink";

// The choice is kept by key, not by position. With key 7 chosen and new items empty, 3, 7 the
// index becomes 2; if 7 is gone it becomes 0, the empty item, or -1 when withEmpty is false.
template <typename Fill>
void Refill(QComboBox* combo, bool withEmpty, Fill fill, const QString& emptyText = {})
{
    const QVariant current = combo->currentData();
    // Clearing and adding items move the current index; blocked, these steps do not reach
    // listeners of the combo's signals as if they were choices.
    const QSignalBlocker block(combo);
    combo->clear();
    if (withEmpty)
        combo->addItem(emptyText, QVariant());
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
        // The item is found by its null key, not by position or text, so an empty item with a text
        // such as EmptyText counts too. The key press is consumed only when such an item exists;
        // otherwise the combo handles it as usual.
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

// Keeps one combo filled from its look-up: again when a table of the look-up changes, and
// when a parameter taken from the record changes. A child of the combo, gone with it.
class TLookupLink : public QObject {
public:
    TLookupLink(QComboBox* combo, const TLookupDecl& decl, const TLookupArgs& args)
        : QObject(combo), FCombo(combo), FDecl(decl), FValues(args.Values), FDataSet(args.DataSet), FEmptyText(args.EmptyText)
    {
        // "La=Ku_La_ID; X=Y" gives La -> Ku_La_ID and X -> Y: both separators are accepted and
        // blanks around names are dropped. A part without "=" has no field and raises.
        for (const QString& pair : QString(args.ParamFields).replace(u';', u',').split(u',', Qt::SkipEmptyParts)) {
            const QString param = pair.section(QLatin1Char('='), 0, 0).trimmed();
            const QString field = pair.section(QLatin1Char('='), 1).trimmed();
            if (param.isEmpty() || field.isEmpty())
                throw Exception(QStringLiteral("Parameteren \"%1\" til oppslaget %2 i %3 er ikke \"Parameter=Felt\"")
                                    .arg(pair.trimmed(), decl.Name, combo->objectName()));
            FFields.insert(param, field);
        }
        for (const QString& p : decl.Params)
            if (!FValues.contains(p) && !FFields.contains(p))
                throw Exception(QStringLiteral("Oppslaget %1 i %2 mangler parameteren %3").arg(decl.Name, combo->objectName(), p));
        for (auto it = FFields.cbegin(); it != FFields.cend(); ++it)
            if (!decl.Params.contains(it.key(), Qt::CaseInsensitive))
                throw Exception(QStringLiteral("Oppslaget %1 i %2 har ingen parameter %3").arg(decl.Name, combo->objectName(), it.key()));
        if (!FFields.isEmpty()) {
            if (!FDataSet)
                FDataSet = TDBBinding::DataSetOf(combo);
            if (!FDataSet)
                throw Exception(QStringLiteral("Oppslaget %1 i %2 har ikke noe datasett for parameterne").arg(decl.Name, combo->objectName()));
            // Dataset signals also come for changes that leave the parameters alone; comparing
            // with the values last filled with avoids reading the rows again for those.
            const auto follow = Guarded([this] {
                if (RecordParams() != FFilledWith)
                    Fill();
            });
            connect(FDataSet, &TDataSet::dataReset, this, follow);
            connect(FDataSet, &TDataSet::currentChanged, this, follow);
            connect(FDataSet, &TDataSet::recordChanged, this, follow);
            connect(FDataSet, &TDataSet::fieldChanged, this, follow);
        }
        // With the link as context object, this connection ends when the link is deleted, so a
        // combo bound again is not filled by its former look-up.
        connect(&ostrel::lookups::TLookupNotifier::Instance(), &ostrel::lookups::TLookupNotifier::tablesChanged, this,
                Guarded([this](const QStringList& tables) {
                    for (const QString& t : tables)
                        if (ostrel::lookups::ReadsTable(FDecl, t)) {
                            Fill();
                            return;
                        }
                }));
        combo->setProperty(kLookupProperty, decl.Name);
    }

    void Fill()
    {
        const QVariantHash params = RecordParams();
        // A parameter from an empty field chooses nothing: no need to ask.
        bool empty = false;
        // Only parameters taken from the record count here; a null among the fixed values still
        // lets the look-up be read.
        for (auto it = FFields.cbegin(); it != FFields.cend(); ++it)
            empty = empty || params.value(it.key()).isNull();
        const QList<TLookupRow> rows = empty             ? QList<TLookupRow>()
                                       : FFields.isEmpty() ? ostrel::lookups::ReadLookup(FDecl, params)
                                                           : ostrel::lookups::ReadLookupOfRecord(FDecl, params);
        Refill(
            FCombo, FDecl.WithEmpty,
            [&] {
                for (const TLookupRow& r : rows)
                    FCombo->addItem(r.Text, r.Key);
            },
            FEmptyText);
        // Noted before the value is shown again, so that a dataset signal arriving meanwhile finds
        // the parameters unchanged and starts no second fill.
        FFilledWith = params;
        TDBBinding::ShowAgain(FCombo); // the record's value among the new items
    }

private:
    QVariantHash RecordParams() const
    {
        // A field's value replaces a fixed value of the same name. With no dataset, a closed one
        // or one without records, each field parameter is null, which makes Fill leave the list
        // without rows.
        QVariantHash params = FValues;
        const bool has = FDataSet && FDataSet->Active() && !FDataSet->IsEmpty();
        for (auto it = FFields.cbegin(); it != FFields.cend(); ++it)
            params.insert(it.key(), has ? FDataSet->FieldByName(it.value())->Value() : QVariant());
        return params;
    }

    QComboBox* FCombo;
    // Held by reference, so the declaration must outlive the link.
    const TLookupDecl& FDecl;
    QVariantHash FValues;
    QHash<QString, QString> FFields; // parameter -> field
    // Turns null if the dataset is destroyed before the combo; RecordParams tests for that.
    QPointer<TDataSet> FDataSet;
    QString FEmptyText;
    QVariantHash FFilledWith;
};

} // namespace

void BindLookup(QComboBox* combo, const QString& name, const TLookupArgs& args)
{
    const TLookupDecl* decl = ostrel::lookups::FindLookup(name);
    if (!decl)
        throw Exception(QStringLiteral("Oppslaget %1 til %2 finnes ikke").arg(name, combo->objectName()));
    delete DynamicProperty(combo, kLinkProperty).value<QObject*>(); // bound again: the new look-up alone
    // Cleared at once, since the constructor or Fill below may raise and the property would then
    // keep a pointer to the deleted link.
    combo->setProperty(kLinkProperty, QVariant());
    // Owned here until the first fill succeeds: if Fill raises, the link and its connections go
    // and the combo stays unbound. After release the combo, as parent, owns it.
    auto link = std::make_unique<TLookupLink>(combo, *decl, args);
    link->Fill();
    combo->setProperty(kLinkProperty, QVariant::fromValue<QObject*>(link.release()));
}

QString LookupOf(const QComboBox* combo)
{
    // The name alone does not prove a binding, as a form may set that property itself; the link
    // must exist too.
    return DynamicProperty(combo, kLinkProperty).value<QObject*>() ? DynamicProperty(combo, kLookupProperty).toString() : QString();
}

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
    // Opened before Refill, so the query has succeeded by the time the old items are removed.
    q.Open();
    Refill(combo, withEmpty, [&] {
        for (int row = 0; row < q.RecordCount(); ++row)
            combo->addItem(q.CellValue(row, 1).toString(), q.CellValue(row, 0));
    });
}

} // namespace ostrel::ui
