/*
 * Moves values between datasets by drag and drop and gathers small helpers for grids, dialogs and
 * pictures. DragDropFieldValue resolves both ends of a drag to a dataset, pairs a source field
 * with a target field by name and writes the values; with Drop false it only answers whether a
 * pair exists. AcceptDroppedValues builds on it: it collects the values in a dataset in memory and
 * then posts them one by one to the real one. The other functions stand by themselves and keep no
 * state between calls.
 */
#include "core/ui/uiutilities.h"
#include "core/dataset.h"
#include "core/dialogs.h"
#include "core/exception.h"
#include "core/ui/components.h"
#include "core/ui/dbbinding.h"
#include "core/ui/filterdialog.h"
#include "core/ui/grid.h"
#include "core/ui/gridview.h"
#include "core/ui/nyvalutakurs.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <memory>

namespace {

// What one end of a drag stands for: its dataset, a field when the end names one, and the
// grid view when it is a grid.
struct TResolvedEnd {
    TDataSet* dataSet = nullptr;
    TField* field = nullptr;
    TGridView* view = nullptr;
};

// Tries the most specific meaning first: a field, a dataset, a grid or view, and last a widget
// bound to a dataset. An end that fits none gives a null dataSet, which the caller must test.
// takeBoundField narrows a bound widget to its own field: wanted for a target, while a source
// offers all its fields.
TResolvedEnd Resolve(const TDragEnd& end, bool takeBoundField)
{
    TResolvedEnd r;
    if (end.Field) {
        r.field = end.Field;
        r.dataSet = end.Field->DataSet();
        return r;
    }
    if (auto* dataSet = qobject_cast<TDataSet*>(end.Object)) {
        r.dataSet = dataSet;
        return r;
    }
    if (auto* grid = qobject_cast<TGrid*>(end.Object))
        r.view = grid->ActiveView();
    else
        r.view = qobject_cast<TGridView*>(end.Object);
    if (r.view) {
        r.dataSet = r.view->DataSet();
        return r;
    }
    if (auto* widget = qobject_cast<QWidget*>(end.Object)) {
        r.dataSet = TDBBinding::DataSetOf(widget);
        if (r.dataSet && takeBoundField)
            r.field = r.dataSet->FindField(TDBBinding::FieldNameOf(widget));
    }
    return r;
}

bool IsEditing(const TDataSet& ds)
{
    return ds.State() == TDataSetState::dsEdit || ds.State() == TDataSetState::dsInsert;
}

// The dataset writes its rows somewhere: a table, its own statements, or memory.
bool CanModify(const TDataSet& ds)
{
    // A dataset with no SQL text holds its rows in memory and can be written without a table or
    // statements.
    return ds.Active() && (!ds.UpdatingTable.isEmpty() || !ds.InsertSQL.isEmpty() || !ds.UpdateSQL.isEmpty() ||
                           ds.SQL().trimmed().isEmpty());
}

// Compares as text without regard to case, so "ab1" counts as held when a row has "AB1". It reads
// every row by index and does not move the current record.
bool Holds(const TDataSet& ds, const TField& field, const QVariant& value)
{
    const QString text = value.toString();
    for (int row = 0; row < ds.RecordCount(); ++row)
        if (ds.CellValue(row, field.Index()).toString().compare(text, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void LoadPictureResource(const QString& type, const QString& name, QPixmap& picture)
{
    QPixmap loaded;
    // The type serves both as resource folder and as image format: "PNG" and "Logo" load
    // ":/PNG/Logo" as a PNG. Nothing is added to the name. The caller's picture is replaced only
    // after a successful load.
    if (!loaded.load(QStringLiteral(":/%1/%2").arg(type, name), type.toLatin1().constData()))
        throw Exception(QStringLiteral("Finner ikke bildet %1 blant programmets ressurser").arg(name));
    picture = loaded;
}

} // namespace

// Drag-over asks with Drop false, which changes no field. True means that a pair of fields was
// found, not that a value was written: a target that cannot be modified also gives true, and blank
// or duplicate values are skipped.
bool DragDropFieldValue(const TDragEnd& Target, const TDragEnd& Source, bool Drop, bool AppendWhenBrowsing,
                        bool IgnoreErrors, bool AllowDuplicates)
{
    const TResolvedEnd source = Resolve(Source, false);
    auto* plainEdit = qobject_cast<QLineEdit*>(Target.Object);
    // An edit with no dataset behind it takes the first field of the source's current row as text.
    // This branch returns false whether or not it wrote anything.
    if (plainEdit && !TDBBinding::DataSetOf(plainEdit)) {
        if (Drop && source.dataSet && source.dataSet->Active() && source.dataSet->FieldCount() > 0 &&
            !source.dataSet->IsEmpty())
            plainEdit->setText(source.dataSet->Fields().first()->AsString());
        return false;
    }

    const TResolvedEnd target = Resolve(Target, true);
    if (!source.dataSet || !target.dataSet || !source.dataSet->Active() || !target.dataSet->Active())
        return false;

    // The first pair whose target name contains the source name: Va_ID goes into Ol_Va_ID.
    const QList<TField*> sourceFields = source.field ? QList<TField*>{source.field} : source.dataSet->Fields();
    const QList<TField*> targetFields = target.field ? QList<TField*>{target.field} : target.dataSet->Fields();
    TField* from = nullptr;
    TField* to = nullptr;
    for (TField* s : sourceFields) {
        for (TField* t : targetFields)
            if (t->FieldName().toUpper().contains(s->FieldName().toUpper())) {
                from = s;
                to = t;
                break;
            }
        // The inner break leaves only the loop over the target fields; without this one a later
        // source field would replace the pair already found.
        if (to)
            break;
    }
    if (!to)
        return false;
    if (!Drop || !CanModify(*target.dataSet))
        return true;

    TDataSet& into = *target.dataSet;
    if (AppendWhenBrowsing && !IsEditing(into))
        into.Append();
    // Append and SetValue share the try, so with IgnoreErrors a value that fails is dropped and
    // the loop goes on to the next record.
    const auto assign = [&](const QVariant& value, bool append) {
        try {
            if (append)
                into.Append();
            to->SetValue(value);
        } catch (const Exception&) {
            if (!IgnoreErrors)
                throw;
        }
    };

    if (source.view) {
        const TGridColumn* column = source.view->ColumnByFieldName(from->FieldName());
        // The view may lack a column for the field; the value is then read from the dataset under
        // the same record number.
        const auto valueOf = [&](int record) {
            return column ? source.view->RecordValue(record, column)
                          : source.dataSet->CellValue(record, from->Index());
        };
        const auto mode = source.view->selectionMode();
        if (mode == QAbstractItemView::MultiSelection || mode == QAbstractItemView::ExtendedSelection) {
            const QList<int> records = source.view->SelectedRecords();
            for (int record : records) {
                const QVariant value = valueOf(record);
                if (value.isNull() || value.toString().isEmpty())
                    continue;
                if (!AllowDuplicates && Holds(into, *to, value))
                    continue;
                // Only a single selected record may go into the row being edited. With more, each
                // gets a row of its own, or the next would overwrite the one before. Skipped
                // records count too: two selected, one of them blank, still means a new row.
                assign(value, !(IsEditing(into) && records.size() == 1));
            }
        } else if (source.view->FocusedRecord() >= 0) {
            assign(valueOf(source.view->FocusedRecord()), into.State() != TDataSetState::dsInsert);
        }
    } else {
        assign(from->Value(), into.State() != TDataSetState::dsInsert);
    }
    return true;
}

// The handler keeps the dataset pointer, so the dataset must live as long as the view can receive
// drops. A drop returns true once the fields match, even when every row is then refused or
// skipped.
void AcceptDroppedValues(TGridView* view, TDataSet* dataSet, const QString& field, std::function<bool()> refused)
{
    view->SetDropHandler([dataSet, field, refused](TGridView* source, bool drop) {
        if (!dataSet->Active() || dataSet->FieldsReadOnly())
            return false;
        // The dragged values go into a list of their own first, so each row can be written or
        // refused by itself.
        TDataSet dragged(nullptr, QStringLiteral("memDragged"));
        dragged.DeclareField(field);
        dragged.Open();
        // Asks before writing, on a real drop as well, so a source without a matching field is
        // turned away with the target untouched.
        if (!DragDropFieldValue(dragged.FieldByName(field), source, false, true, false, false))
            return false;
        if (!drop)
            return true;
        DragDropFieldValue(dragged.FieldByName(field), source, true, true, false, false);
        // The last dragged value may still be in a row under insertion, so that is finished before
        // the rows are counted. The target's own pending edit is ended before rows are added.
        dragged.CheckBrowseMode();
        dataSet->CheckBrowseMode();
        const int column = dragged.FieldByName(field)->Index();
        for (int r = 0; r < dragged.RecordCount(); ++r) {
            const QString value = dragged.CellValue(r, column).toString().trimmed();
            // Looks in the target itself: with "10" already there, dragging "10", a blank and "11"
            // adds only "11".
            if (value.isEmpty() || dataSet->Locate(field, value, TDataSet::loCaseInsensitive))
                continue;
            dataSet->Append();
            try {
                dataSet->FieldByName(field)->SetValue(value);
                // Asked after the value is set but before Post, so the callback can judge the new
                // row, and a refusal leaves nothing behind.
                if (refused && refused()) {
                    dataSet->Cancel();
                    continue;
                }
                dataSet->Post();
            } catch (const EAbort&) {
                dataSet->Cancel();
            } catch (const Exception& e) {
                dataSet->Cancel();
                ShowError(e.Message());
            }
        }
        return true;
    });
}

// A missing view, a record out of range or an unknown name gives an empty string, not a null
// value. A column without a field name is matched by its object name. The search does not stop at
// a hit, so the last matching column decides.
QVariant GetGridRowFieldValue(const TGridView* View, int Record, const QString& FieldName)
{
    QVariant value = QString();
    if (!View || Record < 0 || Record >= View->RecordCount())
        return value;
    for (const TGridColumn* column : View->Columns()) {
        const QString name = column->FieldName().isEmpty() ? column->objectName() : column->FieldName();
        if (name.compare(FieldName, Qt::CaseInsensitive) == 0)
            value = View->RecordValue(Record, column);
    }
    return value;
}

// Opens the dataset when needed and leaves it open. Anything but OK gives an empty string; the
// filter text is read before the dialog is destroyed.
QString ShowFilterDialog(TDataSet* DataSet)
{
    if (!DataSet->Active())
        DataSet->Open();
    std::unique_ptr<TfrmFilter> dialog(CreateForm<TfrmFilter>(DataSet));
    return dialog->ShowModal() == TModalResult::mrOk ? dialog->cxDBFilter->FilterText() : QString();
}

TCurrency AskExchangeRate(const QString& CurrencyId, std::optional<TCurrency> OldRate)
{
    std::unique_ptr<TfrmNyValutaKurs> dialog(CreateForm<TfrmNyValutaKurs>());
    return dialog->Execute(CurrencyId, OldRate);
}

// Counts fully checked items only; a partially checked one is left out.
int CheckedCount(const QListWidget* CheckListBox)
{
    int count = 0;
    for (int i = 0; i < CheckListBox->count(); ++i)
        count += CheckListBox->item(i)->checkState() == Qt::Checked ? 1 : 0;
    return count;
}

// Asks for the keys held at this moment, not those noted with the last input event, so it also
// works outside a key or mouse handler.
bool IsShiftDown()
{
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

// Searches only the bindings owned by the dataset's parent and returns the first that shows this
// dataset; one owned elsewhere is not found, and the result is null.
TDBBinding* FindDataSource(const TDataSet* DataSet)
{
    if (!DataSet)
        return nullptr;
    for (TDBBinding* binding : ostrel::ui::OwnedComponentsOf<TDBBinding>(DataSet->parent()))
        if (binding->DataSet() == DataSet)
            return binding;
    return nullptr;
}

void LoadJpegResource(const QString& Name, QPixmap& Picture)
{
    LoadPictureResource(QStringLiteral("JPEG"), Name, Picture);
}

void LoadPngResource(const QString& Name, QPixmap& Picture)
{
    LoadPictureResource(QStringLiteral("PNG"), Name, Picture);
}
